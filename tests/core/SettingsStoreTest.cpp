// SettingsStore: where Config.ini lives, reading it with every value checked, and saving it
// without losing what a user wrote into it.

#include "FileHelpers.h"
#include "QtPrinters.h"
#include "TmpfsMount.h"
#include "app/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <optional>
#include <vector>

namespace {

// Sets environment variables for one test and puts the old values back afterwards.
class EnvironmentOverride {
public:
    // Restoring in reverse order means a variable saved twice ends with the value saved first, the
    // one it had before the test.
    ~EnvironmentOverride()
    {
        for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
            if (it->second)
                qputenv(it->first, *it->second);
            else
                qunsetenv(it->first);
        }
    }

    // The old value is saved before the change so the destructor can restore it; QFile::encodeName
    // turns the path into the local 8-bit form that file names use.
    void Set(const char* name, const QString& value)
    {
        Save(name);
        qputenv(name, QFile::encodeName(value));
    }

    void Unset(const char* name)
    {
        Save(name);
        qunsetenv(name);
    }

private:
    // Whether the variable was set at all is recorded, because an unset variable and an empty one
    // differ; a name saved again simply adds another entry.
    void Save(const char* name)
    {
        m_saved.emplace_back(name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
    }

    // Only the name pointers are kept, so they must outlive this object; the tests pass string
    // literals.
    std::vector<std::pair<const char*, std::optional<QByteArray>>> m_saved;
};

class SettingsStoreTest : public TempFolderTest {};

// What LoadSettings gives for a missing file.
ConversionSettings Defaults()
{
    // Every field that ExpectStoredFieldsEqual compares is set here; outputFormat is left out
    // because the file does not hold it.
    ConversionSettings settings;
    settings.sameAsSource = 0;
    settings.outputFolder = DefaultOutputFolder();
    settings.lastFolder.clear();
    settings.bitrateIndex = kDefaultBitrateIndex;
    settings.channelMode = CM_AUTOMATIC;
    settings.sampleRateIndex = 0;
    settings.jobs = 0;
    settings.stopOnError = 1;
    settings.ifExists = kIfExistsNewName;
    settings.id3v2Version = kId3v24;
    settings.encodingMode = kEncodingCbr;
    settings.vbrQuality = 2;
    settings.quality = 9;
    settings.keepTime = 0;
    settings.keepFolders = 0;
    settings.namePattern.clear();
    return settings;
}

// Values no file gives, so that a field LoadSettings forgets to set shows up.
ConversionSettings Garbage()
{
    // Each stored field differs from its default here, so a field that LoadSettings does not reset
    // shows the stale value and fails the comparison; outputFormat 7 checks that LoadSettings
    // leaves that field alone.
    ConversionSettings settings;
    settings.sameAsSource = 5;
    settings.outputFolder = QStringLiteral("stale out");
    settings.lastFolder = QStringLiteral("stale last");
    settings.bitrateIndex = 3;
    settings.channelMode = 2;
    settings.sampleRateIndex = 4;
    settings.outputFormat = 7;
    settings.jobs = 9;
    settings.stopOnError = 7;
    settings.ifExists = 5;
    settings.id3v2Version = 7;
    settings.encodingMode = 4;
    settings.vbrQuality = 11;
    settings.quality = 12;
    settings.keepTime = 3;
    settings.keepFolders = 3;
    settings.namePattern = QStringLiteral("stale {name}");
    return settings;
}

// Only the fields kept in Config.ini are compared; outputFormat is checked apart.
void ExpectStoredFieldsEqual(const ConversionSettings& actual, const ConversionSettings& expected)
{
    EXPECT_EQ(actual.sameAsSource, expected.sameAsSource);
    EXPECT_EQ(actual.outputFolder, expected.outputFolder);
    EXPECT_EQ(actual.lastFolder, expected.lastFolder);
    EXPECT_EQ(actual.bitrateIndex, expected.bitrateIndex);
    EXPECT_EQ(actual.channelMode, expected.channelMode);
    EXPECT_EQ(actual.sampleRateIndex, expected.sampleRateIndex);
    EXPECT_EQ(actual.jobs, expected.jobs);
    EXPECT_EQ(actual.stopOnError, expected.stopOnError);
    EXPECT_EQ(actual.ifExists, expected.ifExists);
    EXPECT_EQ(actual.id3v2Version, expected.id3v2Version);
    EXPECT_EQ(actual.encodingMode, expected.encodingMode);
    EXPECT_EQ(actual.vbrQuality, expected.vbrQuality);
    EXPECT_EQ(actual.quality, expected.quality);
    EXPECT_EQ(actual.keepTime, expected.keepTime);
    EXPECT_EQ(actual.keepFolders, expected.keepFolders);
    EXPECT_EQ(actual.namePattern, expected.namePattern);
}

TEST_F(SettingsStoreTest, Folders)
{
    EnvironmentOverride environment;
    const QString home = PathOf(QStringLiteral("home"));
    const QString config = PathOf(QStringLiteral("config"));
    ASSERT_TRUE(QDir().mkpath(home));
    ASSERT_TRUE(QDir().mkpath(config));
    // HOME and XDG_CONFIG_HOME point into the temporary folder so the results do not depend on the
    // machine, and the two XDG folder variables are unset so that only user-dirs.dirs decides.
    environment.Set("HOME", home);
    environment.Set("XDG_CONFIG_HOME", config);
    environment.Unset("XDG_MUSIC_DIR");
    environment.Unset("XDG_DESKTOP_DIR");

    EXPECT_EQ(SettingsFolder(), config + QStringLiteral("/Quillvane"));
    EXPECT_EQ(SettingsFilePath(), config + QStringLiteral("/Quillvane/Config.ini"));

    // The music and desktop folders come from user-dirs.dirs; each is passed over until it exists.
    QFile userDirs(config + QStringLiteral("/user-dirs.dirs"));
    ASSERT_TRUE(userDirs.open(QIODevice::WriteOnly));
    userDirs.write("XDG_MUSIC_DIR=\"$HOME/Tunes\"\nXDG_DESKTOP_DIR=\"$HOME/Desk\"\n");
    userDirs.close();
    // Neither Tunes nor Desk exists yet, so the home folder with a trailing slash is used; once
    // Desk exists it wins, and once Tunes exists the music folder is preferred over the desktop.
    EXPECT_EQ(DefaultOutputFolder(), home + u'/');
    ASSERT_TRUE(QDir(home).mkdir(QStringLiteral("Desk")));
    EXPECT_EQ(DefaultOutputFolder(), home + QStringLiteral("/Desk/"));
    ASSERT_TRUE(QDir(home).mkdir(QStringLiteral("Tunes")));
    EXPECT_EQ(DefaultOutputFolder(), home + QStringLiteral("/Tunes/"));

    // Without XDG_CONFIG_HOME the settings go under HOME/.config.
    environment.Unset("XDG_CONFIG_HOME");
    EXPECT_EQ(SettingsFilePath(), home + QStringLiteral("/.config/Quillvane/Config.ini"));
}

TEST_F(SettingsStoreTest, LoadChecksEveryValue)
{
    // `expect` edits a copy of Defaults into the expected result; a case with an empty lambda
    // expects every field at its default, meaning the value was rejected rather than the stale one
    // from Garbage kept.
    struct Case {
        const char* name;
        std::optional<QByteArray> content; // nothing: no file at all
        void (*expect)(ConversionSettings&);
    };
    // Rejected values include LameBits 17 (beyond 16), 2^32+5 (5 if cut to 32 bits), abc and
    // empty, while "14 ; 256k" is read as 14 because the note after the semicolon is dropped; keys
    // placed in another section are ignored.
    const Case cases[] = {
        {"absent file", std::nullopt, [](ConversionSettings&) {}},
        {"empty file", QByteArray(), [](ConversionSettings&) {}},
        {"only LameBits", "[MP3]\nLameBits=16", [](ConversionSettings& s) { s.bitrateIndex = 16; }},
        {"empty DesDir", "[OUTPUT]\nDesDir=\n", [](ConversionSettings& s) { s.outputFolder.clear(); }},
        {"relative DesDir", "[OUTPUT]\nDesDir=Music/mp3\n",
         [](ConversionSettings& s) { s.outputFolder = QDir::homePath() + QStringLiteral("/Music/mp3"); }},
        {"all set", "[OUTPUT]\nSameAsSrc=1\nDesDir=/out/\nLastDir=/in\n[MP3]\nLameBits=0\nLameChannel=4\nFreq=9\n",
         [](ConversionSettings& s) {
             // LameChannel=4 is read as CM_DUAL_CHANNEL and Freq=9 is the highest index these
             // cases accept, since Freq=10 falls back.
             s.sameAsSource = 1;
             s.outputFolder = QStringLiteral("/out/");
             s.lastFolder = QStringLiteral("/in");
             s.bitrateIndex = 0;
             s.channelMode = CM_DUAL_CHANNEL;
             s.sampleRateIndex = 9;
         }},
        {"LameBits 17", "[MP3]\nLameBits=17\n", [](ConversionSettings&) {}},
        {"LameBits -3", "[MP3]\nLameBits=-3\n", [](ConversionSettings&) {}},
        {"LameBits 40000", "[MP3]\nLameBits=40000\n", [](ConversionSettings&) {}},
        {"LameBits 2^32+5", "[MP3]\nLameBits=4294967301\n", [](ConversionSettings&) {}},
        {"LameBits abc", "[MP3]\nLameBits=abc\n", [](ConversionSettings&) {}},
        {"LameBits empty", "[MP3]\nLameBits=\n", [](ConversionSettings&) {}},
        {"LameBits with a note", "[MP3]\nLameBits=14 ; 256k\n", [](ConversionSettings& s) { s.bitrateIndex = 14; }},
        {"Freq 10", "[MP3]\nFreq=10\n", [](ConversionSettings&) {}},
        {"Freq 65544", "[MP3]\nFreq=65544\n", [](ConversionSettings&) {}}, // 8 once cut to 16 bits
        {"LameChannel 5", "[MP3]\nLameChannel=5\n", [](ConversionSettings&) {}},
        {"SameAsSrc 2", "[OUTPUT]\nSameAsSrc=2\n", [](ConversionSettings& s) { s.sameAsSource = 1; }},
        {"SameAsSrc abc", "[OUTPUT]\nSameAsSrc=abc\n", [](ConversionSettings&) {}},
        {"keys in the wrong section", "[MP3]\nDesDir=/x/\n[OUTPUT]\nLameBits=1\n", [](ConversionSettings&) {}},
        {"batch all set", "[BATCH]\nJobs=16\nStopOnError=0\nIfExists=1\n",
         [](ConversionSettings& s) {
             // IfExists=1 means kIfExistsSkip; Jobs 1 and 16 are kept while 17, -1 and auto fall
             // back to 0.
             s.jobs = 16;
             s.stopOnError = 0;
             s.ifExists = kIfExistsSkip;
         }},
        {"Jobs 1", "[BATCH]\nJobs=1\n", [](ConversionSettings& s) { s.jobs = 1; }},
        {"Jobs 17", "[BATCH]\nJobs=17\n", [](ConversionSettings&) {}},
        {"Jobs -1", "[BATCH]\nJobs=-1\n", [](ConversionSettings&) {}},
        {"Jobs auto", "[BATCH]\nJobs=auto\n", [](ConversionSettings&) {}},
        {"StopOnError 2", "[BATCH]\nStopOnError=2\n", [](ConversionSettings&) {}},
        {"StopOnError empty", "[BATCH]\nStopOnError=\n", [](ConversionSettings&) {}},
        {"IfExists 2", "[BATCH]\nIfExists=2\n", [](ConversionSettings&) {}},
        {"batch keys under MP3", "[MP3]\nJobs=3\nStopOnError=0\nIfExists=1\n", [](ConversionSettings&) {}},
        {"Id3v2Version 3", "[MP3]\nId3v2Version=3\n", [](ConversionSettings& s) { s.id3v2Version = kId3v23; }},
        {"Id3v2Version 4", "[MP3]\nId3v2Version=4\n", [](ConversionSettings&) {}},
        {"Id3v2Version 2", "[MP3]\nId3v2Version=2\n", [](ConversionSettings&) {}},
        {"Id3v2Version 2.3", "[MP3]\nId3v2Version=2.3\n", [](ConversionSettings&) {}},
        {"Id3v2Version 65539", "[MP3]\nId3v2Version=65539\n", [](ConversionSettings&) {}},
        {"encoding and layout all set",
         "[MP3]\nMode=1\nVbrQuality=0\nQuality=2\n[OUTPUT]\nKeepTime=1\nKeepFolders=7\n"
         "NamePattern=\" {artist}/{track} {title} \"\n",
         [](ConversionSettings& s) {
             // Mode=1 means VBR; KeepFolders=7 is read as 1, as SameAsSrc=2 is; the quotes around
             // NamePattern are stripped while the spaces inside them stay, and a pattern with an
             // unknown field or a leading slash falls back to empty.
             s.encodingMode = kEncodingVbr;
             s.vbrQuality = 0;
             s.quality = 2;
             s.keepTime = 1;
             s.keepFolders = 1;
             s.namePattern = QStringLiteral(" {artist}/{track} {title} ");
         }},
        {"Mode 2", "[MP3]\nMode=2\n", [](ConversionSettings&) {}},
        {"VbrQuality 10", "[MP3]\nVbrQuality=10\n", [](ConversionSettings&) {}},
        {"Quality -1", "[MP3]\nQuality=-1\n", [](ConversionSettings&) {}},
        {"Quality 0", "[MP3]\nQuality=0\n", [](ConversionSettings& s) { s.quality = 0; }},
        {"NamePattern unknown field", "[OUTPUT]\nNamePattern={artist}/{albm}\n", [](ConversionSettings&) {}},
        {"NamePattern absolute", "[OUTPUT]\nNamePattern=/{title}\n", [](ConversionSettings&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case overwrites the same load.ini; for the no-file case a path that is never
        // created is used instead.
        const QString path = c.content ? WriteFile(QStringLiteral("load.ini"), *c.content)
                                       : PathOf(QStringLiteral("absent.ini"));
        ConversionSettings expected = Defaults();
        c.expect(expected);
        ConversionSettings settings = Garbage();
        // LoadSettings returns true even when the file is absent or a value is rejected; false is
        // kept for a file that cannot be read, as the next test shows.
        EXPECT_TRUE(LoadSettings(settings, path));
        ExpectStoredFieldsEqual(settings, expected);
        // The incoming outputFormat of 7 must survive the load untouched.
        EXPECT_EQ(settings.outputFormat, 7) << "not stored in the file";
    }
}

TEST_F(SettingsStoreTest, UnreadableFileGivesDefaultsAndFalse)
{
    const QString path = PathOf(QStringLiteral("Config.ini"));
    // A folder at the file's path cannot be read, so LoadSettings returns false, yet it still
    // resets every stored field to its default.
    ASSERT_TRUE(QDir().mkdir(path));
    ConversionSettings settings = Garbage();
    EXPECT_FALSE(LoadSettings(settings, path));
    ExpectStoredFieldsEqual(settings, Defaults());
}

TEST_F(SettingsStoreTest, HandWrittenFileIsReadAndKeptOnSave)
{
    // The file has CRLF line endings, section and key names in odd case, spaces around "=", a
    // trailing space after a value, comments starting with ";" and "#", and a key and a section
    // the program does not know; names are matched without regard to case and values are trimmed.
    const QString path = WriteFile(QStringLiteral("Config.ini"),
                                   "; written by hand\r\n"
                                   "[output]\r\n"
                                   "samEasSrc=1\r\n"
                                   "desdir = /media/x/Music/ \r\n"
                                   "Stray=keep me\r\n"
                                   "\r\n"
                                   "[Extra]\r\n"
                                   "Foo = bar\r\n"
                                   "[mp3]\r\n"
                                   "lamebits = 14\r\n"
                                   "# note\r\n");
    ConversionSettings settings = Garbage();
    ASSERT_TRUE(LoadSettings(settings, path));
    ConversionSettings expected = Defaults();
    expected.sameAsSource = 1;
    expected.outputFolder = QStringLiteral("/media/x/Music/");
    expected.bitrateIndex = 14;
    ExpectStoredFieldsEqual(settings, expected);

    // Every stored field is changed so that the save has to write each one.
    settings.sameAsSource = 0;
    settings.outputFolder = QStringLiteral("/home/me/Out/");
    settings.lastFolder = QStringLiteral("/home/me/In");
    settings.bitrateIndex = 16;
    settings.channelMode = CM_JOINT_STEREO;
    settings.sampleRateIndex = 8;
    settings.jobs = 2;
    settings.stopOnError = 0;
    settings.ifExists = kIfExistsSkip;
    settings.id3v2Version = kId3v23;
    settings.encodingMode = kEncodingVbr;
    settings.vbrQuality = 4;
    settings.quality = 5;
    settings.keepTime = 1;
    settings.keepFolders = 1;
    settings.namePattern = QStringLiteral("{artist}/{album}/{track} {title}");
    ASSERT_TRUE(SaveSettings(settings, path));
    // Keys already present keep their spelling and place, with only the value replaced and the
    // spaces around "=" dropped; missing keys are added after the section's last key line, ahead
    // of the blank line or comment that follows; unknown keys, the [Extra] section and the
    // comments stay byte for byte; the absent BATCH section is added at the end; line endings
    // become LF.
    EXPECT_EQ(ReadFile(path), QByteArray("; written by hand\n"
                                         "[output]\n"
                                         "samEasSrc=0\n"
                                         "desdir=/home/me/Out/\n"
                                         "Stray=keep me\n"
                                         "LastDir=/home/me/In\n"
                                         "KeepTime=1\n"
                                         "KeepFolders=1\n"
                                         "NamePattern={artist}/{album}/{track} {title}\n"
                                         "\n"
                                         "[Extra]\n"
                                         "Foo = bar\n"
                                         "[mp3]\n"
                                         "lamebits=16\n"
                                         "LameChannel=3\n"
                                         "Freq=8\n"
                                         "Mode=1\n"
                                         "VbrQuality=4\n"
                                         "Quality=5\n"
                                         "Id3v2Version=3\n"
                                         "# note\n"
                                         "\n"
                                         "[BATCH]\n"
                                         "Jobs=2\n"
                                         "StopOnError=0\n"
                                         "IfExists=1\n"));
    // Loading the saved file must give back every stored field unchanged.
    ConversionSettings reloaded = Garbage();
    ASSERT_TRUE(LoadSettings(reloaded, path));
    ExpectStoredFieldsEqual(reloaded, settings);
}

TEST_F(SettingsStoreTest, SaveIntoMissingFolder)
{
    // Neither a nor b exists, so SaveSettings has to create both folders; a new file gets OUTPUT,
    // MP3 and BATCH in that order, separated by blank lines, with each value written as a number,
    // e.g. CM_AUTOMATIC as 0 and kId3v24 as 4.
    const QString path = PathOf(QStringLiteral("a/b/Config.ini"));
    ConversionSettings settings = Defaults();
    settings.sameAsSource = 1;
    settings.outputFolder = QStringLiteral("/music/");
    settings.sampleRateIndex = 5;
    ASSERT_TRUE(SaveSettings(settings, path));
    EXPECT_EQ(ReadFile(path), QByteArray("[OUTPUT]\n"
                                         "SameAsSrc=1\n"
                                         "DesDir=/music/\n"
                                         "LastDir=\n"
                                         "KeepTime=0\n"
                                         "KeepFolders=0\n"
                                         "NamePattern=\n"
                                         "\n"
                                         "[MP3]\n"
                                         "LameBits=11\n"
                                         "LameChannel=0\n"
                                         "Freq=5\n"
                                         "Mode=0\n"
                                         "VbrQuality=2\n"
                                         "Quality=9\n"
                                         "Id3v2Version=4\n"
                                         "\n"
                                         "[BATCH]\n"
                                         "Jobs=0\n"
                                         "StopOnError=1\n"
                                         "IfExists=0\n"));
}

TEST_F(SettingsStoreTest, PrepareCreatesTheFolderAndAnEmptyFileThenLoadsIt)
{
    const QString path = PathOf(QStringLiteral("cfg/Quillvane/Config.ini"));
    ConversionSettings settings = Garbage();
    // On the first run the folder and an empty file are created; outputFolder is set to
    // DefaultOutputFolder while bitrateIndex keeps its stale value, showing that nothing was read.
    SettingsPreparation result = PrepareSettingsFile(settings, path);
    EXPECT_TRUE(result.folderFailed.isEmpty());
    EXPECT_FALSE(result.loadFailed);
    EXPECT_EQ(ReadFile(path), QByteArray()); // first run: an empty file
    EXPECT_EQ(settings.outputFolder, DefaultOutputFolder());
    EXPECT_EQ(settings.bitrateIndex, Garbage().bitrateIndex); // nothing read yet

    WriteFile(QStringLiteral("cfg/Quillvane/Config.ini"), "[MP3]\nLameBits=16\n");
    settings = Garbage();
    // Once the file holds settings, PrepareSettingsFile loads them and still sets outputFolder
    // from DefaultOutputFolder when the file has no DesDir.
    result = PrepareSettingsFile(settings, path);
    EXPECT_FALSE(result.loadFailed);
    EXPECT_EQ(settings.bitrateIndex, 16);
    EXPECT_EQ(settings.outputFolder, DefaultOutputFolder());

    // A file where the folder should be: the folder cannot be created, start-up goes on.
    WriteFile(QStringLiteral("blocked"), "x");
    settings = Garbage();
    // folderFailed names the folder that could not be created, and outputFolder is still set so
    // start-up can go on.
    result = PrepareSettingsFile(settings, PathOf(QStringLiteral("blocked/Config.ini")));
    EXPECT_EQ(result.folderFailed, PathOf(QStringLiteral("blocked")));
    EXPECT_EQ(settings.outputFolder, DefaultOutputFolder());
}

TEST_F(SettingsStoreTest, PathsRoundTrip)
{
    // Non-ASCII letters, leading and trailing spaces, quotes, ";", "#", "=", a 2000-character name
    // and an empty last folder must all come back unchanged, whatever form SaveSettings writes
    // them in.
    const std::pair<QString, QString> folders[] = {
        {QStringLiteral("/home/Zo\u00eb/M\u00fczik/\u97f3\u697d/"), QStringLiteral("/media/\u0414\u0438\u0441\u043a")},
        {QStringLiteral("/ leading/and trailing/ "), QStringLiteral(" \"/in quotes\"")},
        {QStringLiteral("/semi;colon/#hash/=equals/"), QStringLiteral("'/single'")},
        {QStringLiteral("/") + QString(2000, u'd') + u'/', QString()},
    };
    // The same path serves every case, so each save replaces the file left by the one before.
    const QString path = PathOf(QStringLiteral("Config.ini"));
    for (const auto& [output, last] : folders) {
        SCOPED_TRACE(qPrintable(output));
        ConversionSettings settings = Defaults();
        settings.outputFolder = output;
        settings.lastFolder = last;
        ASSERT_TRUE(SaveSettings(settings, path));
        ConversionSettings reloaded = Garbage();
        ASSERT_TRUE(LoadSettings(reloaded, path));
        ExpectStoredFieldsEqual(reloaded, settings);
    }
}

TEST_F(SettingsStoreTest, SaveFailures)
{
    const ConversionSettings settings = Defaults();
    // A folder at the file's path cannot be written as a file, so the save fails.
    const QString directory = PathOf(QStringLiteral("Config.ini"));
    ASSERT_TRUE(QDir().mkdir(directory));
    EXPECT_FALSE(SaveSettings(settings, directory));

    const QString file = WriteFile(QStringLiteral("plain"), "x");
    // The parent "folder" is a regular file, so the folders cannot be made; the file must be left
    // as it was.
    EXPECT_FALSE(SaveSettings(settings, file + QStringLiteral("/sub/Config.ini")));
    EXPECT_EQ(ReadFile(file), QByteArray("x"));

    // An existing file that cannot be read is not replaced unseen.
    const QString fifo = PathOf(QStringLiteral("fifo.ini"));
    // A FIFO is an existing entry that cannot be read as a settings file, so the save refuses
    // instead of replacing it, and the path must not have become a regular file.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_FALSE(SaveSettings(settings, fifo));
    EXPECT_FALSE(QFileInfo(fifo).isFile());
}

// A save that cannot complete (a full disk, a read-only file system, a read-only file) reports
// the system's reason and leaves the old file exactly as it was, with nothing else beside it.
TEST_F(SettingsStoreTest, AFailedSaveLeavesTheOldFileAsItWas)
{
    // The comment in the old content lets the byte-exact comparison below show that nothing of the
    // old file was lost.
    const QByteArray old = "[OUTPUT]\nSameAsSrc=1\nDesDir=/old/\n; mine\n[MP3]\nLameBits=16\n";
    ConversionSettings small = Defaults();
    ConversionSettings large = Defaults();
    // This folder name makes the new file longer than the single free page of the "one page left"
    // case.
    large.outputFolder = u'/' + QString(6000, u'x') + u'/'; // more than the one page left
    const struct {
        const char* what;
        const ConversionSettings* settings;
        int freePages; // -1: not filled
        bool readOnlyMount;
        bool readOnlyFile;
        const char* reason;
    } cases[] = {
        {"full disk", &small, 0, false, false, "No space left on device"},
        {"one page left, more to write", &large, 1, false, false, "No space left on device"},
        {"read-only file system", &small, -1, true, false, "Read-only file system"},
        {"read-only file", &small, -1, false, true, "Permission denied"},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own mount point, disk1 to disk4, so a full or read-only file system
        // from one case cannot affect the next.
        const QString disk = PathOf(QStringLiteral("disk%1").arg(++index));
        const TmpfsMount mount(disk, "size=64k");
        // GTEST_SKIP ends the whole test here, so the cases that follow are skipped as well.
        if (!mount.Error().isEmpty())
            GTEST_SKIP() << "a tmpfs cannot be mounted here (" << mount.Error().toStdString() << ")";
        const QString path = disk + QStringLiteral("/Config.ini");
        // The old file is written before the disk is filled or made read-only, so that it exists
        // in full.
        ASSERT_TRUE(WriteTestFile(path, old));
        // Filling the mount leaves a file named "filler", which is taken out of the listing
        // checked below.
        if (c.freePages >= 0) {
            ASSERT_TRUE(mount.LeaveFreePages(std::uint64_t(c.freePages)));
        }
        // Only read bits are given to owner and group, so the file cannot be opened for writing.
        if (c.readOnlyFile) {
            ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
        }
        // The mount is made read-only last, since every earlier step writes to it.
        if (c.readOnlyMount) {
            ASSERT_TRUE(mount.SetReadOnly(true));
        }
        QString error;
        // The error text is the system's message for the failure, e.g. "No space left on device".
        EXPECT_FALSE(SaveSettings(*c.settings, path, &error));
        EXPECT_EQ(error, QLatin1String(c.reason));
        EXPECT_EQ(QString::fromUtf8(ReadFile(path)), QString::fromUtf8(old));
        // Only Config.ini may remain: no temporary or partly written file is left beside it.
        QStringList left = QDir(disk).entryList(QDir::Files | QDir::Hidden);
        left.removeAll(QStringLiteral("filler"));
        EXPECT_EQ(left, QStringList{QStringLiteral("Config.ini")});
        // The mount is made writable again before the iteration ends.
        if (c.readOnlyMount) {
            ASSERT_TRUE(mount.SetReadOnly(false));
        }
    }
}

} // namespace
