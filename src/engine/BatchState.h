#pragma once
// What the jobs of one batch share: the options, the stop and pause flags, the overall
// counters, the jobs in flight, and the outlet that shows them. Each job keeps its own stages
// and counters (JobContext.h).
//
// Threads: options is fixed before the runner starts. m_running is cleared by the owner (a
// stop from outside) and read by every stage loop; m_startingJobs is cleared by the owner's stop
// and by any job that fails (when options.stopOnError) and read by the runner's job threads
// before each job; m_paused and m_interrupted are written by the owner and read by the stages
// and the runner. m_overallTotal is written before the runner starts and only read afterwards. The
// overall counters are added to by the encoder threads and the runner's job threads and may be
// read by any thread. inFlight guards itself.

#include "BatchOutlet.h"
#include "ConversionSettings.h"
#include "InFlightJobs.h"

#include <atomic>
#include <cstddef>
#include <cstdint>

// How a batch runs its jobs.
struct BatchOptions {
    // Files converted at once: 1 one after another; 0 automatic (one per processor core). A
    // running batch holds the number it uses, 1 to kMaxJobs and never more than its jobs.
    int jobs = 1;
    // A failed job stops the batch; otherwise its file is removed and the batch goes on.
    bool stopOnError = true;
    // A job whose MP3 exists already is skipped; otherwise the new one gets a " (n)" name.
    bool skipExisting = false;
    // The batch's threads run below a GUI thread (ThreadPriority.h): the desktop's batches.
    bool background = false;
};

// The number of files a batch of `tasks` jobs converts at once for the setting `jobs` (0
// automatic: the processor cores this process may use; clamped to 1..kMaxJobs).
int JobsAtOnce(int jobs, std::size_t tasks);

struct BatchState {
    explicit BatchState(BatchOutlet& outlet, BatchOptions options = {}) : outlet(outlet), options(options) {}
    BatchState(const BatchState&) = delete;
    BatchState& operator=(const BatchState&) = delete;

    BatchOutlet& outlet;
    const BatchOptions options;

    // Set while jobs may run: a new batch runs until the owner stops it; every stage of every
    // job leaves its loop once it is clear.
    std::atomic<int> m_running{1};
    // Set while new jobs may start. A job that fails with options.stopOnError clears it: the
    // jobs already converting run to their end, and no other job starts.
    std::atomic<int> m_startingJobs{1};
    std::atomic<int> m_paused{0};
    // Set by the owner, before it clears m_running, when it stops the batch from outside
    // (Cancel, a signal) rather than a stage failing: the log then says "Interrupted.".
    std::atomic<int> m_interrupted{0};

    std::uint64_t m_overallTotal = 0; // sum of expectedSamples over the batch
    std::atomic<std::uint64_t> m_overallDone{0};
    std::atomic<float> m_overallSeconds{0};

    InFlightJobs inFlight;

    // True when several files are converted at once.
    bool Parallel() const { return options.jobs > 1; }
    // True while the next job may start: the batch runs and no failure has stopped it.
    bool StartsJobs() const { return m_running.load() != 0 && m_startingJobs.load() != 0; }
    // True once a failure has stopped the batch (options.stopOnError) or the owner stopped it:
    // it will not run all of its jobs.
    bool Stopped() const { return m_running.load() == 0 || m_startingJobs.load() == 0; }
};

// A job has failed: with options.stopOnError no further job starts; the jobs converting now
// run to their end.
void StopAfterFailure(BatchState& batch);

// Sends one log line to the batch's outlet.
void PostLogLine(BatchState& batch, const QString& text, LogCode code);

// Stops the batch from outside (Cancel, a signal): marks it interrupted, clears m_running and
// m_startingJobs. Only touches lock-free atomics.
void InterruptBatch(BatchState& batch);

// The percentage of `done` of `total`: done × 100 / total, 0 when the total is 0 (100 for the
// final report of a file).
double ProgressPercent(std::uint64_t done, std::uint64_t total, bool final);
