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
    std::uint64_t device = 0;          // with inode, what tells two names of one file apart
    std::uint64_t inode = 0;
    int error = 0; // errno when kind is Missing
};

// What `path` names, symbolic links followed; a dangling link is Missing with symLink set.
FileStatus StatPath(const QString& path);

// True when anything has this name, a dangling symbolic link included.
bool NameTaken(const QString& path);

// The folder can be listed and entered by this user (read and search permission).
bool CanEnterFolder(const QString& path);

// Opens a regular file read-only and returns its descriptor. A FIFO, device or folder is never
// opened in a way that could block (errno kErrorNotRegularFile).
int OpenRegularFile(const QString& path);
// The same as a stdio stream ("rb"); null with errno set on failure.
std::FILE* OpenRegularReadStream(const QString& path);
// Closes a descriptor of OpenRegularFile (read-only: a failed close loses nothing).
void CloseFile(int fd);

// Removes a file (never a folder).
bool RemoveFile(const QString& path);

// Descriptors, for files that are written under one name and then given another.
// Creates `path` as a new, empty file open for reading and writing; returns its descriptor, or
// -1 with errno set. Fails (EEXIST) when anything, a dangling symbolic link included, already
// has that name.
int CreateNewFileDescriptor(const QString& path);
// Opens an existing regular file read-only without following a symbolic link or blocking;
// -1 with errno set.
int OpenExistingForLock(const QString& path);
// Takes an exclusive lock on the open file without waiting (flock: held until every descriptor
// of this opening is closed). 0, EWOULDBLOCK when another opening holds it, or another errno.
int TryLockFile(int fd);
// True when `path` itself (not a link's target) is the file open as `fd`.
bool PathIsOpenFile(const QString& path, int fd);
// A stdio stream ("r+b") on a duplicate of `fd`, so that closing it leaves `fd` open; null with
// errno set.
std::FILE* StreamOnDuplicate(int fd);
// Writes the file's data through to its device: 0 or errno.
int SyncFileData(int fd);
// A file's last modification time, to the nanosecond.
struct FileTime {
    std::int64_t seconds = 0;
    long nanoseconds = 0;
};
// The modification time of `path` (links followed): 0 or errno.
int ModificationTimeOf(const QString& path, FileTime* time);
// Gives the open file `fd` the modification time `time`, its access time left alone: 0 or errno.
int SetModificationTime(int fd, const FileTime& time);
// Closes a descriptor: 0 or errno.
int CloseDescriptor(int fd);
// Renames `from` to `to` in the same file system without ever replacing a file: 0, EEXIST when
// `to` exists, or another errno. File systems without an atomic way fall back to a check just
// before a plain rename.
int RenameExclusive(const QString& from, const QString& to);

// Writes `bytes` into the existing file `path` (a device, a FIFO, or a regular file, which is
// truncated first) without creating or replacing anything: 0 or errno. A FIFO waits for its
// reader.
int WriteIntoExistingFile(const QString& path, const QByteArray& bytes);

// True when this process may write `path` (or create files in it, for a folder).
bool MayWrite(const QString& path);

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
