#include "foldertree/FileTreeCtrl.h"

#include "engine/SystemFiles.h"
#include "foldertree/FolderTreeCommands.h"
#include "foldertree/FolderTreeDelegate.h"
#include "platform/SpecialFolders.h"

#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPersistentModelIndex>
#include <QTimer>
#include <utility>

CFileTreeCtrl::CFileTreeCtrl(FolderTreeModel::Sources sources, QWidget* parent)
    : QTreeView(parent),
      m_model([&] {
          const WaitCursor wait; // the model reads the top items at once
          return new FolderTreeModel(std::move(sources), this);
      }()),
      m_navigator(*this, *m_model),
      m_operations(*this, *m_model, m_navigator)
{
    // The model reads the file system when it is refreshed and when an item is expanded (by the
    // view itself, too): show the wait cursor while it does.
    connect(m_model, &FolderTreeModel::readingStarted, this, [this] {
        if (m_readingDepth++ == 0)
            m_readingCursor.emplace();
    });
    connect(m_model, &FolderTreeModel::readingFinished, this, [this] {
        if (m_readingDepth > 0 && --m_readingDepth == 0)
            m_readingCursor.reset();
    });
    setModel(m_model);
    setItemDelegate(new FolderTreeDelegate(this));
    setHeaderHidden(true);
    // Long names scroll sideways instead of being cut off.
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, &CFileTreeCtrl::OnCurrentChanged);
    connect(this, &QTreeView::collapsed, this, &CFileTreeCtrl::OnCollapsed);
    // The view fetches only when it lays out visible rows; read at once so that expansion works
    // the same for a hidden tree and for SetSelectedPath.
    connect(this, &QTreeView::expanded, m_model, &FolderTreeModel::EnsureFetched);
    connect(m_model, &FolderTreeModel::itemRenamed, this, &CFileTreeCtrl::OnItemRenamed);
    connect(m_model, &FolderTreeModel::renameFailed, &m_operations, &FolderTreeOperations::ReportRenameFailure);
    expand(m_model->DesktopIndex());
}

void CFileTreeCtrl::SetPrompts(FolderTreePrompts prompts)
{
    m_operations.SetPrompts(std::move(prompts));
}

void CFileTreeCtrl::SetLoadRunningSource(std::function<bool()> loadRunning)
{
    m_loadRunning = std::move(loadRunning);
}

void CFileTreeCtrl::RunCommand(int id)
{
    const QModelIndex selected = currentIndex();
    switch (id) {
    case ID_TREE_REFRESH: Refresh(); break;
    case ID_TREE_GO_UP: GoUp(); break;
    case ID_TREE_GO_BACK:
        if (CanGoBack())
            GoBack();
        break;
    case ID_TREE_GO_FORWARD:
        if (CanGoForward())
            GoForward();
        break;
    case ID_TREE_EXPAND: ExpandSelected(); break;
    case ID_TREE_OPEN: Open(selected); break;
    case ID_TREE_CREATE_FOLDER: {
        QString name;
        CreateFolder(selected, name);
        break;
    }
    case ID_TREE_RENAME: Rename(selected); break;
    case ID_TREE_DELETE: Delete(selected); break;
    case ID_TREE_PROPERTIES: ShowProperties(selected); break;
    default: break;
    }
}

void CFileTreeCtrl::ExpandSelected()
{
    // Not while a load runs: the tree is the load's source, and both would want the disk.
    if ((m_loadRunning && m_loadRunning()) || !currentIndex().isValid())
        return;
    const WaitCursor wait;
    ExpandAll(currentIndex());
}

void CFileTreeCtrl::Refresh()
{
    const QModelIndex current = currentIndex();
    const FolderTreeLocation location = m_navigator.LocationOf(current);
    const bool wasExpanded = current.isValid() && isExpanded(current);
    m_model->Refresh();
    m_history.Leave(); // the reset dropped the selection without a notification
    expand(m_model->DesktopIndex());
    const QModelIndex again = m_navigator.Resolve(location);
    if (!again.isValid())
        return;
    m_history.Quietly([&] { m_navigator.SelectIndex(again); });
    if (wasExpanded)
        m_navigator.ExpandIndex(again);
}

QString CFileTreeCtrl::SelectedPath() const
{
    return m_model->PathOf(currentIndex());
}

bool CFileTreeCtrl::SetSelectedPath(const QString& path, bool expandLast)
{
    return m_navigator.SetSelectedPath(path, expandLast);
}

void CFileTreeCtrl::OnCollapsed(const QModelIndex& index)
{
    // A selected descendant is about to go: the collapsed item takes the selection.
    for (QModelIndex i = currentIndex().parent(); i.isValid(); i = i.parent()) {
        if (i == index) {
            m_navigator.SelectIndex(index);
            break;
        }
    }
    m_model->ForgetChildren(index);
}

void CFileTreeCtrl::OnCurrentChanged(const QModelIndex& current, const QModelIndex&)
{
    if (!current.isValid()) {
        m_history.Leave();
        return;
    }
    const FolderTreeModel::Kind kind = m_model->KindOf(current);
    const QString path = m_model->PathOf(current);
    if (kind == FolderTreeModel::Kind::Folder && StatPath(path).kind == FileKind::Missing) {
        // The folder vanished: drop it once this notification is over, and let its parent take
        // the selection (which reports the parent's folder).
        QTimer::singleShot(0, this, [this, item = QPersistentModelIndex(current)] {
            if (!item.isValid())
                return;
            if (currentIndex() == item)
                m_navigator.SelectIndex(item.parent());
            m_model->RemoveItem(item);
        });
        return;
    }
    m_history.Visit(m_navigator.LocationOf(current));
    Q_EMIT folderSelected(path);
}

void CFileTreeCtrl::OnItemRenamed(const QModelIndex& index, const QString& oldPath, const QString& newPath)
{
    m_history.MovePaths(oldPath, newPath); // locations inside the renamed folder follow it
    bool selectionInside = false;
    for (QModelIndex i = currentIndex(); i.isValid() && !selectionInside; i = i.parent())
        selectionInside = i == index;
    Q_EMIT folderRenamed(oldPath, newPath);
    if (selectionInside)
        Q_EMIT folderSelected(SelectedPath());
}

bool CFileTreeCtrl::GoTo(const FolderTreeLocation& location)
{
    const QModelIndex item = m_navigator.Resolve(location);
    if (!item.isValid() || item == currentIndex())
        return false;
    m_navigator.SelectIndex(item);
    return true;
}

bool CFileTreeCtrl::GoBack()
{
    return m_history.Back([this](const FolderTreeLocation& location) { return GoTo(location); });
}

bool CFileTreeCtrl::GoForward()
{
    return m_history.Forward([this](const FolderTreeLocation& location) { return GoTo(location); });
}

bool CFileTreeCtrl::GoUp()
{
    const QModelIndex current = currentIndex();
    if (!current.isValid() || !current.parent().isValid())
        return false;
    m_navigator.SelectIndex(current.parent());
    return true;
}

bool CFileTreeCtrl::Open(const QModelIndex& index)
{
    return m_allowOpen && m_operations.Open(index);
}

bool CFileTreeCtrl::ShowProperties(const QModelIndex& index)
{
    return m_allowProperties && m_operations.ShowProperties(index);
}

bool CFileTreeCtrl::Rename(const QModelIndex& index)
{
    if (!m_allowRename || !index.isValid() || !(m_model->flags(index) & Qt::ItemIsEditable))
        return false;
    scrollTo(index);
    edit(index);
    if (state() != QAbstractItemView::EditingState)
        return false;
    Q_EMIT labelEditing(true);
    // The editor takes the keyboard at once, also when it opened while the tree could not take
    // the focus (a load that the selection started had disabled it until labelEditing).
    if (QWidget* editor = indexWidget(index)) {
        editor->setFocus(Qt::OtherFocusReason);
        if (auto* line = qobject_cast<QLineEdit*>(editor))
            line->selectAll();
    }
    return true;
}

void CFileTreeCtrl::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    const bool wasEditing = state() == QAbstractItemView::EditingState;
    QTreeView::closeEditor(editor, hint);
    if (wasEditing && state() != QAbstractItemView::EditingState)
        Q_EMIT labelEditing(false);
}

bool CFileTreeCtrl::Delete(const QModelIndex& index)
{
    return Delete(index, QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier));
}

bool CFileTreeCtrl::Delete(const QModelIndex& index, bool permanently)
{
    return m_allowDelete && m_operations.Delete(index, permanently);
}

QModelIndex CFileTreeCtrl::CreateFolder(const QModelIndex& parent, QString& name)
{
    if (!m_allowCreateFolder)
        return {};
    const QModelIndex item = m_operations.CreateFolder(parent, name);
    if (item.isValid())
        Rename(item);
    return item;
}

void CFileTreeCtrl::ExpandAll(const QModelIndex& index)
{
    m_navigator.ExpandAll(index);
}

bool CFileTreeCtrl::IsTreeKey(const QKeyEvent* event) const
{
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return mods == Qt::NoModifier || mods == Qt::AltModifier;
    case Qt::Key_Delete: return mods == Qt::NoModifier || mods == Qt::ShiftModifier;
    case Qt::Key_F2:
    case Qt::Key_F5:
    case Qt::Key_Backspace:
    case Qt::Key_Menu: return mods == Qt::NoModifier;
    case Qt::Key_Left:
    case Qt::Key_Right: return mods == Qt::AltModifier;
    case Qt::Key_F10: return mods == Qt::ShiftModifier;
    case Qt::Key_Asterisk: return (mods & ~Qt::ShiftModifier) == Qt::NoModifier; // Shift+8 on many layouts
    default: return false;
    }
}

bool CFileTreeCtrl::event(QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride && IsTreeKey(static_cast<QKeyEvent*>(event))) {
        event->accept(); // ours before any window shortcut
        return true;
    }
    return QTreeView::event(event);
}

void CFileTreeCtrl::keyPressEvent(QKeyEvent* event)
{
    // QTreeView's own "*" (with any modifiers) expands everything below the item on the spot,
    // following folder links and entering /proc, /sys and network mounts: ExpandAll does not.
    if (event->key() == Qt::Key_Asterisk && state() != QAbstractItemView::EditingState) {
        ExpandAll(currentIndex());
        event->accept();
        return;
    }
    if (!IsTreeKey(event) || state() == QAbstractItemView::EditingState) {
        QTreeView::keyPressEvent(event);
        return;
    }
    const QModelIndex current = currentIndex();
    const bool alt = event->modifiers().testFlag(Qt::AltModifier);
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (alt)
            ShowProperties(current);
        else
            Open(current);
        break;
    case Qt::Key_Delete: Delete(current, event->modifiers().testFlag(Qt::ShiftModifier)); break;
    case Qt::Key_F2: Rename(current); break;
    case Qt::Key_F5: Refresh(); break;
    case Qt::Key_Backspace: GoUp(); break;
    case Qt::Key_Left: GoBack(); break;
    case Qt::Key_Right: GoForward(); break;
    default: break; // Shift+F10 and the menu key: no menu from the keyboard
    }
    event->accept();
}

void CFileTreeCtrl::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::RightButton) {
        QTreeView::mousePressEvent(event);
        return;
    }
    const QModelIndex item = indexAt(event->position().toPoint());
    if (item.isValid())
        m_navigator.SelectIndex(item);
    else
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::Clear);
    event->accept();
    // The menu comes from the press itself: the selection may have started a load that
    // disabled the tree, and a disabled tree gets no context-menu event.
    Q_EMIT contextMenuRequested(event->globalPosition().toPoint());
}

void CFileTreeCtrl::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTreeView::mouseDoubleClickEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    const QModelIndex item = indexAt(event->position().toPoint());
    // Folders with sub-folders expand and collapse; the others open.
    if (item.isValid() && item == currentIndex() && !m_model->hasChildren(item))
        Open(item);
}

void CFileTreeCtrl::contextMenuEvent(QContextMenuEvent* event)
{
    // The right button's press has shown the menu already; the keyboard opens none.
    event->accept();
}
