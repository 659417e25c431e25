#pragma once
// The folder tree's command ids: the actions of the tree's popup menu (made by the main window's
// CMainCommands, with their texts and keys) run CFileTreeCtrl::RunCommand with their id.
//
// Threads: none (constants).

#include <array>

enum FolderTreeCommandId : int {
    ID_TREE_REFRESH = 32772,
    ID_TREE_GO_UP = 32774,
    ID_TREE_GO_BACK = 32778,
    ID_TREE_GO_FORWARD = 32777,
    ID_TREE_EXPAND = 32899,
    ID_TREE_OPEN = 32807,
    ID_TREE_CREATE_FOLDER = 32811,
    ID_TREE_RENAME = 32814,
    ID_TREE_DELETE = 32815,
    ID_TREE_PROPERTIES = 32809,
};

// Every command id of the tree, in menu order.
inline constexpr std::array<int, 10> kFolderTreeCommandIds = {
    ID_TREE_REFRESH, ID_TREE_GO_UP,         ID_TREE_GO_BACK, ID_TREE_GO_FORWARD, ID_TREE_EXPAND,
    ID_TREE_OPEN,    ID_TREE_CREATE_FOLDER, ID_TREE_RENAME,  ID_TREE_DELETE,     ID_TREE_PROPERTIES};
