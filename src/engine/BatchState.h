#pragma once
// What the jobs of one batch share: the stop and pause flags, the overall counters, and the
// outlet that shows them. Each job keeps its own stages and counters (JobContext.h).
//
// Threads: m_running is cleared by the owner (a stop from outside) or by any stage (a fatal
// error) and read by every stage loop; m_paused and m_interrupted are written by the owner and
// read by the stages and the runner. m_overallTotal is written before the runner starts and
// only read afterwards. The overall counters are added to by the encoder threads and may be
// read by any thread.

#include "BatchOutlet.h"

#include <atomic>
#include <cstdint>

struct BatchState {
    explicit BatchState(BatchOutlet& outlet) : outlet(outlet) {}
    BatchState(const BatchState&) = delete;
    BatchState& operator=(const BatchState&) = delete;

    BatchOutlet& outlet;

    // Set while jobs may run: a new batch runs until the owner or a failed job stops it.
    std::atomic<int> m_running{1};
    std::atomic<int> m_paused{0};
    // Set by the owner, before it clears m_running, when it stops the batch from outside
    // (Cancel, a signal) rather than a stage failing: the log then says "Interrupted.".
    std::atomic<int> m_interrupted{0};

    std::uint64_t m_overallTotal = 0; // sum of expectedSamples over the batch
    std::atomic<std::uint64_t> m_overallDone{0};
    std::atomic<float> m_overallSeconds{0};
};

// Sends one log line to the batch's outlet.
void PostLogLine(BatchState& batch, const QString& text, LogCode code);

// Stops the batch from outside (Cancel, a signal): marks it interrupted, clears m_running.
// Only touches lock-free atomics.
void InterruptBatch(BatchState& batch);

// The percentage of `done` of `total`: done × 100 / total, 0 when the total is 0 (100 for the
// final report of a file).
double ProgressPercent(std::uint64_t done, std::uint64_t total, bool final);
