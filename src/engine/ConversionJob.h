#pragma once
// The job driver: starts a job's stage threads and decodes on the calling (runner) thread.

#include "JobContext.h"

// Runs one job: checks that the source can be read, starts the downstream stage thread and
// decodes the source. Returns whether the decoder stage succeeded, once it has finished; the
// other stages may still run until job.JoinStages() (or the job's end) has waited for them.
// Called on the runner thread, once per job.
bool RunConversionJob(JobContext& job);

// Opens `path` for reading and closes it again. Returns an empty string when that worked,
// otherwise the system's text for the error.
QString CheckSourceReadable(const QString& path);
