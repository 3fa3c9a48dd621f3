#pragma once

#include <QString>
#include <QStringList>

// The most recently opened files, newest first, stored in the settings group "Recent File List" as
// File1..FileN. Entries are kept on loading even when their file is missing (a removable or network
// drive may come back); the application drops an entry when opening it fails.
class RecentFileList {
public:
    static constexpr int kDefaultSize = 16;
    // The longest path taken from the settings.
    static constexpr int kMaxPathLength = 4096;

    explicit RecentFileList(int size = kDefaultSize);

    // Puts the path at the top (moving it there when already listed); relative paths are made absolute.
    void Add(const QString& path);
    void Remove(const QString& path);
    void RemoveAt(int index);
    void Clear() { m_paths.clear(); }

    const QStringList& GetPaths() const { return m_paths; }
    int GetSize() const { return m_size; }
    bool IsEmpty() const { return m_paths.isEmpty(); }
    // Menu texts, "&1 path" with the home folder shown as "~" and ampersands doubled.
    QStringList GetMenuTexts() const;

    // Replaces the list with the stored one; empty, overlong and duplicate entries are skipped.
    void Load();
    void Save() const;

private:
    qsizetype IndexOf(const QString& path) const;

    int m_size;
    QStringList m_paths;
};
