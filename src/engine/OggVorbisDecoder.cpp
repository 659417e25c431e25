/*
 * Opens an Ogg Vorbis source and decodes it, block by block, into the job's decoded ring as
 * interleaved encoder samples. OpenOggVorbisSource runs first: it reports open failures through
 * job.Fail and, when comment tags are wanted, keeps the first stream's comment. DecodeOggVorbis
 * then loops while the job runs. Each pass waits for room for a whole block, reads up to
 * kDecodeBlockFrames frames, and checks the channel count and rate of each new chained section
 * against the task. It then converts the samples, interleaves them and puts them in the ring.
 */
#include "OggVorbisDecoder.h"

#include "LibraryErrors.h"
#include "SourceLimits.h"
#include "VorbisFile.h"

#include <cmath>
#include <limits>
#include <vector>

std::int32_t FloatToSample32(float sample)
{
    if (std::isnan(sample))
        return 0;
    // Scaling goes through double, so 0.5 gives exactly 1073741824. 1.0 gives 2147483648, which
    // the next test clamps to the maximum.
    const double product = double(sample) * 2147483648.0;
    if (product >= 2147483647.0)
        return std::numeric_limits<std::int32_t>::max();
    if (product <= -2147483648.0)
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(std::nearbyint(product));
}

// Vorbis allows up to 255 channels. A whole block of them stays within half a ring, so the
// decoder always finds room once the stage downstream has taken what it waits for (at most
// half a ring, FormatConverter.cpp).
static_assert(255u * kDecodeBlockFrames <= kSampleRingCapacity / 2);

std::unique_ptr<VorbisFile> OpenOggVorbisSource(JobContext& job)
{
    const CConversionTask& task = job.task;
    const bool commentTags = task.sourceTagFlags & TF_VORBIS_COMMENT;
    auto vf = std::make_unique<VorbisFile>(commentTags ? CommentBudget::Pictures::Kept
                                                       : CommentBudget::Pictures::LeftOut);
    switch (vf->Open(task.sourcePath)) {
    case VorbisFile::OpenResult::Ok: break;
    case VorbisFile::OpenResult::CannotOpenFile:
        job.Fail(QStringLiteral("Error : could not open file : %1").arg(task.sourcePath));
        return nullptr;
    case VorbisFile::OpenResult::NotVorbis: job.Fail(QStringLiteral("Invalid ogg vorbis stream")); return nullptr;
    case VorbisFile::OpenResult::Refused:
        job.Fail(QStringLiteral("Unsupported ogg vorbis stream: %1").arg(vf->RefusalReason()));
        return nullptr;
    }
    if (commentTags) {
        if (const vorbis_comment* comment = ov_comment(vf->Handle(), 0))
            job.sourceComment = CommentEntriesOf(*comment);
        // The budget's notes are kept even when ov_comment returns no comment.
        job.sourceCommentNotes = vf->Source().Budget().Notes();
    }
    return vf;
}

bool DecodeOggVorbis(JobContext& job, VorbisFile& vf)
{
    const CConversionTask& task = job.task;
    SampleRing& ring = *job.decodedRing;

    const std::uint32_t channels = task.sourceChannels;
    // For example, 2 channels give 1024 samples. Room is reserved for a full block even when a
    // read returns fewer frames.
    const std::uint32_t blockSamples = channels * kDecodeBlockFrames;
    std::vector<float> block(blockSamples);
    std::vector<float> converted(kDecodeBlockFrames); // one channel's samples before they are interleaved
    // Starts at -1, so the first read always checks its section.
    int checkedSection = -1;
    bool result = true;

    while (job.Running()) {
        // A false result goes back to job.Running(), so a read happens only after room was
        // granted, and the loop ends once the job stops.
        if (!ring.WaitForRoom(blockSamples))
            continue;
        float** pcm = nullptr;
        int section = 0;
        // pcm points at the library's own per-channel buffers, which stay valid only until the
        // next read.
        const long frames = ov_read_float(vf.Handle(), &pcm, kDecodeBlockFrames, &section);
        if (frames < 0) {
            job.Fail(QStringLiteral("Fatal read error: %1").arg(VorbisErrorText(frames)));
            result = false;
            break;
        }
        if (frames == 0) {
            // Zero frames means the data has run out. It counts as a clean end only when the
            // stream's last page marks its end; otherwise it is reported as a hole.
            if (!vf.EndsWithStreamEnd()) {
                job.Fail(QStringLiteral("Fatal read error: %1").arg(VorbisErrorText(OV_HOLE)));
                result = false;
            }
            break;
        }

        // A chained file may change its format from one link to the next; never interleave
        // a link with another channel count or rate than the job was built for.
        if (section != checkedSection) {
            const vorbis_info* info = ov_info(vf.Handle(), section);
            // The rate problem is tested first, so an unsupported rate gets its own reason rather
            // than the mismatch message.
            if (const QString problem = info ? SourceRateProblem(info->rate) : QString(); !problem.isEmpty()) {
                job.Fail(QStringLiteral("Unsupported ogg vorbis stream: %1").arg(problem));
                result = false;
                break;
            }
            if (!info || std::uint32_t(info->channels) != channels ||
                std::uint32_t(info->rate) != task.sourceSampleRate) {
                job.Fail(QStringLiteral("Unsupported ogg vorbis stream: %1 channels at %2 Hz where %3 channels "
                                        "at %4 Hz were expected")
                             .arg(info ? info->channels : 0)
                             .arg(info ? info->rate : 0)
                             .arg(channels)
                             .arg(task.sourceSampleRate));
                result = false;
                break;
            }
            checkedSection = section;
        }

        if (channels == 1) {
            // With one channel the library's buffer is already interleaved, so it is converted
            // straight into the block.
            EncoderSamples(pcm[0], block.data(), std::size_t(frames));
        } else {
            for (std::uint32_t c = 0; c < channels; ++c) {
                EncoderSamples(pcm[c], converted.data(), std::size_t(frames));
                // With 2 channels, channel 1 starts at block[1] and writes block[1], block[3],
                // block[5], and so on.
                float* out = block.data() + c;
                for (long i = 0; i < frames; ++i, out += channels)
                    *out = converted[std::size_t(i)];
            }
        }
        // At the stream's end, for example, 300 stereo frames put 600 samples, fewer than the room
        // reserved.
        ring.Put(block.data(), std::uint32_t(frames) * channels);
    }
    return result;
}
