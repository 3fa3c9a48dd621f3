#pragma once

#include <QString>

#include <vector>

// The user's favourite symbols: library-relative names ("Passive\Resistor.npd"), kept in the settings
// in the order they were added. Each favourite gets an id above 0 for the life of the process; ids are
// not stored.
class KFavourites {
public:
    struct Entry {
        int id = 0;
        QString path;
    };

    // At most this many favourites are read from the settings.
    static constexpr int kMaxFavourites = 1000;

    // Replaces the list by the one in the settings, with new ids.
    void Load();
    const std::vector<Entry>& GetList() const { return m_list; }
    // Adds and stores a name; its id, or 0 when the name is refused (not library-relative, see
    // IsLibraryRelative) or is a favourite already.
    int Add(const QString& path);
    // Removes and stores the favourite of that name; its id, or 0 when there is none.
    int Remove(const QString& path);
    // Empty for an id that is not a favourite.
    QString Id2Path(int id) const;
    // Absolute paths below the library folder become library-relative names; stored when one changed.
    void ConvertAbs2Rel(const QString& libraryFolder);

    // A name that stays inside the library: not empty, not absolute (no leading "/" or "\", no drive),
    // no ".." part.
    static bool IsLibraryRelative(const QString& path);

private:
    void Save() const;

    std::vector<Entry> m_list;
    int m_nextId = 1;
};
