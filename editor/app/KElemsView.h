#pragma once

#include "editor/app/KElementsContainer.h"

#include <QString>
#include <QStringList>

class QTreeWidgetItem;
struct LibraryGroup;

// The library pane of the side bar: in its upper half the tree of the library's folders, in its lower
// half the symbol files (part and IC descriptions) of the chosen folder, shown without their
// extensions and sorted by name. Choosing a file makes it the selected symbol and starts the symbol
// tool on the active drawing view; choosing a folder fills the file list and sends the view back to the
// select tool.
class KElemsView : public KElementsContainer {
public:
    static constexpr int kFolderTreeId = 104;
    static constexpr int kFileListId = 105;
    // The item data of the file list (KTreeCtrl::kDataRole) is the file's kind (1 part, 2 IC); the
    // real file name is kept beside it.
    static constexpr int kFileNameRole = Qt::UserRole + 1;
    // Each folder item keeps its library-relative name ("Passive\Special").
    static constexpr int kFolderRole = Qt::UserRole + 1;

    KElemsView(CMainFrame& frame, QWidget* parent);

    // Both trees emptied and the folder tree filled from the library folder, nothing chosen.
    void ReloadTrees();
    // F5: both trees filled again, the current folder chosen again (its file list filled again).
    void OnEditViewRefreshItems();

    // The library-relative name of the chosen folder, its parts joined by "\"; empty before a choice.
    const QString& GetCurrentFolder() const { return m_currentFolder; }
    KTreeCtrl& GetFolderTree() const { return *m_folders; }
    KTreeCtrl& GetFileList() const { return *m_files; }

private:
    // Fills the folder tree; the folder of that library-relative name becomes the chosen one.
    void FillFolders(const QString& reselect);
    void AddFolder(QTreeWidgetItem* parent, const LibraryGroup& group, const QString& reselect,
                   QTreeWidgetItem*& reselected);
    void OnSelchangedFolders(QTreeWidgetItem* item);
    void FillFiles();
    void OnSelchangedFiles(QTreeWidgetItem* item);
    // The library-relative name of a file of the current folder.
    QString SymbolPathOf(const QTreeWidgetItem& item) const;

    KTreeCtrl* m_folders = nullptr;
    KTreeCtrl* m_files = nullptr;
    QString m_currentFolder;
};
