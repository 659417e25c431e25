#include "SystemFiles.h"

#include "FileNameCodec.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <climits>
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
        const int error = errno;
        ::close(fd);
        errno = error;
    }
    return file;
}

// Creates the file exclusively; O_EXCL also refuses a dangling symbolic link.
int CreateExclusive(const QString& path)
{
    return ::open(EncodeFileName(path).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
}

} // namespace

FileStatus StatPath(const QString& path)
{
    const QByteArray name = EncodeFileName(path);
    FileStatus status;
    struct stat st {};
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
    status.modifiedMs = std::int64_t(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
    return status;
}

bool NameTaken(const QString& path)
{
    struct stat st {};
    return ::lstat(EncodeFileName(path).constData(), &st) == 0;
}

int OpenRegularFile(const QString& path)
{
    const QByteArray name = EncodeFileName(path);
    // O_NONBLOCK: a FIFO put in the file's place after the check below still cannot block.
    struct stat st {};
    if (::stat(name.constData(), &st) != 0)
        return -1;
    if (!S_ISREG(st.st_mode)) {
        errno = kErrorNotRegularFile;
        return -1;
    }
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return -1;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = kErrorNotRegularFile;
        return -1;
    }
    return fd;
}

std::FILE* OpenRegularReadStream(const QString& path)
{
    return StreamOf(OpenRegularFile(path), "rb");
}

void CloseFile(int fd)
{
    if (fd >= 0)
        (void)::close(fd);
}

bool CreateNewFile(const QString& path)
{
    const int fd = CreateExclusive(path);
    if (fd < 0)
        return false;
    (void)::close(fd); // nothing was written: a failed close loses nothing
    return true;
}

std::FILE* CreateNewFileStream(const QString& path)
{
    const int fd = CreateExclusive(path);
    std::FILE* file = StreamOf(fd, "w+b");
    if (fd >= 0 && !file) {
        const int error = errno;
        ::unlink(EncodeFileName(path).constData()); // created above, still empty
        errno = error;
    }
    return file;
}

std::FILE* OpenExistingFileStream(const QString& path)
{
    const int fd = ::open(EncodeFileName(path).constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    return StreamOf(fd, "r+b");
}

bool RemoveFile(const QString& path)
{
    return ::unlink(EncodeFileName(path).constData()) == 0;
}

bool MakeFolder(const QString& path)
{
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
        if (stop && stop()) {
            error = ECANCELED;
            break;
        }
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
    while (!existing.isEmpty()) {
        errno = 0;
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
    while (!::getcwd(buffer.data(), buffer.size())) {
        if (errno != ERANGE)
            return {};
        buffer.resize(buffer.size() * 2);
    }
    return DecodeFileName(buffer.data());
}

QString SystemErrorText(int error)
{
    if (error == kErrorNotRegularFile)
        return QStringLiteral("Not a regular file");
    return QString::fromLocal8Bit(std::strerror(error));
}
