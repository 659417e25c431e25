/*
 * Writes a command-line batch's log lines, messages and one redrawn progress line to the terminal.
 * Every writer takes m_outputMutex, erases the progress line, writes its whole line and then
 * redraws the progress line, so text and progress never interleave. A broken pipe on stdout
 * becomes a stop request as SIGPIPE would be. A terminal resize redraws only when the mutex is
 * free.
 */
#include "CliBatchHost.h"

#include "ProgressLine.h"
#include "Terminal.h"
#include "engine/FileNameCodec.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>

QString FormatClock(double seconds)
{
    // Non-finite and negative values are clamped into 0 to 359999 seconds, which prints as at most
    // 99:59:59; 3725.4 rounds to 3725 and prints 01:02:05.
    const long long s = std::isfinite(seconds) ? std::clamp<long long>(std::llround(seconds), 0, 359999) : 359999;
    return QString::asprintf("%02lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
}

// Quiet turns the progress line off, but the columns are still read whenever progressLine is asked
// for.
CliBatchHost::CliBatchHost(bool quiet, bool progressLine)
    : m_quiet(quiet), m_progressLine(progressLine && !quiet), m_columns(progressLine ? StdoutColumns() : 0)
{
    m_running.store(1);
}

void CliBatchHost::OnLogLine(const QString& text, LogCode code)
{
    // In quiet mode only error lines are written.
    if (m_quiet && code != LOG_ERROR)
        return;
    const std::lock_guard lock(m_outputMutex);
    ClearProgressLocked();
    // Error lines go to stderr and all others to stdout, all of them encoded by EncodeFileName.
    WriteLocked(code == LOG_ERROR, EncodeFileName(text));
    DrawProgressLocked();
}

void CliBatchHost::Print(const QString& text)
{
    const std::lock_guard lock(m_outputMutex);
    ClearProgressLocked();
    WriteLocked(false, EncodeFileName(text));
    DrawProgressLocked();
}

void CliBatchHost::PrintError(const QString& text)
{
    const std::lock_guard lock(m_outputMutex);
    ClearProgressLocked();
    WriteLocked(true, "quillvane-cli: " + EncodeFileName(text));
    DrawProgressLocked();
}

void CliBatchHost::WriteLocked(bool error, const QByteArray& line)
{
    std::FILE* stream = error ? stderr : stdout;
    const bool written = std::fwrite(line.constData(), 1, std::size_t(line.size()), stream) ==
                             std::size_t(line.size()) &&
                         std::fputc('\n', stream) != EOF && std::fflush(stream) == 0;
    // Only a failed write to stdout with EPIPE stops the batch; a failure on stderr is dropped.
    if (!written && !error && errno == EPIPE)
        RequestStop(SIGPIPE); // nobody reads any more: stop as the signal would have, but cleanly
    // Clearing the stream's error flag lets later writes try again.
    std::clearerr(stream);
}

void CliBatchHost::OnProgress(float currentPercent, float overallPercent, bool)
{
    const std::lock_guard lock(m_outputMutex);
    // Percentages above 100 are capped before they are drawn.
    m_currentPercent = std::min(currentPercent, 100.0f);
    m_overallPercent = std::min(overallPercent, 100.0f);
    DrawProgressLocked();
}

void CliBatchHost::OnErrorBox(const QString&)
{
    // The same failure has been logged as an error line already.
}

void CliBatchHost::OnBatchStarted()
{
    const std::lock_guard lock(m_outputMutex);
    m_batchStart = std::chrono::steady_clock::now();
}

void CliBatchHost::OnTitle(const QString& title)
{
    const std::lock_guard lock(m_outputMutex);
    m_title = title;
}

void CliBatchHost::OnPaths(const QString& source, const QString&)
{
    const std::lock_guard lock(m_outputMutex);
    m_currentFile = source.mid(source.lastIndexOf(u'/') + 1);
    m_currentPercent = 0;
}

void CliBatchHost::OnFinished()
{
    // This only sets an atomic flag: it takes no lock and writes nothing.
    m_finished.store(true);
}

void CliBatchHost::OnTerminalResized()
{
    if (!m_progressLine)
        return;
    m_columns.store(StdoutColumns());
    // Never wait here: a writer may be held by a stopped terminal, and the signal loop must
    // stay free for the stop signals. A busy writer draws with the new width anyway.
    if (!m_outputMutex.try_lock())
        return;
    DrawProgressLocked();
    m_outputMutex.unlock();
}

void CliBatchHost::RequestStop(int signal)
{
    // The compare-exchange keeps the first signal: a later stop leaves m_stopSignal as it was,
    // though the batch is interrupted again each time.
    int none = 0;
    m_stopSignal.compare_exchange_strong(none, signal);
    InterruptBatch(*this);
}

void CliBatchHost::EndOutput()
{
    const std::lock_guard lock(m_outputMutex);
    ClearProgressLocked();
}

void CliBatchHost::DrawProgressLocked()
{
    // Nothing is drawn until OnTitle has set a title.
    if (!m_progressLine || m_title.isEmpty())
        return;
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - m_batchStart).count();
    // The speed is m_overallSeconds over the elapsed seconds, so 120 over 40 shows 3.0x.
    const double speed = elapsed > 0 ? m_overallSeconds.load() / elapsed : 0.0;
    const double p = m_overallPercent;
    // The ETA scales the elapsed time by the share left: 30 s at 25% gives 30 × 75 / 25 = 90 s,
    // shown as 00:01:30; at 0% it shows dashes.
    const QString eta = p > 0 ? FormatClock(elapsed * (100.0 - p) / p) : QStringLiteral("--:--:--");
    const QStringList details = {
        QString::number(m_currentPercent, 'f', 0) + u'%', QStringLiteral("overall %1%").arg(QString::number(p, 'f', 0)),
        QString::number(speed, 'f', 1) + u'x', FormatClock(elapsed), QStringLiteral("ETA ") + eta};
    const QString line = FitProgressLine(m_title, m_currentFile, details, m_columns.load());
    // "\r" returns to the start of the line and "\033[K" erases to its end, so a shorter line
    // leaves no leftover characters.
    std::fprintf(stdout, "\r\033[K%s", line.toUtf8().constData());
    std::fflush(stdout);
    std::clearerr(stdout);
    m_progressShown = true;
}

void CliBatchHost::ClearProgressLocked()
{
    // m_progressShown keeps the erase codes off the terminal when no progress line is showing, as
    // in quiet mode.
    if (!m_progressShown)
        return;
    std::fprintf(stdout, "\r\033[K");
    std::fflush(stdout);
    std::clearerr(stdout);
    m_progressShown = false;
}
