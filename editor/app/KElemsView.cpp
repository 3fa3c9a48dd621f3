/*
 * Fills the folder tree from the library, then the file list from the chosen folder, and turns a
 * chosen file into the selected symbol. m_currentFolder links the steps: OnSelchangedFolders sets
 * it, FillFiles lists it, SymbolPathOf puts it before the file name, and a refresh uses it to find
 * the folder again. The trees' signals are blocked while they are refilled, so that a refill is
 * not taken for the user's choice; where the handler's work is wanted, it is called directly.
 */
#include "editor/app/KElemsView.h"

#include "common/LibraryWalk.h"
#include "editor/app/KTreeCtrl.h"
#include "editor/app/drawapp.h"
#include "editor/document/EditorSettings.h"
#include "editor/document/SelectedSymbol.h"

#include <QSignalBlocker>
#include <QVBoxLayout>

KElemsView::KElemsView(CMainFrame& frame, QWidget* parent)
    : KElementsContainer(frame, true, parent)
{
    setObjectName(QStringLiteral("libraryPane"));
    m_folders = new KTreeCtrl(this, kFolderTreeId, false);
    m_folders->setObjectName(QStringLiteral("folderTree"));
    m_folders->setRootIsDecorated(true);
    // Folders cannot be favourites; only the file list gets a drag handler.
    m_folders->setDragEnabled(false);
    m_files = new KTreeCtrl(this, kFileListId, true);
    m_files->setObjectName(QStringLiteral("fileList"));
    m_files->setRootIsDecorated(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 2, 0, 2);
    layout->setSpacing(4);
    layout->addWidget(m_folders, 1);
    layout->addWidget(m_files, 1);

    m_folders->SetChoiceHandler([this](QTreeWidgetItem* item) { OnSelchangedFolders(item); });
    m_files->SetChoiceHandler([this](QTreeWidgetItem* item) { OnSelchangedFiles(item); });
    m_files->SetBeginDragHandler([this] { OnBeginDrag(*m_files); });
}

void KElemsView::ReloadTrees()
{
    // Forgetting the folder goes with the empty name passed below, which AddFolder never matches,
    // so nothing is chosen afterwards.
    m_currentFolder.clear();
    {
        const QSignalBlocker blockFiles(m_files);
        m_files->clear();
    }
    FillFolders(QString());
}

void KElemsView::OnEditViewRefreshItems()
{
    {
        const QSignalBlocker blockFiles(m_files);
        m_files->clear();
    }
    // If the folder no longer exists, the file list stays empty and m_currentFolder keeps its
    // name, so a later refresh can still find it. The argument is a reference to that member,
    // which is safe to overwrite only after the tree has been searched, as FillFolders does.
    FillFolders(m_currentFolder);
}

void KElemsView::FillFolders(const QString& reselect)
{
    QTreeWidgetItem* reselected = nullptr;
    {
        const QSignalBlocker block(m_folders);
        // Keeps the tree from repainting for each added item.
        m_folders->setUpdatesEnabled(false);
        m_folders->clear();
        for (const LibraryGroup& group : LibraryGroups(GetEditorSettings().m_npdLibrary, LibraryFolderNames::HideMarked))
            AddFolder(nullptr, group, reselect, reselected);
        if (reselected) {
            // Opens every ancestor, or the chosen folder could lie hidden in a closed branch.
            for (QTreeWidgetItem* parent = reselected->parent(); parent; parent = parent->parent())
                parent->setExpanded(true);
            m_folders->setCurrentItem(reselected);
        }
        m_folders->setUpdatesEnabled(true);
    }
    if (reselected) {
        m_folders->scrollToItem(reselected);
        // The selection above was made with signals blocked, so the handler is called by hand to
        // fill the file list.
        OnSelchangedFolders(reselected);
    }
}

// Adds the group and then, recursively, its children; a null parent means the top level. The match
// travels back through the reference, so FillFolders learns of it from any depth.
void KElemsView::AddFolder(QTreeWidgetItem* parent, const LibraryGroup& group, const QString& reselect,
                           QTreeWidgetItem*& reselected)
{
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_folders);
    item->setText(0, group.name);
    item->setData(0, kFolderRole, group.path);
    if (!reselect.isEmpty() && group.path == reselect)
        reselected = item;
    for (const LibraryGroup& child : group.children)
        AddFolder(item, child, reselect, reselected);
}

void KElemsView::OnSelchangedFolders(QTreeWidgetItem* item)
{
    if (!item)
        return;
    m_currentFolder = item->data(0, kFolderRole).toString();
    FillFiles();
    PostCommandToActiveView();
}

void KElemsView::FillFiles()
{
    // Stays null for a folder without files, and the symbol selected before is then left as it is.
    QTreeWidgetItem* last = nullptr;
    {
        const QSignalBlocker block(m_files);
        m_files->setUpdatesEnabled(false);
        m_files->clear();
        for (const LibraryItem& file : LibraryItems(GetEditorSettings().m_npdLibrary, m_currentFolder)) {
            auto* item = new QTreeWidgetItem(m_files);
            item->setText(0, file.text);
            item->setData(0, KTreeCtrl::kDataRole, int(file.kind));
            item->setData(0, kFileNameRole, file.fileName);
            last = item;
        }
        // Still under the blocker: otherwise OnSelchangedFiles could run and start the symbol tool
        // just because a folder was opened.
        if (last)
            m_files->setCurrentItem(last);
        m_files->setUpdatesEnabled(true);
    }
    // The file listed last is the symbol to insert, but the view stays in its tool until a file is picked.
    if (last)
        SetSelectedSymbol(SymbolPathOf(*last));
}

void KElemsView::OnSelchangedFiles(QTreeWidgetItem* item)
{
    if (!item)
        return;
    const int kind = item->data(0, KTreeCtrl::kDataRole).toInt();
    // Missing data reads as 0, so an item without a known kind is ignored as well.
    if (kind != kItemPart && kind != kItemIc)
        return;
    SetSelectedSymbol(SymbolPathOf(*item));
    StartSymbolTool();
}

QString KElemsView::SymbolPathOf(const QTreeWidgetItem& item) const
{
    // Uses the stored file name, not the shown text, which lacks the extension. Folder
    // "Passive\Special" and file "a.b" give "Passive\Special\a.b". The item must belong to the
    // current folder's list.
    return m_currentFolder + QLatin1Char('\\') + item.data(0, kFileNameRole).toString();
}
