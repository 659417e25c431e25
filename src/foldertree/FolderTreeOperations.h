#pragma once
// FolderTreeOperations: what the folder tree does to folders on disk, with its questions and
// reports: Open (the desktop's file manager), ShowProperties, Delete (to the trash, or for good),
// CreateFolder, and the report of a rename that failed (the model renames; the label editor
// belongs to the view). No shell asks or reports anything here, so the questions and reports go
// through FolderTreePrompts, by default message boxes over the tree's window.
//
// Threads: GUI thread only, like the CFileTreeCtrl that owns it. A report that arrives later
// (the file manager's answer) is dropped once the tree is gone.

#include <QModelIndex>
#include <QObject>
#include <QString>

#include <functional>

class FolderTreeModel;
class FolderTreeNavigator;
class QTreeView;

// The questions and reports of the folder operations. Unset members show message boxes over the
// tree's window.
struct FolderTreePrompts {
    std::function<bool(const QString& title, const QString& text)> ask; // true for Yes
    std::function<void(const QString& title, const QString& text)> tell;
};

class FolderTreeOperations : public QObject {
public:
    FolderTreeOperations(QTreeView& view, FolderTreeModel& model, FolderTreeNavigator& navigator);

    void SetPrompts(FolderTreePrompts prompts) { m_prompts = std::move(prompts); }

    // Opens the item's folder with the desktop's file manager; false for items without a path.
    // When no file manager can be started, says so.
    bool Open(const QModelIndex& index);
    // Asks the file manager to show the folder's properties; false for items without a path.
    // When no file manager answers, says so once the answer is in.
    bool ShowProperties(const QModelIndex& index);
    // Deletes a folder item's folder after asking: to the trash, or for good. The previous
    // sibling (else the next, else the parent) takes the selection.
    bool Delete(const QModelIndex& index, bool permanently);
    // Creates a folder below parent ("New Folder", "New Folder (2)", ... when name is empty) and
    // selects it. name receives the folder's name. Returns the new item, or an invalid index when
    // the parent has no folder or the folder cannot be created.
    QModelIndex CreateFolder(const QModelIndex& parent, QString& name);
    // Says that the folder at path could not be renamed, once the label editor has closed.
    void ReportRenameFailure(const QString& path, const QString& newName, const QString& reason);

private:
    bool Ask(const QString& title, const QString& text);
    void Tell(const QString& title, const QString& text);

    QTreeView& m_view;
    FolderTreeModel& m_model;
    FolderTreeNavigator& m_navigator;
    FolderTreePrompts m_prompts;
};
