/*
 * Reads a folder once through an opened directory descriptor, keeping folders and symbolic links
 * that lead to folders, and hands each to a callback that may stop the walk. ListSubFolders
 * collects them all and tells an unreadable folder (nullopt) from an empty one; HasSubFolder stops
 * at the first. Link targets are made absolute relative to the folder, and a target the network
 * test places on a network mount is never stat'ed.
 */
#include "platform/FolderListing.h"

#include "engine/FileNameCodec.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <cerrno>
#include <climits>
#include <memory>

namespace {

// Deleter for the unique_ptr; closedir also closes the descriptor the DIR was opened on.
struct DirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};

// The link's target as an absolute, cleaned path, without following it any further.
QString LinkTarget(int dirFd, const char* entry, const QString& folder)
{
    char buffer[PATH_MAX];
    const ssize_t length = readlinkat(dirFd, entry, buffer, sizeof buffer);
    // readlinkat does not add a terminating null, and a result that fills the whole buffer may be
    // cut short, so both cases are treated as unreadable.
    if (length <= 0 || size_t(length) >= sizeof buffer)
        return {};
    QString target = DecodeFileName(QByteArray(buffer, int(length)));
    if (!target.startsWith(QLatin1Char('/')))
        target = folder + QLatin1Char('/') + target;
    return QDir::cleanPath(target);
}

// Calls found for each visible sub-folder until it returns false; false when the folder cannot
// be read (or reading it fails part way).
bool ForEachSubFolder(const QString& folder, const NetworkMountTest& onNetwork,
                      const std::function<bool(SubFolder&&)>& found)
{
    const QByteArray native = EncodeFileName(folder);
    const int fd = open(native.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    std::unique_ptr<DIR, DirCloser> dir(fdopendir(fd));
    if (!dir) {
        // fdopendir failed, so no DIR owns the descriptor and it must be closed here.
        close(fd);
        return false;
    }
    const int dirFd = dirfd(dir.get());
    // readdir returns null at the end and on an error; only errno tells them apart.
    for (errno = 0;; errno = 0) {
        const dirent* entry = readdir(dir.get());
        if (entry == nullptr)
            return errno == 0;
        // Every dot name is skipped, which covers hidden entries as well as "." and "..".
        if (entry->d_name[0] == '.')
            continue; // hidden, and "." and ".."
        unsigned char type = entry->d_type;
        // Some file systems leave d_type unknown; an fstatat without following links supplies the
        // type, and an entry that cannot be stat'ed is skipped.
        if (type == DT_UNKNOWN) {
            struct stat st {};
            if (fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISLNK(st.st_mode) ? DT_LNK : DT_REG;
        }
        if (type != DT_DIR && type != DT_LNK)
            continue;
        SubFolder sub;
        sub.name = DecodeFileName(entry->d_name);
        if (type == DT_LNK) {
            const QString target = LinkTarget(dirFd, entry->d_name, folder);
            if (target.isEmpty())
                continue;
            sub.symLink = true;
            if (onNetwork && onNetwork(target)) {
                sub.onNetwork = true;
            } else {
                struct stat st {};
                // This stat follows the link, so it drops dangling links and links to non-folders;
                // it is skipped for network targets so that a dead server cannot block the walk.
                if (fstatat(dirFd, entry->d_name, &st, 0) != 0 || !S_ISDIR(st.st_mode))
                    continue;
            }
        }
        // A stop requested by the callback still counts as a successful read.
        if (!found(std::move(sub)))
            return true;
    }
}

} // namespace

std::optional<std::vector<SubFolder>> ListSubFolders(const QString& folder, const NetworkMountTest& onNetwork)
{
    std::vector<SubFolder> subFolders;
    const bool read = ForEachSubFolder(folder, onNetwork, [&](SubFolder&& sub) {
        subFolders.push_back(std::move(sub));
        return true;
    });
    if (!read)
        return std::nullopt;
    return subFolders;
}

bool HasSubFolder(const QString& folder, const NetworkMountTest& onNetwork)
{
    bool any = false;
    // The result is ignored, so an unreadable folder reads as having no sub-folder.
    ForEachSubFolder(folder, onNetwork, [&](SubFolder&&) {
        any = true;
        return false;
    });
    return any;
}
