/*
 * Owns a running batch. The constructor fixes the job count and the total sample count. Start runs
 * BatchRunnerMain on a single runner thread. The destructor stops the batch and joins. Two atomics
 * carry the runner's activity and result back to the owner.
 */
#include "BatchRun.h"

#include "BatchRunner.h"

#include "engine/ThreadPriority.h"

#include <system_error>

namespace {

std::uint64_t TotalSamples(const std::vector<CConversionTask>& tasks)
{
    std::uint64_t total = 0;
    for (const CConversionTask& task : tasks)
        total += task.expectedSamples;
    return total;
}

BatchOptions Resolved(BatchOptions options, std::size_t tasks)
{
    options.jobs = JobsAtOnce(options.jobs, tasks);
    return options;
}

} // namespace

BatchOptions BatchOptionsFor(const ConversionSettings& settings, bool background)
{
    BatchOptions options;
    options.background = background;
    options.jobs = settings.jobs;
    options.stopOnError = settings.stopOnError != 0;
    options.skipExisting = settings.ifExists == kIfExistsSkip;
    return options;
}

BatchRun::BatchRun(std::vector<CConversionTask> tasks, BatchOutlet& outlet, BatchOptions options)
    : m_tasks(std::move(tasks)), m_state(outlet, Resolved(options, m_tasks.size()))
{
    m_state.m_overallTotal = TotalSamples(m_tasks);
}

BatchRun::~BatchRun()
{
    // Stopping first keeps Wait from blocking for the rest of the batch.
    RequestStop();
    Wait();
}

void BatchRun::Start(std::chrono::milliseconds startDelay)
{
    if (m_started)
        return;
    m_started = true;
    // This is set before the thread exists, so IsRunning is true as soon as Start returns.
    m_runnerActive.store(true);
    try {
        m_runner = std::thread([this, startDelay] {
            // The job threads and stage threads it starts inherit the priority. One that cannot
            // be lowered leaves the batch as fast as before, only less polite.
            if (m_state.options.background)
                static_cast<void>(LowerCallingThreadPriority());
            m_finished.store(BatchRunnerMain(m_state, m_tasks, startDelay, m_outcomes));
            // It is cleared before OnRunnerEnded, so an owner that handles that call already sees
            // IsRunning as false.
            m_runnerActive.store(false);
            m_state.outlet.OnRunnerEnded();
        });
    } catch (const std::system_error& error) {
        // No thread: the batch ends here, stopped, and says why.
        m_runnerActive.store(false);
        // Without a thread there is no OnRunnerEnded call, and Finished stays false.
        m_state.m_running.store(0);
        PostLogLine(m_state, QStringLiteral("Cannot start the batch: %1").arg(QString::fromLocal8Bit(error.what())),
                    LOG_ERROR);
    }
}

void BatchRun::Wait()
{
    if (m_runner.joinable())
        m_runner.join();
}
