// quillvane-cli as a user runs it: folders, settings, bad input, a full disk.

#include "CliFixture.h"
#include "FileHelpers.h"
#include "Mp3Reader.h"
#include "TmpfsMount.h"

#include <QFile>
#include <QJsonObject>

#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <thread>

namespace {

using namespace std::chrono_literals;
using qvtest::OggFixtureSpec;

TEST_F(Cli, ConvertsAFolderAndTellsWhatHappened)
{
    WriteOgg(QStringLiteral("music/a.ogg"));
    WriteOgg(QStringLiteral("music/b.OGG"));
    WriteOgg(QStringLiteral("music/sub/c.ogg"));
    // Without -r the scan of "music" takes a.ogg and b.OGG, whose extension matches whatever its
    // case, but not sub/c.ogg, so the first run makes exactly two MP3s.
    const CliResult flat = RunCli({QStringLiteral("-o"), Path(QStringLiteral("out")), Path(QStringLiteral("music"))});
    EXPECT_EQ(flat.exitCode, 0) << flat.err.toStdString();
    EXPECT_EQ(Mp3sIn(QStringLiteral("out")), (QStringList{QStringLiteral("a.mp3"), QStringLiteral("b.mp3")}));
    EXPECT_TRUE(flat.out.contains(QStringLiteral("Converting status: OK.")));
    EXPECT_TRUE(flat.out.contains(QStringLiteral("Total time elapsed ")));

    // Again with sub-folders: the existing MP3s stay, the new ones get numbered names.
    const CliResult deep = RunCli(
        {QStringLiteral("-r"), QStringLiteral("-o"), Path(QStringLiteral("out")), Path(QStringLiteral("music"))});
    EXPECT_EQ(deep.exitCode, 0) << deep.err.toStdString();
    // The second run, with -r, converts a and b again. Their names are already taken in "out", so
    // they become "a (2).mp3" and "b (2).mp3" beside the untouched originals, while c.mp3 is new.
    EXPECT_EQ(Mp3sIn(QStringLiteral("out")),
              (QStringList{QStringLiteral("a (2).mp3"), QStringLiteral("a.mp3"), QStringLiteral("b (2).mp3"),
                           QStringLiteral("b.mp3"), QStringLiteral("c.mp3")}));
}

TEST_F(Cli, DryRunConvertsNothing)
{
    WriteOgg(QStringLiteral("a.ogg"));
    QFile existing(Path(QStringLiteral("a.mp3")));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    // -n only plans: it prints "source -> destination" and writes nothing. Because an a.mp3
    // already sits next to the source, the promised name is "a (2).mp3".
    const CliResult r = RunCli({QStringLiteral("-n"), QStringLiteral("-s"), Path(QStringLiteral("a.ogg"))});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out.trimmed(),
              Path(QStringLiteral("a.ogg")) + QStringLiteral(" -> ") + Path(QStringLiteral("a (2).mp3")));
    // Path of an empty name is the test folder itself, where only the empty a.mp3 made above may
    // remain after a dry run.
    EXPECT_EQ(Mp3sIn(QString()), QStringList{QStringLiteral("a.mp3")});
}

TEST_F(Cli, SettingsFileGivesTheDefaults)
{
    QDir().mkpath(Path(QStringLiteral("config/Quillvane")));
    QFile ini(Path(QStringLiteral("config/Quillvane/Config.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // The settings use CRLF line endings. sameassrc=1 puts the MP3 beside its source with no -o.
    // The test expects LameBits=16 to give about 320 kbps and LameChannel=1 a single channel.
    ini.write("[output]\r\nsameassrc=1\r\n[MP3]\r\nLameBits=16\r\nLameChannel=1\r\n");
    ini.close();
    WriteOgg(QStringLiteral("song.ogg"));
    const CliResult r = RunCli({QStringLiteral("-q"), Path(QStringLiteral("song.ogg"))});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty()) << "quiet printed " << r.out.toStdString();
    const Mp3Properties mp3 = ReadMp3Properties(Path(QStringLiteral("song.mp3")));
    EXPECT_NEAR(mp3.bitrate, 320000, 1000);
    EXPECT_EQ(mp3.channels, 1);
    // The command line wins over the file.
    EXPECT_EQ(RunCli({QStringLiteral("-b"), QStringLiteral("64"), QStringLiteral("-c"), QStringLiteral("auto"),
                      QStringLiteral("-o"), Path(QStringLiteral("o")), Path(QStringLiteral("song.ogg"))})
                  .exitCode,
              0);
    // -b 64 overrides the file's LameBits, giving about 64 kbps. -o sends the result to "o", so it
    // does not collide with the song.mp3 made beside the source.
    EXPECT_NEAR(ReadMp3Properties(Path(QStringLiteral("o/song.mp3"))).bitrate, 64000, 1000);
}

TEST_F(Cli, TheId3v2VersionComesFromTheSettingsUnlessGiven)
{
    const QString song = WriteOgg(QStringLiteral("song.ogg"));
    // Each case pairs the whole settings file with extra arguments and the ID3v2 version the MP3
    // must then carry. With an empty file the default is 2.4, and --id3v2 overrides the file in
    // both directions.
    const struct {
        const char* settings; // Config.ini
        QStringList arguments;
        const char* version; // of the MP3's ID3v2 tag
    } cases[] = {
        {"", {}, "2.4"},
        {"[MP3]\nId3v2Version=3\n", {}, "2.3"},
        {"[MP3]\nId3v2Version=3\n", {QStringLiteral("--id3v2"), QStringLiteral("4")}, "2.4"},
        {"[MP3]\nId3v2Version=4\n", {QStringLiteral("--id3v2"), QStringLiteral("3")}, "2.3"},
    };
    int run = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settings + c.arguments.join(u' ').toStdString());
        QDir().mkpath(Path(QStringLiteral("config/Quillvane")));
        QFile ini(Path(QStringLiteral("config/Quillvane/Config.ini")));
        // Truncate empties the settings left by the previous case, so each case sees only its own
        // text.
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write(c.settings);
        ini.close();
        // A fresh folder per case lets every run write plain song.mp3 without a numbered name.
        const QString out = Path(QStringLiteral("out%1").arg(++run));
        const CliResult r = RunCli(c.arguments + QStringList{QStringLiteral("-o"), out, song});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        const QJsonObject tags = ReadId3Tags(out + QStringLiteral("/song.mp3"));
        EXPECT_EQ(tags[QStringLiteral("id3v2")].toObject()[QStringLiteral("version")].toString(),
                  QLatin1String(c.version));
    }
    EXPECT_TRUE(RunCli({QStringLiteral("--help")}).out.contains(QStringLiteral("--id3v2 <3|4>")));
}

TEST_F(Cli, BadInputGetsAClearMessageAndTheRightStatus)
{
    const QString good = WriteOgg(QStringLiteral("good.ogg"));
    // The relative name "-dash.ogg" resolves against the test folder, the working directory
    // StartCli gives the program. The case below checks that such a PATH is turned away as an
    // option-like argument with a hint about "--".
    WriteOgg(QStringLiteral("-dash.ogg")); // in the working folder
    QDir().mkpath(Path(QStringLiteral("empty")));
    QDir().mkpath(Path(QStringLiteral("dir.ogg")));
    // A FIFO named like an Ogg file must be refused as not a regular file rather than opened,
    // which could block waiting for a writer.
    ASSERT_EQ(::mkfifo(QFile::encodeName(Path(QStringLiteral("fifo.ogg"))).constData(), 0600), 0);
    QFile text(Path(QStringLiteral("text.ogg")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not audio");
    text.close();
    // "blocker" is a plain file, so creating "blocker/out" fails with ENOTDIR. The real run
    // reports it with status 1, the dry run with the system's reason.
    QFile blocker(Path(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    // Exit status 2 marks bad arguments or input found before converting. Status 1 marks failures
    // while working, such as being unable to create the output folder.
    const struct {
        QStringList arguments;
        int exitCode;
        QString message;
    } cases[] = {
        {{QStringLiteral("-o"), Path(QStringLiteral("out")), Path(QStringLiteral("missing.ogg"))},
         2,
         QStringLiteral("no such file or folder: ") + Path(QStringLiteral("missing.ogg"))},
        {{QStringLiteral("-o"), Path(QStringLiteral("out")), Path(QStringLiteral("empty"))},
         2,
         QStringLiteral("no Ogg Vorbis files in ") + Path(QStringLiteral("empty"))},
        {{QStringLiteral("-o"), Path(QStringLiteral("out")), Path(QStringLiteral("fifo.ogg"))},
         2,
         QStringLiteral("skipping %1: not a regular file").arg(Path(QStringLiteral("fifo.ogg")))},
        {{QStringLiteral("-o"), Path(QStringLiteral("out")), Path(QStringLiteral("text.ogg"))},
         2,
         QStringLiteral("nothing to convert")},
        {{QStringLiteral("-o"), Path(QStringLiteral("blocker/out")), good},
         1,
         QStringLiteral("Fail to create folder %1 !").arg(Path(QStringLiteral("blocker/out")))},
        {{QStringLiteral("-b"), QStringLiteral("100"), good}, 2, QStringLiteral("invalid value for --bitrate: 100")},
        {{QStringLiteral("-f"), QStringLiteral("44000"), good}, 2, QStringLiteral("invalid value for --frequency")},
        {{QStringLiteral("-j"), QStringLiteral("17"), good}, 2, QStringLiteral("invalid value for --jobs: 17")},
        {{QStringLiteral("-j"), QStringLiteral("two"), good}, 2, QStringLiteral("invalid value for --jobs: two")},
        {{QStringLiteral("--id3v2"), QStringLiteral("2.3"), good}, 2, QStringLiteral("invalid value for --id3v2: 2.3")},
        {{QStringLiteral("--report"), Path(QStringLiteral("nowhere/r.json")), good},
         2,
         QStringLiteral("cannot write the report to %1: No such file or directory")
             .arg(Path(QStringLiteral("nowhere/r.json")))},
        {{QStringLiteral("--report"), Path(QStringLiteral("empty")), good},
         2,
         QStringLiteral("cannot write the report to %1: Is a directory").arg(Path(QStringLiteral("empty")))},
        {{QStringLiteral("-o"), Path(QStringLiteral("x")), QStringLiteral("-s"), good},
         2,
         QStringLiteral("exclude each other")},
        {{QStringLiteral("-o"), QString(), good}, 2, QStringLiteral("invalid value for --output-dir: \"\"")},
        {{QStringLiteral("-o"), Path(QStringLiteral("out")), QStringLiteral("-dash.ogg")},
         2,
         QStringLiteral("a PATH that starts with \"-\" goes after \"--\": quillvane-cli [options] -- -dash.ogg")},
        {{QStringLiteral("-n"), QStringLiteral("-o"), Path(QStringLiteral("blocker/out")), good},
         1,
         QStringLiteral("cannot create folder %1: Not a directory").arg(Path(QStringLiteral("blocker/out")))},
        {{}, 2, QStringLiteral("no PATH given")},
        {{QStringLiteral("-s"), QString()}, 2, QStringLiteral("an empty PATH names no file")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const CliResult r = RunCli(c.arguments);
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
    }
    // Every case that names "out" ends with status 2, and none of them may create the folder, so
    // it must still be absent after the loop.
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("out"))));
}

TEST_F(Cli, FullDiskFailsTheJobWithTheReasonAndLeavesNothing)
{
    const QString source = WriteOgg(QStringLiteral("song.ogg"), 44100 * 4);
    // The complete MP3, written where there is room: its size in pages is what a disk needs.
    ASSERT_EQ(RunCli({QStringLiteral("-q"), QStringLiteral("-o"), Path(QStringLiteral("roomy")), source}).exitCode, 0);
    const QByteArray complete = ReadTestFile(Path(QStringLiteral("roomy/song.mp3")));
    ASSERT_EQ(complete.left(3), QByteArray("ID3"));
    ASSERT_EQ(complete.right(128).left(3), QByteArray("TAG"));
    // Rounds up to whole pages: 4096 bytes give 1 page, 4097 give 2.
    const auto pagesFor = [](qsizetype bytes) { return (std::uint64_t(bytes) + 4095) / 4096; };
    const std::uint64_t pages = pagesFor(complete.size());
    // The audio alone, without its ID3v2 tag (syncsafe size + header) and its ID3v1 tag.
    const qsizetype id3v2 = 10 + ((complete[6] & 0x7f) << 21 | (complete[7] & 0x7f) << 14 | (complete[8] & 0x7f) << 7 |
                                  (complete[9] & 0x7f));
    // The 128 bytes subtracted are the ID3v1 tag that the check above found at the end of the
    // file.
    const std::uint64_t audioPages = pagesFor(complete.size() - id3v2 - 128);
    // If the audio alone needed as many pages as the whole file, the "audio but not tags" case
    // would be the same as the successful one.
    ASSERT_LT(audioPages, pages) << "the tags of this source fit the audio's last page";

    const struct {
        const char* what;
        const char* options;
        std::uint64_t freePages; // ~0: no filler
        QString message;
    } cases[] = {
        {"room for the whole file", "size=1m", pages, {}},
        {"room for the audio, not for its tags", "size=1m", audioPages, QStringLiteral("No space left on device")},
        {"full after the first page", "size=1m", 1, QStringLiteral("Output file write error: No space left on device")},
        {"no room at all", "size=1m", 0, QStringLiteral("No space left on device")},
        {"no inode for the file", "size=1m,nr_inodes=1", ~std::uint64_t(0),
         QStringLiteral("Error creating file %1: No space left on device")},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString disk = Path(QStringLiteral("disk%1").arg(++index));
        // Each case gets its own tmpfs with the listed options. Where mounting is not possible,
        // GTEST_SKIP ends the whole test at the first case.
        const TmpfsMount mount(disk, c.options);
        if (!mount.Error().isEmpty())
            GTEST_SKIP() << "a tmpfs cannot be mounted here (" << mount.Error().toStdString() << ")";
        const bool filled = c.freePages != ~std::uint64_t(0);
        if (filled) {
            // The test expects a "filler" file to be left on the disk, so the amount of free space
            // depends on the case.
            ASSERT_TRUE(mount.LeaveFreePages(c.freePages));
        }
        const CliResult r = RunCli({QStringLiteral("-o"), disk, source});
        const QString mp3 = disk + QStringLiteral("/song.mp3");
        if (c.message.isEmpty()) {
            EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
            // With room for it, the output must be byte-identical to the reference, so a
            // conversion of the same source with the same settings yields the same bytes.
            EXPECT_EQ(ReadTestFile(mp3), complete);
            continue;
        }
        EXPECT_EQ(r.exitCode, 1);
        // Only the inode case contains %1, which is filled in with the MP3's path.
        const QString message = c.message.contains(u'%') ? c.message.arg(mp3) : c.message;
        EXPECT_TRUE(r.err.contains(message)) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("Converting status: ERROR."))) << r.err.toStdString();
        EXPECT_FALSE(r.out.contains(QStringLiteral("Converting status: OK.")));
        // A failed job leaves no visible file but the filler: no partial MP3 under its own name.
        EXPECT_EQ(QDir(disk).entryList(QDir::Files), filled ? QStringList{QStringLiteral("filler")} : QStringList{});
    }
}

} // namespace
