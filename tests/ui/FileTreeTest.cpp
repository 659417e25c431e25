// The folder tree: its top items, the volumes below Computer, lazy reading and forgetting,
// hidden folders, names that are not UTF-8, sibling order, selecting by path (Desktop folders
// named like the special items included), the selection signal, vanished folders and the wait
// cursor.
// Everything runs against a fixture home folder and a fixture mount table.

#include "FolderTreeFixture.h"
#include "QtPrinters.h"
#include "engine/FileNameCodec.h"
#include "foldertree/FileTreeCtrl.h"
#include "foldertree/FolderTreeModel.h"

#include <gtest/gtest.h>
#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <functional>
#include <optional>

namespace {

using Kind = FolderTreeModel::Kind;

TEST_F(FileTreeTest, DesktopIsTheTopItemWithSpecialItemsThenItsFoldersByName)
{
    FolderTreeModel model(m_sources);
    // The model is built straight from m_sources with no view, yet the loop below finds seven
    // Desktop rows, so the Desktop's own folders are present at construction without any
    // EnsureFetched call; the root holds that one Desktop row and nothing beside it.
    ASSERT_EQ(model.rowCount(), 1);
    const QModelIndex desktop = model.DesktopIndex();
    EXPECT_EQ(model.KindOf(desktop), Kind::Desktop);
    EXPECT_EQ(model.PathOf(desktop), m_desktop);

    QList<int> kinds;
    QStringList paths;
    for (int row = 0; row < model.rowCount(desktop); ++row) {
        kinds.append(model.index(row, 0, desktop).data(FolderTreeModel::KindRole).toInt());
        paths.append(model.PathOf(model.index(row, 0, desktop)));
    }
    // The Desktop's folder paths are all m_desktop plus a slash plus the name, so the expected
    // list is built from this prefix.
    const QString d = m_desktop + QLatin1Char('/');
    // Home, Computer and Network come first in that fixed order, then the four visible Desktop
    // folders: seven rows, the count the collapse test expects again after re-reading the Desktop.
    EXPECT_EQ(kinds, (QList<int>{int(Kind::Home), int(Kind::Computer), int(Kind::Network), int(Kind::Folder),
                                 int(Kind::Folder), int(Kind::Folder), int(Kind::Folder)}));
    // Case-insensitive by name, the exact comparison breaking the Alpha/alpha tie; ".secret" hidden.
    EXPECT_EQ(paths, (QStringList{m_home, QString(), QString(), d + "Alpha", d + "alpha", d + "beta", d + "Zeta"}));
    // section counts "|"-separated fields from 0, so fields 1 to 2 skip the home item's label,
    // whose text this test does not fix.
    EXPECT_EQ(ChildTexts(model, desktop).section(QLatin1Char('|'), 1, 2), QStringLiteral("Computer|Network"));
}

TEST_F(FileTreeTest, DesktopSameAsHomeOrMissingIsNotListed)
{
    // Three Desktop paths are each dropped: the home path itself, the same path with a trailing
    // slash (so the comparison must ignore that slash), and a path that does not exist.
    for (const QString& desktop : {m_home, m_home + QStringLiteral("/"), m_dir.filePath("nowhere")}) {
        FolderTreeModel::Sources sources = m_sources;
        sources.desktopPath = desktop;
        FolderTreeModel model(sources);
        EXPECT_TRUE(model.DesktopPath().isEmpty()) << desktop.toStdString();
        // 3 is Home, Computer and Network alone: with the Desktop path dropped, no folder of its
        // own is listed.
        EXPECT_EQ(model.rowCount(model.DesktopIndex()), 3) << desktop.toStdString();
    }
}

TEST_F(FileTreeTest, ComputerListsVolumesAndNetworkListsMountsAndPlaces)
{
    FolderTreeModel model(m_sources);
    const QModelIndex computer = model.ComputerIndex();
    const QModelIndex network = model.NetworkIndex();
    // Zero rows together with hasChildren true is the lazy contract: the expand button shows
    // before anything is read, and EnsureFetched below does the reading.
    EXPECT_EQ(model.rowCount(computer), 0); // not read before expansion
    EXPECT_TRUE(model.hasChildren(computer));
    model.EnsureFetched(computer);
    model.EnsureFetched(network);

    QStringList rows;
    for (int row = 0; row < model.rowCount(computer); ++row) {
        const QModelIndex drive = model.index(row, 0, computer);
        // Each drive becomes one "label|path|drive type|hasChildren" string, so a single list
        // comparison checks all four values for every drive and their order.
        rows.append(QStringLiteral("%1|%2|%3|%4")
                        .arg(drive.data().toString(), model.PathOf(drive))
                        .arg(drive.data(FolderTreeModel::DriveTypeRole).toInt())
                        .arg(model.hasChildren(drive)));
    }
    const QString mnt = m_dir.filePath(QStringLiteral("mnt"));
    // "/" is shown by its path alone while the other mounts show a label followed by their mount
    // point in parentheses; every row ends in 1 because drives keep their button whether or not
    // they were read or hold anything.
    const QStringList expected = {
        QStringLiteral("/|/|%1|1").arg(int(DriveType::Fixed)),
        QStringLiteral("cd (%1/cd)|%1/cd|%2|1").arg(mnt).arg(int(DriveType::CdRom)), // not looked into
        QStringLiteral("Data (%1/data)|%1/data|%2|1").arg(mnt).arg(int(DriveType::Fixed)),
        QStringLiteral("nfs (%1/nfs)|%1/nfs|%2|1").arg(mnt).arg(int(DriveType::Network)), // empty, not read
        QStringLiteral("gvfs (%1)|%1|%2|1").arg(m_dir.filePath("gvfs")).arg(int(DriveType::Network)),
    };
    EXPECT_EQ(rows, expected);

    // The nfs mount appears both under Computer and under Network, followed by two further places
    // listed under their own labels.
    EXPECT_EQ(ChildTexts(model, network),
              QStringLiteral("nfs (%1/nfs)|sftp:host=nas|smb-share:server=nas,share=music").arg(mnt));
    for (int row = 0; row < model.rowCount(network); ++row) {
        const QModelIndex place = model.index(row, 0, network);
        EXPECT_EQ(model.KindOf(place), Kind::NetworkPlace);
        EXPECT_TRUE(model.hasChildren(place)); // empty folders, but network items always get a button
    }
}

TEST_F(FileTreeTest, FoldersAreReadOnExpansionAndForgottenOnCollapse)
{
    CFileTreeCtrl tree(m_sources);
    FolderTreeModel* model = tree.Model();
    const QModelIndex home = model->HomeIndex();
    EXPECT_EQ(model->rowCount(home), 0);
    EXPECT_TRUE(model->hasChildren(home));

    // Expanding through the view is what triggers the read here; the model on its own leaves home
    // at zero rows, as the two checks above show.
    tree.expand(home);
    // Dot folders hidden; the symlink to a folder is listed.
    EXPECT_EQ(ChildTexts(*model, home), QStringLiteral("bravo|Desktop|Documents|link|Music"));
    const auto child = [&](const QString& name) { return model->FindChild(home, name); };
    EXPECT_TRUE(child("link").data(FolderTreeModel::SymLinkRole).toBool());
    EXPECT_FALSE(child("Music").data(FolderTreeModel::SymLinkRole).toBool());
    // Buttons: an empty folder and one holding only a dot folder get none.
    EXPECT_FALSE(model->hasChildren(child("Documents")));
    EXPECT_TRUE(model->hasChildren(child("Music")));
    tree.expand(child("Music"));
    EXPECT_FALSE(model->hasChildren(model->FindChild(child("Music"), "jazz")));
    // Music holds jazz and Rock at this point; Pop is made on disk only after Music was read, so
    // it can appear only through a fresh read.
    EXPECT_EQ(model->rowCount(child("Music")), 2);

    ASSERT_TRUE(QDir().mkpath(m_home + QStringLiteral("/Music/Pop")));
    // Collapsing drops the rows (rowCount back to 0) but keeps the button, so the next expansion
    // reads the disk again and Pop shows up.
    tree.collapse(home);
    EXPECT_EQ(model->rowCount(home), 0);
    EXPECT_TRUE(model->hasChildren(home));
    tree.expand(home);
    tree.expand(child("Music"));
    EXPECT_EQ(ChildTexts(*model, child("Music")), QStringLiteral("jazz|Pop|Rock"));

    // A folder whose only sub-folder went before it was expanded loses its button on expansion.
    ASSERT_TRUE(QDir(m_home + QStringLiteral("/Music/Pop")).removeRecursively());
    ASSERT_TRUE(QDir(m_home + QStringLiteral("/Music/Rock")).removeRecursively());
    const QModelIndex jazzParent = child("Music");
    // Music is collapsed while jazz is its only sub-folder; jazz is then removed, and the button
    // remains until the expansion reads an empty folder and takes it away.
    tree.collapse(jazzParent);
    ASSERT_TRUE(QDir(m_home + QStringLiteral("/Music/jazz")).removeRecursively());
    EXPECT_TRUE(model->hasChildren(jazzParent));
    tree.expand(jazzParent);
    EXPECT_FALSE(model->hasChildren(jazzParent));

    // The Desktop itself is read again after a collapse.
    tree.collapse(model->DesktopIndex());
    EXPECT_EQ(model->rowCount(model->DesktopIndex()), 0);
    tree.expand(model->DesktopIndex());
    EXPECT_EQ(model->rowCount(model->DesktopIndex()), 7);
}

TEST_F(FileTreeTest, LinksToFoldersAreListedButLinksIntoNetworkMountsAreNotFollowed)
{
    // The target is a folder the mount table marks as a network mount, so the link is listed but
    // its contents are never read.
    const QString nfs = m_dir.filePath(QStringLiteral("mnt/nfs")); // an empty folder, nfs4 in the table
    ASSERT_TRUE(QFile::link(nfs, m_home + QStringLiteral("/nas")));
    // A relative target is taken from the link's own folder, so docs points at the home folder's
    // Documents.
    ASSERT_TRUE(QFile::link(QStringLiteral("Documents"), m_home + QStringLiteral("/docs"))); // relative
    // A dangling link, a plain file and a link to that file are all absent from the listing below:
    // only entries that resolve to folders are shown.
    ASSERT_TRUE(QFile::link(m_home + QStringLiteral("/gone"), m_home + QStringLiteral("/dangling")));
    QFile file(m_home + QStringLiteral("/notes.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ASSERT_TRUE(QFile::link(file.fileName(), m_home + QStringLiteral("/filelink")));

    FolderTreeModel model(FixtureOnlySources());
    model.EnsureFetched(model.HomeIndex());
    EXPECT_EQ(ChildTexts(model, model.HomeIndex()), QStringLiteral("bravo|Desktop|docs|Documents|link|Music|nas"));
    const QModelIndex nas = model.FindChild(model.HomeIndex(), QStringLiteral("nas"));
    EXPECT_TRUE(nas.data(FolderTreeModel::SymLinkRole).toBool());
    EXPECT_TRUE(model.hasChildren(nas)); // a network item keeps its button without being read
    const QModelIndex docs = model.FindChild(model.HomeIndex(), QStringLiteral("docs"));
    EXPECT_TRUE(docs.data(FolderTreeModel::SymLinkRole).toBool());
    EXPECT_FALSE(model.hasChildren(docs)); // read: Documents is empty
}

TEST_F(FileTreeTest, FoldersWhoseNamesAreNotUtf8AreShownAndKeepTheirRealPath)
{
    const QByteArray home = QFile::encodeName(m_home);
    // The names are made as raw bytes outside QString; the model must keep those exact bytes as
    // the item's path, not the shown text.
    ASSERT_TRUE(MakeRawFolder(home + "/bad\xff"));              // empty
    ASSERT_TRUE(MakeRawFolder(home + "/caf\xe9/inner/deeper")); // Latin-1, with sub-folders
    ASSERT_TRUE(MakeRawFolder(home + "/caf\xe9/\xfe\xff"));
    // DecodeFileName gives the QString form of the raw path, the key FindChildByKey uses and the
    // form PathOf must return.
    const QString cafe = DecodeFileName(home + "/caf\xe9");

    CFileTreeCtrl tree(FixtureOnlySources());
    FolderTreeModel* model = tree.Model();
    tree.expand(model->HomeIndex());
    // Bytes that are not UTF-8 are shown as U+FFFD, and sorting uses the shown text: "bad" sorts
    // before "bravo" since a comes before r.
    EXPECT_EQ(ChildTexts(*model, model->HomeIndex()),
              QStringLiteral("bad\uFFFD|bravo|caf\uFFFD|Desktop|Documents|link|Music"));
    const QModelIndex item = model->FindChildByKey(model->HomeIndex(), cafe);
    ASSERT_TRUE(item.isValid());
    // PathOf turns back into the exact original bytes, while the tooltip and edit text below carry
    // the lossy shown form.
    EXPECT_EQ(EncodeFileName(model->PathOf(item)), home + "/caf\xe9");
    EXPECT_EQ(item.data(Qt::ToolTipRole).toString(), m_home + QStringLiteral("/caf\uFFFD"));
    EXPECT_EQ(item.data(Qt::EditRole).toString(), QStringLiteral("caf\uFFFD"));
    EXPECT_TRUE(model->hasChildren(item));
    // The empty raw folder gets no button; caf has sub-folders and keeps one.
    EXPECT_FALSE(model->hasChildren(model->FindChildByKey(model->HomeIndex(), DecodeFileName(home + "/bad\xff"))));

    // Selected, it is a folder that exists (not one that vanished), and it reports its real path.
    QSignalSpy selected(&tree, &CFileTreeCtrl::folderSelected);
    tree.setCurrentIndex(item);
    QCoreApplication::processEvents();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.at(0).at(0).toString(), cafe);
    // The persistent index stays valid, so the selection did not count the folder as vanished and
    // remove it.
    EXPECT_TRUE(QPersistentModelIndex(item).isValid());
    tree.expand(item);
    // The second child's name holds no valid UTF-8 and is shown only through replacement
    // characters.
    EXPECT_EQ(ChildTexts(*model, item), QStringLiteral("inner|\uFFFD\uFFFD"));

    // Reached by path, and back again through the history.
    ASSERT_TRUE(tree.SetSelectedPath(cafe + QStringLiteral("/inner/deeper")));
    EXPECT_EQ(tree.SelectedPath(), cafe + QStringLiteral("/inner/deeper"));
    // Back lands on inner rather than caf: the walk to deeper left inner as the previous history
    // entry.
    ASSERT_TRUE(tree.GoBack());
    EXPECT_EQ(tree.SelectedPath(), cafe + QStringLiteral("/inner"));
}

TEST_F(FileTreeTest, DesktopFoldersNamedLikeTheSpecialItemsAreReachable)
{
    FolderTreeModel probe(m_sources);
    // The home item's shown name is read from the model rather than written out, so a Desktop
    // folder is made under whatever text that item has.
    const QString login = probe.HomeIndex().data(FolderTreeModel::DisplayNameRole).toString();
    for (const QString& name : {QStringLiteral("Computer"), login})
        ASSERT_TRUE(QDir().mkpath(m_desktop + QLatin1Char('/') + name + QStringLiteral("/inner")));

    CFileTreeCtrl tree(m_sources);
    FolderTreeModel* model = tree.Model();
    // Created through the tree: the new item is the folder, not the special item of that name.
    QString network = QStringLiteral("Network");
    // name is passed by reference and may be changed by CreateFolder; this name matches a special
    // item's label and must still give a plain Folder under the Desktop.
    const QModelIndex created = tree.CreateFolder(model->DesktopIndex(), network);
    ASSERT_TRUE(created.isValid());
    EXPECT_EQ(model->KindOf(created), Kind::Folder);
    EXPECT_EQ(model->PathOf(created), m_desktop + QStringLiteral("/Network"));
    ASSERT_TRUE(QDir().mkpath(m_desktop + QStringLiteral("/Network/inner")));
    tree.Refresh(); // the new folder got no expand button when it was empty

    // Each name must resolve to the Desktop's Folder row, not to the special item of the same
    // text, both when selected directly and when passed through on the way to inner.
    for (const QString& name : {QStringLiteral("Computer"), QStringLiteral("Network"), login}) {
        const QString folder = m_desktop + QLatin1Char('/') + name;
        ASSERT_TRUE(tree.SetSelectedPath(folder + QStringLiteral("/inner"))) << name.toStdString();
        EXPECT_EQ(tree.SelectedPath(), folder + QStringLiteral("/inner"));
        ASSERT_TRUE(tree.SetSelectedPath(folder)) << name.toStdString();
        EXPECT_EQ(model->KindOf(tree.currentIndex()), Kind::Folder) << name.toStdString();
        EXPECT_EQ(model->FindChild(model->DesktopIndex(), name), tree.currentIndex()) << name.toStdString();
    }
    // History and Refresh find the folders again too.
    ASSERT_TRUE(tree.SetSelectedPath(m_desktop + QStringLiteral("/Computer")));
    ASSERT_TRUE(tree.SetSelectedPath(m_desktop + QStringLiteral("/Network")));
    ASSERT_TRUE(tree.GoBack());
    EXPECT_EQ(tree.SelectedPath(), m_desktop + QStringLiteral("/Computer"));
    EXPECT_EQ(model->KindOf(tree.currentIndex()), Kind::Folder);
    tree.Refresh();
    EXPECT_EQ(tree.SelectedPath(), m_desktop + QStringLiteral("/Computer"));
    EXPECT_EQ(model->KindOf(tree.currentIndex()), Kind::Folder);
}

TEST_F(FileTreeTest, TheTreeNotTheModelShowsTheWaitCursorWhileFoldersAreRead)
{
    // The cursor shape while the rows of an expansion go in, or nothing when none is set.
    const auto cursorWhileReading = [](FolderTreeModel& model, const std::function<void()>& expand) {
        // seen stays empty when no rows go in at all; BlankCursor marks an insertion seen without
        // any override cursor set.
        std::optional<Qt::CursorShape> seen;
        const auto connection = QObject::connect(&model, &QAbstractItemModel::rowsAboutToBeInserted, [&] {
            const QCursor* cursor = QGuiApplication::overrideCursor();
            seen = cursor ? cursor->shape() : Qt::BlankCursor;
        });
        expand();
        QObject::disconnect(connection);
        return seen;
    };
    FolderTreeModel bare(FixtureOnlySources());
    // The bare model sets no override cursor while it reads.
    EXPECT_EQ(cursorWhileReading(bare, [&] { bare.EnsureFetched(bare.HomeIndex()); }), Qt::BlankCursor);

    CFileTreeCtrl tree(FixtureOnlySources());
    EXPECT_EQ(cursorWhileReading(*tree.Model(), [&] { tree.expand(tree.Model()->HomeIndex()); }), Qt::WaitCursor);
    // The cursor pushed for the expansion has been popped again, so none is left behind.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(FileTreeTest, ModelStaysConsistentWhileExpandingCollapsingAndRefreshing)
{
    ModelTesterLog log;
    CFileTreeCtrl tree(FixtureOnlySources());
    FolderTreeModel* model = tree.Model();
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::Warning);
    // Deep selections under both the data mount and home make the collapses below remove rows that
    // hold the selection and expanded descendants, the cases the tester watches.
    ASSERT_TRUE(tree.SetSelectedPath(m_data + QStringLiteral("/Albums/2024"), true));
    ASSERT_TRUE(tree.SetSelectedPath(m_home + QStringLiteral("/Music/Rock/Classic"), true));
    // Collapsing an ancestor of the selection moves the selection up to it.
    tree.collapse(model->HomeIndex());
    // Collapsing home with Music/Rock/Classic selected moves the selection up to home itself.
    EXPECT_EQ(tree.SelectedPath(), m_home);
    tree.collapse(model->ComputerIndex());
    tree.expand(model->NetworkIndex());
    tree.collapse(model->NetworkIndex());

    ASSERT_TRUE(tree.SetSelectedPath(m_home + QStringLiteral("/Music/Rock"), true));
    ASSERT_TRUE(QDir().mkpath(m_home + QStringLiteral("/Music/Rock/Live")));
    tree.Refresh(); // keeps the selection and its expanded state, and reads the folders afresh
    EXPECT_EQ(tree.SelectedPath(), m_home + QStringLiteral("/Music/Rock"));
    EXPECT_TRUE(tree.isExpanded(tree.currentIndex()));
    EXPECT_EQ(ChildTexts(*model, tree.currentIndex()), QStringLiteral("Classic|Live"));
    tree.collapse(model->DesktopIndex());
    tree.expand(model->DesktopIndex());
    EXPECT_TRUE(ModelTesterLog::Messages().isEmpty()) << ModelTesterLog::Messages().join("\n").toStdString();
}

TEST(FolderTreeOrder, SiblingComparisonIsAStrictWeakOrdering)
{
    struct Item {
        Kind kind;
        const char* name;
    };
    // Already in the expected order.
    const std::vector<Item> ordered = {
        {Kind::Home, "me"},        {Kind::Computer, "Computer"}, {Kind::Network, "Network"},
        {Kind::NetworkPlace, "a"}, {Kind::Folder, "Music"},      {Kind::Folder, "music"},
        {Kind::Drive, "Music2"},   {Kind::NetworkPlace, "zz"},   {Kind::Folder, "\u00e9t\u00e9"},
    };
    for (size_t i = 0; i < ordered.size(); ++i) {
        for (size_t j = 0; j < ordered.size(); ++j) {
            const Item& a = ordered[i];
            const Item& b = ordered[j];
            // Checking all 9 by 9 ordered pairs against i < j covers irreflexivity (i == j gives
            // false), asymmetry and transitivity on this set in 81 comparisons.
            EXPECT_EQ(FolderTreeModel::Less(a.kind, QString::fromUtf8(a.name), b.kind, QString::fromUtf8(b.name)),
                      i < j)
                << a.name << " vs " << b.name;
        }
    }
    // Two items of one special kind fall through to their names.
    EXPECT_TRUE(FolderTreeModel::Less(Kind::Network, "a", Kind::Network, "b"));
    // Equal kind and name gives false both ways, which a strict ordering requires.
    EXPECT_FALSE(FolderTreeModel::Less(Kind::Network, "b", Kind::Network, "a"));
    EXPECT_FALSE(FolderTreeModel::Less(Kind::Network, "a", Kind::Network, "a"));
}

TEST_F(FileTreeTest, SetSelectedPathFollowsHomeDesktopAndMounts)
{
    struct Case {
        QString path;
        bool found;
        QString selected;                              // SelectedPath afterwards
        // A pointer to a model member that returns the top item the selection must lie under; it
        // is called through ->* once the path is selected.
        QModelIndex (FolderTreeModel::*start)() const; // the branch the item must lie in
    };
    const QString mnt = m_dir.filePath(QStringLiteral("mnt"));
    const std::vector<Case> cases = {
        {m_home + "/Music/Rock/Classic", true, m_home + "/Music/Rock/Classic", &FolderTreeModel::HomeIndex},
        {m_home + "/Music/Rock/", true, m_home + "/Music/Rock", &FolderTreeModel::HomeIndex},
        {m_home, true, m_home, &FolderTreeModel::HomeIndex},
        {m_desktop + "/Zeta/inner", true, m_desktop + "/Zeta/inner", &FolderTreeModel::DesktopIndex},
        {m_desktop, true, m_desktop, &FolderTreeModel::DesktopIndex},
        {mnt + "/data/Albums/2024", true, mnt + "/data/Albums/2024", &FolderTreeModel::ComputerIndex},
        {mnt + "/data", true, mnt + "/data", &FolderTreeModel::ComputerIndex},
        {"/", true, "/", &FolderTreeModel::ComputerIndex},
        // The last part missing: the parent stays selected.
        {m_home + "/Music/Gone", false, m_home + "/Music", &FolderTreeModel::HomeIndex},
    };
    // A fresh tree per case keeps one case's history and expansions from affecting the next.
    for (const Case& c : cases) {
        CFileTreeCtrl tree(m_sources);
        QSignalSpy spy(&tree, &CFileTreeCtrl::folderSelected);
        EXPECT_EQ(tree.SetSelectedPath(c.path), c.found) << c.path.toStdString();
        EXPECT_EQ(tree.SelectedPath(), c.selected) << c.path.toStdString();
        // folderSelected fires even when the path is not found whole, carrying the parent that
        // ended up selected.
        ASSERT_FALSE(spy.isEmpty()) << c.path.toStdString();
        EXPECT_EQ(spy.last().at(0).toString(), c.selected);
        const QModelIndex start = (tree.Model()->*c.start)();
        bool inside = false;
        // Walks from the selection up through its parents, noting whether the expected top item is
        // the selection itself or one of its ancestors.
        for (QModelIndex i = tree.currentIndex(); i.isValid(); i = i.parent())
            inside = inside || i == start;
        EXPECT_TRUE(inside) << c.path.toStdString();
        // Every ancestor of the selection must be expanded so the selected row is visible.
        for (QModelIndex i = tree.currentIndex().parent(); i.isValid(); i = i.parent())
            EXPECT_TRUE(tree.isExpanded(i)) << c.path.toStdString();
    }

    // A sibling folder whose name merely starts with the home folder's is not a home path.
    ASSERT_TRUE(QDir().mkpath(m_home + QStringLiteral("mate/x")));
    CFileTreeCtrl tree(m_sources);
    // A missing (here: hidden) middle part: false, and the selection stays where it was.
    ASSERT_TRUE(tree.SetSelectedPath(m_desktop + QStringLiteral("/beta")));
    // A hidden middle part makes the path unreachable: false is returned and, unlike a missing
    // last part, the selection does not move.
    EXPECT_FALSE(tree.SetSelectedPath(m_home + QStringLiteral("/.config/app")));
    EXPECT_EQ(tree.SelectedPath(), m_desktop + QStringLiteral("/beta"));

    // The path shares the home folder's text as a prefix without a separator, so it must not be
    // taken as a child of Home, yet it is still found.
    EXPECT_TRUE(tree.SetSelectedPath(m_home + QStringLiteral("mate/x")));
    EXPECT_EQ(tree.SelectedPath(), m_home + QStringLiteral("mate/x"));
    // An empty path selects nothing and returns false.
    EXPECT_FALSE(tree.SetSelectedPath(QString()));
}

TEST_F(FileTreeTest, SelectingAVanishedFolderRemovesItAndSelectsItsParent)
{
    ModelTesterLog log;
    CFileTreeCtrl tree(FixtureOnlySources());
    FolderTreeModel* model = tree.Model();
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::Warning);
    ASSERT_TRUE(tree.SetSelectedPath(m_home + QStringLiteral("/Music"), true));
    const QModelIndex music = tree.currentIndex();
    // Music holds jazz and Rock before either is removed.
    ASSERT_EQ(model->rowCount(music), 2);

    QSignalSpy spy(&tree, &CFileTreeCtrl::folderSelected);
    ASSERT_TRUE(QDir(m_home + QStringLiteral("/Music/jazz")).removeRecursively());
    // The item for jazz is still in the model, though the folder was just removed from disk.
    tree.setCurrentIndex(model->FindChild(music, QStringLiteral("jazz")));
    // Pending events run before the checks, so whatever the selection change queued has happened
    // by then.
    QCoreApplication::processEvents();
    // Not reported; the parent takes the selection instead.
    ASSERT_EQ(spy.size(), 1);
    EXPECT_EQ(spy.at(0).at(0).toString(), m_home + QStringLiteral("/Music"));
    EXPECT_EQ(tree.SelectedPath(), m_home + QStringLiteral("/Music"));
    EXPECT_EQ(ChildTexts(*model, music), QStringLiteral("Rock"));
    EXPECT_TRUE(model->hasChildren(music)); // a child is left: the button stays

    ASSERT_TRUE(QDir(m_home + QStringLiteral("/Music/Rock")).removeRecursively());
    tree.setCurrentIndex(model->FindChild(music, QStringLiteral("Rock")));
    QCoreApplication::processEvents();
    // With the last child gone Music has no rows and, checked next, no button either.
    EXPECT_EQ(model->rowCount(music), 0);
    EXPECT_FALSE(model->hasChildren(music));

    // An expanded folder that vanished is dropped when it is expanded again.
    tree.collapse(model->HomeIndex());
    // bravo vanishes while home is collapsed, so the fresh read on the next expansion never lists
    // it.
    ASSERT_TRUE(QDir(m_home + QStringLiteral("/bravo")).removeRecursively());
    tree.expand(model->HomeIndex());
    const QModelIndex bravo = model->FindChild(model->HomeIndex(), QStringLiteral("bravo"));
    ASSERT_FALSE(bravo.isValid()); // read afresh: already gone
    EXPECT_TRUE(ModelTesterLog::Messages().isEmpty()) << ModelTesterLog::Messages().join("\n").toStdString();
}

} // namespace
