#pragma once
// The folder tree of the main window's left pane: a QTreeView over a FolderTreeModel, and the
// front the rest of the program uses. It takes the view's input and composes the parts that do
// the work: FolderTreeNavigator finds and reveals items (by path, by history location, Expand
// All), FolderTreeHistory keeps Back and Forward, FolderTreeOperations does the folder
// operations with their questions and reports. RunCommand runs the tree's commands
// (foldertree/FolderTreeCommands.h) on the selected item.
//
// Folders are read when first expanded and forgotten when collapsed. Selecting an item emits
// folderSelected with its path (empty for Computer and Network); selecting a folder that vanished
// on disk removes it instead (after the selection handler has returned, so the selection does not
// move inside its own notification). Every other selection change is a visit of the history,
// except the ones Back, Forward and Refresh make themselves.
//
// Folder operations: Open, ShowProperties, Rename (the label editor; the model renames on
// disk), Delete (to the trash, or for good), CreateFolder and ExpandAll. No shell asks or
// reports anything here, so the tree asks its own questions through FolderTreePrompts.
//
// Keys the tree takes before any window shortcut while it has the focus: Enter (open),
// Alt+Enter (properties), Delete and Shift+Delete, F2 (rename), F5 (refresh), Backspace (up),
// Alt+Left / Alt+Right (back / forward), "*" of the main keys or the keypad (Expand All, in
// place of QTreeView's own unguarded one); Shift+F10 and the menu key are swallowed. While the
// label editor is open, every key goes to the editor, which has the focus from the moment it
// opens. A right button's press selects the item under it and asks for the popup menu at once.
//
// The model reads the file system when asked for an item's children; the tree shows the wait
// cursor while it does.
//
// Threads: GUI thread only.
#include "foldertree/FolderTreeHistory.h"
#include "foldertree/FolderTreeModel.h"
#include "foldertree/FolderTreeNavigator.h"
#include "foldertree/FolderTreeOperations.h"
#include "widgets/WaitCursor.h"

#include <QTreeView>
#include <functional>
#include <optional>

class CFileTreeCtrl : public QTreeView {
    Q_OBJECT
public:
    static constexpr int kMaxHistory = FolderTreeHistory::kMaxHistory;

    explicit CFileTreeCtrl(FolderTreeModel::Sources sources = {}, QWidget* parent = nullptr);

    FolderTreeModel* Model() const { return m_model; }
    void SetPrompts(FolderTreePrompts prompts);
    // Answers whether a load from the tree runs: meanwhile ID_TREE_EXPAND does nothing, as both
    // would want the disk. Unset, no load runs.
    void SetLoadRunningSource(std::function<bool()> loadRunning);

    // Runs a tree command (FolderTreeCommandId) on the selected item; other ids do nothing.
    void RunCommand(int id);

    // Rebuilds the tree and selects the previously selected item again (expanded when it was).
    // The history is kept; the reselection itself is not recorded.
    void Refresh();

    // Selects the folder, expanding the items along the way: home paths below the home item,
    // desktop paths below the Desktop, everything else from the longest mount point below
    // Computer. When the whole path was not found the deepest item reached stays selected and
    // the result is false. With expand, the final item is expanded too.
    bool SetSelectedPath(const QString& path, bool expand = false);
    // The selected item's path; empty when nothing (or Computer or Network) is selected.
    QString SelectedPath() const;

    // Selects the parent of the selected item; false when there is none (or it is the top).
    bool GoUp();
    bool GoBack();
    bool GoForward();
    bool CanGoBack() const { return m_history.CanGoBack(); }
    bool CanGoForward() const { return m_history.CanGoForward(); }

    // Opens the item's folder with the desktop's file manager; false for items without a path.
    // When no file manager can be started, says so (Tell).
    bool Open(const QModelIndex& index);
    // Asks the file manager to show the folder's properties; false for items without a path.
    // When no file manager answers, says so (Tell) once the answer is in.
    bool ShowProperties(const QModelIndex& index);
    // Opens the label editor on a folder item; false for every other kind.
    bool Rename(const QModelIndex& index);
    // The label editor is open.
    bool IsEditing() const { return state() == QAbstractItemView::EditingState; }
    // Deletes a folder item's folder after asking: to the trash, or for good while Shift is held.
    // The previous sibling (else the next, else the parent) takes the selection.
    bool Delete(const QModelIndex& index);
    bool Delete(const QModelIndex& index, bool permanently);
    // Creates a folder below parent ("New Folder", "New Folder (2)", ... when name is empty),
    // selects it and opens its label editor. name receives the folder's name. Returns the new
    // item, or an invalid index when the parent has no folder or the folder cannot be created.
    QModelIndex CreateFolder(const QModelIndex& parent, QString& name);
    // Expands the item and everything below it, without following folder links or entering
    // another file system (a mount point below the item, such as /proc below /).
    void ExpandAll(const QModelIndex& index);

    bool m_allowOpen = true;
    bool m_allowProperties = true;
    bool m_allowRename = true;
    bool m_allowDelete = true;
    bool m_allowCreateFolder = true;

Q_SIGNALS:
    void folderSelected(const QString& path);
    // A folder was renamed; when the selection lay inside it, folderSelected follows.
    void folderRenamed(const QString& oldPath, const QString& newPath);
    // A right click (after the item under it was selected, or the selection cleared), emitted
    // from the button's press, whatever the selection started meanwhile.
    void contextMenuRequested(const QPoint& globalPos);
    // The label editor opened (true; it has the focus by then) or closed (false). Whoever
    // disables the tree lets it take the keyboard while this is true.
    void labelEditing(bool open);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    void OnCurrentChanged(const QModelIndex& current, const QModelIndex& previous);
    void OnCollapsed(const QModelIndex& index);
    void OnItemRenamed(const QModelIndex& index, const QString& oldPath, const QString& newPath);
    // Selects the item at the location for Back or Forward; false when it is gone or selected.
    bool GoTo(const FolderTreeLocation& location);
    // ID_TREE_EXPAND: Expand All on the selected item, unless a load runs.
    void ExpandSelected();
    bool IsTreeKey(const QKeyEvent* event) const;

    FolderTreeModel* m_model;
    FolderTreeNavigator m_navigator;
    FolderTreeHistory m_history;
    FolderTreeOperations m_operations;
    std::function<bool()> m_loadRunning;
    int m_readingDepth = 0; // nesting of the model's readingStarted/readingFinished
    std::optional<WaitCursor> m_readingCursor;
};
