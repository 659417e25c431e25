#pragma once
// The Convert and Convert Selected commands' first half: the jobs for the rows of the file list.
// Remove Dead runs first (rows whose files vanished go); unreadable rows are left out; each job
// comes from the same core function the command line uses (BuildConversionTasks). The output
// folder is created when it is missing (its failure is reported by the batch later).
//
// Threads: GUI thread only.

#include "engine/ConversionSettings.h"
#include "engine/ConversionTask.h"

#include <vector>

class CFileList;

// Nothing while the list is busy (a load, a sort or a list command runs), for an empty list, or
// for Convert Selected without a selected row.
std::vector<CConversionTask> CollectConversionTasks(CFileList& fileList, const ConversionSettings& settings,
                                                    bool selectedOnly);
