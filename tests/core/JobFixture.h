#pragma once
// Shared set-up for tests that run whole conversion jobs on generated Ogg Vorbis files.

#include "OggFixture.h"
#include "QtPrinters.h"
#include "TestBatchOutlet.h"
#include "engine/ConversionJob.h"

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

    // Sets up the job's context (m_job) in a batch of that one job, as the batch runner does.
    JobContext& Prepare(const CConversionTask& task)
    {
        m_job.reset(); // joins the previous job's stages
        m_batch.m_running.store(1);
        m_batch.m_overallTotal = task.expectedSamples;
        m_job = std::make_unique<JobContext>(task, m_batch);
        return *m_job;
    }

    // Runs the job (Prepare) to its end as the batch runner does; true when it converted.
    bool Convert(const CConversionTask& task)
    {
        JobContext& job = Prepare(task);
        const bool decoded = RunConversionJob(job);
        job.JoinStages();
        return decoded && m_batch.m_running.load();
    }

    QStringList Mp3Files() const { return QDir(m_dir.path()).entryList({QStringLiteral("*.mp3")}, QDir::Files); }

    QTemporaryDir m_dir;
    TestBatchOutlet m_outlet;
    BatchState m_batch{m_outlet};
    std::unique_ptr<JobContext> m_job; // the last job, kept for its counters
};
