#pragma once
// What became of each job of a batch, and the batch's account at its end.
//
// Threads: plain values; the functions are reentrant.

#include <QString>
#include <vector>

enum class JobStatus {
    Converted,   // the MP3 was written whole
    Skipped,     // its MP3 existed already and the batch skips existing files
    Failed,      // the job failed; its reason says why, its partial MP3 was removed
    Interrupted, // the batch was stopped from outside (Cancel, a signal) while the job converted
    NotStarted,  // the batch ended before the job started: a stop, or a failure that stopped it
};

// "converted", "skipped", "failed", "interrupted" or "not_started".
QString JobStatusName(JobStatus status);

struct JobOutcome {
    int index = -1;      // the job's place in the batch
    QString source;      // the Ogg Vorbis file
    QString destination; // the MP3 written, or the existing one a skipped job left alone; empty when none
    JobStatus status = JobStatus::NotStarted;
    QString reason;          // why a job was not converted; empty for a converted one
    double audioSeconds = 0; // seconds of audio encoded (of a failed job too, up to its failure)
    double workSeconds = 0;  // wall-clock seconds the job took
};

struct BatchSummary {
    int converted = 0;
    int skipped = 0;
    int failed = 0;
    int interrupted = 0;
    int notStarted = 0;
    double seconds = 0;      // wall-clock seconds of the whole batch
    double audioSeconds = 0; // seconds of audio encoded in the batch: the sum of its jobs'

    int Total() const { return converted + skipped + failed + interrupted + notStarted; }
    // Every file converted or skipped.
    bool Clean() const { return failed == 0 && interrupted == 0 && notStarted == 0; }
};

// Counts the outcomes and adds up their seconds of audio; `seconds` is the batch's own.
BatchSummary Summarize(const std::vector<JobOutcome>& outcomes, double seconds);

// "12 converted, 1 skipped, 2 failed in 00:01:03, 187.3x", with ", 3 interrupted" and
// ", 4 not started" after the failed ones when there are any; the speed is seconds of audio per
// second of the batch.
QString SummaryLine(const BatchSummary& summary);
