// The file list's columns and the texts of one row.

#include "FileListColumns.h"

#include "AudioFileProbe.h"
#include "ExtensionTypeTable.h"
#include "engine/ConversionTask.h"
#include "engine/NumberText.h"
#include "engine/SystemFiles.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>

#include <algorithm>
#include <array>
#include <cmath>

// Built once on the first call. The entries must stay in FileListColumn order because callers
// index the array by it. The last field picks the sort: Text columns sort by their cell text, the
// others by a record field.
const std::array<FileListColumnDef, FLC_COUNT>& FileListColumns()
{
    using K = FileListSortKey;
    constexpr Qt::Alignment L = Qt::AlignLeft;
    constexpr Qt::Alignment R = Qt::AlignRight;
    static const std::array<FileListColumnDef, FLC_COUNT> columns{{
        {QT_TRANSLATE_NOOP("FileListColumns", "Name"), L, 150, K::Text},
        {QT_TRANSLATE_NOOP("FileListColumns", "Path"), L, 150, K::Text},
        {QT_TRANSLATE_NOOP("FileListColumns", "Type"), R, 65, K::Text},
        {QT_TRANSLATE_NOOP("FileListColumns", "Tag"), R, 100, K::Text},
        {QT_TRANSLATE_NOOP("FileListColumns", "Artist"), L, 110, K::Text},
        {QT_TRANSLATE_NOOP("FileListColumns", "Album Artist"), L, 110, K::Text},
        {QT_TRANSLATE_NOOP("FileListColumns", "Album"), L, 110, K::Text},
        {QT_TRANSLATE_NOOP("FileListColumns", "Track"), R, 85, K::Track},
        {QT_TRANSLATE_NOOP("FileListColumns", "Title"), L, 150, K::Text},
        {QT_TRANSLATE_NOOP("FileListColumns", "Genre"), L, 70, K::Text},
        {QT_TRANSLATE_NOOP("FileListColumns", "Date"), R, 65, K::Text},
        {QT_TRANSLATE_NOOP("FileListColumns", "Comment"), L, 110, K::Text},
        {QT_TRANSLATE_NOOP("FileListColumns", "Size(MB)"), R, 85, K::SizeMB},
        {QT_TRANSLATE_NOOP("FileListColumns", "Last Modified"), R, 120, K::Text},
        {QT_TRANSLATE_NOOP("FileListColumns", "Duration"), R, 88, K::Text},
        {QT_TRANSLATE_NOOP("FileListColumns", "Frequency"), R, 96, K::SampleRate},
        {QT_TRANSLATE_NOOP("FileListColumns", "Channel"), R, 88, K::Channels},
        {QT_TRANSLATE_NOOP("FileListColumns", "Bitrate"), R, 88, K::BitrateKbps},
    }};
    return columns;
}

// The title is marked with QT_TRANSLATE_NOOP under this same context, so the lookup here finds its
// translation; a different context string on either side loses it.
QString FileListColumnDef::TranslatedTitle() const
{
    return QCoreApplication::translate("FileListColumns", title);
}

QString DurationText(double seconds)
{
    // Beyond this the hours would not fit the integer; no real file comes near it.
    constexpr long long kLimit = 9'000'000'000'000'000;
    // Anything below one second leaves the cell empty, e.g. 0.6 gives an empty text; NaN and
    // infinity do too.
    if (!std::isfinite(seconds) || seconds < 1.0)
        return {};
    return HmsText(seconds, HmsRounding::Truncate, kLimit);
}

QString ChannelText(std::uint32_t channels)
{
    switch (channels) {
    case 1: return QCoreApplication::translate("FileListColumns", "1 (Mono)");
    case 2: return QCoreApplication::translate("FileListColumns", "2 (Stereo)");
    default: return QString::number(channels);
    }
}

QString FolderText(const QString& path)
{
    // lastIndexOf gives -1 for a bare name, so left(0) is empty; "/music/a.ogg" gives "/music/".
    return path.left(path.lastIndexOf(u'/') + 1);
}

FileRowTexts MakeFileRow(const QString& path, const AudioFileInfo& info, const QDateTime& lastModified)
{
    FileRowTexts row;
    QStringList& cells = row.cells;
    // All FLC_COUNT cells exist before the indexed writes below, so a field that is never set
    // leaves an empty cell.
    cells.reserve(FLC_COUNT);
    for (int i = 0; i < FLC_COUNT; ++i)
        cells.append(QString());

    const QString name = path.mid(path.lastIndexOf(u'/') + 1);
    cells[FLC_NAME] = name;
    cells[FLC_PATH] = FolderText(path);
    // A readable file's Type is its name's extension upper-cased, e.g. "song.Ogg" gives "OGG", and
    // a name without a dot shows whole, upper-cased. An unreadable file shows "Unknown" in red
    // instead.
    row.typeInRed = info.unreadable != 0;
    cells[FLC_TYPE] = row.typeInRed ? QCoreApplication::translate("FileListColumns", "Unknown")
                                    : FileExtensionText(name);
    if (info.tagFlags & TF_VORBIS_COMMENT)
        cells[FLC_TAG] = QCoreApplication::translate("FileListColumns", "Vorbis Comment");
    cells[FLC_ARTIST] = info.tags.artist;
    cells[FLC_ALBUM_ARTIST] = info.tags.albumArtist;
    cells[FLC_ALBUM] = info.tags.album;
    cells[FLC_TRACK] = info.tags.track;
    cells[FLC_TITLE] = info.tags.title;
    cells[FLC_GENRE] = info.tags.genre;
    cells[FLC_DATE] = info.tags.date;
    cells[FLC_COMMENT] = info.tags.comment;
    // Every number below is formatted in the C locale (FixedText, QString::asprintf).
    cells[FLC_SIZE] = FixedText(info.sizeMB, 2);
    if (lastModified.isValid())
        cells[FLC_LAST_MODIFIED] = QLocale::c().toString(lastModified.toLocalTime(),
                                                         QStringLiteral("yyyy/MM/dd HH:mm:ss"));
    // Duration, frequency and channels are filled only for a readable file. The bit rate depends
    // only on being non-zero, so an unreadable file may still show one.
    if (info.unreadable == 0) {
        cells[FLC_DURATION] = DurationText(info.durationSeconds);
        // e.g. a sample rate of 44100 gives "44100 Hz".
        cells[FLC_FREQUENCY] = QString::asprintf("%u Hz", unsigned(info.sampleRate));
        cells[FLC_CHANNEL] = ChannelText(info.channels);
    }
    if (info.bitrateKbps != 0)
        cells[FLC_BITRATE] = QString::asprintf("%d kbps", int(info.bitrateKbps));
    return row;
}

ProbedRow ProbeRow(const QString& path)
{
    ProbedRow row;
    row.path = path;
    // anyExtension stays false here, so an Ogg stream is recognised only by its extension.
    row.info = ProbeFile(path);
    // By the name's own bytes: QFileInfo cannot reach a name that is not UTF-8.
    if (const FileStatus status = StatPath(path); status.kind != FileKind::Missing)
        row.lastModified = QDateTime::fromMSecsSinceEpoch(status.modifiedMs);
    return row;
}

std::vector<ProbedRow> ProbeFiles(const QStringList& paths)
{
    std::vector<ProbedRow> rows;
    // Reserved once for all paths; the rows come out in the order of the paths.
    rows.reserve(std::size_t(paths.size()));
    for (const QString& path : paths)
        rows.push_back(ProbeRow(path));
    return rows;
}
