#pragma once
// MP3 destinations: folders created on demand, names reserved without ever replacing a file.
// Paths may carry escaped bytes (FileNameCodec.h); the names made here keep them.
//
// Threads: reentrant; call from any thread (the runner reserves, the encoder opens).

#include <QString>
#include <cstdio>

// Creates `path` as a new, empty file open for reading and writing. Fails (null, errno set)
// when anything already has that name, a dangling symbolic link included.
std::FILE* CreateDestinationFile(const QString& path);

// Opens a file that MakeUniquePath reserved, for reading and writing, without creating or
// truncating anything and without following a symbolic link. Null (errno set) on failure.
std::FILE* OpenReservedDestination(const QString& path);

// The n-th candidate name for `path` (n = 1 is the path itself, then "name (2).ext", …), its
// stem shortened, never inside a character, so that the file name fits `maxNameBytes`.
QString NumberedPath(const QString& path, int n, int maxNameBytes);

// Reserves the first free candidate name of `path` (NumberedPath, fitted to the folder's
// file-name limit) by creating it as an empty file, atomically, so that no other writer can
// take it in between. Returns the reserved path, or an empty string (errno set) when a name
// cannot be created for another reason than being taken.
QString MakeUniquePath(const QString& path);

// The name MakeUniquePath would reserve at this moment, skipping `taken` names too; creates
// nothing. `taken` may be null.
QString PreviewUniquePath(const QString& path, const class QSet<QString>* taken);

// Creates `folder` and every missing parent. True when it exists as a folder afterwards;
// otherwise errno tells why.
bool CreateFolderTree(const QString& folder);

// Why CreateFolderTree(folder) would fail at this moment (an errno value: ENOTDIR when a file
// is in the way), 0 when it would succeed as far as names go; creates nothing.
int FolderCreationError(const QString& folder);

// The folder part of a path: everything before its last "/" ("/" for a file in the root).
QString FolderOfPath(const QString& path);
