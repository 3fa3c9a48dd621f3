/*
 * Registers a program and its file type for the current user by writing a MIME package, an icon
 * and a desktop entry below the user's data folder. Install builds both texts first; they come out
 * empty when IsUsable refuses the description, and then nothing is written. Otherwise each file is
 * compared with the one on disk and replaced only when it differs. On request, the system's
 * database updaters are started afterwards.
 */
#include "DesktopIntegration.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>

namespace desktop {

namespace {

// In bytes. A larger file is not read for comparison and counts as different, so Install writes it
// again each time.
constexpr qint64 kMaxCompared = 1024 * 1024;

bool IsPlainText(const QString& text)
{
    // Line feeds and tabs are control characters too, so no value can end its line in the desktop
    // entry and begin another key. An empty text passes.
    return std::none_of(text.begin(), text.end(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

QString DataHome()
{
    // The generic location has no application name appended, which the shared applications, icons
    // and mime folders need.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

// A string value of a desktop entry: backslash, and the line ends refused before, are escaped.
QString EntryValue(const QString& text)
{
    QString value = text;
    value.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    return value;
}

// The program as the first argument of an Exec key: quoted, with the quoting rules' escapes, and per
// cent signs doubled for the field codes.
QString ExecArgument(const QString& program)
{
    // For /opt/a$b the result is "/opt/a\$b" with its quotes, and EntryValue later doubles the
    // backslash. Escapes are added character by character, so an added backslash is not escaped
    // again.
    QString quoted;
    for (QChar c : program) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    quoted.replace(QLatin1Char('%'), QLatin1String("%%"));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString XmlEscaped(const QString& text)
{
    // The entities this makes, for the ampersand, the angle brackets and the double quote, are all
    // predefined in XML.
    return text.toHtmlEscaped();
}

QString Executable(const DesktopFileType& type)
{
    // The fallback is the running program, and it needs an existing QCoreApplication.
    return type.executable.isEmpty() ? QCoreApplication::applicationFilePath() : type.executable;
}

bool IsUsable(const DesktopFileType& type)
{
    const QString texts[] = {type.applicationId, type.applicationName, type.genericName, Executable(type),
                             type.iconName, type.mimeType, type.mimeComment, type.extension,
                             type.printOption, type.printActionName};
    // The patterns below rely on this check as well: their closing $ would also match before a
    // final line feed.
    if (!std::all_of(std::begin(texts), std::end(texts), IsPlainText))
        return false;
    // The option goes into the Exec line unquoted, so it is held to one word: --print passes, "-p
    // x" does not. An empty option means no print action; any other needs a name for the action.
    static const QRegularExpression option(QStringLiteral("^(-[A-Za-z0-9-]+)?$"));
    if (!option.match(type.printOption).hasMatch() || (!type.printOption.isEmpty() && type.printActionName.isEmpty()))
        return false;
    // The id and the type become file names and XML names.
    static const QRegularExpression id(QStringLiteral("^[A-Za-z0-9_.-]+$"));
    // No semicolon, quote or angle bracket gets through, so the type and the extension are put
    // into the texts unescaped. The extension comes without its dot, which MimePackageText adds in
    // the glob.
    static const QRegularExpression mime(QStringLiteral("^[A-Za-z0-9.+-]+/[A-Za-z0-9.+-]+$"));
    static const QRegularExpression extension(QStringLiteral("^[A-Za-z0-9_-]+$"));
    return id.match(type.applicationId).hasMatch() && mime.match(type.mimeType).hasMatch()
        && extension.match(type.extension).hasMatch() && !type.applicationName.isEmpty();
}

// True when the file holds exactly this text already.
bool HoldsText(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A missing or unreadable file counts as different, so Install tries to write it. Sizes are
    // compared first, which saves reading a file that cannot match.
    if (!file.open(QIODevice::ReadOnly) || file.size() != bytes.size() || file.size() > kMaxCompared)
        return false;
    return file.readAll() == bytes;
}

bool WriteText(const QString& path, const QByteArray& bytes)
{
    if (!QDir().mkpath(QFileInfo(path).path()))
        return false;
    // QSaveFile writes to a temporary file and puts it in place on commit, so a failure leaves the
    // old file whole. The result of write needs no test, since commit fails after a write error.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(bytes);
    return file.commit();
}

void RunUpdater(const QString& program, const QString& folder)
{
    // A tool that is not installed is skipped, and one that is found runs detached, so neither
    // case affects the result of Install.
    const QString found = QStandardPaths::findExecutable(program);
    if (!found.isEmpty())
        QProcess::startDetached(found, {folder});
}

QByteArray IconBytes(const QImage& icon)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // A null image or a failed encoding gives empty bytes, which Install takes as no icon to
    // write, not as an error.
    if (icon.isNull() || !buffer.open(QIODevice::WriteOnly) || !icon.save(&buffer, "PNG"))
        return QByteArray();
    return bytes;
}

} // namespace

QString IconPath(const DesktopFileType& type)
{
    // The size folder follows the image: 48 by 48 pixels gives icons/hicolor/48x48/apps. The base
    // name must stay the application id, because the Icon key refers to it.
    return DataHome() + QLatin1String("/icons/hicolor/") + QString::number(type.icon.width()) + QLatin1Char('x')
        + QString::number(type.icon.height()) + QLatin1String("/apps/") + type.applicationId + QLatin1String(".png");
}

QString DesktopEntryPath(const DesktopFileType& type)
{
    return DataHome() + QLatin1String("/applications/") + type.applicationId + QLatin1String(".desktop");
}

QString MimePackagePath(const DesktopFileType& type)
{
    return DataHome() + QLatin1String("/mime/packages/") + type.applicationId + QLatin1String(".xml");
}

QString DesktopEntryText(const DesktopFileType& type)
{
    if (!IsUsable(type))
        return QString();
    QString text = QStringLiteral("[Desktop Entry]\nType=Application\nVersion=1.0\n");
    text += QLatin1String("Name=") + EntryValue(type.applicationName) + QLatin1Char('\n');
    if (!type.genericName.isEmpty())
        text += QLatin1String("GenericName=") + EntryValue(type.genericName) + QLatin1Char('\n');
    // The Exec key is itself a string value: its quoting escapes are escaped once more.
    text += QLatin1String("Exec=") + EntryValue(ExecArgument(Executable(type))) + QLatin1String(" %F\n");
    // TryExec holds a plain path and not a command line, so it gets the string escapes but no
    // quotes or doubled per cent signs.
    text += QLatin1String("TryExec=") + EntryValue(Executable(type)) + QLatin1Char('\n');
    // An image supplied here is installed under the application id, so that is its name in the
    // theme; otherwise iconName is used, and with neither the key is left out.
    const QString icon = !type.icon.isNull() ? type.applicationId : type.iconName;
    if (!icon.isEmpty())
        text += QLatin1String("Icon=") + EntryValue(icon) + QLatin1Char('\n');
    text += QLatin1String("Terminal=false\n");
    text += QLatin1String("MimeType=") + type.mimeType + QLatin1String(";\n");
    text += QLatin1String("Categories=Graphics;Engineering;\n");
    if (!type.printOption.isEmpty()) {
        // Actions still belongs to the main group, and the header after it opens a new one, so
        // further main keys have to go above this block.
        text += QLatin1String("Actions=print;\n\n[Desktop Action print]\n");
        text += QLatin1String("Name=") + EntryValue(type.printActionName) + QLatin1Char('\n');
        // %f stands for a single file, so printing several files starts the program once for each,
        // whereas the main entry's %F passes them all together.
        text += QLatin1String("Exec=") + EntryValue(ExecArgument(Executable(type))) + QLatin1Char(' ')
            + type.printOption + QLatin1String(" %f\n");
    }
    return text;
}

QString MimePackageText(const DesktopFileType& type)
{
    if (!IsUsable(type))
        return QString();
    return QLatin1String("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                         "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                         "  <mime-type type=\"")
        + type.mimeType + QLatin1String("\">\n    <comment>") + XmlEscaped(type.mimeComment)
        + QLatin1String("</comment>\n    <glob pattern=\"*.") + type.extension
        + QLatin1String("\"/>\n  </mime-type>\n</mime-info>\n");
}

DesktopIntegrationResult Install(const DesktopFileType& type, bool runUpdaters)
{
    DesktopIntegrationResult result;
    const QString entry = DesktopEntryText(type);
    const QString mime = MimePackageText(type);
    if (entry.isEmpty() || mime.isEmpty()) {
        result.ok = false;
        return result;
    }
    const QByteArray entryBytes = entry.toUtf8();
    const QByteArray mimeBytes = mime.toUtf8();
    // The type and the icon are written before the desktop entry that refers to them. A failed
    // write does not stop the later steps; ok can only turn false and stays so.
    if (!HoldsText(MimePackagePath(type), mimeBytes)) {
        result.mimeTypeWritten = WriteText(MimePackagePath(type), mimeBytes);
        result.ok = result.ok && result.mimeTypeWritten;
    }
    const QByteArray iconBytes = IconBytes(type.icon);
    if (!iconBytes.isEmpty() && !HoldsText(IconPath(type), iconBytes)) {
        result.iconWritten = WriteText(IconPath(type), iconBytes);
        result.ok = result.ok && result.iconWritten;
    }
    if (!HoldsText(DesktopEntryPath(type), entryBytes)) {
        result.desktopEntryWritten = WriteText(DesktopEntryPath(type), entryBytes);
        result.ok = result.ok && result.desktopEntryWritten;
    }
    if (runUpdaters) {
        // The tool takes the mime folder itself, not the packages folder below it where the file
        // was written.
        if (result.mimeTypeWritten)
            RunUpdater(QStringLiteral("update-mime-database"), DataHome() + QLatin1String("/mime"));
        if (result.desktopEntryWritten)
            RunUpdater(QStringLiteral("update-desktop-database"), DataHome() + QLatin1String("/applications"));
    }
    return result;
}

} // namespace desktop
