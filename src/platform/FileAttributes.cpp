// File attributes: the name for "hidden", statx for compressed and encrypted.

#include "platform/FileAttributes.h"

#include "engine/FileNameCodec.h"

#include <fcntl.h>
#include <sys/stat.h>

bool IsHiddenName(const QString& pathOrName)
{
    QString name = pathOrName;
    // Trailing slashes are dropped so that ".cache/" still yields ".cache"; a lone "/" is kept and
    // yields an empty name, which is not hidden.
    while (name.size() > 1 && name.endsWith(QLatin1Char('/')))
        name.chop(1);
    // Without a slash lastIndexOf gives -1, so mid(0) keeps the whole name.
    name = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
    return name.startsWith(QLatin1Char('.')) && name != QStringLiteral(".") && name != QStringLiteral("..");
}

FileAttributes ReadFileAttributes(const QString& path, bool skipStatx)
{
    FileAttributes attributes;
    attributes.hidden = IsHiddenName(path);
    // The name-based flag is filled even when statx is skipped or the path is empty.
    if (skipStatx || path.isEmpty())
        return attributes;

    struct statx stx {};
    const QByteArray native = EncodeFileName(path);
    // AT_STATX_DONT_SYNC: take what the kernel has cached instead of asking a remote server.
    if (statx(AT_FDCWD, native.constData(), AT_SYMLINK_NOFOLLOW | AT_STATX_DONT_SYNC, STATX_TYPE, &stx) != 0)
        return attributes;
    attributes.exists = true;
    attributes.isDirectory = S_ISDIR(stx.stx_mode);
    attributes.compressedKnown = (stx.stx_attributes_mask & STATX_ATTR_COMPRESSED) != 0;
    attributes.encryptedKnown = (stx.stx_attributes_mask & STATX_ATTR_ENCRYPTED) != 0;
    // A bit counts only when the mask says the file system reports it; otherwise it stays false
    // and the Known flag tells callers it is unknown.
    attributes.compressed = attributes.compressedKnown && (stx.stx_attributes & STATX_ATTR_COMPRESSED) != 0;
    attributes.encrypted = attributes.encryptedKnown && (stx.stx_attributes & STATX_ATTR_ENCRYPTED) != 0;
    return attributes;
}
