// Files whose headers claim what no recording has: as many channels as Vorbis allows, rates of
// a few hertz or billions, comments of many megabytes. Each converts or fails with a clear
// line, and never hangs.

#include "CliFixture.h"
#include "JobFixture.h"
#include "Mp3Reader.h"

#include <QFile>
#include <QJsonObject>

#include <cmath>

namespace {

using qvtest::OggFixtureSpec;

class HostileFiles : public Cli {
protected:
    QString Write(const QString& name, const OggFixtureSpec& recipe)
    {
        QDir().mkpath(QFileInfo(Path(name)).path());
        EXPECT_EQ(qvtest::WriteOggFixture(QFile::encodeName(Path(name)).toStdString(), recipe), "");
        return Path(name);
    }

    // Runs the program; one that has not ended after a minute has hung, and is killed.
    CliResult RunWithin(const QStringList& arguments)
    {
        QProcess process;
        StartCli(process, arguments);
        CliResult result;
        if (!process.waitForFinished(60000)) {
            process.kill();
            process.waitForFinished();
            result.err = QStringLiteral("(hung: killed after a minute) ") + process.readAllStandardError();
            return result;
        }
        result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        result.out = QString::fromLocal8Bit(process.readAllStandardOutput());
        result.err = QString::fromLocal8Bit(process.readAllStandardError());
        return result;
    }
};

OggFixtureSpec Channels(int channels)
{
    OggFixtureSpec recipe;
    recipe.sampleRate = 8000;
    recipe.channels = channels;
    recipe.frames = 6000;
    recipe.seed = std::uint32_t(channels);
    return recipe;
}

// More channels than the decoded ring holds frames of one request: the format conversion must
// not wait for more than the decoder can give it, whatever the output's channels.
TEST_F(HostileFiles, EveryChannelCountConverts)
{
    const struct {
        int channels;
        const char* mode;
        int outChannels;
    } cases[] = {
        {128, "mono", 1}, {128, "stereo", 2}, {255, "mono", 1}, {255, "stereo", 2}, {255, "auto", 2}, {9, "mono", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.channels) + " channels, " + c.mode);
        const QString source = Write(QStringLiteral("c%1.ogg").arg(c.channels), Channels(c.channels));
        const QString out = QStringLiteral("out-%1-%2").arg(c.channels).arg(QLatin1String(c.mode));
        const CliResult r = RunWithin({QStringLiteral("-q"), QStringLiteral("-c"), QLatin1String(c.mode),
                                       QStringLiteral("-o"), Path(out), source});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        const Mp3Properties mp3 = ReadMp3Properties(Path(out) + QStringLiteral("/c%1.mp3").arg(c.channels));
        ASSERT_TRUE(mp3.ok) << mp3.error.toStdString();
        EXPECT_EQ(mp3.channels, c.outChannels);
        EXPECT_NEAR(mp3.length, 0.75, 0.1);
    }
}

TEST_F(HostileFiles, ABatchWithAFileOfEveryChannelEnds)
{
    Write(QStringLiteral("music/a.ogg"), Channels(255));
    Write(QStringLiteral("music/b.ogg"), Channels(2));
    Write(QStringLiteral("music/c.ogg"), Channels(128));
    const CliResult r = RunWithin({QStringLiteral("-q"), QStringLiteral("-k"), QStringLiteral("-c"),
                                   QStringLiteral("mono"), QStringLiteral("-o"), Path(QStringLiteral("out")),
                                   Path(QStringLiteral("music"))});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(Mp3sIn(QStringLiteral("out")),
              (QStringList{QStringLiteral("a.mp3"), QStringLiteral("b.mp3"), QStringLiteral("c.mp3")}));
}

// A header's rate is refused outside 1000 to 768000 Hz, when the file is listed; rates at the
// limits convert, to the MP3 rate nearest above.
TEST_F(HostileFiles, RatesNoRecordingHasAreRefused)
{
    const struct {
        std::int64_t headerRate;
        bool refused;
    } cases[] = {
        {1, true},      {2, true},          {999, true},        {1000, false},      {768000, false},
        {768001, true}, {2147483647, true}, {2147483648, true}, {4294967295, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.headerRate);
        OggFixtureSpec recipe = Channels(2);
        recipe.frames = 3000;
        recipe.headerRate = c.headerRate;
        const QString source = Write(QStringLiteral("r%1.ogg").arg(c.headerRate), recipe);
        const QString out = Path(QStringLiteral("out%1").arg(c.headerRate));
        const CliResult r = RunWithin({QStringLiteral("-o"), out, source});
        if (c.refused) {
            EXPECT_EQ(r.exitCode, 2) << r.err.toStdString();
            EXPECT_TRUE(r.err.contains(QStringLiteral("skipping %1: sample rate %2 Hz is outside 1000 to 768000 Hz")
                                           .arg(source)
                                           .arg(c.headerRate)))
                << r.err.toStdString();
            EXPECT_FALSE(QFile::exists(out));
        } else {
            EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
            const Mp3Properties mp3 = ReadMp3Properties(out + QStringLiteral("/r%1.mp3").arg(c.headerRate));
            ASSERT_TRUE(mp3.ok) << mp3.error.toStdString();
            EXPECT_NEAR(mp3.length, 3000.0 / double(c.headerRate), 0.06);
        }
    }
}

// A comment field of many megabytes is cut short for the list and the tags, and the log of the
// conversion says so; the field after it still arrives.
TEST_F(HostileFiles, HugeCommentIsCutAndSaysSo)
{
    OggFixtureSpec recipe = Channels(1);
    recipe.comments = {{"COMMENT", std::string(6 << 20, 'c')}, {"TITLE", "After"}};
    const QString source = Write(QStringLiteral("long.ogg"), recipe);
    const CliResult r = RunWithin({QStringLiteral("-o"), Path(QStringLiteral("out")), source});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(
        r.out.contains(QStringLiteral("Comment field COMMENT has 6291464 bytes; only its first 1048576 are "
                                      "kept")))
        << r.out.toStdString();
    const QJsonObject frames =
        ReadId3Tags(Path(QStringLiteral("out/long.mp3")))[QStringLiteral("id3v2")][QStringLiteral("frames")].toObject();
    EXPECT_EQ(frames[QStringLiteral("TIT2")].toString(), QStringLiteral("After"));
    const QString comment = frames[QStringLiteral("COMM")].toString();
    EXPECT_EQ(comment.size(), (1 << 20) - 8);
    EXPECT_EQ(comment.count(u'c'), comment.size());
}

// A job whose source changed since it was listed, to a rate no recording has, fails with the
// same reason; a job built for such a rate starts no stage at all.
class HostileJobs : public JobFixture {};

TEST_F(HostileJobs, AbsurdRateFailsTheJob)
{
    OggFixtureSpec recipe = Channels(2);
    recipe.frames = 3000;
    recipe.headerRate = 1;
    const QString source = WriteOgg(QStringLiteral("one.ogg"), recipe);
    OggFixtureSpec listed = recipe;
    listed.sampleRate = 8000;
    CConversionTask changed = JobFor(source, listed, QStringLiteral("changed.mp3"));
    EXPECT_FALSE(Convert(changed));

    CConversionTask absurd = JobFor(source, recipe, QStringLiteral("absurd.mp3"));
    absurd.sourceSampleRate = 1;
    absurd.outputSampleRate = 8000;
    absurd.needsFormatConversion = 1;
    EXPECT_FALSE(Convert(absurd));
    const QString line = QStringLiteral("Unsupported ogg vorbis stream: sample rate 1 Hz is outside 1000 to 768000 Hz");
    EXPECT_EQ(m_outlet.Errors(), (QStringList{line, line}));
    EXPECT_TRUE(Mp3Files().isEmpty());
}

} // namespace
