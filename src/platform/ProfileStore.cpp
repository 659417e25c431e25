#include "ProfileStore.h"

#include "ProfileFile.h"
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

namespace {

QString Key(const QString& section, const QString& entry)
{
    return section + u'/' + (entry.isEmpty() ? QLatin1String(ProfileStore::kEmptyEntryKey) : entry);
}

// The profile's contents; a missing file is an empty profile. Nothing (with the reason in
// `error`) when the file exists but cannot be read.
std::optional<ProfileFile> ReadProfile(QString* error = nullptr)
{
    const QString path = ProfileStore::FilePath();
    QFile file(path);
    if (!file.exists())
        return ProfileFile();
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
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Tessaloom Corporation/") + QFileInfo(QCoreApplication::applicationFilePath()).baseName() +
           QStringLiteral(".conf");
}

template <typename Change>
bool ProfileStore::Write(const Change& change)
{
    const QString path = FilePath();
    const auto fail = [&](const QString& reason) {
        m_error = path + QStringLiteral(": ") + reason;
        return false;
    };
    std::error_code made;
    std::filesystem::create_directories(EncodeFileName(QFileInfo(path).absolutePath()).toStdString(), made);
    if (made)
        return fail(QString::fromStdString(made.message()));
    QString unread;
    std::optional<ProfileFile> profile = ReadProfile(&unread);
    if (!profile)
        return fail(unread); // never overwritten unseen
    change(*profile);
    if (const int error = ReplaceFileContents(path, profile->Serialize()); error != 0)
        return fail(SystemErrorText(error));
    return true;
}

std::optional<QByteArray> ProfileStore::ReadBinary(const QString& section, const QString& entry) const
{
    const std::optional<ProfileFile> profile = ReadProfile();
    return profile ? profile->Binary(Key(section, entry)) : std::nullopt;
}

bool ProfileStore::WriteBinary(const QString& section, const QString& entry, const QByteArray& value)
{
    return Write([&](ProfileFile& profile) { profile.SetBinary(Key(section, entry), value); });
}

std::optional<int> ProfileStore::ReadInt(const QString& section, const QString& entry) const
{
    const std::optional<ProfileFile> profile = ReadProfile();
    return profile ? profile->Int(Key(section, entry)) : std::nullopt;
}

bool ProfileStore::WriteInt(const QString& section, const QString& entry, int value)
{
    return Write([&](ProfileFile& profile) { profile.SetInt(Key(section, entry), value); });
}
