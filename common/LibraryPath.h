#pragma once

#include <QString>

// Names of library items and groups are relative to the library folder and keep "\" as their separator
// wherever they are stored (drawings, favourites, settings), whatever the system.

// The kind of a library file by its extension (letter case ignored).
enum SupItemType {
    kItemNone = 0,
    kItemPart = 1, // ".npd"
    kItemIc = 2,   // ".nicd"
};

SupItemType GetItemType(const QString& fileName);
bool IsSupportedFile(const QString& fileName);

// The file-system path of a library-relative name ("Electro\Relays\relay.npd") below the library
// folder. "\" and "/" both separate; empty and "." components are skipped (the group part of a name may
// be empty, as in "\relay.npd"). Empty when the name could lead outside the folder or names nothing: a
// ".." component, a name beginning with "/" or "\\", a drive ("C:"), an empty folder or an empty name.
QString LibraryPathToFilePath(const QString& libraryFolder, const QString& relativeName);

// The library folder of a fresh installation: "Norvanta Library" in the program folder, where the build
// puts the library that ships with both programs.
QString DefaultLibraryFolder(const QString& programFolder);
