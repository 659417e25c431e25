// Folder operations on Linux: QDesktopServices, the FileManager1 D-Bus interface, the freedesktop
// trash, and plain system calls for delete, rename and mkdir.

#include "platform/ShellOperations.h"

#include "engine/FileNameCodec.h"

#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <cerrno>
#include <cstdio>

namespace {

ShellResult FromErrno(int error)
{
    ShellResult result;
    result.sysError = error;
    switch (error) {
    case EEXIST:
    case ENOTEMPTY: result.error = ShellError::TargetExists; break;
    case ENOENT:
    case ENOTDIR: result.error = ShellError::NotFound; break;
    case EACCES:
    case EPERM:
    case EROFS: result.error = ShellError::PermissionDenied; break;
    default: result.error = ShellError::Failed; break;
    }
    return result;
}

ShellResult Success(const QString& path)
{
    ShellResult result;
    result.path = path;
    return result;
}

ShellResult Failure(ShellError error)
{
    ShellResult result;
    result.error = error;
    return result;
}

// A folder, or a link to one.
bool IsExistingFolder(const QString& path)
{
    struct stat st {};
    return !path.isEmpty() && stat(EncodeFileName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The path of name inside folder (plain string work: the names may hold escaped bytes).
QString ChildPath(const QString& folder, const QString& name)
{
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

// The first error of the running removal walk (nftw's callback has no context of its own).
thread_local int t_removeError = 0;

// Removes one entry of a depth-first walk: folders after their contents, everything else
// (links included) by unlink. Goes on after a failure, so that as much as possible is removed.
int RemoveWalkedEntry(const char* path, const struct stat*, int type, struct FTW*)
{
    const bool folder = type == FTW_DP || type == FTW_DNR;
    if ((folder ? rmdir(path) : unlink(path)) != 0 && t_removeError == 0)
        t_removeError = errno;
    return 0;
}

} // namespace

QString LocalFileUri(const QString& path)
{
    if (!HasEscapedBytes(path))
        return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
    return QStringLiteral("file://") + QString::fromLatin1(EncodeFileName(path).toPercentEncoding("/"));
}

bool OpenWithDesktop(const QString& path)
{
    if (path.isEmpty())
        return false;
    if (!HasEscapedBytes(path))
        return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    return QProcess::startDetached(QStringLiteral("xdg-open"), {LocalFileUri(path)});
}

void ShowProperties(const QStringList& paths, std::function<void(const QString& reason)> failed)
{
    if (paths.isEmpty())
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        if (failed)
            failed(QCoreApplication::translate("ShellOperations", "there is no session bus"));
        return;
    }
    QStringList urls;
    for (const QString& path : paths)
        urls.append(LocalFileUri(path));
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItemProperties"));
    call << urls << QString();
    // Asynchronous: a file manager that is activatable but hangs must not stall the GUI thread.
    const QDBusPendingCall pending = bus.asyncCall(call);
    if (!failed)
        return;
    auto* watcher = new QDBusPendingCallWatcher(pending);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [watcher, failed = std::move(failed)] {
        watcher->deleteLater();
        if (watcher->isError())
            failed(watcher->error().message());
    });
}

ShellResult MoveToTrash(const QString& path)
{
    if (path.isEmpty())
        return Failure(ShellError::NotFound);
    struct stat st {};
    if (lstat(EncodeFileName(path).constData(), &st) != 0)
        return FromErrno(errno);
    // QFile::moveToTrash encodes the path with QFile::encodeName, which turns such bytes into "?":
    // it would trash another item, or none.
    if (HasEscapedBytes(path))
        return Failure(ShellError::UnsupportedName);
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (dataHome.isEmpty() || !QDir().mkpath(dataHome))
        return Failure(ShellError::TrashUnavailable);
    QString inTrash;
    if (!QFile::moveToTrash(path, &inTrash))
        return Failure(ShellError::TrashUnavailable);
    if (QDir::isRelativePath(inTrash)) {
        ShellResult result = Failure(ShellError::TrashUnavailable);
        result.path = inTrash;
        return result;
    }
    return Success(inTrash);
}

ShellResult DeletePermanently(const QString& path)
{
    if (path.isEmpty())
        return Failure(ShellError::NotFound);
    const QByteArray native = EncodeFileName(path);
    struct stat st {};
    if (lstat(native.constData(), &st) != 0)
        return FromErrno(errno);
    if (!S_ISDIR(st.st_mode)) {
        // A file or a symbolic link (to a folder too): unlink removes the entry itself.
        if (unlink(native.constData()) != 0)
            return FromErrno(errno);
        return Success(path);
    }
    // Depth first, on the entries' own bytes; FTW_PHYS: links are removed, never followed;
    // FTW_MOUNT: a file system mounted inside is left alone (its mount point then stays).
    t_removeError = 0;
    const int walked = nftw(native.constData(), &RemoveWalkedEntry, 32, FTW_DEPTH | FTW_PHYS | FTW_MOUNT);
    const int error = walked != 0 ? errno : t_removeError;
    if (lstat(native.constData(), &st) == 0 || errno != ENOENT) {
        // Part of the folder may be gone already; the caller re-reads what is left.
        ShellResult result = Failure(error == EACCES || error == EPERM || error == EROFS ? ShellError::PermissionDenied
                                                                                         : ShellError::Failed);
        result.sysError = error;
        return result;
    }
    return Success(path);
}

bool IsValidItemName(const QString& name)
{
    return !name.isEmpty() && name != QStringLiteral(".") && name != QStringLiteral("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QChar(u'\0'));
}

ShellResult RenameNoReplace(const QString& from, const QString& newName)
{
    if (!IsValidItemName(newName))
        return Failure(ShellError::InvalidName);
    if (from.isEmpty())
        return Failure(ShellError::NotFound);
    const qsizetype slash = from.lastIndexOf(QLatin1Char('/'));
    const QString folder = slash < 0 ? QStringLiteral(".") : slash == 0 ? QStringLiteral("/") : from.left(slash);
    const QString target = ChildPath(folder, newName);
    const QByteArray nativeFrom = EncodeFileName(from);
    const QByteArray nativeTo = EncodeFileName(target);
    struct stat st {};
    if (lstat(nativeFrom.constData(), &st) != 0)
        return FromErrno(errno);
    if (from.mid(slash + 1) == newName)
        return Success(from);

    if (renameat2(AT_FDCWD, nativeFrom.constData(), AT_FDCWD, nativeTo.constData(), RENAME_NOREPLACE) == 0)
        return Success(target);
    const int error = errno;
    if (error != EINVAL && error != ENOSYS && error != EOPNOTSUPP)
        return FromErrno(error);

    // The file system has no RENAME_NOREPLACE (some network and FUSE ones). For a file, a hard
    // link claims the name atomically; a folder can only be checked and then renamed.
    if (!S_ISDIR(st.st_mode)) {
        if (link(nativeFrom.constData(), nativeTo.constData()) == 0) {
            if (unlink(nativeFrom.constData()) != 0) {
                const int unlinkError = errno;
                if (unlink(nativeTo.constData()) != 0)
                    return FromErrno(errno);
                return FromErrno(unlinkError);
            }
            return Success(target);
        }
        if (errno == EEXIST)
            return FromErrno(EEXIST);
    }
    struct stat targetStat {};
    if (lstat(nativeTo.constData(), &targetStat) == 0)
        return FromErrno(EEXIST);
    if (errno != ENOENT)
        return FromErrno(errno);
    if (rename(nativeFrom.constData(), nativeTo.constData()) != 0)
        return FromErrno(errno);
    return Success(target);
}

ShellResult CreateUniqueFolder(const QString& parent)
{
    if (!IsExistingFolder(parent))
        return Failure(ShellError::NotFound);
    constexpr int kMaxTries = 10000;
    for (int n = 1; n <= kMaxTries; ++n) {
        const QString name = n == 1 ? QCoreApplication::translate("ShellOperations", "New Folder")
                                    : QCoreApplication::translate("ShellOperations", "New Folder (%1)").arg(n);
        const QString path = ChildPath(parent, name);
        if (mkdir(EncodeFileName(path).constData(), 0777) == 0)
            return Success(path);
        if (errno != EEXIST)
            return FromErrno(errno);
    }
    return FromErrno(EEXIST);
}

ShellResult CreateNamedFolder(const QString& parent, const QString& name)
{
    if (!IsValidItemName(name))
        return Failure(ShellError::InvalidName);
    if (!IsExistingFolder(parent))
        return Failure(ShellError::NotFound);
    const QString path = ChildPath(parent, name);
    if (mkdir(EncodeFileName(path).constData(), 0777) != 0)
        return FromErrno(errno);
    return Success(path);
}

QString ShellErrorText(const ShellResult& result)
{
    switch (result.error) {
    case ShellError::None: return QCoreApplication::translate("ShellOperations", "no error");
    case ShellError::InvalidName:
        return QCoreApplication::translate("ShellOperations", "the name is empty, \".\", \"..\" or contains \"/\"");
    case ShellError::TargetExists:
        return QCoreApplication::translate("ShellOperations", "an item of that name already exists");
    case ShellError::NotFound: return QCoreApplication::translate("ShellOperations", "it no longer exists");
    case ShellError::PermissionDenied: return QCoreApplication::translate("ShellOperations", "permission denied");
    case ShellError::TrashUnavailable:
        return QCoreApplication::translate("ShellOperations", "there is no Trash for this location");
    case ShellError::UnsupportedName:
        return QCoreApplication::translate(
            "ShellOperations", "its path holds a name that is not valid UTF-8, which the Trash cannot take");
    case ShellError::Failed: break;
    }
    return result.sysError != 0 ? qt_error_string(result.sysError)
                                : QCoreApplication::translate("ShellOperations", "the operation failed");
}
