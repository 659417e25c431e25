#pragma once
// What the system says about a path: whether it exists, is a folder or a symbolic link, and on
// which device it lies. The path goes to the system as its real bytes (engine/FileNameCodec.h),
// so a name that is not valid UTF-8 is reached too, which Qt's QFileInfo cannot do.
//
// Each call asks the system once; nothing is cached. A dead network server can block these
// calls: keep them away from items on network mounts, as the folder tree does.
//
// Threads: reentrant; call from any thread.

#include <QString>
#include <QtGlobal>

struct PathStatus {
    bool exists = false;      // the call succeeded (a dangling link exists only when not followed)
    bool isDirectory = false; // a folder (through the link when links are followed)
    bool isFile = false;      // a regular file (through the link when links are followed)
    bool isSymLink = false;   // a symbolic link itself (only when links are not followed)
    quint64 device = 0;       // the file system's device number; 0 when the path does not exist
    int error = 0;            // errno of the failed call (ENOENT: nothing there); 0 when it succeeded
};

// stat (followLinks) or lstat of path. An empty path does not exist. (The core keeps its own
// StatPath in engine/SystemFiles.h for the engine and the probe.)
PathStatus PathStatusOf(const QString& path, bool followLinks = true);

// The folder can be listed and entered by this user (read and search permission).
bool CanEnterFolder(const QString& path);
