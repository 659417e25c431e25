/*
 * Builds the folder tree lazily from the file system. A hidden root holds one Desktop node, whose
 * children are Home, Computer, Network and the desktop folder's subfolders; Computer lists the
 * mount table as drives, Network lists network mounts, and other nodes list their subfolders. Each
 * Node owns its children through unique_ptrs, and every index carries a raw Node pointer. Children
 * are read in fetchMore on first expansion and dropped by ForgetChildren; each read is bracketed
 * by readingStarted and readingFinished, and m_changing keeps canFetchMore false during structural
 * changes. Renames go through setData to RenameItem, which rewrites the paths below and emits
 * itemRenamed.
 */
#include "foldertree/FolderTreeModel.h"

#include "engine/FileNameCodec.h"
#include "engine/SystemFiles.h"
#include "platform/FileAttributes.h"
#include "platform/FolderListing.h"
#include "platform/SpecialFolders.h"
#include "platform/WinColor.h"

#include <QCoreApplication>
#include <QDir>
#include <QPersistentModelIndex>
#include <QStandardPaths>
#include <QTimer>
#include <algorithm>

namespace {

constexpr std::uint32_t kCompressedColour = 0x00FF0000; // blue
constexpr std::uint32_t kEncryptedColour = 0x000000FF;  // red

// Sort rank used by Less: Home, Computer and Network come before every other kind, in that order,
// whatever their names.
int KindRank(FolderTreeModel::Kind kind)
{
    switch (kind) {
    case FolderTreeModel::Kind::Home: return 0;
    case FolderTreeModel::Kind::Computer: return 1;
    case FolderTreeModel::Kind::Network: return 2;
    default: return 3;
    }
}

QString CleanDir(const QString& path)
{
    // An empty path stays empty, which callers read as no folder: no Home item, no desktop
    // listing.
    if (path.isEmpty())
        return {};
    return QDir::cleanPath(path);
}

QString HomeItemName()
{
    const QString login = UserLoginName();
    // Falls back to the translated word "Home" when no login name is known.
    return login.isEmpty() ? QCoreApplication::translate("FolderTreeModel", "Home") : login;
}

// The key of an item without a path; paths start with "/", so none equals it.
QString KindKey(FolderTreeModel::Kind kind)
{
    // A kind whose int value is 3 gets the key "::3".
    return QStringLiteral("::%1").arg(int(kind));
}

// The last component of a path (plain string work: it may hold escaped bytes).
QString LastName(const QString& path)
{
    // With no slash, lastIndexOf gives -1 and the whole string is returned; "/a/b" gives "b".
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QIcon DriveIcon(DriveType type)
{
    switch (type) {
    case DriveType::Removable: return QIcon::fromTheme(QStringLiteral("drive-removable-media"));
    case DriveType::CdRom: return QIcon::fromTheme(QStringLiteral("media-optical"));
    case DriveType::Network: return QIcon::fromTheme(QStringLiteral("folder-remote"));
    case DriveType::Fixed: break;
    }
    return QIcon::fromTheme(QStringLiteral("drive-harddisk"));
}

} // namespace

// Announces a read of the file system for its lifetime.
class FolderTreeModel::Reading {
public:
    // Built on the stack, so readingFinished follows readingStarted even on an early return;
    // nested reads give nested pairs.
    explicit Reading(FolderTreeModel* model) : m_model(model) { Q_EMIT m_model->readingStarted(); }
    ~Reading() { Q_EMIT m_model->readingFinished(); }
    Reading(const Reading&) = delete;
    Reading& operator=(const Reading&) = delete;

private:
    FolderTreeModel* m_model;
};

// One tree item. path is empty for the root, Computer and Network, and for Desktop when there is
// no desktop folder; fetched says the children were read; mayHaveChildren decides the expand
// button until they are.
struct FolderTreeModel::Node {
    Kind kind = Kind::Folder;
    QString path;
    QString displayName; // compared by lookups; the real name, escaped bytes and all
    QString text;        // shown: escaped bytes as U+FFFD
    QIcon icon;
    DriveType driveType = DriveType::Fixed;
    bool onNetwork = false;
    bool mayHaveChildren = true;
    bool fetched = false;
    bool compressed = false;
    bool encrypted = false;
    bool symLink = false;
    bool shared = false;
    Node* parent = nullptr;
    std::vector<std::unique_ptr<Node>> children;

    // Linear search among the parent's children; it needs a parent, so it is never called on the
    // root, and it gives -1 when the node is not among them.
    int Row() const
    {
        const auto& siblings = parent->children;
        for (size_t i = 0; i < siblings.size(); ++i)
            if (siblings[i].get() == this)
                return int(i);
        return -1;
    }
};

FolderTreeModel::FolderTreeModel(Sources sources, QObject* parent)
    : QAbstractItemModel(parent), m_sources(std::move(sources))
{
    // Builds the Desktop level at once, so the model has rows before any view is attached.
    Refresh();
}

FolderTreeModel::~FolderTreeModel() = default;

void FolderTreeModel::ReadSources()
{
    // Each source set in Sources replaces the system read; an injected mount table also makes
    // MediumPresent skip its live check.
    m_mounts = m_sources.mounts ? *m_sources.mounts : ReadMountTable();
    m_homePath = CleanDir(m_sources.homePath ? *m_sources.homePath : HomeFolder());
    QString desktop = CleanDir(m_sources.desktopPath ? *m_sources.desktopPath : DesktopFolder());
    // A desktop that is the home folder itself (XDG_DESKTOP_DIR=$HOME) would list the home
    // folder's children twice and catch every home path; a missing one has nothing to show.
    if (desktop == m_homePath || StatPath(desktop).kind != FileKind::Folder)
        desktop.clear();
    m_desktopPath = desktop;
    m_shares = ShareList::Read(m_sources.usershareFolder ? *m_sources.usershareFolder
                                                         : ShareList::DefaultUsershareFolder());
}

// Rebuilds from scratch inside a model reset: only the Desktop's own children are read, so every
// deeper node starts unfetched and is read again on expansion.
void FolderTreeModel::Refresh()
{
    const Reading reading(this);
    // Icons are taken from the theme again on each refresh, before MakeFolderNode hands them out.
    m_folderIcon = QIcon::fromTheme(QStringLiteral("folder"));
    m_folderLinkIcon = QIcon::fromTheme(QStringLiteral("folder-link"), m_folderIcon);
    // Keeps canFetchMore false until the reset ends, so a view's fetch request cannot read into
    // the tree being replaced.
    m_changing = true;
    beginResetModel();
    ReadSources();
    m_root = std::make_unique<Node>();
    m_root->fetched = true;
    auto desktop = std::make_unique<Node>();
    desktop->kind = Kind::Desktop;
    desktop->path = m_desktopPath;
    desktop->displayName = desktop->text = QStandardPaths::displayName(QStandardPaths::DesktopLocation);
    desktop->icon = QIcon::fromTheme(QStringLiteral("user-desktop"));
    desktop->parent = m_root.get();
    std::vector<std::unique_ptr<Node>> children;
    ReadChildren(desktop.get(), children);
    for (auto& child : children)
        child->parent = desktop.get();
    desktop->children = std::move(children);
    desktop->fetched = true;
    m_root->children.push_back(std::move(desktop));
    endResetModel();
    m_changing = false;
}

bool FolderTreeModel::OnNetworkMount(const QString& path) const
{
    const MountEntry* mount = FindMountFor(m_mounts, path);
    return mount && mount->type == DriveType::Network;
}

bool FolderTreeModel::MediumPresent(const QString& mountPoint) const
{
    if (!CanEnterFolder(mountPoint))
        return false;
    // An injected mount table is taken as it is, without the live re-read.
    if (m_sources.mounts)
        return true;
    // Live: an ejected medium's mount point is left behind as an empty folder.
    const std::vector<MountEntry> live = ReadMountTable();
    return std::any_of(live.begin(), live.end(), [&](const MountEntry& m) { return m.mountPoint == mountPoint; });
}

bool FolderTreeModel::HasSubFolders(const QString& path) const
{
    return HasSubFolder(path, [this](const QString& p) { return OnNetworkMount(p); });
}

std::unique_ptr<FolderTreeModel::Node> FolderTreeModel::MakeFolderNode(Node* parent, const QString& path,
                                                                       const SubFolder& entry) const
{
    auto node = std::make_unique<Node>();
    node->kind = Kind::Folder;
    node->path = path;
    node->displayName = entry.name;
    node->text = DisplayFileName(entry.name);
    node->parent = parent;
    // A link into a network mount counts as network too: its target is never looked at here.
    node->onNetwork = entry.onNetwork || OnNetworkMount(path);
    const FileAttributes attributes = ReadFileAttributes(path, node->onNetwork);
    node->compressed = attributes.compressed;
    node->encrypted = attributes.encrypted;
    node->symLink = entry.symLink;
    node->shared = m_shares.IsShared(path);
    node->icon = node->symLink ? m_folderLinkIcon : m_folderIcon;
    // Network folders keep their expand button without a scan; others are probed with
    // HasSubFolders, so a folder without subfolders shows no button before it is ever expanded.
    node->mayHaveChildren = node->onNetwork || HasSubFolders(path);
    return node;
}

// Returns false only when a folder-like node's path is no longer a folder, or cannot be listed and
// is gone; Computer and Network always succeed. On false, fetchMore removes the item.
bool FolderTreeModel::ReadChildren(Node* node, std::vector<std::unique_ptr<Node>>& out) const
{
    switch (node->kind) {
    case Kind::Desktop: return ReadDesktop(node, out);
    case Kind::Computer: ReadDrives(node, out); return true;
    case Kind::Network: ReadNetworkPlaces(node, out); return true;
    default: return ReadFolder(node, out);
    }
}

bool FolderTreeModel::ReadDesktop(Node* node, std::vector<std::unique_ptr<Node>>& out) const
{
    const auto special = [&](Kind kind, const QString& path, const QString& name, const char* icon) {
        auto child = std::make_unique<Node>();
        child->kind = kind;
        child->path = path;
        child->displayName = child->text = name;
        child->icon = QIcon::fromTheme(QString::fromLatin1(icon));
        child->parent = node;
        out.push_back(std::move(child));
    };
    // With no home path the Home item is left out. ReadSubFolders later sorts all of out, these
    // items included; KindRank keeps Home, Computer and Network first in that order, so even a
    // folder named "Computer" sorts after them.
    if (!m_homePath.isEmpty())
        special(Kind::Home, m_homePath, HomeItemName(), "user-home");
    special(Kind::Computer, {}, QCoreApplication::translate("FolderTreeModel", "Computer"), "computer");
    special(Kind::Network, {}, QCoreApplication::translate("FolderTreeModel", "Network"), "network-workgroup");
    // Without a desktop folder the special items stand alone, already in sibling order.
    return m_desktopPath.isEmpty() || ReadSubFolders(node, m_desktopPath, out);
}

void FolderTreeModel::ReadDrives(Node* node, std::vector<std::unique_ptr<Node>>& out) const
{
    // In mount-table order: "/" first, then by mount point.
    for (const MountEntry& mount : m_mounts) {
        auto child = std::make_unique<Node>();
        child->kind = Kind::Drive;
        // path and displayName are both the mount point, so FindChild and DriveIndex match drives
        // by it, while the text shows DriveDisplayName.
        child->path = child->displayName = mount.mountPoint;
        child->text = DisplayFileName(DriveDisplayName(mount));
        child->driveType = mount.type;
        child->icon = DriveIcon(mount.type);
        child->onNetwork = mount.type == DriveType::Network;
        child->shared = m_shares.IsShared(mount.mountPoint);
        child->parent = node;
        // Removable media and network mounts keep their button without being read.
        child->mayHaveChildren = mount.type != DriveType::Fixed || HasSubFolders(mount.mountPoint);
        out.push_back(std::move(child));
    }
}

void FolderTreeModel::ReadNetworkPlaces(Node* node, std::vector<std::unique_ptr<Node>>& out) const
{
    // A gvfs root gives one place per GvfsPlaces entry, named by its last component; any other
    // network mount gives itself under its drive name. Places keep mayHaveChildren at its default,
    // so they show a button until read.
    for (const MountEntry& mount : m_mounts) {
        if (mount.type != DriveType::Network)
            continue;
        const auto place = [&](const QString& path, const QString& name) {
            auto child = std::make_unique<Node>();
            child->kind = Kind::NetworkPlace;
            child->path = path;
            child->displayName = name;
            child->text = DisplayFileName(name);
            child->icon = QIcon::fromTheme(QStringLiteral("folder-remote"));
            child->onNetwork = true;
            child->parent = node;
            out.push_back(std::move(child));
        };
        if (mount.gvfsRoot) {
            for (const QString& path : GvfsPlaces(mount.mountPoint))
                place(path, LastName(path));
        } else {
            place(mount.mountPoint, DriveDisplayName(mount));
        }
    }
}

bool FolderTreeModel::ReadFolder(Node* node, std::vector<std::unique_ptr<Node>>& out) const
{
    const QString folder = node->path;
    // A node without a path has nothing to list and counts as read.
    if (folder.isEmpty())
        return true;
    if (node->kind == Kind::Drive && (node->driveType == DriveType::Removable || node->driveType == DriveType::CdRom) &&
        !MediumPresent(folder))
        return true; // no medium: nothing to list, and the button goes
    // A vanished or replaced folder: false makes fetchMore remove the item.
    if (StatPath(folder).kind != FileKind::Folder)
        return false;
    return ReadSubFolders(node, folder, out);
}

bool FolderTreeModel::ReadSubFolders(Node* node, const QString& folder, std::vector<std::unique_ptr<Node>>& out) const
{
    const auto subFolders = ListSubFolders(folder, [this](const QString& p) { return OnNetworkMount(p); });
    if (!subFolders)
        return StatPath(folder).kind == FileKind::Folder; // unreadable (no permission) but there: no children
    // "/" plus "usr" must give "/usr", not "//usr"; "/mnt" with "usb" gives "/mnt/usb".
    const QString base = folder == QLatin1String("/") ? folder : folder + QLatin1Char('/');
    out.reserve(out.size() + subFolders->size());
    for (const SubFolder& entry : *subFolders)
        out.push_back(MakeFolderNode(node, base + entry.name, entry));
    // Sorts everything in out, including entries the caller put there first (the Desktop's special
    // items).
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
        return Less(a->kind, a->displayName, b->kind, b->displayName);
    });
    return true;
}

// Rank comes first, then names ignoring case, then names with case, so the order is fixed. "docs"
// and "Docs" tie ignoring case; the case-sensitive compare then puts "Docs" first, because 'D' is
// below 'd'.
bool FolderTreeModel::Less(Kind kindA, const QString& nameA, Kind kindB, const QString& nameB)
{
    const int rankA = KindRank(kindA);
    const int rankB = KindRank(kindB);
    if (rankA != rankB)
        return rankA < rankB;
    const int folded = QString::compare(nameA, nameB, Qt::CaseInsensitive);
    if (folded != 0)
        return folded < 0;
    return QString::compare(nameA, nameB, Qt::CaseSensitive) < 0;
}

FolderTreeModel::Node* FolderTreeModel::NodeOf(const QModelIndex& index) const
{
    // An invalid index means the hidden root, so top-level calls see its single Desktop child.
    return index.isValid() ? static_cast<Node*>(index.internalPointer()) : m_root.get();
}

QModelIndex FolderTreeModel::IndexOf(const Node* node) const
{
    if (!node || node == m_root.get())
        return {};
    return createIndex(node->Row(), 0, const_cast<Node*>(node));
}

QModelIndex FolderTreeModel::DesktopIndex() const
{
    return index(0, 0);
}

namespace {
QModelIndex ChildOfKind(const QAbstractItemModel& model, const QModelIndex& parent, int kind)
{
    // Scans only the children already read, comparing KindRole; the result is invalid when none
    // matches.
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex child = model.index(row, 0, parent);
        if (child.data(FolderTreeModel::KindRole).toInt() == kind)
            return child;
    }
    return {};
}
} // namespace

QModelIndex FolderTreeModel::HomeIndex() const
{
    return ChildOfKind(*this, DesktopIndex(), int(Kind::Home));
}

QModelIndex FolderTreeModel::ComputerIndex() const
{
    return ChildOfKind(*this, DesktopIndex(), int(Kind::Computer));
}

QModelIndex FolderTreeModel::NetworkIndex() const
{
    return ChildOfKind(*this, DesktopIndex(), int(Kind::Network));
}

QString FolderTreeModel::PathOf(const QModelIndex& index) const
{
    // Empty for an invalid index and for pathless items such as Computer and Network.
    return index.isValid() ? NodeOf(index)->path : QString();
}

FolderTreeModel::Kind FolderTreeModel::KindOf(const QModelIndex& index) const
{
    return NodeOf(index)->kind;
}

QModelIndex FolderTreeModel::FindChild(const QModelIndex& parent, const QString& name) const
{
    // Searches only children already read, comparing the raw displayName exactly; only Folder,
    // Drive and NetworkPlace count, so the special items never match.
    const Node* node = NodeOf(parent);
    for (const auto& child : node->children) {
        const bool folder = child->kind == Kind::Folder || child->kind == Kind::Drive ||
                            child->kind == Kind::NetworkPlace;
        if (folder && child->displayName == name)
            return IndexOf(child.get());
    }
    return {};
}

QString FolderTreeModel::KeyOf(const QModelIndex& index) const
{
    if (!index.isValid())
        return {};
    const Node* node = NodeOf(index);
    // Pathless items get KindKey, so Computer and Network still have a key that survives a
    // Refresh.
    return node->path.isEmpty() ? KindKey(node->kind) : node->path;
}

QModelIndex FolderTreeModel::FindChildByKey(const QModelIndex& parent, const QString& key) const
{
    if (key.isEmpty())
        return {};
    const Node* node = NodeOf(parent);
    for (const auto& child : node->children) {
        // Mirrors KeyOf: pathless children compare by KindKey, others by path.
        if (child->path.isEmpty() ? KindKey(child->kind) == key : child->path == key)
            return IndexOf(child.get());
    }
    return {};
}

QModelIndex FolderTreeModel::DriveIndex(const QString& mountPoint) const
{
    const Node* computer = NodeOf(ComputerIndex());
    // Without a Computer item, NodeOf falls back to the root, which must not be searched.
    if (computer == m_root.get())
        return {};
    for (const auto& child : computer->children)
        if (child->kind == Kind::Drive && child->path == mountPoint)
            return IndexOf(child.get());
    return {};
}

bool FolderTreeModel::IsOnNetwork(const QModelIndex& index) const
{
    return NodeOf(index)->onNetwork;
}

bool FolderTreeModel::IsFetched(const QModelIndex& index) const
{
    return NodeOf(index)->fetched;
}

void FolderTreeModel::EnsureFetched(const QModelIndex& index)
{
    // Does nothing for a node already read, one that cannot have children, the root, or while the
    // model changes.
    if (canFetchMore(index))
        fetchMore(index);
}

void FolderTreeModel::ForgetChildren(const QModelIndex& index)
{
    Node* node = NodeOf(index);
    if (!index.isValid() || !node->fetched)
        return;
    if (!node->children.empty()) {
        m_changing = true;
        beginRemoveRows(index, 0, int(node->children.size()) - 1);
        node->children.clear();
        endRemoveRows();
        m_changing = false;
        node->mayHaveChildren = true; // it had children: keep the button
    }
    // A node read as empty keeps the mayHaveChildren that fetchMore set to false, so it comes back
    // without a button.
    node->fetched = false;
}

void FolderTreeModel::RemoveItem(const QModelIndex& index)
{
    if (!index.isValid() || NodeOf(index)->kind == Kind::Desktop)
        return;
    Node* node = NodeOf(index);
    Node* parentNode = node->parent;
    const int row = node->Row();
    m_changing = true;
    beginRemoveRows(index.parent(), row, row);
    parentNode->children.erase(parentNode->children.begin() + row);
    endRemoveRows();
    m_changing = false;
    // A parent left without children loses its expand button; dataChanged makes the view redraw
    // it.
    if (parentNode->children.empty() && parentNode != m_root.get()) {
        parentNode->mayHaveChildren = false;
        const QModelIndex parentIndex = IndexOf(parentNode);
        Q_EMIT dataChanged(parentIndex, parentIndex);
    }
}

QModelIndex FolderTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    // Only column 0 exists; rows past the children already read give an invalid index.
    if (column != 0 || row < 0)
        return {};
    const Node* node = NodeOf(parent);
    if (row >= int(node->children.size()))
        return {};
    return createIndex(row, 0, node->children[size_t(row)].get());
}

QModelIndex FolderTreeModel::parent(const QModelIndex& child) const
{
    if (!child.isValid())
        return {};
    return IndexOf(NodeOf(child)->parent);
}

int FolderTreeModel::rowCount(const QModelIndex& parent) const
{
    // Counts only children already read: an unread folder has 0 rows while hasChildren may be
    // true.
    if (parent.column() > 0)
        return 0;
    return int(NodeOf(parent)->children.size());
}

int FolderTreeModel::columnCount(const QModelIndex&) const
{
    return 1;
}

QVariant FolderTreeModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const Node* node = NodeOf(index);
    switch (role) {
    case Qt::DisplayRole: return node->text;
    // The editor starts from the shown form of the real name, which setData compares against to
    // spot an unchanged label.
    case Qt::EditRole: return DisplayFileName(node->displayName);
    case Qt::ToolTipRole: return node->path.isEmpty() ? QVariant() : QVariant(DisplayFileName(node->path));
    case Qt::DecorationRole: return node->icon;
    case Qt::ForegroundRole:
        // The style draws selected items in the highlight colour, which gives the exception for
        // the selected item without further code.
        if (node->compressed)
            return FromWinColor(kCompressedColour);
        if (node->encrypted)
            return FromWinColor(kEncryptedColour);
        return {};
    case PathRole: return node->path;
    case KindRole: return int(node->kind);
    case DisplayNameRole: return node->displayName;
    case DriveTypeRole: return node->kind == Kind::Drive ? QVariant(int(node->driveType)) : QVariant();
    case SymLinkRole: return node->symLink;
    case SharedRole: return node->shared;
    default: return {};
    }
}

bool FolderTreeModel::hasChildren(const QModelIndex& parent) const
{
    if (parent.column() > 0)
        return false;
    const Node* node = NodeOf(parent);
    // A folder whose probe found subfolders is unread with mayHaveChildren set, so this is true
    // and the view shows a button; once fetchMore finds it empty, it turns false.
    return !node->children.empty() || (!node->fetched && node->mayHaveChildren);
}

bool FolderTreeModel::canFetchMore(const QModelIndex& parent) const
{
    // The root is never fetched here (Refresh reads it), and nothing is read while m_changing is
    // set.
    if (!parent.isValid() || m_changing)
        return false;
    const Node* node = NodeOf(parent);
    return !node->fetched && node->mayHaveChildren;
}

void FolderTreeModel::fetchMore(const QModelIndex& parent)
{
    if (!canFetchMore(parent))
        return;
    const Reading reading(this);
    Node* node = NodeOf(parent);
    // Marked read before reading, so canFetchMore is already false if anything asks again during
    // the read or its signals.
    node->fetched = true;
    std::vector<std::unique_ptr<Node>> children;
    if (!ReadChildren(node, children)) {
        // The folder vanished. The view may be inside its expansion: remove the item later.
        node->mayHaveChildren = false;
        // The persistent index follows row changes and turns invalid if the item went in the
        // meantime, so the removal is skipped then.
        QTimer::singleShot(0, this, [this, item = QPersistentModelIndex(parent)] {
            if (item.isValid())
                RemoveItem(item);
        });
        return;
    }
    if (children.empty()) {
        node->mayHaveChildren = false; // the expand button goes
        // dataChanged makes the view redraw the item without its button.
        Q_EMIT dataChanged(parent, parent);
        return;
    }
    m_changing = true;
    beginInsertRows(parent, 0, int(children.size()) - 1);
    node->children = std::move(children);
    endInsertRows();
    m_changing = false;
}

Qt::ItemFlags FolderTreeModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = QAbstractItemModel::flags(index);
    // Only plain folders can be renamed; drives, places and the special items cannot.
    if (index.isValid() && NodeOf(index)->kind == Kind::Folder)
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool FolderTreeModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || NodeOf(index)->kind != Kind::Folder)
        return false;
    const QString name = value.toString();
    if (name.isEmpty())
        return false; // an emptied label is a cancelled edit
    if (name == DisplayFileName(NodeOf(index)->displayName))
        return true; // unchanged (the editor shows escaped bytes as U+FFFD: never write those back)
    const QString path = NodeOf(index)->path;
    // On failure, renameFailed carries the old path, the typed name and the error text; success is
    // announced by RenameItem's itemRenamed.
    const ShellResult result = RenameItem(index, name);
    if (!result.Ok()) {
        Q_EMIT renameFailed(path, name, ShellErrorText(result));
        return false;
    }
    return true;
}

void FolderTreeModel::MovePaths(Node* node, const QString& oldPath, const QString& newPath)
{
    // Walks the whole read subtree, rewriting every path PathHasPrefix places under oldPath:
    // renaming /a/b to /a/c turns /a/b/x/y into /a/c/x/y.
    for (auto& child : node->children) {
        if (PathHasPrefix(child->path, oldPath))
            child->path = newPath + child->path.mid(oldPath.size());
        MovePaths(child.get(), oldPath, newPath);
    }
}

ShellResult FolderTreeModel::RenameItem(const QModelIndex& index, const QString& newName)
{
    Node* node = NodeOf(index);
    if (!index.isValid() || node->kind != Kind::Folder) {
        ShellResult refused;
        refused.error = ShellError::Failed;
        return refused;
    }
    const ShellResult result = RenameNoReplace(node->path, newName);
    // Nothing in the tree changes on failure or when the folder kept its path.
    if (!result.Ok() || result.path == node->path)
        return result;
    const QString oldPath = node->path;
    // Updated in place: the node keeps its row, so its index stays valid.
    node->path = result.path;
    node->displayName = newName;
    node->text = DisplayFileName(newName);
    MovePaths(node, oldPath, result.path);
    Q_EMIT dataChanged(index, index);
    if (!node->children.empty()) {
        // Tooltips and path roles below changed too.
        Q_EMIT dataChanged(this->index(0, 0, index), this->index(int(node->children.size()) - 1, 0, index));
    }
    Q_EMIT itemRenamed(index, oldPath, result.path);
    return result;
}

QModelIndex FolderTreeModel::InsertFolder(const QModelIndex& parent, const QString& path)
{
    Node* node = NodeOf(parent);
    if (!parent.isValid())
        return {};
    // Reads the parent first, so the folder is not listed once from disk and again by this
    // insertion; a folder the read already found is returned as it is.
    EnsureFetched(parent);
    if (const QModelIndex existing = FindChildByKey(parent, path); existing.isValid())
        return existing;
    SubFolder entry;
    entry.name = LastName(path);
    entry.symLink = StatPath(path).symLink;
    std::unique_ptr<Node> child = MakeFolderNode(node, path, entry);
    // The row is that of the first sibling that sorts after the new folder: siblings "a" and "c"
    // put "b" at row 1; with none after it, it goes last.
    const auto at = std::find_if(node->children.begin(), node->children.end(), [&](const auto& sibling) {
        return Less(child->kind, child->displayName, sibling->kind, sibling->displayName);
    });
    const int row = int(at - node->children.begin());
    // The parent counts as read and keeps its expand button, even if EnsureFetched did not read
    // it.
    node->fetched = true;
    node->mayHaveChildren = true;
    m_changing = true;
    beginInsertRows(parent, row, row);
    node->children.insert(node->children.begin() + row, std::move(child));
    endInsertRows();
    m_changing = false;
    return index(row, 0, parent);
}
