// quillvane-cli's encoding and output layout: VBR and the encoder's quality, the source's time,
// the sub-folders kept and the file-name pattern, from the command line and from Config.ini
// alike, read back with independent tools.

#include "CliFixture.h"
#include "FileHelpers.h"
#include "Mp3Reader.h"

#include <QDirIterator>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

class CliLayout : public Cli {
protected:
    // A one-second Ogg Vorbis file with these comments.
    QString WriteTagged(const QString& name, const std::vector<std::pair<std::string, std::string>>& comments)
    {
        // Creates any folder the relative name needs, such as music/sub.
        QDir().mkpath(QFileInfo(Path(name)).path());
        qvtest::OggFixtureSpec recipe;
        recipe.frames = 44100;
        recipe.comments = comments;
        EXPECT_EQ(qvtest::WriteOggFixture(Path(name).toStdString(), recipe), "");
        return Path(name);
    }

    void WriteSettings(const QByteArray& ini)
    {
        // Each call overwrites the file, and an empty ini leaves it empty, so a case without
        // settings does not inherit the previous case's.
        QDir().mkpath(Path(QStringLiteral("config/Quillvane")));
        ASSERT_TRUE(WriteTestFile(Path(QStringLiteral("config/Quillvane/Config.ini")), ini));
    }

    // Every file below `folder`, relative to it, sorted.
    QStringList FilesBelow(const QString& folder) const
    {
        QStringList files;
        // The walk includes hidden files and goes into every sub-folder.
        QDirIterator it(Path(folder), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << QDir(Path(folder)).relativeFilePath(it.next());
        files.sort();
        return files;
    }
};

TEST_F(CliLayout, VbrAndTheEncodersQualityFromTheCommandLineAndTheSettings)
{
    const QString song = WriteOgg(QStringLiteral("song.ogg"), 44100 * 2);
    const struct {
        const char* name;
        QByteArray ini;
        QStringList arguments;
        const char* bitrateMode;
        int vbrQuality, quality; // as the LAME tag tells them; -1: not checked
    } cases[] = {
        {"defaults", {}, {}, "CBR", -1, 9},
        {"--vbr", {}, {QStringLiteral("--vbr"), QStringLiteral("0")}, "VBR", 0, -1},
        {"--quality", {}, {QStringLiteral("--quality"), QStringLiteral("2")}, "CBR", -1, 2},
        {"Config.ini VBR", "[MP3]\nMode=1\nVbrQuality=6\nQuality=5\n", {}, "VBR", 6, -1},
        {"-b over the settings' VBR",
         "[MP3]\nMode=1\nQuality=5\n",
         {QStringLiteral("-b"), QStringLiteral("192")},
         "CBR",
         -1,
         5},
        {"--vbr over the settings' quality",
         "[MP3]\nVbrQuality=6\n",
         {QStringLiteral("--vbr"), QStringLiteral("3")},
         "VBR",
         3,
         -1},
    };
    int run = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteSettings(c.ini);
        // A new folder per case (out1, out2, …) keeps each case's song.mp3 apart.
        const QString out = QStringLiteral("out%1").arg(++run);
        const CliResult r = RunCli(QStringList{QStringLiteral("-o"), Path(out)} + c.arguments + QStringList{song});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        const Mp3Properties mp3 = ReadMp3Properties(Path(out + QStringLiteral("/song.mp3")));
        EXPECT_EQ(mp3.bitrateMode, QLatin1String(c.bitrateMode));
        // The header is named Xing for a VBR file and Info for a CBR one, so it must match the
        // mode read from the tag.
        EXPECT_EQ(mp3.vbrHeader, QLatin1String(mp3.bitrateMode == QLatin1String("VBR") ? "Xing" : "Info"));
        if (c.vbrQuality >= 0) {
            EXPECT_EQ(mp3.lameVbrQuality, c.vbrQuality);
        }
        if (c.quality >= 0) {
            EXPECT_EQ(mp3.lameQuality, c.quality);
        }
        // Two seconds of source must come out within 30 ms of that length, whatever the mode.
        EXPECT_NEAR(mp3.length, 2.0, 0.03);
    }
}

TEST_F(CliLayout, KeepTimeGivesTheMp3TheSourcesModificationTime)
{
    const QString song = WriteOgg(QStringLiteral("song.ogg"));
    // UTIME_OMIT leaves the access time alone, so only the modification time is set, down to the
    // nanosecond.
    const struct timespec times[2] = {{0, UTIME_OMIT}, {981173106, 123456789}}; // 2001-02-03
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(song).constData(), times, 0), 0);
    const struct {
        const char* name;
        QByteArray ini;
        QStringList arguments;
        bool kept;
    } cases[] = {
        {"--keep-time", {}, {QStringLiteral("--keep-time")}, true},
        {"KeepTime=1", "[OUTPUT]\nKeepTime=1\n", {}, true},
        {"by default", {}, {}, false},
    };
    int run = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteSettings(c.ini);
        const QString mp3 = Path(QStringLiteral("out%1/song.mp3").arg(++run));
        const CliResult r = RunCli(QStringList{QStringLiteral("-o"), QFileInfo(mp3).path()} + c.arguments +
                                   QStringList{song});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(mp3).constData(), &st), 0);
        if (c.kept) {
            EXPECT_EQ(st.st_mtim.tv_sec, times[1].tv_sec);
            EXPECT_EQ(st.st_mtim.tv_nsec, times[1].tv_nsec);
        } else {
            // Without keeping, the MP3 has its own, later time; the one-hour margin rules out a
            // near match with the source's time.
            EXPECT_GT(st.st_mtim.tv_sec, times[1].tv_sec + 3600);
        }
    }
}

TEST_F(CliLayout, KeepFoldersPutsEachMp3IntoItsSourcesSubFolder)
{
    WriteOgg(QStringLiteral("music/a.ogg"));
    WriteOgg(QStringLiteral("music/rock/alb/b.ogg"));
    WriteOgg(QStringLiteral("music/jazz/c.ogg"));
    WriteOgg(QStringLiteral("music/jazz/d.ogg"));
    const QString single = WriteOgg(QStringLiteral("elsewhere/e.ogg"));
    const QString music = Path(QStringLiteral("music"));
    // e.ogg, given as a single file, lands at the output root. Without -r only music's top level,
    // a.ogg, is taken, and without keeping folders every MP3 goes straight into the output folder.
    const struct {
        const char* name;
        QByteArray ini;
        QStringList arguments;
        QStringList files; // below the output folder
    } cases[] = {
        {"--keep-folders -r",
         {},
         {QStringLiteral("--keep-folders"), QStringLiteral("-r"), music, single},
         {"a.mp3", "e.mp3", "jazz/c.mp3", "jazz/d.mp3", "rock/alb/b.mp3"}},
        {"KeepFolders=1",
         "[OUTPUT]\nKeepFolders=1\n",
         {QStringLiteral("-r"), music},
         {"a.mp3", "jazz/c.mp3", "jazz/d.mp3", "rock/alb/b.mp3"}},
        {"without -r", {}, {QStringLiteral("--keep-folders"), music}, {"a.mp3"}},
        {"flat by default", {}, {QStringLiteral("-r"), music}, {"a.mp3", "b.mp3", "c.mp3", "d.mp3"}},
    };
    int run = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteSettings(c.ini);
        const QString out = QStringLiteral("out%1").arg(++run);
        const CliResult r = RunCli(QStringList{QStringLiteral("-o"), Path(out)} + c.arguments);
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_EQ(FilesBelow(out), c.files);
    }
}

TEST_F(CliLayout, NamePatternMakesNamesAndFoldersAndADryRunShowsThemExactly)
{
    // The title holds "/" and ":", which the expected names show replaced by "_"; TRACKNUMBER 1/9
    // becomes 01.
    const std::vector<std::pair<std::string, std::string>> tags = {
        {"ARTIST", "Bar Artist"}, {"ALBUM", "Alb"}, {"TRACKNUMBER", "1/9"}, {"TITLE", "AC/DC: Live"}};
    WriteTagged(QStringLiteral("music/one.ogg"), tags);
    // same.ogg carries the same tags as one.ogg, so in a run that drops sub-folders the second of
    // the two gets " (2)".
    WriteTagged(QStringLiteral("music/sub/same.ogg"), tags);
    // talk.ogg has no tags, which gives Unknown Artist, Unknown Album, track 00 and its file name
    // as the title.
    WriteTagged(QStringLiteral("music/sub/talk.ogg"), {});
    const QString pattern = QStringLiteral("{artist}/{album}/{track} {title}");
    const QString music = Path(QStringLiteral("music"));
    // With KeepFolders the sub/ prefix keeps the two same-tagged songs apart, so no (2) is needed.
    // An empty --name overrides the settings' pattern, and the plain base names return.
    const struct {
        const char* name;
        QByteArray ini;
        QStringList arguments;
        QStringList files;
    } cases[] = {
        {"--name",
         {},
         {QStringLiteral("-r"), QStringLiteral("--name"), pattern, music},
         {"Bar Artist/Alb/01 AC_DC_ Live (2).mp3", "Bar Artist/Alb/01 AC_DC_ Live.mp3",
          "Unknown Artist/Unknown Album/00 talk.mp3"}},
        {"NamePattern with KeepFolders",
         "[OUTPUT]\nKeepFolders=1\nNamePattern=" + pattern.toUtf8() + "\n",
         {QStringLiteral("-r"), music},
         {"Bar Artist/Alb/01 AC_DC_ Live.mp3", "sub/Bar Artist/Alb/01 AC_DC_ Live.mp3",
          "sub/Unknown Artist/Unknown Album/00 talk.mp3"}},
        {"--name \"\" over the settings",
         "[OUTPUT]\nNamePattern={title}\n",
         {QStringLiteral("-r"), QStringLiteral("--name"), QString(), music},
         {"one.mp3", "same.mp3", "talk.mp3"}},
    };
    int run = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteSettings(c.ini);
        const QString out = Path(QStringLiteral("out%1").arg(++run));
        const QStringList arguments = QStringList{QStringLiteral("-o"), out} + c.arguments;
        // The dry run with -n must print its plan without creating the output folder.
        const CliResult plan = RunCli(QStringList{QStringLiteral("-n")} + arguments);
        ASSERT_EQ(plan.exitCode, 0) << plan.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(out)) << "a dry run creates nothing";
        const CliResult r = RunCli(arguments);
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        // FilesBelow takes a name relative to the test folder, so only the last part of the output
        // path is passed.
        EXPECT_EQ(FilesBelow(QFileInfo(out).fileName()), c.files);
        // The plan named exactly the files the run wrote.
        QStringList planned;
        for (const QString& line : plan.out.split(u'\n', Qt::SkipEmptyParts))
            planned << QDir(out).relativeFilePath(line.mid(line.indexOf(QStringLiteral(" -> ")) + 4));
        planned.sort();
        EXPECT_EQ(planned, c.files);
    }
    // The tags are carried whatever the name.
    const QJsonObject tags2 = ReadId3Tags(Path(QStringLiteral("out1/Bar Artist/Alb/01 AC_DC_ Live.mp3")));
    // The tag keeps the original title with its slash and colon, even though the file name
    // replaced them.
    EXPECT_EQ(tags2["id3v2"].toObject()["frames"].toObject()["TIT2"].toString(), QStringLiteral("AC/DC: Live"));
}

TEST_F(CliLayout, BadEncodingAndLayoutOptionsAreRefused)
{
    const QString good = WriteOgg(QStringLiteral("good.ogg"));
    const struct {
        QStringList arguments;
        const char* message;
    } cases[] = {
        {{QStringLiteral("--vbr"), QStringLiteral("10")}, "invalid value for --vbr: 10"},
        {{QStringLiteral("--vbr"), QStringLiteral("V2")}, "invalid value for --vbr: V2"},
        {{QStringLiteral("--quality"), QStringLiteral("-1")}, "invalid value for --quality: -1"},
        {{QStringLiteral("-b"), QStringLiteral("128"), QStringLiteral("--vbr"), QStringLiteral("2")},
         "--bitrate and --vbr exclude each other"},
        {{QStringLiteral("--name"), QStringLiteral("{artist}/{albm}")},
         "invalid value for --name: unknown field {albm}"},
        {{QStringLiteral("--name"), QStringLiteral("/{title}")},
         "invalid value for --name: a name between \"/\" is empty"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const CliResult r = RunCli(QStringList{QStringLiteral("-o"), Path(QStringLiteral("out"))} + c.arguments +
                                   QStringList{good});
        // Every refused case exits with code 2 and names its fault on standard error.
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_TRUE(r.err.contains(QLatin1String(c.message))) << r.err.toStdString();
    }
    // None of the refused runs created the output folder.
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("out"))));
}

} // namespace
