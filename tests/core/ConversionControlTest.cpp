// Pause and stop while a job runs.

#include "JobFixture.h"
#include "Mp3Reader.h"
#include "WaitUntil.h"

#include <QFile>

#include <chrono>
#include <future>

namespace {

using namespace std::chrono_literals;
using qvtest::OggFixtureSpec;

class ConversionControl : public JobFixture {
protected:
    ConversionControl()
    {
        recipe.frames = 44100 * 15; // more samples than a ring holds
    }

    // Starts the job (m_job) on its own thread, as the batch runner does.
    std::future<bool> Start(const CConversionTask& task)
    {
        JobContext* job = Prepare(task);
        EXPECT_NE(job, nullptr);
        return std::async(std::launch::async, [job] { return job && ConvertJob(*job); });
    }

    OggFixtureSpec recipe;
};

TEST_F(ConversionControl, PauseHoldsEveryStageAndResumeFinishesTheFile)
{
    const QString ogg = WriteOgg(QStringLiteral("long.ogg"), recipe);
    CConversionTask job = JobFor(ogg, recipe, QStringLiteral("long.mp3"));
    m_batch.m_paused.store(1);
    std::future<bool> done = Start(job);

    // The decoder cannot finish: the paused encoder takes nothing and the ring fills.
    EXPECT_EQ(done.wait_for(300ms), std::future_status::timeout);
    EXPECT_EQ(m_job->m_currentDone.load(), 0u);
    EXPECT_TRUE(m_outlet.Progress().empty());

    m_batch.m_paused.store(0);
    ASSERT_TRUE(done.get()) << m_outlet.Errors().join(u'\n').toStdString();
    EXPECT_EQ(m_job->m_currentDone.load(), job.expectedSamples);
    const Mp3Properties mp3 = ReadMp3Properties(job.destinationPath);
    ASSERT_TRUE(mp3.ok);
    EXPECT_NEAR(mp3.length, 15.0, 1152.0 / 44100);
}

TEST_F(ConversionControl, StopEndsEveryStageAndRemovesThePartialFile)
{
    const QString ogg = WriteOgg(QStringLiteral("long.ogg"), recipe);
    for (const bool paused : {false, true}) {
        SCOPED_TRACE(paused ? "stopped while paused" : "stopped while encoding");
        CConversionTask job = JobFor(ogg, recipe, QStringLiteral("long.mp3"));
        m_batch.m_paused.store(paused ? 1 : 0);
        std::future<bool> done = Start(job);
        if (paused)
            ASSERT_EQ(done.wait_for(100ms), std::future_status::timeout);
        else
            ASSERT_TRUE(WaitUntil([&] { return m_job->m_currentDone.load() > 0; }, 10s));

        InterruptBatch(m_batch);
        ASSERT_EQ(done.wait_for(1s), std::future_status::ready) << "a stage did not stop";
        EXPECT_FALSE(done.get());
        EXPECT_TRUE(m_outlet.Errors().isEmpty()); // a stop is not an error of the job
        // Nothing ever had the MP3's name; its temporary file goes with the destination.
        EXPECT_FALSE(QFile::exists(job.destinationPath));
        const QString temporary = m_output->TemporaryPath();
        EXPECT_TRUE(QFile::exists(temporary));
        m_job.reset();
        m_output.reset();
        EXPECT_FALSE(QFile::exists(temporary));
    }
}

} // namespace
