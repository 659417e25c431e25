#include "Mp3Tags.h"

#include "Id3v23Frames.h"
#include "Id3v2CommentFrames.h"
#include "engine/NumberText.h"

#include <taglib/id3v1tag.h>
#include <taglib/id3v2tag.h>
#include <taglib/textidentificationframe.h>

#include <mutex>

namespace {

TagLib::String ToTagText(const QString& text)
{
    return TagLib::String(text.toUtf8().constData(), TagLib::String::UTF8);
}

// ID3v1 holds Latin-1 only: every character outside it becomes one "?".
TagLib::String ToLatin1TagText(const QString& text)
{
    std::string bytes;
    for (const char32_t c : text.toUcs4())
        bytes.push_back(c <= 0xFF ? char(c) : '?');
    return TagLib::String(bytes, TagLib::String::Latin1);
}

// Fills an ID3v1 tag with the job's non-empty texts.
void WriteId3v1Fields(const CConversionTask& job, TagLib::ID3v1::Tag& tag)
{
    if (!job.tags.artist.isEmpty())
        tag.setArtist(ToLatin1TagText(job.tags.artist));
    if (!job.tags.album.isEmpty())
        tag.setAlbum(ToLatin1TagText(job.tags.album));
    if (!job.tags.title.isEmpty())
        tag.setTitle(ToLatin1TagText(job.tags.title));
    if (!job.tags.genre.isEmpty())
        tag.setGenre(ToLatin1TagText(job.tags.genre));
    if (!job.tags.comment.isEmpty())
        tag.setComment(ToLatin1TagText(job.tags.comment));
    if (!job.tags.track.isEmpty()) {
        // The ID3v1 track is one byte; numbers it cannot hold stay unset.
        const int track = LeadingInt(job.tags.track.section(u'/', 0, 0));
        if (track > 0 && track <= 255)
            tag.setTrack(unsigned(track));
    }
    if (!job.tags.date.isEmpty()) {
        // Four characters hold the year.
        const int year = LeadingInt(job.tags.date);
        if (year > 0 && year <= 9999)
            tag.setYear(unsigned(year));
    }
}

// Sets the text of the first frame `id` (creating it), or removes every such frame when
// `text` is empty.
void SetTextFrame(TagLib::ID3v2::Tag& tag, const char* id, const QString& text)
{
    const TagLib::ByteVector frameId(id, 4);
    if (text.isEmpty()) {
        tag.removeFrames(frameId);
        return;
    }
    const TagLib::ID3v2::FrameList& frames = tag.frameListMap()[frameId];
    TagLib::ID3v2::Frame* frame = frames.isEmpty() ? nullptr : frames.front();
    if (!frame) {
        frame = new TagLib::ID3v2::TextIdentificationFrame(
            frameId, TagLib::ID3v2::FrameFactory::instance()->defaultTextEncoding());
        tag.addFrame(frame); // the tag owns it
    }
    frame->setText(ToTagText(text));
}

// Fills an ID3v2 tag: the text frames, the comment and the encoder text.
void WriteId3v2Frames(const CConversionTask& job, TagLib::ID3v2::Tag& tag)
{
    SetTextFrame(tag, "TPE1", job.tags.artist);
    SetTextFrame(tag, "TPE2", job.tags.albumArtist);
    SetTextFrame(tag, "TALB", job.tags.album);
    SetTextFrame(tag, "TRCK", job.tags.track);
    SetTextFrame(tag, "TIT2", job.tags.title);
    SetTextFrame(tag, "TCON", job.tags.genre);
    SetTextFrame(tag, "TDRC", job.tags.date);
    tag.setComment(ToTagText(job.tags.comment));
    SetTextFrame(tag, "TENC", QStringLiteral("Quillvane\r\n") + QLatin1String(kProductUrl));
}

} // namespace

Mp3TagBytes RenderMp3Tags(const CConversionTask& job, const CommentEntries& comment)
{
    if (!(job.sourceTagFlags & TF_VORBIS_COMMENT))
        return {};
    Mp3TagBytes tags;
    TagLib::ID3v1::Tag id3v1;
    WriteId3v1Fields(job, id3v1);
    const TagLib::ByteVector v1 = id3v1.render();

    // TagLib fills some of its tables on first use without a lock (the involved-people roles
    // of its property map), so the ID3v2 tags of jobs that run side by side are built one at a
    // time.
    static std::mutex taglibTables;
    const std::lock_guard lock(taglibTables);
    TagLib::ID3v2::Tag id3v2;
    WriteId3v2Frames(job, id3v2);
    AddCommentFrames(comment, id3v2, tags.notes);
    const bool v23 = job.id3v2Version == kId3v23;
    if (v23)
        AdaptFramesToId3v23(id3v2);
    const TagLib::ByteVector v2 = id3v2.render(v23 ? TagLib::ID3v2::v3 : TagLib::ID3v2::v4);
    tags.id3v2 = QByteArray(v2.data(), qsizetype(v2.size()));
    tags.id3v1 = QByteArray(v1.data(), qsizetype(v1.size()));
    return tags;
}
