/*
 * Reads and sets the nice value of the calling thread alone, addressed by its kernel thread id.
 */
#include "ThreadPriority.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>

int CallingThreadNice()
{
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, id_t(gettid()));
    // -1 is a valid nice value, so only errno tells a failure.
    return nice == -1 && errno != 0 ? -100 : nice;
}

int LowerCallingThreadPriority(int nice)
{
    const int current = CallingThreadNice();
    if (current == -100)
        return errno;
    if (current >= nice)
        return 0;
    return setpriority(PRIO_PROCESS, id_t(gettid()), nice) == 0 ? 0 : errno;
}
