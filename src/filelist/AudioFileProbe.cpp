// The file probe: type, size, audio properties, comment and bit rate of one file.

#include "AudioFileProbe.h"
#include "engine/NumberText.h"

#include "ExtensionTypeTable.h"
#include "OggVorbisProbe.h"

#include "engine/SystemFiles.h"

#include <cstdint>

#include <taglib/fileref.h>

namespace {

// All values of the field joined by single spaces; false when the comment has no such field.
bool JoinedField(const CommentFields& fields, QLatin1StringView name, QString& text)
{
    QStringList values;
    for (const CommentField& field : fields)
        if (field.name == name)
            values << field.value;
    if (values.isEmpty())
        return false;
    text = values.join(u' ');
    return true;
}

// The field's text, or the alternate field's when the first is absent, or an empty text.
QString FieldText(const CommentFields& fields, const char* name, const char* alternate = nullptr)
{
    QString text;
    if (!JoinedField(fields, QLatin1StringView(name), text) && alternate)
        JoinedField(fields, QLatin1StringView(alternate), text);
    return text;
}

std::uint8_t LowByte(int value)
{
    return std::uint8_t(unsigned(value) & 0xFFu);
}

// The bit rate TagLib reports for a file of any type but Ogg Vorbis (whose probe reads its
// own) in kbit/s, 0 when it reports none. FileRef recognises the format by the content.
int TagLibBitrate(const QString& path)
{
    const std::unique_ptr<TagLib::FileStream> stream = OpenRegularFileStream(path);
    if (!stream)
        return 0;
    TagLib::FileRef ref(stream.get(), true, TagLib::AudioProperties::Fast);
    const TagLib::AudioProperties* properties = ref.isNull() ? nullptr : ref.audioProperties();
    return properties ? properties->bitrate() : 0;
}

} // namespace

std::unique_ptr<TagLib::FileStream> OpenRegularFileStream(const QString& path)
{
    const int fd = OpenRegularFile(path);
    if (fd < 0)
        return nullptr;
    // The stream takes the descriptor over and closes it, but only once it has wrapped it.
    auto stream = std::make_unique<TagLib::FileStream>(fd, true);
    if (!stream->isOpen()) {
        CloseFile(fd);
        return nullptr;
    }
    return stream;
}

CommentField ParseCommentField(const QByteArray& entry)
{
    const qsizetype equals = entry.indexOf('=');
    if (equals < 0)
        return {};
    return {QString::fromLatin1(entry.left(equals)).toUpper(), QString::fromUtf8(entry.mid(equals + 1))};
}

void ReadVorbisComment(const CommentFields& fields, AudioFileInfo& info)
{
    info.tags.artist = FieldText(fields, "ARTIST");
    info.tags.albumArtist = FieldText(fields, "ALBUM ARTIST", "ALBUMARTIST");
    info.tags.album = FieldText(fields, "ALBUM");
    info.tags.track = FieldText(fields, "TRACKNUMBER", "TRACK");
    info.tags.title = FieldText(fields, "TITLE");
    info.tags.genre = FieldText(fields, "GENRE");
    info.tags.date = FieldText(fields, "DATE", "YEAR");
    info.tags.comment = FieldText(fields, "COMMENT");
    info.disc = FieldText(fields, "DISCNUMBER");

    if (info.tags.track.isEmpty())
        return;
    const qsizetype slash = info.tags.track.indexOf(u'/');
    if (slash >= 0) {
        info.trackNumber = LowByte(LeadingInt(info.tags.track.left(slash)));
        info.trackTotal = LowByte(LeadingInt(info.tags.track.mid(slash + 1)));
    } else {
        info.trackNumber = LowByte(LeadingInt(info.tags.track));
    }
}

void ProbeAudioFile(const QString& path, AudioFileInfo& info)
{
    const int fd = OpenRegularFile(path);
    if (fd < 0) {
        info.unreadable = 1;
        return;
    }
    CloseFile(fd);

    if (info.type == AFT_OGG_VORBIS)
        ProbeOggVorbis(path, info);
    if (info.channels == 0 || info.sampleRate == 0 || info.totalSamples == 0)
        info.unreadable = 1;
}

namespace {

// The record for `path` probed as a file of `type`.
AudioFileInfo ProbeAs(const QString& path, std::uint8_t type)
{
    AudioFileInfo info;
    info.type = type;

    const FileStatus status = StatPath(path);
    info.sizeMB = double(status.size) / 1048576.0;

    ProbeAudioFile(path, info);

    if (info.type != AFT_OGG_VORBIS && status.kind == FileKind::Regular) {
        const int bitrate = TagLibBitrate(path);
        if (bitrate != 0)
            info.bitrateKbps = bitrate;
    }
    return info;
}

} // namespace

AudioFileInfo ProbeFile(const QString& path, bool anyExtension)
{
    AudioFileInfo info = ProbeAs(path, FileTypeForName(path.mid(path.lastIndexOf(u'/') + 1)));
    if (anyExtension && info.type != AFT_OGG_VORBIS) {
        AudioFileInfo asOgg = ProbeAs(path, AFT_OGG_VORBIS);
        if (!asOgg.unreadable)
            return asOgg;
    }
    return info;
}
