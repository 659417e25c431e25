// One conversion job end to end from arbitrary bytes: the probe, the job built from it with
// settings chosen by the first byte, then decoding, format conversion, encoding and tags. A
// job is stopped after a few seconds of audio, so that one input stays well under a second.

#include "FuzzTarget.h"
#include "batch/ConversionTaskBuilder.h"
#include "engine/ConversionJob.h"
#include "engine/LameEncoderApi.h"
#include "engine/ReservedDestination.h"
#include "engine/SoxLibrary.h"
#include "filelist/AudioFileProbe.h"

#include <QFile>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>

namespace {

class QuietOutlet : public BatchOutlet {
public:
    void OnLogLine(const QString&, LogCode) override {}
    void OnProgress(const ProgressReport&) override {}
    void OnErrorBox(const QString&) override {}
    void OnBatchStarted() override {}
    void OnTitle(const QString&) override {}
    void OnPaths(const QString&, const QString&) override {}
    void OnFinished() override {}
};

// Channel mode, frequency index and bit rate index: automatic and a few that change the
// format every way.
struct Choice {
    std::int16_t channelMode, sampleRateIndex, bitrateIndex;
};
constexpr Choice kChoices[] = {
    {CM_AUTOMATIC, 0, 11},    {CM_MONO, 0, 7},      {CM_STEREO, 8, 16}, {CM_JOINT_STEREO, 1, 0},
    {CM_DUAL_CHANNEL, 9, 13}, {CM_AUTOMATIC, 5, 4}, {CM_MONO, 2, 3},    {CM_STEREO, 7, 10},
};

// Seconds of output audio after which a job is stopped.
constexpr double kMaxSeconds = 4;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (!InitSoxLibrary()) {
        std::fprintf(stderr, "fuzz: libsox cannot be initialised\n");
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const Choice& choice = kChoices[data[0] % std::size(kChoices)];
    const QString source = WriteScratchFile("job.ogg", data + 1, size - 1);
    const AudioFileInfo info = ProbeFile(source, true);
    if (info.unreadable)
        return 0;

    ConversionSettings settings;
    settings.channelMode = choice.channelMode;
    settings.sampleRateIndex = choice.sampleRateIndex;
    settings.bitrateIndex = choice.bitrateIndex;
    const QString mp3 = FuzzScratch() + QStringLiteral("/job.mp3");
    QFile::remove(mp3);
    const CConversionTask task = MakeConversionTask(info, source, mp3, settings);

    QString failure;
    const std::unique_ptr<ReservedDestination> output = ReserveDestination(mp3, &failure);
    if (!output)
        return 0;
    QuietOutlet outlet;
    BatchState batch(outlet);
    batch.m_overallTotal = task.expectedSamples;
    {
        JobContext job(task, batch, *output, LameEncoder());
        const auto limit = std::uint64_t(kMaxSeconds * task.outputSampleRate * task.outputChannels);
        std::atomic<bool> done{false};
        std::thread guard([&] {
            while (!done.load() && job.m_currentDone.load() < limit)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            batch.m_running.store(0);
        });
        ConvertJob(job);
        done.store(true);
        guard.join();
    }
    QFile::remove(output->FinalPath());
    return 0;
}
