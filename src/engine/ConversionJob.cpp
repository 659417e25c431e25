#include "ConversionJob.h"

#include "OggVorbisDecoder.h"
#include "SourceLimits.h"
#include "SystemFiles.h"
#include "VorbisFile.h"

#include <cerrno>

QString CheckSourceReadable(const QString& path)
{
    const int fd = OpenRegularFile(path);
    if (fd < 0)
        return errno == ENOENT ? QStringLiteral("the file no longer exists") : SystemErrorText(errno);
    CloseFile(fd);
    return {};
}

bool RunConversionJob(JobContext& job)
{
    job.decoderRunning.store(1);

    if (const QString error = CheckSourceReadable(job.task.sourcePath); !error.isEmpty()) {
        job.Fail(QStringLiteral("File Error: %1").arg(error));
        job.decoderRunning.store(0);
        return false;
    }
    // A job for a source whose header claims an absurd rate starts no stage.
    if (const QString problem = SourceRateProblem(job.task.sourceSampleRate); !problem.isEmpty()) {
        job.Fail(QStringLiteral("Unsupported ogg vorbis stream: %1").arg(problem));
        job.decoderRunning.store(0);
        return false;
    }
    for (const QString& note : job.task.sourceNotes)
        job.Log(note, LOG_INFO);

    bool result = false;
    try {
        const std::unique_ptr<VorbisFile> source = OpenOggVorbisSource(job);
        if (!source) {
            job.decoderRunning.store(0);
            return false;
        }
        if (job.task.needsFormatConversion) {
            // The converter thread starts the encoder once its chain is built.
            job.convertedRing = TakeSampleRing();
            job.encoderInput = job.convertedRing.get();
            job.StartConverter();
        } else {
            job.encoderInput = job.decodedRing.get();
            job.StartEncoder();
        }
        result = DecodeOggVorbis(job, *source);
    } catch (...) {
        job.Fail(QStringLiteral("An error occurred while decoding %1").arg(job.task.sourcePath));
        result = false;
    }
    job.decoderRunning.store(0);
    job.decodedRing->Wake();
    return result;
}

bool ConvertJob(JobContext& job)
{
    // The time of the source that is read; a source that cannot be read fails below.
    FileTime sourceTime;
    const int timeError = job.task.keepTime ? ModificationTimeOf(job.task.sourcePath, &sourceTime) : 0;
    const bool decoded = RunConversionJob(job);
    job.JoinStages();
    // Every stage that gives up says why (Fail); a decoder that returns false has done so.
    if (job.Failed() || !decoded || !job.Complete())
        return false;
    // A stream that ends before its first sample, where the file claims some, is no conversion.
    if (job.m_currentDone.load() == 0 && job.task.expectedSamples > 0) {
        const double seconds = double(job.task.expectedSamples) / double(job.task.outputChannels) /
                               double(job.task.outputSampleRate);
        job.Fail(QStringLiteral("No audio could be decoded, though the file claims %1 seconds")
                     .arg(QString::number(seconds, 'f', 2)));
        return false;
    }
    // The MP3 is whole: a time that cannot be given to it is reported, and the MP3 kept.
    if (job.task.keepTime) {
        if (const int error = timeError != 0 ? timeError : job.output.SetModificationTime(sourceTime); error != 0)
            job.Log(QStringLiteral("Cannot give the MP3 the source's time: %1").arg(SystemErrorText(error)), LOG_ERROR);
    }
    if (const int error = job.output.Publish(); error != 0) {
        job.Fail(QStringLiteral("Cannot save the MP3 as %1: %2").arg(job.output.FinalPath(), SystemErrorText(error)));
        return false;
    }
    if (job.output.FinalPath() != job.task.destinationPath)
        job.Log(QStringLiteral("%1 was taken meanwhile: saved as %2.")
                    .arg(job.task.destinationPath, job.output.FinalPath()),
                LOG_INFO);
    return true;
}

std::unique_ptr<ReservedDestination> ReserveDestination(const QString& path, QString* failure)
{
    int error = 0;
    std::unique_ptr<ReservedDestination> reserved = ReservedDestination::Reserve(path, &error);
    if (!reserved)
        *failure = QStringLiteral("Error creating file %1: %2").arg(path, SystemErrorText(error));
    return reserved;
}
