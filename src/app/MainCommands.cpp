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

constexpr int kSeparator = 0;

} // namespace

const QList<MainCommandInfo>& MainCommandTable()
{
    static const QList<MainCommandInfo> table = {
        {ID_ADD_FILES, "Add File(s)", "F6", "Add audio files to the current file list"},
        {ID_ADD_FOLDER, "Add Folder excluding Subfolders", "F7",
         "Add folder excluding subfolders to current file list"},
        {ID_ADD_FOLDER_SUBFOLDERS, "Add Folder including Subfolders", "F8",
         "Add folder including subfolders to current file list"},
        {ID_APP_EXIT, "Exit", "", "Exit Quillvane"},
        {ID_VIEW_FOLDER_TREE, "Show/Hide Folder Tree", "F9", "Show/Hide the left folder tree"},
        {ID_CONVERT, "Convert", "F3", "Convert the files in the list"},
        {ID_CONVERT_SELECTED, "Convert Selected", "Shift+F3", "Convert the selected files"},
        {ID_OPTIONS, "Options", "Ctrl+O", "Open the option dialog"},
        {ID_HELP_CONTENT, "Help Content", "F1", "Launch the help of Quillvane"},
        {ID_DOWNLOAD, "Download", "", "Download the latest version of Quillvane"},
        {ID_EMAIL_SUPPORT, "Email Support", "",
         "Mail your questions, advice, comments or bug reports to support@example.com"},
        {ID_ONLINE_SUPPORT, "Online Support", "", "Online technical support of Quillvane"},
        {ID_APP_ABOUT, "About", "", "About Quillvane"},
        {ID_TREE_REFRESH, "Refresh", "F5", "Refresh file tree and file list"},
        {ID_TREE_GO_UP, "Go Up", "", "Go to parent folder"},
        {ID_TREE_GO_BACK, "Go Back", "", "Go to previous folder"},
        {ID_TREE_GO_FORWARD, "Go Forward", "", "Go to next folder"},
        {ID_TREE_EXPAND, "Expand Folder", "", "Expand the selected folder and show all of its subfolders"},
        {ID_TREE_OPEN, "Open", "", "Open the selected folder"},
        {ID_TREE_CREATE_FOLDER, "Create Folder", "", "Create a new folder"},
        {ID_TREE_RENAME, "Rename", "", "Rename the selected folder"},
        {ID_TREE_DELETE, "Delete", "", "Permanently delete the selected folder"},
        {ID_TREE_PROPERTIES, "Properties", "", "Show the properties dialog of the selected folder"},
    };
    return table;
}

CMainCommands::CMainCommands(QWidget* window, CFileList& fileList) : QObject(window), m_fileList(fileList)
{
    for (const MainCommandInfo& info : MainCommandTable()) {
        auto* action = new QAction(QString::fromLatin1(info.text), this);
        action->setData(info.id);
        if (*info.shortcut)
            action->setShortcut(QKeySequence(QString::fromLatin1(info.shortcut)));
        action->setStatusTip(QString::fromLatin1(info.prompt));
        action->setToolTip(QString::fromLatin1(info.prompt));
        window->addAction(action);
        m_actions.emplace(info.id, action);
    }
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
    fileList.SetConvertSelectedAction(m_actions.at(ID_CONVERT_SELECTED));
}

CMainCommands::~CMainCommands() = default;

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
    AddToMenu(*menuBar.addMenu(QStringLiteral("&File")),
              {ID_ADD_FILES, ID_ADD_FOLDER, ID_ADD_FOLDER_SUBFOLDERS, kSeparator, ID_APP_EXIT});
    AddToMenu(*menuBar.addMenu(QStringLiteral("&Edit")),
              {ID_FILE_OPEN,      ID_FILE_OPEN_FOLDER,  ID_FILE_RENAME, kSeparator,      ID_SELECT_ALL,
               ID_SELECT_NONE,    ID_SELECT_REVERSE,    ID_SELECT_NEXT, kSeparator,      ID_MOVE_UP,
               ID_MOVE_DOWN,      ID_MOVE_TOP,          ID_MOVE_BOTTOM, kSeparator,      ID_REMOVE_SELECTED,
               ID_REMOVE_DEAD,    ID_REMOVE_DUPLICATES, ID_REMOVE_ALL,  ID_DELETE_FILES, kSeparator,
               ID_FILE_PROPERTIES});
    AddToMenu(*menuBar.addMenu(QStringLiteral("&View")), {ID_VIEW_FOLDER_TREE});
    AddToMenu(*menuBar.addMenu(QStringLiteral("&Operation")), {ID_CONVERT, kSeparator, ID_OPTIONS});
    QMenu* help = menuBar.addMenu(QStringLiteral("&Help"));
    AddToMenu(*help, {ID_HELP_CONTENT, kSeparator, ID_DOWNLOAD});
    AddToMenu(*help->addMenu(QStringLiteral("Support")), {ID_EMAIL_SUPPORT, ID_ONLINE_SUPPORT});
    AddToMenu(*help, {kSeparator, ID_APP_ABOUT});
}

void CMainCommands::FillToolBar(QToolBar& toolBar) const
{
    for (const int id : std::initializer_list<int>{ID_ADD_FILES, ID_ADD_FOLDER, ID_ADD_FOLDER_SUBFOLDERS, ID_CONVERT,
                                                   ID_OPTIONS, ID_DOWNLOAD, ID_HELP_CONTENT, ID_APP_ABOUT})
        toolBar.addAction(Action(id));
}

std::unique_ptr<QMenu> CMainCommands::BuildTreeMenu(QWidget* parent) const
{
    auto menu = std::make_unique<QMenu>(parent);
    AddToMenu(*menu, {ID_VIEW_FOLDER_TREE, kSeparator, ID_TREE_REFRESH, ID_TREE_GO_UP, ID_TREE_GO_BACK,
                      ID_TREE_GO_FORWARD, ID_TREE_EXPAND, kSeparator, ID_TREE_OPEN, ID_TREE_CREATE_FOLDER,
                      ID_TREE_RENAME, ID_TREE_DELETE, ID_TREE_PROPERTIES});
    return menu;
}
