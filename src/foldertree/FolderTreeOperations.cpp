/*
 * Carries out the folder tree's disk operations on its items and reports the outcome through the
 * prompts, or through message boxes over the view's window when no prompts are set. Each operation
 * reads the item's path from the model, calls the platform shell operation, and then updates the
 * tree. Delete moves the selection to a neighbour before the model removes the item. CreateFolder
 * reads the parent before inserting the new item. A report that arrives late is dropped once this
 * object is gone: a QPointer guards one, the timer's context object the other.
 */
#include "foldertree/FolderTreeOperations.h"

#include "engine/FileNameCodec.h"
#include "engine/SystemFiles.h"
#include "foldertree/FolderTreeModel.h"
#include "foldertree/FolderTreeNavigator.h"
#include "platform/ShellOperations.h"
#include "widgets/DesktopOpen.h"
#include "widgets/MessageBoxes.h"
#include "widgets/WaitCursor.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QTimer>
#include <QTreeView>
#include <utility>

namespace {

// The last component of a path (plain string work: it may hold escaped bytes).
QString LastName(const QString& path)
{
    // With no slash, lastIndexOf gives -1 and the whole path is returned; "/a/b" gives "b", and a
    // trailing slash gives an empty name.
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

} // namespace

FolderTreeOperations::FolderTreeOperations(QTreeView& view, FolderTreeModel& model, FolderTreeNavigator& navigator)
    : m_view(view), m_model(model), m_navigator(navigator)
{
}

bool FolderTreeOperations::Ask(const QString& title, const QString& text)
{
    if (m_prompts.ask)
        return m_prompts.ask(title, text);
    return ShowMessageBox(m_view.window(), QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No, title,
                          QMessageBox::No) == QMessageBox::Yes;
}

void FolderTreeOperations::Tell(const QString& title, const QString& text)
{
    if (m_prompts.tell)
        m_prompts.tell(title, text);
    else
        ShowMessageBox(m_view.window(), QMessageBox::Warning, text, QMessageBox::Ok, title);
}

bool FolderTreeOperations::Open(const QModelIndex& index)
{
    const QString path = m_model.PathOf(index);
    // Computer and Network carry no path, so they cannot be opened.
    if (path.isEmpty())
        return false;
    if (OpenWithDesktop(path))
        return true;
    Tell(QCoreApplication::translate("FolderTreeOperations", "Open Folder"), UnableToOpenText(DisplayFileName(path)));
    return false;
}

bool FolderTreeOperations::ShowProperties(const QModelIndex& index)
{
    const QString path = m_model.PathOf(index);
    if (path.isEmpty())
        return false;
    ::ShowProperties({path}, [operations = QPointer<FolderTreeOperations>(this), path](const QString& reason) {
        if (operations)
            operations->Tell(QCoreApplication::translate("FolderTreeOperations", "Folder Properties"),
                             UnableToShowPropertiesText({path}, reason));
    });
    return true;
}

bool FolderTreeOperations::Delete(const QModelIndex& index, bool permanently)
{
    // Only Kind::Folder items are deleted; the Desktop, home, drives and network places are
    // refused.
    if (!index.isValid() || m_model.KindOf(index) != FolderTreeModel::Kind::Folder)
        return false;
    // The questions below run a modal loop in which the tree may be rebuilt; the persistent index
    // is checked at the line below once they are over.
    const QPersistentModelIndex item(index);
    const QString path = m_model.PathOf(index);
    const QString name = DisplayFileName(LastName(path));
    const QString title = QCoreApplication::translate("FolderTreeOperations", "Delete Folder");
    if (permanently) {
        if (!Ask(title, QCoreApplication::translate(
                            "FolderTreeOperations",
                            "Do you want to delete the folder \"%1\" and everything in it for good?\n\n"
                            "This cannot be undone.")
                            .arg(name)))
            return false;
    } else if (!Ask(title,
                    QCoreApplication::translate("FolderTreeOperations",
                                                "Do you want to move the folder \"%1\" and everything in it to the "
                                                "Trash?")
                        .arg(name))) {
        return false;
    }

    ShellResult result;
    {
        // The wait cursor is scoped to the shell call, so the questions that follow show the
        // normal cursor.
        const WaitCursor wait;
        result = permanently ? DeletePermanently(path) : MoveToTrash(path);
    }
    const bool noTrash = result.error == ShellError::TrashUnavailable || result.error == ShellError::UnsupportedName;
    // Only a trash request falls back: when the trash cannot take the folder, the user is offered
    // permanent deletion instead.
    if (!permanently && noTrash) {
        const QString question =
            result.error == ShellError::TrashUnavailable
                ? QCoreApplication::translate("FolderTreeOperations",
                                              "The folder \"%1\" cannot be moved to the Trash from here.\n\n"
                                              "Do you want to delete it for good instead?")
                      .arg(name)
                : QCoreApplication::translate("FolderTreeOperations",
                                              "The folder \"%1\" cannot be moved to the Trash: %2.\n\n"
                                              "Do you want to delete it for good instead?")
                      .arg(name, ShellErrorText(result));
        if (Ask(title, question)) {
            const WaitCursor wait;
            result = DeletePermanently(path);
        }
    }
    if (!item.isValid())
        return result.Ok(); // the tree was rebuilt while a question was open
    if (!result.Ok()) {
        // These two errors remain in result only when the offer to delete for good was declined,
        // so no second message follows.
        if (result.error != ShellError::TrashUnavailable && result.error != ShellError::UnsupportedName)
            Tell(title,
                 QCoreApplication::translate("FolderTreeOperations", "The folder \"%1\" could not be deleted: %2.")
                     .arg(name, ShellErrorText(result)));
        // A folder that is gone after all (deleted meanwhile) still loses its item below.
        if (NameTaken(path)) {
            // Collapsing makes the model forget the children, so the next expansion lists what
            // survived.
            if (m_view.isExpanded(item))
                m_view.collapse(item); // a partial delete: read what is left on the next expansion
            return false;
        }
    }

    const QModelIndex parent = item.parent();
    // Example: deleting row 2 selects row 1; deleting row 0 selects row 1 (row 0 once the removal
    // is done); an only child hands the selection to its parent.
    QModelIndex next = item.sibling(item.row() - 1, 0);
    if (!next.isValid())
        next = item.sibling(item.row() + 1, 0);
    if (!next.isValid())
        next = parent;
    // Select first, so that the removal does not move the selection a second time.
    m_navigator.SelectIndex(next);
    // The parent loses its expand button only when no child is left.
    m_model.RemoveItem(item);
    return result.Ok();
}

QModelIndex FolderTreeOperations::CreateFolder(const QModelIndex& parent, QString& name)
{
    if (!parent.isValid())
        return {};
    const FolderTreeModel::Kind kind = m_model.KindOf(parent);
    // Nothing is created below Network or a network place, even when the place has a path.
    if (kind == FolderTreeModel::Kind::Network || kind == FolderTreeModel::Kind::NetworkPlace)
        return {};
    const QString parentPath = m_model.PathOf(parent);
    // A drive whose medium is gone, or a folder that has vanished, fails the check and gets no new
    // folder.
    if (parentPath.isEmpty() || StatPath(parentPath).kind != FileKind::Folder)
        return {};
    const ShellResult result = name.isEmpty() ? CreateUniqueFolder(parentPath) : CreateNamedFolder(parentPath, name);
    if (!result.Ok())
        return {};
    // name receives the name actually made, such as "New Folder (2)" when the first name was
    // taken.
    name = LastName(result.path);
    // The persistent index keeps the parent valid across the read and the insertion, which change
    // the model's rows.
    const QPersistentModelIndex parentItem(parent);
    m_navigator.ExpandIndex(parentItem);
    // Reading the parent may already have listed the new folder; InsertFolder then returns it.
    const QModelIndex item = m_model.InsertFolder(parentItem, result.path);
    if (!item.isValid())
        return {};
    // Expanded once more: a parent with no sub-folders before the insertion had nothing to open
    // until the new item existed.
    m_view.expand(parentItem);
    m_navigator.SelectIndex(item);
    return item;
}

void FolderTreeOperations::ReportRenameFailure(const QString& path, const QString& newName, const QString& reason)
{
    // The editor is still closing: report once it has.
    QTimer::singleShot(0, this, [this, path, newName, reason] {
        Tell(QCoreApplication::translate("FolderTreeOperations", "Rename Folder"),
             QCoreApplication::translate("FolderTreeOperations", "\"%1\" cannot be renamed to \"%2\": %3.")
                 .arg(DisplayFileName(LastName(path)), newName, reason));
    });
}
