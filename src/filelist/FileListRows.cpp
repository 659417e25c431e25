// The file list's rows, their records, icons and totals (GUI thread).

#include "FileListRows.h"

#include "reportctrl/ReportCtrl.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QMimeDatabase>
#include <QStyle>

#include <algorithm>
#include <array>
#include <functional>
#include <optional>

namespace {

// The number a record sorts by in a column of the given kind.
double SortNumber(FileListSortKey key, const AudioFileInfo& info)
{
    switch (key) {
    // Each field fits in eight bits, so trackTotal can never outweigh one step of trackNumber:
    // track 3 of 12 gives 3 * 256 + 12 = 780, and track 4 of 1 gives 1025, which sorts after it.
    case FileListSortKey::Track: return info.trackNumber * 256.0 + info.trackTotal; // both 8-bit
    case FileListSortKey::SizeMB: return info.sizeMB;
    case FileListSortKey::SampleRate: return info.sampleRate;
    case FileListSortKey::Channels: return info.channels;
    case FileListSortKey::BitrateKbps: return info.bitrateKbps;
    // Text columns fall through to 0, but FileListSortNumbers never asks for them.
    case FileListSortKey::Text: break;
    }
    return 0;
}

} // namespace

ColumnSortNumbers FileListSortNumbers()
{
    // One entry per column. The entries of text columns are left as constructed, and only the
    // numeric columns get a function of the row's record.
    ColumnSortNumbers numbers(FLC_COUNT);
    for (int column = 0; column < FLC_COUNT; ++column) {
        const FileListSortKey key = FileListColumns()[std::size_t(column)].sortKey;
        // The key is captured by value, because the lambda outlives this loop iteration.
        if (key != FileListSortKey::Text)
            numbers[std::size_t(column)] = SortNumberOf<AudioFileInfo>(
                [key](const AudioFileInfo& info) { return SortNumber(key, info); });
    }
    return numbers;
}

void ApplyFileListRules(CReportCtrl& list)
{
    const ColumnSortNumbers numbers = FileListSortNumbers();
    for (int column = 0; column < FLC_COUNT; ++column)
        list.SetColumnSortNumber(column, numbers[std::size_t(column)]);
    // Only a nonzero unreadable flag tints the row. With nullopt the row keeps its usual
    // background.
    list.SetRowTint<AudioFileInfo>([](const AudioFileInfo& info) -> std::optional<std::uint32_t> {
        if (info.unreadable != 0)
            return kUnreadableTint;
        return std::nullopt;
    });
    // An unreadable file's Type cell tells why, when the probe could say more than "Unknown".
    list.SetCellTip<AudioFileInfo>([](const AudioFileInfo& info, int column) {
        // For any other column, or for a readable file, an empty string means no tip.
        return column == FLC_TYPE && info.unreadable != 0 ? info.unreadableReason : QString();
    });
    list.SetColumnMenuLayout({{FLC_NAME, FLC_PATH}, {FLC_TAG, FLC_SIZE}});
    // A deep folder keeps its last, distinguishing folders in sight.
    list.SetColumnElideMode(FLC_PATH, Qt::ElideMiddle);
}

// The MIME database lives behind a pointer, so the header only needs a forward declaration of
// QMimeDatabase.
CFileListRows::CFileListRows(CReportCtrl* list) : m_list(list), m_mimeDatabase(std::make_unique<QMimeDatabase>())
{
}

// The destructor is defaulted here, where QMimeDatabase is a complete type, because the unique_ptr
// needs that to delete it.
CFileListRows::~CFileListRows() = default;

int DefaultColumnWidth(const QWidget& list, int column)
{
    // Usual values of the columns whose texts are wider than their headings.
    static const std::array<const char*, FLC_COUNT> kSamples = [] {
        std::array<const char*, FLC_COUNT> samples{};
        samples[FLC_TAG] = "Vorbis Comment";
        samples[FLC_DATE] = "2024-12-31";
        samples[FLC_SIZE] = "9999.99";
        samples[FLC_LAST_MODIFIED] = "2024/12/31 23:59:59";
        samples[FLC_DURATION] = "00:00:00";
        samples[FLC_FREQUENCY] = "48000 Hz";
        samples[FLC_CHANNEL] = "2 (Stereo)";
        samples[FLC_BITRATE] = "320 kbps";
        return samples;
    }();
    const FileListColumnDef& def = FileListColumns()[std::size_t(column)];
    const QFontMetrics metrics(list.font());
    const QStyle* style = list.style();
    const int headerMargin = style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &list);
    // The heading, with room for the sort image right of it and a key's place (one digit).
    const int heading = metrics.horizontalAdvance(def.TranslatedTitle()) + 4 * headerMargin +
                        style->pixelMetric(QStyle::PM_SmallIconSize, nullptr, &list) +
                        metrics.horizontalAdvance(QLatin1Char('8')) + 4;
    // The cell margin is the focus frame's horizontal margin plus one, doubled, plus 4 pixels.
    const int cellMargin = 2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list) + 1) + 4;
    // The samples that are words are the list's own texts, in the user's language.
    const char* sample = kSamples[std::size_t(column)];
    const int value =
        sample ? metrics.horizontalAdvance(QCoreApplication::translate("FileListColumns", sample)) + cellMargin : 0;
    // The widest of the three wins. For example, a default of 60, a heading of 70 and a sample of
    // 85 give a width of 85.
    return std::max({def.defaultWidth, heading, value});
}

void CFileListRows::SetUpColumns()
{
    // QPointer becomes null once the control is destroyed, and then nothing is set up.
    if (!m_list)
        return;
    for (int column = 0; column < FLC_COUNT; ++column) {
        const FileListColumnDef& def = FileListColumns()[std::size_t(column)];
        // Each column is appended at the current count, so the indexes match the FLC order only on
        // a control that starts without columns.
        m_list->AddColumn(m_list->ColumnCount(), def.TranslatedTitle(), def.alignment,
                          DefaultColumnWidth(*m_list, column));
    }
    ApplyFileListRules(*m_list);
}

int CFileListRows::ImageFor(const QString& fileName)
{
    // The search uses the first dot, so "a.tar.gz" yields the suffix "tar.gz". A name without a
    // dot skips the suffix cache and goes to the MIME lookup every time.
    const qsizetype dot = fileName.indexOf(u'.');
    const QString suffix = dot >= 0 ? fileName.mid(dot + 1) : QString();
    if (dot >= 0) {
        const auto found = m_imageBySuffix.constFind(suffix);
        if (found != m_imageBySuffix.cend())
            return *found;
    }
    // By name only: the GUI thread never reads the file.
    const QMimeType mimeType = m_mimeDatabase->mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
    // A value of -1 marks a MIME type that has no image yet.
    int image = m_imageByMimeType.value(mimeType.name(), -1);
    if (image < 0) {
        // The lookup tries the theme's specific icon, then the theme's generic icon, and finally
        // the style's plain file icon when the theme has neither.
        QIcon icon = QIcon::fromTheme(mimeType.iconName(), QIcon::fromTheme(mimeType.genericIconName()));
        if (icon.isNull())
            icon = QApplication::style()->standardIcon(QStyle::SP_FileIcon);
        // The new index is the old list size, which is the slot of the icon appended next. The
        // flag tells AddRows to pass the list to the control again.
        image = int(m_images.size());
        m_images.append(icon);
        m_imagesChanged = true;
        m_imageByMimeType.insert(mimeType.name(), image);
    }
    // Caching by suffix lets later files with the same suffix skip the MIME database.
    if (dot >= 0)
        m_imageBySuffix.insert(suffix, image);
    return image;
}

int CFileListRows::AddRows(std::vector<ProbedRow> rows)
{
    // Returns -1 with no control, an empty batch, or no columns (SetUpColumns not yet called).
    if (!m_list || rows.empty() || m_list->ColumnCount() == 0)
        return -1;

    QList<QStringList> texts;
    texts.reserve(qsizetype(rows.size()));
    std::vector<char> typeInRed(rows.size());
    std::vector<int> images(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        FileRowTexts row = MakeFileRow(rows[i].path, rows[i].info, rows[i].lastModified);
        typeInRed[i] = row.typeInRed;
        images[i] = ImageFor(row.cells.at(FLC_NAME));
        texts.append(std::move(row.cells));
    }
    // The image list is handed over before any row is inserted, so every index that PutCellImage
    // uses already exists in the control.
    if (m_imagesChanged) {
        m_list->SetSmallImages(m_images);
        m_imagesChanged = false;
    }

    // All rows are appended in one call. The later loop addresses them as first + i.
    const int first = m_list->InsertRows(m_list->RowCount(), texts);
    if (first < 0)
        return -1;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int row = first + int(i);
        // The totals are read before the record is moved into the control. After the move,
        // rows[i].info is no longer used.
        m_totalSizeMB += rows[i].info.sizeMB;
        m_totalSeconds += rows[i].info.durationSeconds;
        m_list->AttachRowData(row, std::move(rows[i].info));
        m_list->PutCellImage(row, FLC_NAME, images[i]);
        if (typeInRed[i])
            m_list->PaintCellText(row, FLC_TYPE, kUnknownTypeColour, false);
    }
    m_fileCount += int(rows.size());
    // Stripes are repainted from the first new row down only.
    m_list->RepaintStripes(true, first);
    return first;
}

QString CFileListRows::FullPath(int row) const
{
    // The two texts are joined as they stand, with nothing added between them.
    return m_list ? m_list->CellText(row, FLC_PATH) + m_list->CellText(row, FLC_NAME) : QString();
}

const AudioFileInfo* CFileListRows::Record(int row) const
{
    return m_list ? m_list->RowData<AudioFileInfo>(row) : nullptr;
}

void CFileListRows::RecountTotals()
{
    // The totals are zeroed before the null check, so a lost control reports an empty list.
    m_fileCount = 0;
    m_totalSizeMB = 0;
    m_totalSeconds = 0;
    if (!m_list)
        return;
    m_fileCount = m_list->RowCount();
    for (int row = 0; row < m_fileCount; ++row) {
        // A row without a record still counts as a file but adds nothing to the size or duration.
        if (const AudioFileInfo* record = m_list->RowData<AudioFileInfo>(row)) {
            m_totalSizeMB += record->sizeMB;
            m_totalSeconds += record->durationSeconds;
        }
    }
}

bool CFileListRows::RemoveRow(int row, bool selectFollowing)
{
    // The totals are recounted only when a row actually went.
    if (!m_list || !m_list->RemoveRow(row, selectFollowing))
        return false;
    RecountTotals();
    return true;
}

int CFileListRows::RemoveRows(std::vector<int> rows)
{
    if (!m_list)
        return 0;
    // From the last row up, so that the rows still to go keep their indexes.
    std::sort(rows.begin(), rows.end(), std::greater<>());
    // Duplicates are adjacent after sorting, so {2, 5, 2} becomes {5, 2, 2} and then {5, 2}.
    // Without this, a second removal of index 2 would take the row that moved up into it.
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    int removed = 0;
    for (const int row : rows)
        removed += m_list->RemoveRow(row, false) ? 1 : 0;
    RecountTotals();
    return removed;
}

int CFileListRows::RemoveRowsMatching(int filter)
{
    if (!m_list)
        return 0;
    const int removed = m_list->RemoveRowsMatching(filter);
    RecountTotals();
    return removed;
}

void CFileListRows::Clear()
{
    // RS_ANY matches every row, so clearing takes the same path and the recount leaves every total
    // at zero.
    RemoveRowsMatching(RS_ANY);
}
