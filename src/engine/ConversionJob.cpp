#include "ConversionJob.h"

#include "OggVorbisDecoder.h"
#include "SourceLimits.h"
#include "SystemFiles.h"

#include <cerrno>

QString CheckSourceReadable(const QString& path)
{
    const int fd = OpenRegularFile(path);
    if (fd < 0)
        return SystemErrorText(errno);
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
        if (job.task.needsFormatConversion) {
            // The converter thread starts the encoder once its chain is built.
            job.convertedRing = std::make_unique<SampleRing>(kSampleRingCapacity);
            job.encoderInput = job.convertedRing.get();
            job.StartConverter();
        } else {
            job.encoderInput = &job.decodedRing;
            job.StartEncoder();
        }
        result = DecodeOggVorbis(job);
    } catch (...) {
        job.Fail(QStringLiteral("An error occurred while decoding %1").arg(job.task.sourcePath));
        result = false;
    }
    job.decoderRunning.store(0);
    return result;
}
