#include "Id3v2CommentFrames.h"

#include "PictureBlock.h"

#include <QSet>

#include <taglib/attachedpictureframe.h>
#include <taglib/textidentificationframe.h>
#include <taglib/tpropertymap.h>

#include <map>
#include <vector>

namespace {

// The fields the job's eight texts are read from, as the file list's probe reads them
// (filelist/AudioFileProbe.cpp): the first name wins over the alternate.
struct TaskField {
    const char* name;
    const char* alternate;
};
constexpr TaskField kTaskFields[] = {
    {"ARTIST", nullptr}, {"ALBUM ARTIST", "ALBUMARTIST"},
    {"ALBUM", nullptr},  {"TRACKNUMBER", "TRACK"},
    {"TITLE", nullptr},  {"GENRE", nullptr},
    {"DATE", "YEAR"},    {"COMMENT", nullptr},
};

const QByteArray kPictureBlockField = QByteArrayLiteral("METADATA_BLOCK_PICTURE");
const QByteArray kCoverArtField = QByteArrayLiteral("COVERART");
const QByteArray kCoverArtMimeField = QByteArrayLiteral("COVERARTMIME");

// A text value larger than this is left out: no tag field is that long, and TagLib keeps text
// as 32-bit characters, four times its size.
constexpr qsizetype kMaxTextValueBytes = qsizetype(16) << 20;
// ID3v2 sizes have 28 bits; the rest is for the job's frames, the headers and the padding.
constexpr qint64 kMaxCommentFrameBytes = (qint64(1) << 28) - (qint64(1) << 20);
// The highest picture type both FLAC and ID3v2 define (20, a publisher's logo).
constexpr std::uint32_t kLastPictureType = 20;

TagLib::String Utf8Text(QByteArrayView bytes)
{
    // Through QString, so that a byte outside UTF-8 becomes U+FFFD instead of TagLib dropping
    // the whole value.
    const QByteArray utf8 = QString::fromUtf8(bytes).toUtf8();
    return TagLib::String(std::string(utf8.constData(), std::size_t(utf8.size())), TagLib::String::UTF8);
}

TagLib::String FieldName(const QByteArray& name)
{
    return TagLib::String(std::string(name.constData(), std::size_t(name.size())), TagLib::String::Latin1);
}

// The bytes the comment's frames may still take in the tag (text counted as UTF-16, its
// largest form); what does not fit is left out.
class FrameBudget {
public:
    bool Take(qint64 bytes)
    {
        if (bytes > m_left)
            return false;
        m_left -= bytes;
        return true;
    }

private:
    qint64 m_left = kMaxCommentFrameBytes;
};

// The comment's text fields by name, in the order of their names; each value kept.
using FieldValues = std::map<QByteArray, QList<QByteArray>>;

QByteArray Joined(const FieldValues& fields, const char* name)
{
    const auto it = fields.find(QByteArray(name));
    return it == fields.end() ? QByteArray() : it->second.join(' ');
}

// Takes the fields of the job's texts out of `fields`; returns the alternates that lost to
// their first name with another text, which are kept under their own name.
FieldValues TakeTaskFields(FieldValues& fields)
{
    FieldValues kept;
    for (const TaskField& task : kTaskFields) {
        const bool hasName = fields.count(QByteArray(task.name)) != 0;
        if (task.alternate && hasName && Joined(fields, task.alternate) != Joined(fields, task.name)) {
            if (auto alternate = fields.extract(QByteArray(task.alternate)))
                kept.insert(std::move(alternate));
        }
        fields.erase(QByteArray(task.name));
        if (task.alternate)
            fields.erase(QByteArray(task.alternate));
    }
    return kept;
}

// Several values in one TXXX frame named by the field.
TagLib::ID3v2::Frame* UserTextFrame(const TagLib::String& name, const TagLib::StringList& values)
{
    return new TagLib::ID3v2::UserTextIdentificationFrame(name, values, TagLib::String::UTF8);
}

bool HasFrame(const TagLib::ID3v2::Tag& tag, const TagLib::ByteVector& id)
{
    const TagLib::ID3v2::FrameListMap& frames = tag.frameListMap();
    const auto it = frames.find(id);
    return it != frames.end() && !it->second.isEmpty();
}

// Moves the frames TagLib makes of `properties` into `tag`; a text frame whose kind the tag
// holds already becomes a TXXX frame named by its field.
void AddPropertyFrames(const TagLib::PropertyMap& properties, TagLib::ID3v2::Tag& tag)
{
    TagLib::ID3v2::Tag made;
    made.setProperties(properties);
    // Not a copy of TagLib's list: a copy shares the tag's, which deletes its frames when the
    // copy is the last to go.
    const std::vector<TagLib::ID3v2::Frame*> frames(made.frameList().begin(), made.frameList().end());
    for (TagLib::ID3v2::Frame* frame : frames) {
        made.removeFrame(frame, false);
        auto* text = dynamic_cast<TagLib::ID3v2::TextIdentificationFrame*>(frame);
        if (text && frame->frameID() != "TXXX" && HasFrame(tag, frame->frameID())) {
            const TagLib::PropertyMap own = text->asProperties();
            delete frame;
            for (const auto& [name, values] : own)
                tag.addFrame(UserTextFrame(name, values));
        } else {
            tag.addFrame(frame); // the tag owns it
        }
    }
}

TagLib::ID3v2::Frame* PictureFrame(const EmbeddedPicture& picture, const QString& description)
{
    auto* frame = new TagLib::ID3v2::AttachedPictureFrame;
    frame->setTextEncoding(TagLib::ID3v2::FrameFactory::instance()->defaultTextEncoding());
    frame->setType(
        TagLib::ID3v2::AttachedPictureFrame::Type(picture.type <= kLastPictureType ? picture.type : kPictureOther));
    frame->setMimeType(FieldName(picture.mimeType));
    frame->setDescription(Utf8Text(description.toUtf8()));
    frame->setPicture(TagLib::ByteVector(picture.data.constData(), unsigned(picture.data.size())));
    return frame;
}

// The pictures of the comment as APIC frames, in their order.
class PictureFrames {
public:
    PictureFrames(TagLib::ID3v2::Tag& tag, FrameBudget& budget, QStringList& notes)
        : m_tag(tag), m_budget(budget), m_notes(notes)
    {
    }

    void Add(const PictureParse& parse)
    {
        ++m_count;
        if (!parse.picture) {
            m_notes << QStringLiteral("Picture %1 of the Vorbis comment left out: %2").arg(m_count).arg(parse.error);
            return;
        }
        const EmbeddedPicture& picture = *parse.picture;
        const qint64 size = picture.data.size() + picture.mimeType.size() + 2 * picture.description.size() + 32;
        if (!m_budget.Take(size)) {
            m_notes
                << QStringLiteral("Picture %1 of the Vorbis comment left out: the tag cannot hold more").arg(m_count);
            return;
        }
        QString description = picture.description;
        for (int n = 2; m_descriptions.contains(description); ++n)
            description = picture.description.isEmpty() ? QStringLiteral("(%1)").arg(n)
                                                        : QStringLiteral("%1 (%2)").arg(picture.description).arg(n);
        m_descriptions.insert(description);
        m_tag.addFrame(PictureFrame(picture, description));
    }

private:
    TagLib::ID3v2::Tag& m_tag;
    FrameBudget& m_budget;
    QStringList& m_notes;
    QSet<QString> m_descriptions;
    int m_count = 0;
};

} // namespace

void AddCommentFrames(const CommentEntries& entries, TagLib::ID3v2::Tag& tag, QStringList& notes)
{
    FieldValues fields;
    QList<QByteArray> coverArtMimeTypes;
    for (const CommentEntry& entry : entries) {
        if (entry.name == kCoverArtMimeField)
            coverArtMimeTypes << entry.value;
        else if (!entry.value.isEmpty() && entry.name != kPictureBlockField && entry.name != kCoverArtField)
            fields[entry.name] << entry.value;
    }
    const FieldValues alternates = TakeTaskFields(fields);

    FrameBudget budget;
    TagLib::PropertyMap properties;
    const auto addField = [&](const QByteArray& name, const QList<QByteArray>& values, bool ownName) {
        const QString field = QString::fromLatin1(name);
        qint64 size = 2 * name.size() + 16;
        for (const QByteArray& value : values) {
            if (value.size() > kMaxTextValueBytes) {
                notes << QStringLiteral("Field %1 of the Vorbis comment left out: a value is larger than %2 MiB")
                             .arg(field)
                             .arg(kMaxTextValueBytes >> 20);
                return;
            }
            size += 2 * value.size() + 2;
        }
        if (!budget.Take(size)) {
            notes << QStringLiteral("Field %1 of the Vorbis comment left out: the tag cannot hold more").arg(field);
            return;
        }
        TagLib::StringList texts;
        for (const QByteArray& value : values)
            texts.append(Utf8Text(value));
        if (ownName)
            tag.addFrame(UserTextFrame(FieldName(name), texts));
        else
            properties.insert(FieldName(name), texts);
    };
    for (const auto& [name, values] : fields)
        addField(name, values, false);
    for (const auto& [name, values] : alternates)
        addField(name, values, true);
    AddPropertyFrames(properties, tag);

    PictureFrames pictures(tag, budget, notes);
    qsizetype coverArt = 0;
    for (const CommentEntry& entry : entries) {
        if (entry.name == kPictureBlockField) {
            pictures.Add(DecodePictureBlockField(entry.value));
        } else if (entry.name == kCoverArtField) {
            const QByteArray mimeType = coverArt < coverArtMimeTypes.size() ? coverArtMimeTypes[coverArt]
                                                                            : QByteArray();
            ++coverArt;
            pictures.Add(DecodeCoverArtField(entry.value, mimeType));
        }
    }
}
