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
// The name without its last extension ("relay.npd" gives "relay"; a name without "." stays whole).
QString RemoveFileExtension(const QString& fileName);
// What follows the last "\" or "/" of a library-relative name.
QString Path2Filename(const QString& path);

// Whether a name typed for a group or an item can be a file or folder name on every system the library
// travels to: not empty, "." or "..", without "\", "/", ":", "*", "?", "\"", "<", ">", "|" and control
// characters, not ending with a dot or a blank, and at most kMaxFileNameBytes in UTF-8.
constexpr int kMaxFileNameBytes = 250;
bool IsValidFileName(const QString& name);

// The file-system path of a library-relative name ("Electro\Relays\relay.npd") below the library
// folder. "\" and "/" both separate; empty and "." components are skipped (the group part of a name may
// be empty, as in "\relay.npd"). Empty when the name could lead outside the folder or names nothing: a
// ".." component, a name beginning with "/" or "\\", a drive ("C:"), an empty folder or an empty name.
QString LibraryPathToFilePath(const QString& libraryFolder, const QString& relativeName);

// The library folder of a fresh installation: "Norvanta Library" in the program folder, where the build
// puts the library that ships with both programs.
QString DefaultLibraryFolder(const QString& programFolder);
