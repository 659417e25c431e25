#pragma once
// One job at work: its own copy of the task, its log, its stages' flags, rings and threads,
// and its own counters; the batch's flags and overall counters through `batch`. Every job owns
// everything its stages touch, so that the stages of several jobs run side by side.
//
// Threads: created and destroyed by the thread that runs the job (the runner, or one of its
// job threads when a batch converts several files at once), which runs the decoder stage and
// starts the stage threads. decoderRunning is written by the decoder thread, converterRunning
// by the format-conversion thread; both are read by the stages downstream, and each is cleared
// before its ring is woken (SampleRing::Wake). encoderInput is set before any stage thread
// starts; `encoder` is fixed at construction and used by the encoder thread alone. Each ring
// has one producer and one consumer thread: a consumer waits for at most half a ring, a
// producer for room for a block and then for a quarter of the ring (SampleRing::WaitForRoom),
// so that while a producer waits the ring holds more than its consumer waits for, and the two
// can never each wait for the other. The rings come from the job's thread's spares (the last
// job's, emptied) and go back there when the job ends, so that a thread that runs many jobs
// sets up its rings once.
// sourceComment and sourceCommentNotes are written by the job's thread when it opens the source,
// before any stage thread starts, and from then on belong to the encoder thread.
// m_failed is set by any stage (Fail) and read by every stage loop and the job's thread;
// m_complete is set by the encoder thread and read by the job's thread after the join.
// m_currentDone and m_currentSeconds are written by the encoder thread and may be read by any
// thread (the batch's InFlightJobs reads them while the job is registered there, from
// construction until the stages have been joined in the destructor). The log guards itself.
// The thread objects: StartConverter runs on the job's thread, StartEncoder on that thread or
// on the format-conversion thread (before that thread ends); only the job's thread joins them
// (JoinStages, the destructor), the converter first and then the encoder, so that the
// converter's start of the encoder is complete before it is read.

#include "BatchState.h"
#include "ConversionTask.h"
#include "EncoderApi.h"
#include "JobLog.h"
#include "ReservedDestination.h"
#include "SampleRing.h"
#include "SourceComment.h"

#include <QString>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <thread>

// Ring capacity in samples (4 MiB of float samples).
inline constexpr std::uint32_t kSampleRingCapacity = 1u << 20;

// A ring of kSampleRingCapacity for a job on the calling thread: a spare one that an earlier
// job of this thread gave back, or a new one.
std::unique_ptr<SampleRing> TakeSampleRing();
// Empties `ring` and keeps it for the calling thread's next job (a few at most).
void GiveBackSampleRing(std::unique_ptr<SampleRing> ring);

class JobContext {
public:
    // `output` is the destination reserved for the task (its encoder writes into it), through
    // `encoder` (the programs give LameEncoder()); `log` receives the job's lines; without one
    // they go to the batch's outlet at once.
    JobContext(CConversionTask task, BatchState& batch, ReservedDestination& output, BeEncoderApi& encoder,
               JobLog* log = nullptr);
    ~JobContext(); // joins the stage threads
    JobContext(const JobContext&) = delete;
    JobContext& operator=(const JobContext&) = delete;

    const CConversionTask task;
    BatchState& batch;
    // Written by the encoder thread only, published by the job's thread after the join.
    ReservedDestination& output;
    // The encoder the encoder thread uses.
    BeEncoderApi& encoder;

    // Set while the decoder may still write samples; set before any stage thread starts.
    std::atomic<std::int32_t> decoderRunning{0};
    // Set while the format-conversion stage may still write samples.
    std::atomic<std::int32_t> converterRunning{0};
    std::unique_ptr<SampleRing> decodedRing = TakeSampleRing(); // kept until the destructor
    std::unique_ptr<SampleRing> convertedRing;                  // only when the format changes (TakeSampleRing)
    SampleRing* encoderInput = nullptr;                         // the converted ring, else the decoded ring

    // The whole comment of the source's first stream for the MP3's tags, pictures included, and
    // what was left out of it to bound the memory (SourceLimits.h); empty when the task writes no
    // comment tags.
    CommentEntries sourceComment;
    QStringList sourceCommentNotes;

    // Samples and seconds of audio encoded in this file.
    std::atomic<std::uint64_t> m_currentDone{0};
    std::atomic<float> m_currentSeconds{0};

    // Every stage loop runs only while this holds: the batch runs and this job has not failed.
    bool Running() const { return batch.m_running.load() != 0 && m_failed.load() == 0; }
    bool Paused() const { return batch.m_paused.load() != 0; }
    // True once a stage of this job has failed (Fail).
    bool Failed() const { return m_failed.load() != 0; }
    // The encoder has written the whole MP3, its tags included; a stop that comes later leaves
    // it whole.
    void MarkComplete() { m_complete.store(1); }
    bool Complete() const { return m_complete.load() != 0; }
    void Log(const QString& text, LogCode code) const { m_log.Add(text, code); }
    JobLog& LogLines() const { return m_log; }
    // A fatal error of a stage: posts `line` as an error (the first becomes the job's reason)
    // and ends the job; with the batch's stopOnError no further job starts (the others that
    // convert now run to their end).
    void Fail(const QString& line);
    // Counts `samples` encoded samples (`seconds` of audio) in this job and in the batch.
    void CountEncoded(std::uint64_t samples, double seconds);
    // Sends this file's and the batch's percentages (ProgressPercent, never negative or NaN)
    // with the seconds encoded so far; when the batch converts several files at once, the
    // current figures are those of all the files in flight.
    void ReportProgress(bool final);
    std::chrono::steady_clock::time_point StartTime() const { return m_start; }

    // Start the format-conversion thread (ConvertFormat) and the encoder thread
    // (EncoderThreadMain): each at most once per job.
    void StartConverter();
    void StartEncoder();
    // Waits for the stage threads, which end on their own once the stream has been encoded or
    // the job has stopped. The job's thread only.
    void JoinStages();

private:
    std::unique_ptr<JobLog> m_ownLog; // when no log was given
    JobLog& m_log;
    std::atomic<int> m_failed{0};
    std::atomic<int> m_complete{0};
    const std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
    std::thread m_converterThread;
    std::thread m_encoderThread;
};
