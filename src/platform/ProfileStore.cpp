/*
 * Keeps the profile file in step with reads and writes. Each read parses the file anew. Each write
 * goes through Write, which reads the file, applies one change to the parsed ProfileFile and
 * replaces the file with the serialized result. Between BeginBatch and Commit, m_batch holds the
 * parsed profile instead: reads and writes use it, and Commit hands all of it to Write at once.
 * Fail records each failure in m_error, prefixed with the file's path.
 */
#include "ProfileStore.h"

#include "engine/FileNameCodec.h"
#include "engine/FileReplace.h"
#include "engine/SystemFiles.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <utility>

namespace {

QString Key(const QString& section, const QString& entry)
{
    // An empty entry name is stored under kEmptyEntryKey, so ("Main", "") becomes
    // "Main/PlacementKind".
    return section + u'/' + (entry.isEmpty() ? QLatin1String(ProfileStore::kEmptyEntryKey) : entry);
}

// The profile's contents; a missing file is an empty profile. Nothing (with the reason in
// `error`) when the file exists but cannot be read.
std::optional<ProfileFile> ReadProfile(QString* error = nullptr)
{
    const QString path = ProfileStore::FilePath();
    QFile file(path);
    // A missing file is not an error; the first write then creates it from an empty profile.
    if (!file.exists())
        return ProfileFile();
    // A folder or any other non-file at the path is refused before it is opened.
    if (!QFileInfo(path).isFile()) {
        if (error)
            *error = SystemErrorText(kErrorNotRegularFile);
        return std::nullopt;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = file.errorString();
        return std::nullopt;
    }
    return ProfileFile::Parse(bytes);
}

} // namespace

QString ProfileStore::FilePath()
{
    // The file sits in a folder under the user's configuration location and is named after the
    // executable's base name: a program file ".../viewer" uses "viewer.conf".
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Tessaloom Corporation/") + QFileInfo(QCoreApplication::applicationFilePath()).baseName() +
           QStringLiteral(".conf");
}

bool ProfileStore::Fail(const QString& reason)
{
    m_error = FilePath() + QStringLiteral(": ") + reason;
    return false;
}

void ProfileStore::BeginBatch()
{
    m_batching = true;
    m_batchError.clear();
    // The snapshot is taken now. If the file cannot be read, m_batch stays empty, later writes are
    // dropped, and Commit fails with this reason.
    m_batch = ReadProfile(&m_batchError);
}

bool ProfileStore::Commit()
{
    if (!m_batching)
        return true;
    m_batching = false;
    // The batch state is cleared before writing. Write below therefore takes its non-batch path,
    // and a failed Commit still ends the batch.
    std::optional<ProfileFile> batch = std::exchange(m_batch, std::nullopt);
    if (!batch)
        return Fail(m_batchError); // never overwritten unseen
    // The read inside Write still refuses an unreadable file. Otherwise the file then holds the
    // batch's whole profile.
    return Write([&](ProfileFile& profile) { profile = std::move(*batch); });
}

template <typename Change>
bool ProfileStore::Write(const Change& change)
{
    if (m_batching) {
        // Without a snapshot the change is dropped, yet true is returned; Commit reports the
        // failure.
        if (m_batch)
            change(*m_batch);
        return true;
    }
    const QString path = FilePath();
    std::error_code made;
    // Parent folders are created first, so a first write into a fresh configuration location
    // succeeds. EncodeFileName gives the bytes the path has on disk.
    std::filesystem::create_directories(EncodeFileName(QFileInfo(path).absolutePath()).toStdString(), made);
    if (made)
        return Fail(QString::fromStdString(made.message()));
    QString unread;
    std::optional<ProfileFile> profile = ReadProfile(&unread);
    if (!profile)
        return Fail(unread); // never overwritten unseen
    change(*profile);
    if (const int error = ReplaceFileContents(path, profile->Serialize()); error != 0)
        return Fail(SystemErrorText(error));
    return true;
}

std::optional<QByteArray> ProfileStore::ReadBinary(const QString& section, const QString& entry) const
{
    // The batch is copied for the read, so reading never changes it.
    const std::optional<ProfileFile> profile = m_batching ? m_batch : ReadProfile();
    return profile ? profile->Binary(Key(section, entry)) : std::nullopt;
}

bool ProfileStore::WriteBinary(const QString& section, const QString& entry, const QByteArray& value)
{
    return Write([&](ProfileFile& profile) { profile.SetBinary(Key(section, entry), value); });
}

std::optional<int> ProfileStore::ReadInt(const QString& section, const QString& entry) const
{
    const std::optional<ProfileFile> profile = m_batching ? m_batch : ReadProfile();
    return profile ? profile->Int(Key(section, entry)) : std::nullopt;
}

bool ProfileStore::WriteInt(const QString& section, const QString& entry, int value)
{
    return Write([&](ProfileFile& profile) { profile.SetInt(Key(section, entry), value); });
}
