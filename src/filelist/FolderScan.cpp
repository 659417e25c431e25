/*
 * Lists the matching audio files of a folder tree. ScanFolder gathers paths into a list by running
 * ScanFolderEach, which reads one folder, sorts its entries by name and reports its matching
 * regular files, then goes down into each sub-folder that is not a link, in the same order. A stop
 * request returns false at any depth, and that false passes up through every caller.
 */
#include "FolderScan.h"

#include "ExtensionTypeTable.h"
#include "engine/SystemFiles.h"

#include <algorithm>
#include <cerrno>

namespace {

QString Join(const QString& folder, const QString& name)
{
    // Avoids a doubled separator: "/" and "a" give "/a", and "/m" and "a" give "/m/a".
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

} // namespace

QStringList ScannedExtensions()
{
    return {QStringLiteral("OGG"), QStringLiteral("OGA")};
}

QStringList ScanFolder(const QString& folder, bool recursive, const QStringList& extensions,
                       QList<ScanProblem>* problems)
{
    QStringList found;
    ScanFolderEach(
        folder, recursive, extensions, [&found](const QString& path) { found << path; }, {}, problems);
    return found;
}

bool ScanFolderEach(const QString& folder, bool recursive, const QStringList& extensions,
                    const std::function<void(const QString& path)>& found, const ScanControl& control,
                    QList<ScanProblem>* problems)
{
    if (control.stop && control.stop())
        return false;
    if (control.entering)
        control.entering(folder);
    QList<FolderEntry> entries;
    const int error = ListFolder(folder, &entries, control.stop);
    if (error == ECANCELED)
        return false;
    // Any other error is recorded, and whatever entries came back are still scanned.
    if (error != 0 && problems)
        problems->push_back({folder, error});
    // Sorting by name keeps the order the same from run to run.
    std::sort(entries.begin(), entries.end(),
              [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });

    for (const FolderEntry& entry : entries)
        if (entry.kind == FileKind::Regular && extensions.contains(FileExtensionText(entry.name)))
            found(Join(folder, entry.name));
    if (!recursive)
        return true;
    for (const FolderEntry& entry : entries)
        if (entry.kind == FileKind::Folder && !entry.symLink &&
            !ScanFolderEach(Join(folder, entry.name), true, extensions, found, control, problems))
            return false;
    return true;
}
