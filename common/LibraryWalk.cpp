/*
 * Lists the library's folders as a tree of groups, and the part and IC files of one group, by
 * reading the disk anew at each call. LibraryGroups starts a GroupWalk that goes down recursively
 * and carries its limits and the folders on its way as state; AddFolders2List flattens that tree.
 * LibraryItems goes through LibraryPathToFilePath, so the group paths built here are what it
 * takes. Both sort with LibraryTextLess, since the directory is read unsorted.
 */
#include "common/LibraryWalk.h"

#include "common/KLogger.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

bool IsStorableName(const QString& name)
{
    return !name.contains(QLatin1Char('\\'));
}

struct GroupWalk {
    LibraryFolderNames names;
    QStringList foldersOnPath;
    int budget = kMaxLibraryFolders;

    void Walk(const QString& folderPath, const QString& relativePath, std::vector<LibraryGroup>& into)
    {
        // foldersOnPath starts with the root, so its size is the level being listed: at 64 entries
        // groups of level 64 are still added, at 65 the walk turns back.
        if (foldersOnPath.size() > kMaxLibraryDepth)
            return;
        QDir::Filters filters = QDir::Dirs | QDir::NoDotAndDotDot;
        if (names == LibraryFolderNames::All)
            filters |= QDir::Hidden;
        QFileInfoList entries = QDir(folderPath).entryInfoList(filters, QDir::NoSort);
        std::sort(entries.begin(), entries.end(),
                  [](const QFileInfo& a, const QFileInfo& b) { return LibraryTextLess(a.fileName(), b.fileName()); });
        for (const QFileInfo& entry : entries) {
            if (budget <= 0)
                return;
            const QString name = entry.fileName();
            if (!IsStorableName(name))
                continue;
            if (names == LibraryFolderNames::HideMarked &&
                (name.startsWith(QLatin1Char('_')) || name.startsWith(QLatin1Char('.'))))
                continue;
            const QString canonical = entry.canonicalFilePath();
            // The canonical path is empty for a broken link. Comparing with the way down alone
            // ends loops, yet a folder linked from two places is still listed in both.
            if (canonical.isEmpty() || foldersOnPath.contains(canonical))
                continue;
            // Counted after the filters, so skipped folders use up none of the budget, which the
            // whole walk shares across its levels.
            --budget;
            LibraryGroup group;
            group.name = name;
            group.path = relativePath.isEmpty() ? name : relativePath + QLatin1Char('\\') + name;
            foldersOnPath.append(canonical);
            // Recursion needs the group's own path first, as the children's paths are built on it;
            // foldersOnPath is restored right after, so that siblings do not see this folder.
            Walk(entry.filePath(), group.path, group.children);
            foldersOnPath.removeLast();
            into.push_back(std::move(group));
        }
    }
};

void AddPaths(const std::vector<LibraryGroup>& groups, QStringList& list)
{
    for (const LibraryGroup& group : groups) {
        list.append(group.path);
        AddPaths(group.children, list);
    }
}

} // namespace

bool LibraryTextLess(const QString& a, const QString& b)
{
    const int folded = a.compare(b, Qt::CaseInsensitive);
    // "relay" and "Relay" are equal when case is ignored; the second comparison puts "Relay"
    // first, so the order does not depend on the disk.
    return folded != 0 ? folded < 0 : a < b;
}

std::vector<LibraryGroup> LibraryGroups(const QString& libraryFolder, LibraryFolderNames names)
{
    std::vector<LibraryGroup> groups;
    const QString root = libraryFolder.isEmpty() ? QString() : QFileInfo(libraryFolder).canonicalFilePath();
    if (root.isEmpty())
        return groups;
    GroupWalk walk{names, {root}};
    walk.Walk(libraryFolder, QString(), groups);
    if (walk.budget <= 0)
        NV_LOG(KLogger::kWarning,
               QStringLiteral("the library shows its first %1 folders: ").arg(kMaxLibraryFolders) + libraryFolder);
    return groups;
}

QStringList AddFolders2List(const QString& libraryFolder)
{
    QStringList list;
    AddPaths(LibraryGroups(libraryFolder), list);
    return list;
}

std::vector<LibraryItem> LibraryItems(const QString& libraryFolder, const QString& groupPath)
{
    std::vector<LibraryItem> items;
    const QString folder = LibraryPathToFilePath(libraryFolder, groupPath);
    if (folder.isEmpty())
        return items;
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::NoSort);
    for (const QFileInfo& entry : entries) {
        const QString name = entry.fileName();
        // The filter asks for hidden files too, so they are listed like others when their
        // extension fits.
        if (!IsSupportedFile(name) || !IsStorableName(name))
            continue;
        items.push_back({name, RemoveFileExtension(name), GetItemType(name)});
    }
    std::sort(items.begin(), items.end(), [](const LibraryItem& a, const LibraryItem& b) {
        // "relay.npd" and "relay.nicd" share the text "relay"; the file name then decides and puts
        // "relay.nicd" first.
        if (a.text != b.text)
            return LibraryTextLess(a.text, b.text);
        return LibraryTextLess(a.fileName, b.fileName);
    });
    return items;
}
