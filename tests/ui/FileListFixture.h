#pragma once
// A CFileList in a window of its own, with every dialog answered by the test: message boxes
// are recorded and answered from a queue, the file and folder choosers return what the test set.
// Folders of generated files, and a probe gate that holds a load at a chosen file.

#include "QtPrinters.h" // before gtest, so that failures print Qt strings
#include "filelist/FileList.h"
#include "widgets/MessageBoxes.h"

#include "OggFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>

namespace qvtest {

// Writes a short Ogg Vorbis file (0.1 s) at `path`; false when that failed.
inline bool WriteShortOgg(const QString& path, std::uint32_t seed = 1)
{
    OggFixtureSpec recipe;
    recipe.frames = 4410;
    recipe.seed = seed;
    return WriteOggFixture(QFile::encodeName(path).toStdString(), recipe).empty();
}

// Holds a load's probe at the files the test names until Release(); tells when one is held.
class ProbeGate {
public:
    // A probe that waits at every path for which `holdAt` is true (ProbeRow otherwise).
    CFileLoader::Probe Probe(std::function<bool(const QString&)> holdAt)
    {
        return [this, holdAt](const QString& path) {
            if (holdAt(path)) {
                std::unique_lock lock(m_mutex);
                ++m_held;
                m_changed.notify_all();
                m_changed.wait(lock, [this] { return m_open; });
            }
            return ProbeRow(path);
        };
    }
    // Waits (bounded) until a probe is held; the GUI thread does not process events meanwhile.
    bool WaitUntilHeld(int count = 1)
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(20), [&] { return m_held >= count; });
    }
    void Release()
    {
        std::lock_guard lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }
    ~ProbeGate() { Release(); }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_held = 0;
    bool m_open = false;
};

class FileListHarness {
public:
    FileListHarness()
    {
        m_window = std::make_unique<QWidget>();
        m_window->resize(900, 420);
        fileList = new CFileList(m_window.get());
        list = fileList->List();
        auto* layout = new QVBoxLayout(m_window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(list);
        fileList->SetFileChooser([this](QWidget*, const QString& start) {
            chooserStarts << start;
            return filesToChoose;
        });
        fileList->SetFolderChooser([this](QWidget*, const QString& title, const QString& start) {
            folderTitles << title;
            chooserStarts << start;
            return folderToChoose;
        });
    }

    // Opens the gate first: a held load could not end, and its thread is joined here.
    ~FileListHarness()
    {
        gate.Release();
        m_window.reset();
    }
    FileListHarness(const FileListHarness&) = delete;
    FileListHarness& operator=(const FileListHarness&) = delete;

    QWidget& Window() { return *m_window; }
    // Holds the loads' probes at the paths for which `holdAt` is true, until gate.Release().
    void HoldProbesAt(std::function<bool(const QString&)> holdAt) { fileList->Loader().SetProbe(gate.Probe(holdAt)); }

    // Waits (bounded) until no load runs.
    bool WaitForLoad()
    {
        return QTest::qWaitFor([this] { return !fileList->IsLoading(); }, 20000);
    }

    // Column `column` of every row, top to bottom.
    QStringList Column(int column) const
    {
        QStringList texts;
        for (int row = 0; row < list->RowCount(); ++row)
            texts << list->CellText(row, column);
        return texts;
    }
    QStringList Names() const { return Column(FLC_NAME); }

    static QByteArray ReadBytes(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The texts of the message boxes shown so far, and forgets them.
    QStringList TakeBoxTexts()
    {
        QStringList texts;
        for (const MessageBoxRequest& box : boxes)
            texts << box.text;
        boxes.clear();
        return texts;
    }

    ProbeGate gate; // outlives the window, whose loads it may hold
    // Every message box is recorded and answered from `answers` (OK when it is empty).
    ScopedMessageBoxRunner boxRunner{[this](const MessageBoxRequest& request) {
        boxes.push_back(request);
        if (answers.empty())
            return QMessageBox::Ok;
        const QMessageBox::StandardButton answer = answers.front();
        answers.pop_front();
        return answer;
    }};
    CFileList* fileList = nullptr;
    CReportCtrl* list = nullptr;
    std::vector<MessageBoxRequest> boxes;
    std::deque<QMessageBox::StandardButton> answers;
    QStringList filesToChoose;
    QString folderToChoose;
    QStringList folderTitles;
    QStringList chooserStarts; // the folders the choosers were started in

private:
    std::unique_ptr<QWidget> m_window;
};

} // namespace qvtest
