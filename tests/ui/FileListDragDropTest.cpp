// Drag and drop on the file list: a file manager's drop (onto the rows or the header) becomes
// rows sorted by the list's keys (folders with
// their sub-folders, an MP3 unreadable, other addresses skipped, long and non-UTF-8 paths whole);
// drops of our own rows, of other data and during a load are refused or ignored; a drag out
// carries the selected files and the marker, starts from the list's own drag detection and, when
// it ends with no action, removes the rows of files that are gone with their totals. On an X
// server, real drags between programs.

#include "FileListFixture.h"
#include "engine/FileNameCodec.h"
#include "platform/ShellOperations.h"

#include <QApplication>
#include <QDropEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QMimeData>
#include <QProcess>
#include <QStandardPaths>

#include <unistd.h>

using qvtest::FileListHarness;
using qvtest::WriteShortOgg;

namespace {

class FileListDragDropTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    // By the names' bytes: QTemporaryDir cannot remove a name that is not UTF-8.
    void TearDown() override { DeletePermanently(m_dir.path()); }

    // A short Ogg file at `relative` under the test's folder (folders created), by its bytes.
    QString Ogg(const QByteArray& relative)
    {
        const QByteArray path = QFile::encodeName(m_dir.path()) + '/' + relative;
        const QByteArray folder = path.left(path.lastIndexOf('/'));
        EXPECT_TRUE(QDir().mkpath(DecodeFileName(folder)));
        const QString scratch = m_dir.filePath(QStringLiteral("scratch.ogg"));
        EXPECT_TRUE(WriteShortOgg(scratch));
        EXPECT_EQ(::rename(QFile::encodeName(scratch).constData(), path.constData()), 0) << path.constData();
        return DecodeFileName(path);
    }

    QString Path(const QString& relative) const { return m_dir.filePath(relative); }

    // What the list showed while a drag was over it, and what the drop did: Qt::CopyAction, or
    // Qt::IgnoreAction when it refused.
    struct DragResult {
        Qt::DropAction shown = Qt::IgnoreAction;
        Qt::DropAction dropped = Qt::IgnoreAction;
    };

    // Drags `data` over the list's viewport and drops it there, as the window system delivers a
    // drag: enter, move, drop (only a widget that took the enter sees the rest). The drop's load
    // starts once the events posted meanwhile have run.
    // Drags `data` over the list's rows (or `target`) and drops it there.
    DragResult DragAndDrop(const QMimeData& data, Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction,
                           QWidget* target = nullptr)
    {
        DragResult result;
        QWidget* viewport = target ? target : h.list->viewport();
        const QPoint at = viewport->rect().center();
        QDragEnterEvent enter(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &enter);
        if (!enter.isAccepted())
            return result;
        QDragMoveEvent move(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
        if (move.isAccepted())
            result.shown = move.dropAction();
        QDropEvent drop(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &drop);
        if (drop.isAccepted())
            result.dropped = drop.dropAction();
        QCoreApplication::processEvents();
        return result;
    }

    static std::unique_ptr<QMimeData> UriList(const QByteArray& uris)
    {
        auto data = std::make_unique<QMimeData>();
        data->setData(QStringLiteral("text/uri-list"), uris);
        return data;
    }

    // The data of a drag as another program receives it: the URI list alone.
    static std::unique_ptr<QMimeData> ForeignCopy(const QMimeData& data)
    {
        return UriList(data.data(QStringLiteral("text/uri-list")));
    }

    static QByteArray FileUri(const QString& path) { return CFileListDragDrop::UrlOfLocalPath(path).toEncoded(); }

    QStringList FullPaths() const
    {
        QStringList paths;
        for (int row = 0; row < h.list->RowCount(); ++row)
            paths << h.fileList->Rows().FullPath(row);
        return paths;
    }

    void Select(const std::vector<int>& rows)
    {
        h.list->ApplyToMatchingRows(RS_ANY, RS_UNSELECTED);
        for (const int row : rows)
            h.list->ApplyRowStateFlags(row, RS_SELECTED);
    }

    // Loads `paths` as a drop and waits for the load.
    void Load(const QStringList& paths)
    {
        ASSERT_TRUE(h.fileList->LoadDroppedPaths(paths));
        ASSERT_TRUE(h.WaitForLoad());
    }

    QTemporaryDir m_dir;
    FileListHarness h;
};

} // namespace

// A file manager's drop of two files, a folder with sub-folders, an MP3, a web address, a name
// that is not UTF-8 and a path far beyond 260 characters: the copy action shows, and the rows
// come sorted by the list's keys (Name), the folder's files (Ogg only) with its sub-folders',
// the MP3 unreadable, the address skipped, every path whole. The status line counts them.
TEST_F(FileListDragDropTest, MixedDropGivesSortedRows)
{
    const QString two = Ogg("two.ogg");
    const QString top = Ogg("album/a.ogg");
    const QString inner = Ogg("album/disc/b.ogg");
    const QString deepest = Ogg("album/disc/bonus/c.ogg");
    ASSERT_TRUE(QFile(top).copy(Path("album/cover.mp3"))); // a folder's scan takes Ogg files only
    ASSERT_TRUE(QFile(top).copy(Path("song.mp3")));
    const QString latin1 = Ogg("caf\xe9.ogg");
    const QString longPath = Ogg(QByteArray(120, 'L') + '/' + QByteArray(120, 'o') + '/' + QByteArray(100, 'n') +
                                 ".ogg");
    const QString one = Ogg("one.ogg");
    ASSERT_GT(longPath.size(), 340);

    // As a file manager writes it: CRLF lines, a comment, the folder with its trailing slash.
    const std::unique_ptr<QMimeData> data = UriList(
        "# dragged from a file manager\r\n" + FileUri(two) + "\r\nhttps://www.example.com/remote.ogg\r\n" +
        FileUri(Path("album")) + "/\r\nsftp://host/music/x.ogg\r\n" + FileUri(Path("song.mp3")) +
        "\r\nfile://otherhost/music/y.ogg\r\n" + FileUri(latin1) + "\r\n" + FileUri(longPath) + "\r\n" + FileUri(one) +
        "\r\n");
    const DragResult result = DragAndDrop(*data);
    EXPECT_EQ(result.shown, Qt::CopyAction);
    ASSERT_EQ(result.dropped, Qt::CopyAction);
    ASSERT_TRUE(h.WaitForLoad());

    EXPECT_EQ(FullPaths(), (QStringList{top, inner, deepest, latin1, longPath, one, Path("song.mp3"), two}));
    EXPECT_EQ(h.list->CellText(6, FLC_TYPE), "Unknown");
    EXPECT_EQ(h.list->CellText(3, FLC_TYPE), "OGG");
    EXPECT_TRUE(h.fileList->PaneText(CFileListStatus::kFilesPane).startsWith("8 file(s)"));
    EXPECT_TRUE(h.boxes.empty());
}

// Refused drags show no copy action and load nothing: our own rows dragged back (the marker),
// data without a local file, and a source that does not allow copying. Only the rows' area
// takes drops.
TEST_F(FileListDragDropTest, RefusedDragsLoadNothing)
{
    const QString file = Ogg("a.ogg");
    const std::unique_ptr<QMimeData> own = CFileListDragDrop::DragMimeData({file});
    auto text = std::make_unique<QMimeData>();
    text->setText(file);
    const std::unique_ptr<QMimeData> remote = UriList("https://www.example.com/a.ogg\r\nsmb://server/share/b.ogg\r\n");
    const std::unique_ptr<QMimeData> local = UriList(FileUri(file));

    const struct {
        const char* what;
        const QMimeData* data;
        Qt::DropActions actions;
    } cases[] = {
        {"our own rows", own.get(), Qt::CopyAction | Qt::MoveAction},
        {"plain text", text.get(), Qt::CopyAction},
        {"no local file", remote.get(), Qt::CopyAction},
        {"move only", local.get(), Qt::MoveAction},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const DragResult result = DragAndDrop(*c.data, c.actions);
        EXPECT_EQ(result.shown, Qt::IgnoreAction);
        EXPECT_EQ(result.dropped, Qt::IgnoreAction);
        EXPECT_FALSE(h.fileList->IsLoading());
        EXPECT_EQ(h.list->RowCount(), 0);
    }
    EXPECT_TRUE(CFileListDragDrop::DroppedPaths(*own).isEmpty());

    EXPECT_TRUE(h.list->viewport()->acceptDrops());
    EXPECT_FALSE(h.list->acceptDrops());
    EXPECT_FALSE(h.list->header()->acceptDrops());
    EXPECT_FALSE(h.Window().acceptDrops());
}

// A drop onto the list's header is taken as a drop onto its rows.
TEST_F(FileListDragDropTest, ADropOntoTheHeaderIsTaken)
{
    const QString file = Ogg("a.ogg");
    const std::unique_ptr<QMimeData> data = UriList(FileUri(file) + "\r\n");
    const DragResult result = DragAndDrop(*data, Qt::CopyAction, h.list->header()->viewport());
    EXPECT_EQ(result.shown, Qt::CopyAction);
    ASSERT_EQ(result.dropped, Qt::CopyAction);
    ASSERT_TRUE(h.WaitForLoad());
    EXPECT_EQ(FullPaths(), QStringList{file});
}

// A drop while a load runs is ignored; once the load has ended the same drop is taken.
TEST_F(FileListDragDropTest, DropDuringALoadIsIgnored)
{
    const QString held = Ogg("folder/held.ogg");
    const QString dropped = Ogg("dropped.ogg");
    h.HoldProbesAt([](const QString& path) { return path.endsWith("held.ogg"); });
    h.fileList->LoadTreeFolder(Path("folder"), Qt::NoModifier);
    ASSERT_TRUE(h.gate.WaitUntilHeld());

    const std::unique_ptr<QMimeData> data = UriList(FileUri(dropped));
    EXPECT_EQ(DragAndDrop(*data).dropped, Qt::CopyAction);
    h.gate.Release();
    ASSERT_TRUE(h.WaitForLoad());
    EXPECT_EQ(FullPaths(), QStringList{held});

    EXPECT_EQ(DragAndDrop(*data).dropped, Qt::CopyAction);
    ASSERT_TRUE(h.WaitForLoad());
    EXPECT_EQ(FullPaths(), (QStringList{dropped, held})); // sorted by Name
}

// The drag out's data: the selected rows' files in row order (whatever the order of selecting),
// names that are not UTF-8 with their bytes, and the one-byte marker; a drop of it reads the
// same paths back.
TEST_F(FileListDragDropTest, DragOutCarriesTheSelectedFilesAndTheMarker)
{
    const QStringList files{Ogg("a b#1.ogg"), Ogg("caf\xe9.ogg"), Ogg("c.ogg")};
    Load(files);
    Select({2, 1}); // the rows sorted by Name: "a b#1.ogg", "c.ogg", "caf\xe9.ogg"
    const QStringList selected = h.fileList->DragDrop().SelectedPaths();
    EXPECT_EQ(selected, (QStringList{files[2], files[1]}));

    const std::unique_ptr<QMimeData> data = CFileListDragDrop::DragMimeData(selected);
    EXPECT_EQ(data->data(QLatin1String(CFileListDragDrop::kInternalDragType)), QByteArray(1, '\0'));
    const QByteArray uriList = data->data(QStringLiteral("text/uri-list"));
    EXPECT_TRUE(uriList.contains("/caf%E9.ogg\r\n")) << uriList.constData();
    EXPECT_EQ(CFileListDragDrop::DroppedPaths(*ForeignCopy(*data)), selected);
    EXPECT_EQ(CFileListDragDrop::DroppedPaths(*ForeignCopy(*CFileListDragDrop::DragMimeData({files[0]}))),
              QStringList{files[0]});
}

// A drag that ends with no action removes the dragged rows whose files are gone, with the
// totals and pane 0; a file still there, or one that cannot be reached for another reason than
// being missing, keeps its row. A drag that a target took removes nothing.
TEST_F(FileListDragDropTest, RowsOfFilesGoneDuringTheDragAreRemoved)
{
    const QStringList files{Ogg("a.ogg"), Ogg("b.ogg"), Ogg("sub/c.ogg"), Ogg("d.ogg"), Ogg("e.ogg")};
    Load(files);
    const double secondsPerFile = h.fileList->Rows().TotalSeconds() / files.size();

    Qt::DropAction result = Qt::CopyAction;
    std::function<void()> duringDrag;
    QStringList carried;
    h.fileList->DragDrop().SetDragRunner([&](std::unique_ptr<QMimeData> data, int rows) {
        EXPECT_EQ(rows, data->urls().size());
        carried = CFileListDragDrop::DroppedPaths(*ForeignCopy(*data));
        duringDrag();
        return result;
    });

    // Taken by a target: a file gone meanwhile keeps its row.
    Select({0});
    duringDrag = [&] { ASSERT_TRUE(QFile::remove(files[0])); };
    h.fileList->DragDrop().StartDrag();
    EXPECT_EQ(carried, QStringList{files[0]});
    EXPECT_EQ(h.list->RowCount(), 5);

    // No action: a vanished file goes (also one gone before), a file still there stays, and so
    // does one whose folder became a file (not "missing": another error).
    result = Qt::IgnoreAction;
    Select({0, 1, 2, 4});
    duringDrag = [&] {
        ASSERT_TRUE(QFile::remove(files[1]));
        ASSERT_TRUE(QDir(Path("sub")).removeRecursively());
        ASSERT_TRUE(QFile(files[3]).copy(Path("sub")));
    };
    h.fileList->DragDrop().StartDrag();
    EXPECT_EQ(carried, (QStringList{files[0], files[1], files[2], files[4]}));
    EXPECT_EQ(FullPaths(), (QStringList{files[2], files[3], files[4]}));
    EXPECT_EQ(h.fileList->Rows().FileCount(), 3);
    EXPECT_NEAR(h.fileList->Rows().TotalSeconds(), 3 * secondsPerFile, 1e-6);
    EXPECT_EQ(h.fileList->PaneText(CFileListStatus::kFilesPane),
              FileTotalsText(3, h.fileList->Rows().TotalSizeMB(), h.fileList->Rows().TotalSeconds()));
    EXPECT_TRUE(h.fileList->PaneText(CFileListStatus::kFilesPane).startsWith("3 file(s)"));
}

// The list's own drag detection starts the drag: a press on a row of a multiple selection keeps
// the selection, and a move beyond the start distance drags every selected row. Pressing and
// moving inside the open editor selects its text and drags nothing.
TEST_F(FileListDragDropTest, DragStartsFromTheListsDragDetection)
{
    Load({Ogg("a.ogg"), Ogg("b.ogg"), Ogg("c.ogg")});
    h.Window().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&h.Window()));
    int drags = 0;
    QStringList carried;
    h.fileList->DragDrop().SetDragRunner([&](std::unique_ptr<QMimeData> data, int) {
        ++drags;
        carried = CFileListDragDrop::DroppedPaths(*ForeignCopy(*data));
        return Qt::CopyAction;
    });

    auto pressAndMove = [](QWidget* widget, QPoint from) {
        const QPoint to = from + QPoint(QApplication::startDragDistance() * 3, 4);
        QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, from);
        for (const QPoint at : {from + QPoint(1, 0), to}) {
            QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
            QApplication::sendEvent(widget, &move);
        }
        QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, to);
    };

    Select({0, 2});
    pressAndMove(h.list->viewport(), h.list->visualRect(h.list->Model()->index(2, FLC_ARTIST)).center());
    EXPECT_EQ(drags, 1);
    EXPECT_EQ(carried, (QStringList{FullPaths()[0], FullPaths()[2]}));

    ASSERT_TRUE(h.list->BeginCellEdit(1, FLC_NAME));
    QLineEdit* editor = h.list->CellEditor();
    pressAndMove(editor, QPoint(2, editor->height() / 2));
    EXPECT_EQ(drags, 1);
    EXPECT_TRUE(h.list->IsCellEditing());
    h.list->EndCellEdit(false);
}

// Real drags on an X server, with the pointer moved by xdotool (the test command runs this under
// Xvfb; elsewhere it is skipped). Files dragged from another program become rows, a name that is
// not UTF-8 included, and that program hears "copy". Rows dragged out and released on the list
// itself are refused (the marker), so the drag ends with no action: the row of the file deleted
// meanwhile goes, the other stays, and nothing is loaded.
TEST_F(FileListDragDropTest, RealDragsBetweenProgramsOnAnXServer)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server (QT_QPA_PLATFORM=xcb)";
    const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    if (xdotool.isEmpty())
        GTEST_SKIP() << "needs xdotool";
    const QString plain = Ogg("a.ogg");
    const QString latin1 = Ogg("caf\xe9.ogg");
    h.Window().setGeometry(300, 0, 600, 400); // right of the source's window, which is at 0, 0
    h.Window().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&h.Window()));

    // Presses at the first point, moves through the others as a hand would, releases at the last.
    auto gesture = [&](const QList<QPoint>& points) {
        QStringList args{QStringLiteral("mousemove"), QString::number(points[0].x()), QString::number(points[0].y()),
                         QStringLiteral("mousedown"), QStringLiteral("1")};
        for (const QPoint& at : points.mid(1))
            args << QStringLiteral("sleep") << QStringLiteral("0.2") << QStringLiteral("mousemove")
                 << QString::number(at.x()) << QString::number(at.y());
        args << QStringLiteral("sleep") << QStringLiteral("0.3") << QStringLiteral("mouseup") << QStringLiteral("1");
        QProcess pointer;
        pointer.start(xdotool, args);
        // The event loop runs meanwhile (a drag out runs its own inside).
        EXPECT_TRUE(QTest::qWaitFor([&] { return pointer.state() == QProcess::NotRunning; }, 20000));
        EXPECT_EQ(pointer.exitCode(), 0) << pointer.readAllStandardError().constData();
    };

    QProcess source;
    source.start(QStringLiteral(QV_DRAG_SOURCE),
                 {QString::fromLatin1(FileUri(plain)), QStringLiteral("https://www.example.com/b.ogg"),
                  QString::fromLatin1(FileUri(latin1))});
    QByteArray said;
    auto sourceSaid = [&](const QByteArray& line) {
        return QTest::qWaitFor(
            [&] {
                said += source.readAllStandardOutput();
                return said.contains(line);
            },
            20000);
    };
    ASSERT_TRUE(sourceSaid("ready\n"));
    gesture({{40, 40}, {50, 50}, {100, 100}, {500, 200}, {510, 210}});
    ASSERT_TRUE(sourceSaid("result 1\n")) << said.constData(); // Qt::CopyAction
    ASSERT_TRUE(QTest::qWaitFor([&] { return h.list->RowCount() == 2; }, 20000));
    ASSERT_TRUE(h.WaitForLoad());
    EXPECT_EQ(FullPaths(), (QStringList{plain, latin1}));
    source.kill();
    source.waitForFinished();

    h.list->ApplyToMatchingRows(RS_ANY, RS_SELECTED);
    ASSERT_EQ(::unlink(EncodeFileName(latin1).constData()), 0);
    const QPoint row = h.list->viewport()->mapToGlobal(
        h.list->visualRect(h.list->Model()->index(0, FLC_ARTIST)).center());
    gesture({row, row + QPoint(5, 5), row + QPoint(40, 60), row + QPoint(50, 80)});
    ASSERT_TRUE(QTest::qWaitFor([&] { return h.list->RowCount() == 1; }, 20000));
    QCoreApplication::processEvents(); // a drop taken would have posted its load by now
    ASSERT_TRUE(h.WaitForLoad());
    EXPECT_EQ(FullPaths(), QStringList{plain});
}
