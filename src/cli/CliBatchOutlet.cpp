/*
 * Serialises every write to the terminal on m_outputMutex: each log line or message first erases
 * the live progress line, writes itself with a newline, and then redraws the progress line from
 * the state that the outlet callbacks keep (title, names in flight, percentages, batch start). The
 * progress line is written with a carriage return and no newline, so it stays the last line until
 * the next write or EndOutput clears it. Stop requests are recorded once in an atomic and passed
 * on to the attached BatchRun under the separate m_runMutex.
 */
#include "CliBatchOutlet.h"

#include "ProgressLine.h"
#include "Terminal.h"
#include "batch/BatchRun.h"
#include "engine/Elapsed.h"
#include "engine/FileNameCodec.h"
#include "engine/NumberText.h"

#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>

namespace {

// The bytes to print for `text`: its file names' own bytes, but control characters escaped.
QByteArray TerminalSafeBytes(const QString& text)
{
    return EscapeControlBytes(EncodeFileName(text));
}

// "hh:mm:ss" of a number of seconds, to the nearest second, at most 99:59:59.
QString ClockText(double seconds)
{
    return HmsText(seconds, HmsRounding::Nearest, 359999);
}

} // namespace

CliBatchOutlet::CliBatchOutlet(bool quiet, bool logToStderr)
    : m_quiet(quiet),
      m_out(logToStderr ? stderr : stdout),
      m_outFd(logToStderr ? STDERR_FILENO : STDOUT_FILENO),
      m_progressLine(IsTerminal(m_outFd) && !quiet),
      m_columns(m_progressLine ? TerminalColumns(m_outFd) : 0)
{
}

void CliBatchOutlet::OnLogLine(const QString& text, LogCode code)
{
    // Quiet mode drops every line but errors before the lock is taken, so dropped lines cost no
    // waiting.
    if (m_quiet && code != LOG_ERROR)
        return;
    const std::lock_guard lock(m_outputMutex);
    // Clearing first and drawing after keeps the progress line below the new text; without the
    // clear, the log line would continue the half-drawn progress text on the same terminal line.
    ClearProgressLocked();
    WriteLocked(code == LOG_ERROR, TerminalSafeBytes(text));
    DrawProgressLocked();
}

void CliBatchOutlet::Print(const QString& text)
{
    const std::lock_guard lock(m_outputMutex);
    ClearProgressLocked();
    WriteLocked(false, TerminalSafeBytes(text));
    DrawProgressLocked();
}

void CliBatchOutlet::PrintError(const QString& text)
{
    const std::lock_guard lock(m_outputMutex);
    ClearProgressLocked();
    WriteLocked(true, "quillvane-cli: " + TerminalSafeBytes(text));
    DrawProgressLocked();
}

void CliBatchOutlet::WriteLocked(bool error, const QByteArray& line)
{
    std::FILE* stream = error ? stderr : m_out;
    const bool written = std::fwrite(line.constData(), 1, std::size_t(line.size()), stream) ==
                             std::size_t(line.size()) &&
                         std::fputc('\n', stream) != EOF && std::fflush(stream) == 0;
    // The write counts only when every byte, the newline and the flush succeed, in that order. A
    // failure leads to a stop only when the failing stream is standard output and errno is EPIPE.
    if (!written && stream == stdout && errno == EPIPE)
        RequestStop(SIGPIPE); // nobody reads any more: stop as the signal would have, but cleanly
    // Resets the stream's error flag, so the next write is judged on its own result and not by
    // this one.
    std::clearerr(stream);
}

void CliBatchOutlet::OnProgress(const ProgressReport& report)
{
    const std::lock_guard lock(m_outputMutex);
    // Capped so that the line never shows more than 100%, e.g. a report of 100.4 is shown as 100.
    m_currentPercent = std::min(report.currentPercent, 100.0f);
    m_overallPercent = std::min(report.overallPercent, 100.0f);
    m_overallSeconds = report.overallSeconds;
    DrawProgressLocked();
}

void CliBatchOutlet::OnErrorBox(const QString&)
{
    // The same failure has been logged as an error line already.
}

void CliBatchOutlet::OnBatchStarted()
{
    const std::lock_guard lock(m_outputMutex);
    m_batchStart = std::chrono::steady_clock::now();
}

void CliBatchOutlet::OnTitle(const QString& title)
{
    const std::lock_guard lock(m_outputMutex);
    m_title = title;
}

void CliBatchOutlet::OnPaths(const QString& source, const QString&)
{
    const std::lock_guard lock(m_outputMutex);
    // The new source joins the end of m_inFlight, the shown names are rebuilt, and the current
    // percentage starts again from 0 for it.
    m_inFlight << source;
    ShowNamesLocked();
    m_currentPercent = 0;
}

void CliBatchOutlet::OnJobEnded(const JobOutcome& outcome)
{
    const std::lock_guard lock(m_outputMutex);
    // With one file at a time its name stays until the next one starts.
    if (m_inFlight.removeOne(outcome.source) && !m_inFlight.isEmpty())
        ShowNamesLocked();
}

void CliBatchOutlet::ShowNamesLocked()
{
    QStringList names;
    for (const QString& source : m_inFlight)
        names << source.mid(source.lastIndexOf(u'/') + 1);
    m_shownNames = names.join(QStringLiteral(", "));
}

void CliBatchOutlet::OnSummary(const BatchSummary& summary)
{
    const std::lock_guard lock(m_outputMutex);
    m_summary = summary;
}

BatchSummary CliBatchOutlet::Summary() const
{
    const std::lock_guard lock(m_outputMutex);
    return m_summary;
}

void CliBatchOutlet::OnFinished()
{
    // The batch knows it has finished (BatchRun::Finished).
}

void CliBatchOutlet::OnTerminalResized()
{
    if (!m_progressLine)
        return;
    // The width is stored before try_lock, so a writer that holds the lock at this moment draws
    // with the new width on its next draw.
    m_columns.store(TerminalColumns(m_outFd));
    // Never wait here: a writer may be held by a stopped terminal, and the signal loop must
    // stay free for the stop signals. A busy writer draws with the new width anyway.
    if (!m_outputMutex.try_lock())
        return;
    DrawProgressLocked();
    m_outputMutex.unlock();
}

void CliBatchOutlet::RequestStop(int signal)
{
    int none = 0;
    // Only a 0 is replaced, so the first signal stays: SIGINT followed by SIGTERM still reports
    // SIGINT.
    m_stopSignal.compare_exchange_strong(none, signal);
    const std::lock_guard lock(m_runMutex);
    // Called under m_runMutex, so Attach cannot swap or clear m_run while the stop is being passed
    // on.
    if (m_run)
        m_run->RequestStop();
}

void CliBatchOutlet::Attach(BatchRun* run)
{
    const std::lock_guard lock(m_runMutex);
    m_run = run;
    // A stop that arrived before this batch was attached is passed on at once, so it is not lost.
    if (m_run && StopRequested())
        m_run->RequestStop();
}

void CliBatchOutlet::EndOutput()
{
    const std::lock_guard lock(m_outputMutex);
    ClearProgressLocked();
}

void CliBatchOutlet::DrawProgressLocked()
{
    // Nothing is drawn until OnTitle has given a title, so the scan and the dry run never get a
    // progress line.
    if (!m_progressLine || m_title.isEmpty())
        return;
    const double elapsed = SecondsSince(m_batchStart);
    const double speed = ConversionSpeed(m_overallSeconds, elapsed);
    const double p = m_overallPercent;
    // The remaining time scales the elapsed time by the part still to do: 30 s elapsed at 25%
    // overall gives 30 × 75 / 25 = 90 s, shown as "00:01:30". At 0% no estimate can be made.
    const QString eta = p > 0 ? ClockText(elapsed * (100.0 - p) / p) : QStringLiteral("--:--:--");
    const QStringList details = {
        QString::number(m_currentPercent, 'f', 0) + u'%', QStringLiteral("overall %1%").arg(QString::number(p, 'f', 0)),
        QString::number(speed, 'f', 1) + u'x', ClockText(elapsed), QStringLiteral("ETA ") + eta};
    const QString line = FitProgressLine(m_title, m_shownNames, details, m_columns.load());
    // The standard terminal sequence "\r\033[K" returns to column 0 and erases to the end of the
    // line before the new text is written. The line's own control bytes are escaped so they cannot
    // move the cursor.
    std::fprintf(m_out, "\r\033[K%s", EscapeControlBytes(line.toUtf8()).constData());
    std::fflush(m_out);
    std::clearerr(m_out);
    // Records that a line is on screen, so ClearProgressLocked writes its erase sequence only when
    // there is something to erase.
    m_progressShown = true;
}

void CliBatchOutlet::ClearProgressLocked()
{
    if (!m_progressShown)
        return;
    std::fprintf(m_out, "\r\033[K");
    std::fflush(m_out);
    std::clearerr(m_out);
    m_progressShown = false;
}
