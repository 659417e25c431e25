#pragma once
// The main window's commands: one QAction per command id, shared by the menu bar, the toolbar,
// the file list's and the folder tree's popup menus and the keyboard. The list commands' actions
// belong to the file list (CFileList::Action); the others are made here from one table, with the
// menu text (a tab before the key's name), the shortcut, and the prompt as status tip and tooltip.
//
// Threads: GUI thread only.

#include "foldertree/FolderTreeCommands.h"

#include <QList>
#include <QObject>
#include <QString>

#include <map>
#include <memory>

class CFileList;
class QAction;
class QMenu;
class QMenuBar;
class QToolBar;
class QWidget;

// Command ids of the window (the file list's are FileListCommandId, the folder tree's
// FolderTreeCommandId).
enum MainCommandId : int {
    ID_ADD_FILES = 32861,
    ID_ADD_FOLDER = 32862,
    ID_ADD_FOLDER_SUBFOLDERS = 32890,
    ID_APP_EXIT = 32869,
    ID_VIEW_FOLDER_TREE = 32891,
    ID_CONVERT = 32874,
    ID_CONVERT_SELECTED = 32873,
    ID_OPTIONS = 32875,
    ID_HELP_CONTENT = 32884,
    ID_DOWNLOAD = 32886,
    ID_EMAIL_SUPPORT = 32887,
    ID_ONLINE_SUPPORT = 32888,
    ID_APP_ABOUT = 32889,
};

// One row of the command table.
struct MainCommandInfo {
    int id;
    const char* text;     // menu text
    const char* shortcut; // the key, as QKeySequence reads it; empty for none
    const char* prompt;   // status tip and tooltip
};
const QList<MainCommandInfo>& MainCommandTable();

// The web and mail addresses of the Help menu and the About dialog.
inline constexpr const char* kHomepageAddress = "https://www.example.com/quillvane/";
inline constexpr const char* kDownloadAddress = "https://www.example.com/quillvane/download/";
inline constexpr const char* kOnlineSupportAddress = "https://www.example.com/quillvane/support/";
inline constexpr const char* kSupportMailAddress = "mailto:support@example.com";

class CMainCommands final : public QObject {
    Q_OBJECT

public:
    // Makes the window's actions and adopts the file list's: every shortcut then works anywhere in
    // `window` (the folder tree and the in-place editor take their own keys first).
    CMainCommands(QWidget* window, CFileList& fileList);
    ~CMainCommands() override;

    // The action of any command id (the window's or the file list's); null for an unknown id.
    QAction* Action(int id) const;

    // The five menus of the menu bar, in order, with their separators and the Support submenu.
    void FillMenuBar(QMenuBar& menuBar) const;
    // The eight toolbar buttons.
    void FillToolBar(QToolBar& toolBar) const;
    // The folder tree's popup menu.
    std::unique_ptr<QMenu> BuildTreeMenu(QWidget* parent) const;

private:
    void AddToMenu(QMenu& menu, std::initializer_list<int> ids) const;

    CFileList& m_fileList;
    std::map<int, QAction*> m_actions;
};
