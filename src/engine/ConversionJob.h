#pragma once
// The job driver: starts a job's stage threads and decodes on the calling (runner) thread.

#include "JobContext.h"

// Runs one job: checks that the source can be read, starts the downstream stage thread and
// decodes the source. Returns whether the decoder stage succeeded, once it has finished; the
// other stages may still run until job.JoinStages() (or the job's end) has waited for them.
// Called on the runner thread, once per job.
bool RunConversionJob(JobContext& job);

// Runs one job to its end on the calling thread: RunConversionJob, then waits for the stages.
// With the task's keepTime the file gets the source's modification time first (an error line
// when it cannot; the MP3 is kept). A file that the encoder wrote whole gets its final name
// (ReservedDestination::Publish), even when a stop came after its end; when that fails the job
// fails with the reason, as it does when no audio came out of a file that claims some. Returns true
// when the MP3 is complete under job.output.FinalPath(); otherwise the destination's temporary
// file is removed with the destination.
bool ConvertJob(JobContext& job);

// Reserves the first free name for the MP3 at `path` (ReservedDestination::Reserve); null when
// none can be, with the error line ("Error creating file <path>: <reason>") in *failure.
std::unique_ptr<ReservedDestination> ReserveDestination(const QString& path, QString* failure);

// Opens `path` for reading and closes it again. Returns an empty string when that worked,
// otherwise the system's text for the error ("the file no longer exists" for a missing one).
QString CheckSourceReadable(const QString& path);
