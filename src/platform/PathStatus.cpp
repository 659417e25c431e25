// stat, lstat and access on a path's real bytes.

#include "platform/PathStatus.h"

#include "engine/FileNameCodec.h"

#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

PathStatus PathStatusOf(const QString& path, bool followLinks)
{
    PathStatus status;
    if (path.isEmpty()) {
        status.error = ENOENT; // as stat("") says
        return status;
    }
    const QByteArray native = EncodeFileName(path);
    struct stat st {};
    if ((followLinks ? ::stat(native.constData(), &st) : ::lstat(native.constData(), &st)) != 0) {
        // errno is read right after the failed call, before any other call can change it.
        status.error = errno;
        return status;
    }
    status.exists = true;
    status.isDirectory = S_ISDIR(st.st_mode);
    status.isFile = S_ISREG(st.st_mode);
    status.isSymLink = S_ISLNK(st.st_mode);
    // Two paths with equal device numbers lie on the same file system; 0 stays only when the call
    // failed.
    status.device = quint64(st.st_dev);
    return status;
}

bool CanEnterFolder(const QString& path)
{
    // access checks the real user id, not the effective one; an empty path is refused before any
    // call to the system.
    return !path.isEmpty() && ::access(EncodeFileName(path).constData(), R_OK | X_OK) == 0;
}
