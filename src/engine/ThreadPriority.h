#pragma once
// Background work below the GUI thread: the file list's loader and a desktop batch's conversion
// threads run at a higher nice value than the thread that draws the window, so that a machine
// whose cores are all busy slows the background work, not the window. On Linux a nice value
// belongs to one thread (its id), and the threads it starts inherit it.
//
// Threads: each call changes the calling thread only.

// The nice value of background threads (0 is normal, 19 the lowest priority): a desktop
// batch's threads.
inline constexpr int kBackgroundNice = 10;
// The file list's loader: below the GUI thread, but above a batch, since the user waits for the
// rows it reads (beside two busy processes on two cores it loads 10 000 files in 6-8 s at 5,
// 18-21 s at 10, with the GUI thread's longest stall 38-41 ms and 32-38 ms).
inline constexpr int kLoaderNice = 5;

// Gives the calling thread (and the threads it starts afterwards) the nice value `nice`, or
// keeps a higher one it has already. Returns 0, or the errno of the call that failed; a thread
// that keeps its priority still works, so callers go on either way.
int LowerCallingThreadPriority(int nice = kBackgroundNice);

// The calling thread's nice value (for tests and benchmarks); -100 when it cannot be read.
int CallingThreadNice();
