// The batch runner: destination names and folders, the log of a batch, and stopping at the
// first failed job.

#include "FileHelpers.h"
#include "JobFixture.h"
#include "Mp3Reader.h"
#include "WaitUntil.h"
#include "batch/BatchRun.h"
#include "batch/ConversionTaskBuilder.h"
#include "engine/ReservedDestination.h"
#include "engine/ThreadPriority.h"
#include "filelist/AudioFileProbe.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace {

using qvtest::OggFixtureSpec;

// Builds real conversion jobs from small generated Ogg Vorbis sources and runs them through
// BatchRun. It then checks what the outlet recorded of the batch: its log lines, window titles,
// source-to-destination pairs and encoder thread priorities. AddSources has to come first, because
// it writes and probes each source and stores the built tasks in m_tasks, which Run or a test's
// own BatchRun then consumes. The inherited m_dir and m_outlet are shared by every step, so a test
// that runs twice clears the outlet and removes earlier MP3s itself.
class BatchRunner : public JobFixture {
protected:
    // Generated sources (relative names below the test folder), probed and turned into jobs.
    void AddSources(const QStringList& names, const ConversionSettings& settings)
    {
        OggFixtureSpec recipe;
        recipe.frames = 2205;
        std::vector<ProbedFile> files;
        for (const QString& name : names) {
            // Creates any sub-folder that a name like a/song.ogg needs before the source is
            // written into it.
            QDir().mkpath(QFileInfo(m_dir.filePath(name)).path());
            const QString path = WriteOgg(name, recipe);
            // Each file is probed right after it is written, so a change made to it later, as in
            // the failed-job test, is not seen by the probe and only shows up when the job runs.
            files.push_back({path, ProbeFile(path)});
        }
        // Replaces m_tasks rather than appending to it, so each call describes the whole batch.
        m_tasks = BuildConversionTasks(files, settings, nullptr);
    }

    // Runs the batch as the desktop and the command line do; true when it finished.
    bool Run(BatchOptions options = {})
    {
        BatchRun run(m_tasks, m_outlet, options);
        run.Start(std::chrono::milliseconds(0));
        // Blocks until the batch has ended, so the outlet's record is complete when the checks
        // below read it.
        run.Wait();
        // The runner's own verdict and the one it reported to the outlet must agree, whichever way
        // the batch ended.
        EXPECT_EQ(run.Finished(), m_outlet.Finished());
        return run.Finished();
    }

    QString Path(const QString& name) const { return m_dir.filePath(name); }

    void WriteFile(const QString& name, const QByteArray& bytes) { ASSERT_TRUE(WriteTestFile(Path(name), bytes)); }
    QByteArray Bytes(const QString& name) const { return ReadTestFile(Path(name)); }

    static ConversionSettings BesideSource()
    {
        ConversionSettings s;
        // Puts each MP3 next to its source: song.ogg in the test folder gives song.mp3 in the same
        // folder, which is what the log checks expect.
        s.sameAsSource = 1;
        return s;
    }

    std::vector<CConversionTask> m_tasks;
};

TEST_F(BatchRunner, OneJobLogsItsStepsAndNoTotals)
{
    AddSources({QStringLiteral("song.ogg")}, BesideSource());
    ASSERT_TRUE(Run()) << m_outlet.Log().join(u'\n').toStdString();
    const QStringList log = m_outlet.Log();
    // Six lines for one job: a 99-dash separator, the start line, source, destination, timing and
    // status. With a single job no totals line follows.
    ASSERT_EQ(log.size(), 6) << log.join(u'\n').toStdString();
    EXPECT_EQ(log[0], QString(99, u'-'));
    EXPECT_EQ(log[1], QStringLiteral("Start a new converting task."));
    EXPECT_EQ(log[2], QStringLiteral("Source:  %1.").arg(Path(QStringLiteral("song.ogg"))));
    EXPECT_EQ(log[3], QStringLiteral("Destination: %1.").arg(Path(QStringLiteral("song.mp3"))));
    // Only the shape of the timing line is fixed, since the seconds and the speed vary from run to
    // run.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Time elapsed \\d+\\.\\d\\d secs, speed \\d+\\.\\d\\dx\\.$"))
                    .match(log[4])
                    .hasMatch())
        << log[4].toStdString();
    EXPECT_EQ(log[5], QStringLiteral("Converting status: OK."));
    EXPECT_EQ(m_outlet.Titles(), QStringList{QStringLiteral("Converting 1/1")});
}

TEST_F(BatchRunner, SeveralJobsEndWithTheTotals)
{
    AddSources({QStringLiteral("a.ogg"), QStringLiteral("b.ogg")}, BesideSource());
    ASSERT_TRUE(Run());
    const QStringList log = m_outlet.Log();
    ASSERT_GE(log.size(), 2);
    // With two jobs, a second separator and a totals line close the log after both jobs' own
    // lines.
    EXPECT_EQ(log[log.size() - 2], QString(99, u'-'));
    EXPECT_TRUE(log.last().startsWith(QStringLiteral("Total time elapsed "))) << log.last().toStdString();
    EXPECT_EQ(m_outlet.Titles(), (QStringList{QStringLiteral("Converting 1/2"), QStringLiteral("Converting 2/2")}));
}

TEST_F(BatchRunner, ExistingFilesAreNeverTouched)
{
    // song.mp3 and song (2).mp3 are already taken, so the two jobs, both named song, must get (3)
    // and (4) in turn and overwrite neither existing file.
    WriteFile(QStringLiteral("song.mp3"), "first");
    WriteFile(QStringLiteral("song (2).mp3"), "second");
    // Two jobs of one batch that want the same name, from two folders.
    ConversionSettings settings;
    settings.outputFolder = m_dir.path();
    AddSources({QStringLiteral("a/song.ogg"), QStringLiteral("b/song.ogg")}, settings);
    ASSERT_TRUE(Run());
    EXPECT_EQ(Bytes(QStringLiteral("song.mp3")), QByteArray("first"));
    EXPECT_EQ(Bytes(QStringLiteral("song (2).mp3")), QByteArray("second"));
    // The second job also avoids (3), because the first job of the same batch already reserved it.
    EXPECT_EQ(m_outlet.Paths(),
              (QStringList{
                  Path(QStringLiteral("a/song.ogg")) + QStringLiteral(" -> ") + Path(QStringLiteral("song (3).mp3")),
                  Path(QStringLiteral("b/song.ogg")) + QStringLiteral(" -> ") + Path(QStringLiteral("song (4).mp3"))}));
    // The last destination holds a readable MP3, not just a reserved name.
    EXPECT_TRUE(ReadMp3Properties(Path(QStringLiteral("song (4).mp3"))).ok);
}

TEST_F(BatchRunner, MissingOutputFoldersAreCreated)
{
    ConversionSettings settings;
    settings.outputFolder = Path(QStringLiteral("out/new/deeper"));
    AddSources({QStringLiteral("song.ogg")}, settings);
    ASSERT_TRUE(Run());
    EXPECT_TRUE(QFile::exists(Path(QStringLiteral("out/new/deeper/song.mp3"))));
}

TEST_F(BatchRunner, FolderThatCannotBeCreatedStopsTheBatch)
{
    // A plain file named blocker makes blocker/out impossible to create, and the log must end with
    // that error and its reason.
    WriteFile(QStringLiteral("blocker"), "a file where a folder should be");
    ConversionSettings settings;
    settings.outputFolder = Path(QStringLiteral("blocker/out"));
    AddSources({QStringLiteral("a.ogg"), QStringLiteral("b.ogg")}, settings);
    EXPECT_FALSE(Run());
    EXPECT_EQ(m_outlet.Log().last(),
              QStringLiteral("E Fail to create folder %1 ! (Not a directory)").arg(settings.outputFolder));
    // Only the first job's title appears, because the batch stopped before the second job began.
    EXPECT_EQ(m_outlet.Titles().size(), 1);
}

TEST_F(BatchRunner, FailedJobStopsTheBatchAndRemovesItsFile)
{
    AddSources({QStringLiteral("1.ogg"), QStringLiteral("2.ogg"), QStringLiteral("3.ogg"), QStringLiteral("4.ogg"),
                QStringLiteral("5.ogg")},
               BesideSource());
    // Overwriting 2.ogg after the jobs were built makes its decode fail, while 1.ogg still
    // converts.
    WriteFile(QStringLiteral("2.ogg"), QByteArray(5000, 'x')); // changed since it was listed
    EXPECT_FALSE(Run());
    const QStringList log = m_outlet.Log();
    EXPECT_EQ(log.last(), QStringLiteral("E Converting status: ERROR."));
    EXPECT_TRUE(log.contains(QStringLiteral("E Invalid ogg vorbis stream")));
    // The failed job's partly written temporary file is deleted, and the deletion is logged with
    // its path.
    EXPECT_TRUE(log.contains(
        QStringLiteral("Removed the incomplete file %1").arg(TemporaryPathFor(Path(QStringLiteral("2.mp3"))))));
    EXPECT_TRUE(QFile::exists(Path(QStringLiteral("1.mp3"))));
    for (const char* absent : {"2.mp3", "3.mp3", "4.mp3", "5.mp3"})
        EXPECT_FALSE(QFile::exists(Path(QLatin1String(absent)))) << absent;
    // Titles exist for jobs 1 and 2 only; jobs 3 to 5 never started.
    EXPECT_EQ(m_outlet.Titles().size(), 2);
}

TEST_F(BatchRunner, StopFromOutsideIsCooperativeAndLeavesNoFile)
{
    // What the main window relies on: ask whether the batch runs, stop it, wait for it.
    AddSources({QStringLiteral("a.ogg"), QStringLiteral("b.ogg")}, BesideSource());
    BatchRun run(m_tasks, m_outlet);
    EXPECT_FALSE(run.IsRunning());
    run.SetPaused(true); // the first job's encoder holds from its start
    run.Start(std::chrono::milliseconds(0));
    EXPECT_TRUE(run.IsRunning());
    // A non-empty path list shows that the first job has started and named its destination, so the
    // stop below arrives in the middle of a job.
    ASSERT_TRUE(WaitUntil([&] { return !m_outlet.Paths().isEmpty(); }));
    EXPECT_TRUE(run.IsRunning());

    // RequestStop only asks the batch to stop; Wait then blocks until the paused encoder notices
    // the request and the runner ends.
    run.RequestStop();
    run.Wait();
    EXPECT_FALSE(run.IsRunning());
    EXPECT_TRUE(run.IsStopped());
    EXPECT_FALSE(run.Finished());
    EXPECT_TRUE(m_outlet.RunnerEnded());
    const QStringList log = m_outlet.Log();
    ASSERT_GE(log.size(), 2);
    EXPECT_EQ(log.mid(log.size() - 2),
              (QStringList{QStringLiteral("E Interrupted."), QStringLiteral("E Converting status: ERROR.")}));
    EXPECT_EQ(m_outlet.Titles(), QStringList{QStringLiteral("Converting 1/2")});
    // Neither the stopped job's partial output nor any later job leaves an MP3 behind.
    EXPECT_TRUE(Mp3Files().isEmpty()) << Mp3Files().join(u' ').toStdString();
}

TEST_F(BatchRunner, ADesktopBatchEncodesBelowItsOwnersPriority)
{
    const int own = CallingThreadNice();
    // The comparison only means something if the caller runs at a higher priority than
    // kBackgroundNice; otherwise both cases would look alike.
    ASSERT_LT(own, kBackgroundNice) << "the test runs at a low priority already";
    AddSources({QStringLiteral("a.ogg"), QStringLiteral("b.ogg"), QStringLiteral("c.ogg")}, BesideSource());
    // Runs the same three jobs twice, first as the command line does and then as a background
    // batch, removing earlier MP3s and clearing the outlet so each run starts from an empty
    // record.
    for (const bool background : {false, true}) {
        SCOPED_TRACE(background ? "background" : "command line");
        for (const QString& mp3 : Mp3Files())
            QFile::remove(m_dir.filePath(mp3));
        m_outlet.Clear();
        BatchOptions options;
        options.jobs = 2; // the runner's own thread and a job thread of its own
        options.background = background;
        ASSERT_TRUE(Run(options)) << m_outlet.Errors().join(u'\n').toStdString();
        const std::vector<int> nices = m_outlet.ProgressNices();
        ASSERT_GE(nices.size(), 3u); // each encoder thread's final report at least
        // Every reported nice value must equal kBackgroundNice for a background batch, and the
        // caller's own value otherwise.
        EXPECT_EQ(nices, std::vector<int>(nices.size(), background ? kBackgroundNice : own));
    }
    // Lowering the job threads' priority must leave the calling thread's priority as it was.
    EXPECT_EQ(CallingThreadNice(), own);
}

} // namespace
