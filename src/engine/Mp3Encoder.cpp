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
#include <vector>

namespace {

constexpr float kSampleScale = 1.0f / 65536.0f; // 32-bit samples to the 16-bit float range
constexpr qint64 kProgressIntervalMs = 100;
constexpr auto kPauseSleep = std::chrono::milliseconds(100);
constexpr auto kStarvedSleep = std::chrono::milliseconds(1);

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

bool EncodeMp3(JobContext& job)
{
    const CConversionTask& task = job.task;
    BatchOutlet& outlet = job.batch.outlet;
    BeEncoderApi& api = CurrentEncoderApi();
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

    // The MP3 has the job's frequency, whatever the bit rate: one that the frequency's MPEG
    // version lacks gives way to the nearest one it has. VBR uses the bit reservoir, as
    // variable bit rates are meant to.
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

    // The whole comment is read now: the file list keeps only the eight texts.
    // The job's log has the probe's notes on texts cut already (sourceNotes); only the pictures'
    // are new.
    QStringList commentNotes;
    const Mp3TagBytes tags = RenderMp3Tags(
        task, task.sourceTagFlags & TF_VORBIS_COMMENT
                  ? ReadSourceComment(task.sourcePath, &commentNotes).value_or(CommentEntries())
                  : CommentEntries());
    for (const QString& note : commentNotes)
        if (!task.sourceNotes.contains(note))
            job.Log(note, LOG_INFO);
    for (const QString& note : tags.notes)
        job.Log(note, LOG_INFO);
    FileCloser out;
    out.file = job.output.OpenStream();
    if (!out.file) {
        job.Fail(QStringLiteral("Error creating file %1: %2").arg(job.output.TemporaryPath(), SystemErrorText(errno)));
        return false;
    }
    if (!WriteAll(out.file, tags.id3v2.constData(), std::size_t(tags.id3v2.size()))) {
        FailTagWrite(job, errno);
        return false;
    }

    std::uint32_t chunkSamples = 0, bufferBytes = 0;
    std::unique_ptr<BeStream> stream;
    if (const std::uint32_t r = api.InitStream(config, &chunkSamples, &bufferBytes, &stream);
        r != BE_ERR_SUCCESS || !stream) {
        job.Fail(QStringLiteral("Error opening encoding stream (%1)").arg(EncoderErrorText(r)));
        return false;
    }

    const bool mono = task.outputChannels == 1;
    const std::uint32_t channels = mono ? 1 : 2;
    chunkSamples -= chunkSamples % channels;
    std::vector<unsigned char> mp3(bufferBytes);
    std::vector<std::int32_t> chunk(chunkSamples);
    std::vector<float> left(mono ? chunkSamples : chunkSamples / 2);
    std::vector<float> right(mono ? 0 : chunkSamples / 2);
    const double samplesPerSecond = double(channels) * double(task.outputSampleRate);
    SampleRing& input = *job.encoderInput;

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
            if (job.decoderRunning.load() || job.converterRunning.load()) {
                std::this_thread::sleep_for(kStarvedSleep);
                continue;
            }
            // The producers have finished: measure again, since they may have written their
            // last block after the first measure. Only a short ring now is the last chunk.
            const std::uint32_t remaining = input.Available();
            if (remaining < chunkSamples) {
                take = remaining - remaining % channels;
                reachedEnd = true;
            }
        }
        input.Read(chunk.data(), take);

        std::uint32_t produced = 0;
        std::uint32_t r;
        if (mono) {
            for (std::uint32_t i = 0; i < take; ++i)
                left[i] = float(chunk[i]) * kSampleScale;
            r = api.EncodeChunkFloatS16NI(*stream, take, left.data(), nullptr, mp3.data(), &produced);
        } else {
            const std::uint32_t frames = take / 2;
            for (std::uint32_t i = 0; i < frames; ++i) {
                left[i] = float(chunk[2 * i]) * kSampleScale;
                right[i] = float(chunk[2 * i + 1]) * kSampleScale;
            }
            r = api.EncodeChunkFloatS16NI(*stream, frames, left.data(), right.data(), mp3.data(), &produced);
        }
        if (r != BE_ERR_SUCCESS) {
            job.Fail(QStringLiteral("beEncodeChunk() failed (%1)").arg(EncoderErrorText(r)));
            return false;
        }
        if (!WriteAll(out.file, mp3.data(), produced)) {
            FailWrite(job, errno);
            return false;
        }

        job.CountEncoded(take, double(take) / samplesPerSecond);
        if (reachedEnd)
            break;
    }
    // A producer that fails clears m_running before its running flag, so a stream that
    // "ended" because its producer gave up is seen here as stopped.
    if (!reachedEnd || !job.Running())
        return false;

    std::uint32_t produced = 0;
    if (const std::uint32_t r = api.DeinitStream(*stream, mp3.data(), &produced); r != BE_ERR_SUCCESS) {
        job.Fail(QStringLiteral("beExitStream failed (%1)").arg(EncoderErrorText(r)));
        return false;
    }
    if (!WriteAll(out.file, mp3.data(), produced)) {
        FailWrite(job, errno);
        return false;
    }
    // The Info tag goes into the first frame, after the ID3v2 tag, which the writer skips.
    if (std::fflush(out.file) != 0) {
        FailWrite(job, errno);
        return false;
    }
    if (const std::uint32_t r = api.WriteInfoTag(*stream, out.file); r != BE_ERR_SUCCESS) {
        job.Fail(QStringLiteral("Error writing the Info tag (%1)").arg(EncoderErrorText(r)));
        return false;
    }
    stream.reset();
    if (!FinishFile(job, out.file, tags.id3v1))
        return false;
    job.ReportProgress(true);
    return true;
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
