#pragma once
// A batch outlet for tests: records every log line, progress report, message box, title and
// path.

#include "engine/BatchOutlet.h"
#include "engine/ThreadPriority.h"

#include <QStringList>
#include <atomic>
#include <mutex>
#include <vector>

// Threads: the outlets run on the runner and stage threads; the accessors on the test thread.
// All under m_mutex.
class TestBatchOutlet final : public BatchOutlet {
public:
    void OnLogLine(const QString& text, LogCode code) override
    {
        const std::lock_guard lock(m_mutex);
        (code == LOG_ERROR ? m_errors : m_infos) << text;
        m_log << (code == LOG_ERROR ? QStringLiteral("E ") : QString()) + text;
    }
    void OnProgress(const ProgressReport& report) override
    {
        const std::lock_guard lock(m_mutex);
        m_progress.push_back(report);
        m_progressNices.push_back(CallingThreadNice());
    }
    void OnErrorBox(const QString& text) override
    {
        const std::lock_guard lock(m_mutex);
        m_boxes << text;
    }

    void OnBatchStarted() override {}
    void OnTitle(const QString& title) override
    {
        const std::lock_guard lock(m_mutex);
        m_titles << title;
    }
    void OnPaths(const QString& source, const QString& destination) override
    {
        const std::lock_guard lock(m_mutex);
        m_paths << source + QStringLiteral(" -> ") + destination;
    }
    void OnFinished() override { m_finished.store(true); }
    void OnRunnerEnded() override { m_runnerEnded.store(true); }

    // Forgets everything recorded, for the next batch.
    void Clear()
    {
        const std::lock_guard lock(m_mutex);
        m_errors.clear(), m_infos.clear(), m_boxes.clear(), m_log.clear(), m_titles.clear(), m_paths.clear();
        m_progress.clear();
        m_progressNices.clear();
        m_finished.store(false);
        m_runnerEnded.store(false);
    }

    // Every line in order, errors marked with a leading "E ".
    QStringList Log() const { return Locked(m_log); }
    QStringList Titles() const { return Locked(m_titles); }
    QStringList Paths() const { return Locked(m_paths); }
    bool Finished() const { return m_finished.load(); }
    bool RunnerEnded() const { return m_runnerEnded.load(); }

    QStringList Errors() const { return Locked(m_errors); }
    QStringList Infos() const { return Locked(m_infos); }
    QStringList Boxes() const { return Locked(m_boxes); }
    std::vector<ProgressReport> Progress() const { return Locked(m_progress); }
    // The nice value of the thread that sent each progress report (an encoder thread).
    std::vector<int> ProgressNices() const { return Locked(m_progressNices); }

private:
    template <typename T>
    T Locked(const T& value) const
    {
        const std::lock_guard lock(m_mutex);
        return value;
    }

    mutable std::mutex m_mutex;
    QStringList m_errors, m_infos, m_boxes, m_log, m_titles, m_paths;
    std::atomic<bool> m_finished{false};
    std::atomic<bool> m_runnerEnded{false};
    std::vector<ProgressReport> m_progress;
    std::vector<int> m_progressNices;
};
