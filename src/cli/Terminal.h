#pragma once
// What the command line asks of its terminal, and what it must not print to it.
//
// Threads: reentrant; call from any thread.

// True when the descriptor `fd` (STDOUT_FILENO, STDERR_FILENO) is a terminal.
bool IsTerminal(int fd);

// The width in columns of the terminal on `fd`; 0 when it is not known.
int TerminalColumns(int fd);

#include <QByteArray>

// `bytes` with every control character escaped, so that printing them cannot move the cursor,
// ring the bell or break a line: "\n", "\r", "\t", "\x1b" for the C0 ones and DEL, "\u009b"
// for the C1 ones (U+0080..U+009F in UTF-8). Every other byte stays, invalid UTF-8 included.
QByteArray EscapeControlBytes(const QByteArray& bytes);
