/*
 * Explains why a file cannot be converted by checking the cheaper causes first: its status,
 * whether it opens, and what its first bytes say it is. Only then, for an Ogg Vorbis stream, does
 * it check whether the headers open and carry an accepted rate. ReadHead supplies the bytes that
 * OtherStreamKind sorts into kinds, and OggCodec names the codec of the packet after an Ogg page
 * header.
 */
#include "UnconvertibleReason.h"

#include "engine/SourceLimits.h"
#include "engine/SystemFiles.h"
#include "engine/VorbisFile.h"

#include <unistd.h>
#include <cerrno>

namespace {

// Enough for an Ogg page header with a full segment table and the first packet's signature.
constexpr int kHeadBytes = 27 + 255 + 16;

QByteArray ReadHead(int fd)
{
    QByteArray head(kHeadBytes, '\0');
    qsizetype got = 0;
    while (got < head.size()) {
        // Retries a read cut off by a signal and stops at end of file or on any other error, so a
        // short or failing file yields fewer bytes rather than an error.
        const ssize_t n = ::read(fd, head.data() + got, std::size_t(head.size() - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += n;
    }
    // Drops the unfilled tail, so the size is the number of bytes actually read.
    head.truncate(got);
    return head;
}

// The codec of an Ogg stream from its first packet's signature.
QString OggCodec(const QByteArray& packet)
{
    const struct {
        const char* signature;
        int size;
        const char* name;
    } codecs[] = {
        {"\x01vorbis", 7, ""},
        {"OpusHead", 8, "Ogg Opus"},
        {"\x7f"
         "FLAC",
         5, "Ogg FLAC"},
        {"Speex   ", 8, "Ogg Speex"},
        {"\x80theora", 7, "Ogg Theora"},
        {"fishead", 7, "Ogg Skeleton"},
        {"\x80"
         "daala",
         6, "Ogg Daala"},
        {"PCM     ", 8, "Ogg PCM"},
    };
    // The first matching signature wins; the Vorbis entry's name is empty, which tells the caller
    // that the stream is Ogg Vorbis.
    for (const auto& codec : codecs)
        if (packet.startsWith(QByteArray::fromRawData(codec.signature, codec.size)))
            return QString::fromLatin1(codec.name);
    return QStringLiteral("Ogg with another codec");
}

} // namespace

QString OtherStreamKind(const QByteArray& head)
{
    if (head.startsWith("OggS")) {
        // The byte at offset 26 is read as the segment count, and the packet starts after the 27
        // fixed bytes and that many table entries. With 3 segments it starts at 30, so at least 38
        // bytes are needed.
        const int segments = head.size() >= 27 ? static_cast<unsigned char>(head[26]) : 0;
        if (head.size() < 27 + segments + 8)
            return QStringLiteral("an Ogg file cut short");
        return OggCodec(head.mid(27 + segments));
    }
    if (head.startsWith("ID3") || (head.size() >= 2 && static_cast<unsigned char>(head[0]) == 0xFF &&
                                   (static_cast<unsigned char>(head[1]) & 0xE0) == 0xE0))
        return QStringLiteral("MP3");
    if (head.startsWith("fLaC"))
        return QStringLiteral("FLAC");
    if (head.startsWith("RIFF") && head.mid(8, 4) == "WAVE")
        return QStringLiteral("WAV");
    // Checked after the signatures, none of which an empty head can match.
    if (head.isEmpty())
        return QStringLiteral("an empty file");
    return QStringLiteral("not an Ogg file");
}

QString UnconvertibleReason(const QString& path)
{
    const FileStatus status = StatPath(path);
    if (status.kind == FileKind::Missing)
        return status.error == ENOENT ? QStringLiteral("the file no longer exists")
                                      : QStringLiteral("cannot be read: %1").arg(SystemErrorText(status.error));
    if (status.kind != FileKind::Regular)
        return QStringLiteral("not a regular file");
    const int fd = OpenRegularFile(path);
    if (fd < 0)
        return QStringLiteral("cannot be read: %1").arg(SystemErrorText(errno));
    const QByteArray head = ReadHead(fd);
    CloseFile(fd);
    if (const QString kind = OtherStreamKind(head); !kind.isEmpty())
        return QStringLiteral("not Ogg Vorbis: %1").arg(kind);

    VorbisFile file;
    switch (file.Open(path)) {
    case VorbisFile::OpenResult::Ok: break;
    case VorbisFile::OpenResult::Refused: return file.RefusalReason();
    default: return QStringLiteral("damaged Ogg Vorbis headers");
    }
    const vorbis_info* info = ov_info(file.Handle(), -1);
    if (!info || info->channels < 1)
        return QStringLiteral("damaged Ogg Vorbis headers");
    if (const QString problem = SourceRateProblem(info->rate); !problem.isEmpty())
        return problem;
    // Headers that open with channels and an accepted rate leave missing audio as the only reason
    // left.
    return QStringLiteral("no audio in it");
}
