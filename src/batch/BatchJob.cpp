/*
 * Carries one job of a batch from its checks to its outcome. Prepare may skip the job, fail it, or
 * stop the batch; otherwise it reserves a destination name in the shared ReservedNames. Convert
 * then runs the conversion through a JobContext and records the result. Every path that ends the
 * job fills m_outcome with a status, a reason and the work seconds. A job that ends short credits
 * its unencoded samples to the batch's overall counter. Convert uses the m_output that Prepare
 * set, so call it only after Prepare returned true.
 */
#include "BatchJob.h"

#include "engine/ConversionJob.h"
#include "engine/DestinationFile.h"
#include "engine/Elapsed.h"
#include "engine/JobContext.h"
#include "engine/LameEncoderApi.h"
#include "engine/ReservedDestination.h"
#include "engine/SystemFiles.h"
#include "filelist/UnconvertibleReason.h"

#include <QCoreApplication>
#include <algorithm>
#include <cerrno>

namespace {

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

QString StopReason(const BatchState& batch)
{
    // The interrupted flag tells a stop from outside apart from a stop that followed a failed
    // file.
    return batch.m_interrupted.load() ? QStringLiteral("the batch was stopped")
                                      : QStringLiteral("the batch stopped at a file that failed");
}

BatchJob::BatchJob(BatchState& batch, const CConversionTask& task, int index, int count)
    : m_batch(batch), m_task(task), m_log(batch.outlet, batch.Parallel()), m_start(std::chrono::steady_clock::now())
{
    m_outcome.index = index;
    m_outcome.source = task.sourcePath;
    Info(LogSeparator());
    // With several jobs at once the runner sets the title as jobs end, so a job sets it only when
    // jobs run one at a time.
    if (!batch.Parallel())
        batch.outlet.OnTitle(QCoreApplication::translate("BatchRunner", "Converting %1/%2").arg(index + 1).arg(count));
}

double BatchJob::SecondsSinceStart() const
{
    return SecondsSince(m_start);
}

void BatchJob::FailBeforeStart(const QString& line)
{
    Info(QStringLiteral("Source:  %1.").arg(m_task.sourcePath));
    m_log.AddFailure(line);
    // With the batch's stopOnError set, this keeps later jobs from starting; jobs already running
    // still end.
    StopAfterFailure(m_batch);
    m_outcome.status = JobStatus::Failed;
    m_outcome.reason = line;
    m_outcome.workSeconds = SecondsSinceStart();
    // Nothing was encoded, so all of the task's expected samples are credited.
    SettleOverallProgress(0);
}

void BatchJob::Skip(const QString& reason, const QString& existing)
{
    Info(QStringLiteral("Source:  %1.").arg(m_task.sourcePath));
    Info(QStringLiteral("Skipped: %1.").arg(reason));
    m_outcome.status = JobStatus::Skipped;
    m_outcome.destination = existing;
    m_outcome.reason = reason;
    m_outcome.workSeconds = SecondsSinceStart();
    SettleOverallProgress(0);
}

void BatchJob::SettleOverallProgress(std::uint64_t encoded)
{
    // Only the shortfall is added: 1000 expected and 600 encoded adds 400. When encoded reaches or
    // passes the expected count, nothing is added and the unsigned subtraction never wraps.
    if (encoded < m_task.expectedSamples)
        m_batch.m_overallDone.fetch_add(m_task.expectedSamples - encoded);
}

bool BatchJob::Prepare(ReservedNames& names, DestinationFolders& folders)
{
    // This check comes before any file access, and the empty string means no existing file is
    // named.
    if (m_task.unconvertible) {
        Skip(UnconvertibleReason(m_task.sourcePath), QString());
        return false;
    }
    // A file listed before it was deleted or moved away.
    if (const QString error = CheckSourceReadable(m_task.sourcePath); !error.isEmpty()) {
        FailBeforeStart(QStringLiteral("File Error: %1").arg(error));
        return false;
    }
    const QString folder = FolderOfPath(m_task.destinationPath);
    if (m_batch.options.skipExisting) {
        const QString existing = NumberedPath(m_task.destinationPath, 1, NameLimitIn(folder));
        // A file of that name counts as existing only when no earlier job of this batch reserved
        // it. Otherwise the job goes on, and ReserveDestination picks a free numbered name.
        if (NameTaken(existing) && !names.Contains(existing)) {
            Skip(QStringLiteral("%1 exists already").arg(existing), existing);
            // The log line above names the file, while the outcome keeps a shorter phrase.
            m_outcome.reason = QStringLiteral("the MP3 exists already");
            return false;
        }
    }

    // A folder that cannot be made fails the batch rather than the file: no job bound for it
    // starts, and none after it.
    if (const QString failure = folders.Prepare(folder, m_log); !failure.isEmpty()) {
        // NotStarted with a reason set: the runner later fills in reasons only where they are
        // empty, so the folder's failure text survives.
        m_batch.m_startingJobs.store(0);
        m_outcome.status = JobStatus::NotStarted;
        m_outcome.reason = failure;
        return false;
    }
    QString failure;
    m_output = ReserveDestination(m_task.destinationPath, &failure);
    if (!m_output) {
        FailBeforeStart(failure);
        Error(QStringLiteral("Converting status: ERROR."));
        return false;
    }
    // Jobs are prepared one at a time and in order, so a later job's skip check already sees this
    // name before the file is written.
    names.Add(m_output->FinalPath());
    // From here on the log lines and OnPaths show the reserved name, not the one the task asked
    // for.
    m_task.destinationPath = m_output->FinalPath();
    m_outcome.destination = m_output->FinalPath();
    return true;
}

void BatchJob::Convert()
{
    m_batch.outlet.OnPaths(m_task.sourcePath, m_task.destinationPath);
    Info(QStringLiteral("Start a new converting task."));
    Info(QStringLiteral("Source:  %1.").arg(m_task.sourcePath));
    Info(QStringLiteral("Destination: %1.").arg(m_task.destinationPath));

    bool converted = false;
    bool failed = false;
    std::uint64_t encoded = 0;
    {
        JobContext context(m_task, m_batch, *m_output, LameEncoder(), &m_log);
        converted = ConvertJob(context);
        failed = context.Failed();
        encoded = context.m_currentDone.load();
        // From the samples, exactly: the running float sum is for the progress figures.
        const double samplesPerSecond = double(m_task.outputChannels) * double(m_task.outputSampleRate);
        // For example, 2 channels at 44100 Hz gives 88200 samples per second, and 5292000 encoded
        // samples give 60.0 seconds. A zero rate or channel count gives 0 instead of a division by
        // zero.
        m_outcome.audioSeconds = samplesPerSecond > 0 ? double(encoded) / samplesPerSecond : 0.0;
    }
    m_outcome.workSeconds = SecondsSinceStart();

    if (converted) {
        m_outcome.status = JobStatus::Converted;
        m_outcome.destination = m_output->FinalPath();
        Info(QStringLiteral("Time elapsed %1 secs, speed %2x.")
                 .arg(FormatSeconds(m_outcome.workSeconds),
                      FormatSeconds(ConversionSpeed(m_outcome.audioSeconds, m_outcome.workSeconds))));
        Info(QStringLiteral("Converting status: OK."));
        return;
    }

    // Nothing but this job ever wrote the temporary file.
    if (m_output->Discard())
        Info(QStringLiteral("Removed the incomplete file %1").arg(m_output->TemporaryPath()));
    // No destination is reported for a file that was not converted whole, so the report writes
    // null.
    m_outcome.destination.clear();
    // Not failed and not converted means the job was interrupted, and only that case gets the
    // extra "Interrupted." line.
    if (!failed)
        Error(QStringLiteral("Interrupted."));
    Error(QStringLiteral("Converting status: ERROR."));
    if (failed) {
        m_outcome.status = JobStatus::Failed;
        m_outcome.reason = m_log.Reason();
        // Used when the log holds no failure line.
        if (m_outcome.reason.isEmpty())
            m_outcome.reason = QStringLiteral("An error occurred while decoding %1").arg(m_task.sourcePath);
    } else {
        m_outcome.status = JobStatus::Interrupted;
        m_outcome.reason = StopReason(m_batch);
    }
    // Reached on failure and on interruption alike; the converted path returned above without
    // settling.
    SettleOverallProgress(encoded);
}
