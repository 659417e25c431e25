#pragma once
// MP3 destinations: folders created on demand, the numbered names that never replace a file
// (ReservedDestination.h reserves them).
// Paths may carry escaped bytes (FileNameCodec.h); the names made here keep them.
//
// Threads: reentrant; call from any thread.

#include <QString>

// The n-th candidate name for `path` (n = 1 is the path itself, then "name (2).ext", …), its
// stem shortened, never inside a character, so that the file name fits `maxNameBytes`.
QString NumberedPath(const QString& path, int n, int maxNameBytes);

// The longest file name, in bytes, that fits `folder`: its file system's limit, and the
// system's limit on a whole path (PATH_MAX with its terminator).
int NameLimitIn(const QString& folder);

// The name ReservedDestination::Reserve would take at this moment (the first candidate that no
// file has), skipping `taken` names too; creates nothing. `taken` may be null.
QString PreviewUniquePath(const QString& path, const class QSet<QString>* taken);

// Creates `folder` and every missing parent. True when it exists as a folder afterwards;
// otherwise errno tells why.
bool CreateFolderTree(const QString& folder);

// Why CreateFolderTree(folder) would fail at this moment (an errno value: ENOTDIR when a file
// is in the way), 0 when it would succeed as far as names go; creates nothing.
int FolderCreationError(const QString& folder);

// The folder part of a path: everything before its last "/" ("/" for a file in the root).
QString FolderOfPath(const QString& path);
