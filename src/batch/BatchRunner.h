#pragma once
// The batch runner's work: runs a batch's jobs one after another, creating destination folders,
// reserving destination names, and logging each job's outcome. BatchRun runs it on the runner
// thread.

#include "engine/BatchState.h"
#include "engine/ConversionTask.h"

#include <chrono>
#include <vector>

// The runner thread's body. Runs `tasks` while batch.m_running stays set; a failed job stops
// the batch after it. Calls OnFinished and returns true when every job ran without a stop.
// Returns when every stage thread it started has ended. `startDelay` lets a window show itself
// first.
bool BatchRunnerMain(BatchState& batch, const std::vector<CConversionTask>& tasks,
                     std::chrono::milliseconds startDelay);

// Seconds as the log shows them: "%.2f", independent of the locale.
QString FormatSeconds(double seconds);
