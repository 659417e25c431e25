#include "BatchRunner.h"

#include "BatchJob.h"
#include "engine/Elapsed.h"
#include "engine/JobLog.h"

#include <QCoreApplication>
#include <algorithm>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// What the runner's threads share while they work through a batch.
// Threads: every job thread; m_next under m_dispatch, m_ended under m_blocks, m_names and
// m_folders guard themselves, each outcome is written by the thread that ran its job (and read after the join).
class JobQueue {
public:
    JobQueue(BatchState& batch, const std::vector<CConversionTask>& tasks, std::vector<JobOutcome>& outcomes)
        : m_batch(batch), m_tasks(tasks), m_outcomes(outcomes)
    {
    }

    // A job thread's work: takes the next job while the batch runs, prepares it (in the jobs'
    // order, so that colliding names are numbered in that order too), converts it, and writes
    // its end.
    void Work()
    {
        for (;;) {
            std::unique_ptr<BatchJob> job;
            bool prepared = false;
            {
                const std::lock_guard lock(m_dispatch);
                if (m_next >= Count() || !m_batch.StartsJobs())
                    return;
                const int index = m_next++;
                job = std::make_unique<BatchJob>(m_batch, m_tasks[std::size_t(index)], index, Count());
                prepared = job->Prepare(m_names, m_folders);
            }
            if (prepared)
                job->Convert();
            End(*job);
        }
    }

private:
    int Count() const { return int(m_tasks.size()); }

    // Writes the job's block and its outcome, together, so that no other job's lines come
    // between them.
    void End(BatchJob& job)
    {
        const std::lock_guard lock(m_blocks);
        job.Log().Flush();
        m_outcomes[std::size_t(job.Outcome().index)] = job.Outcome();
        m_batch.outlet.OnJobEnded(job.Outcome());
        ++m_ended;
        if (m_batch.Parallel())
            m_batch.outlet.OnTitle(
                QCoreApplication::translate("BatchRunner", "Converting %1/%2").arg(m_ended).arg(Count()));
    }

    BatchState& m_batch;
    const std::vector<CConversionTask>& m_tasks;
    std::vector<JobOutcome>& m_outcomes;
    ReservedNames m_names;
    DestinationFolders m_folders;
    std::mutex m_dispatch;
    int m_next = 0;
    std::mutex m_blocks;
    int m_ended = 0;
};

void Info(BatchState& batch, const QString& text)
{
    PostLogLine(batch, text, LOG_INFO);
}

} // namespace

bool BatchRunnerMain(BatchState& batch, const std::vector<CConversionTask>& tasks, std::chrono::milliseconds startDelay,
                     std::vector<JobOutcome>& outcomes)
{
    std::this_thread::sleep_for(startDelay);
    batch.outlet.OnBatchStarted();
    const Clock::time_point batchStart = Clock::now();
    const int count = int(tasks.size());

    // Until a job has run, each one counts as never started.
    outcomes.assign(tasks.size(), JobOutcome{});
    for (int index = 0; index < count; ++index) {
        outcomes[std::size_t(index)].index = index;
        outcomes[std::size_t(index)].source = tasks[std::size_t(index)].sourcePath;
    }

    if (batch.Parallel())
        batch.outlet.OnTitle(QCoreApplication::translate("BatchRunner", "Converting 0/%1").arg(count));
    JobQueue queue(batch, tasks, outcomes);
    std::vector<std::thread> helpers;
    for (int i = 1; i < batch.options.jobs; ++i) {
        try {
            helpers.emplace_back([&queue] { queue.Work(); });
        } catch (const std::system_error&) {
            break; // fewer threads: the jobs still all run
        }
    }
    queue.Work();
    for (std::thread& helper : helpers)
        helper.join();

    for (JobOutcome& outcome : outcomes)
        if (outcome.status == JobStatus::NotStarted && outcome.reason.isEmpty())
            outcome.reason = StopReason(batch);

    // Finished: every job ran to its end (a failure that stopped the batch at its last job
    // left none unstarted).
    const bool finished = !batch.m_interrupted.load() &&
                          std::none_of(outcomes.begin(), outcomes.end(), [](const JobOutcome& outcome) {
                              return outcome.status == JobStatus::NotStarted;
                          });
    const double elapsed = SecondsSince(batchStart);
    const BatchSummary summary = Summarize(outcomes, elapsed);
    const double audioSeconds = summary.audioSeconds;
    // A skipped or failed job counts its samples as done when it ends, which may be after the
    // last report of another file: the overall progress of a batch that ran to its end reaches
    // its end here. A stopped batch keeps the figures of what was done.
    const bool allConverted = std::all_of(outcomes.begin(), outcomes.end(), [](const JobOutcome& outcome) {
        return outcome.status == JobStatus::Converted;
    });
    if (finished && !allConverted) {
        ProgressReport report;
        report.currentPercent = 100;
        report.overallPercent = float(ProgressPercent(batch.m_overallDone.load(), batch.m_overallTotal, finished));
        report.overallSeconds = float(audioSeconds);
        report.final = true;
        batch.outlet.OnProgress(report);
    }
    if (finished && count > 1) {
        Info(batch, LogSeparator());
        Info(batch, QStringLiteral("Total time elapsed %1 secs, overall speed %2x.")
                        .arg(FormatSeconds(elapsed), FormatSeconds(ConversionSpeed(audioSeconds, elapsed))));
    }
    batch.outlet.OnSummary(summary);
    if (finished)
        batch.outlet.OnFinished();
    return finished;
}
