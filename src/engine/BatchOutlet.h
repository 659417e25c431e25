#pragma once
// What a batch tells whoever shows it: log lines, progress, the title, the paths of each job
// that starts, what became of each job, and the batch's end. The progress window implements it
// for the desktop, the command line for a terminal; neither holds any of the batch's state.

#include "JobOutcome.h"

#include <QString>

enum LogCode : int {
    LOG_INFO = 0,
    LOG_ERROR = 2,
};

// One progress report of the encoder.
struct ProgressReport {
    float currentPercent = 0; // finite, at least 0 (ReportProgress cleans them)
    float overallPercent = 0;
    float currentSeconds = 0; // seconds of audio encoded in the file and in the batch so far
    float overallSeconds = 0;
    bool final = false; // the last report of a file, after its last chunk

    // When a batch converts several files at once, the current percentage is that of the files
    // in flight together (their samples done over their total), and these describe them; with
    // one file at a time they stay 0.
    int filesInFlight = 0;
    float inFlightSpeed = 0;   // seconds of audio per second, summed over the files in flight
    float inFlightElapsed = 0; // seconds since the earliest of them started
    float inFlightEta = -1;    // seconds until the last of them should end; below 0 when unknown
};

// Threads: every outlet may be called from the runner thread and from the stage threads at
// once; implementations hand the values to their own thread and return without waiting for it.
class BatchOutlet {
public:
    virtual ~BatchOutlet() = default;

    virtual void OnLogLine(const QString& text, LogCode code) = 0;
    // A final report reaches the receiver after every earlier report and log line of its file.
    virtual void OnProgress(const ProgressReport& report) = 0;
    // An error that the desktop shows in a message box (on its GUI thread, never blocking the caller).
    virtual void OnErrorBox(const QString& text) = 0;
    // The runner has started working through the batch.
    virtual void OnBatchStarted() = 0;
    // The batch's title ("Converting 2/5").
    virtual void OnTitle(const QString& title) = 0;
    // The source and the (reserved) destination of the job that starts now.
    virtual void OnPaths(const QString& source, const QString& destination) = 0;
    // A job has ended (converted, skipped, failed or stopped), after its last log line. When a
    // batch converts several files at once, each job's log lines arrive together, just before
    // this call, so that no other job's lines come between them.
    virtual void OnJobEnded(const JobOutcome&) {}
    // The batch's account (SummaryLine), once every job has ended or been left out; before
    // OnFinished, and also after a stop.
    virtual void OnSummary(const BatchSummary&) {}
    // The batch ran to its end without a stop (with StopOnError off, failed jobs do not stop it).
    virtual void OnFinished() = 0;
    // The last call of every batch, made by the runner thread just before it ends: the owner
    // may now join it (BatchRun::Wait returns at once).
    virtual void OnRunnerEnded() {}
};
