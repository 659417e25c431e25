#include "BatchJob.h"

#include "engine/ConversionJob.h"
#include "engine/DestinationFile.h"
#include "engine/JobContext.h"
#include "engine/SystemFiles.h"

#include <algorithm>
#include <cerrno>

namespace {

const QString kSeparator(99, u'-');

// Audio seconds per wall-clock second; 0 before any time has passed.
double Speed(double audioSeconds, double elapsed)
{
    return elapsed > 0 ? audioSeconds / elapsed : 0.0;
}

} // namespace

void ReservedNames::Add(const QString& path)
{
    const std::lock_guard lock(m_mutex);
    m_paths.insert(path);
}

bool ReservedNames::Contains(const QString& path) const
{
    const std::lock_guard lock(m_mutex);
    return m_paths.contains(path);
}

QString FormatSeconds(double seconds)
{
    return QString::asprintf("%.2f", seconds);
}

QString InterruptedReason(const BatchState& batch, bool started)
{
    const QString why = batch.m_interrupted.load() ? QStringLiteral("the batch was stopped")
                                                   : QStringLiteral("the batch stopped at a file that failed");
    return started ? why : QStringLiteral("not started: ") + why;
}

BatchJob::BatchJob(BatchState& batch, const CConversionTask& task, int index, int count)
    : m_batch(batch), m_task(task), m_log(batch.outlet, batch.Parallel()), m_start(std::chrono::steady_clock::now())
{
    m_outcome.index = index;
    m_outcome.source = task.sourcePath;
    Info(kSeparator);
    if (!batch.Parallel())
        batch.outlet.OnTitle(QStringLiteral("Converting %1/%2").arg(index + 1).arg(count));
}

double BatchJob::SecondsSinceStart() const
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count();
}

void BatchJob::FailBeforeStart(const QString& line)
{
    m_log.AddFailure(line);
    if (m_batch.options.stopOnError)
        m_batch.m_running.store(0);
    m_outcome.status = JobStatus::Failed;
    m_outcome.reason = line;
    m_outcome.workSeconds = SecondsSinceStart();
    SettleOverallProgress(0);
}

void BatchJob::SettleOverallProgress(std::uint64_t encoded)
{
    if (encoded < m_task.expectedSamples)
        m_batch.m_overallDone.fetch_add(m_task.expectedSamples - encoded);
}

bool BatchJob::Prepare(ReservedNames& names)
{
    const QString folder = FolderOfPath(m_task.destinationPath);
    if (m_batch.options.skipExisting) {
        const QString existing = NumberedPath(m_task.destinationPath, 1, MaxNameBytes(folder));
        if (NameTaken(existing) && !names.Contains(existing)) {
            Info(QStringLiteral("Source:  %1.").arg(m_task.sourcePath));
            Info(QStringLiteral("Skipped: %1 exists already.").arg(existing));
            m_outcome.status = JobStatus::Skipped;
            m_outcome.destination = existing;
            m_outcome.reason = QStringLiteral("the MP3 exists already");
            m_outcome.workSeconds = SecondsSinceStart();
            SettleOverallProgress(0);
            return false;
        }
    }

    if (!CreateFolderTree(folder)) {
        FailBeforeStart(QStringLiteral("Fail to create folder %1 !").arg(folder));
        return false;
    }
    const QString reserved = MakeUniquePath(m_task.destinationPath);
    if (reserved.isEmpty()) {
        FailBeforeStart(
            QStringLiteral("Error creating file %1: %2").arg(m_task.destinationPath, SystemErrorText(errno)));
        Error(QStringLiteral("Converting status: ERROR."));
        return false;
    }
    names.Add(reserved);
    m_task.destinationPath = reserved;
    m_task.destinationReserved = true;
    m_outcome.destination = reserved;
    return true;
}

void BatchJob::Convert()
{
    m_batch.outlet.OnPaths(m_task.sourcePath, m_task.destinationPath);
    Info(QStringLiteral("Start a new converting task."));
    Info(QStringLiteral("Source:  %1.").arg(m_task.sourcePath));
    Info(QStringLiteral("Destination: %1.").arg(m_task.destinationPath));

    bool failed = false;
    bool complete = false;
    std::uint64_t encoded = 0;
    {
        JobContext context(m_task, m_batch, &m_log);
        const bool decoded = RunConversionJob(context);
        context.JoinStages();
        // Every stage that gives up says why (Fail); a decoder that returns false has done so.
        failed = context.Failed() || !decoded;
        complete = context.Complete();
        m_outcome.audioSeconds = context.m_currentSeconds.load();
        encoded = context.m_currentDone.load();
    }
    m_outcome.workSeconds = SecondsSinceStart();

    // A file written whole stays, even when a stop came after its end.
    if (!failed && complete) {
        m_outcome.status = JobStatus::Converted;
        Info(QStringLiteral("Time elapsed %1 secs, speed %2x.")
                 .arg(FormatSeconds(m_outcome.workSeconds),
                      FormatSeconds(Speed(m_outcome.audioSeconds, m_outcome.workSeconds))));
        Info(QStringLiteral("Converting status: OK."));
        return;
    }

    // The reserved name belongs to this job: nothing else was ever in that file.
    if (RemoveFile(m_task.destinationPath))
        Info(QStringLiteral("Removed the incomplete file %1").arg(m_task.destinationPath));
    m_outcome.destination.clear();
    if (m_batch.m_interrupted.load())
        Error(QStringLiteral("Interrupted."));
    else if (!failed)
        Error(QStringLiteral("Stopped: another file failed."));
    Error(QStringLiteral("Converting status: ERROR."));
    if (failed) {
        m_outcome.status = JobStatus::Failed;
        m_outcome.reason = m_log.Reason();
        if (m_outcome.reason.isEmpty())
            m_outcome.reason = QStringLiteral("An error occurred while decoding %1").arg(m_task.sourcePath);
    } else {
        m_outcome.status = JobStatus::Interrupted;
        m_outcome.reason = InterruptedReason(m_batch, true);
    }
    SettleOverallProgress(encoded);
}
