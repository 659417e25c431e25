#pragma once
// One job's log lines. With one job at a time they go to the batch's outlet at once; when a
// batch converts several files at once they are kept until the job ends and then written
// together (Flush), so that each job's lines stay one block. The first failure is kept as the
// job's reason.
//
// Threads: Add and AddFailure may be called from every stage thread of the job at once (under
// m_mutex); Flush and Reason from the thread that runs the job, the runner, once the stages
// have been joined or from any thread while they run.

#include "BatchOutlet.h"

#include <QString>
#include <mutex>
#include <utility>
#include <vector>

// The line of dashes that sets a job's summary, and the batch's, apart in the log.
inline QString LogSeparator()
{
    return QString(99, u'-');
}

class JobLog {
public:
    // keepUntilEnd: hold the lines for Flush instead of passing them on at once.
    JobLog(BatchOutlet& outlet, bool keepUntilEnd) : m_outlet(outlet), m_keep(keepUntilEnd) {}
    JobLog(const JobLog&) = delete;
    JobLog& operator=(const JobLog&) = delete;

    void Add(const QString& text, LogCode code);
    // An error line that ends the job; the first one becomes the job's reason.
    void AddFailure(const QString& line);
    // The first failure's line; empty when none.
    QString Reason() const;
    // Writes the kept lines to the outlet, in order, and forgets them.
    void Flush();

private:
    BatchOutlet& m_outlet;
    const bool m_keep;
    mutable std::mutex m_mutex;
    std::vector<std::pair<QString, LogCode>> m_lines;
    QString m_reason;
};
