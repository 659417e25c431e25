/*
 * Builds the main window's commands and places them in its menus. Each row of a static table
 * becomes one QAction, owned by this object and added to the window, and the constructor also adds
 * the file list's actions to the window. Action() looks an id up among the window's own actions
 * first and then asks the file list. The menu bar, the toolbar and the folder tree's popup are
 * filled from plain lists of ids through that lookup, so the constructor must have run before any
 * of them is built.
 */
#include "MainCommands.h"

#include "filelist/FileList.h"
#include "filelist/FileListCommands.h"
#include "platform/AppIcons.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QWidget>

namespace {

// A marker inside the id lists below: AddToMenu puts a separator where it finds it. None of the
// window's command ids is zero.
constexpr int kSeparator = 0;

} // namespace

const QList<MainCommandInfo>& MainCommandTable()
{
    // A function-local static, built on the first call and kept until exit. The strings are only
    // marked with QT_TRANSLATE_NOOP under the context "CMainCommands"; the constructor translates
    // them at run time with tr(), which uses the same context, so the two must stay in step.
    static const QList<MainCommandInfo> table = {
        {ID_ADD_FILES, QT_TRANSLATE_NOOP("CMainCommands", "Add File(s)"), "F6",
         QT_TRANSLATE_NOOP("CMainCommands", "Add audio files to the current file list")},
        {ID_ADD_FOLDER, QT_TRANSLATE_NOOP("CMainCommands", "Add Folder excluding Subfolders"), "F7",
         QT_TRANSLATE_NOOP("CMainCommands", "Add folder excluding subfolders to current file list")},
        {ID_ADD_FOLDER_SUBFOLDERS, QT_TRANSLATE_NOOP("CMainCommands", "Add Folder including Subfolders"), "F8",
         QT_TRANSLATE_NOOP("CMainCommands", "Add folder including subfolders to current file list")},
        {ID_APP_EXIT, QT_TRANSLATE_NOOP("CMainCommands", "Exit"), "",
         QT_TRANSLATE_NOOP("CMainCommands", "Exit Quillvane")},
        {ID_VIEW_FOLDER_TREE, QT_TRANSLATE_NOOP("CMainCommands", "Show/Hide Folder Tree"), "F9",
         QT_TRANSLATE_NOOP("CMainCommands", "Show/Hide the left folder tree")},
        {ID_CONVERT, QT_TRANSLATE_NOOP("CMainCommands", "Convert"), "F3",
         QT_TRANSLATE_NOOP("CMainCommands", "Convert the files in the list")},
        {ID_CONVERT_SELECTED, QT_TRANSLATE_NOOP("CMainCommands", "Convert Selected"), "Shift+F3",
         QT_TRANSLATE_NOOP("CMainCommands", "Convert the selected files")},
        {ID_OPTIONS, QT_TRANSLATE_NOOP("CMainCommands", "Options"), "Ctrl+O",
         QT_TRANSLATE_NOOP("CMainCommands", "Open the option dialog")},
        {ID_HELP_CONTENT, QT_TRANSLATE_NOOP("CMainCommands", "Help Content"), "F1",
         QT_TRANSLATE_NOOP("CMainCommands", "Launch the help of Quillvane")},
        {ID_DOWNLOAD, QT_TRANSLATE_NOOP("CMainCommands", "Download"), "",
         QT_TRANSLATE_NOOP("CMainCommands", "Download the latest version of Quillvane")},
        {ID_EMAIL_SUPPORT, QT_TRANSLATE_NOOP("CMainCommands", "Email Support"), "",
         QT_TRANSLATE_NOOP("CMainCommands",
                           "Mail your questions, advice, comments or bug reports to support@example.com")},
        {ID_ONLINE_SUPPORT, QT_TRANSLATE_NOOP("CMainCommands", "Online Support"), "",
         QT_TRANSLATE_NOOP("CMainCommands", "Online technical support of Quillvane")},
        {ID_APP_ABOUT, QT_TRANSLATE_NOOP("CMainCommands", "About"), "",
         QT_TRANSLATE_NOOP("CMainCommands", "About Quillvane")},
        {ID_TREE_REFRESH, QT_TRANSLATE_NOOP("CMainCommands", "Refresh"), "F5",
         QT_TRANSLATE_NOOP("CMainCommands", "Refresh file tree and file list")},
        {ID_TREE_GO_UP, QT_TRANSLATE_NOOP("CMainCommands", "Go Up"), "",
         QT_TRANSLATE_NOOP("CMainCommands", "Go to parent folder")},
        {ID_TREE_GO_BACK, QT_TRANSLATE_NOOP("CMainCommands", "Go Back"), "",
         QT_TRANSLATE_NOOP("CMainCommands", "Go to previous folder")},
        {ID_TREE_GO_FORWARD, QT_TRANSLATE_NOOP("CMainCommands", "Go Forward"), "",
         QT_TRANSLATE_NOOP("CMainCommands", "Go to next folder")},
        {ID_TREE_EXPAND, QT_TRANSLATE_NOOP("CMainCommands", "Expand Folder"), "",
         QT_TRANSLATE_NOOP("CMainCommands", "Expand the selected folder and show all of its subfolders")},
        {ID_TREE_OPEN, QT_TRANSLATE_NOOP("CMainCommands", "Open"), "",
         QT_TRANSLATE_NOOP("CMainCommands", "Open the selected folder")},
        {ID_TREE_CREATE_FOLDER, QT_TRANSLATE_NOOP("CMainCommands", "Create Folder"), "",
         QT_TRANSLATE_NOOP("CMainCommands", "Create a new folder")},
        {ID_TREE_RENAME, QT_TRANSLATE_NOOP("CMainCommands", "Rename"), "",
         QT_TRANSLATE_NOOP("CMainCommands", "Rename the selected folder")},
        {ID_TREE_DELETE, QT_TRANSLATE_NOOP("CMainCommands", "Delete"), "",
         QT_TRANSLATE_NOOP("CMainCommands", "Permanently delete the selected folder")},
        {ID_TREE_PROPERTIES, QT_TRANSLATE_NOOP("CMainCommands", "Properties"), "",
         QT_TRANSLATE_NOOP("CMainCommands", "Show the properties dialog of the selected folder")},
    };
    return table;
}

// The window is the parent, so this object and every action parented to it are destroyed with the
// window.
CMainCommands::CMainCommands(QWidget* window, CFileList& fileList) : QObject(window), m_fileList(fileList)
{
    for (const MainCommandInfo& info : MainCommandTable()) {
        auto* action = new QAction(tr(info.text), this);
        action->setData(info.id);
        // An empty key string starts with its terminating zero, so rows such as Exit or About get
        // no shortcut at all.
        if (*info.shortcut)
            action->setShortcut(QKeySequence(QString::fromLatin1(info.shortcut)));
        action->setStatusTip(tr(info.prompt));
        action->setToolTip(tr(info.prompt));
        // Adding the action to the window makes its shortcut work while the window is active, even
        // for commands that are in no menu or toolbar.
        window->addAction(action);
        // emplace never overwrites, so each id in the table must be unique or later rows would be
        // dropped from the map.
        m_actions.emplace(info.id, action);
    }
    // map::at throws std::out_of_range for an id the table lacks; every id used here is a row of
    // the table above.
    m_actions.at(ID_VIEW_FOLDER_TREE)->setCheckable(true);
    m_actions.at(ID_CONVERT)->setIcon(AppIcon());
    m_actions.at(ID_ADD_FILES)->setIcon(ToolbarIcon(kAddFilesIcon));
    m_actions.at(ID_ADD_FOLDER)->setIcon(ToolbarIcon(kAddFolderIcon));
    m_actions.at(ID_ADD_FOLDER_SUBFOLDERS)->setIcon(ToolbarIcon(kAddFolderTreeIcon));
    m_actions.at(ID_OPTIONS)->setIcon(ToolbarIcon(kOptionsIcon));
    m_actions.at(ID_DOWNLOAD)->setIcon(ToolbarIcon(kDownloadIcon));
    m_actions.at(ID_HELP_CONTENT)->setIcon(ToolbarIcon(kHelpIcon));
    m_actions.at(ID_APP_ABOUT)->setIcon(ToolbarIcon(kAboutIcon));

    // The list's commands answer their keys anywhere in the window, as the window's own do.
    for (QAction* action : fileList.Commands().Actions()) {
        action->setShortcutContext(Qt::WindowShortcut);
        window->addAction(action);
    }
    // The file list receives the window's Convert Selected action rather than one of its own.
    fileList.SetConvertSelectedAction(m_actions.at(ID_CONVERT_SELECTED));
}

CMainCommands::~CMainCommands() = default;

// The window's own map wins, so an id present in both places resolves to the window's action; any
// other id is left for the file list to answer.
QAction* CMainCommands::Action(int id) const
{
    if (const auto found = m_actions.find(id); found != m_actions.end())
        return found->second;
    return m_fileList.Action(id);
}

void CMainCommands::AddToMenu(QMenu& menu, std::initializer_list<int> ids) const
{
    for (const int id : ids) {
        if (id == kSeparator)
            menu.addSeparator();
        else
            menu.addAction(Action(id));
    }
}

void CMainCommands::FillMenuBar(QMenuBar& menuBar) const
{
    // Each menu is created on the menu bar and filled at once, so the menus appear in the order of
    // these calls.
    AddToMenu(*menuBar.addMenu(tr("&File")),
              {ID_ADD_FILES, ID_ADD_FOLDER, ID_ADD_FOLDER_SUBFOLDERS, kSeparator, ID_APP_EXIT});
    // Every id of the Edit menu belongs to the file list and is found through Action's fallback to
    // the list.
    AddToMenu(*menuBar.addMenu(tr("&Edit")),
              {ID_FILE_OPEN,      ID_FILE_OPEN_FOLDER,  ID_FILE_RENAME, kSeparator,      ID_SELECT_ALL,
               ID_SELECT_NONE,    ID_SELECT_REVERSE,    ID_SELECT_NEXT, kSeparator,      ID_MOVE_UP,
               ID_MOVE_DOWN,      ID_MOVE_TOP,          ID_MOVE_BOTTOM, kSeparator,      ID_REMOVE_SELECTED,
               ID_REMOVE_DEAD,    ID_REMOVE_DUPLICATES, ID_REMOVE_ALL,  ID_DELETE_FILES, kSeparator,
               ID_FILE_PROPERTIES});
    AddToMenu(*menuBar.addMenu(tr("&View")), {ID_VIEW_FOLDER_TREE});
    AddToMenu(*menuBar.addMenu(tr("&Operation")), {ID_CONVERT, kSeparator, ID_OPTIONS});
    // The Help menu is filled in three calls so that the Support submenu sits between Download and
    // the separator before About.
    QMenu* help = menuBar.addMenu(tr("&Help"));
    AddToMenu(*help, {ID_HELP_CONTENT, kSeparator, ID_DOWNLOAD});
    AddToMenu(*help->addMenu(tr("Support")), {ID_EMAIL_SUPPORT, ID_ONLINE_SUPPORT});
    AddToMenu(*help, {kSeparator, ID_APP_ABOUT});
}

void CMainCommands::FillToolBar(QToolBar& toolBar) const
{
    // Eight buttons in this order with no separators; they show the icons the constructor gave
    // these actions.
    for (const int id : std::initializer_list<int>{ID_ADD_FILES, ID_ADD_FOLDER, ID_ADD_FOLDER_SUBFOLDERS, ID_CONVERT,
                                                   ID_OPTIONS, ID_DOWNLOAD, ID_HELP_CONTENT, ID_APP_ABOUT})
        toolBar.addAction(Action(id));
}

std::unique_ptr<QMenu> CMainCommands::BuildTreeMenu(QWidget* parent) const
{
    // The caller owns the menu through the returned pointer. Its items are the same shared
    // actions, so checking Show/Hide Folder Tree here also changes the View menu.
    auto menu = std::make_unique<QMenu>(parent);
    AddToMenu(*menu, {ID_VIEW_FOLDER_TREE, kSeparator, ID_TREE_REFRESH, ID_TREE_GO_UP, ID_TREE_GO_BACK,
                      ID_TREE_GO_FORWARD, ID_TREE_EXPAND, kSeparator, ID_TREE_OPEN, ID_TREE_CREATE_FOLDER,
                      ID_TREE_RENAME, ID_TREE_DELETE, ID_TREE_PROPERTIES});
    return menu;
}
