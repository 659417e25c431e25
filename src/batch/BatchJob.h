#pragma once
// One job of a running batch, from its destination to its outcome: the destination folder,
// the skip of an existing MP3 or the reservation of a free name, the conversion, and the
// clean-up and log lines of its end. The batch runner (BatchRunner.h) decides when each job
// runs and in which order their logs are written.
//
// Threads: a BatchJob is made, prepared, converted and finished by one thread, the runner or
// one of its job threads; its log takes lines from the job's stage threads as well. The
// batch's ReservedNames is shared by all of its jobs and guards itself.

#include "DestinationFolders.h"
#include "engine/BatchState.h"
#include "engine/ConversionTask.h"
#include "engine/JobLog.h"
#include "engine/JobOutcome.h"
#include "engine/ReservedDestination.h"

#include <QSet>
#include <QString>
#include <chrono>
#include <memory>
#include <mutex>

// The destination names a batch has reserved. A job that skips existing MP3s never skips its
// file because another job of the same batch has just written one of that name: it takes a
// " (n)" name instead.
class ReservedNames {
public:
    void Add(const QString& path);
    bool Contains(const QString& path) const;

private:
    mutable std::mutex m_mutex;
    QSet<QString> m_paths;
};

class BatchJob {
public:
    // The job `index` of a batch of `count` jobs. Starts its clock and, with one job at a time,
    // shows "Converting <index + 1>/<count>" as the batch's title.
    BatchJob(BatchState& batch, const CConversionTask& task, int index, int count);
    BatchJob(const BatchJob&) = delete;
    BatchJob& operator=(const BatchJob&) = delete;

    // Skips the job when its source cannot be converted, or when its MP3 exists and the batch
    // skips existing files; fails it when its source has gone; leaves it unstarted, and stops
    // the batch, when its folder cannot be created (`folders`); otherwise reserves a free name,
    // which goes into `names`. True when the job goes on to Convert; false when it ended here
    // (then, after a failure and with the batch's stopOnError, no further job starts).
    bool Prepare(ReservedNames& names, DestinationFolders& folders);
    // Converts into the reserved destination, gives the MP3 its final name, and writes the end
    // of the job's log; a file that was not converted whole is removed. Call once, after
    // Prepare returned true.
    void Convert();

    // What became of the job; final once Prepare returned false or Convert returned.
    const JobOutcome& Outcome() const { return m_outcome; }
    JobLog& Log() { return m_log; }

private:
    void Info(const QString& text) { m_log.Add(text, LOG_INFO); }
    void Error(const QString& text) { m_log.Add(text, LOG_ERROR); }
    // Ends the job as failed before any stage ran.
    void FailBeforeStart(const QString& line);
    // Ends the job as skipped for `reason`, leaving `existing` (when there is one) alone.
    void Skip(const QString& reason, const QString& existing);
    // Counts the samples this job will not encode as done, so that the batch's overall
    // percentage still reaches its end when the batch goes on.
    void SettleOverallProgress(std::uint64_t encoded);
    double SecondsSinceStart() const;

    BatchState& m_batch;
    CConversionTask m_task;
    std::unique_ptr<ReservedDestination> m_output; // from Prepare
    JobLog m_log;
    JobOutcome m_outcome;
    const std::chrono::steady_clock::time_point m_start;
};

// Why a job was left unfinished or never started: "the batch was stopped" (Cancel, a signal)
// or "the batch stopped at a file that failed".
QString StopReason(const BatchState& batch);

// Seconds as the log shows them: "%.2f", independent of the locale.
QString FormatSeconds(double seconds);
