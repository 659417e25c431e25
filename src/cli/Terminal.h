#pragma once
// What the command line asks of its terminal.
//
// Threads: reentrant; call from any thread.

// True when standard output is a terminal.
bool StdoutIsTerminal();

// The width of the terminal on standard output in columns; 0 when it is not known.
int StdoutColumns();
