#include "FileReplace.h"

#include "FileNameCodec.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <random>

namespace {

// The folder part of a path's bytes ("." for a bare name) and its last name.
void SplitPath(const QByteArray& path, QByteArray* folder, QByteArray* name)
{
    const qsizetype slash = path.lastIndexOf('/');
    *folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : path.left(slash);
    *name = path.mid(slash + 1);
}

// Where a symbolic link leads, as bytes; the path itself when it is no link or cannot be
// resolved (a dangling link is replaced by the new file, as a plain rename would).
QByteArray ResolvedTarget(const QByteArray& path)
{
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
        return path;
    char resolved[PATH_MAX];
    if (::realpath(path.constData(), resolved) == nullptr)
        return path;
    return QByteArray(resolved);
}

// Creates a new file with an unused hidden name beside `name` in `folder`; its descriptor, or -1
// with errno set.
int CreateSibling(const QByteArray& folder, const QByteArray& name, QByteArray* siblingPath)
{
    std::random_device device;
    std::mt19937 random(device());
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::uniform_int_distribution<int> pick(0, int(sizeof kLetters) - 2);
    for (int attempt = 0; attempt < 100; ++attempt) {
        QByteArray suffix(6, '\0');
        for (char& c : suffix)
            c = kLetters[pick(random)];
        // Kept within the folder's name limit even for a long name.
        *siblingPath = folder + '/' + '.' + name.left(200) + '.' + suffix;
        const int fd = ::open(siblingPath->constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

bool WriteAll(int fd, const QByteArray& contents)
{
    const char* data = contents.constData();
    qsizetype left = contents.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (written == 0) {
            errno = ENOSPC; // a write that takes nothing cannot go on
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

} // namespace

int ReplaceFileContents(const QString& path, const QByteArray& contents)
{
    const QByteArray target = ResolvedTarget(EncodeFileName(path));
    QByteArray folder, name;
    SplitPath(target, &folder, &name);
    if (name.isEmpty())
        return EISDIR;

    struct stat old {};
    const bool exists = ::stat(target.constData(), &old) == 0;
    if (!exists && errno != ENOENT)
        return errno;
    if (exists) {
        if (S_ISDIR(old.st_mode))
            return EISDIR;
        if (!S_ISREG(old.st_mode))
            return EINVAL; // a FIFO or a device is not a settings file
        if ((old.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
            return EACCES;
        if (::access(target.constData(), W_OK) != 0)
            return errno;
    }

    QByteArray sibling;
    const int fd = CreateSibling(folder, name, &sibling);
    if (fd < 0)
        return errno;
    int error = 0;
    if (exists) {
        if (::getuid() == 0 && (old.st_uid != ::getuid() || old.st_gid != ::getgid()) &&
            ::fchown(fd, old.st_uid, old.st_gid) != 0)
            error = errno;
        if (error == 0 && ::fchmod(fd, old.st_mode & 07777) != 0)
            error = errno;
    }
    if (error == 0 && !WriteAll(fd, contents))
        error = errno;
    if (error == 0 && ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && ::rename(sibling.constData(), target.constData()) != 0)
        error = errno;
    if (error != 0)
        (void)::unlink(sibling.constData());
    // The folder is not flushed: a crash right after the rename may bring back the old file, whole,
    // and a flush of a busy disk can take seconds that a logout does not have.
    return error;
}
