// The main window driven as a user drives it, on a real X server with a window manager: keys
// and clicks go in through the X server (xdotool), so the focus moves as the window manager
// and Qt's event loop move it, which widget calls cannot show. Offscreen these tests skip.
//
// The folder tree keeps the keyboard across a folder load; one right click on a folder that is
// not selected shows the tree's menu; Create Folder's and F2's label editors take typing at once;
// Delete Files asks with No as the default, so a bare Enter deletes nothing.

#include "MainWindowFixture.h"
#include "app/MainCommands.h"
#include "filelist/FileListColumns.h"
#include "foldertree/FileTreeCtrl.h"
#include "platform/ProfileStore.h"
#include "reportctrl/ReportCtrl.h"
#include "widgets/WindowPlacementStore.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <functional>
#include <vector>

namespace {

// Runs xdotool with the arguments; true when it succeeded.
bool XDo(const QStringList& arguments)
{
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

// The window manager of the X server for these tests: one that is running, else openbox,
// started for them and ended after them (the other tests of the program expect none).
class WindowManager {
public:
    WindowManager()
    {
        // A window manager that follows the freedesktop hints answers this.
        m_running = XDo({QStringLiteral("get_num_desktops")});
        if (m_running || QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty())
            return;
        m_process.start(QStringLiteral("openbox"), {});
        m_running = m_process.waitForStarted() &&
                    WaitUntil([] { return XDo({QStringLiteral("get_num_desktops")}); }, std::chrono::seconds(10));
    }
    ~WindowManager()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            m_process.waitForFinished(3000);
        }
    }
    bool IsRunning() const { return m_running; }

private:
    QProcess m_process;
    bool m_running = false;
};

// Steps run one after another from a timer, so that they go on inside the modal loops (menus,
// message boxes) that earlier steps open: each waits for its condition, then acts.
class Script {
public:
    void Then(const char* what, std::function<bool()> ready, std::function<void()> act = {})
    {
        m_steps.push_back({what, std::move(ready), std::move(act)});
    }

    // Runs the steps; true when every one was reached in time. Failed() names the first that was
    // not. Past the limit, the modal boxes and menus that steps opened are closed, so that the
    // loops they run inside this one end and the test fails instead of waiting for ever.
    bool Run(std::chrono::milliseconds limit = std::chrono::seconds(20))
    {
        QTimer timer;
        QElapsedTimer clock;
        clock.start();
        QObject::connect(&timer, &QTimer::timeout, [&] {
            if (clock.elapsed() > limit.count()) {
                if (QWidget* popup = QApplication::activePopupWidget())
                    popup->close();
                else if (QWidget* modal = QApplication::activeModalWidget())
                    modal->close();
                return;
            }
            if (m_acting || m_next >= m_steps.size() || !m_steps[m_next].ready())
                return;
            m_acting = true;
            if (m_steps[m_next].act)
                m_steps[m_next].act();
            ++m_next;
            m_acting = false;
        });
        timer.start(10);
        const bool done = WaitUntil([&] { return m_next >= m_steps.size(); }, limit + std::chrono::seconds(5));
        timer.stop();
        return done;
    }
    std::string Failed() const { return m_next < m_steps.size() ? m_steps[m_next].what : "nothing"; }

private:
    struct Step {
        const char* what;
        std::function<bool()> ready;
        std::function<void()> act;
    };
    std::vector<Step> m_steps;
    std::size_t m_next = 0;
    bool m_acting = false;
};

class DesktopKeyboardTest : public MainWindowTest {
protected:
    static void SetUpTestSuite()
    {
        if (QGuiApplication::platformName() == QLatin1String("xcb") &&
            !QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            s_windowManager = std::make_unique<WindowManager>();
    }
    static void TearDownTestSuite() { s_windowManager.reset(); }

    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs a real X server (QT_QPA_PLATFORM=xcb)";
        if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            GTEST_SKIP() << "needs xdotool";
        ASSERT_TRUE(s_windowManager && s_windowManager->IsRunning()) << "no window manager";
        MainWindowTest::SetUp();
        // Three folders of one file each, the first one shown at start.
        for (const char* name : {"a", "b", "c"}) {
            const QString folder = Walk(name);
            ASSERT_TRUE(QDir().mkpath(folder));
            qvtest::OggFixtureSpec recipe;
            recipe.frames = 4410;
            ASSERT_EQ(qvtest::WriteOggFixture(
                          QFile::encodeName(folder + QStringLiteral("/%1.ogg").arg(QLatin1String(name))).toStdString(),
                          recipe),
                      "");
        }
        WriteConfig("[OUTPUT]\nSameAsSrc=1\nLastDir=" + QFile::encodeName(Walk("a")) + "\n");
        m_window = OpenWindow();
        m_window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
    }

    void TearDown() override
    {
        m_window.reset();
        MainWindowTest::TearDown();
    }

    QString Walk(const char* name) const { return m_home + QStringLiteral("/walk/") + QLatin1String(name); }

    // The environment of the program run as a process of its own: this test's home and
    // settings, its own runtime folder, the X server.
    QProcessEnvironment ProgramEnvironment(const QTemporaryDir& runtime) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), m_home);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        return env;
    }
    CFileTreeCtrl& Tree() const { return m_window->FolderTree(); }
    QModelIndex TreeItem(const char* name) const
    {
        return Tree().Model()->FindChildByKey(Tree().currentIndex().parent(), Walk(name));
    }
    bool Loaded(const char* name) const
    {
        return Tree().SelectedPath() == Walk(name) && !m_window->FileList().IsLoading() && Tree().isEnabled();
    }

    // Moves the pointer to `local` of `widget` and clicks `button` (1 left, 3 right).
    static void Click(QWidget* widget, const QPoint& local, int button = 1)
    {
        const QPoint global = widget->mapToGlobal(local);
        XDo({QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y()),
             QStringLiteral("click"), QString::number(button)});
    }
    void ClickTreeItem(const char* name, int button = 1) const
    {
        const QModelIndex item = TreeItem(name);
        ASSERT_TRUE(item.isValid()) << name;
        Tree().scrollTo(item);
        Click(Tree().viewport(), Tree().visualRect(item).center(), button);
    }
    static void Key(const char* keys)
    {
        XDo({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QLatin1String(keys)});
    }
    static void Type(const QString& text)
    {
        XDo({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), text});
    }

    std::unique_ptr<CKestroDlg> m_window;
    static inline std::unique_ptr<WindowManager> s_windowManager;
};

// Click a folder, press Down: the next folder loads; Down again: the one after it, because the
// tree still has the keyboard after the load. F2 then renames that folder: its editor opens in
// the tree and takes the typed name.
TEST_F(DesktopKeyboardTest, TheTreeKeepsTheKeyboardAcrossLoads)
{
    ClickTreeItem("a");
    ASSERT_TRUE(WaitUntil([&] { return QApplication::focusWidget() == &Tree(); })) << "the click gave no focus";
    Key("Down");
    ASSERT_TRUE(WaitUntil([&] { return Loaded("b"); }));
    EXPECT_EQ(QApplication::focusWidget(), &Tree());
    Key("Down");
    ASSERT_TRUE(WaitUntil([&] { return Loaded("c"); })) << "the second Down did not reach the tree";
    EXPECT_EQ(m_window->FileList().List()->CellText(0, FLC_NAME), "c.ogg");

    Key("F2");
    ASSERT_TRUE(WaitUntil([&] { return Tree().IsEditing(); })) << "F2 opened no editor in the tree";
    EXPECT_FALSE(m_window->FileList().List()->IsCellEditing());
    Type(QStringLiteral("renamed"));
    Key("Return");
    EXPECT_TRUE(WaitUntil([&] { return QFileInfo(Walk("renamed")).isDir(); }));
    EXPECT_FALSE(QFileInfo::exists(Walk("c")));
}

// One right click on a folder that is not selected selects it, starts its load and shows the
// tree's menu at once. Its Create Folder opens the new folder's editor, which takes the typed
// name (not the tree's type-ahead), also while the new folder's load runs.
TEST_F(DesktopKeyboardTest, ARightClickShowsTheMenuAndCreateFolderTakesTyping)
{
    QPointer<QMenu> menu;
    Script script;
    script.Then(
        "right click on folder b", [] { return true; }, [&] { ClickTreeItem("b", 3); });
    script.Then(
        "the tree's menu", [&] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; },
        [&] {
            menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QAction* create = m_window->Commands().Action(ID_TREE_CREATE_FOLDER);
            ASSERT_TRUE(menu->actions().contains(create));
            Click(menu, menu->actionGeometry(create).center());
        });
    script.Then(
        "the new folder's editor with the focus",
        [&] {
            const QWidget* editor = Tree().indexWidget(Tree().currentIndex());
            return Tree().IsEditing() && editor && QApplication::focusWidget() == editor;
        },
        [&] {
            Type(QStringLiteral("Fresh"));
            Key("Return");
        });
    script.Then("the typed name on disk", [&] { return QFileInfo(Walk("b") + QStringLiteral("/Fresh")).isDir(); });
    EXPECT_TRUE(script.Run()) << "stopped before: " << script.Failed();
    EXPECT_EQ(Tree().SelectedPath(), Walk("b") + QStringLiteral("/Fresh"));
}

// Shift+Del on a row asks, naming the file, with No as the default button: Enter keeps it.
TEST_F(DesktopKeyboardTest, EnterAtDeleteFilesKeepsTheFile)
{
    CReportCtrl* list = m_window->FileList().List();
    ASSERT_EQ(list->RowCount(), 1);
    const QString file = Walk("a") + QStringLiteral("/a.ogg");
    QString question;
    Script script;
    script.Then(
        "a click on the row", [] { return true; },
        [&] { Click(list->viewport(), list->visualRect(list->model()->index(0, 0)).center()); });
    script.Then(
        "the row selected", [&] { return list->CountMatchingRows(RS_SELECTED) == 1; }, [&] { Key("shift+Delete"); });
    script.Then(
        "the question",
        [&] {
            QWidget* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            return box && QApplication::activeWindow() == box; // the keyboard's too
        },
        [&] {
            question = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())->text();
            Key("Return");
        });
    script.Then("the question answered", [&] { return QApplication::activeModalWidget() == nullptr; });
    ASSERT_TRUE(script.Run()) << "stopped before: " << script.Failed();
    EXPECT_EQ(question, "Permanently Delete the File(s), Are You Sure?\n\n\"a.ogg\"");
    EXPECT_TRUE(QFileInfo::exists(file));
    EXPECT_EQ(list->RowCount(), 1);
}

// A placement saved with the window at the very top of the screen is restored with its title bar
// on the screen, once the window manager has framed the window.
TEST_F(DesktopKeyboardTest, ARestoredWindowKeepsItsTitleBarOnTheScreen)
{
    const QRect area = m_window->screen()->availableGeometry();
    WindowPlacement saved;
    saved.length = WindowPlacement::kSize;
    saved.showCmd = WindowPlacement::kShowNormal;
    saved.left = area.left() + 40;
    saved.top = area.top();
    saved.right = saved.left + 400;
    saved.bottom = area.bottom() + 1; // as high as the screen: the frame cannot fit as well
    ASSERT_TRUE(ProfileStore().WriteBinary(QStringLiteral("Position"), QStringLiteral("{test}"), saved.ToBytes()));
    QWidget window;
    WindowPlacementStore store;
    ASSERT_TRUE(store.RestoreWindowPlacement(&window, QStringLiteral("Position"), QStringLiteral("{test}")));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_TRUE(WaitUntil([&] { return area.contains(window.frameGeometry()); }, std::chrono::seconds(5)))
        << "frame " << window.frameGeometry().y() << "," << window.frameGeometry().height() << " in " << area.y() << ","
        << area.height();
}

// The program itself, as a separate process: Tab from the list to the tree, then Down and Down
// walk two folders; the folder saved at the end (SIGTERM) is the second one, so the second Down
// reached the tree after the first folder's load.
TEST_F(DesktopKeyboardTest, TheProgramWalksFoldersFromTheKeyboard)
{
    m_window.reset(); // the program runs on its own
    QTemporaryDir runtime;
    QProcessEnvironment env = ProgramEnvironment(runtime);
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(QV_DESKTOP_PATH), {});
    ASSERT_TRUE(program.waitForStarted());
    const QString pid = QString::number(program.processId());
    // Its window, shown and active; then time for the first folder's load.
    QString window;
    ASSERT_TRUE(WaitUntil(
        [&] {
            QProcess search;
            search.start(QStringLiteral("xdotool"),
                         {QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--onlyvisible"),
                          QStringLiteral("--pid"), pid, QStringLiteral("--name"), QStringLiteral("^Quillvane$")});
            search.waitForFinished();
            window = QString::fromLatin1(search.readAllStandardOutput()).section(u'\n', 0, 0).trimmed();
            return !window.isEmpty();
        },
        std::chrono::seconds(30)));
    XDo({QStringLiteral("windowactivate"), QStringLiteral("--sync"), window});
    // A load of one short file takes milliseconds; the waits leave it ample time.
    constexpr auto kSettle = std::chrono::milliseconds(1500);
    const auto settle = [&] { WaitUntil([] { return false; }, kSettle); };
    settle();
    Key("Tab"); // from the list, which has the focus at start, to the tree
    settle();
    Key("Down");
    settle();
    Key("Down");
    settle();
    ::kill(pid_t(program.processId()), SIGTERM);
    ASSERT_TRUE(program.waitForFinished(20000));
    QFile ini(ConfigIni());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_TRUE(ini.readAll().contains("LastDir=" + QFile::encodeName(Walk("c")))) << "the second Down was lost";
}

// The program itself in its user's language: under LANGUAGE=de and LANG=de_DE.UTF-8, Ctrl+O
// opens "Einstellungen"; with the C locale the same keys open "Options".
TEST_F(DesktopKeyboardTest, TheProgramSpeaksItsUsersLanguage)
{
    m_window.reset(); // the program runs on its own
    struct Case {
        const char* language; // LANGUAGE, or nullptr to leave it unset
        const char* lang;     // LANG and LC_ALL
        const char* title;    // the Options dialog's
    };
    for (const Case& c : {Case{"de", "de_DE.UTF-8", "Einstellungen"}, Case{nullptr, "C", "Options"}}) {
        SCOPED_TRACE(c.title);
        QTemporaryDir runtime;
        QProcessEnvironment env = ProgramEnvironment(runtime);
        env.remove(QStringLiteral("LANGUAGE"));
        env.remove(QStringLiteral("LC_MESSAGES"));
        if (c.language)
            env.insert(QStringLiteral("LANGUAGE"), QLatin1String(c.language));
        env.insert(QStringLiteral("LANG"), QLatin1String(c.lang));
        env.insert(QStringLiteral("LC_ALL"), QLatin1String(c.lang));
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(QV_DESKTOP_PATH), {});
        ASSERT_TRUE(program.waitForStarted());
        const QString pid = QString::number(program.processId());
        const auto find = [&](const QString& name) {
            QProcess search;
            // --all: a window of the program's with that name (xdotool takes either otherwise).
            search.start(QStringLiteral("xdotool"),
                         {QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--onlyvisible"),
                          QStringLiteral("--pid"), pid, QStringLiteral("--name"), name});
            search.waitForFinished();
            return QString::fromLatin1(search.readAllStandardOutput()).section(u'\n', 0, 0).trimmed();
        };
        QString window;
        ASSERT_TRUE(WaitUntil([&] { return !(window = find(QStringLiteral("^Quillvane$"))).isEmpty(); },
                              std::chrono::seconds(30)));
        XDo({QStringLiteral("windowactivate"), QStringLiteral("--sync"), window});
        Key("ctrl+o");
        EXPECT_TRUE(WaitUntil([&] { return !find(QStringLiteral("^%1$").arg(QLatin1String(c.title))).isEmpty(); },
                              std::chrono::seconds(20)));
        Key("Escape");
        ::kill(pid_t(program.processId()), SIGTERM);
        ASSERT_TRUE(program.waitForFinished(20000));
    }
}

} // namespace
