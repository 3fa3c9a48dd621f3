/*
 * Holds the one library item a window edits and carries it through loading, editing and saving.
 * Editing calls go to the part and set the modified flag only on success; saving passes through
 * WriteIfModified, which writes but leaves clearing the flag to Save and AskToSave. Whatever
 * deletes an item or element first has the views let go of it, so no view is left pointing at
 * freed memory. The library folder is one static string shared by all documents.
 */
#include "symbol_editor/document/TovalisDoc.h"

#include "common/KTranslator.h"
#include "common/LibraryPath.h"
#include "platform/framework/CommandIds.h"
#include "platform/framework/MessageBox.h"
#include "platform/framework/SettingsStore.h"
#include "platform/framework/StatusTextSeam.h"
#include "symbol_editor/document/ITovalisView.h"

#include <QCoreApplication>
#include <QDir>

namespace {

// Created on first use and empty until a new document has read the setting.
QString& LibPath()
{
    static QString path;
    return path;
}

} // namespace

CTovalisDoc::CTovalisDoc()
{
    AddCommand(cmd::kFileSave, [this] { Save(); });
    AddUpdate(cmd::kFileSave, [this](CommandUpdate& update) { update.Enable(IsModified()); });
}

// Clearing here, while the Document base still exists, lets dropItemReferences walk the view list.
CTovalisDoc::~CTovalisDoc() { Clear(); }

bool CTovalisDoc::OnNewDocument()
{
    if (!Document::OnNewDocument())
        return false;
    LibPath() = ReadSettingText(SettingsStore(), "Paths/NpdLibrary",
                                DefaultLibraryFolder(QCoreApplication::applicationDirPath()));
    SetTitle(QString());
    return true;
}

bool CTovalisDoc::OnOpenDocument(const QString&) { return false; }

bool CTovalisDoc::OnSaveDocument(const QString&) { return true; }

bool CTovalisDoc::SaveModified() { return AskToSave(true); }

void CTovalisDoc::DeleteContents() { Clear(); }

// Clear releases a part as well as an IC description, which keeps the two exclusive. The modified
// flag is left as it was, unlike in LoadItem.
void CTovalisDoc::SetPart(std::unique_ptr<KPartDescription> part)
{
    Clear();
    m_part = std::move(part);
}

void CTovalisDoc::SetIc(std::unique_ptr<KIcDescription> ic)
{
    Clear();
    m_ic = std::move(ic);
}

// The views let go while the item is still alive; only then is it freed. An empty document returns
// early and its views are not told.
void CTovalisDoc::Clear()
{
    if (!m_part && !m_ic)
        return;
    dropItemReferences();
    m_part.reset();
    m_ic.reset();
}

QString CTovalisDoc::GetLibPath() { return LibPath(); }

QString CTovalisDoc::GetDefaultFont()
{
    return ReadSettingText(SettingsStore(), "default settings/font", QString::fromLatin1(kDefaultFont));
}

// The old item goes before the new one is read, so a failed load does not bring it back. Its
// unsaved changes are dropped without a question; a caller that wants them kept calls AskToSave
// first.
void CTovalisDoc::LoadItem(const QString& folder, const QString& fileName)
{
    const SupItemType kind = GetItemType(fileName);
    Clear();
    if (kind == kItemPart)
        m_part = PdFromPath(folder, fileName);
    else if (kind == kItemIc)
        m_ic = LoadIc(folder, fileName);
    SetModifiedFlag(false);
}

KGraphElement* CTovalisDoc::AddGE(int kind, const ObjProps& props, const KGraphElement::Points& points)
{
    if (!m_part)
        return nullptr;
    KGraphElement* element = m_part->AddGE(kind, props, points);
    if (element)
        SetModifiedFlag();
    return element;
}

KPDText* CTovalisDoc::AddText(const QString& text, const QString& fontText, Point point)
{
    if (!m_part)
        return nullptr;
    KPDText* element = m_part->AddText(text, fontText, point);
    if (element)
        SetModifiedFlag();
    return element;
}

bool CTovalisDoc::RemoveElement(KPartDescription* part, const KGEAncestor* element)
{
    if (!part || !element)
        return false;
    // The local pointer owns the element until the return, so it still exists while the views drop
    // their references.
    std::unique_ptr<KGEAncestor> taken = part->TakeElement(element);
    if (!taken)
        return false;
    SetModifiedFlag();
    dropItemReferences();
    return true;
}

// True means nothing is left unwritten: there was no item, no change, or the write succeeded. The
// flag stays set after a write, so SavePart or SaveIc called alone leaves the document marked
// modified.
bool CTovalisDoc::WriteIfModified(bool hasItem, const std::function<bool()>& write)
{
    if (!hasItem || !IsModified())
        return true;
    if (!write())
        return false;
    seam::statusText(KTranslator::FillFormat(Translated("ids_saving"), ItemPath()));
    return true;
}

bool CTovalisDoc::SavePart()
{
    return WriteIfModified(m_part != nullptr, [this] { return m_part->WriteToFile(); });
}

bool CTovalisDoc::SaveIc()
{
    return WriteIfModified(m_ic != nullptr, [this] { return m_ic->Save(); });
}

// With neither item, SavePart gets hasItem false and reports success.
bool CTovalisDoc::SaveItem()
{
    return m_ic ? SaveIc() : SavePart();
}

QString CTovalisDoc::ItemPath() const
{
    const QString path = m_part ? m_part->GetFullPath() : m_ic ? m_ic->GetPath() : QString();
    return QDir::toNativeSeparators(path);
}

bool CTovalisDoc::Save()
{
    if (!SaveItem()) {
        ShowMessageBox(KTranslator::FillFormat(Translated("ids_symbol_saving_failed"), ItemPath()),
                       MessageButtons::Ok, MessageIcon::Error);
        return false;
    }
    SetModifiedFlag(false);
    return true;
}

bool CTovalisDoc::AskToSave(bool closing)
{
    if (!IsModified())
        return true;
    const QString name = m_part ? m_part->GetName() : m_ic ? m_ic->GetName() : QString();
    if (ShowMessageBox(KTranslator::FillFormat(Translated("ids_ask_to_save"), name), MessageButtons::YesNo,
                       MessageIcon::Question) != MessageResult::Yes) {
        // Clearing the flag on No keeps a later call from asking about the same changes again.
        SetModifiedFlag(false);
        return true;
    }
    if (!closing) {
        Save();
        return true;
    }
    // SaveItem is used instead of Save so that a failure shows one message, the one offering
    // Cancel. OK lets the close go on with the flag still set; Cancel returns false.
    if (SaveItem()) {
        SetModifiedFlag(false);
        return true;
    }
    return ShowMessageBox(KTranslator::FillFormat(Translated("ids_symbol_saving_failed_close"), ItemPath()),
                          MessageButtons::OkCancel, MessageIcon::Error) == MessageResult::Ok;
}

// Views that do not implement ITovalisView are skipped.
void CTovalisDoc::dropItemReferences()
{
    for (View* view : GetViews()) {
        if (auto* tovalisView = dynamic_cast<ITovalisView*>(view))
            tovalisView->dropItemReferences();
    }
}

std::unique_ptr<KPartDescription> PdFromPath(const QString& folder, const QString& fileName)
{
    const QString path = LibraryPathToFilePath(folder, fileName);
    if (path.isEmpty())
        return nullptr;
    std::unique_ptr<KPartDescription> part = KPartDescription::FromPath(path);
    if (!part)
        return nullptr;
    part->SetName(fileName);
    part->SetFullPath(path);
    return part;
}

std::unique_ptr<KIcDescription> LoadIc(const QString& folder, const QString& fileName)
{
    const QString path = LibraryPathToFilePath(folder, fileName);
    if (path.isEmpty())
        return nullptr;
    std::unique_ptr<KIcDescription> ic = KIcDescription::FromPath(path);
    if (ic)
        ic->SetName(fileName);
    return ic;
}
