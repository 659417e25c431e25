#pragma once
// The command line's signals, handled without a signal handler: they are blocked in every
// thread and the main thread takes them one by one with sigwait, so that what a signal does
// (stop the batch, redraw the progress line) runs as ordinary code.
//
// Stop signals: SIGHUP (the terminal closed), SIGINT (Ctrl+C), SIGQUIT (Ctrl+\), SIGTERM,
// SIGALRM, SIGUSR1, SIGUSR2 and SIGXCPU. SIGWINCH redraws the progress line. SIGPIPE is
// ignored, so that a closed output shows as EPIPE on the write (and stops the batch there),
// and SIGXFSZ too, so that a file beyond the size limit fails its job with EFBIG.
//
// Threads: BlockCliSignals runs first in main(), before any thread starts (threads inherit
// the mask). RunSignalLoop runs on the main thread; WakeSignalLoop on any thread.

#include <atomic>
#include <functional>

// Blocks the signals above in the calling thread and ignores SIGPIPE and SIGXFSZ. False when
// that failed (the program then runs with the default actions).
bool BlockCliSignals();

// Takes the blocked signals until `done` is set and the loop has been woken: a stop signal
// calls onStop with its number, SIGWINCH calls onResize. Runs on the thread that called
// BlockCliSignals; returns at once when BlockCliSignals failed.
void RunSignalLoop(const std::atomic<bool>& done, const std::function<void(int)>& onStop,
                   const std::function<void()>& onResize);

// Wakes RunSignalLoop (with a SIGWINCH, at worst a redraw) once `done` has been set.
void WakeSignalLoop();
