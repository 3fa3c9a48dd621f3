#include "editor/app/KElemsView.h"

#include "common/KLogger.h"
#include "common/LibraryPath.h"
#include "editor/app/KTreeCtrl.h"
#include "editor/app/drawapp.h"
#include "editor/document/EditorSettings.h"
#include "editor/document/SelectedSymbol.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// A name that a stored "\"-separated library name cannot hold is left out.
bool IsStorableName(const QString& name)
{
    return !name.contains(QLatin1Char('\\'));
}

// The entries in the order of the texts they are shown by: folders by name, files by name without
// extension.
QFileInfoList SortedEntries(const QString& folderPath, QDir::Filters filters)
{
    QFileInfoList entries = QDir(folderPath).entryInfoList(filters | QDir::NoDotAndDotDot, QDir::NoSort);
    const bool files = filters.testFlag(QDir::Files);
    std::sort(entries.begin(), entries.end(), [files](const QFileInfo& a, const QFileInfo& b) {
        if (files && a.completeBaseName() != b.completeBaseName())
            return SideBarTextLess(a.completeBaseName(), b.completeBaseName());
        return SideBarTextLess(a.fileName(), b.fileName());
    });
    return entries;
}

} // namespace

KElemsView::KElemsView(CMainFrame& frame, QWidget* parent)
    : KElementsContainer(frame, true, parent)
{
    setObjectName(QStringLiteral("libraryPane"));
    m_folders = new KTreeCtrl(this, kFolderTreeId, false);
    m_folders->setObjectName(QStringLiteral("folderTree"));
    m_folders->setRootIsDecorated(true);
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
    FillFolders(m_currentFolder);
}

void KElemsView::FillFolders(const QString& reselect)
{
    QTreeWidgetItem* reselected = nullptr;
    {
        const QSignalBlocker block(m_folders);
        m_folders->setUpdatesEnabled(false);
        m_folders->clear();
        const QString library = GetEditorSettings().m_npdLibrary;
        const QString root = QFileInfo(library).canonicalFilePath();
        if (!library.isEmpty() && !root.isEmpty()) {
            QStringList foldersOnPath{root};
            int budget = kMaxFolders;
            AddFolders(nullptr, library, QString(), foldersOnPath, reselect, reselected, budget);
            if (budget <= 0)
                NV_LOG(KLogger::kWarning, QStringLiteral("the library shows its first %1 folders: ").arg(kMaxFolders) + library);
        }
        if (reselected) {
            for (QTreeWidgetItem* parent = reselected->parent(); parent; parent = parent->parent())
                parent->setExpanded(true);
            m_folders->setCurrentItem(reselected);
        }
        m_folders->setUpdatesEnabled(true);
    }
    if (reselected) {
        m_folders->scrollToItem(reselected);
        OnSelchangedFolders(reselected);
    }
}

void KElemsView::AddFolders(QTreeWidgetItem* parent, const QString& folderPath, const QString& relativePath,
                            QStringList& foldersOnPath, const QString& reselect, QTreeWidgetItem*& reselected,
                            int& budget)
{
    if (foldersOnPath.size() > kMaxFolderDepth)
        return;
    for (const QFileInfo& entry : SortedEntries(folderPath, QDir::Dirs)) {
        if (budget <= 0)
            return;
        const QString name = entry.fileName();
        if (name.startsWith(QLatin1Char('_')) || !IsStorableName(name))
            continue;
        // A link back to a folder on the way here would be followed for ever.
        const QString canonical = entry.canonicalFilePath();
        if (canonical.isEmpty() || foldersOnPath.contains(canonical))
            continue;
        --budget;
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_folders);
        item->setText(0, name);
        const QString relative = relativePath.isEmpty() ? name : relativePath + QLatin1Char('\\') + name;
        item->setData(0, kFolderRole, relative);
        if (!reselect.isEmpty() && relative == reselect)
            reselected = item;
        foldersOnPath.append(canonical);
        AddFolders(item, entry.filePath(), relative, foldersOnPath, reselect, reselected, budget);
        foldersOnPath.removeLast();
    }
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
    QTreeWidgetItem* last = nullptr;
    {
        const QSignalBlocker block(m_files);
        m_files->setUpdatesEnabled(false);
        m_files->clear();
        const QString folder = LibraryPathToFilePath(GetEditorSettings().m_npdLibrary, m_currentFolder);
        if (!folder.isEmpty()) {
            for (const QFileInfo& entry : SortedEntries(folder, QDir::Files)) {
                const QString name = entry.fileName();
                if (!IsSupportedFile(name) || !IsStorableName(name))
                    continue;
                auto* item = new QTreeWidgetItem(m_files);
                item->setText(0, entry.completeBaseName());
                item->setData(0, KTreeCtrl::kDataRole, int(GetItemType(name)));
                item->setData(0, kFileNameRole, name);
                last = item;
            }
        }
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
    if (kind != kItemPart && kind != kItemIc)
        return;
    SetSelectedSymbol(SymbolPathOf(*item));
    StartSymbolTool();
}

QString KElemsView::SymbolPathOf(const QTreeWidgetItem& item) const
{
    return m_currentFolder + QLatin1Char('\\') + item.data(0, kFileNameRole).toString();
}
