// The commands of the main window: every key of the accelerator table reaches its command, the
// folder tree and the in-place editor keep their own keys, the menus hold their entries in order,
// and every tooltip and status tip is the command's prompt. Saves pictures of the window, its
// menus, the tree's popup and a toolbar tooltip for review.

#include "MainWindowFixture.h"
#include "app/MainCommands.h"
#include "filelist/FileListCommands.h"
#include "foldertree/FileTreeCtrl.h"
#include "widgets/SSplitter.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>

namespace {

class MainCommandsTest : public MainWindowTest {
protected:
    // Keeps an action from doing its work (dialogs, conversions): only whether it fires counts.
    static std::unique_ptr<QSignalSpy> Watch(QAction* action)
    {
        // The spy is made after the disconnect, so its own connection survives and still counts
        // each trigger. The returned pointer must stay alive until the key clicks are done.
        QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
        return std::make_unique<QSignalSpy>(action, &QAction::triggered);
    }

    // Renders a menu as comparable strings. A separator becomes "-" and an entry with a submenu
    // gets " >" after its text, as in "Support >". Entries are listed in the menu's own order.
    static QStringList MenuEntries(const QMenu& menu)
    {
        QStringList entries;
        for (const QAction* action : menu.actions())
            entries << (action->isSeparator() ? QStringLiteral("-")
                        : action->menu()      ? action->text() + QStringLiteral(" >")
                                              : action->text());
        return entries;
    }
};

// Focus stays on the file list for every key, so each shortcut has to reach its command from the
// list.
TEST_F(MainCommandsTest, EveryAcceleratorReachesItsCommandFromTheList)
{
    AddOgg(QStringLiteral("a.ogg"), 1, "Alpha");
    WriteMusicConfig();
    auto window = OpenWindow();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));

    struct Accelerator {
        QKeyCombination key;
        int id;
    };
    // Each entry pairs a key combination with the command id it must trigger.
    const Accelerator table[] = {
        {Qt::Key_F6, ID_ADD_FILES},
        {Qt::Key_F7, ID_ADD_FOLDER},
        {Qt::Key_F8, ID_ADD_FOLDER_SUBFOLDERS},
        {Qt::Key_F3, ID_CONVERT},
        {Qt::SHIFT | Qt::Key_F3, ID_CONVERT_SELECTED},
        {Qt::SHIFT | Qt::Key_Delete, ID_DELETE_FILES},
        {Qt::Key_F1, ID_HELP_CONTENT},
        {Qt::CTRL | Qt::Key_O, ID_OPTIONS},
        {Qt::Key_F5, ID_TREE_REFRESH},
        {Qt::Key_Delete, ID_REMOVE_SELECTED},
        {Qt::Key_F2, ID_FILE_RENAME},
        {Qt::CTRL | Qt::Key_A, ID_SELECT_ALL},
        {Qt::Key_F9, ID_VIEW_FOLDER_TREE},
        {Qt::CTRL | Qt::Key_Down, ID_MOVE_DOWN},
        {Qt::CTRL | Qt::SHIFT | Qt::Key_Down, ID_MOVE_BOTTOM},
        {Qt::CTRL | Qt::SHIFT | Qt::Key_Up, ID_MOVE_TOP},
        {Qt::CTRL | Qt::Key_Up, ID_MOVE_UP},
    };
    // Focus is set once; none of the watched actions can run its work to move it, because Watch
    // cut their connections.
    QWidget* list = window->FileList().List();
    list->setFocus();
    for (const Accelerator& accelerator : table) {
        QAction* action = window->Commands().Action(accelerator.id);
        ASSERT_NE(action, nullptr) << accelerator.id;
        // The shortcut is compared as well, so the table and the action must agree. A key that
        // happened to reach the command another way would not pass.
        EXPECT_EQ(action->shortcut(), QKeySequence(accelerator.key)) << accelerator.id;
        // Each accelerator gets a fresh spy starting at zero. Expecting exactly 1 also catches a
        // key that fires its command twice.
        const auto spy = Watch(action);
        // keyClick takes the key and its modifiers apart: Ctrl+Shift+Down becomes Key_Down with
        // Ctrl and Shift.
        QTest::keyClick(list, accelerator.key.key(), accelerator.key.keyboardModifiers());
        EXPECT_EQ(spy->count(), 1) << accelerator.id << " " << action->shortcut().toString().toStdString();
    }
}

TEST_F(MainCommandsTest, TheTreeAndTheEditorKeepTheirOwnKeys)
{
    AddOgg(QStringLiteral("a.ogg"), 1, "Alpha");
    WriteMusicConfig();
    auto window = OpenWindow();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // The spies are in place before the tree gets focus, so any firing during the tree's keys is
    // counted.
    const auto removeSelected = Watch(window->Commands().Action(ID_REMOVE_SELECTED));
    const auto rename = Watch(window->Commands().Action(ID_FILE_RENAME));
    const auto refresh = Watch(window->Commands().Action(ID_TREE_REFRESH));

    // The tree's Delete, F2 and F5 act on the tree; the list's commands do not fire.
    CFileTreeCtrl& tree = window->FolderTree();
    tree.setFocus();
    QTest::keyClick(&tree, Qt::Key_F5);
    QTest::keyClick(&tree, Qt::Key_F2);
    // Escape goes to the child the tree last focused, or to the tree itself if there is none. This
    // closes whatever F2 opened before the list is used.
    QTest::keyClick(tree.focusWidget() ? tree.focusWidget() : &tree, Qt::Key_Escape);
    EXPECT_EQ(refresh->count(), 0);
    EXPECT_EQ(rename->count(), 0);

    // The editor's Delete deletes text, not rows. (The tree's refresh loaded the folder again.)
    ASSERT_TRUE(WaitUntil([&] { return !window->FileList().IsLoading(); }));
    CReportCtrl& list = *window->FileList().List();
    list.setFocus();
    // The assertion ensures an editor holds focus, so the Delete below goes to it through
    // QApplication::focusWidget.
    ASSERT_TRUE(list.BeginCellEdit(0, 0));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    EXPECT_EQ(removeSelected->count(), 0);
    // The edit is closed first. The following Delete then shows the spy still counts, which makes
    // the earlier zero meaningful.
    list.EndCellEdit(false);
    QTest::keyClick(&list, Qt::Key_Delete);
    EXPECT_EQ(removeSelected->count(), 1);
}

TEST_F(MainCommandsTest, MenusHoldTheirEntriesAndEveryTipIsThePrompt)
{
    // No files or config are added here: the menus, tips and toolbar are checked on an empty
    // window.
    auto window = OpenWindow();
    QList<QMenu*> menus;
    for (QAction* action : window->menuBar()->actions())
        menus << action->menu();
    // The menus are indexed in menu bar order, so menus[0] is the first title and menus[4] the
    // last.
    ASSERT_EQ(menus.size(), 5);
    EXPECT_EQ(MenuEntries(*menus[0]), (QStringList{"Add File(s)", "Add Folder excluding Subfolders",
                                                   "Add Folder including Subfolders", "-", "Exit"}));
    EXPECT_EQ(MenuEntries(*menus[1]), (QStringList{"Open",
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
    EXPECT_EQ(MenuEntries(*menus[2]), QStringList{"Show/Hide Folder Tree"});
    EXPECT_EQ(MenuEntries(*menus[3]), (QStringList{"Convert", "-", "Options"}));
    EXPECT_EQ(MenuEntries(*menus[4]), (QStringList{"Help Content", "-", "Download", "Support >", "-", "About"}));
    // The Help menu's fourth entry, at index 3, is the one expected to carry the Support submenu.
    EXPECT_EQ(MenuEntries(*menus[4]->actions().at(3)->menu()), (QStringList{"Email Support", "Online Support"}));

    // The tree's popup is built on demand rather than found in the menu bar, so it is checked on
    // its own.
    const auto treeMenu = window->Commands().BuildTreeMenu(window.get());
    EXPECT_EQ(MenuEntries(*treeMenu),
              (QStringList{"Show/Hide Folder Tree", "-", "Refresh", "Go Up", "Go Back", "Go Forward", "Expand Folder",
                           "-", "Open", "Create Folder", "Rename", "Delete", "Properties"}));

    // Every entry of the command table must have its prompt as both tooltip and status tip.
    for (const MainCommandInfo& info : MainCommandTable()) {
        const QAction* action = window->Commands().Action(info.id);
        EXPECT_EQ(action->toolTip(), QLatin1String(info.prompt)) << info.id;
        EXPECT_EQ(action->statusTip(), QLatin1String(info.prompt)) << info.id;
    }
    // The file list's commands are only checked for agreement between their two tips, not against
    // a table.
    for (const QAction* action : window->FileList().Commands().Actions())
        EXPECT_EQ(action->toolTip(), action->statusTip()) << action->text().toStdString();

    // The toolbar: eight buttons in order, showing the prompts.
    const QToolBar* toolBar = window->findChild<QToolBar*>();
    ASSERT_NE(toolBar, nullptr);
    QList<int> ids;
    // Toolbar actions are identified by the command id in their data. The exact list match means
    // the toolbar holds these eight actions and nothing else.
    for (const QAction* action : toolBar->actions())
        ids << action->data().toInt();
    EXPECT_EQ(ids, (QList<int>{ID_ADD_FILES, ID_ADD_FOLDER, ID_ADD_FOLDER_SUBFOLDERS, ID_CONVERT, ID_OPTIONS,
                               ID_DOWNLOAD, ID_HELP_CONTENT, ID_APP_ABOUT}));
    // The toolbar's icon size and a non-null icon on every button are checked too, so no button
    // shows text only.
    EXPECT_EQ(toolBar->iconSize(), QSize(48, 48));
    for (const QAction* action : toolBar->actions())
        EXPECT_FALSE(action->icon().isNull()) << action->text().toStdString();
}

TEST_F(MainCommandsTest, ShowHideFolderTreeStopsTheTreeFromLoading)
{
    AddOgg(QStringLiteral("a.ogg"), 1, "Alpha");
    WriteMusicConfig();
    auto window = OpenWindow();
    ASSERT_EQ(window->FileList().List()->RowCount(), 1);
    // Triggering the action toggles it: the left pane hides and the action unchecks.
    window->Commands().Action(ID_VIEW_FOLDER_TREE)->trigger();
    EXPECT_FALSE(window->Splitter().IsLeftPaneShown());
    EXPECT_FALSE(window->Commands().Action(ID_VIEW_FOLDER_TREE)->isChecked());
    // Selecting home while the tree is hidden, then letting events run, must neither start a load
    // nor change the list's single row.
    window->FolderTree().SetSelectedPath(m_home);
    QCoreApplication::processEvents();
    EXPECT_FALSE(window->FileList().IsLoading());
    EXPECT_EQ(window->FileList().List()->RowCount(), 1);
    // A second trigger checks the action again, so the toggle works both ways.
    window->Commands().Action(ID_VIEW_FOLDER_TREE)->trigger();
    EXPECT_TRUE(window->Commands().Action(ID_VIEW_FOLDER_TREE)->isChecked());
}

TEST_F(MainCommandsTest, ReviewPictures)
{
    for (const char* name : {"01 Opening.ogg", "02 Interlude.ogg", "03 Voice memo.ogg", "04 Finale.ogg"})
        AddOgg(QLatin1String(name), 2, name);
    WriteMusicConfig();
    auto window = OpenWindow();
    // Clicking a column and selecting row 1 puts a sort key and a selection into the window
    // picture.
    window->FileList().List()->ClickColumn(11);
    window->FileList().List()->ApplyRowStateFlags(1, RS_SELECTED | RS_FOCUSED);
    QCoreApplication::processEvents();
    const QString dir = QStringLiteral(QV_SCREENSHOT_DIR);
    QDir().mkpath(dir);
    EXPECT_TRUE(window->grab().save(dir + QStringLiteral("/main-window.png")));

    int index = 0;
    for (QAction* action : window->menuBar()->actions()) {
        QMenu* menu = action->menu();
        // Each menu pops up at the bottom-left of its menu bar entry, mapped to screen
        // coordinates, the way a click on it would open it.
        menu->popup(window->mapToGlobal(window->menuBar()->actionGeometry(action).bottomLeft()));
        QCoreApplication::processEvents();
        // Files are numbered from 1 in menu bar order and named by the title without '&' and in
        // lower case. A title "A&b Cd" as the first menu would give "menu-1-ab cd.png".
        EXPECT_TRUE(menu->grab().save(
            dir + QStringLiteral("/menu-%1-%2.png").arg(++index).arg(action->text().remove(u'&').toLower())));
        menu->hide();
    }
    const auto treeMenu = window->Commands().BuildTreeMenu(window.get());
    // The point lies inside the folder tree, where a right click would open this popup.
    treeMenu->popup(window->FolderTree().mapToGlobal(QPoint(40, 60)));
    QCoreApplication::processEvents();
    EXPECT_TRUE(treeMenu->grab().save(dir + QStringLiteral("/menu-tree.png")));
    treeMenu->hide();

    // The toolbar with the Convert button's tooltip, composed as the screen would show it.
    QToolBar* toolBar = window->findChild<QToolBar*>();
    QWidget* convert = toolBar->widgetForAction(window->Commands().Action(ID_CONVERT));
    QToolTip::showText(convert->mapToGlobal(QPoint(24, 52)), convert->toolTip(), convert);
    QCoreApplication::processEvents();
    QWidget* tip = nullptr;
    // Tooltips are top-level widgets of Qt's QTipLabel class. The visible one found last is kept.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->inherits("QTipLabel") && widget->isVisible())
            tip = widget;
    ASSERT_NE(tip, nullptr);
    // The picture is the toolbar's height plus the tip's plus 8 pixels. With a 60-pixel toolbar
    // and a 20-pixel tip it is 88 high, leaving room for the 4-pixel gap below the button.
    QPixmap picture(toolBar->width(), toolBar->height() + tip->height() + 8);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    toolBar->render(&painter);
    // The tip is drawn 24 pixels right of the button's left edge and 4 below its bottom, close to
    // where showText placed it.
    painter.drawPixmap(convert->geometry().left() + 24, convert->geometry().bottom() + 4, tip->grab());
    painter.end();
    EXPECT_TRUE(picture.save(dir + QStringLiteral("/toolbar-tooltip.png")));
    // The tooltip is hidden so it does not stay on screen after the test.
    QToolTip::hideText();
}

} // namespace
