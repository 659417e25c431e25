/*
 * Builds MP3 destination names and folders: NumberedPath makes the n-th candidate name, shortened
 * by FitStem to fit the byte limit that NameLimitIn derives from the folder and PATH_MAX;
 * PreviewUniquePath walks candidates from 1 until one is free on disk and not in a taken set.
 * CreateFolderTree creates missing parents recursively, and FolderCreationError follows the same
 * checks without creating anything.
 */
#include "DestinationFile.h"

#include "FileNameCodec.h"
#include "SystemFiles.h"

#include <QSet>

#include <algorithm>
#include <cerrno>
#include <climits>

namespace {

// Above this many numbered names something is wrong with the folder.
constexpr int kMaxNumberedNames = 100000;

// `stem` shortened by whole code points until its bytes, with `rest`, fit `maxBytes`.
QString FitStem(QString stem, const QString& rest, int maxBytes)
{
    const qsizetype restBytes = EncodeFileName(rest).size();
    // Measures encoded bytes, not characters, since escaped bytes and multi-byte characters make
    // the two differ; an empty stem ends the loop even if rest alone is too long.
    while (!stem.isEmpty() && EncodeFileName(stem).size() + restBytes > maxBytes) {
        stem.chop(1);
        if (!stem.isEmpty() && stem.back().isHighSurrogate())
            stem.chop(1); // never half of a surrogate pair
    }
    return stem;
}

} // namespace

QString FolderOfPath(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash < 0)
        return QString();
    return slash == 0 ? QStringLiteral("/") : path.left(slash);
}

QString NumberedPath(const QString& path, int n, int maxNameBytes)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    const QString name = path.mid(slash + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString stem = dot >= 0 ? name.left(dot) : name;
    // The number goes before the extension: "song.mp3" with n 2 becomes "song (2).mp3"; a name
    // without a dot gets the suffix at its end.
    const QString rest = (n > 1 ? QStringLiteral(" (%1)").arg(n) : QString()) + (dot >= 0 ? name.mid(dot) : QString());
    if (n == 1 && EncodeFileName(name).size() <= maxNameBytes)
        return path;
    return path.left(slash + 1) + FitStem(stem, rest, maxNameBytes) + rest;
}

int NameLimitIn(const QString& folder)
{
    const qsizetype folderBytes = EncodeFileName(folder).size();
    // Room left after the folder, a separating slash unless it ends in one, and the terminator;
    // clamped to 0 when the folder alone fills it.
    const qsizetype pathRoom = PATH_MAX - 1 - folderBytes - (folder.endsWith(u'/') ? 0 : 1);
    return int(std::clamp<qsizetype>(pathRoom, 0, MaxNameBytes(folder)));
}

QString PreviewUniquePath(const QString& path, const QSet<QString>* taken)
{
    const int maxNameBytes = NameLimitIn(FolderOfPath(path));
    for (int n = 1; n <= kMaxNumberedNames; ++n) {
        const QString candidate = NumberedPath(path, n, maxNameBytes);
        if (!NameTaken(candidate) && !(taken && taken->contains(candidate)))
            return candidate;
    }
    // Empty when every numbered name up to the limit is taken.
    return {};
}

bool CreateFolderTree(const QString& folder)
{
    const FileStatus status = StatPath(folder);
    if (status.kind == FileKind::Folder)
        return true;
    if (status.kind != FileKind::Missing) {
        errno = ENOTDIR;
        return false;
    }
    if (status.error != ENOENT) {
        errno = status.error;
        return false;
    }
    // A relative path's first folder has the working folder as its parent, which exists.
    const QString parent = FolderOfPath(folder);
    // A path whose parent is itself (the root "/") cannot be created when missing.
    if (parent == folder) {
        errno = ENOENT;
        return false;
    }
    if (!parent.isEmpty() && !CreateFolderTree(parent))
        return false;
    // Another process may create it in between: that is as good.
    if (MakeFolder(folder) || errno == EEXIST) {
        if (StatPath(folder).kind == FileKind::Folder)
            return true;
        errno = ENOTDIR;
    }
    return false;
}

int FolderCreationError(const QString& folder)
{
    const FileStatus status = StatPath(folder);
    if (status.kind == FileKind::Folder)
        return 0;
    if (status.kind != FileKind::Missing)
        return ENOTDIR;
    if (status.error != ENOENT)
        return status.error;
    const QString parent = FolderOfPath(folder);
    if (parent == folder)
        return ENOENT;
    return parent.isEmpty() ? 0 : FolderCreationError(parent);
}
