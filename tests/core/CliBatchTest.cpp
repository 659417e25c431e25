// quillvane-cli's batch choices: several files at once, going on after a failure, skipping
// existing MP3s, the closing summary and the JSON report.

#include "CliFixture.h"
#include "FileHelpers.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace {

TEST_F(Cli, KeepGoingAndSkipExistingAccountForEveryFileInTheReport)
{
    WriteOgg(QStringLiteral("music/a.ogg"));
    ASSERT_TRUE(WriteTestFile(Path(QStringLiteral("music/b.ogg")), "not audio"));
    // Whole enough to be listed, it fails half-way through.
    QFile cut(WriteOgg(QStringLiteral("music/c.ogg"), 4 * 44100));
    ASSERT_TRUE(cut.resize(cut.size() / 2 + 1001));
    WriteOgg(QStringLiteral("music/d.ogg"));
    WriteOgg(QStringLiteral("music/e.ogg"));
    ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("out"))));
    ASSERT_TRUE(WriteTestFile(Path(QStringLiteral("out/d.mp3")), "mine"));

    const CliResult r = RunCli({QStringLiteral("-k"), QStringLiteral("--skip-existing"), QStringLiteral("-j"),
                                QStringLiteral("2"), QStringLiteral("--report"), QStringLiteral("report.json"),
                                QStringLiteral("-o"), Path(QStringLiteral("out")), Path(QStringLiteral("music"))});
    EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
    EXPECT_EQ(Mp3sIn(QStringLiteral("out")),
              (QStringList{QStringLiteral("a.mp3"), QStringLiteral("d.mp3"), QStringLiteral("e.mp3")}));
    EXPECT_EQ(ReadTestFile(Path(QStringLiteral("out/d.mp3"))), QByteArray("mine"));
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
    EXPECT_NEAR(files[0].toObject()[QStringLiteral("audio_seconds")].toDouble(), 0.1, 0.01);
    EXPECT_EQ(files[1].toObject()[QStringLiteral("reason")].toString(),
              QStringLiteral("not Ogg Vorbis: not an Ogg file"));
    EXPECT_EQ(files[2].toObject()[QStringLiteral("reason")].toString(),
              QStringLiteral("Fatal read error: -3 (the file is damaged or cut short)"));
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
    const CliResult r = RunCli({QStringLiteral("-j"), QStringLiteral("1"), QStringLiteral("--report"),
                                Path(QStringLiteral("report.json")), QStringLiteral("-o"), Path(QStringLiteral("out")),
                                Path(QStringLiteral("music"))});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(Mp3sIn(QStringLiteral("out")), QStringList{QStringLiteral("a.mp3")});
    const QJsonArray files =
        QJsonDocument::fromJson(ReadTestFile(Path(QStringLiteral("report.json"))))[QStringLiteral("files")].toArray();
    ASSERT_EQ(files.size(), 6);
    EXPECT_EQ(files[1].toObject()[QStringLiteral("status")].toString(), QStringLiteral("failed"));
    for (qsizetype i = 2; i < files.size(); ++i) {
        EXPECT_EQ(files[i].toObject()[QStringLiteral("status")].toString(), QStringLiteral("not_started"));
        EXPECT_EQ(files[i].toObject()[QStringLiteral("reason")].toString(),
                  QStringLiteral("the batch stopped at a file that failed"));
    }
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
    EXPECT_EQ(QDir(Path(QStringLiteral("out"))).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("good.mp3")});
    EXPECT_TRUE(r.out.contains(QStringLiteral("Source:  %1.").arg(Path(QStringLiteral("good.ogg")))));
    EXPECT_EQ(r.out.count(QStringLiteral("Converting status: OK.")), 1) << r.out.toStdString();
    EXPECT_FALSE(r.err.contains(QStringLiteral("Interrupted"))) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("1 converted, 0 skipped, 1 failed, 1 not started in ")))
        << r.err.toStdString();
}

} // namespace
