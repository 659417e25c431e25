#include "FolderScan.h"

#include "ExtensionTypeTable.h"
#include "engine/SystemFiles.h"

#include <algorithm>

namespace {

QString Join(const QString& folder, const QString& name)
{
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
    QList<FolderEntry> entries;
    if (const int error = ListFolder(folder, &entries); error != 0 && problems)
        problems->push_back({folder, error});
    std::sort(entries.begin(), entries.end(),
              [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });

    QStringList found;
    for (const FolderEntry& entry : entries)
        if (entry.kind == FileKind::Regular && extensions.contains(FileExtensionText(entry.name)))
            found << Join(folder, entry.name);
    if (!recursive)
        return found;
    for (const FolderEntry& entry : entries)
        if (entry.kind == FileKind::Folder && !entry.symLink)
            found << ScanFolder(Join(folder, entry.name), true, extensions, problems);
    return found;
}
