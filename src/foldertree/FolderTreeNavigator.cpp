#include "foldertree/FolderTreeNavigator.h"

#include "engine/SystemFiles.h"
#include "foldertree/FolderTreeModel.h"
#include "platform/MountTable.h"
#include "platform/SpecialFolders.h"
#include "widgets/WaitCursor.h"

#include <QDir>
#include <QPersistentModelIndex>
#include <QTreeView>
#include <optional>
#include <vector>

namespace {

// The device of the folder, or nullopt when it cannot be read (or there is no path).
std::optional<quint64> DeviceOf(const QString& path)
{
    const FileStatus status = StatPath(path);
    if (status.kind == FileKind::Missing)
        return std::nullopt;
    return status.device;
}

// The path of name inside folder.
QString ChildPath(const QString& folder, const QString& name)
{
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

} // namespace

void FolderTreeNavigator::SelectIndex(const QModelIndex& index)
{
    m_view.setCurrentIndex(index);
    m_view.scrollTo(index);
}

void FolderTreeNavigator::ExpandIndex(const QModelIndex& index)
{
    m_model.EnsureFetched(index);
    m_view.expand(index);
}

bool FolderTreeNavigator::SetSelectedPath(const QString& rawPath, bool expandLast)
{
    if (rawPath.isEmpty())
        return false;
    const QString path = QDir::cleanPath(rawPath);
    QModelIndex current;
    QString base; // the folder of the starting item
    const QString desktop = m_model.DesktopPath();
    const QString home = m_model.HomePath();
    bool startIsDrive = false;
    if (!desktop.isEmpty() && PathHasPrefix(path, desktop)) {
        current = m_model.DesktopIndex();
        base = desktop;
        if (path == desktop)
            m_view.collapse(current); // forgets the children; the next expansion reads them again
        else
            ExpandIndex(current);
    } else if (!home.isEmpty() && PathHasPrefix(path, home)) {
        current = m_model.HomeIndex();
        base = home;
        ExpandIndex(current);
    } else {
        const MountEntry* mount = FindMountFor(m_model.Mounts(), path);
        if (!mount)
            return false;
        const QModelIndex computer = m_model.ComputerIndex();
        ExpandIndex(computer);
        current = m_model.DriveIndex(mount->mountPoint);
        base = mount->mountPoint;
        startIsDrive = true;
    }
    if (!current.isValid())
        return false;

    const QString rest = path.size() > base.size() ? path.mid(base == QLatin1String("/") ? 1 : base.size() + 1)
                                                   : QString();
    QStringList parts = rest.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    const QString last = parts.isEmpty() ? QString() : parts.takeLast();
    if (startIsDrive && !last.isEmpty()) {
        SelectIndex(current);
        ExpandIndex(current);
    }
    // Each folder along the way is selected and expanded, as a click would do. Folders are
    // looked up by path: a special item (Computer, Network, the home item) shares its name
    // with a folder of the Desktop, never its path.
    const auto child = [&](const QString& name) {
        m_model.EnsureFetched(current);
        return m_model.FindChildByKey(current, ChildPath(m_model.PathOf(current), name));
    };
    for (const QString& part : parts) {
        const QModelIndex next = child(part);
        if (!next.isValid())
            return false;
        current = next;
        SelectIndex(current);
        ExpandIndex(current);
    }
    bool found = true;
    if (!last.isEmpty()) {
        const QModelIndex next = child(last);
        if (next.isValid())
            current = next;
        else
            found = false;
    }
    SelectIndex(current);
    if (found && expandLast)
        ExpandIndex(current);
    return found;
}

FolderTreeLocation FolderTreeNavigator::LocationOf(const QModelIndex& index) const
{
    FolderTreeLocation location;
    for (QModelIndex i = index; i.isValid(); i = i.parent())
        location.prepend(m_model.KeyOf(i));
    return location;
}

QModelIndex FolderTreeNavigator::Resolve(const FolderTreeLocation& location)
{
    QModelIndex current;
    for (qsizetype i = 0; i < location.size(); ++i) {
        if (current.isValid())
            ExpandIndex(current);
        current = m_model.FindChildByKey(current, location[i]);
        if (!current.isValid())
            return {};
    }
    return current;
}

void FolderTreeNavigator::ExpandAll(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    const WaitCursor wait;
    m_view.setUpdatesEnabled(false);
    struct Pending {
        QPersistentModelIndex item;
        std::optional<quint64> device;
    };
    std::vector<Pending> pending{{QPersistentModelIndex(index), DeviceOf(m_model.PathOf(index))}};
    while (!pending.empty()) {
        const Pending next = pending.back();
        pending.pop_back();
        if (!next.item.isValid() || !m_model.hasChildren(next.item))
            continue;
        ExpandIndex(next.item);
        // Pushed in reverse, so that the children are expanded in order.
        for (int row = m_model.rowCount(next.item) - 1; row >= 0; --row) {
            const QModelIndex child = m_model.index(row, 0, next.item);
            if (child.data(FolderTreeModel::SymLinkRole).toBool())
                continue;
            // Into a network mount: another file system, known without asking the server.
            if (m_model.IsOnNetwork(child) && !m_model.IsOnNetwork(next.item))
                continue;
            const std::optional<quint64> device = DeviceOf(m_model.PathOf(child));
            if (next.device && device && *device != *next.device)
                continue; // a mount point: another file system
            pending.push_back({QPersistentModelIndex(child), device});
        }
    }
    m_view.setUpdatesEnabled(true);
}
