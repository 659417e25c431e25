#pragma once
// The JSON report of a batch (the command line's --report): what became of every file.
//
//   {
//     "files": [
//       {"source": "/music/a.ogg", "destination": "/out/a.mp3", "status": "converted",
//        "reason": null, "audio_seconds": 61.250, "work_seconds": 0.412},
//       ...
//     ],
//     "summary": {"converted": 12, "skipped": 1, "failed": 2, "interrupted": 0,
//                 "not_started": 0, "seconds": 63.104, "audio_seconds": 11815.500,
//                 "speed": 187.236}
//   }
//
// "status" is "converted", "skipped", "failed", "interrupted" or "not_started" (the summary
// counts those too, as "not_started"); the summary's "audio_seconds" is the sum of the files'
// figures as written; "destination" is null when no
// file was written (a skipped file names the MP3 that exists); "reason" is null for a
// converted file. A name that is not valid UTF-8 keeps its odd bytes as "\udc80".."\udcff"
// escapes (as Python's surrogateescape reads them), so that the file can be found from it.
//
// Threads: reentrant; call from any thread.

#include "engine/JobOutcome.h"

#include <QByteArray>
#include <QString>
#include <vector>

// The report as UTF-8 JSON text, ending with a line break.
QByteArray BatchReportJson(const std::vector<JobOutcome>& files, const BatchSummary& summary);

// Writes the report to `path`: a regular file (new or existing) is replaced atomically, through
// a temporary file and a rename (or written in place when its folder takes no new file);
// anything else (a FIFO, a device such as /dev/stdout) is written into as it is. Returns an
// empty string on success, otherwise the system's words for the failure.
QString WriteBatchReport(const QString& path, const std::vector<JobOutcome>& files, const BatchSummary& summary);

// Why the report could not be written at `path` later, checked before any work: its folder must
// exist and the name must not be a folder; a new or regular file needs a writable file or
// folder, anything else a writable name. Empty when it can be written.
QString ReportPathProblem(const QString& path);
