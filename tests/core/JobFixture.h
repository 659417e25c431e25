#pragma once
// Shared set-up for tests that run whole conversion jobs on generated Ogg Vorbis files.

#include "OggFixture.h"
#include "QtPrinters.h"
#include "TestBatchOutlet.h"
#include "engine/ConversionJob.h"
#include "engine/LameEncoderApi.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QTemporaryDir>

#include <memory>

class JobFixture : public ::testing::Test {
protected:
    // Writes a generated Ogg Vorbis file into the test's folder; returns its path.
    QString WriteOgg(const QString& name, const qvtest::OggFixtureSpec& recipe)
    {
        const QString path = m_dir.filePath(name);
        const std::string error = qvtest::WriteOggFixture(path.toStdString(), recipe);
        EXPECT_EQ(error, "");
        return path;
    }

    // A job that keeps the source's format, writing `mp3Name` into the test's folder.
    CConversionTask JobFor(const QString& source, const qvtest::OggFixtureSpec& recipe, const QString& mp3Name)
    {
        CConversionTask job;
        job.sourcePath = source;
        job.sourceSampleRate = job.outputSampleRate = std::uint32_t(recipe.sampleRate);
        job.sourceChannels = job.outputChannels = std::uint32_t(recipe.channels);
        job.expectedSamples = std::uint64_t(recipe.frames) * std::uint64_t(recipe.channels);
        job.destinationPath = m_dir.filePath(mp3Name);
        return job;
    }

    // Sets up the job's context (m_job) in a batch of that one job, as the batch runner does:
    // its destination reserved (m_output), or null with the reason as the job's error line.
    JobContext* Prepare(const CConversionTask& task)
    {
        m_job.reset(); // joins the previous job's stages
        m_output.reset();
        m_batch.m_running.store(1);
        m_batch.m_startingJobs.store(1);
        m_batch.m_overallTotal = task.expectedSamples;
        QString failure;
        m_output = ReserveDestination(task.destinationPath, &failure);
        if (!m_output) {
            m_outlet.OnLogLine(failure, LOG_ERROR);
            StopAfterFailure(m_batch);
            return nullptr;
        }
        m_job = std::make_unique<JobContext>(task, m_batch, *m_output, *m_encoder);
        return m_job.get();
    }

    // Runs the job (Prepare) to its end as the batch runner does; true when the MP3 is complete
    // under its final name.
    bool Convert(const CConversionTask& task)
    {
        JobContext* job = Prepare(task);
        return job && ConvertJob(*job);
    }

    QStringList Mp3Files() const { return QDir(m_dir.path()).entryList({QStringLiteral("*.mp3")}, QDir::Files); }

    QTemporaryDir m_dir;
    TestBatchOutlet m_outlet;
    BatchState m_batch{m_outlet};
    std::unique_ptr<ReservedDestination> m_output; // the last job's destination
    std::unique_ptr<JobContext> m_job;             // the last job, kept for its counters
    BeEncoderApi* m_encoder = &LameEncoder();      // the encoder of the jobs that Prepare sets up
};
