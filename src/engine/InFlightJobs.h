#pragma once
// The jobs of a batch that are running now, for the progress of the files in flight together.
//
// Threads: every job adds itself when it is set up and removes itself after its stages have
// been joined (JobContext); the encoder threads take snapshots. All under m_mutex; a job's
// counters are atomics of its own, read while the job is known to be alive.

#include <chrono>
#include <cstdint>
#include <mutex>
#include <vector>

class JobContext;

// The files in flight, together.
struct InFlightProgress {
    int files = 0;
    std::uint64_t done = 0;  // samples encoded, each file's counted up to its expected total
    std::uint64_t total = 0; // their expected samples
    double speed = 0;        // seconds of audio per second, summed over the files
    double elapsed = 0;      // seconds since the earliest of them started
    double eta = -1;         // seconds until the last of them should end; -1 while unknown
};

class InFlightJobs {
public:
    void Add(const JobContext* job);
    void Remove(const JobContext* job);
    InFlightProgress Snapshot(std::chrono::steady_clock::time_point now) const;

private:
    mutable std::mutex m_mutex;
    std::vector<const JobContext*> m_jobs;
};
