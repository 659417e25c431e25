#pragma once
// One job at work: its own copy of the task, its stages' flags, rings and threads, and its own
// counters; the batch's flags and overall counters through `batch`. Every job owns everything
// its stages touch, so that the stages of several jobs could run side by side.
//
// Threads: created and destroyed by the runner thread, which runs the decoder stage and starts
// the stage threads. decoderRunning is written by the decoder (runner) thread, converterRunning
// by the format-conversion thread; both are read by the stages downstream. encoderInput is set
// before any stage thread starts. Each ring has one producer and one consumer thread.
// m_currentDone and m_currentSeconds are written by the encoder thread and may be read by any
// thread. The thread objects: StartConverter runs on the runner thread, StartEncoder on the
// runner or on the format-conversion thread (before that thread ends); only the runner joins
// them (JoinStages, the destructor), the converter first and then the encoder, so that the
// converter's start of the encoder is complete before it is read.

#include "BatchState.h"
#include "ConversionTask.h"
#include "RingBuffer.h"

#include <QString>
#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>

using SampleRing = RingBuffer<int, 1>;

// Ring capacity in samples (4 MiB of 32-bit samples).
inline constexpr std::uint32_t kSampleRingCapacity = 1u << 20;

class JobContext {
public:
    JobContext(CConversionTask task, BatchState& batch);
    ~JobContext(); // joins the stage threads
    JobContext(const JobContext&) = delete;
    JobContext& operator=(const JobContext&) = delete;

    const CConversionTask task;
    BatchState& batch;

    // Set while the decoder may still write samples; set before any stage thread starts.
    std::atomic<std::int32_t> decoderRunning{0};
    // Set while the format-conversion stage may still write samples.
    std::atomic<std::int32_t> converterRunning{0};
    SampleRing decodedRing{kSampleRingCapacity};
    std::unique_ptr<SampleRing> convertedRing; // only when the format changes
    SampleRing* encoderInput = nullptr;        // the converted ring, else the decoded ring

    // Samples and seconds of audio encoded in this file.
    std::atomic<std::uint64_t> m_currentDone{0};
    std::atomic<float> m_currentSeconds{0};

    // Every stage loop runs only while this holds.
    bool Running() const { return batch.m_running.load() != 0; }
    bool Paused() const { return batch.m_paused.load() != 0; }
    void Log(const QString& text, LogCode code) const { PostLogLine(batch, text, code); }
    // A fatal error of a stage: posts `line` as an error and stops the batch.
    void Fail(const QString& line);
    // Counts `samples` encoded samples (`seconds` of audio) in this job and in the batch.
    void CountEncoded(std::uint64_t samples, double seconds);
    // Sends this file's and the batch's percentages (ProgressPercent, never negative or NaN)
    // with the seconds encoded so far.
    void ReportProgress(bool final);

    // Start the format-conversion thread (ConvertFormat) and the encoder thread
    // (EncoderThreadMain): each at most once per job.
    void StartConverter();
    void StartEncoder();
    // Waits for the stage threads, which end on their own once the stream has been encoded or
    // the batch has stopped. Runner thread only.
    void JoinStages();

private:
    std::thread m_converterThread;
    std::thread m_encoderThread;
};
