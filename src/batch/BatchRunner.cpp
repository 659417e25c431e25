#include "BatchRunner.h"

#include "engine/ConversionJob.h"
#include "engine/DestinationFile.h"
#include "engine/JobContext.h"
#include "engine/SystemFiles.h"

#include <cerrno>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

const QString kSeparator(99, u'-');

double SecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Audio seconds per wall-clock second; 0 before any time has passed.
double Speed(double audioSeconds, double elapsed)
{
    return elapsed > 0 ? audioSeconds / elapsed : 0.0;
}

void Info(BatchState& batch, const QString& text)
{
    PostLogLine(batch, text, LOG_INFO);
}

// Runs one job; false when it failed or the batch was stopped. `currentSeconds` receives the
// seconds of audio it encoded.
bool RunJob(BatchState& batch, CConversionTask job, double* currentSeconds)
{
    const QString folder = FolderOfPath(job.destinationPath);
    if (!CreateFolderTree(folder)) {
        PostLogLine(batch, QStringLiteral("Fail to create folder %1 !").arg(folder), LOG_ERROR);
        batch.m_running.store(0);
        return false;
    }

    const QString reserved = MakeUniquePath(job.destinationPath);
    if (reserved.isEmpty()) {
        PostLogLine(batch,
                    QStringLiteral("Error creating file %1: %2").arg(job.destinationPath, SystemErrorText(errno)),
                    LOG_ERROR);
        batch.m_running.store(0);
        PostLogLine(batch, QStringLiteral("Converting status: ERROR."), LOG_ERROR);
        return false;
    }
    job.destinationPath = reserved;
    job.destinationReserved = true;

    batch.outlet.OnPaths(job.sourcePath, job.destinationPath);
    Info(batch, QStringLiteral("Start a new converting task."));
    Info(batch, QStringLiteral("Source:  %1.").arg(job.sourcePath));
    Info(batch, QStringLiteral("Destination: %1.").arg(job.destinationPath));

    {
        JobContext context(job, batch);
        if (!RunConversionJob(context))
            batch.m_running.store(0);
        context.JoinStages();
        *currentSeconds = context.m_currentSeconds.load();
    }

    if (!batch.m_running.load()) {
        // The reserved name belongs to this job: nothing else was ever in that file.
        if (RemoveFile(job.destinationPath))
            Info(batch, QStringLiteral("Removed the incomplete file %1").arg(job.destinationPath));
        if (batch.m_interrupted.load())
            PostLogLine(batch, QStringLiteral("Interrupted."), LOG_ERROR);
        PostLogLine(batch, QStringLiteral("Converting status: ERROR."), LOG_ERROR);
        return false;
    }
    return true;
}

} // namespace

QString FormatSeconds(double seconds)
{
    return QString::asprintf("%.2f", seconds);
}

bool BatchRunnerMain(BatchState& batch, const std::vector<CConversionTask>& tasks, std::chrono::milliseconds startDelay)
{
    std::this_thread::sleep_for(startDelay);
    batch.outlet.OnBatchStarted();
    const Clock::time_point batchStart = Clock::now();
    const int count = int(tasks.size());

    for (int index = 0; index < count && batch.m_running.load(); ++index) {
        Info(batch, kSeparator);
        const Clock::time_point fileStart = Clock::now();
        batch.outlet.OnTitle(QStringLiteral("Converting %1/%2").arg(index + 1).arg(count));
        double currentSeconds = 0;
        if (!RunJob(batch, tasks[std::size_t(index)], &currentSeconds))
            break;
        const double elapsed = SecondsSince(fileStart);
        Info(batch, QStringLiteral("Time elapsed %1 secs, speed %2x.")
                        .arg(FormatSeconds(elapsed), FormatSeconds(Speed(currentSeconds, elapsed))));
        Info(batch, QStringLiteral("Converting status: OK."));
    }

    if (!batch.m_running.load())
        return false;
    if (count > 1) {
        const double elapsed = SecondsSince(batchStart);
        Info(batch, kSeparator);
        Info(batch, QStringLiteral("Total time elapsed %1 secs, overall speed %2x.")
                        .arg(FormatSeconds(elapsed), FormatSeconds(Speed(batch.m_overallSeconds.load(), elapsed))));
    }
    batch.outlet.OnFinished();
    return true;
}
