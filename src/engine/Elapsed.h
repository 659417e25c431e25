#pragma once
// How long something has run and how fast it converted: the one formula of each that the
// batch, the progress window, the command line and the report share.
//
// Threads: pure functions; call from any thread.

#include <chrono>

// Seconds from `start` to `now` on the steady clock.
inline double SecondsSince(std::chrono::steady_clock::time_point start,
                           std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now())
{
    return std::chrono::duration<double>(now - start).count();
}

// Seconds of audio converted per second of wall-clock time ("1.5x"); 0 before any time has passed.
inline double ConversionSpeed(double audioSeconds, double elapsedSeconds)
{
    return elapsedSeconds > 0 ? audioSeconds / elapsedSeconds : 0.0;
}
