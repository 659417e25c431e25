#pragma once
// The Convert and Convert Selected commands' first half: the jobs for the rows of the file list,
// from the same core function the command line uses (BuildConversionTasks). Rows whose files
// vanished become jobs that fail ("the file no longer exists"), then Remove Dead drops those
// rows; unreadable rows become jobs that the batch skips with their reason. Each row's record
// brings the folder it was loaded under, whose sub-folders the destination may keep. The batch creates
// the output folder (and reports when it cannot).
//
// Threads: GUI thread only.

#include "engine/ConversionSettings.h"
#include "engine/ConversionTask.h"

#include <vector>

class CFileList;
class QWidget;

// Nothing while the list is busy (a load, a sort or a list command runs), for an empty list, or
// for Convert Selected without a selected row.
std::vector<CConversionTask> CollectConversionTasks(CFileList& fileList, const ConversionSettings& settings,
                                                    bool selectedOnly);

// Tells the user that `tasks` (not empty) convert nothing, naming the first few files with the
// reason each cannot be converted. Returns false (and says nothing) when one of them converts.
bool ExplainNothingToConvert(QWidget* parent, const std::vector<CConversionTask>& tasks);
