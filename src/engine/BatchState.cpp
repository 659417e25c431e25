/*
 * Helpers over a shared BatchState: jobs at once, log forwarding, stopping job starts after a
 * failure or from outside, and progress percentages.
 */
#include "BatchState.h"

#include <QThread>

#include <algorithm>

int JobsAtOnce(int jobs, std::size_t tasks)
{
    const int wanted = std::clamp(jobs > 0 ? jobs : QThread::idealThreadCount(), 1, kMaxJobs);
    // At least 1 even with no tasks, never more than the tasks: jobs 0 on 8 cores and 3 tasks
    // gives 3.
    return int(std::min<std::size_t>(std::size_t(wanted), std::max<std::size_t>(tasks, 1)));
}

void PostLogLine(BatchState& batch, const QString& text, LogCode code)
{
    batch.outlet.OnLogLine(text, code);
}

void StopAfterFailure(BatchState& batch)
{
    if (batch.options.stopOnError)
        batch.m_startingJobs.store(0);
}

void InterruptBatch(BatchState& batch)
{
    batch.m_interrupted.store(1);
    batch.m_startingJobs.store(0);
    batch.m_running.store(0);
}

double ProgressPercent(std::uint64_t done, std::uint64_t total, bool final)
{
    if (total == 0)
        return final ? 100.0 : 0.0;
    return double(done) * 100.0 / double(total);
}
