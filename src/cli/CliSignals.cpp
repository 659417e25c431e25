/*
 * Blocks the stop signals and SIGWINCH in the calling thread, then takes them one by one with
 * sigwait, so that each runs as ordinary code. g_blocked gates both the wait loop and the wake: if
 * blocking failed, nothing waits and nothing is sent. The loop returns only once done is set and
 * sigwait has come back, which WakeSignalLoop brings about with a SIGWINCH to the recorded thread.
 */
#include "CliSignals.h"

#include <pthread.h>
#include <csignal>

namespace {

constexpr int kStopSignals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGALRM, SIGUSR1, SIGUSR2, SIGXCPU};

pthread_t g_loopThread;
std::atomic<bool> g_blocked{false};

sigset_t HandledSignals()
{
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : kStopSignals)
        sigaddset(&set, signal);
    sigaddset(&set, SIGWINCH);
    return set;
}

bool IsStopSignal(int signal)
{
    for (const int stop : kStopSignals)
        if (stop == signal)
            return true;
    return false;
}

} // namespace

bool BlockCliSignals()
{
    const sigset_t set = HandledSignals();
    if (pthread_sigmask(SIG_BLOCK, &set, nullptr) != 0)
        return false;
    // Recorded so that WakeSignalLoop signals the thread that waits.
    g_loopThread = pthread_self();
    g_blocked.store(true);
    return std::signal(SIGPIPE, SIG_IGN) != SIG_ERR && std::signal(SIGXFSZ, SIG_IGN) != SIG_ERR;
}

void RunSignalLoop(const std::atomic<bool>& done, const std::function<void(int)>& onStop,
                   const std::function<void()>& onResize)
{
    if (!g_blocked.load())
        return; // the signals keep their default actions; nothing to wait for
    const sigset_t set = HandledSignals();
    while (!done.load()) {
        int signal = 0;
        // Checking done again after the wait keeps the waking SIGWINCH from causing a redraw.
        if (sigwait(&set, &signal) != 0 || done.load())
            continue;
        if (IsStopSignal(signal))
            onStop(signal);
        else if (signal == SIGWINCH)
            onResize();
    }
}

void WakeSignalLoop()
{
    if (g_blocked.load())
        pthread_kill(g_loopThread, SIGWINCH);
}
