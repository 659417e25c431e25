#include "FileLoader.h"

#include "ExtensionTypeTable.h"
#include "FolderScan.h"
#include "engine/SystemFiles.h"
#include "engine/ThreadPriority.h"
#include "platform/PostedEvents.h"

#include <QCoreApplication>

#include <exception>

// One message of a load's thread to the loader.
struct LoaderMessage {
    enum class Kind { Scanning, Rows, Ended };
    quint64 generation = 0;
    Kind kind = Kind::Rows;
    QString path; // the folder being scanned, or the last file read
    std::vector<ProbedRow> rows;
    bool failed = false; // Ended: the load stopped on an exception
};

namespace {

// How often a load tells which folder it reads.
constexpr std::chrono::milliseconds kTitleInterval{100};

using LoaderEvent = PostedEvent<LoaderMessage>;

// The body of a load's thread.
class LoadRun {
public:
    LoadRun(QObject* receiver, quint64 generation, const std::atomic<bool>& cancel, CFileLoader::Probe probe,
            LoaderBatching batching)
        : m_receiver(receiver),
          m_generation(generation),
          m_cancel(cancel),
          m_probe(std::move(probe)),
          m_batching(batching)
    {
    }

    void Run(const QList<LoadItem>& items)
    {
        bool failed = false;
        try {
            for (const LoadItem& item : items) {
                if (Cancelled())
                    break;
                Load(item);
            }
        } catch (const std::exception&) {
            failed = true;
        } catch (...) {
            failed = true;
        }
        // The last message: the rows still waiting, and the end.
        Post(LoaderMessage::Kind::Ended, m_lastPath, std::exchange(m_batch, {}), failed);
    }

private:
    bool Cancelled() const { return m_cancel.load(std::memory_order_acquire); }

    void Load(const LoadItem& item)
    {
        switch (item.kind) {
        case LoadItem::Kind::Folder: ScanAndAdd(item.path, item.recursive); break;
        case LoadItem::Kind::File:
            if (StatPath(item.path).kind == FileKind::Regular)
                Add(item.path);
            break;
        case LoadItem::Kind::Dropped: {
            const FileKind kind = StatPath(item.path).kind;
            if (kind == FileKind::Folder)
                ScanAndAdd(item.path, true);
            else if (kind == FileKind::Regular && FileTypeForName(item.path.mid(item.path.lastIndexOf(u'/') + 1)) != 0)
                Add(item.path);
            // else: gone, or a FIFO, socket or device: skipped.
            break;
        }
        }
    }

    void ScanAndAdd(const QString& folder, bool recursive)
    {
        // Each file is probed as soon as its folder has been read, and the cancel flag is looked
        // at between any two folders, so that a tree of many folders stops at once.
        ScanControl control;
        control.stop = [this] { return Cancelled(); };
        control.entering = [this](const QString& entered) { Entering(entered); };
        ScanFolderEach(
            folder, recursive, ScannedExtensions(), [this, &folder](const QString& path) { Add(path, folder); },
            control);
    }

    // Tells the folder being read, at most every kTitleInterval (a fast scan enters thousands of
    // folders a second; the window's title needs only to follow it by eye).
    void Entering(const QString& folder)
    {
        const auto now = std::chrono::steady_clock::now();
        if (m_scanningTold && now - m_lastScanningTold < kTitleInterval)
            return;
        m_scanningTold = true;
        m_lastScanningTold = now;
        Post(LoaderMessage::Kind::Scanning, folder, {});
    }

    // Probes `path` into the next row; `root` is the folder whose scan found it (empty for a
    // file added by itself).
    void Add(const QString& path, const QString& root = QString())
    {
        if (Cancelled())
            return;
        if (m_batch.empty())
            m_batchStart = std::chrono::steady_clock::now();
        m_batch.push_back(m_probe(path));
        m_batch.back().info.loadRoot = root;
        m_lastPath = path;
        const bool due = !m_handedOver || int(m_batch.size()) >= m_batching.maxRows ||
                         std::chrono::steady_clock::now() - m_batchStart >= m_batching.maxWait;
        if (due) {
            Post(LoaderMessage::Kind::Rows, m_lastPath, std::exchange(m_batch, {}));
            m_handedOver = true;
        }
    }

    void Post(LoaderMessage::Kind kind, const QString& path, std::vector<ProbedRow> rows, bool failed = false)
    {
        LoaderMessage message;
        message.generation = m_generation;
        message.kind = kind;
        message.path = path;
        message.rows = std::move(rows);
        message.failed = failed;
        QCoreApplication::postEvent(m_receiver, new LoaderEvent(QvEvent::FileListLoad, std::move(message)));
    }

    QObject* m_receiver;
    quint64 m_generation;
    const std::atomic<bool>& m_cancel;
    CFileLoader::Probe m_probe;
    LoaderBatching m_batching;
    std::vector<ProbedRow> m_batch;
    std::chrono::steady_clock::time_point m_batchStart;
    QString m_lastPath;
    bool m_handedOver = false;
    bool m_scanningTold = false;
    std::chrono::steady_clock::time_point m_lastScanningTold;
};

} // namespace

CFileLoader::CFileLoader(QObject* parent) : QObject(parent), m_probe(&ProbeRow)
{
}

CFileLoader::~CFileLoader()
{
    JoinAll();
}

void CFileLoader::Start(QList<LoadItem> items)
{
    Abandon();
    Worker worker;
    worker.generation = ++m_generation;
    worker.cancel = std::make_shared<std::atomic<bool>>(false);
    // The thread gets its own copies of everything it uses, and the cancel flag by shared
    // ownership, so that it depends on nothing this object may change meanwhile.
    worker.thread = std::thread([receiver = static_cast<QObject*>(this), generation = worker.generation,
                                 cancel = worker.cancel, probe = m_probe, batching = m_batching,
                                 items = std::move(items)] {
        // Probing yields to the GUI thread on a busy machine; a priority that cannot be
        // lowered leaves the load as it was.
        static_cast<void>(LowerCallingThreadPriority(kLoaderNice));
        LoadRun(receiver, generation, *cancel, probe, batching).Run(items);
    });
    m_workers.push_back(std::move(worker));
    m_running = true;
}

void CFileLoader::Cancel()
{
    for (Worker& worker : m_workers)
        if (worker.generation == m_generation)
            worker.cancel->store(true, std::memory_order_release);
}

void CFileLoader::Abandon()
{
    Cancel();
    // A generation that no thread has: whatever is still on its way belongs to no current load.
    if (m_running)
        ++m_generation;
    m_running = false;
}

void CFileLoader::JoinAll()
{
    Abandon();
    for (Worker& worker : m_workers) {
        worker.cancel->store(true, std::memory_order_release);
        worker.thread.join();
    }
    m_workers.clear();
    m_spent.clear();
}

void CFileLoader::Join(quint64 generation)
{
    for (auto it = m_workers.begin(); it != m_workers.end(); ++it) {
        if (it->generation == generation) {
            it->thread.join(); // its last message is the one just received: it is ending
            m_workers.erase(it);
            return;
        }
    }
}

void CFileLoader::customEvent(QEvent* event)
{
    LoaderMessage* posted = PayloadOf<LoaderMessage>(event);
    if (event->type() != QvEvent::FileListLoad || !posted)
        return QObject::customEvent(event);
    LoaderMessage& message = *posted;
    if (message.kind == LoaderMessage::Kind::Ended)
        Join(message.generation);
    if (message.generation == m_generation && m_running) // else a replaced or abandoned load: dropped
        Deliver(message);
    // The worker's own rows (the outlet got copies, which share their strings) wait until no
    // worker runs.
    if (!message.rows.empty())
        m_spent.push_back(std::move(message.rows));
    if (m_workers.empty())
        m_spent.clear();
}

void CFileLoader::Deliver(const LoaderMessage& message)
{
    switch (message.kind) {
    case LoaderMessage::Kind::Scanning:
        if (m_outlets.scanning)
            m_outlets.scanning(message.path);
        break;
    case LoaderMessage::Kind::Rows:
        if (m_outlets.rows)
            m_outlets.rows(message.rows, message.path);
        break;
    case LoaderMessage::Kind::Ended:
        if (m_outlets.rows && !message.rows.empty())
            m_outlets.rows(message.rows, message.path);
        m_running = false;
        if (m_outlets.finished)
            m_outlets.finished(message.failed);
        break;
    }
}
