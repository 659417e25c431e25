#pragma once
// The command-line program's outlet of a batch, and its one way to the terminal: log lines and
// messages, and, on a terminal, one live progress line under them, fitted to its width: the
// title, the files in flight, their percentage, the overall percentage, speed, time and time
// left. It keeps the batch's account for the program's last line, and carries a stop request
// (a signal) to the scan and to the batch.
// Names are printed with their own bytes (FileNameCodec.h), so that a name that is not valid
// UTF-8 can be copied from the output, but for control characters, which are escaped ("\n",
// "\x1b") so that no name can move the cursor or break a line; the progress line shows names as
// valid text.

#include "engine/BatchOutlet.h"

#include <QString>
#include <QStringList>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>

class BatchRun;

// Threads: the outlets are called from the runner and stage threads, Print and PrintError
// from any thread, OnTerminalResized and RequestStop from the main thread (neither of which
// ever waits for the output), Attach from the worker thread. All output serialises on
// m_outputMutex, which guards every member below it. m_runMutex guards m_run only, and nothing
// is waited for while it is held. StopRequested and StopSignal may be read by any thread.
class CliBatchOutlet final : public BatchOutlet {
public:
    // quiet: only error lines. logToStderr: the log and the progress line go to standard error
    // (standard output carries the report). A live progress line is kept when their stream is a
    // terminal.
    CliBatchOutlet(bool quiet, bool logToStderr);

    void OnLogLine(const QString& text, LogCode code) override;
    void OnProgress(const ProgressReport& report) override;
    void OnErrorBox(const QString& text) override;
    void OnBatchStarted() override;
    void OnTitle(const QString& title) override;
    void OnPaths(const QString& source, const QString& destination) override;
    void OnJobEnded(const JobOutcome& outcome) override;
    void OnSummary(const BatchSummary& summary) override;
    void OnFinished() override;

    // The batch's account, once the batch has ended (zero before).
    BatchSummary Summary() const;

    // One line on the log's stream. A closed output (EPIPE) stops the batch as SIGPIPE would.
    void Print(const QString& text);
    // "quillvane-cli: <text>" on standard error.
    void PrintError(const QString& text);

    // The terminal's width may have changed (SIGWINCH): fit the progress line again.
    void OnTerminalResized();
    // Stops the work for `signal`: the scan, and the attached batch; the first signal is the one
    // the exit status reports.
    void RequestStop(int signal);
    bool StopRequested() const { return m_stopSignal.load() != 0; }
    // The batch that RequestStop stops (null: none any more); a request made before is passed
    // on at once. The batch must stay alive until it is detached again.
    void Attach(BatchRun* run);

    // The signal that stopped the program, 0 when none did.
    int StopSignal() const { return m_stopSignal.load(); }
    // Removes the progress line before the program prints its last words.
    void EndOutput();

private:
    void WriteLocked(bool error, const QByteArray& line);
    void DrawProgressLocked();
    void ClearProgressLocked();
    void ShowNamesLocked();

    const bool m_quiet;
    std::FILE* const m_out; // the log's stream: standard output, or standard error
    const int m_outFd;
    const bool m_progressLine;
    std::atomic<int> m_stopSignal{0};
    std::atomic<int> m_columns{0}; // the terminal's width: written by the main thread

    std::mutex m_runMutex;
    BatchRun* m_run = nullptr;

    mutable std::mutex m_outputMutex;
    QString m_title;
    QStringList m_inFlight; // the sources of the files in flight, in the order they started
    QString m_shownNames;   // the names on the line: those in flight, or the last ones
    BatchSummary m_summary;
    float m_currentPercent = 0;
    float m_overallPercent = 0;
    float m_overallSeconds = 0;
    std::chrono::steady_clock::time_point m_batchStart = std::chrono::steady_clock::now();
    bool m_progressShown = false;
};
