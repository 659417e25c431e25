/*
 * Visit pushes the location being left onto Back. Step pops entries until the Go callback reaches
 * one. MovePaths rewrites the keys after a folder rename.
 */
#include "foldertree/FolderTreeHistory.h"

#include "platform/SpecialFolders.h"

void FolderTreeHistory::Visit(const FolderTreeLocation& location)
{
    if (!m_current.isEmpty() && !m_quiet) {
        // Trimmed before appending: with 21 entries the oldest goes, and the new one makes 21
        // again.
        if (m_back.size() > kMaxHistory)
            m_back.removeFirst();
        m_back.append(m_current);
    }
    m_current = location;
}

void FolderTreeHistory::Quietly(const std::function<void()>& select)
{
    const bool wasQuiet = m_quiet;
    m_quiet = true;
    select();
    m_quiet = wasQuiet;
}

bool FolderTreeHistory::Step(QList<FolderTreeLocation>& from, QList<FolderTreeLocation>& to, const Go& go)
{
    while (!from.isEmpty()) {
        const FolderTreeLocation target = from.takeLast();
        // Taken before go, whose selection calls Visit and replaces m_current; Quietly keeps that
        // Visit from touching the lists.
        const FolderTreeLocation left = m_current;
        bool arrived = false;
        Quietly([&] { arrived = go(target); });
        if (!arrived)
            continue; // gone (or already here): skip it
        if (!left.isEmpty())
            to.append(left);
        return true;
    }
    return false;
}

void FolderTreeHistory::MovePaths(const QString& oldPath, const QString& newPath)
{
    const auto move = [&](FolderTreeLocation& location) {
        for (QString& key : location) {
            if (PathHasPrefix(key, oldPath))
                key = newPath + key.mid(oldPath.size());
        }
    };
    for (FolderTreeLocation& location : m_back)
        move(location);
    for (FolderTreeLocation& location : m_forward)
        move(location);
    move(m_current);
}
