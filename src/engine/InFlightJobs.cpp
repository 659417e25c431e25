/*
 * Keeps the jobs that are converting now in a vector guarded by one mutex and folds their counters
 * into a single InFlightProgress on request. Jobs enter through Add and leave through Remove, and
 * Snapshot walks the list under the same lock, so a job's counters are read only while the job is
 * registered.
 */
#include "InFlightJobs.h"

#include "Elapsed.h"
#include "JobContext.h"

#include <algorithm>

void InFlightJobs::Add(const JobContext* job)
{
    const std::lock_guard lock(m_mutex);
    m_jobs.push_back(job);
}

void InFlightJobs::Remove(const JobContext* job)
{
    const std::lock_guard lock(m_mutex);
    // Erase-remove drops every entry equal to `job`; a job that is not in the list leaves it
    // unchanged.
    m_jobs.erase(std::remove(m_jobs.begin(), m_jobs.end(), job), m_jobs.end());
}

InFlightProgress InFlightJobs::Snapshot(std::chrono::steady_clock::time_point now) const
{
    const std::lock_guard lock(m_mutex);
    InFlightProgress progress;
    progress.files = int(m_jobs.size());
    bool etaKnown = !m_jobs.empty();
    double eta = 0;
    for (const JobContext* job : m_jobs) {
        const std::uint64_t total = job->task.expectedSamples;
        // Clamping to the expected total keeps a file that ran past its estimate from pushing
        // `done` above `total` or making `total - done` wrap around below.
        const std::uint64_t done = std::min(job->m_currentDone.load(), total);
        const double elapsed = SecondsSince(job->StartTime(), now);
        progress.total += total;
        progress.done += done;
        progress.elapsed = std::max(progress.elapsed, elapsed);
        progress.speed += ConversionSpeed(double(job->m_currentSeconds.load()), elapsed);
        // Each file goes on at its own pace; a file that has encoded nothing yet has none.
        if (done > 0)
            eta = std::max(eta, elapsed * double(total - done) / double(done));
        else if (total > 0)
            etaKnown = false;
    }
    // The estimate is the slowest file's: a file 30 s in with a quarter of its samples done gives
    // 30 × 3 = 90 s. It is -1 when no file is in flight, or when any file with expected samples
    // has encoded none yet.
    progress.eta = etaKnown ? eta : -1;
    return progress;
}
