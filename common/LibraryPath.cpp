/*
 * Classifies library files by their extension, checks typed names and turns stored
 * library-relative names into file-system paths. All of it is string work that does not look at
 * the disk, so a returned path need not exist. IsSupportedFile rests on GetItemType, so a new kind
 * of file needs its extension added there alone.
 */
#include "common/LibraryPath.h"

#include <QDir>
#include <QRegularExpression>
#include <QStringList>

SupItemType GetItemType(const QString& fileName)
{
    if (fileName.endsWith(QLatin1String(".npd"), Qt::CaseInsensitive))
        return kItemPart;
    if (fileName.endsWith(QLatin1String(".nicd"), Qt::CaseInsensitive))
        return kItemIc;
    return kItemNone;
}

bool IsSupportedFile(const QString& fileName)
{
    return GetItemType(fileName) != kItemNone;
}

QString RemoveFileExtension(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    // Expects a bare file name, as a dot in a folder part would count too. "a.b.npd" gives "a.b".
    return dot < 0 ? fileName : fileName.left(dot);
}

QString Path2Filename(const QString& path)
{
    static const QRegularExpression separator(QStringLiteral("[\\\\/]"));
    // Without a separator lastIndexOf gives -1, so mid(0) returns the whole name;
    // "Electro\relay.npd" has it at 7 and gives "relay.npd".
    return path.mid(path.lastIndexOf(separator) + 1);
}

bool IsValidFileName(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    if (name.endsWith(QLatin1Char('.')) || name.endsWith(QLatin1Char(' ')))
        return false;
    for (const QChar c : name) {
        if (QStringView(u"\\/:*?\"<>|").contains(c) || c.unicode() < 0x20 || c.category() == QChar::Other_Control)
            return false;
    }
    // The limit counts bytes, not letters: 126 letters of two bytes each make 252 and are refused.
    return name.toUtf8().size() <= kMaxFileNameBytes;
}

QString LibraryPathToFilePath(const QString& libraryFolder, const QString& relativeName)
{
    // Must come before the split, which drops empty parts and would turn "/a" into the
    // harmless-looking "a". A single leading "\" passes, as it marks an empty group part.
    if (libraryFolder.isEmpty() || relativeName.startsWith(QLatin1Char('/')) ||
        relativeName.startsWith(QLatin1String("\\\\")))
        return {};
    static const QRegularExpression separators(QStringLiteral("[\\\\/]"));
    QStringList kept;
    for (const QString& component : relativeName.split(separators, Qt::SkipEmptyParts)) {
        if (component == QLatin1String("."))
            continue;
        // ".." anywhere, and a drive such as "C:" (a colon is no file-name character of a library).
        if (component == QLatin1String("..") || component.contains(QLatin1Char(':')) ||
            component.contains(QChar(0)))
            return {};
        kept.append(component);
    }
    if (kept.isEmpty())
        return {};
    return QDir::cleanPath(libraryFolder + QLatin1Char('/') + kept.join(QLatin1Char('/')));
}

QString DefaultLibraryFolder(const QString& programFolder)
{
    return QDir(programFolder).filePath(QStringLiteral("Norvanta Library"));
}
