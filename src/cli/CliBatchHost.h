#pragma once
// The batch host of the command-line program, and its one way to the terminal: log lines and
// messages, and, on a terminal, one live progress line under them, fitted to its width.
// Names are printed with their own bytes (FileNameCodec.h), so that a name that is not valid
// UTF-8 can be copied from the output; the progress line shows them as valid text instead.

#include "engine/BatchHost.h"

#include <atomic>
#include <chrono>
#include <mutex>

// Threads: the outlets are called from the runner and stage threads, Print and PrintError
// from any thread, OnTerminalResized and RequestStop from the main thread (neither of which
// ever waits for the output). All output serialises on m_outputMutex, which guards every
// member below it. Succeeded() and StopSignal() are read by the main thread after the runner
// has ended.
class CliBatchHost final : public BatchHost {
public:
    // quiet: only error lines. progressLine: keep a live progress line (stdout is a terminal).
    CliBatchHost(bool quiet, bool progressLine);

    void OnLogLine(const QString& text, LogCode code) override;
    void OnProgress(float currentPercent, float overallPercent, bool final) override;
    void OnErrorBox(const QString& text) override;
    void OnBatchStarted() override;
    void OnTitle(const QString& title) override;
    void OnPaths(const QString& source, const QString& destination) override;
    void OnFinished() override;

    // One line on standard output. A closed output (EPIPE) stops the batch as SIGPIPE would.
    void Print(const QString& text);
    // "quillvane-cli: <text>" on standard error.
    void PrintError(const QString& text);

    // The terminal's width may have changed (SIGWINCH): fit the progress line again.
    void OnTerminalResized();
    // Stops the batch for `signal`; the first signal is the one the exit status reports.
    void RequestStop(int signal);

    bool Succeeded() const { return m_finished.load(); }
    // The signal that stopped the program, 0 when none did.
    int StopSignal() const { return m_stopSignal.load(); }
    // Removes the progress line before the program prints its last words.
    void EndOutput();

private:
    void WriteLocked(bool error, const QByteArray& line);
    void DrawProgressLocked();
    void ClearProgressLocked();

    const bool m_quiet;
    const bool m_progressLine;
    std::atomic<bool> m_finished{false};
    std::atomic<int> m_stopSignal{0};
    std::atomic<int> m_columns{0}; // the terminal's width: written by the main thread

    std::mutex m_outputMutex;
    QString m_title;
    QString m_currentFile;
    float m_currentPercent = 0;
    float m_overallPercent = 0;
    std::chrono::steady_clock::time_point m_batchStart = std::chrono::steady_clock::now();
    bool m_progressShown = false;
};

// "hh:mm:ss" of a number of seconds, capped at 99:59:59.
QString FormatClock(double seconds);
