#pragma once
// Opening files, folders and addresses with the desktop's handlers, and telling the user when
// that cannot be done. On a desktop without a launcher (no xdg-open, no browser) Qt only writes a
// warning to standard error; here a message box names what could not be opened.
//
// Threads: GUI thread only.

#include <QString>
#include <QStringList>

class QWidget;

// The message for a file, folder or address (`target`, as the user knows it) that no desktop
// handler could be started for.
QString UnableToOpenText(const QString& target);
// The message for paths whose properties no file manager showed, with the reason.
QString UnableToShowPropertiesText(const QStringList& paths, const QString& reason);

// Opens a local file or folder (platform/ShellOperations.h OpenWithDesktop); when no handler
// could be started, says so in a message box over `parent`. True when a handler was started.
bool OpenPathOrTell(QWidget* parent, const QString& path);
// The same for an address (https:, mailto:).
bool OpenAddressOrTell(QWidget* parent, const QString& address);
// Asks the file manager to show the paths' properties; when no file manager answers (or there
// is no session bus), says so in a message box over `parent` once the answer is in. A parent
// gone by then gets no box.
void ShowPropertiesOrTell(QWidget* parent, const QStringList& paths);
