#pragma once
// What a benchmark reads of the calling thread's own time: the CPU it has used and how long it
// has waited for a core, in milliseconds since the thread started.
//
// Threads: each function reads the calling thread's figures; call from any thread.

#include <time.h>
#include <cstdio>

// The time the calling thread has spent waiting for a core so far (the run-queue delay of
// /proc/thread-self/schedstat); -1 when the kernel does not keep it.
inline double RunQueueMs()
{
    std::FILE* file = std::fopen("/proc/thread-self/schedstat", "r");
    if (!file)
        return -1;
    unsigned long long running = 0, waiting = 0;
    const bool read = std::fscanf(file, "%llu %llu", &running, &waiting) == 2;
    std::fclose(file);
    return read ? double(waiting) / 1e6 : -1;
}

// The CPU time the calling thread has used so far.
inline double ThreadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}
