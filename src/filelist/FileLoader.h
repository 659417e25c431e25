#pragma once
// CFileLoader: finds and probes files on a worker thread and hands the finished rows to the GUI
// thread in batches.
//
// A load is a list of LoadItems: folders to scan (with the command line's scan, FolderScan.h),
// files the user picked, and dropped paths. One load is current at a time. Each load has a
// generation number; everything its thread sends carries it, and the GUI side drops whatever
// does not belong to the current load. So a load that was replaced or abandoned can never add
// a row, even with its batches already posted.
//
// Stopping is cooperative: a load checks its cancel flag before each item, each folder it scans
// and each file. No thread is ever terminated. A replaced load's thread finishes its current file and ends on its
// own; its last message lets the GUI side join it then (at once: the thread is ending), so the
// GUI thread never waits for a probe. The destructor and JoinAll cancel and join every thread.
//
// Each row of a scanned folder carries that folder as its record's loadRoot (the folder as the
// item named it), so that a batch can keep the file's sub-folder below it; files added by
// themselves carry none. The worker sets it in the row it probed, before handing the row over;
// from then on it travels with the row (the list's record, then the job's ProbedFile), a copy
// owned by whoever holds the row.
//
// Threads: the object lives on the GUI thread, and every member function and member is the GUI
// thread's. A worker thread touches only its own copies (the items, the probe, the batching),
// its cancel flag (an atomic it shares with its Worker entry), and QCoreApplication::postEvent
// to this object; it never sees a row after handing it over. Since every thread is joined before this object dies, no
// thread ever posts to a destroyed receiver.

#include "filelist/FileListColumns.h"

#include <QList>
#include <QObject>
#include <QString>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

// One thing to load.
struct LoadItem {
    enum class Kind {
        Folder,  // the folder's scanned files (FolderScan.h), its sub-folders' too when recursive
        File,    // a file the user picked: added when it is a regular file
        Dropped, // a dropped path: a folder is scanned with its sub-folders; a regular file is
                 // added when its extension is in ExtensionTypeTable
    };
    Kind kind = Kind::Folder;
    QString path;
    bool recursive = false; // Folder only
};

// How often rows are handed over: at the first row, then whenever this many are waiting or the
// oldest waiting row has waited this long, and at the end.
struct LoaderBatching {
    int maxRows = 2048;
    std::chrono::milliseconds maxWait{200};
};

// What a load reports, each on the GUI thread and only for the current load.
struct LoaderOutlets {
    std::function<void(const QString& folder)> scanning; // the folder a scan reads now (not every one: ~10 a second)
    std::function<void(std::vector<ProbedRow> rows, const QString& lastPath)> rows; // probed rows
    std::function<void(bool failed)> finished; // the load ended (failed: it stopped on an exception)
};

struct LoaderMessage; // what a load's thread posts (FileLoader.cpp)

class CFileLoader final : public QObject {
    Q_OBJECT

public:
    // How one file becomes a row; ProbeRow unless a test puts another in. Runs on the worker.
    using Probe = std::function<ProbedRow(const QString& path)>;

    explicit CFileLoader(QObject* parent = nullptr);
    ~CFileLoader() override;

    void SetOutlets(LoaderOutlets outlets) { m_outlets = std::move(outlets); }
    void SetProbe(Probe probe) { m_probe = std::move(probe); }
    void SetBatching(LoaderBatching batching) { m_batching = batching; }

    // Abandons the current load (if any) and starts one of `items` on a thread of its own.
    void Start(QList<LoadItem> items);
    // Asks the current load to stop at its next check; it ends as usual, with `finished`, and
    // the rows it probed so far are handed over.
    void Cancel();
    // Cancels the current load and makes it no longer current: nothing of it arrives any more,
    // not even `finished`.
    void Abandon();
    // Abandons the current load and waits for every thread (at closing).
    void JoinAll();

    // A current load has not finished yet.
    bool IsRunning() const { return m_running; }
    // Threads started and not yet joined (the current one and replaced ones still ending).
    int ThreadCount() const { return int(m_workers.size()); }

protected:
    void customEvent(QEvent* event) override;

private:
    struct Worker {
        quint64 generation = 0;
        std::shared_ptr<std::atomic<bool>> cancel;
        std::thread thread;
    };

    void Join(quint64 generation);
    // Gives a message of the current load to the outlets.
    void Deliver(const LoaderMessage& message);

    LoaderOutlets m_outlets;
    Probe m_probe;
    LoaderBatching m_batching;
    std::vector<Worker> m_workers;
    // The rows the workers handed over (their copies went to the outlet), kept until no worker
    // runs. Freeing memory a worker allocated takes the lock of that thread's allocator arena,
    // which the worker, running below the GUI thread (ThreadPriority.h), may hold while it
    // waits for a core behind busier processes: the GUI thread would wait as long.
    std::vector<std::vector<ProbedRow>> m_spent;
    quint64 m_generation = 0; // of the current load; 0 before the first
    bool m_running = false;
};
