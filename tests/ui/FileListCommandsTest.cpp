// The file list's commands and status line: rename through the edited Name cell, Delete Files
// with a file that cannot be deleted, the removals, Open of a vanished file, the selection
// commands, the panes' texts, the context menu, the double click and the keys.

#include "FileListFixture.h"
#include "engine/ConversionSettings.h"
#include "engine/FileNameCodec.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QSignalSpy>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

using qvtest::FileListHarness;
using qvtest::WriteShortOgg;

namespace {

class FileListCommandsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    // Rows for the given paths with these sizes (MB) and durations (s), added as a load adds them.
    void AddRows(const QStringList& paths, double sizeMB = 1.0, double seconds = 0)
    {
        std::vector<ProbedRow> rows;
        for (const QString& path : paths) {
            AudioFileInfo info;
            info.sizeMB = sizeMB;
            info.durationSeconds = seconds;
            rows.push_back(ProbedRow{path, info, {}});
        }
        h.fileList->Rows().AddRows(std::move(rows));
        h.fileList->Status().UpdateFileStatus();
    }
    // Short Ogg files in the test's folder, listed.
    QStringList AddFiles(const QStringList& names)
    {
        QStringList paths;
        for (const QString& name : names) {
            paths << m_dir.filePath(name);
            EXPECT_TRUE(WriteShortOgg(paths.back()));
        }
        std::vector<ProbedRow> rows;
        for (const QString& path : paths)
            rows.push_back(ProbeRow(path));
        h.fileList->Rows().AddRows(std::move(rows));
        return paths;
    }
    void Select(const std::vector<int>& rows)
    {
        h.list->ApplyToMatchingRows(RS_ANY, RS_UNSELECTED);
        for (int row : rows)
            h.list->ApplyRowStateFlags(row, RS_SELECTED);
    }
    std::vector<int> SelectedRows() const
    {
        std::vector<int> rows;
        for (int row = h.list->NextMatchingRow(RS_SELECTED, -1); row >= 0;
             row = h.list->NextMatchingRow(RS_SELECTED, row))
            rows.push_back(row);
        return rows;
    }
    void Run(int id) { ASSERT_TRUE(h.fileList->Commands().Run(id)); }
    // Rename File on the selected row, `name` typed into the editor it opens, and Enter.
    void RenameTo(const QString& name)
    {
        Run(ID_FILE_RENAME);
        ASSERT_TRUE(h.list->IsCellEditing());
        h.list->CellEditor()->setText(name);
        QTest::keyClick(h.list->CellEditor(), Qt::Key_Return);
        EXPECT_FALSE(h.list->IsCellEditing());
    }

    QTemporaryDir m_dir;
    FileListHarness h;
};

// Makes `path` impossible for this process to delete and returns what undoes that: the
// immutable flag for root (whom permissions do not stop), a read-only folder otherwise. Null
// when neither works here.
std::function<void()> MakeUndeletable(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    if (::geteuid() != 0) {
        const QByteArray folder = QFile::encodeName(QFileInfo(path).path());
        if (::chmod(folder.constData(), 0555) != 0)
            return {};
        return [folder] { ::chmod(folder.constData(), 0755); };
    }
    auto setImmutable = [native](bool on) {
        const int fd = ::open(native.constData(), O_RDONLY);
        if (fd < 0)
            return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        ::close(fd);
        return done;
    };
    if (!setImmutable(true))
        return {};
    return [setImmutable] { setImmutable(false); };
}

} // namespace

// Rename File opens the editor over the Name with the stem selected. The rename refuses a name
// that exists, leaves the folder or names nothing; the old name comes back with "Fail to Rename
// File!" and the reason beneath it, and no file changes. A good name renames the file and leaves the record alone. Only
// the Name column renames. The review picture shows the open editor.
TEST_F(FileListCommandsTest, RenameThroughTheEditor)
{
    AddFiles({"a.ogg", "b.ogg"});
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("sub"));
    const QByteArray bytesOfA = qvtest::FileListHarness::ReadBytes(m_dir.filePath("a.ogg"));
    h.Window().show();
    Select({0});
    Run(ID_FILE_RENAME);
    ASSERT_TRUE(h.list->IsCellEditing());
    EXPECT_EQ(h.list->OriginalText(), "a.ogg");
    EXPECT_EQ(h.list->CellEditor()->selectedText(), "a");
    QDir().mkpath(QStringLiteral(QV_SCREENSHOT_DIR));
    EXPECT_TRUE(h.Window().grab().save(QStringLiteral(QV_SCREENSHOT_DIR "/filelist-rename-editor.png")));
    QTest::keyClick(h.list->CellEditor(), Qt::Key_Escape);

    struct Case {
        QString name;
        bool renames;
        QString reason;
    };
    const QString invalid = QStringLiteral("the name is empty, \".\", \"..\" or contains \"/\"");
    const Case cases[] = {
        {"b.ogg", false, "an item of that name already exists"},
        {"sub/a.ogg", false, invalid},
        {"", false, invalid},
        {".", false, invalid},
        {"..", false, invalid},
        {"new name.ogg", true, {}},
    };
    QString current = QStringLiteral("a.ogg");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        Select({0});
        RenameTo(c.name);
        EXPECT_EQ(h.TakeBoxTexts(),
                  c.renames ? QStringList()
                            : QStringList{QStringLiteral("Fail to Rename File!\n\n\"a.ogg\" cannot be renamed to "
                                                         "\"%1\": %2.")
                                              .arg(c.name, c.reason)});
        if (c.renames)
            current = c.name;
        EXPECT_EQ(h.list->CellText(0, FLC_NAME), current);
        EXPECT_EQ(qvtest::FileListHarness::ReadBytes(m_dir.filePath(current)), bytesOfA);
        EXPECT_TRUE(QFileInfo::exists(m_dir.filePath("b.ogg")));
        EXPECT_FALSE(QFileInfo::exists(m_dir.filePath("sub/a.ogg")));
    }
    EXPECT_FALSE(QFileInfo::exists(m_dir.filePath("a.ogg")));
    EXPECT_EQ(h.list->CellText(0, FLC_TYPE), "OGG");

    h.list->PutCellText(1, FLC_ARTIST, "b.ogg moved");
    Q_EMIT h.list->cellEdited(1, FLC_ARTIST);
    EXPECT_TRUE(h.boxes.empty());
    EXPECT_TRUE(QFileInfo::exists(m_dir.filePath("b.ogg")));
}

// A file whose name is not valid UTF-8, as a folder load lists it: Remove Dead keeps it, Rename
// and Delete Files reach it by its bytes.
TEST_F(FileListCommandsTest, NamesThatAreNotUtf8)
{
    const QByteArray folder = QFile::encodeName(m_dir.path());
    const QByteArray latin1Name = folder + "/caf\xe9.ogg";
    ASSERT_TRUE(WriteShortOgg(m_dir.filePath("plain.ogg")));
    ASSERT_EQ(::rename((folder + "/plain.ogg").constData(), latin1Name.constData()), 0);
    h.fileList->LoadTreeFolder(m_dir.path(), Qt::NoModifier);
    ASSERT_TRUE(h.WaitForLoad());
    ASSERT_EQ(h.list->RowCount(), 1);
    EXPECT_EQ(h.list->CellText(0, FLC_TYPE), "OGG");

    Run(ID_REMOVE_DEAD);
    ASSERT_EQ(h.list->RowCount(), 1);
    Select({0});
    RenameTo(QStringLiteral("caf\u00e9.ogg")); // now in UTF-8
    EXPECT_TRUE(h.boxes.empty());
    const QByteArray utf8Name = folder + "/caf\xc3\xa9.ogg";
    EXPECT_EQ(::access(latin1Name.constData(), F_OK), -1);
    ASSERT_EQ(::access(utf8Name.constData(), F_OK), 0);

    ASSERT_EQ(::rename(utf8Name.constData(), latin1Name.constData()), 0);
    h.fileList->LoadTreeFolder(m_dir.path(), Qt::NoModifier);
    ASSERT_TRUE(h.WaitForLoad());
    Select({0});
    h.answers = {QMessageBox::Yes};
    Run(ID_DELETE_FILES);
    EXPECT_EQ(h.TakeBoxTexts(), QStringList{QStringLiteral("Permanently Delete the File(s), Are You Sure?\n\n"
                                                           "\"caf\uFFFD.ogg\"")});
    EXPECT_EQ(::access(latin1Name.constData(), F_OK), -1);
    EXPECT_EQ(h.list->RowCount(), 0);
}

// Delete Files: nothing selected is refused; No deletes nothing; Yes deletes the files it can,
// removes exactly their rows, keeps the row of the file it could not delete and names it in one
// report at the end.
TEST_F(FileListCommandsTest, DeleteFilesKeepsWhatItCouldNotDelete)
{
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("locked"));
    const QStringList paths = AddFiles({"del1.ogg", "locked/keep.ogg", "del2.ogg", "other.ogg"});
    const std::function<void()> undo = MakeUndeletable(paths[1]);
    if (!undo)
        GTEST_SKIP() << "no way to make a file undeletable here";
    struct Restore {
        std::function<void()> undo;
        ~Restore() { undo(); }
    } restore{undo};

    Select({});
    Run(ID_DELETE_FILES);
    ASSERT_EQ(h.boxes.size(), 1u);
    EXPECT_EQ(h.boxes[0].text, "Please select ONE file First!");
    EXPECT_EQ(h.boxes[0].title, "Confirmation");
    h.boxes.clear();

    Select({0, 1, 2});
    h.answers = {QMessageBox::No};
    Run(ID_DELETE_FILES);
    ASSERT_EQ(h.boxes.size(), 1u);
    EXPECT_EQ(h.boxes[0].defaultButton, QMessageBox::No); // a bare Enter deletes nothing
    EXPECT_EQ(h.TakeBoxTexts(), QStringList{"Permanently Delete the File(s), Are You Sure?\n\n"
                                            "3 files:\n\"del1.ogg\"\n\"keep.ogg\"\n\"del2.ogg\""});
    EXPECT_EQ(h.list->RowCount(), 4);

    h.answers = {QMessageBox::Yes};
    Run(ID_DELETE_FILES);
    const QStringList texts = h.TakeBoxTexts();
    ASSERT_EQ(texts.size(), 2);
    EXPECT_TRUE(texts[1].startsWith("1 file(s) could not be deleted and stay in the list:\n\n" + paths[1] + ": "))
        << qPrintable(texts[1]);
    EXPECT_EQ(h.Names(), (QStringList{"keep.ogg", "other.ogg"}));
    EXPECT_FALSE(QFileInfo::exists(paths[0]));
    EXPECT_FALSE(QFileInfo::exists(paths[2]));
    EXPECT_TRUE(QFileInfo::exists(paths[1]));
    EXPECT_EQ(h.fileList->Rows().FileCount(), 2);
    EXPECT_TRUE(h.fileList->PaneText(0).startsWith("2 file(s)   ")) << qPrintable(h.fileList->PaneText(0));
}

// Remove Duplicates compares paths exactly and keeps each path's first row; Remove Dead keeps
// every row whose file exists, readable or not. The totals follow the rows.
TEST_F(FileListCommandsTest, RemoveDuplicatesAndDead)
{
    AddRows({"/d/x.ogg", "/d/X.ogg", "/d/x.ogg", "/d/y.ogg", "/d/X.ogg", "/e/x.ogg"});
    Run(ID_REMOVE_DUPLICATES);
    EXPECT_EQ(h.Column(FLC_PATH) + h.Names(),
              (QStringList{"/d/", "/d/", "/d/", "/e/", "x.ogg", "X.ogg", "y.ogg", "x.ogg"}));
    EXPECT_EQ(h.fileList->PaneText(0), "4 file(s)   4.00 MB   00:00:00");

    Run(ID_REMOVE_ALL);
    const QString garbage = m_dir.filePath("garbage.ogg");
    {
        QFile file(garbage);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("not an Ogg stream") > 0);
    }
    const QStringList real = AddFiles({"real.ogg"});
    std::vector<ProbedRow> unreadable{ProbeRow(garbage)};
    ASSERT_EQ(unreadable[0].info.unreadable, 1);
    h.fileList->Rows().AddRows(std::move(unreadable));
    AddRows({m_dir.filePath("gone.ogg")});
    Run(ID_REMOVE_DEAD);
    EXPECT_EQ(h.Names(), (QStringList{"real.ogg", "garbage.ogg"}));
    EXPECT_EQ(h.fileList->Rows().FileCount(), 2);
}

// Open of a file that vanished offers to remove its row: No keeps it, Yes removes it.
TEST_F(FileListCommandsTest, OpenOfAVanishedFile)
{
    AddRows({m_dir.filePath("gone.ogg")});
    Select({0});
    h.answers = {QMessageBox::No, QMessageBox::Yes};
    Run(ID_FILE_OPEN);
    EXPECT_EQ(h.list->RowCount(), 1);
    Run(ID_FILE_OPEN);
    EXPECT_EQ(h.list->RowCount(), 0);
    EXPECT_EQ(h.TakeBoxTexts(), QStringList(2, "File NOT Found!  Remove It from the List?"));
    EXPECT_EQ(h.fileList->PaneText(0), "No file");
}

// Select Next: one selected row moves on (the last wraps to the first); several or none give
// the first row alone. The target has the focus.
TEST_F(FileListCommandsTest, SelectNext)
{
    AddRows({"/m/0.ogg", "/m/1.ogg", "/m/2.ogg", "/m/3.ogg"});
    struct Case {
        std::vector<int> selected;
        int next;
    };
    const Case cases[] = {{{1}, 2}, {{3}, 0}, {{1, 2}, 0}, {{}, 0}};
    for (const Case& c : cases) {
        Select(c.selected);
        Run(ID_SELECT_NEXT);
        EXPECT_EQ(SelectedRows(), std::vector<int>{c.next});
        EXPECT_EQ(h.list->NextMatchingRow(RS_FOCUSED, -1), c.next);
    }
}

// The status panes: the example of three files (1.00, 2.50 and 0.25 MB; 60, 60 and 30.9 s),
// selected by a command and by the user; the empty list (with a review picture of its tip); the
// settings summary.
TEST_F(FileListCommandsTest, StatusPanes)
{
    QSignalSpy texts(h.fileList, &CFileList::paneTextChanged);
    const double sizes[] = {1.00, 2.50, 0.25};
    const double seconds[] = {60, 60, 30.9};
    for (int i = 0; i < 3; ++i)
        AddRows({QStringLiteral("/m/%1.ogg").arg(i)}, sizes[i], seconds[i]);
    EXPECT_EQ(h.fileList->PaneText(0), "3 file(s)   3.75 MB   00:02:30");
    EXPECT_EQ(h.fileList->PaneTip(0), "3 file(s)   3.75 MB   00:02:30");
    Run(ID_SELECT_ALL);
    EXPECT_EQ(h.fileList->PaneText(1), "3 file(s) selected, 3.75 MB   00:02:30");
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_EQ(texts.last(), (QVariantList{1, "3 file(s) selected, 3.75 MB   00:02:30"}));
    h.list->ApplyRowStateFlags(0, RS_UNSELECTED); // as a click would
    EXPECT_EQ(h.fileList->PaneText(1), "2 file(s) selected, 2.75 MB   00:01:30");
    Run(ID_SELECT_REVERSE);
    EXPECT_EQ(h.fileList->PaneText(1), "1 file(s) selected, 1.00 MB   00:01:00");

    Run(ID_REMOVE_ALL);
    EXPECT_EQ(h.fileList->PaneText(0), "No file");
    EXPECT_EQ(h.fileList->PaneText(1), "No file selected");
    // For review: the empty list shows a tip.
    h.Window().show();
    QDir().mkpath(QStringLiteral(QV_SCREENSHOT_DIR));
    EXPECT_TRUE(h.Window().grab().save(QStringLiteral(QV_SCREENSHOT_DIR "/filelist-empty-tip.png")));

    ConversionSettings settings;
    settings.sampleRateIndex = 8;
    settings.channelMode = CM_JOINT_STEREO;
    h.fileList->UpdateSettingsStatus(settings);
    EXPECT_EQ(h.fileList->PaneText(2), "  MP3:  CBR 128 kbps; 44100 Hz; Joint Stereo;");
    EXPECT_EQ(h.fileList->PaneTip(2), h.fileList->PaneText(2));
}

// The context menu opens over a row only: Convert Selected in bold, then the commands with
// their separators, keys and prompts. The review picture shows it over the list.
TEST_F(FileListCommandsTest, ContextMenu)
{
    AddFiles({"one.ogg", "two.ogg", "three.ogg"});
    QAction convert(QStringLiteral("Convert Selected"));
    convert.setShortcut(QKeySequence(QStringLiteral("Shift+F3")));
    h.fileList->SetConvertSelectedAction(&convert);
    h.Window().resize(900, 640);
    h.Window().show();
    QStringList entries;
    int shown = 0;
    h.fileList->Commands().SetMenuRunner([&](QMenu& menu, const QPoint& globalPos) {
        ++shown;
        for (QAction* action : menu.actions())
            entries << (action->isSeparator() ? QStringLiteral("-") : action->text());
        EXPECT_EQ(menu.defaultAction(), &convert);
        menu.popup(globalPos);
        QImage shot = h.Window().grab().toImage();
        QPainter painter(&shot);
        painter.drawPixmap(h.Window().mapFromGlobal(menu.pos()), menu.grab());
        painter.end();
        QDir().mkpath(QStringLiteral(QV_SCREENSHOT_DIR));
        EXPECT_TRUE(shot.save(QStringLiteral(QV_SCREENSHOT_DIR "/filelist-context-menu.png")));
        menu.hide();
    });
    QWidget* viewport = h.list->viewport();
    auto rightClick = [&](const QPoint& pos) {
        QTest::mouseClick(viewport, Qt::RightButton, {}, pos);
        QContextMenuEvent event(QContextMenuEvent::Mouse, pos, viewport->mapToGlobal(pos));
        QCoreApplication::sendEvent(viewport, &event);
    };
    rightClick(QPoint(10, h.list->RowCount() * 40 + 100)); // below the rows
    EXPECT_EQ(shown, 0);
    rightClick(h.list->visualRect(h.list->model()->index(1, FLC_PATH)).center());
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(entries, (QStringList{"Convert Selected",
                                    "-",
                                    "Open",
                                    "Open Containing Folder",
                                    "Rename File",
                                    "-",
                                    "Select All",
                                    "Select None",
                                    "Reverse Select",
                                    "Select Next",
                                    "-",
                                    "Move Up",
                                    "Move Down",
                                    "Move to Top",
                                    "Move to Bottom",
                                    "-",
                                    "Remove Selected",
                                    "Remove Dead",
                                    "Remove Duplicates",
                                    "Remove All",
                                    "Delete Files",
                                    "-",
                                    "Properties"}));
    const QAction* remove = h.fileList->Action(ID_REMOVE_SELECTED);
    ASSERT_NE(remove, nullptr);
    EXPECT_EQ(remove->shortcut(), QKeySequence(Qt::Key_Delete));
    EXPECT_EQ(remove->statusTip(), "Remove selected files from the current file list");
    EXPECT_EQ(remove->toolTip(), remove->statusTip());
}

// A double click asks for Convert Selected when it leaves rows selected, not on the empty area
// (whose first click clears the selection).
TEST_F(FileListCommandsTest, DoubleClickConvertsTheSelection)
{
    AddFiles({"one.ogg", "two.ogg"});
    h.Window().show();
    QSignalSpy convert(h.fileList, &CFileList::convertSelectedRequested);
    QWidget* viewport = h.list->viewport();
    auto doubleClick = [&](const QPoint& pos) {
        QTest::mouseClick(viewport, Qt::LeftButton, {}, pos);
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, pos);
        QCoreApplication::processEvents();
    };
    Select({0});
    doubleClick(QPoint(10, viewport->height() - 10));
    EXPECT_EQ(convert.size(), 0);
    doubleClick(h.list->visualRect(h.list->model()->index(1, 0)).center());
    EXPECT_EQ(convert.size(), 1);
    EXPECT_EQ(SelectedRows(), std::vector<int>{1});
}

// The commands' keys work while the list has the focus, and not while its editor edits.
TEST_F(FileListCommandsTest, KeysReachTheCommands)
{
    AddRows({"/k/0.ogg", "/k/1.ogg", "/k/2.ogg", "/k/3.ogg"});
    h.Window().show();
    h.Window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&h.Window()));
    h.list->setFocus();
    Select({1});
    QTest::keyClick(h.list, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(h.Names(), (QStringList{"0.ogg", "2.ogg", "1.ogg", "3.ogg"}));
    QTest::keyClick(h.list, Qt::Key_F2);
    EXPECT_EQ(h.list->OriginalText(), "1.ogg");
    ASSERT_TRUE(h.list->IsCellEditing());
    QTest::keyClick(h.list->CellEditor(), Qt::Key_Delete); // the editor's key while it edits
    QTest::keyClick(h.list->CellEditor(), Qt::Key_Escape);
    EXPECT_EQ(h.list->RowCount(), 4);
    QTest::keyClick(h.list, Qt::Key_Delete);
    EXPECT_EQ(h.Names(), (QStringList{"0.ogg", "2.ogg", "3.ogg"}));
    QTest::keyClick(h.list, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(h.fileList->PaneText(1), "3 file(s) selected, 3.00 MB   00:00:00");
    h.answers = {QMessageBox::No};
    QTest::keyClick(h.list, Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(h.TakeBoxTexts(), QStringList{"Permanently Delete the File(s), Are You Sure?\n\n"
                                            "3 files:\n\"0.ogg\"\n\"2.ogg\"\n\"3.ogg\""});
}

// The question names the first few files and counts the rest.
TEST(DeleteFilesQuestion, NamesTheFirstFewFiles)
{
    EXPECT_EQ(DeleteFilesQuestion({"a.ogg"}), "Permanently Delete the File(s), Are You Sure?\n\n\"a.ogg\"");
    EXPECT_EQ(DeleteFilesQuestion({"1", "2", "3", "4", "5", "6", "7"}),
              "Permanently Delete the File(s), Are You Sure?\n\n7 files:\n\"1\"\n\"2\"\n\"3\"\n\"4\"\n\"5\"\n"
              "... and 2 more");
}
