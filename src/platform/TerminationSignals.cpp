/*
 * Installs handlers for SIGTERM, SIGHUP and SIGINT that write the signal number into a nonblocking
 * pipe, which a QSocketNotifier drains on the GUI thread. The pipe and the saved previous handlers
 * are process globals. So a second construction while the pipe exists does nothing, and only an
 * object whose notifier was created restores the handlers.
 */
#include "TerminationSignals.h"

#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>
#include <array>
#include <cerrno>
#include <csignal>

namespace {

constexpr std::array<int, 3> kSignals = {SIGTERM, SIGHUP, SIGINT};

int g_pipe[2] = {-1, -1};
struct sigaction g_previous[kSignals.size()];

extern "C" void WriteSignalToPipe(int signalNumber)
{
    // write may change errno under the code that the signal interrupted, so the handler puts it
    // back.
    const int savedErrno = errno;
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    // A full pipe means a signal is already waiting to be read: losing this one is harmless.
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
    errno = savedErrno;
}

void ClosePipe()
{
    for (int& fd : g_pipe) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

} // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent)
{
    if (g_pipe[0] >= 0 || ::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    struct sigaction action {};
    action.sa_handler = WriteSignalToPipe;
    action.sa_flags = SA_RESTART;
    if (sigemptyset(&action.sa_mask) != 0) {
        ClosePipe();
        return;
    }
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        // On a failure the handlers already replaced are restored before the pipe closes, so no
        // handler is left writing to a closed descriptor.
        if (sigaction(kSignals[i], &action, &g_previous[i]) != 0) {
            for (std::size_t k = 0; k < i; ++k)
                sigaction(kSignals[k], &g_previous[k], nullptr);
            ClosePipe();
            return;
        }
    }
    m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::ReadPipe);
}

TerminationSignals::~TerminationSignals()
{
    if (!m_notifier)
        return;
    for (std::size_t i = 0; i < kSignals.size(); ++i)
        sigaction(kSignals[i], &g_previous[i], nullptr);
    delete m_notifier;
    ClosePipe();
}

void TerminationSignals::ReadPipe()
{
    unsigned char bytes[16];
    ssize_t n;
    // The read end is nonblocking, so the loop ends at -1 once the pipe is empty. Each byte read
    // becomes one emission.
    while ((n = ::read(g_pipe[0], bytes, sizeof bytes)) > 0)
        for (ssize_t i = 0; i < n; ++i)
            Q_EMIT terminationRequested(int(bytes[i]));
}
