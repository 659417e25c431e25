#include "Terminal.h"

#include <sys/ioctl.h>
#include <unistd.h>

bool StdoutIsTerminal()
{
    return ::isatty(STDOUT_FILENO) == 1;
}

int StdoutColumns()
{
    winsize size{};
    return ::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 ? int(size.ws_col) : 0;
}
