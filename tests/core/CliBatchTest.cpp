// quillvane-cli's batch choices: several files at once, going on after a failure, skipping
// existing MP3s, the closing summary and the JSON report.

#include "CliFixture.h"
#include "FileHelpers.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <sys/stat.h>
#include <unistd.h>
#include <cmath>
#include <thread>

namespace {

// Drives quillvane-cli through RunCli on generated sources and checks its exit code, the MP3s it
// writes, its standard output and error, and its JSON report. The tests cover going on after a
// failure with -k, skipping existing destinations, stopping the remaining files at the first
// failure otherwise, two files at once with -j 2, sending the report to standard output or a FIFO,
// and merging a source given more than once. The report is checked both per file, in the order the
// sources were listed, and as totals, and the totals must match the closing summary line on
// standard error.
TEST_F(Cli, KeepGoingAndSkipExistingAccountForEveryFileInTheReport)
{
    WriteOgg(QStringLiteral("music/a.ogg"));
    // b.ogg holds no Ogg data at all, so it is skipped when listed, with a reason, rather than
    // counted as failed.
    ASSERT_TRUE(WriteTestFile(Path(QStringLiteral("music/b.ogg")), "not audio"));
    // Whole enough to be listed, it fails half-way through.
    QFile cut(WriteOgg(QStringLiteral("music/c.ogg"), 4 * 44100));
    ASSERT_TRUE(cut.resize(cut.size() / 2 + 1001));
    WriteOgg(QStringLiteral("music/d.ogg"));
    WriteOgg(QStringLiteral("music/e.ogg"));
    ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("out"))));
    // An existing out/d.mp3 makes --skip-existing skip d and leave this content in place.
    ASSERT_TRUE(WriteTestFile(Path(QStringLiteral("out/d.mp3")), "mine"));

    const CliResult r = RunCli({QStringLiteral("-k"), QStringLiteral("--skip-existing"), QStringLiteral("-j"),
                                QStringLiteral("2"), QStringLiteral("--report"), QStringLiteral("report.json"),
                                QStringLiteral("-o"), Path(QStringLiteral("out")), Path(QStringLiteral("music"))});
    // The exit code is 1 because c failed, even though -k let the files after it go on.
    EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
    EXPECT_EQ(Mp3sIn(QStringLiteral("out")),
              (QStringList{QStringLiteral("a.mp3"), QStringLiteral("d.mp3"), QStringLiteral("e.mp3")}));
    EXPECT_EQ(ReadTestFile(Path(QStringLiteral("out/d.mp3"))), QByteArray("mine"));
    // The summary is the last line of standard error: 2 converted (a, e), 2 skipped (b, d) and 1
    // failed (c).
    const QString summary = r.err.trimmed().section(u'\n', -1);
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^2 converted, 2 skipped, 1 failed in \\d\\d:\\d\\d:\\d\\d, \\d+\\.\\dx$"))
            .match(summary)
            .hasMatch())
        << r.err.toStdString();

    QJsonParseError error;
    const QJsonDocument report = QJsonDocument::fromJson(ReadTestFile(Path(QStringLiteral("report.json"))), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    const QJsonArray files = report[QStringLiteral("files")].toArray();
    // One row per source, in listed order. A null destination means the report holds JSON null
    // there, and reason says whether the entry carries a string or null.
    const struct {
        const char* name;
        const char* status;
        const char* destination; // in out/; nullptr: null
        bool reason;
    } expected[] = {
        {"a", "converted", "a.mp3", false}, {"b", "skipped", nullptr, true},    {"c", "failed", nullptr, true},
        {"d", "skipped", "d.mp3", true},    {"e", "converted", "e.mp3", false},
    };
    ASSERT_EQ(files.size(), std::size(expected)) << report.toJson().toStdString();
    for (qsizetype i = 0; i < files.size(); ++i) {
        const auto& e = expected[i];
        const QJsonObject file = files[i].toObject();
        SCOPED_TRACE(e.name);
        // QJsonObject returns its keys sorted, so this comparison also demands that no other key
        // is present.
        EXPECT_EQ(file.keys(),
                  (QStringList{QStringLiteral("audio_seconds"), QStringLiteral("destination"), QStringLiteral("reason"),
                               QStringLiteral("source"), QStringLiteral("status"), QStringLiteral("work_seconds")}));
        EXPECT_EQ(file[QStringLiteral("source")].toString(), Path(QStringLiteral("music/%1.ogg").arg(e.name)));
        EXPECT_EQ(file[QStringLiteral("status")].toString(), QLatin1String(e.status));
        if (e.destination)
            EXPECT_EQ(file[QStringLiteral("destination")].toString(), Path(QStringLiteral("out/") + e.destination));
        else
            EXPECT_TRUE(file[QStringLiteral("destination")].isNull());
        EXPECT_EQ(file[QStringLiteral("reason")].isString(), e.reason);
        EXPECT_EQ(file[QStringLiteral("reason")].isNull(), !e.reason);
        EXPECT_TRUE(file[QStringLiteral("audio_seconds")].isDouble());
        EXPECT_GE(file[QStringLiteral("work_seconds")].toDouble(), 0.0);
    }
    // a.ogg's own length is about a tenth of a second.
    EXPECT_NEAR(files[0].toObject()[QStringLiteral("audio_seconds")].toDouble(), 0.1, 0.01);
    EXPECT_EQ(files[1].toObject()[QStringLiteral("reason")].toString(),
              QStringLiteral("not Ogg Vorbis: not an Ogg file"));
    EXPECT_EQ(files[2].toObject()[QStringLiteral("reason")].toString(),
              QStringLiteral("Fatal read error: -3 (the file is damaged or cut short)"));
    // The totals mirror the per-file statuses; nothing was interrupted or left unstarted, because
    // -k kept the batch going.
    const QJsonObject totals = report[QStringLiteral("summary")].toObject();
    EXPECT_EQ(totals[QStringLiteral("converted")].toInt(), 2);
    EXPECT_EQ(totals[QStringLiteral("skipped")].toInt(), 2);
    EXPECT_EQ(totals[QStringLiteral("failed")].toInt(), 1);
    EXPECT_EQ(totals[QStringLiteral("interrupted")].toInt(), 0);
    EXPECT_EQ(totals[QStringLiteral("not_started")].toInt(), 0);
    EXPECT_GT(totals[QStringLiteral("seconds")].toDouble(), 0.0);
    // The audio encoded, a failed file's part included.
    EXPECT_GE(totals[QStringLiteral("audio_seconds")].toDouble(), 0.19);
}

TEST_F(Cli, WithoutKeepGoingTheFirstFailureStopsTheRest)
{
    WriteOgg(QStringLiteral("music/a.ogg"));
    QFile cut(WriteOgg(QStringLiteral("music/b.ogg"), 4 * 44100));
    ASSERT_TRUE(cut.resize(cut.size() / 2 + 1001));
    for (int i = 0; i < 4; ++i)
        WriteOgg(QStringLiteral("music/c%1.ogg").arg(i), 44100);
    // -j 1 runs the files one at a time in listed order, so b fails before any c file starts.
    const CliResult r = RunCli({QStringLiteral("-j"), QStringLiteral("1"), QStringLiteral("--report"),
                                Path(QStringLiteral("report.json")), QStringLiteral("-o"), Path(QStringLiteral("out")),
                                Path(QStringLiteral("music"))});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(Mp3sIn(QStringLiteral("out")), QStringList{QStringLiteral("a.mp3")});
    const QJsonArray files =
        QJsonDocument::fromJson(ReadTestFile(Path(QStringLiteral("report.json"))))[QStringLiteral("files")].toArray();
    // All six sources appear in the report, including the four that never started.
    ASSERT_EQ(files.size(), 6);
    EXPECT_EQ(files[1].toObject()[QStringLiteral("status")].toString(), QStringLiteral("failed"));
    for (qsizetype i = 2; i < files.size(); ++i) {
        EXPECT_EQ(files[i].toObject()[QStringLiteral("status")].toString(), QStringLiteral("not_started"));
        EXPECT_EQ(files[i].toObject()[QStringLiteral("reason")].toString(),
                  QStringLiteral("the batch stopped at a file that failed"));
    }
    // The summary gains a "not started" count when files were left over.
    EXPECT_TRUE(r.err.contains(QStringLiteral("1 converted, 0 skipped, 1 failed, 4 not started in ")))
        << r.err.toStdString();
}

TEST_F(Cli, AFailureLetsTheFileBesideItEnd)
{
    // Two at once: the good file converts beside the one that fails, whole; the third never
    // starts.
    WriteOgg(QStringLiteral("good.ogg"), 20 * 44100);
    QFile cut(WriteOgg(QStringLiteral("truncated.ogg"), 4 * 44100));
    ASSERT_TRUE(cut.resize(cut.size() / 2 + 1001));
    WriteOgg(QStringLiteral("other.ogg"));
    const CliResult r = RunCli({QStringLiteral("-j"), QStringLiteral("2"), QStringLiteral("-o"),
                                Path(QStringLiteral("out")), Path(QStringLiteral("good.ogg")),
                                Path(QStringLiteral("truncated.ogg")), Path(QStringLiteral("other.ogg"))});
    EXPECT_EQ(r.exitCode, 1);
    // Hidden entries are listed too, so any leftover partial file from the failed job would make
    // this list longer.
    EXPECT_EQ(QDir(Path(QStringLiteral("out"))).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("good.mp3")});
    EXPECT_TRUE(r.out.contains(QStringLiteral("Source:  %1.").arg(Path(QStringLiteral("good.ogg")))));
    EXPECT_EQ(r.out.count(QStringLiteral("Converting status: OK.")), 1) << r.out.toStdString();
    // The failure must not interrupt good.ogg, which runs beside it and finishes whole.
    EXPECT_FALSE(r.err.contains(QStringLiteral("Interrupted"))) << r.err.toStdString();
    // Only other.ogg, which was still waiting when truncated.ogg failed, counts as not started.
    EXPECT_TRUE(r.err.contains(QStringLiteral("1 converted, 0 skipped, 1 failed, 1 not started in ")))
        << r.err.toStdString();
}

TEST_F(Cli, ReportGoesIntoWhatItNames)
{
    const QString song = WriteOgg(QStringLiteral("song.ogg"));
    // Each report must parse cleanly and count the one song as converted.
    const auto expectReport = [](const QByteArray& json) {
        QJsonParseError error;
        const QJsonDocument report = QJsonDocument::fromJson(json, &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << json.toStdString();
        EXPECT_EQ(report[QStringLiteral("summary")].toObject()[QStringLiteral("converted")].toInt(), 1);
    };

    // "-": the report alone on standard output, everything else on standard error.
    const CliResult dash = RunCli(
        {QStringLiteral("--report"), QStringLiteral("-"), QStringLiteral("-o"), Path(QStringLiteral("out1")), song});
    EXPECT_EQ(dash.exitCode, 0) << dash.err.toStdString();
    // rawOut holds standard output exactly as written, so it must be the JSON report alone.
    expectReport(dash.rawOut);
    EXPECT_TRUE(dash.err.contains(QStringLiteral("Converting status: OK."))) << dash.err.toStdString();

    // A FIFO stays a FIFO: its reader gets the report.
    const QString fifo = Path(QStringLiteral("report.fifo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QByteArray received;
    // Opening a FIFO for reading blocks until a writer opens it, and the writer waits the same
    // way, so the reader has to run on its own thread while RunCli waits for the program.
    std::thread reader([&] {
        QFile pipe(fifo);
        if (pipe.open(QIODevice::ReadOnly))
            received = pipe.readAll();
    });
    const CliResult piped = RunCli({QStringLiteral("-q"), QStringLiteral("--report"), fifo, QStringLiteral("-o"),
                                    Path(QStringLiteral("out2")), song});
    // Joined after the program exits, once its write end is closed and readAll has reached end of
    // file.
    reader.join();
    EXPECT_EQ(piped.exitCode, 0) << piped.err.toStdString();
    expectReport(received);
    struct stat st {};
    // lstat looks at the path itself, so a report written by replacing the FIFO with a regular
    // file or a link would fail this check.
    ASSERT_EQ(::lstat(QFile::encodeName(fifo).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));

    // The total seconds of audio are the sum of the files' as written.
    WriteOgg(QStringLiteral("more/a.ogg"), 12345);
    WriteOgg(QStringLiteral("more/b.ogg"), 23456);
    // The third argument gives c.ogg a sample rate of 22050 Hz instead of the others'.
    WriteOgg(QStringLiteral("more/c.ogg"), 34567, 22050);
    const CliResult sums = RunCli({QStringLiteral("--report"), QStringLiteral("-"), QStringLiteral("-o"),
                                   Path(QStringLiteral("out3")), Path(QStringLiteral("more"))});
    const QJsonDocument report = QJsonDocument::fromJson(sums.rawOut);
    long long fileMs = 0;
    for (const QJsonValue file : report[QStringLiteral("files")].toArray())
        fileMs += std::llround(file[QStringLiteral("audio_seconds")].toDouble() * 1000);
    EXPECT_EQ(
        fileMs,
        std::llround(report[QStringLiteral("summary")].toObject()[QStringLiteral("audio_seconds")].toDouble() * 1000));
    // 12345 frames at 44100 Hz round to 280 ms, 23456 to 532 ms, and 34567 frames at 22050 Hz to
    // 1568 ms.
    EXPECT_EQ(fileMs, 280 + 532 + 1568); // each file to the millisecond
}

TEST_F(Cli, TheSameFileGivenTwiceIsConvertedOnce)
{
    const QString song = WriteOgg(QStringLiteral("song.ogg"));
    // link.ogg is a relative symlink to song.ogg in the same folder, so it names the same file by
    // another path.
    ASSERT_EQ(::symlink("song.ogg", QFile::encodeName(Path(QStringLiteral("link.ogg"))).constData()), 0);
    const CliResult r = RunCli({QStringLiteral("--skip-existing"), QStringLiteral("-o"), Path(QStringLiteral("out")),
                                song, song, Path(QStringLiteral("link.ogg"))});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(Mp3sIn(QStringLiteral("out")), QStringList{QStringLiteral("song.mp3")});
    // The notice appears once for the repeated path and once for the link, and both times it names
    // the first path given.
    EXPECT_EQ(r.err.count(QStringLiteral("is the same file as %1: converting it once").arg(song)), 2)
        << r.err.toStdString();
}

} // namespace
