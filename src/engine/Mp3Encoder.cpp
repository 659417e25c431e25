#include "Mp3Encoder.h"

#include "LibraryErrors.h"
#include "Mp3Bitrates.h"
#include "Mp3Tags.h"
#include "ReservedDestination.h"
#include "SystemFiles.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <thread>
#include <utility>
#include <vector>

namespace {

constexpr qint64 kProgressIntervalMs = 100;
constexpr auto kPauseSleep = std::chrono::milliseconds(100);

// Owns the destination stream; closes it on every path.
struct FileCloser {
    std::FILE* file = nullptr;
    ~FileCloser()
    {
        if (file)
            std::fclose(file);
    }
};

bool WriteAll(std::FILE* file, const void* data, std::size_t n)
{
    return n == 0 || std::fwrite(data, 1, n, file) == n;
}

// "Output file write error: No space left on device", from the errno of the failed call.
void FailWrite(JobContext& job, int error)
{
    job.Fail(QStringLiteral("Output file write error: %1").arg(SystemErrorText(error)));
}

// "Fail to write tag!<path>: No space left on device".
void FailTagWrite(JobContext& job, int error)
{
    job.Fail(QStringLiteral("Fail to write tag!%1: %2").arg(job.task.destinationPath, SystemErrorText(error)));
}

// Appends the ID3v1 tag after the last frame (the Info tag's writer left the stream inside the
// file) and closes the file; every write checked, the close included, since a full disk may
// only show when the buffered bytes reach it.
bool FinishFile(JobContext& job, std::FILE*& file, const QByteArray& id3v1)
{
    if (std::ferror(file) || std::fflush(file) != 0) {
        FailWrite(job, errno);
        return false;
    }
    if (!id3v1.isEmpty() && (std::fseek(file, 0, SEEK_END) != 0 || !WriteAll(file, id3v1.constData(), id3v1.size()) ||
                             std::fflush(file) != 0)) {
        FailTagWrite(job, errno);
        return false;
    }
    const bool closed = std::fclose(file) == 0;
    const int error = errno;
    file = nullptr;
    if (!closed) {
        FailWrite(job, error);
        return false;
    }
    return true;
}

} // namespace

BeMode Mp3ModeFor(std::uint32_t outputChannels, int channelMode)
{
    if (outputChannels == 1)
        return BE_MP3_MODE_MONO;
    switch (channelMode) {
    case CM_STEREO: return BE_MP3_MODE_STEREO;
    case CM_DUAL_CHANNEL: return BE_MP3_MODE_DUALCHANNEL;
    default: return BE_MP3_MODE_JSTEREO;
    }
}

namespace {

// One MP3 being written: the encoder's stream, its output buffer, the destination file and the
// ID3v1 tag that ends it. Lives on the encoder thread.
struct Mp3Writing {
    BeEncoderApi& api;
    std::unique_ptr<BeStream> stream;
    std::uint32_t chunkSamples = 0; // interleaved samples per encoder call
    std::vector<unsigned char> mp3; // one call's output
    FileCloser out;
    QByteArray id3v1;
};

// The encoder can be used at all; otherwise says why, in the log and in a message box.
bool EncoderUsable(JobContext& job, BeEncoderApi& api)
{
    BatchOutlet& outlet = job.batch.outlet;
    if (!api.Load()) {
        job.Fail(QStringLiteral("Error loading %1").arg(api.LibraryName()));
        outlet.OnErrorBox(QStringLiteral("Error Loading %1").arg(api.LibraryName()));
        return false;
    }
    if (!api.HasRequiredEntryPoints()) {
        job.Fail(QStringLiteral("Unable to get LAME interfaces"));
        outlet.OnErrorBox(QStringLiteral("Unable to Get LAME Interfaces"));
        return false;
    }
    return true;
}

// The encoder's settings for the task. The MP3 has the job's frequency, whatever the bit rate:
// one that the frequency's MPEG version lacks gives way to the nearest one it has (a line says
// so). VBR uses the bit reservoir, as variable bit rates are meant to.
BeConfig EncoderConfigFor(JobContext& job)
{
    const CConversionTask& task = job.task;
    BeConfig config;
    config.sampleRate = task.outputSampleRate;
    config.resampleRate = task.outputSampleRate;
    config.mode = Mp3ModeFor(task.outputChannels, task.channelMode);
    config.qualityWord = BeConfig::QualityWord(std::clamp(task.quality, 0, int(kMaxQuality)));
    if (task.vbr) {
        config.vbrEnabled = true;
        config.vbrQuality = std::clamp(task.vbrQuality, 0, int(kMaxQuality));
        config.disableReservoir = false;
    } else {
        config.bitrateKbps = std::uint32_t(NearestLegalBitrateKbps(task.bitrateKbps, task.outputSampleRate));
        if (const QString note = BitrateAdjustmentNote(task.bitrateKbps, task.outputSampleRate); !note.isEmpty())
            job.Log(note, LOG_INFO);
    }
    return config;
}

// The tags of the MP3, from the source's whole comment (the file list keeps only the eight
// texts). The job's log has the probe's notes on texts cut already (sourceNotes); only the
// pictures' are new.
Mp3TagBytes TagsFor(JobContext& job)
{
    const CConversionTask& task = job.task;
    // The comment is needed only here: its memory goes with the tags.
    const CommentEntries comment = std::exchange(job.sourceComment, {});
    Mp3TagBytes tags = RenderMp3Tags(task, comment);
    for (const QString& note : job.sourceCommentNotes)
        if (!task.sourceNotes.contains(note))
            job.Log(note, LOG_INFO);
    for (const QString& note : tags.notes)
        job.Log(note, LOG_INFO);
    return tags;
}

// Opens the destination's temporary file with the ID3v2 tag at its start, and the encoder's
// stream for the task.
bool OpenMp3(JobContext& job, Mp3Writing& w)
{
    if (!EncoderUsable(job, w.api))
        return false;
    const BeConfig config = EncoderConfigFor(job);
    const Mp3TagBytes tags = TagsFor(job);
    w.id3v1 = tags.id3v1;
    w.out.file = job.output.OpenStream();
    if (!w.out.file) {
        job.Fail(QStringLiteral("Error creating file %1: %2").arg(job.output.TemporaryPath(), SystemErrorText(errno)));
        return false;
    }
    if (!WriteAll(w.out.file, tags.id3v2.constData(), std::size_t(tags.id3v2.size()))) {
        FailTagWrite(job, errno);
        return false;
    }
    std::uint32_t bufferBytes = 0;
    if (const std::uint32_t r = w.api.InitStream(config, &w.chunkSamples, &bufferBytes, &w.stream);
        r != BE_ERR_SUCCESS || !w.stream) {
        job.Fail(QStringLiteral("Error opening encoding stream (%1)").arg(EncoderErrorText(r)));
        return false;
    }
    w.chunkSamples -= w.chunkSamples % config.Channels();
    w.mp3.resize(bufferBytes);
    return true;
}

// Encodes the samples of the job's encoderInput ring as they come, a chunk per call, until the
// producers have finished and the ring is empty, and counts them (with the progress reports).
// True when the stream reached its end while the job still runs.
bool StreamMp3(JobContext& job, Mp3Writing& w)
{
    const CConversionTask& task = job.task;
    const bool mono = task.outputChannels == 1;
    const std::uint32_t channels = mono ? 1 : 2;
    const std::uint32_t chunkSamples = w.chunkSamples;
    std::vector<float> chunk(chunkSamples);
    std::vector<float> left(mono ? chunkSamples : chunkSamples / 2);
    std::vector<float> right(mono ? 0 : chunkSamples / 2);
    const double samplesPerSecond = double(channels) * double(task.outputSampleRate);
    SampleRing& input = *job.encoderInput;
    const auto producing = [&job] { return job.decoderRunning.load() != 0 || job.converterRunning.load() != 0; };

    QElapsedTimer sinceReport;
    sinceReport.start();
    bool reachedEnd = false;
    while (job.Running()) {
        if (job.Paused()) {
            std::this_thread::sleep_for(kPauseSleep);
            continue;
        }
        if (sinceReport.elapsed() > kProgressIntervalMs) {
            sinceReport.restart();
            job.ReportProgress(false);
        }

        std::uint32_t take = chunkSamples;
        if (input.Available() < chunkSamples) {
            if (!input.WaitForSamples(chunkSamples, producing) || producing())
                continue;
            // The producers have finished: measure again, since they may have written their
            // last block after the first measure. Only a short ring now is the last chunk.
            const std::uint32_t remaining = input.Available();
            if (remaining < chunkSamples) {
                take = remaining - remaining % channels;
                reachedEnd = true;
            }
        }
        std::uint32_t produced = 0;
        std::uint32_t r;
        if (mono) {
            input.Take(left.data(), take);
            r = w.api.EncodeChunkFloatS16NI(*w.stream, take, left.data(), nullptr, w.mp3.data(), &produced);
        } else {
            input.Take(chunk.data(), take);
            const std::uint32_t frames = take / 2;
            for (std::uint32_t i = 0; i < frames; ++i) {
                left[i] = chunk[2 * i];
                right[i] = chunk[2 * i + 1];
            }
            r = w.api.EncodeChunkFloatS16NI(*w.stream, frames, left.data(), right.data(), w.mp3.data(), &produced);
        }
        if (r != BE_ERR_SUCCESS) {
            job.Fail(QStringLiteral("beEncodeChunk() failed (%1)").arg(EncoderErrorText(r)));
            return false;
        }
        if (!WriteAll(w.out.file, w.mp3.data(), produced)) {
            FailWrite(job, errno);
            return false;
        }

        job.CountEncoded(take, double(take) / samplesPerSecond);
        if (reachedEnd)
            break;
    }
    // A producer that fails clears m_running before its running flag, so a stream that
    // "ended" because its producer gave up is seen here as stopped.
    return reachedEnd && job.Running();
}

// Writes the encoder's last frames, the Info tag into the first frame and the ID3v1 tag, and
// closes the file; then the final progress report.
bool FinishMp3(JobContext& job, Mp3Writing& w)
{
    std::uint32_t produced = 0;
    if (const std::uint32_t r = w.api.DeinitStream(*w.stream, w.mp3.data(), &produced); r != BE_ERR_SUCCESS) {
        job.Fail(QStringLiteral("beExitStream failed (%1)").arg(EncoderErrorText(r)));
        return false;
    }
    if (!WriteAll(w.out.file, w.mp3.data(), produced)) {
        FailWrite(job, errno);
        return false;
    }
    // The Info tag goes into the first frame, after the ID3v2 tag, which the writer skips.
    if (std::fflush(w.out.file) != 0) {
        FailWrite(job, errno);
        return false;
    }
    if (const std::uint32_t r = w.api.WriteInfoTag(*w.stream, w.out.file); r != BE_ERR_SUCCESS) {
        job.Fail(QStringLiteral("Error writing the Info tag (%1)").arg(EncoderErrorText(r)));
        return false;
    }
    w.stream.reset();
    if (!FinishFile(job, w.out.file, w.id3v1))
        return false;
    job.ReportProgress(true);
    return true;
}

} // namespace

bool EncodeMp3(JobContext& job)
{
    Mp3Writing writing{job.encoder, {}, 0, {}, {}, {}};
    return OpenMp3(job, writing) && StreamMp3(job, writing) && FinishMp3(job, writing);
}

void EncoderThreadMain(JobContext& job)
{
    bool finished = false;
    try {
        finished = EncodeMp3(job);
    } catch (...) {
        job.Fail(QStringLiteral("An error occurred while encoding %1").arg(job.task.destinationPath));
    }
    if (finished)
        job.MarkComplete();
}
