#pragma once
// The command-line converter: turns the Ogg Vorbis files of its command line into MP3 files.

#include <QStringList>

// Runs the program on its arguments (without the program name; names may carry escaped
// bytes, FileNameCodec.h); returns the exit code: 0 when every file was converted, 1 when a
// file failed or could not be read, 2 for a usage error or nothing to convert, 128 + the
// signal when a signal (or a closed output, as SIGPIPE) stopped it. BlockCliSignals must have
// run before any thread was started.
int RunCliConverter(const QStringList& arguments);
