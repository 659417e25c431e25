#pragma once
// FolderTreeHistory: the folder tree's Back and Forward lists. It holds locations, not items: a
// location is the items' keys from the Desktop down (FolderTreeModel::KeyOf: their paths, or
// tokens for Computer and Network), so entries survive collapses and Refresh.
//
// Every visit records the location left behind on the Back list (at most kMaxHistory + 1
// entries), except the visits that Back and Forward make themselves and those made Quietly. A
// new visit leaves the Forward list alone. Back and Forward take entries off the end of their
// list until the caller manages to go to one (an entry that cannot be reached is dropped), and
// put the location left behind on the other list. Renaming a folder moves the locations inside
// it along.
//
// Threads: GUI thread only, like the CFileTreeCtrl that owns it.

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

using FolderTreeLocation = QStringList; // keys from the Desktop down; empty = no item

class FolderTreeHistory {
public:
    static constexpr int kMaxHistory = 20;

    // Goes to the location (selects its item, which calls Visit); false when it cannot be reached
    // (or is already where the selection is).
    using Go = std::function<bool(const FolderTreeLocation& location)>;

    // The selection moved to location (not empty).
    void Visit(const FolderTreeLocation& location);
    // Nothing is selected any more; nothing is recorded.
    void Leave() { m_current.clear(); }
    // Runs select without recording the visits it makes.
    void Quietly(const std::function<void()>& select);

    bool Back(const Go& go) { return Step(m_back, m_forward, go); }
    bool Forward(const Go& go) { return Step(m_forward, m_back, go); }
    bool CanGoBack() const { return !m_back.isEmpty(); }
    bool CanGoForward() const { return !m_forward.isEmpty(); }
    const FolderTreeLocation& Current() const { return m_current; }

    // The folder at oldPath is now at newPath: every location inside it follows.
    void MovePaths(const QString& oldPath, const QString& newPath);

private:
    bool Step(QList<FolderTreeLocation>& from, QList<FolderTreeLocation>& to, const Go& go);

    QList<FolderTreeLocation> m_back;    // oldest first
    QList<FolderTreeLocation> m_forward; // most recent last
    FolderTreeLocation m_current;        // the selected item's, kept for the next visit
    bool m_quiet = false;                // set while a visit must not be recorded
};
