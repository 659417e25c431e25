// The file list's loads: what a tree folder, Add Folder, Add File(s) and a drop list; SHIFT and
// CTRL; a load replaced with its batches in flight; Cancel; when CProcessing shows; links that
// loop; a load that fails; and the state after every load (title, busy flag, status panes).

#include "FileListFixture.h"
#include "batch/ConvertCommand.h"
#include "filelist/Processing.h"
#include "widgets/ControlName.h"

#include <QAccessible>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>

#include <sys/inotify.h>
#include <unistd.h>

#include <chrono>
#include <thread>

using qvtest::FileListHarness;
using qvtest::WriteShortOgg;

namespace {

class FileListLoadTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    // A folder under the test's temporary folder (created), with short Ogg files of these names.
    QString Folder(const QString& name, const QStringList& oggs = {})
    {
        const QString folder = m_dir.filePath(name);
        EXPECT_TRUE(QDir().mkpath(folder));
        for (const QString& ogg : oggs)
            EXPECT_TRUE(WriteShortOgg(folder + u'/' + ogg)) << qPrintable(ogg);
        return folder;
    }

    QTemporaryDir m_dir;
    FileListHarness h;
};

// The state every finished load leaves: no load, not busy, the title back, CProcessing hidden.
void ExpectIdle(FileListHarness& h)
{
    EXPECT_FALSE(h.fileList->IsLoading());
    EXPECT_FALSE(h.fileList->IsBusy());
    EXPECT_FALSE(h.fileList->List()->ListBusy());
    EXPECT_FALSE(h.fileList->Processing()->isVisible());
    EXPECT_FALSE(h.fileList->Processing()->IsTimerRunning());
    EXPECT_EQ(h.fileList->Loader().ThreadCount(), 0);
}

} // namespace

// One folder of Ogg files in every case of extension, an MP3 and a FIFO named like an Ogg file:
// a scan (tree or Add Folder) takes the Ogg files alone, sorted; the same files dropped are
// taken and sorted by the keys too, the MP3 too (unreadable), the FIFO never.
TEST_F(FileListLoadTest, ScansAndDropsTakeTheirFiles)
{
    const QString folder = Folder(QStringLiteral("mixed"), {"b.OGG", "c.oga", "a.ogg"});
    ASSERT_TRUE(QFile(folder + "/a.ogg").copy(folder + "/c.mp3"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder + "/d.ogg").constData(), 0600), 0);
    const QStringList scanned{"a.ogg", "b.OGG", "c.oga"};

    QSignalSpy titles(h.fileList, &CFileList::titleChanged);
    h.fileList->LoadTreeFolder(folder, Qt::NoModifier);
    ASSERT_TRUE(h.WaitForLoad());
    EXPECT_EQ(h.Names(), scanned);
    EXPECT_EQ(h.Column(FLC_PATH), QStringList(3, folder + u'/'));
    ExpectIdle(h);
    ASSERT_EQ(titles.size(), 2);
    EXPECT_EQ(titles.at(0).at(0), CFileList::LoadingTitle());
    EXPECT_EQ(titles.at(1).at(0), CFileList::WindowTitle());

    h.fileList->Commands().RemoveAll();
    h.folderToChoose = folder;
    h.fileList->AddFolderFromDialog(false);
    ASSERT_TRUE(h.WaitForLoad());
    EXPECT_EQ(h.Names(), scanned);
    EXPECT_EQ(h.folderTitles, QStringList{"Add a Folder excluding sub-folders"});

    h.fileList->Commands().RemoveAll();
    const QStringList dropped{"c.mp3", "a.ogg", "d.ogg", "b.OGG", "c.oga"};
    QStringList paths;
    for (const QString& name : dropped)
        paths << folder + u'/' + name;
    ASSERT_TRUE(h.fileList->LoadDroppedPaths(paths));
    ASSERT_TRUE(h.WaitForLoad());
    EXPECT_EQ(h.Names(), (QStringList{"a.ogg", "b.OGG", "c.mp3", "c.oga"}));
    EXPECT_EQ(h.list->CellText(2, FLC_TYPE), "Unknown");
    ExpectIdle(h);

    // Add File(s) appends what the dialog returned; a cancelled dialog loads nothing.
    h.filesToChoose = {folder + "/a.ogg"};
    h.fileList->AddFilesFromDialog();
    ASSERT_TRUE(h.WaitForLoad());
    EXPECT_EQ(h.list->RowCount(), 5);
    h.filesToChoose.clear();
    h.fileList->AddFilesFromDialog();
    EXPECT_FALSE(h.fileList->IsLoading());
    EXPECT_EQ(h.list->RowCount(), 5);
}

// Without modifiers a tree folder replaces the list; SHIFT appends; CTRL adds the sub-folders.
// The totals and pane 0 follow.
TEST_F(FileListLoadTest, ShiftAppendsAndCtrlRecurses)
{
    const QString top = Folder(QStringLiteral("top"), {"t.ogg"});
    Folder(QStringLiteral("top/sub"), {"s.ogg"});
    const QString other = Folder(QStringLiteral("other"), {"o.ogg"});
    struct Step {
        QString folder;
        Qt::KeyboardModifiers modifiers;
        QStringList names; // sorted by name after the load
    };
    const Step steps[] = {
        {top, Qt::NoModifier, {"t.ogg"}},
        {other, Qt::ShiftModifier, {"o.ogg", "t.ogg"}},
        {top, Qt::ControlModifier, {"s.ogg", "t.ogg"}},
        {other, Qt::ShiftModifier | Qt::ControlModifier, {"o.ogg", "s.ogg", "t.ogg"}},
        {m_dir.filePath("missing"), Qt::NoModifier, {"o.ogg", "s.ogg", "t.ogg"}},
    };
    for (const Step& step : steps) {
        h.fileList->LoadTreeFolder(step.folder, step.modifiers);
        ASSERT_TRUE(h.WaitForLoad());
        EXPECT_EQ(h.Names(), step.names) << qPrintable(step.folder);
        EXPECT_EQ(h.fileList->Rows().FileCount(), step.names.size());
        EXPECT_TRUE(h.fileList->PaneText(0).startsWith(QStringLiteral("%1 file(s)   ").arg(step.names.size())))
            << qPrintable(h.fileList->PaneText(0));
    }
    EXPECT_EQ(h.fileList->PaneText(1), " No file selected");
    EXPECT_EQ(h.fileList->PaneTip(1), "No file selected");
}

// Every way of loading a folder remembers it in its rows, so that the Convert commands' jobs
// keep each file's sub-folder below it; files added one by one go into the output folder itself.
TEST_F(FileListLoadTest, RowsCarryTheFolderTheyWereLoadedUnderIntoTheJobs)
{
    const QString tree = Folder(QStringLiteral("tree"), {"a.ogg"});
    Folder(QStringLiteral("tree/rock/alb"), {"b.ogg"});
    const QString chosen = Folder(QStringLiteral("chosen"), {"c.ogg"});
    Folder(QStringLiteral("chosen/jazz"), {"d.ogg"});
    const QString dropped = Folder(QStringLiteral("dropped"));
    Folder(QStringLiteral("dropped/live"), {"e.ogg"});
    const QString single = Folder(QStringLiteral("single/deep"), {"f.ogg"});

    h.fileList->LoadTreeFolder(tree, Qt::ControlModifier);
    ASSERT_TRUE(h.WaitForLoad());
    h.folderToChoose = chosen;
    h.fileList->AddFolderFromDialog(true);
    ASSERT_TRUE(h.WaitForLoad());
    h.filesToChoose = {single + QStringLiteral("/f.ogg")};
    h.fileList->AddFilesFromDialog();
    ASSERT_TRUE(h.WaitForLoad());
    ASSERT_TRUE(h.fileList->LoadDroppedPaths({dropped}));
    ASSERT_TRUE(h.WaitForLoad());

    ConversionSettings settings;
    settings.outputFolder = QStringLiteral("/out/");
    settings.keepFolders = 1;
    QStringList destinations;
    for (const CConversionTask& task : CollectConversionTasks(*h.fileList, settings, false))
        destinations << task.destinationPath;
    destinations.sort();
    EXPECT_EQ(destinations, (QStringList{"/out/a.mp3", "/out/c.mp3", "/out/f.mp3", "/out/jazz/d.mp3", "/out/live/e.mp3",
                                         "/out/rock/alb/b.mp3"}));
}

// A load replaced while its first batch waits in the event queue and its thread is inside a
// probe: nothing of it ever reaches the list, and its thread is joined once it has ended.
TEST_F(FileListLoadTest, ReplacedLoadAddsNothing)
{
    const QString old = Folder(QStringLiteral("old"), {"old1.ogg", "old2.ogg", "old3.ogg"});
    const QString fresh = Folder(QStringLiteral("new"), {"new.ogg"});
    h.HoldProbesAt([](const QString& path) { return path.endsWith(QStringLiteral("old2.ogg")); });

    h.fileList->LoadTreeFolder(old, Qt::NoModifier);
    // old1's batch is posted before old2 is probed; no event is processed until the new load.
    ASSERT_TRUE(h.gate.WaitUntilHeld());
    h.fileList->LoadTreeFolder(fresh, Qt::ShiftModifier);
    h.gate.Release();
    ASSERT_TRUE(h.WaitForLoad());
    ASSERT_TRUE(QTest::qWaitFor([&] { return h.fileList->Loader().ThreadCount() == 0; }, 20000));
    QCoreApplication::processEvents();
    EXPECT_EQ(h.Names(), QStringList{"new.ogg"});
    EXPECT_EQ(h.fileList->Rows().FileCount(), 1);
}

// Cancel stops a long load: the rows read so far stay, sorted by the keys, with their totals in
// pane 0; the title comes back and nothing stays busy. While it ran, a drop was refused and a
// selection command did not end it. The review picture shows the list in the middle of the load.
TEST_F(FileListLoadTest, CancelKeepsTheRowsSoFar)
{
    const QString folder = Folder(QStringLiteral("long"), {"f1.ogg", "f2.ogg", "f3.ogg", "f4.ogg", "f5.ogg", "f6.ogg"});
    h.list->SetSortKeys({ColumnSortInfo{FLC_NAME, 0}}); // descending: unlike the scan's order
    h.fileList->Loader().SetBatching({1, std::chrono::milliseconds(0)});
    h.HoldProbesAt([](const QString& path) { return path.endsWith(QStringLiteral("f4.ogg")); });
    h.Window().show();

    h.fileList->LoadTreeFolder(folder, Qt::NoModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return h.list->RowCount() == 3; }, 20000));

    // CProcessing shows itself after its delay; the picture composes it over the list.
    CProcessing* processing = h.fileList->Processing();
    ASSERT_TRUE(QTest::qWaitFor([&] { return processing->isVisible(); }, 5000));
    EXPECT_EQ(processing->windowTitle(), "Reading  " + folder + "/f3.ogg");
    EXPECT_EQ(processing->findChild<QProgressBar*>(ControlName(CProcessing::kProgressId))->maximum(), 0)
        << "indeterminate";
    {
        QImage shot = h.Window().grab().toImage();
        QPainter painter(&shot);
        const QRect frame(h.Window().mapFromGlobal(processing->pos()), processing->size() + QSize(0, 24));
        painter.fillRect(frame.adjusted(-1, -1, 1, 1), QColor(90, 90, 90));
        painter.fillRect(QRect(frame.topLeft(), QSize(frame.width(), 24)), QColor(220, 224, 232));
        painter.drawText(QRect(frame.topLeft() + QPoint(8, 0), QSize(frame.width() - 16, 24)),
                         Qt::AlignVCenter | Qt::AlignLeft, processing->windowTitle());
        painter.drawPixmap(frame.topLeft() + QPoint(0, 24), processing->grab());
        painter.end();
        QDir().mkpath(QStringLiteral(QV_SCREENSHOT_DIR));
        EXPECT_TRUE(shot.save(QStringLiteral(QV_SCREENSHOT_DIR "/filelist-loading.png")));
    }

    EXPECT_TRUE(h.fileList->IsBusy());
    EXPECT_FALSE(h.fileList->LoadDroppedPaths({folder + "/f1.ogg"}));
    h.fileList->Commands().SelectAll();
    EXPECT_TRUE(h.fileList->IsLoading());

    processing->CancelButton()->click();
    EXPECT_TRUE(h.fileList->List()->ListBusy()) << "until the load has ended";
    EXPECT_FALSE(processing->isVisible());
    h.gate.Release();
    ASSERT_TRUE(h.WaitForLoad());
    ExpectIdle(h);
    // f4 was being read when Cancel came: it is the last file read.
    EXPECT_EQ(h.Names(), (QStringList{"f4.ogg", "f3.ogg", "f2.ogg", "f1.ogg"}));
    EXPECT_EQ(h.fileList->PaneText(0), FileTotalsText(4, h.fileList->Rows().TotalSizeMB(), 0.4));
    EXPECT_EQ(h.fileList->PaneText(1), " No file selected");
}

// Cancel during a scan of a tree of many folders stops it between two folders: the folders after
// the one being read are never even opened (inotify watches the last one), and the list ends its
// load with what it had.
TEST_F(FileListLoadTest, CancelStopsAScanOfManyFoldersBetweenTwoFolders)
{
    const QString top = Folder(QStringLiteral("tree"));
    for (int i = 0; i < 200; ++i)
        ASSERT_TRUE(QDir(top).mkdir(QStringLiteral("a%1").arg(i, 4, 10, QLatin1Char('0'))));
    ASSERT_TRUE(WriteShortOgg(top + "/a0000/first.ogg"));
    const QString last = Folder(QStringLiteral("tree/zzzz"), {"last.ogg"});
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, QFile::encodeName(last).constData(), IN_OPEN), 0);
    const auto opened = [watch] {
        char events[4096];
        return ::read(watch, events, sizeof events) > 0;
    };

    h.HoldProbesAt([](const QString& path) { return path.endsWith(QStringLiteral("first.ogg")); });
    h.fileList->LoadTreeFolder(top, Qt::ControlModifier);
    ASSERT_TRUE(h.gate.WaitUntilHeld());
    h.fileList->CancelLoad();
    h.gate.Release();
    ASSERT_TRUE(h.WaitForLoad());
    ExpectIdle(h);
    EXPECT_EQ(h.Names(), QStringList{"first.ogg"});
    EXPECT_FALSE(opened()) << "the scan went on after Cancel";

    // The watch itself sees a scan that runs to its end.
    h.fileList->LoadTreeFolder(top, Qt::ControlModifier);
    ASSERT_TRUE(h.WaitForLoad());
    EXPECT_EQ(h.Names(), (QStringList{"first.ogg", "last.ogg"}));
    EXPECT_TRUE(opened());
    ::close(watch);
}

// While a scan runs, CProcessing's title names the folder being read, sub-folders too (not
// every one of a fast scan: a few times a second).
TEST_F(FileListLoadTest, TheTitleFollowsTheFoldersOfAScan)
{
    const QString top = Folder(QStringLiteral("albums"));
    for (const char* album : {"a", "b", "c"})
        ASSERT_TRUE(WriteShortOgg(Folder(QStringLiteral("albums/") + album) + "/track.ogg"));
    h.fileList->Loader().SetProbe([](const QString& path) {
        std::this_thread::sleep_for(std::chrono::milliseconds(150)); // a slow disk
        return ProbeRow(path);
    });
    QSignalSpy titles(h.fileList->Processing(), &QWidget::windowTitleChanged);
    h.fileList->LoadTreeFolder(top, Qt::ControlModifier);
    ASSERT_TRUE(h.WaitForLoad());
    QStringList scanning;
    for (const QList<QVariant>& title : titles)
        if (title.at(0).toString().startsWith(QStringLiteral("Scanning  ")))
            scanning << title.at(0).toString();
    EXPECT_EQ(scanning, (QStringList{"Scanning  " + top, "Scanning  " + top + "/b", "Scanning  " + top + "/c"}));
}

// CProcessing: a load that ends before the delay never shows it (its timer is stopped); a drop
// shows it at once, and closing the window cancels the drop like Cancel: the drop ends with
// nothing left busy.
TEST_F(FileListLoadTest, ProcessingShowsOnlyForLongLoads)
{
    const QString folder = Folder(QStringLiteral("short"), {"a.ogg"});
    h.Window().show();
    h.fileList->LoadTreeFolder(folder, Qt::NoModifier);
    EXPECT_TRUE(h.fileList->Processing()->IsTimerRunning());
    ASSERT_TRUE(h.WaitForLoad());
    ExpectIdle(h); // the timer is gone: the window can no longer show itself

    h.HoldProbesAt([](const QString&) { return true; });
    ASSERT_TRUE(h.fileList->LoadDroppedPaths({folder + "/a.ogg", folder + "/a.ogg"}));
    EXPECT_TRUE(h.fileList->Processing()->isVisible());
    ASSERT_TRUE(h.gate.WaitUntilHeld());
    h.fileList->Processing()->close(); // as the window's close button
    EXPECT_FALSE(h.fileList->Processing()->isVisible());
    h.gate.Release();
    ASSERT_TRUE(h.WaitForLoad());
    ExpectIdle(h);
    // The file being read when the window closed is the last one: a drop appends, duplicates too.
    EXPECT_EQ(h.Names(), (QStringList{"a.ogg", "a.ogg"}));
}

// The loading window, as a screen reader reads it while a load waits (it shows too briefly for the
// AT-SPI walk of tests/ui/accessibility_walk.py to meet it): its bar and its button are named, and
// the bar tells its value (none while the load's length is unknown).
TEST_F(FileListLoadTest, TheLoadingWindowReadsToAScreenReader)
{
    const QString folder = Folder(QStringLiteral("held"), {"a.ogg"});
    h.Window().show();
    h.HoldProbesAt([](const QString&) { return true; });
    ASSERT_TRUE(h.fileList->LoadDroppedPaths({folder + "/a.ogg"}));
    ASSERT_TRUE(h.gate.WaitUntilHeld());
    CProcessing* processing = h.fileList->Processing();
    ASSERT_TRUE(processing->isVisible());
    for (QWidget* control : std::initializer_list<QWidget*>{processing->findChild<QProgressBar*>(),
                                                            processing->findChild<QPushButton*>()}) {
        ASSERT_NE(control, nullptr);
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(control);
        ASSERT_NE(read, nullptr);
        EXPECT_FALSE(read->text(QAccessible::Name).trimmed().isEmpty()) << control->metaObject()->className();
    }
    QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(processing->findChild<QProgressBar*>());
    ASSERT_NE(bar->valueInterface(), nullptr);
    EXPECT_EQ(bar->valueInterface()->maximumValue().toInt(), 0);
    h.gate.Release();
    ASSERT_TRUE(h.WaitForLoad());
}

// Folder links that loop (to the folder itself and to its parent) are not followed: the scan with
// sub-folders ends, and lists each file once.
TEST_F(FileListLoadTest, FolderLinkLoopsEnd)
{
    const QString top = Folder(QStringLiteral("loop"), {"top.ogg"});
    const QString sub = Folder(QStringLiteral("loop/sub"), {"sub.ogg"});
    ASSERT_TRUE(QFile::link(top, sub + "/up"));
    ASSERT_TRUE(QFile::link(sub, sub + "/self"));
    h.fileList->LoadTreeFolder(top, Qt::ControlModifier);
    ASSERT_TRUE(h.WaitForLoad());
    EXPECT_EQ(h.Names(), (QStringList{"sub.ogg", "top.ogg"}));
}

// A load that fails on the way reports it once, keeps what it read before, and ends like every
// other load (sorted, idle).
TEST_F(FileListLoadTest, FailingLoadReportsAndEnds)
{
    const QString folder = Folder(QStringLiteral("fails"), {"b.ogg", "a.ogg", "c.ogg"});
    h.fileList->Loader().SetBatching({1, std::chrono::milliseconds(0)});
    h.fileList->Loader().SetProbe([](const QString& path) {
        if (path.endsWith(QStringLiteral("c.ogg")))
            throw std::runtime_error("probe failed");
        return ProbeRow(path);
    });
    h.list->SetSortKeys({ColumnSortInfo{FLC_NAME, 0}});
    h.fileList->LoadTreeFolder(folder, Qt::NoModifier);
    ASSERT_TRUE(h.WaitForLoad());
    ASSERT_EQ(h.boxes.size(), 1u);
    EXPECT_EQ(h.boxes[0].text, "An Error Occurred While Loading Files!");
    EXPECT_EQ(h.boxes[0].icon, QMessageBox::Critical);
    EXPECT_EQ(h.Names(), (QStringList{"b.ogg", "a.ogg"}));
    ExpectIdle(h);
}
