/*
 * Turns choices in a library window's two trees, and its library commands, into changes of the
 * files on disk, the window's document and the trees. The constructor hooks the tree handlers. A
 * group choice stores the group path, which the item handler and the commands later join with a
 * file or folder name. A command asks the user first, then works on the disk, and stops with a
 * message, lists untouched, when the disk refuses. Selecting a created or edited item in the bar
 * leads back to the ordinary item handler, which loads it from its file.
 */
#include "symbol_editor/app/KLibraryCommands.h"

#include "common/KIcDescription.h"
#include "common/KLogger.h"
#include "common/KPartDescription.h"
#include "common/KTranslator.h"
#include "common/LibraryPath.h"
#include "common/LibraryWalk.h"
#include "platform/framework/CommandTarget.h"
#include "platform/framework/MessageBox.h"
#include "symbol_editor/app/KElemsBar.h"
#include "symbol_editor/app/LibraryDialogs.h"
#include "symbol_editor/app/TovalisChildFrame.h"
#include "symbol_editor/document/TovalisDoc.h"
#include "symbol_editor/view/TovalisView.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopedValueRollback>

namespace {

// Library paths use the backslash on every platform, and LibraryPathToFilePath makes a file path
// of the result. An empty group leaves a leading separator.
QString Join(const QString& group, const QString& name)
{
    return group + QLatin1Char('\\') + name;
}

// The extension is added even when the name has a dot of its own: "LM7.5" keeps its ".5" and gets
// the extension after it.
QString PartFileName(const QString& name)
{
    return name + QLatin1Char('.') + KPartDescription::kFileExtension;
}

QString IcFileName(const QString& name)
{
    return name + QLatin1Char('.') + KIcDescription::kFileExtension;
}

void Tell(const char* key, const QString& value)
{
    ShowMessageBox(KTranslator::FillFormat(Translated(key), value), MessageButtons::Ok, MessageIcon::Warning);
}

// No is the default button, so a hasty Enter deletes nothing, and any answer but Yes counts as a
// refusal.
bool AskYesNo(const char* key, const QString& value)
{
    MessageRequest request;
    request.text = KTranslator::FillFormat(Translated(key), value);
    request.buttons = MessageButtons::YesNo;
    request.icon = MessageIcon::Warning;
    request.defaultButton = MessageResult::No;
    request.hasDefault = true;
    return ShowMessageBox(request) == MessageResult::Yes;
}

} // namespace

// The handlers capture a bare this, so the object must live as long as the trees can call them.
// Selection and click both lead to OnClickedPart, so a click can load an item that is already the
// current one.
KLibraryCommands::KLibraryCommands(CChildFrame& frame, KElemsBar& bar) : m_frame(frame), m_bar(bar)
{
    KLibTreeCtrl* groups = bar.GetGroupTree();
    KLibTreeCtrl* items = bar.GetItemTree();
    groups->SetSelectionHandler([this] { OnSelChangeGroup(); });
    items->SetSelectionHandler([this] { OnClickedPart(); });
    items->SetClickHandler([this] { OnClickedPart(); });
    items->SetDoubleClickHandler([this] { OnDblClkItem(); });
}

// Looked up at each call rather than kept. The cast gives null for another kind of document, which
// is why callers test the result.
CTovalisDoc* KLibraryCommands::Doc() const { return dynamic_cast<CTovalisDoc*>(m_frame.GetDocument()); }

CTovalisView* KLibraryCommands::View() const { return dynamic_cast<CTovalisView*>(m_frame.GetView()); }

void KLibraryCommands::OnSelChangeGroup()
{
    CTovalisDoc* doc = Doc();
    CTovalisView* view = View();
    if (!doc || !view)
        return;
    // Has to come before Clear, while the loaded item is still in the document.
    doc->AskToSave(false);
    view->SetEditMode(0);
    doc->Clear();
    view->viewport()->update();
    view->setFocus();
    // Without a current group the method ends with the document already emptied and m_groupPath
    // still holding its former value.
    QTreeWidgetItem* group = m_bar.GetGroupTree()->currentItem();
    if (!group)
        return;
    m_groupPath = KElemsBar::GetGroupPath(group);
    // Filling the item tree can change its current item and so call OnClickedPart, which returns
    // at once while this is set. The rollback restores the former value, not plain false, so a
    // call from inside RefillAndSelect leaves the flag set there.
    const QScopedValueRollback<bool> filling(m_filling, true);
    m_bar.FillPDs(m_groupPath);
}

void KLibraryCommands::OnClickedPart()
{
    CTovalisDoc* doc = Doc();
    CTovalisView* view = View();
    if (!doc || !view || KElemsBar::IsFillingGroups() || m_filling)
        return;
    doc->AskToSave(false);
    doc->dropItemReferences();
    const QTreeWidgetItem* item = m_bar.GetItemTree()->currentItem();
    if (!item)
        return;
    // Rows of any other kind leave the document's item as it is.
    const int kind = item->data(0, KElemsBar::kKindRole).toInt();
    if (kind != kItemPart && kind != kItemIc)
        return;
    // The item kind serves as the view's edit mode; OnSelChangeGroup and OnRemoveSymbol pass 0
    // when they empty the document.
    view->SetEditMode(kind);
    doc->LoadItem(CTovalisDoc::GetLibPath(), Join(m_groupPath, item->data(0, KElemsBar::kFileNameRole).toString()));
    if (kind == kItemIc)
        view->ShowIcProperties();
    view->viewport()->update();
}

// Callers clear the document's modified flag first: the handlers that run from here call
// AskToSave, which would otherwise see changes that are already in the file.
void KLibraryCommands::RefillAndSelect(const QString& group, const QString& name, int kind)
{
    {
        // The block ends before SelectItem on purpose. With the flag still set, OnClickedPart
        // would return early and the item would be selected but not loaded.
        const QScopedValueRollback<bool> filling(m_filling, true);
        m_bar.SelectGroup(group);
    }
    m_bar.SelectItem(name, SupItemType(kind));
}

// Edits the part that is already loaded, so it does nothing for an IC description. The dialog's
// values go into the part, the part is written, and the refill loads it again from its file.
void KLibraryCommands::OnDblClkItem()
{
    CTovalisDoc* doc = Doc();
    KPartDescription* part = doc ? doc->GetPart() : nullptr;
    if (!part)
        return;
    const QString library = CTovalisDoc::GetLibPath();
    // Reduced to the bare name, without folders or extension, because it is compared with what the
    // dialog returns.
    const QString oldName = RemoveFileExtension(Path2Filename(part->GetName()));
    KDlgSymbol dialog(AddFolders2List(library), m_groupPath);
    dialog.SetName(oldName);
    dialog.SetNumber(part->GetNumber());
    dialog.SetType(part->GetType());
    dialog.SetValue(part->GetValue());
    dialog.SetMemo(part->GetMemo());
    if (RunModalDialog(dialog) != QDialog::Accepted)
        return;
    const QString group = dialog.GetGroup();
    const QString name = dialog.GetName();
    // Changing the group from "A" to "B" is a move and needs a new path. Changing just the memo is
    // not: the part's own file is written again, and the duplicate check below is skipped because
    // that file is expected to exist.
    const bool moved = name != oldName || group != m_groupPath;
    const QString oldPath = part->GetFullPath();
    const QString path = moved ? LibraryPathToFilePath(library, Join(group, PartFileName(name))) : oldPath;
    if (path.isEmpty())
        return;
    if (moved && QFileInfo::exists(path)) {
        Tell("ids_duplicate_item", name);
        return;
    }

    // The new file first: the old one goes only once the part is safely in the new one.
    const QString number = part->GetNumber(), type = part->GetType(), value = part->GetValue(),
                  memo = part->GetMemo(), partName = part->GetName();
    // The write takes the part as it stands, so the new values must go in first. The copies above
    // bring the old ones back if it fails; partName is the name as the part held it, not the
    // shortened oldName.
    part->SetNumber(dialog.GetNumber());
    part->SetName(name);
    part->SetType(dialog.GetType());
    part->SetValue(dialog.GetValue());
    part->SetMemo(dialog.GetMemo());
    if (!part->WriteToFile(path)) {
        part->SetNumber(number);
        part->SetName(partName);
        part->SetType(type);
        part->SetValue(value);
        part->SetMemo(memo);
        Tell("ids_symbol_moving_failed", QDir::toNativeSeparators(path));
        return;
    }
    part->SetFullPath(path);
    // Everything the window held of the part is in the file now.
    doc->SetModifiedFlag(false);
    // The comparison of paths keeps the file just written from being removed when old and new path
    // are the same. A failed removal is just logged, since the part is already stored under its
    // new path.
    if (moved && path != oldPath && !oldPath.isEmpty() && QFileInfo::exists(oldPath) && !QFile::remove(oldPath))
        NV_LOG(KLogger::kWarning, QStringLiteral("the old file of a moved symbol stays: ") + oldPath);
    RefillAndSelect(group, name, kItemPart);
}

void KLibraryCommands::OnInsertGroup()
{
    CTovalisDoc* doc = Doc();
    if (!doc)
        return;
    doc->dropItemReferences();
    KDlgGroup dialog;
    if (RunModalDialog(dialog) != QDialog::Accepted)
        return;
    // The new group goes below the selected one, "A" and "B" giving "A\B", or to the top level
    // when none is selected.
    const QString relative = m_groupPath.isEmpty() ? dialog.GetName() : Join(m_groupPath, dialog.GetName());
    const QString path = LibraryPathToFilePath(CTovalisDoc::GetLibPath(), relative);
    // A folder that exists already counts as success and is simply selected. mkdir makes one
    // level, so the parent has to exist.
    if (path.isEmpty() || !(QFileInfo(path).isDir() || QDir().mkdir(path))) {
        Tell("ids_group_creating_failed", relative);
        return;
    }
    // The group tree must list the new folder before SelectGroup can find it.
    m_bar.FillLists();
    m_bar.SelectGroup(relative);
}

void KLibraryCommands::OnInsertSymbol()
{
    CTovalisDoc* doc = Doc();
    CTovalisView* view = View();
    if (!doc || !view)
        return;
    // Runs before the dialog, so the question about the old item comes even if the dialog is then
    // cancelled.
    doc->AskToSave(false);
    doc->dropItemReferences();
    const QString library = CTovalisDoc::GetLibPath();
    KDlgSymbol dialog(AddFolders2List(library), m_groupPath);
    if (RunModalDialog(dialog) != QDialog::Accepted)
        return;
    const QString group = dialog.GetGroup();
    const QString name = dialog.GetName();
    const QString path = LibraryPathToFilePath(library, Join(group, PartFileName(name)));
    if (path.isEmpty())
        return;
    if (QFileInfo::exists(path)) {
        Tell("ids_duplicate_item", name);
        return;
    }
    auto part = std::make_unique<KPartDescription>(name, dialog.GetMemo(), dialog.GetType(), dialog.GetValue(),
                                                   dialog.GetNumber());
    // Both calls come before the write, so that the file is made from the finished part.
    part->SetupFirstGuid();
    part->SetupLastGuid();
    part->SetFullPath(path);
    if (!part->WriteToFile()) {
        Tell("ids_symbol_saving_failed", QDir::toNativeSeparators(path));
        return;
    }
    // The document owns the part from here on and the local pointer is null. This happens after
    // the write, so a failed write leaves the document's item in place.
    doc->SetPart(std::move(part));
    doc->SetModifiedFlag(false);
    RefillAndSelect(group, name, kItemPart);
    // The refill can pass through OnSelChangeGroup, which sets the mode to 0, so the part mode is
    // set once more at the end.
    view->SetEditMode(kItemPart);
}

// The IC name dialog offers no choice of group, so unlike OnInsertSymbol this needs a selected
// one.
void KLibraryCommands::OnInsertIc()
{
    CTovalisDoc* doc = Doc();
    CTovalisView* view = View();
    if (!doc || !view || m_groupPath.isEmpty())
        return;
    doc->AskToSave(false);
    doc->dropItemReferences();
    KDlgNewIc dialog;
    if (RunModalDialog(dialog) != QDialog::Accepted || dialog.GetName().isEmpty())
        return;
    const QString name = dialog.GetName();
    const QString path = LibraryPathToFilePath(CTovalisDoc::GetLibPath(), Join(m_groupPath, IcFileName(name)));
    if (path.isEmpty())
        return;
    if (QFileInfo::exists(path)) {
        Tell("ids_duplicate_item", name);
        return;
    }
    auto ic = std::make_unique<KIcDescription>();
    ic->SetName(name);
    ic->SetPath(path);
    if (!ic->Save()) {
        Tell("ids_symbol_saving_failed", QDir::toNativeSeparators(path));
        return;
    }
    view->SetEditMode(kItemIc);
    doc->SetIc(std::move(ic));
    doc->SetModifiedFlag(false);
    view->ShowIcProperties();
    RefillAndSelect(m_groupPath, name, kItemIc);
}

void KLibraryCommands::OnRemoveGroup()
{
    if (m_groupPath.isEmpty() || !AskYesNo("ids_warn_delete_group", m_groupPath))
        return;
    const QString path = LibraryPathToFilePath(CTovalisDoc::GetLibPath(), m_groupPath);
    // Only an empty folder goes.
    if (path.isEmpty() || !QDir().rmdir(path)) {
        ShowMessageBox(Translated("ids_deleting_non_empty_folder"), MessageButtons::Ok, MessageIcon::Warning);
        return;
    }
    // The folder is gone, so its path must not be used again; while the path is empty,
    // UpdateNeedsGroup keeps the group commands disabled.
    m_groupPath.clear();
    m_bar.FillLists();
}

void KLibraryCommands::OnRemoveSymbol()
{
    CTovalisDoc* doc = Doc();
    CTovalisView* view = View();
    if (!doc || !view || (!doc->GetPart() && !doc->GetIc()))
        return;
    const QString name = doc->GetPart() ? doc->GetPart()->GetName() : doc->GetIc()->GetName();
    if (!AskYesNo("ids_warn_delete_symbol", name))
        return;
    const QString path = LibraryPathToFilePath(CTovalisDoc::GetLibPath(), Join(m_groupPath, Path2Filename(name)));
    // A file that is already gone counts as removed; a failed removal leaves the document and the
    // lists as they were.
    if (!path.isEmpty() && QFileInfo::exists(path) && !QFile::remove(path)) {
        Tell("ids_symbol_deleting_failed", QDir::toNativeSeparators(path));
        return;
    }
    doc->Clear();
    // Cleared before the group is selected again, as that can lead to AskToSave.
    doc->SetModifiedFlag(false);
    view->SetEditMode(0);
    view->viewport()->update();
    // Unlike in RefillAndSelect the flag stays set to the end, so no neighbouring item gets loaded
    // in place of the removed one.
    const QScopedValueRollback<bool> filling(m_filling, true);
    m_bar.SelectGroup(m_groupPath);
}

void KLibraryCommands::UpdateNeedsGroup(CommandUpdate& update) const
{
    update.Enable(Doc() && !m_groupPath.isEmpty());
}

// The document decides, not the tree's current row, because OnRemoveSymbol acts on the loaded
// item.
void KLibraryCommands::UpdateRemoveSymbol(CommandUpdate& update) const
{
    const CTovalisDoc* doc = Doc();
    update.Enable(doc && (doc->GetPart() || doc->GetIc()));
}
