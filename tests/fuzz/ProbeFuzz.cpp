// The list's record reader on arbitrary bytes: the probe of a file named .ogg (headers, the
// comment, TagLib's bit rate) and of the same bytes named .mp3, and the row the list makes of
// the record. The record keeps to its bounds whatever the file claims.

#include "FuzzTarget.h"
#include "engine/SourceLimits.h"
#include "filelist/AudioFileProbe.h"
#include "filelist/FileListColumns.h"

#include <QDateTime>
#include <QFile>

namespace {

void CheckRecord(const AudioFileInfo& info)
{
    if (info.unreadable)
        return;
    FUZZ_CHECK(info.sampleRate >= kMinSourceRate && info.sampleRate <= kMaxSourceRate, "rate within the limits");
    FUZZ_CHECK(info.channels >= 1 && info.channels <= 255, "channels 1..255");
    qsizetype texts = 0;
    for (const QString* text : {&info.tags.artist, &info.tags.albumArtist, &info.tags.album, &info.tags.track,
                                &info.tags.title, &info.tags.genre, &info.tags.date, &info.tags.comment})
        texts += text->size();
    FUZZ_CHECK(texts <= qsizetype(kCommentLimit), "texts within the comment budget");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString ogg = WriteScratchFile("probe.ogg", data, size);
    const AudioFileInfo info = ProbeFile(ogg, true);
    CheckRecord(info);
    MakeFileRow(ogg, info, QDateTime());

    const QString mp3 = FuzzScratch() + QStringLiteral("/probe.mp3");
    QFile::remove(mp3);
    QFile::rename(ogg, mp3);
    CheckRecord(ProbeFile(mp3, false));
    return 0;
}
