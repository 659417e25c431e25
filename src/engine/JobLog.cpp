/*
 * Routes one job's lines either straight to the outlet or into a locked list that Flush hands over
 * as one block, and keeps the first failure as the reason.
 */
#include "JobLog.h"

void JobLog::Add(const QString& text, LogCode code)
{
    if (!m_keep) {
        m_outlet.OnLogLine(text, code);
        return;
    }
    const std::lock_guard lock(m_mutex);
    m_lines.emplace_back(text, code);
}

void JobLog::AddFailure(const QString& line)
{
    {
        const std::lock_guard lock(m_mutex);
        if (m_reason.isEmpty())
            m_reason = line;
    }
    // Add runs after the lock is released, because it takes the same non-recursive mutex.
    Add(line, LOG_ERROR);
}

QString JobLog::Reason() const
{
    const std::lock_guard lock(m_mutex);
    return m_reason;
}

void JobLog::Flush()
{
    std::vector<std::pair<QString, LogCode>> lines;
    {
        const std::lock_guard lock(m_mutex);
        // The lines are taken out under the lock and written outside it. Lines added meanwhile
        // land in the emptied list and wait for a later Flush.
        lines.swap(m_lines);
    }
    for (const auto& [text, code] : lines)
        m_outlet.OnLogLine(text, code);
}
