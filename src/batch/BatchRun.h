#pragma once
// A batch of conversion jobs at work, for the progress window and the command line alike: it
// owns the jobs, the batch's state and the runner thread, which runs the jobs one after another
// or several at once (BatchRunnerMain). Whoever shows the batch observes it through its
// BatchOutlet.
//
// Threads: the owner (the GUI thread, the command line's worker) constructs, starts, waits for
// and destroys it; IsRunning, IsStopped, Finished, IsPaused, SetPaused and RequestStop touch
// only atomics and may be called from any thread. The runner thread reads the jobs (fixed once
// constructed) and works on the state with its job threads and the stage threads, as
// BatchState.h says; it alone writes the outcomes, which the owner reads once IsRunning is false.

#include "engine/BatchState.h"
#include "engine/ConversionSettings.h"
#include "engine/ConversionTask.h"
#include "engine/JobOutcome.h"

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

// The options a batch takes from the user's settings (Jobs, StopOnError, IfExists); with
// `background` its threads run below the GUI thread (BatchOptions::background).
BatchOptions BatchOptionsFor(const ConversionSettings& settings, bool background = false);

class BatchRun {
public:
    // `options.jobs` may be 0 (automatic); the batch keeps the number of files it converts at
    // once (JobsAtOnce), never more than it has jobs.
    BatchRun(std::vector<CConversionTask> tasks, BatchOutlet& outlet, BatchOptions options = {});
    // Stops the batch and waits for the runner thread.
    ~BatchRun();
    BatchRun(const BatchRun&) = delete;
    BatchRun& operator=(const BatchRun&) = delete;

    // Starts the runner thread; the first job begins after `startDelay`. At most once.
    void Start(std::chrono::milliseconds startDelay);
    // True from Start until the runner thread has done its work (its last act is the outlet's
    // OnRunnerEnded). The owner may close, or end the process, once this is false and Wait
    // has returned.
    bool IsRunning() const { return m_runnerActive.load(); }
    // True once the batch has been stopped: by RequestStop or by a job that failed. The jobs
    // not started yet will not run; after a failure the jobs in flight still run to their end.
    bool IsStopped() const { return m_state.Stopped(); }
    // True when every job ran to its end (converted, skipped or failed), none left unstarted
    // and no stop from outside; set by the time IsRunning is false.
    bool Finished() const { return m_finished.load(); }

    // The encoders hold while paused; decoders and converters stop as soon as their rings are full.
    void SetPaused(bool paused) { m_state.m_paused.store(paused ? 1 : 0); }
    bool IsPaused() const { return m_state.m_paused.load() != 0; }

    // Stops the batch from outside: every stage leaves its loop, the current job's file is
    // removed and its log ends with "Interrupted.". Cooperative: never waits; Wait joins.
    void RequestStop() { InterruptBatch(m_state); }
    // Waits until the runner thread has ended; at once when it was never started.
    void Wait();

    const std::vector<CConversionTask>& Tasks() const { return m_tasks; }
    const BatchState& State() const { return m_state; }
    // Files converted at once.
    int Jobs() const { return m_state.options.jobs; }
    // What became of each job, in the jobs' order; complete once IsRunning is false after a
    // Start (empty before).
    const std::vector<JobOutcome>& Outcomes() const { return m_outcomes; }

private:
    const std::vector<CConversionTask> m_tasks;
    BatchState m_state;
    bool m_started = false; // owner thread only
    std::atomic<bool> m_runnerActive{false};
    std::atomic<bool> m_finished{false};
    std::vector<JobOutcome> m_outcomes; // the runner thread's until it has ended
    std::thread m_runner;
};
