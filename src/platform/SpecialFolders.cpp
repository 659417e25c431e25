// Known folders and the Samba usershare list.

#include "platform/SpecialFolders.h"

#include "engine/FileNameCodec.h"

#include <pwd.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <cerrno>
#include <vector>

QString DesktopFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
}

QString HomeFolder()
{
    return QDir::homePath();
}

QString MusicFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
}

QString UserLoginName()
{
    // getpwuid_r, not getpwuid: the result must not live in a buffer that other threads share.
    const long suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
    // Starts from the size sysconf suggests, or 1024 bytes when it gives none, and doubles on
    // ERANGE while below 1 MiB. Any other error, or no entry for the user, gives an empty name.
    std::vector<char> buffer(suggested > 0 ? size_t(suggested) : size_t(1024));
    passwd entry{};
    passwd* found = nullptr;
    int error = 0;
    while ((error = getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found)) == ERANGE &&
           buffer.size() < 1024 * 1024)
        buffer.resize(buffer.size() * 2);
    if (error != 0 || !found || !found->pw_name)
        return {};
    return QString::fromLocal8Bit(found->pw_name);
}

bool PathHasPrefix(const QString& path, const QString& prefix)
{
    if (path.isEmpty() || prefix.isEmpty())
        return false;
    const QString cleanPath = QDir::cleanPath(path);
    const QString cleanPrefix = QDir::cleanPath(prefix);
    if (!cleanPath.startsWith(cleanPrefix, Qt::CaseSensitive))
        return false;
    // Cleaning drops a trailing "/", so "/srv/" and "/srv" compare alike. A cleaned prefix ends in
    // "/" only when it is "/" itself, which contains every absolute path. Otherwise the next
    // character must be "/", so "/srv/music" is not inside "/srv/mus".
    return cleanPath.size() == cleanPrefix.size() || cleanPrefix.endsWith(QLatin1Char('/')) ||
           cleanPath.at(cleanPrefix.size()) == QLatin1Char('/');
}

ShareList ShareList::Read(const QString& usershareFolder)
{
    ShareList list;
    const QDir dir(usershareFolder);
    const QStringList names = dir.entryList(QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString& name : names) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // A share file is a few short lines; a cap keeps a stray large file from being read.
        while (!file.atEnd() && file.pos() < 64 * 1024) {
            const QByteArray line = file.readLine(4096).trimmed();
            if (line.startsWith("path=")) {
                const QString path = DecodeFileName(line.mid(5));
                if (path.startsWith(QLatin1Char('/')))
                    list.m_paths.append(QDir::cleanPath(path));
                break;
            }
        }
    }
    return list;
}

bool ShareList::IsShared(const QString& path) const
{
    if (path.isEmpty())
        return false;
    // The query is cleaned the same way, so "/srv/music/" matches a share of "/srv/music". A
    // folder inside a share does not count here.
    return m_paths.contains(QDir::cleanPath(path), Qt::CaseSensitive);
}
