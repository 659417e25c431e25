#pragma once
// The core's calls to the system's file functions, all in this one place: opening sources
// without blocking, creating destinations exclusively, status, folder listings, removal.
//
// Paths are QStrings that may carry escaped bytes (FileNameCodec.h): each function hands the
// system the path's exact bytes, so a name that is not valid UTF-8 is still reached. Failures
// return -1, null or false and set errno; SystemErrorText gives the system's words for it.
//
// Threads: reentrant; call from any thread.

#include <QList>
#include <QString>
#include <cstdint>
#include <cstdio>
#include <functional>

// errno value, beyond the system's own, for "the path exists but is not a regular file"
// (a folder, FIFO, socket or device where a file was expected).
inline constexpr int kErrorNotRegularFile = 0x10000;

enum class FileKind { Missing, Regular, Folder, Other };

struct FileStatus {
    FileKind kind = FileKind::Missing; // of the path's target, links followed
    bool symLink = false;              // the path itself is a symbolic link
    std::int64_t size = 0;             // bytes (the system's st_size)
    std::int64_t modifiedMs = 0;       // last modification, milliseconds since the epoch
    int error = 0;                     // errno when kind is Missing
};

// What `path` names, symbolic links followed; a dangling link is Missing with symLink set.
FileStatus StatPath(const QString& path);

// True when anything has this name, a dangling symbolic link included.
bool NameTaken(const QString& path);

// Opens a regular file read-only and returns its descriptor. A FIFO, device or folder is never
// opened in a way that could block (errno kErrorNotRegularFile).
int OpenRegularFile(const QString& path);
// The same as a stdio stream ("rb"); null with errno set on failure.
std::FILE* OpenRegularReadStream(const QString& path);
// Closes a descriptor of OpenRegularFile (read-only: a failed close loses nothing).
void CloseFile(int fd);

// Creates `path` as a new, empty file and closes it again: fails (EEXIST) when anything, a
// dangling symbolic link included, already has that name.
bool CreateNewFile(const QString& path);
// Creates `path` as a new, empty file open for reading and writing ("w+b"), as CreateNewFile.
std::FILE* CreateNewFileStream(const QString& path);
// Opens an existing regular file for reading and writing ("r+b") without creating, truncating
// or following a symbolic link.
std::FILE* OpenExistingFileStream(const QString& path);
// Removes a file (never a folder).
bool RemoveFile(const QString& path);

// Creates one folder (its parent must exist); true when it was created.
bool MakeFolder(const QString& path);

struct FolderEntry {
    QString name; // the entry's own name, its bytes kept
    FileKind kind = FileKind::Missing;
    bool symLink = false;
};
// The entries of `folder` other than "." and "..", in the system's order. Returns 0, or the
// errno of a folder that could not be opened or read to its end. With `stop`, it is asked before
// each entry, and the listing ends early with ECANCELED when it says so.
int ListFolder(const QString& folder, QList<FolderEntry>* entries, const std::function<bool()>& stop = {});

// The longest file name, in bytes, that `folder` (or its nearest existing parent) takes.
int MaxNameBytes(const QString& folder);

// The current working folder, its bytes kept; empty when it cannot be read.
QString CurrentFolder();

// The system's text for an errno value ("No such file or directory").
QString SystemErrorText(int error);
