/*
 * Keeps the favourites in memory and writes the whole list back to the settings after each change
 * that Add, Remove or ConvertAbs2Rel makes. Ids come from one counter that Load does not reset, so
 * an id handed out before a reload is not given to another entry. Paths are compared as exact
 * text, letter case included.
 */
#include "common/KFavourites.h"

#include "platform/framework/SettingsStore.h"

#include <QDir>
#include <QRegularExpression>

#include <algorithm>

namespace {

const char* const kGroup = "Favourites";
const char* const kPathKey = "path";

} // namespace

void KFavourites::Load()
{
    m_list.clear();
    QSettings store = SettingsStore();
    const int size = std::min(store.beginReadArray(QString::fromLatin1(kGroup)), kMaxFavourites);
    for (int i = 0; i < size; ++i) {
        store.setArrayIndex(i);
        const QVariant value = store.value(QString::fromLatin1(kPathKey));
        // A value that is no string or is empty is skipped without using up an id; the next Save
        // then closes the gap in the stored array.
        if (value.typeId() == QMetaType::QString && !value.toString().isEmpty())
            m_list.push_back({m_nextId++, value.toString()});
    }
    store.endArray();
}

void KFavourites::Save() const
{
    QSettings store = SettingsStore();
    // Cleared first, since writing a shorter array would leave the old entries beyond its end in
    // the settings.
    store.remove(QString::fromLatin1(kGroup));
    store.beginWriteArray(QString::fromLatin1(kGroup), int(m_list.size()));
    for (size_t i = 0; i < m_list.size(); ++i) {
        store.setArrayIndex(int(i));
        store.setValue(QString::fromLatin1(kPathKey), m_list[i].path);
    }
    store.endArray();
}

int KFavourites::Add(const QString& path)
{
    if (!IsLibraryRelative(path))
        return 0;
    if (std::any_of(m_list.begin(), m_list.end(), [&](const Entry& entry) { return entry.path == path; }))
        return 0;
    m_list.push_back({m_nextId++, path});
    Save();
    return m_list.back().id;
}

int KFavourites::Remove(const QString& path)
{
    const auto found = std::find_if(m_list.begin(), m_list.end(), [&](const Entry& entry) { return entry.path == path; });
    if (found == m_list.end())
        return 0;
    // Copied before erase, which invalidates the iterator.
    const int id = found->id;
    m_list.erase(found);
    Save();
    return id;
}

QString KFavourites::Id2Path(int id) const
{
    const auto found = std::find_if(m_list.begin(), m_list.end(), [id](const Entry& entry) { return entry.id == id; });
    return found == m_list.end() ? QString() : found->path;
}

void KFavourites::ConvertAbs2Rel(const QString& libraryFolder)
{
    if (libraryFolder.isEmpty())
        return;
    // The closing slash makes the prefix match whole folder names: "C:\Lib" becomes "C:/Lib/",
    // which takes "C:/Lib/Passive/R.npd" but not "C:/Library/R.npd".
    QString prefix = QDir::cleanPath(QString(libraryFolder).replace(QLatin1Char('\\'), QLatin1Char('/')));
    if (!prefix.endsWith(QLatin1Char('/')))
        prefix += QLatin1Char('/');
    bool changed = false;
    for (Entry& entry : m_list) {
        const QString path = QDir::cleanPath(QString(entry.path).replace(QLatin1Char('\\'), QLatin1Char('/')));
        if (!QDir::isAbsolutePath(path) || !path.startsWith(prefix))
            continue;
        const QString relative = path.mid(prefix.size()).replace(QLatin1Char('/'), QLatin1Char('\\'));
        if (!IsLibraryRelative(relative))
            continue;
        // Only the path changes, to "Passive\R.npd" in that example; the entry keeps its id and
        // its place.
        entry.path = relative;
        changed = true;
    }
    if (changed)
        Save();
}

bool KFavourites::IsLibraryRelative(const QString& path)
{
    if (path.isEmpty() || path.startsWith(QLatin1Char('/')) || path.startsWith(QLatin1Char('\\')) ||
        path.contains(QLatin1Char(':')))
        return false;
    // Splitting at both separators compares whole parts, so "a\..\b" is refused while "a..b" is
    // accepted.
    static const QRegularExpression separators(QStringLiteral("[\\\\/]"));
    const QStringList parts = path.split(separators);
    return !parts.contains(QStringLiteral(".."));
}
