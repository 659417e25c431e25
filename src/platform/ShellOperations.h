#pragma once
// The folder operations a Windows shell would perform: open with the desktop's handler, show the
// file manager's properties, move to the trash, delete for good, rename and create a folder.
// No shell confirms or reports anything here: each operation returns an error value and the
// caller shows its own messages. Paths go to the system as their real bytes
// (engine/FileNameCodec.h), so names that are not valid UTF-8 are handled, except by the trash,
// which is Qt's and refuses such a path (UnsupportedName) rather than act on another one.
//
// Threads: OpenWithDesktop and ShowProperties on the GUI thread; the file operations are
// reentrant and may run on any thread. MoveToTrash reads environment-dependent locations
// (XDG_DATA_HOME, HOME), which must not change while it runs.

#include <QString>
#include <QStringList>

#include <functional>

enum class ShellError {
    None,
    InvalidName, // empty, ".", "..", or containing "/" or NUL
    TargetExists,
    NotFound,
    PermissionDenied,
    TrashUnavailable, // no usable trash folder (for example on another file system)
    UnsupportedName,  // the path holds a name that is not valid UTF-8, which the trash cannot take
    Failed,           // anything else; sysError tells more when it is set
};

struct ShellResult {
    ShellError error = ShellError::None;
    int sysError = 0; // errno of the failing call, 0 when none applies
    QString path;     // the path the operation produced: renamed item, new folder, trash copy

    bool Ok() const { return error == ShellError::None; }
};

// The file: URI of a local path, fully encoded. A name that is not valid UTF-8 keeps its bytes,
// percent-encoded: QUrl cannot carry them (it decodes them to U+FFFD, naming another file).
QString LocalFileUri(const QString& path);

// Opens the file or folder with the desktop's handler; false when none could be started. A path
// that QUrl cannot carry goes to xdg-open as its URI, as Qt itself would pass it.
bool OpenWithDesktop(const QString& path);

// Asks the file manager (org.freedesktop.FileManager1) to show the properties of the paths,
// without waiting for it. When there is no session bus, or the call fails (no file manager),
// `failed` runs with the reason: at once without a bus, else on this thread once the answer is
// in. Without `failed` a failure goes unnoticed.
void ShowProperties(const QStringList& paths, std::function<void(const QString& reason)> failed = {});

// Moves the file or folder to the freedesktop trash. The user data folder is created first, since
// Qt 6.4.2 otherwise "trashes" into the working folder and reports success; a relative location
// in the trash is treated as failure for the same reason.
ShellResult MoveToTrash(const QString& path);

// Deletes a file, a symbolic link (the link, never its target) or a folder with everything in it.
// Symbolic links inside the folder are removed themselves; the folders they point to are left
// alone, and so is every file system mounted inside the folder. A partly deleted folder is
// reported as Failed (PermissionDenied when that was the reason), with the first error.
ShellResult DeletePermanently(const QString& path);

// True for a name that stays inside its folder: not empty, not "." or "..", no "/" and no NUL.
bool IsValidItemName(const QString& name);

// Renames the item at from to newName in the same folder, refusing to replace an existing item.
// Renaming to the current name succeeds without touching anything.
ShellResult RenameNoReplace(const QString& from, const QString& newName);

// Creates "New Folder", or "New Folder (2)", "New Folder (3)", ... when the name is taken, in
// parent. Each try is one mkdir, so a folder that appears meanwhile is never taken over.
ShellResult CreateUniqueFolder(const QString& parent);

// Creates the folder name in parent; an existing item of that name is an error (TargetExists).
ShellResult CreateNamedFolder(const QString& parent, const QString& name);

// A short reason for a failed operation, to follow "could not ...: " in a message.
QString ShellErrorText(const ShellResult& result);
