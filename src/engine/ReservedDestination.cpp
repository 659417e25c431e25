#include "ReservedDestination.h"

#include "DestinationFile.h"
#include "FileNameCodec.h"
#include "SystemFiles.h"

#include <QCryptographicHash>
#include <QRegularExpression>

#include <cerrno>

namespace {

// Above this many numbered names something is wrong with the folder.
constexpr int kMaxNumberedNames = 100000;
// A temporary file that vanishes between its creation and its lock was taken by another
// writer's clean-up for a leftover; after this many such turns something else is going on.
constexpr int kMaxRaces = 100;

const QLatin1String kTemporaryPrefix(".quillvane-");
const QLatin1String kTemporarySuffix(".mp3.part");

// `name` in `folder`, with exactly one separator.
QString InFolder(const QString& folder, const QString& name)
{
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

// Removes the temporary file at `path` when no writer holds it: true when it is gone
// afterwards (removed here, or already gone), false while a writer holds it or it cannot be
// told (a file system without locks keeps it).
bool RemoveIfAbandoned(const QString& path)
{
    const int fd = OpenExistingForLock(path);
    if (fd < 0)
        return errno == ENOENT;
    bool removed = false;
    // Holding its lock, and finding it still under its name, it is ours to remove: no writer
    // can be writing it, and no other file can have taken its name meanwhile.
    if (TryLockFile(fd) == 0 && PathIsOpenFile(path, fd))
        removed = RemoveFile(path);
    (void)CloseDescriptor(fd);
    return removed;
}

} // namespace

QString TemporaryPathFor(const QString& finalPath)
{
    const QString folder = FolderOfPath(finalPath);
    const QString name = finalPath.mid(finalPath.lastIndexOf(u'/') + 1);
    const QByteArray digest = QCryptographicHash::hash(EncodeFileName(name), QCryptographicHash::Sha256);
    const QString temporary = kTemporaryPrefix + QString::fromLatin1(digest.left(8).toHex()) + kTemporarySuffix;
    return folder.isEmpty() ? temporary : InFolder(folder, temporary);
}

bool IsTemporaryMp3Name(const QString& name)
{
    static const QRegularExpression pattern(QStringLiteral("^\\.quillvane-[0-9a-f]{16}\\.mp3\\.part$"));
    return pattern.match(name).hasMatch();
}

int RemoveAbandonedTemporaryFiles(const QString& folder)
{
    QList<FolderEntry> entries;
    (void)ListFolder(folder, &entries); // what could be read is cleared; the rest stays
    int removed = 0;
    for (const FolderEntry& entry : entries) {
        if (entry.kind != FileKind::Regular || entry.symLink || !IsTemporaryMp3Name(entry.name))
            continue;
        const QString path = InFolder(folder, entry.name);
        if (NameTaken(path) && RemoveIfAbandoned(path))
            ++removed;
    }
    return removed;
}

ReservedDestination::ReservedDestination(QString requested, int number, int maxNameBytes)
    : m_requested(std::move(requested)), m_number(number), m_maxNameBytes(maxNameBytes)
{
}

std::unique_ptr<ReservedDestination> ReservedDestination::Reserve(const QString& path, int* error)
{
    const int maxNameBytes = NameLimitIn(FolderOfPath(path));
    int races = 0;
    int n = 1;
    while (n <= kMaxNumberedNames) {
        const QString candidate = NumberedPath(path, n, maxNameBytes);
        if (NameTaken(candidate)) {
            ++n;
            continue;
        }
        const QString temporary = TemporaryPathFor(candidate);
        const int fd = CreateNewFileDescriptor(temporary);
        if (fd < 0) {
            if (errno != EEXIST) {
                *error = errno;
                return nullptr;
            }
            // Another writer is writing that name, or one that died left its temporary file.
            if (RemoveIfAbandoned(temporary) && ++races < kMaxRaces)
                continue;
            ++n;
            continue;
        }
        // Locked and still under its name, or another writer's clean-up took it for a leftover
        // in the moment before the lock: then make it again. A file system without locks
        // leaves it unlocked, which only that clean-up could mistake.
        const int lock = TryLockFile(fd);
        if ((lock == EWOULDBLOCK || !PathIsOpenFile(temporary, fd)) && ++races < kMaxRaces) {
            (void)CloseDescriptor(fd);
            continue;
        }
        // The final name may have been taken meanwhile by a writer that does not reserve.
        if (NameTaken(candidate)) {
            (void)RemoveFile(temporary);
            (void)CloseDescriptor(fd);
            ++n;
            continue;
        }
        std::unique_ptr<ReservedDestination> reserved(new ReservedDestination(path, n, maxNameBytes));
        reserved->m_final = candidate;
        reserved->m_temporary = temporary;
        reserved->m_fd = fd;
        return reserved;
    }
    *error = EEXIST;
    return nullptr;
}

ReservedDestination::~ReservedDestination()
{
    (void)Discard();
    if (m_fd >= 0)
        (void)CloseDescriptor(m_fd);
}

std::FILE* ReservedDestination::OpenStream() const
{
    if (m_fd < 0) {
        errno = EBADF;
        return nullptr;
    }
    return StreamOnDuplicate(m_fd);
}

int ReservedDestination::SetModificationTime(const FileTime& time) const
{
    if (m_fd < 0)
        return EBADF;
    return ::SetModificationTime(m_fd, time);
}

int ReservedDestination::Publish()
{
    if (m_published)
        return 0;
    if (m_fd < 0 || m_removed)
        return ENOENT;
    if (const int error = SyncFileData(m_fd); error != 0)
        return error;
    for (;;) {
        const int error = RenameExclusive(m_temporary, m_final);
        if (error == 0)
            break;
        if (error != EEXIST || m_number >= kMaxNumberedNames)
            return error;
        m_final = NumberedPath(m_requested, ++m_number, m_maxNameBytes);
    }
    m_published = true;
    // The lock goes with the descriptor; the file has its final name already.
    (void)CloseDescriptor(m_fd);
    m_fd = -1;
    return 0;
}

bool ReservedDestination::Discard()
{
    if (m_published || m_removed || m_fd < 0)
        return m_removed;
    // Only the file this object made: never one that took its name after a clean-up.
    m_removed = PathIsOpenFile(m_temporary, m_fd) ? RemoveFile(m_temporary) : true;
    return m_removed;
}
