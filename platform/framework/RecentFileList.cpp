/*
 * Keeps an ordered list of cleaned absolute paths, cut to a fixed size of at least one. Add and
 * Load put each path through the same acceptance check and duplicate search, so entries have one
 * form whichever way they came in. Changes stay in memory until Save, which rewrites the whole
 * stored group from the current order.
 */
#include "platform/framework/SettingsStore.h"
#include "RecentFileList.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include <algorithm>

namespace {

const char* const kGroup = "Recent File List";

QString Normalized(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

bool IsAcceptable(const QString& path)
{
    if (path.isEmpty() || path.size() > RecentFileList::kMaxPathLength)
        return false;
    return std::none_of(path.begin(), path.end(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

} // namespace

RecentFileList::RecentFileList(int size)
    : m_size(std::max(1, size))
{
}

qsizetype RecentFileList::IndexOf(const QString& path) const
{
    const QString wanted = Normalized(path);
    const QString canonical = QFileInfo(wanted).canonicalFilePath();
    for (qsizetype i = 0; i < m_paths.size(); ++i) {
        if (m_paths[i] == wanted)
            return i;
        // Finds the same file under another spelling, such as through a symbolic link. A missing
        // file has an empty canonical path; without the check for it, two different missing files
        // would count as one entry.
        if (!canonical.isEmpty() && QFileInfo(m_paths[i]).canonicalFilePath() == canonical)
            return i;
    }
    return -1;
}

void RecentFileList::Add(const QString& path)
{
    if (!IsAcceptable(path))
        return;
    const qsizetype at = IndexOf(path);
    if (at >= 0)
        m_paths.removeAt(at);
    m_paths.prepend(Normalized(path));
    while (m_paths.size() > m_size)
        m_paths.removeLast();
}

void RecentFileList::Remove(const QString& path)
{
    const qsizetype at = IndexOf(path);
    if (at >= 0)
        m_paths.removeAt(at);
}

void RecentFileList::RemoveAt(int index)
{
    if (index >= 0 && index < m_paths.size())
        m_paths.removeAt(index);
}

QStringList RecentFileList::GetMenuTexts() const
{
    // The closing slash keeps a home of /home/al from matching /home/alba/x.
    const QString home = QDir::homePath() + QLatin1Char('/');
    QStringList texts;
    for (qsizetype i = 0; i < m_paths.size(); ++i) {
        QString shown = m_paths[i];
        if (shown.startsWith(home))
            shown = QLatin1String("~/") + shown.mid(home.size());
        shown = QDir::toNativeSeparators(shown);
        shown.replace(QLatin1Char('&'), QLatin1String("&&"));
        const QString number = QString::number(i + 1);
        // The tenth entry on takes its mnemonic from the last digit, as "1&0".
        const QString mnemonic = number.size() == 1 ? QLatin1Char('&') + number : number.chopped(1) + QLatin1Char('&') + number.right(1);
        texts.append(mnemonic + QLatin1Char(' ') + shown);
    }
    return texts;
}

void RecentFileList::Load()
{
    m_paths.clear();
    QSettings settings = SettingsStore();
    settings.beginGroup(QLatin1String(kGroup));
    // A missing or refused number does not end the loop: File1 and File3 alone load as two
    // entries, which the next Save numbers 1 and 2.
    for (int i = 1; i <= m_size; ++i) {
        const QVariant value = settings.value(QStringLiteral("File%1").arg(i));
        if (value.typeId() != QMetaType::QString)
            continue;
        const QString path = value.toString();
        // A relative path is refused here, since it would resolve against whatever the current
        // directory is at loading.
        if (!IsAcceptable(path) || !QFileInfo(path).isAbsolute() || IndexOf(path) >= 0)
            continue;
        m_paths.append(Normalized(path));
    }
}

void RecentFileList::Save() const
{
    QSettings settings = SettingsStore();
    // Clearing the group first drops leftovers: when five entries shrink to three, File4 and File5
    // would otherwise come back on the next Load.
    settings.remove(QLatin1String(kGroup));
    settings.beginGroup(QLatin1String(kGroup));
    for (qsizetype i = 0; i < m_paths.size(); ++i)
        settings.setValue(QStringLiteral("File%1").arg(i + 1), m_paths[i]);
}
