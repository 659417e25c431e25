// Ogg Vorbis probing: the stream format with libvorbisfile, the comment with TagLib.

#include "OggVorbisProbe.h"

#include "AudioFileProbe.h"
#include "engine/ConversionTask.h"
#include "engine/SourceLimits.h"
#include "engine/VorbisFile.h"

#include <taglib/tiostream.h>
#include <taglib/vorbisfile.h>

#include <algorithm>

namespace {

// TagLib's read-only view of the stream that libvorbisfile reads, so that TagLib, too, never
// reads more of the comment than is kept.
class SourceStream : public TagLib::IOStream {
public:
    SourceStream(OggVorbisSource& source, QByteArray name) : m_source(source), m_name(std::move(name)) {}

    TagLib::FileName name() const override { return m_name.constData(); }
    TagLib::ByteVector readBlock(unsigned long length) override
    {
        const std::int64_t left = std::max<std::int64_t>(0, m_source.Length() - m_source.Tell());
        TagLib::ByteVector data(static_cast<unsigned int>(std::min<std::int64_t>(std::int64_t(length), left)), '\0');
        data.resize(static_cast<unsigned int>(m_source.Read(data.data(), data.size())));
        return data;
    }
    void writeBlock(const TagLib::ByteVector&) override {}
    void insert(const TagLib::ByteVector&, unsigned long, unsigned long) override {}
    void removeBlock(unsigned long, unsigned long) override {}
    bool readOnly() const override { return true; }
    bool isOpen() const override { return true; }
    void seek(long offset, Position p) override
    {
        m_source.Seek(offset, p == Beginning ? SEEK_SET : p == Current ? SEEK_CUR : SEEK_END);
    }
    long tell() const override { return long(m_source.Tell()); }
    long length() override { return long(m_source.Length()); }
    void truncate(long) override {}

private:
    OggVorbisSource& m_source;
    const QByteArray m_name;
};

// The format part and the comment's fields (read as bytes: TagLib drops a whole value for one
// byte that is not UTF-8); false (with `unreadable` set) when the stream is not usable. The
// fields are kept within the comment budget here too, for a file whose layout the source had
// to pass on as it is.
bool ReadStreamFormat(VorbisFile& vf, AudioFileInfo& info, CommentFields& fields, CommentBudget& budget)
{
    const vorbis_info* vi = ov_info(vf.Handle(), -1);
    const ogg_int64_t frames = ov_pcm_total(vf.Handle(), -1);
    if (!vi || vi->channels <= 0 || vi->rate <= 0 || frames < 0) {
        info.unreadable = 1;
        return false;
    }
    if (const QString problem = SourceRateProblem(vi->rate); !problem.isEmpty()) {
        info.unreadable = 1;
        info.unreadableReason = problem;
        return false;
    }
    info.channels = std::uint32_t(vi->channels);
    info.sampleRate = std::uint32_t(vi->rate);
    const long bitrate = ov_bitrate(vf.Handle(), -1);
    info.bitrateKbps = bitrate > 0 ? std::int32_t(bitrate / 1000) : 0;
    info.totalSamples = std::uint64_t(frames) * info.channels;
    info.durationSeconds = double(info.totalSamples) / info.sampleRate / info.channels;
    if (const vorbis_comment* comment = ov_comment(vf.Handle(), -1)) {
        for (int i = 0; i < comment->comments; ++i) {
            const int length = comment->comment_lengths ? comment->comment_lengths[i] : 0;
            if (!comment->user_comments[i] || length <= 0)
                continue;
            const QByteArrayView entry(comment->user_comments[i], length);
            const qsizetype equals = entry.indexOf('=');
            const std::uint32_t keep = budget.Admit(entry.first(equals < 0 ? 0 : equals), std::uint64_t(length));
            if (keep == 0)
                continue;
            CommentField field = ParseCommentField(entry.first(keep).toByteArray());
            if (!field.name.isEmpty())
                fields.push_back(std::move(field));
        }
    }
    return true;
}

} // namespace

void ProbeOggVorbis(const QString& path, AudioFileInfo& info)
{
    VorbisFile vf;
    const VorbisFile::OpenResult opened = vf.Open(path);
    if (opened == VorbisFile::OpenResult::CannotOpenFile) {
        info.unreadable = 1;
        return;
    }
    if (opened == VorbisFile::OpenResult::Refused) {
        info.unreadable = 1;
        info.unreadableReason = vf.RefusalReason();
        return;
    }
    CommentFields fields;
    CommentBudget budget;
    const bool hasFormat = opened == VorbisFile::OpenResult::Ok && ReadStreamFormat(vf, info, fields, budget);
    if (opened != VorbisFile::OpenResult::Ok)
        info.unreadable = 1;
    // A comment that holds only the vendor string counts as none; one whose only fields were
    // left out (a picture) counts as one.
    const CommentBudget& scanned = vf.Source().Budget();
    if (hasFormat && (!fields.isEmpty() || scanned.LeftOutFields() > 0 || budget.LeftOutFields() > 0)) {
        ReadVorbisComment(fields, info);
        info.tagFlags |= TF_VORBIS_COMMENT;
        info.commentNotes = scanned.Notes() + budget.Notes();
    }

    SourceStream stream(vf.Source(), path.toLocal8Bit());
    vf.Source().Seek(0, SEEK_SET);
    TagLib::Ogg::Vorbis::File file(&stream, true);
    if (!file.isValid())
        return;
    // TagLib's rate, scaled by 1.024, replaces libvorbisfile's when TagLib reports one.
    const TagLib::AudioProperties* properties = file.audioProperties();
    if (const int bitrate = properties ? properties->bitrate() : 0; bitrate != 0)
        info.bitrateKbps = int(bitrate * 1.024 + 0.5);
}
