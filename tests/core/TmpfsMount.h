#pragma once
// A tmpfs mounted on a folder for the lifetime of the object, to give a test a small disk of its
// own: full after a few pages, or read-only. Unmounted again even when the test fails. Needs
// root (CI runs as root); Error() says why not otherwise, and the test skips.

#include <QDir>
#include <QFile>
#include <QString>

#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <cerrno>
#include <cstdint>
#include <cstring>

class TmpfsMount {
public:
    TmpfsMount(const QString& folder, const char* options) : m_folder(QFile::encodeName(folder)), m_options(options)
    {
        QDir().mkpath(folder);
        if (::geteuid() != 0)
            m_error = QStringLiteral("needs root");
        else if (::mount("tmpfs", m_folder.constData(), "tmpfs", 0, options) != 0)
            m_error = QString::fromLocal8Bit(std::strerror(errno));
    }
    ~TmpfsMount()
    {
        if (m_error.isEmpty())
            ::umount2(m_folder.constData(), MNT_DETACH);
    }
    TmpfsMount(const TmpfsMount&) = delete;
    TmpfsMount& operator=(const TmpfsMount&) = delete;

    // Empty when mounted, else why not.
    QString Error() const { return m_error; }

    // Fills the file system with one file until exactly `pages` pages are left; false when that
    // could not be arranged.
    bool LeaveFreePages(std::uint64_t pages) const
    {
        struct statvfs fs {};
        if (::statvfs(m_folder.constData(), &fs) != 0 || fs.f_bavail < pages)
            return false;
        QFile filler(QString::fromLocal8Bit(m_folder) + QStringLiteral("/filler"));
        if (!filler.open(QIODevice::WriteOnly) ||
            filler.write(QByteArray(qsizetype((fs.f_bavail - pages) * fs.f_bsize), 'f')) < 0)
            return false;
        filler.close();
        return ::statvfs(m_folder.constData(), &fs) == 0 && fs.f_bavail == pages;
    }

    // Makes the whole file system read-only (or writable again).
    bool SetReadOnly(bool readOnly) const
    {
        const unsigned long flags = MS_REMOUNT | (readOnly ? MS_RDONLY : 0);
        return ::mount("tmpfs", m_folder.constData(), "tmpfs", flags, m_options) == 0;
    }

private:
    QByteArray m_folder;
    const char* m_options;
    QString m_error;
};
