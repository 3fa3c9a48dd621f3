#pragma once

#include <QImage>
#include <QString>

// The desktop's side of the program's file type: a .desktop entry under applications/ and a
// shared-mime-info type under mime/packages/ of the user's XDG data home. Each file is written only
// when its content differs from what is there, and the desktop's caches are renewed only then, by
// update-mime-database and update-desktop-database where they are installed (started with an argument
// list, never through a shell).
struct DesktopFileType {
    // The desktop file's base name, "norvanta" for norvanta.desktop.
    QString applicationId;
    QString applicationName;
    QString genericName;
    // The program the entry starts; empty: the running program.
    QString executable;
    // An icon name of the icon theme; empty: no icon line.
    QString iconName;
    // The program's own icon, written as <applicationId>.png into the user's hicolor icon theme; the
    // entry then names it instead of iconName.
    QImage icon;
    // The option that prints the drawing after it ("--print"): a print action beside open. Empty: none.
    QString printOption;
    QString printActionName;
    QString mimeType;
    QString mimeComment;
    // Without the "*.", as "sxe".
    QString extension;
};

struct DesktopIntegrationResult {
    bool desktopEntryWritten = false;
    bool mimeTypeWritten = false;
    bool iconWritten = false;
    // False when a file could not be written or a text was refused (a line break or a control
    // character in a name).
    bool ok = true;
};

namespace desktop {

QString DesktopEntryPath(const DesktopFileType& type);
QString MimePackagePath(const DesktopFileType& type);
QString IconPath(const DesktopFileType& type);
// The file contents; empty when a text cannot be put into the file.
QString DesktopEntryText(const DesktopFileType& type);
QString MimePackageText(const DesktopFileType& type);
// Writes what changed; runUpdaters false leaves the desktop's caches alone (tests).
DesktopIntegrationResult Install(const DesktopFileType& type, bool runUpdaters = true);

} // namespace desktop
