#pragma once
// The command line's live progress line, fitted to the terminal: a line as wide as the
// terminal or wider would wrap, and "\r" then redraws only its last row, leaving the others
// behind at every update.
//
// Threads: reentrant; call from any thread.

#include <QString>
#include <QStringList>

// Terminal columns that `text` takes: 0 for combining marks, 2 for East Asian wide and
// full-width characters (and most emoji), 1 for the rest.
int DisplayWidth(const QString& text);

// `text` cut in its middle, where "…" stands for what was left out, so that it takes at most
// `columns` columns; the text itself when it fits. Never splits a character.
QString ElideMiddle(const QString& text, int columns);

// The progress line "<title>  <name>  <detail>  <detail> …" in at most `columns` - 1 columns
// (the last column stays free, so that the cursor never wraps): the name is elided in its
// middle, down to a few columns, then details are left out from the last. A name shows as
// valid text (odd bytes as U+FFFD) without control characters. With `columns` 0 (the width
// is unknown) nothing is cut.
QString FitProgressLine(const QString& title, const QString& name, const QStringList& details, int columns);
