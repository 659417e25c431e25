/*
 * Thin POSIX wrappers that encode each QString path to its exact bytes before calling the system.
 * Sources are checked with stat, then checked again on the open descriptor with fstat.
 * Destinations are created with O_EXCL and moved into place by RenameExclusive, which tries
 * renameat2, then link and unlink, then a check before a plain rename. Failures come back as -1,
 * null or false with errno set, or as the errno value itself; kErrorNotRegularFile is reported for
 * a path that exists but is not a regular file.
 */
#include "SystemFiles.h"

#include "FileNameCodec.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

FileKind KindOf(mode_t mode)
{
    if (S_ISREG(mode))
        return FileKind::Regular;
    if (S_ISDIR(mode))
        return FileKind::Folder;
    return FileKind::Other;
}

// Wraps a descriptor in a stream; closes it (keeping errno) when that fails.
std::FILE* StreamOf(int fd, const char* mode)
{
    if (fd < 0)
        return nullptr;
    std::FILE* file = ::fdopen(fd, mode);
    if (!file) {
        // close can overwrite errno, so the fdopen failure's errno is saved and restored for the
        // caller.
        const int error = errno;
        ::close(fd);
        errno = error;
    }
    return file;
}

// Creates the file exclusively; O_EXCL also refuses a dangling symbolic link.
int CreateExclusive(const QString& path)
{
    // The mode 0666 is reduced by the process umask, and O_CLOEXEC keeps the descriptor out of
    // child processes.
    return ::open(EncodeFileName(path).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
}

} // namespace

FileStatus StatPath(const QString& path)
{
    const QByteArray name = EncodeFileName(path);
    FileStatus status;
    struct stat st {};
    // lstat comes first so a symbolic link is reported as one, and stat then follows it; for a
    // dangling link that second call fails, leaving kind Missing with symLink true and error set.
    if (::lstat(name.constData(), &st) != 0) {
        status.error = errno;
        return status;
    }
    status.symLink = S_ISLNK(st.st_mode);
    if (status.symLink && ::stat(name.constData(), &st) != 0) {
        status.error = errno;
        return status;
    }
    status.kind = KindOf(st.st_mode);
    status.size = std::int64_t(st.st_size);
    // Sub-millisecond parts are dropped: tv_sec 1700 with tv_nsec 250999999 gives 1700250 ms.
    status.modifiedMs = std::int64_t(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
    status.device = std::uint64_t(st.st_dev);
    status.inode = std::uint64_t(st.st_ino);
    return status;
}

bool NameTaken(const QString& path)
{
    struct stat st {};
    // lstat rather than stat, so a dangling link counts as taken.
    return ::lstat(EncodeFileName(path).constData(), &st) == 0;
}

bool CanEnterFolder(const QString& path)
{
    // An empty path is refused before encoding; access checks against the real user id, not the
    // effective one.
    return !path.isEmpty() && ::access(EncodeFileName(path).constData(), R_OK | X_OK) == 0;
}

int OpenRegularFile(const QString& path)
{
    const QByteArray name = EncodeFileName(path);
    // O_NONBLOCK: a FIFO put in the file's place after the check below still cannot block.
    struct stat st {};
    if (::stat(name.constData(), &st) != 0)
        return -1;
    // stat follows symbolic links, so a link to a regular file is accepted.
    if (!S_ISREG(st.st_mode)) {
        errno = kErrorNotRegularFile;
        return -1;
    }
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return -1;
    // The path may name another object by now, so the descriptor actually opened is checked again,
    // and only this check decides.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = kErrorNotRegularFile;
        return -1;
    }
    return fd;
}

std::FILE* OpenRegularReadStream(const QString& path)
{
    // A failed OpenRegularFile passes -1, which StreamOf turns into null with the open's errno
    // intact.
    return StreamOf(OpenRegularFile(path), "rb");
}

void CloseFile(int fd)
{
    // A negative descriptor is ignored, so a failed open's result may be passed; close's result is
    // discarded.
    if (fd >= 0)
        (void)::close(fd);
}

bool RemoveFile(const QString& path)
{
    return ::unlink(EncodeFileName(path).constData()) == 0;
}

int CreateNewFileDescriptor(const QString& path)
{
    return CreateExclusive(path);
}

int OpenExistingForLock(const QString& path)
{
    // O_NOFOLLOW makes a symbolic link at the path fail instead of opening its target.
    const int fd = ::open(EncodeFileName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = kErrorNotRegularFile;
        return -1;
    }
    return fd;
}

int TryLockFile(int fd)
{
    // Retries when a signal interrupts; EAGAIN is mapped so callers compare against EWOULDBLOCK
    // alone.
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EINTR)
            return errno == EAGAIN ? EWOULDBLOCK : errno;
    }
    return 0;
}

bool PathIsOpenFile(const QString& path, int fd)
{
    struct stat byPath {
    }, byFd{};
    // lstat on the path, so a link to the open file does not match; device and inode together
    // identify a file, so a name replaced after opening gives another inode and false.
    return ::lstat(EncodeFileName(path).constData(), &byPath) == 0 && ::fstat(fd, &byFd) == 0 &&
           byPath.st_dev == byFd.st_dev && byPath.st_ino == byFd.st_ino;
}

std::FILE* StreamOnDuplicate(int fd)
{
    // fclose on the stream closes only this copy, which is close-on-exec too; a failed duplicate
    // passes -1 to StreamOf, giving null with fcntl's errno.
    const int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    return StreamOf(copy, "r+b");
}

int SyncFileData(int fd)
{
    return ::fdatasync(fd) == 0 ? 0 : errno;
}

int ModificationTimeOf(const QString& path, FileTime* time)
{
    struct stat st {};
    if (::stat(EncodeFileName(path).constData(), &st) != 0)
        return errno;
    time->seconds = std::int64_t(st.st_mtim.tv_sec);
    time->nanoseconds = long(st.st_mtim.tv_nsec);
    return 0;
}

int SetModificationTime(int fd, const FileTime& time)
{
    // The first timespec is the access time, which UTIME_OMIT leaves alone; the second sets the
    // modification time.
    const struct timespec times[2] = {{0, UTIME_OMIT}, {time_t(time.seconds), time.nanoseconds}};
    return ::futimens(fd, times) == 0 ? 0 : errno;
}

int CloseDescriptor(int fd)
{
    // After a failed close the descriptor is gone all the same (Linux): never close it twice.
    return ::close(fd) == 0 ? 0 : errno;
}

int RenameExclusive(const QString& from, const QString& to)
{
    const QByteArray source = EncodeFileName(from);
    const QByteArray target = EncodeFileName(to);
    // RENAME_NOREPLACE fails with EEXIST instead of replacing; only EINVAL, ENOSYS or EOPNOTSUPP,
    // meaning the call or flag is unsupported, go on to the fallbacks.
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return errno;
    // No atomic rename here (some network and FUSE file systems): a hard link refuses an
    // existing name as well.
    if (::link(source.constData(), target.constData()) == 0) {
        (void)::unlink(source.constData()); // the data has its new name either way
        return 0;
    }
    // EEXIST or an unrelated error is final; EPERM, EOPNOTSUPP and ENOSYS mean no hard links here,
    // so the last fallback follows.
    if (errno == EEXIST || (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS))
        return errno;
    // Neither (FAT file systems): look first; only a writer racing for the same name in this
    // very moment could be replaced.
    if (NameTaken(to))
        return EEXIST;
    return ::rename(source.constData(), target.constData()) == 0 ? 0 : errno;
}

int WriteIntoExistingFile(const QString& path, const QByteArray& bytes)
{
    const QByteArray name = EncodeFileName(path);
    struct stat st {};
    if (::stat(name.constData(), &st) != 0)
        return errno;
    // Devices and FIFOs are opened without O_TRUNC; without O_CREAT a missing file fails rather
    // than being created.
    const int fd = ::open(name.constData(), O_WRONLY | O_CLOEXEC | (S_ISREG(st.st_mode) ? O_TRUNC : 0));
    if (fd < 0)
        return errno;
    // write may take fewer bytes than asked, so the loop goes on from the offset: 10 bytes written
    // as 6 then 4. EINTR retries, and a zero-byte write is reported as EIO so the loop cannot
    // spin.
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + done, std::size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            const int error = n < 0 ? errno : EIO;
            ::close(fd);
            return error;
        }
        done += n;
    }
    // close's error is returned as well, since a delayed write error can surface there.
    return ::close(fd) == 0 ? 0 : errno;
}

bool MayWrite(const QString& path)
{
    const QByteArray name = EncodeFileName(path);
    struct stat st {};
    // A folder needs write and search permission for new entries; anything else, a path stat
    // cannot read included, is checked for write only.
    const int mode = ::stat(name.constData(), &st) == 0 && S_ISDIR(st.st_mode) ? W_OK | X_OK : W_OK;
    return ::access(name.constData(), mode) == 0;
}

bool MakeFolder(const QString& path)
{
    // The mode 0777 is reduced by the umask; an existing name or missing parent gives false with
    // errno set.
    return ::mkdir(EncodeFileName(path).constData(), 0777) == 0;
}

int ListFolder(const QString& folder, QList<FolderEntry>* entries, const std::function<bool()>& stop)
{
    entries->clear();
    DIR* dir = ::opendir(EncodeFileName(folder).constData());
    if (!dir)
        return errno;
    const int dirFd = ::dirfd(dir);
    int error = 0;
    for (;;) {
        // Asked before each readdir, so a cancel is noticed between entries and the entries read
        // so far are kept.
        if (stop && stop()) {
            error = ECANCELED;
            break;
        }
        // readdir returns null both at the end and on an error, so errno is zeroed to tell them
        // apart: 0 means the listing is complete.
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (!entry) {
            error = errno;
            break;
        }
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
            continue;
        FolderEntry item;
        item.name = DecodeFileName(name);
        // The folder's own record of the type spares reading each entry's inode, which on a cold
        // cache is what a scan of many folders waits for; links and unknown types are looked at.
        if (entry->d_type == DT_REG || entry->d_type == DT_DIR) {
            item.kind = entry->d_type == DT_REG ? FileKind::Regular : FileKind::Folder;
            entries->push_back(std::move(item));
            continue;
        }
        struct stat st {};
        // Without following, to learn whether the entry is a link; a link is then stat-ed again
        // through its target. A dangling link, or a failed stat, still adds the entry with kind
        // Missing.
        if (::fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) == 0) {
            item.symLink = S_ISLNK(st.st_mode);
            if (!item.symLink)
                item.kind = KindOf(st.st_mode);
            else if (::fstatat(dirFd, name, &st, 0) == 0)
                item.kind = KindOf(st.st_mode);
        }
        entries->push_back(std::move(item));
    }
    ::closedir(dir);
    return error;
}

int MaxNameBytes(const QString& folder)
{
    QString existing = folder;
    // Walks up to the nearest existing ancestor: "/a/b/c" with only "/a" existing tries "/a/b/c",
    // "/a/b", then "/a". A name without a slash, or "/" itself, ends with an empty string and
    // NAME_MAX.
    while (!existing.isEmpty()) {
        errno = 0;
        // errno is zeroed first because pathconf returns -1 with errno unchanged when there is no
        // limit.
        const long limit = ::pathconf(EncodeFileName(existing).constData(), _PC_NAME_MAX);
        if (limit > 0)
            return int(std::min<long>(limit, INT_MAX));
        if (errno != ENOENT && errno != ENOTDIR)
            break; // no limit, or none that can be read: the usual one
        const qsizetype slash = existing.lastIndexOf(u'/');
        existing = slash > 0                           ? existing.left(slash)
                   : slash == 0 && existing.size() > 1 ? QStringLiteral("/")
                                                       : QString();
    }
    return NAME_MAX;
}

QString CurrentFolder()
{
    std::vector<char> buffer(PATH_MAX);
    // Starts at PATH_MAX and doubles while getcwd reports ERANGE; any other error gives an empty
    // string.
    while (!::getcwd(buffer.data(), buffer.size())) {
        if (errno != ERANGE)
            return {};
        buffer.resize(buffer.size() * 2);
    }
    return DecodeFileName(buffer.data());
}

QString SystemErrorText(int error)
{
    // Checked first because strerror knows no such value.
    if (error == kErrorNotRegularFile)
        return QStringLiteral("Not a regular file");
    return QString::fromLocal8Bit(std::strerror(error));
}
