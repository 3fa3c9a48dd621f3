#pragma once

#include "common/LibraryPath.h"

#include <QString>
#include <QStringList>

#include <vector>

// The one walk of the library's folders and of a group's items, for both programs' library trees and
// lists. A name holding "\" is never listed: "\" separates the names stored in drawings, favourites and
// the settings, so "G\a\b.npd" could name another file. A link to a folder already on the way down is not
// followed, so a link loop ends.

// The order of every library tree and list: letter case ignored first, then counted.
bool LibraryTextLess(const QString& a, const QString& b);

struct LibraryGroup {
    QString name;
    // Relative to the library folder, "\" between the names ("Electro\Relays").
    QString path;
    std::vector<LibraryGroup> children;
};

enum class LibraryFolderNames {
    All,
    // Norvanta's side bar hides folders whose names begin with "_" or ".".
    HideMarked,
};

// A library larger than this many folders, or deeper, is walked up to it (logged).
constexpr int kMaxLibraryFolders = 10000;
constexpr int kMaxLibraryDepth = 64;

// The folders below the library folder, nested as on disk, each level sorted by name. Empty when the
// folder is missing or unreadable.
std::vector<LibraryGroup> LibraryGroups(const QString& libraryFolder, LibraryFolderNames names = LibraryFolderNames::All);

// Every group path of LibraryGroups, each group before those below it.
QStringList AddFolders2List(const QString& libraryFolder);

struct LibraryItem {
    // The real file name, with its extension as on disk.
    QString fileName;
    // What the lists show: the file name without its last extension.
    QString text;
    SupItemType kind = kItemNone;
};

// The part and IC description files of one group, sorted by text (files of one text by file name).
// Empty for an empty group path or one that leads outside the library.
std::vector<LibraryItem> LibraryItems(const QString& libraryFolder, const QString& groupPath);
