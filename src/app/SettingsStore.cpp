/*
 * Maps ConversionSettings to and from the keys of Config.ini and prepares that file at start-up.
 * LoadSettings reads each key as text, takes its leading number with ParseLeadingInt, and lets
 * ReadIndex or ReadFlag replace anything missing or out of range with the field's default, so a
 * hand-edited file cannot put an index outside its table. SaveSettings loads the existing file
 * before writing its own keys, so any other keys in it are kept. PrepareSettingsFile runs at
 * start-up: it sets the default output folder, makes the settings folder, then either loads the
 * file or creates it empty.
 */
#include "SettingsStore.h"

#include "IniFile.h"
#include "batch/NamePattern.h"
#include "engine/FileNameCodec.h"
#include "engine/NumberText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <filesystem>
#include <optional>

namespace {

// These strings are the section and key names in existing Config.ini files; renaming one makes
// LoadSettings miss the old value and fall back to the default.
const QString kOutputSection = QStringLiteral("OUTPUT");
const QString kMp3Section = QStringLiteral("MP3");
const QString kSameAsSourceKey = QStringLiteral("SameAsSrc");
const QString kOutputFolderKey = QStringLiteral("DesDir");
const QString kLastFolderKey = QStringLiteral("LastDir");
const QString kBitrateKey = QStringLiteral("LameBits");
const QString kChannelModeKey = QStringLiteral("LameChannel");
const QString kSampleRateKey = QStringLiteral("Freq");
const QString kId3v2VersionKey = QStringLiteral("Id3v2Version");
const QString kBatchSection = QStringLiteral("BATCH");
const QString kJobsKey = QStringLiteral("Jobs");
const QString kStopOnErrorKey = QStringLiteral("StopOnError");
const QString kIfExistsKey = QStringLiteral("IfExists");
const QString kModeKey = QStringLiteral("Mode");
const QString kVbrQualityKey = QStringLiteral("VbrQuality");
const QString kQualityKey = QStringLiteral("Quality");
const QString kKeepTimeKey = QStringLiteral("KeepTime");
const QString kKeepFoldersKey = QStringLiteral("KeepFolders");
const QString kNamePatternKey = QStringLiteral("NamePattern");

// The index stored under `key`, or `fallback` when it is missing, has no number or lies
// outside 0..count-1 (a missing key reads as "", which has no number). Compared as int, so a
// value such as 40000 cannot wrap into range.
std::int16_t ReadIndex(const IniFile& ini, const QString& section, const QString& key, std::size_t count,
                       std::int16_t fallback)
{
    const std::optional<int> value = ParseLeadingInt(ini.ReadString(section, key, QString()));
    // For the bit rates, count is the table size 17: "16" is kept, while "17", "-1" and "abc" all
    // give the fallback.
    if (!value || *value < 0 || *value >= int(count))
        return fallback;
    return std::int16_t(*value);
}

// A flag stored under `key`: any number but 0 reads as 1; `fallback` when it is missing or has
// no number.
std::int32_t ReadFlag(const IniFile& ini, const QString& section, const QString& key, std::int32_t fallback)
{
    const std::optional<int> value = ParseLeadingInt(ini.ReadString(section, key, QString()));
    // Example: "0" gives 0, "-3" and "2 ; on" give 1, and a missing key gives the fallback.
    return value ? (*value != 0 ? 1 : 0) : fallback;
}

// Empty when the platform knows no such location or the path is not an existing folder, so the
// caller can try the next candidate.
QString ExistingFolder(QStandardPaths::StandardLocation location)
{
    const QString path = QStandardPaths::writableLocation(location);
    return !path.isEmpty() && QFileInfo(path).isDir() ? path : QString();
}

QString WithTrailingSlash(const QString& folder)
{
    // Adds at most one "/": "/home/u/Music" becomes "/home/u/Music/", and a path already ending in
    // "/" is returned as it is.
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

} // namespace

QString SettingsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Quillvane");
}

QString SettingsFilePath()
{
    return SettingsFolder() + QStringLiteral("/Config.ini");
}

QString DefaultOutputFolder()
{
    // The music folder is tried first, then the desktop; the home folder is the last resort and is
    // not checked for existence.
    QString folder = ExistingFolder(QStandardPaths::MusicLocation);
    if (folder.isEmpty())
        folder = ExistingFolder(QStandardPaths::DesktopLocation);
    if (folder.isEmpty())
        folder = QDir::homePath();
    return WithTrailingSlash(folder);
}

bool LoadSettings(ConversionSettings& settings, const QString& path)
{
    IniFile ini;
    // A missing file reads as an empty one: every field takes its default.
    const bool readable = ini.Load(path) || !QFileInfo::exists(path);

    const std::optional<int> sameAsSource = ParseLeadingInt(
        ini.ReadString(kOutputSection, kSameAsSourceKey, QString()));
    // This follows the same rule as ReadFlag with fallback 0: "5" reads as 1, while a missing key
    // or "x" reads as 0.
    settings.sameAsSource = sameAsSource.value_or(0) != 0 ? 1 : 0;
    settings.bitrateIndex = ReadIndex(ini, kMp3Section, kBitrateKey, kBitrateTable.size(), kDefaultBitrateIndex);
    // count is CM_DUAL_CHANNEL + 1, so every mode from 0 up to dual channel is accepted.
    settings.channelMode = ReadIndex(ini, kMp3Section, kChannelModeKey, CM_DUAL_CHANNEL + 1, CM_AUTOMATIC);
    settings.sampleRateIndex = ReadIndex(ini, kMp3Section, kSampleRateKey, kSampleRateTable.size(), 0);
    // Only a number equal to kId3v23 selects ID3v2.3; a missing key, "2" and "4" all give kId3v24.
    settings.id3v2Version = ParseLeadingInt(ini.ReadString(kMp3Section, kId3v2VersionKey, QString())) == kId3v23
                                ? kId3v23
                                : kId3v24;
    settings.outputFolder = ini.ReadString(kOutputSection, kOutputFolderKey, DefaultOutputFolder());
    // A folder written by hand as a relative path means one below the home folder, wherever the
    // program was started from; it is saved back as the absolute path.
    if (!settings.outputFolder.isEmpty() && !settings.outputFolder.startsWith(u'/'))
        settings.outputFolder = QDir::home().filePath(settings.outputFolder);
    settings.lastFolder = ini.ReadString(kOutputSection, kLastFolderKey, QString());
    settings.jobs = ReadIndex(ini, kBatchSection, kJobsKey, kMaxJobs + 1, 0);
    settings.stopOnError = ReadFlag(ini, kBatchSection, kStopOnErrorKey, 1);
    settings.ifExists = ReadIndex(ini, kBatchSection, kIfExistsKey, kIfExistsSkip + 1, kIfExistsNewName);
    settings.encodingMode = ReadIndex(ini, kMp3Section, kModeKey, kEncodingVbr + 1, kEncodingCbr);
    settings.vbrQuality = ReadIndex(ini, kMp3Section, kVbrQualityKey, kMaxQuality + 1, kDefaultVbrQuality);
    settings.quality = ReadIndex(ini, kMp3Section, kQualityKey, kMaxQuality + 1, kDefaultQuality);
    settings.keepTime = ReadFlag(ini, kOutputSection, kKeepTimeKey, 0);
    settings.keepFolders = ReadFlag(ini, kOutputSection, kKeepFoldersKey, 0);
    settings.namePattern = ini.ReadString(kOutputSection, kNamePatternKey, QString());
    // A stored pattern that NamePatternError rejects is dropped, so later users of namePattern see
    // only an accepted pattern or an empty one.
    if (!NamePatternError(settings.namePattern).isEmpty())
        settings.namePattern.clear();
    return readable;
}

bool SaveSettings(const ConversionSettings& settings, const QString& path, QString* error)
{
    std::error_code made;
    // The folder is made with its parents; a folder that already exists sets no error, so only a
    // real failure stops the save.
    std::filesystem::create_directories(EncodeFileName(QFileInfo(path).absolutePath()).toStdString(), made);
    if (made) {
        if (error)
            *error = QString::fromStdString(made.message());
        return false;
    }
    IniFile ini;
    // The current file is loaded first so the keys this function does not write survive; a Load
    // failure matters only when the file exists, and otherwise the save starts from an empty ini.
    if (QString unread; !ini.Load(path, &unread) && QFileInfo::exists(path)) {
        if (error)
            *error = unread;
        return false;
    }
    ini.WriteInt(kOutputSection, kSameAsSourceKey, settings.sameAsSource);
    ini.WriteString(kOutputSection, kOutputFolderKey, settings.outputFolder);
    ini.WriteString(kOutputSection, kLastFolderKey, settings.lastFolder);
    ini.WriteInt(kOutputSection, kKeepTimeKey, settings.keepTime);
    ini.WriteInt(kOutputSection, kKeepFoldersKey, settings.keepFolders);
    ini.WriteString(kOutputSection, kNamePatternKey, settings.namePattern);
    ini.WriteInt(kMp3Section, kBitrateKey, settings.bitrateIndex);
    ini.WriteInt(kMp3Section, kChannelModeKey, settings.channelMode);
    ini.WriteInt(kMp3Section, kSampleRateKey, settings.sampleRateIndex);
    ini.WriteInt(kMp3Section, kModeKey, settings.encodingMode);
    ini.WriteInt(kMp3Section, kVbrQualityKey, settings.vbrQuality);
    ini.WriteInt(kMp3Section, kQualityKey, settings.quality);
    ini.WriteInt(kMp3Section, kId3v2VersionKey, settings.id3v2Version);
    ini.WriteInt(kBatchSection, kJobsKey, settings.jobs);
    ini.WriteInt(kBatchSection, kStopOnErrorKey, settings.stopOnError);
    ini.WriteInt(kBatchSection, kIfExistsKey, settings.ifExists);
    return ini.Save(path, error);
}

SettingsPreparation PrepareSettingsFile(ConversionSettings& settings, const QString& path)
{
    SettingsPreparation result;
    // This is set before loading because LoadSettings runs only for an existing file; without it,
    // a first run would keep whatever outputFolder already held.
    settings.outputFolder = DefaultOutputFolder();
    const QString folder = QFileInfo(path).absolutePath();
    // A failed mkpath is only recorded; the load or the creation of the file below is still tried.
    if (!QDir().mkpath(folder))
        result.folderFailed = folder;
    if (QFileInfo::exists(path)) {
        result.loadFailed = !LoadSettings(settings, path);
    } else {
        // An empty file marks the first run; the defaults stay until the program closes.
        QFile empty(path);
        // NewOnly makes the open fail instead of truncating a file that appeared since the exists
        // check; a failure here is not reported.
        if (empty.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            empty.close();
    }
    return result;
}
