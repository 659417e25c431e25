#pragma once
// The batch runner's work: runs a batch's jobs (BatchJob.h), one after another or several at
// once, and accounts for every job at the end. BatchRun runs it on the runner thread.

#include "engine/BatchState.h"
#include "engine/ConversionTask.h"
#include "engine/JobOutcome.h"

#include <chrono>
#include <vector>

// The runner thread's body. Runs `tasks` in order while the batch starts jobs (a failure with
// stopOnError lets the jobs in flight end, and starts no other), as many at once as
// batch.options.jobs says (the runner thread and that many less one job threads of its
// own, joined before it returns). Names are reserved in the jobs' order. With one job at a time
// every line goes to the outlet as it comes; with several, each job's lines go as one block when
// it ends, the title "Converting k/n" counts the jobs that have ended, and Source and
// Destination show the job that started last.
//
// Fills `outcomes` with one entry per task, in the tasks' order (a job that never started is
// NotStarted), then calls the outlet's OnSummary, and OnFinished when every job ran to its end
// (none was left unstarted and no stop came from outside): it then returns true. Returns when every thread it started
// has ended. `startDelay` lets a window show itself first.
bool BatchRunnerMain(BatchState& batch, const std::vector<CConversionTask>& tasks, std::chrono::milliseconds startDelay,
                     std::vector<JobOutcome>& outcomes);
