/*
 * Stores a list of paths as a text file, a header line followed by one escaped path per line, and
 * reads it back. Writing goes through a temporary file, so a failed save leaves the old list in
 * place. Reading distrusts the content: a wrong header, size or encoding gives an empty list,
 * while a bad line is merely skipped.
 */
#include "Workspace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringDecoder>

namespace workspace {

namespace {

const QLatin1String kHeader("NorvantaWorkspace 1");
constexpr qint64 kMaxFileSize = 4 * 1024 * 1024;
constexpr qsizetype kMaxPathLength = 4096;

// One path a line; a backslash, line feed or carriage return in a path is escaped.
QString Escaped(const QString& path)
{
    QString text;
    text.reserve(path.size());
    for (QChar c : path) {
        // The backslash must be escaped as well, or a folder "\new" would read back as a line feed
        // and "ew".
        if (c == QLatin1Char('\\'))
            text += QLatin1String("\\\\");
        else if (c == QLatin1Char('\n'))
            text += QLatin1String("\\n");
        else if (c == QLatin1Char('\r'))
            text += QLatin1String("\\r");
        else
            text += c;
    }
    return text;
}

QString Unescaped(const QString& line, bool& ok)
{
    QString path;
    path.reserve(line.size());
    ok = true;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] != QLatin1Char('\\')) {
            path += line[i];
            continue;
        }
        // A lone backslash at the end of the line has nothing to escape, so the line is refused.
        if (++i == line.size()) {
            ok = false;
            return QString();
        }
        switch (line[i].unicode()) {
        case '\\': path += QLatin1Char('\\'); break;
        case 'n': path += QLatin1Char('\n'); break;
        case 'r': path += QLatin1Char('\r'); break;
        // Unknown escapes are refused rather than guessed at, which drops the whole line.
        default: ok = false; return QString();
        }
    }
    return path;
}

} // namespace

QString WorkspacePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QLatin1String("/Norvanta/Norvanta.wsp");
}

bool WriteWorkspace(const QStringList& paths)
{
    const QString target = WorkspacePath();
    if (!QDir().mkpath(QFileInfo(target).path()))
        return false;
    QString text = kHeader + QLatin1Char('\n');
    // Only the first 256 entries are considered; empty ones among them are not written but still
    // use up a place.
    for (const QString& path : paths.mid(0, kMaxEntries)) {
        if (!path.isEmpty())
            text += Escaped(path) + QLatin1Char('\n');
    }
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(text.toUtf8());
    // Commit fails if an earlier write failed, so the result of write needs no check of its own.
    return file.commit();
}

QStringList ReadWorkspace()
{
    QFile file(WorkspacePath());
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxFileSize)
        return {};
    const QByteArray bytes = file.readAll();
    // A byte order mark selects the encoding, so a file re-saved as UTF-16 still reads; without
    // one UTF-8 is assumed.
    QStringDecoder decoder(QStringConverter::encodingForData(bytes).value_or(QStringConverter::Utf8));
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return {};
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines) {
        // Strips the ending left by an editor that writes CR LF. A carriage return belonging to a
        // path is stored escaped, so none is lost.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    if (lines.isEmpty() || lines.first() != kHeader)
        return {};
    QStringList paths;
    for (qsizetype i = 1; i < lines.size() && paths.size() < kMaxEntries; ++i) {
        // Escaping at most doubles a path, so a valid line has up to 2 * 4096 = 8192 characters;
        // longer ones are skipped before decoding. The path itself is measured again afterwards.
        if (lines[i].isEmpty() || lines[i].size() > 2 * kMaxPathLength)
            continue;
        bool ok = false;
        const QString path = Unescaped(lines[i], ok);
        if (ok && path.size() <= kMaxPathLength && QFileInfo(path).isAbsolute() && !paths.contains(path))
            paths.append(path);
    }
    return paths;
}

} // namespace workspace
