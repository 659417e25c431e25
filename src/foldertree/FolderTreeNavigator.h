#pragma once
// FolderTreeNavigator: finds the folder tree's items and shows them in the view: a folder by its
// path (SetSelectedPath), a history location (Resolve), and everything below an item
// (ExpandAll). It selects and expands through the view, reading items through the model on the
// way; the view's handlers see each change as a click would make it.
//
// Folders are always looked up by path, so a Desktop folder named like a special item
// ("Computer", "Network", the login name) is reached.
//
// Threads: GUI thread only, like the CFileTreeCtrl that owns it.

#include "foldertree/FolderTreeHistory.h"

#include <QModelIndex>

class FolderTreeModel;
class QTreeView;

class FolderTreeNavigator {
public:
    FolderTreeNavigator(QTreeView& view, FolderTreeModel& model) : m_view(view), m_model(model) {}

    // Makes the item the current one and scrolls it into view.
    void SelectIndex(const QModelIndex& index);
    // Reads the item's children (when not read yet) and expands it.
    void ExpandIndex(const QModelIndex& index);

    // Selects the folder, expanding the items along the way: home paths below the home item,
    // desktop paths below the Desktop, everything else from the longest mount point below
    // Computer. When the whole path was not found the deepest item reached stays selected and
    // the result is false. With expandLast, the final item is expanded too.
    bool SetSelectedPath(const QString& path, bool expandLast);

    FolderTreeLocation LocationOf(const QModelIndex& index) const;
    // The item at the location, reading and expanding the items above it; invalid when gone.
    QModelIndex Resolve(const FolderTreeLocation& location);

    // Expands the item and everything below it, without following folder links or entering
    // another file system (a mount point below the item, such as /proc below /).
    void ExpandAll(const QModelIndex& index);

private:
    QTreeView& m_view;
    FolderTreeModel& m_model;
};
