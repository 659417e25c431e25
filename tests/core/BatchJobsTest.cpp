// Batches that convert several files at once, go on after a failure or skip existing MP3s:
// the same MP3s as one file at a time, names reserved across jobs, stop and pause of every job,
// and an account of every file at the end.

#include "FileHelpers.h"
#include "JobFixture.h"
#include "Mp3Reader.h"
#include "WaitUntil.h"
#include "batch/BatchRun.h"
#include "batch/ConversionTaskBuilder.h"
#include "filelist/AudioFileProbe.h"

#include <QDir>
#include <QFile>
#include <QThread>

#include <algorithm>

namespace {

using namespace std::chrono_literals;
using qvtest::OggFixtureSpec;

int ThreadsOfProcess()
{
    return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

class BatchJobs : public JobFixture {
protected:
    // Generated sources (relative names below the test folder) in these formats, probed and
    // turned into jobs with `settings`.
    void AddSources(const std::vector<std::pair<QString, OggFixtureSpec>>& sources, const ConversionSettings& settings)
    {
        std::vector<ProbedFile> files;
        for (const auto& [name, recipe] : sources) {
            QDir().mkpath(QFileInfo(Path(name)).path());
            const QString path = WriteOgg(name, recipe);
            files.push_back({path, ProbeFile(path)});
        }
        m_tasks = BuildConversionTasks(files, settings, nullptr);
    }

    // Sources of one short format.
    void AddSources(const QStringList& names, const ConversionSettings& settings, std::int64_t frames = 2205)
    {
        std::vector<std::pair<QString, OggFixtureSpec>> sources;
        for (const QString& name : names) {
            OggFixtureSpec recipe;
            recipe.frames = frames;
            recipe.seed = std::uint32_t(sources.size() + 1);
            sources.emplace_back(name, recipe);
        }
        AddSources(sources, settings);
    }

    // Runs the batch to its end; true when it finished. Keeps what became of every file.
    bool Run(const BatchOptions& options)
    {
        BatchRun run(m_tasks, m_outlet, options);
        run.Start(0ms);
        run.Wait();
        EXPECT_EQ(run.Finished(), m_outlet.Finished());
        m_outcomes = run.Outcomes();
        return run.Finished();
    }

    static BatchOptions Options(int jobs, bool stopOnError = true, bool skipExisting = false)
    {
        BatchOptions options;
        options.jobs = jobs;
        options.stopOnError = stopOnError;
        options.skipExisting = skipExisting;
        return options;
    }

    static ConversionSettings Into(const QString& folder)
    {
        ConversionSettings settings;
        settings.outputFolder = folder;
        return settings;
    }

    QString Path(const QString& name) const { return m_dir.filePath(name); }
    QStringList Mp3sIn(const QString& folder) const
    {
        return QDir(Path(folder)).entryList({QStringLiteral("*.mp3")}, QDir::Files, QDir::Name);
    }
    // The hidden files of `folder`: the temporary files of MP3s being written.
    QStringList HiddenIn(const QString& folder) const
    {
        return QDir(Path(folder)).entryList({QStringLiteral(".*")}, QDir::Files | QDir::Hidden, QDir::Name);
    }
    std::vector<JobStatus> Statuses() const
    {
        std::vector<JobStatus> statuses;
        for (const JobOutcome& outcome : m_outcomes)
            statuses.push_back(outcome.status);
        return statuses;
    }

    std::vector<CConversionTask> m_tasks;
    std::vector<JobOutcome> m_outcomes;
};

TEST(JobsAtOnce, AutomaticIsOnePerCoreAndNeverMoreThanTheJobs)
{
    const int cores = std::clamp(QThread::idealThreadCount(), 1, kMaxJobs);
    const struct {
        int jobs;
        std::size_t tasks;
        int expected;
    } cases[] = {
        {0, 100, cores}, {1, 100, 1}, {3, 100, 3}, {3, 2, 2}, {16, 100, 16}, {40, 100, 16}, {0, 0, 1}, {-2, 1, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(JobsAtOnce(c.jobs, c.tasks), c.expected) << c.jobs << " jobs, " << c.tasks << " tasks";
}

TEST_F(BatchJobs, SeveralAtOnceWriteTheSameMp3sAsOneAtATime)
{
    // Resampled and kept rates, mono, stereo and 5.1, of different lengths, so that jobs end
    // out of order.
    std::vector<std::pair<QString, OggFixtureSpec>> sources;
    const struct {
        int rate, channels;
        double seconds;
    } formats[] = {{44100, 2, 1.5}, {22050, 1, 0.4}, {48000, 2, 0.8}, {44100, 6, 0.6}, {32000, 2, 0.3}};
    for (const auto& f : formats) {
        OggFixtureSpec recipe;
        recipe.sampleRate = f.rate;
        recipe.channels = f.channels;
        recipe.frames = std::int64_t(f.seconds * f.rate);
        recipe.seed = std::uint32_t(sources.size() + 1);
        sources.emplace_back(QStringLiteral("in/%1.ogg").arg(sources.size() + 1), recipe);
    }
    ConversionSettings settings = Into(Path(QStringLiteral("out1")));
    settings.sampleRateIndex = 9; // 48000 Hz: the 44100 Hz sources go through the rate change
    AddSources(sources, settings);
    const std::vector<CConversionTask> oneFolder = m_tasks;

    for (const int jobs : {1, 2, 3}) {
        SCOPED_TRACE(jobs);
        m_tasks = oneFolder;
        for (CConversionTask& task : m_tasks)
            task.destinationPath.replace(QStringLiteral("/out1/"), QStringLiteral("/out%1/").arg(jobs));
        ASSERT_TRUE(Run(Options(jobs))) << m_outlet.Log().join(u'\n').toStdString();
        EXPECT_EQ(Statuses(), std::vector<JobStatus>(sources.size(), JobStatus::Converted));
    }
    for (std::size_t i = 1; i <= sources.size(); ++i) {
        const QString name = QStringLiteral("/%1.mp3").arg(i);
        std::vector<float> one, two, three;
        ASSERT_TRUE(DecodeMp3(Path(QStringLiteral("out1")) + name, &one)) << name.toStdString();
        ASSERT_TRUE(DecodeMp3(Path(QStringLiteral("out2")) + name, &two)) << name.toStdString();
        ASSERT_TRUE(DecodeMp3(Path(QStringLiteral("out3")) + name, &three)) << name.toStdString();
        EXPECT_FALSE(one.empty());
        EXPECT_TRUE(one == two) << name.toStdString();
        EXPECT_TRUE(one == three) << name.toStdString();
    }
}

TEST_F(BatchJobs, CollidingNamesAreNumberedInTheJobsOrder)
{
    ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("out"))));
    ASSERT_TRUE(WriteTestFile(Path(QStringLiteral("out/song.mp3")), "first"));
    AddSources({QStringLiteral("a/song.ogg"), QStringLiteral("b/song.ogg"), QStringLiteral("c/song.ogg"),
                QStringLiteral("d/song.ogg")},
               Into(Path(QStringLiteral("out"))));
    ASSERT_TRUE(Run(Options(3)));
    EXPECT_EQ(ReadTestFile(Path(QStringLiteral("out/song.mp3"))), QByteArray("first"));
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(m_outcomes[std::size_t(i)].destination, Path(QStringLiteral("out/song (%1).mp3").arg(i + 2)));
        EXPECT_TRUE(ReadMp3Properties(m_outcomes[std::size_t(i)].destination).ok) << i;
    }
}

TEST_F(BatchJobs, StopWithSeveralJobsInFlightLeavesNoFileAndNoThread)
{
    AddSources({QStringLiteral("a.ogg"), QStringLiteral("b.ogg"), QStringLiteral("c.ogg")},
               Into(Path(QStringLiteral("out"))));
    const int threadsBefore = ThreadsOfProcess();
    {
        BatchRun run(m_tasks, m_outlet, Options(2));
        run.SetPaused(true); // every encoder holds from its start
        run.Start(0ms);
        ASSERT_TRUE(WaitUntil([&] { return m_outlet.Paths().size() == 2; }));
        EXPECT_EQ(HiddenIn(QStringLiteral("out")).size(), 2); // both names reserved
        run.RequestStop();
        run.Wait();
        EXPECT_TRUE(run.IsStopped());
        EXPECT_FALSE(run.Finished());
        EXPECT_TRUE(m_outlet.RunnerEnded());
        m_outcomes = run.Outcomes();
    }
    EXPECT_EQ(ThreadsOfProcess(), threadsBefore);
    EXPECT_TRUE(Mp3sIn(QStringLiteral("out")).isEmpty()) << Mp3sIn(QStringLiteral("out")).join(u' ').toStdString();
    EXPECT_TRUE(HiddenIn(QStringLiteral("out")).isEmpty());
    EXPECT_EQ(Statuses(),
              (std::vector<JobStatus>{JobStatus::Interrupted, JobStatus::Interrupted, JobStatus::NotStarted}));
    EXPECT_EQ(m_outcomes[0].reason, QStringLiteral("the batch was stopped"));
    EXPECT_EQ(m_outcomes[2].reason, QStringLiteral("the batch was stopped"));
    EXPECT_EQ(m_outlet.Log().count(QStringLiteral("E Interrupted.")), 2);
}

TEST_F(BatchJobs, PauseHoldsEveryJob)
{
    AddSources({QStringLiteral("a.ogg"), QStringLiteral("b.ogg")}, Into(Path(QStringLiteral("out"))), 44100);
    BatchRun run(m_tasks, m_outlet, Options(2));
    run.SetPaused(true);
    run.Start(0ms);
    ASSERT_TRUE(WaitUntil([&] { return m_outlet.Paths().size() == 2; }));
    // Nothing is encoded while the batch is paused, in either job.
    EXPECT_FALSE(WaitUntil([&] { return run.State().m_overallDone.load() > 0; }, 300ms));
    run.SetPaused(false);
    run.Wait();
    EXPECT_TRUE(run.Finished());
    EXPECT_EQ(Mp3sIn(QStringLiteral("out")), (QStringList{QStringLiteral("a.mp3"), QStringLiteral("b.mp3")}));
}

TEST_F(BatchJobs, KeepGoingConvertsTheRestAndGivesEachFailureItsReason)
{
    AddSources({QStringLiteral("1.ogg"), QStringLiteral("2.ogg"), QStringLiteral("3.ogg"), QStringLiteral("4.ogg"),
                QStringLiteral("5.ogg")},
               Into(Path(QStringLiteral("out"))));
    // Both changed since they were listed: one is no Ogg at all, the other loses its end.
    ASSERT_TRUE(WriteTestFile(Path(QStringLiteral("2.ogg")), QByteArray(5000, 'x')));
    const QByteArray whole = ReadTestFile(Path(QStringLiteral("4.ogg")));
    ASSERT_TRUE(WriteTestFile(Path(QStringLiteral("4.ogg")), whole.left(whole.size() / 3)));

    for (const int jobs : {1, 2}) {
        SCOPED_TRACE(jobs);
        QDir(Path(QStringLiteral("out"))).removeRecursively();
        EXPECT_TRUE(Run(Options(jobs, false))) << m_outlet.Log().join(u'\n').toStdString();
        EXPECT_EQ(Statuses(), (std::vector<JobStatus>{JobStatus::Converted, JobStatus::Failed, JobStatus::Converted,
                                                      JobStatus::Failed, JobStatus::Converted}));
        EXPECT_EQ(m_outcomes[1].reason, QStringLiteral("Invalid ogg vorbis stream"));
        EXPECT_FALSE(m_outcomes[3].reason.isEmpty());
        EXPECT_TRUE(m_outcomes[1].destination.isEmpty());
        EXPECT_TRUE(m_outcomes[3].destination.isEmpty());
        EXPECT_EQ(Mp3sIn(QStringLiteral("out")),
                  (QStringList{QStringLiteral("1.mp3"), QStringLiteral("3.mp3"), QStringLiteral("5.mp3")}));
        EXPECT_GT(m_outcomes[4].audioSeconds, 0.04);
        EXPECT_GT(m_outcomes[4].workSeconds, 0);
        EXPECT_FLOAT_EQ(m_outlet.Progress().back().overallPercent, 100.0f);
    }
}

TEST_F(BatchJobs, AFailureLetsTheFilesInFlightEndAndStartsNoOther)
{
    // The file that fails was cut short after it was listed; with two jobs it fails while the
    // long one beside it converts, which runs to its end all the same.
    const struct {
        int jobs;
        std::vector<JobStatus> expected;
    } cases[] = {
        {1, {JobStatus::Converted, JobStatus::Failed, JobStatus::NotStarted, JobStatus::NotStarted}},
        {2, {JobStatus::Converted, JobStatus::Failed, JobStatus::NotStarted, JobStatus::NotStarted}},
    };
    OggFixtureSpec longRecipe;
    longRecipe.frames = 44100 * 30;
    OggFixtureSpec shortRecipe;
    shortRecipe.frames = 44100;
    AddSources({{QStringLiteral("long.ogg"), longRecipe},
                {QStringLiteral("cut.ogg"), shortRecipe},
                {QStringLiteral("b.ogg"), shortRecipe},
                {QStringLiteral("c.ogg"), shortRecipe}},
               Into(Path(QStringLiteral("out"))));
    const QByteArray whole = ReadTestFile(Path(QStringLiteral("cut.ogg")));
    ASSERT_TRUE(WriteTestFile(Path(QStringLiteral("cut.ogg")), whole.left(whole.size() / 2)));

    for (const auto& c : cases) {
        SCOPED_TRACE(c.jobs);
        QDir(Path(QStringLiteral("out"))).removeRecursively();
        m_outlet.Clear();
        EXPECT_FALSE(Run(Options(c.jobs)));
        EXPECT_EQ(Statuses(), c.expected) << m_outlet.Log().join(u'\n').toStdString();
        EXPECT_EQ(Mp3sIn(QStringLiteral("out")), QStringList{QStringLiteral("long.mp3")});
        EXPECT_NEAR(ReadMp3Properties(Path(QStringLiteral("out/long.mp3"))).length, 30.0, 0.03);
        EXPECT_TRUE(HiddenIn(QStringLiteral("out")).isEmpty());
        // The long file's block ends well; the other files say why they never started.
        const QStringList log = m_outlet.Log();
        const qsizetype longBlock = log.indexOf(QStringLiteral("Source:  %1.").arg(Path(QStringLiteral("long.ogg"))));
        ASSERT_GE(longBlock, 0);
        EXPECT_EQ(log.mid(longBlock).indexOf(QStringLiteral("Converting status: OK.")), 3);
        EXPECT_EQ(log.filter(QStringLiteral("Interrupted")), QStringList{});
        EXPECT_EQ(m_outcomes[2].reason, QStringLiteral("the batch stopped at a file that failed"));
        EXPECT_EQ(m_outcomes[1].reason, QStringLiteral("Fatal read error: -3 (the file is damaged or cut short)"));
    }
}

TEST_F(BatchJobs, FilesThatCannotBeConvertedAreSkippedWithTheirReason)
{
    // Listed as unreadable: another codec in Ogg, not Ogg at all, gone before the batch.
    AddSources({QStringLiteral("a.ogg"), QStringLiteral("opus.ogg"), QStringLiteral("text.ogg")},
               Into(Path(QStringLiteral("out"))));
    QByteArray opus("OggS");
    opus.append(char(0)).append(char(2)).append(QByteArray(20, '\0')).append(char(1)).append(char(19));
    opus.append("OpusHead").append(QByteArray(11, '\1'));
    ASSERT_TRUE(WriteTestFile(Path(QStringLiteral("opus.ogg")), opus));
    ASSERT_TRUE(WriteTestFile(Path(QStringLiteral("text.ogg")), "just words"));
    std::vector<ProbedFile> files;
    for (const QString& name : {QStringLiteral("a.ogg"), QStringLiteral("opus.ogg"), QStringLiteral("text.ogg")})
        files.push_back({Path(name), ProbeFile(Path(name))});
    m_tasks = BuildConversionTasks(files, Into(Path(QStringLiteral("out"))), nullptr);
    ASSERT_TRUE(AnyConvertible(m_tasks));

    EXPECT_TRUE(Run(Options(2)));
    EXPECT_EQ(Statuses(), (std::vector<JobStatus>{JobStatus::Converted, JobStatus::Skipped, JobStatus::Skipped}));
    EXPECT_EQ(m_outcomes[1].reason, QStringLiteral("not Ogg Vorbis: Ogg Opus"));
    EXPECT_EQ(m_outcomes[2].reason, QStringLiteral("not Ogg Vorbis: not an Ogg file"));
    EXPECT_TRUE(m_outlet.Log().contains(QStringLiteral("Skipped: not Ogg Vorbis: Ogg Opus.")));
    EXPECT_FALSE(AnyConvertible({m_tasks[1], m_tasks[2]}));
}

TEST_F(BatchJobs, ASourceThatVanishedFailsAndAnUnmakeableFolderStartsNothing)
{
    AddSources({QStringLiteral("a.ogg"), QStringLiteral("b.ogg")}, Into(Path(QStringLiteral("out"))));
    ASSERT_TRUE(QFile::remove(Path(QStringLiteral("a.ogg"))));
    EXPECT_TRUE(Run(Options(1, false)));
    EXPECT_EQ(Statuses(), (std::vector<JobStatus>{JobStatus::Failed, JobStatus::Converted}));
    EXPECT_EQ(m_outcomes[0].reason, QStringLiteral("File Error: the file no longer exists"));

    // A file where the output folder's parent should be: no folder can be made below it.
    ASSERT_TRUE(WriteTestFile(Path(QStringLiteral("file")), "x"));
    AddSources({QStringLiteral("c.ogg"), QStringLiteral("d.ogg")}, Into(Path(QStringLiteral("file/out"))));
    for (const bool stopOnError : {true, false}) {
        SCOPED_TRACE(stopOnError);
        m_outlet.Clear();
        EXPECT_FALSE(Run(Options(2, stopOnError)));
        EXPECT_EQ(Statuses(), std::vector<JobStatus>(2, JobStatus::NotStarted));
        const QString line =
            QStringLiteral("Fail to create folder %1 ! (Not a directory)").arg(Path(QStringLiteral("file/out")));
        EXPECT_EQ(m_outlet.Errors(), QStringList{line});
        EXPECT_EQ(m_outcomes[0].reason, line);
    }
}

TEST_F(BatchJobs, SkipExistingConvertsOnlyTheMissingFiles)
{
    AddSources({QStringLiteral("a.ogg"), QStringLiteral("b.ogg"), QStringLiteral("c.ogg")},
               Into(Path(QStringLiteral("out"))));
    ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("out"))));
    ASSERT_TRUE(WriteTestFile(Path(QStringLiteral("out/b.mp3")), "mine"));
    ASSERT_TRUE(Run(Options(2, true, true)));
    EXPECT_EQ(Statuses(), (std::vector<JobStatus>{JobStatus::Converted, JobStatus::Skipped, JobStatus::Converted}));
    EXPECT_EQ(ReadTestFile(Path(QStringLiteral("out/b.mp3"))), QByteArray("mine"));
    EXPECT_EQ(m_outcomes[1].destination, Path(QStringLiteral("out/b.mp3")));
    EXPECT_TRUE(m_outlet.Log().contains(QStringLiteral("Skipped: %1 exists already.").arg(m_outcomes[1].destination)));
    EXPECT_EQ(Mp3sIn(QStringLiteral("out")),
              (QStringList{QStringLiteral("a.mp3"), QStringLiteral("b.mp3"), QStringLiteral("c.mp3")}));

    // Again: everything exists, nothing is written.
    ASSERT_TRUE(Run(Options(2, true, true)));
    EXPECT_EQ(Statuses(), std::vector<JobStatus>(3, JobStatus::Skipped));
    EXPECT_EQ(Mp3sIn(QStringLiteral("out")).size(), 3);
}

TEST_F(BatchJobs, SkipExistingStillNumbersTwoJobsOfOneName)
{
    // The second job's name was taken by the first job, not by an earlier run.
    AddSources({QStringLiteral("a/song.ogg"), QStringLiteral("b/song.ogg")}, Into(Path(QStringLiteral("out"))));
    ASSERT_TRUE(Run(Options(1, true, true)));
    EXPECT_EQ(Statuses(), std::vector<JobStatus>(2, JobStatus::Converted));
    EXPECT_EQ(Mp3sIn(QStringLiteral("out")), (QStringList{QStringLiteral("song (2).mp3"), QStringLiteral("song.mp3")}));
}

TEST_F(BatchJobs, EachJobsLinesStayTogether)
{
    AddSources({QStringLiteral("a.ogg"), QStringLiteral("b.ogg"), QStringLiteral("c.ogg"), QStringLiteral("d.ogg")},
               Into(Path(QStringLiteral("out"))));
    ASSERT_TRUE(Run(Options(2)));
    const QStringList log = m_outlet.Log();
    // Every block: separator, start, source, destination, time, status.
    ASSERT_EQ(log.size(), 4 * 6 + 2) << log.join(u'\n').toStdString();
    QStringList sources;
    for (int block = 0; block < 4; ++block) {
        const QStringList lines = log.mid(block * 6, 6);
        EXPECT_EQ(lines[0], QString(99, u'-'));
        ASSERT_TRUE(lines[2].startsWith(QStringLiteral("Source:  "))) << lines[2].toStdString();
        const QString stem = QFileInfo(lines[2].chopped(1)).completeBaseName();
        EXPECT_EQ(lines[3], QStringLiteral("Destination: %1.").arg(Path(QStringLiteral("out/%1.mp3").arg(stem))));
        EXPECT_EQ(lines[5], QStringLiteral("Converting status: OK."));
        sources << stem;
    }
    sources.sort();
    EXPECT_EQ(sources,
              (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")}));
    EXPECT_TRUE(log.last().startsWith(QStringLiteral("Total time elapsed ")));
    // The title counts the files that have ended.
    EXPECT_EQ(m_outlet.Titles(), (QStringList{QStringLiteral("Converting 0/4"), QStringLiteral("Converting 1/4"),
                                              QStringLiteral("Converting 2/4"), QStringLiteral("Converting 3/4"),
                                              QStringLiteral("Converting 4/4")}));
}

TEST(SummaryLine, CountsAndSpeed)
{
    const struct {
        BatchSummary summary;
        const char* expected;
    } cases[] = {
        {{12, 1, 2, 0, 0, 63.0, 11799.9}, "12 converted, 1 skipped, 2 failed in 00:01:03, 187.3x"},
        {{0, 0, 0, 0, 0, 0.0, 0.0}, "0 converted, 0 skipped, 0 failed in 00:00:00, 0.0x"},
        {{1, 0, 1, 3, 0, 3725.4, 7450.8}, "1 converted, 0 skipped, 1 failed, 3 interrupted in 01:02:05, 2.0x"},
        {{0, 0, 1, 0, 2, 1.0, 5.0}, "0 converted, 0 skipped, 1 failed, 2 not started in 00:00:01, 5.0x"},
        {{0, 0, 0, 1, 4, 1.0, 1.0}, "0 converted, 0 skipped, 0 failed, 1 interrupted, 4 not started in 00:00:01, 1.0x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SummaryLine(c.summary), QLatin1String(c.expected));
}

} // namespace
