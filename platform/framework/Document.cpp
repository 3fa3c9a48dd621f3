/*
 * Keeps a document's path, title and modified flag, and the link between a document and its views.
 * The link is a plain pointer on either side and owns nothing, so both destructors clear the other
 * side. Saving runs from SaveModified through DoFileSave to DoSave, which asks the savePath seam
 * when there is no path and then hands the target to the virtual OnSaveDocument.
 */
#include "Document.h"

#include "MessageBox.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace seam {
Seam<QString(const Document& document)> savePath("save-path chooser");
} // namespace seam

Document::~Document()
{
    // Views may outlive the document; without this their destructor would call RemoveView on a
    // destroyed object. OnRemovingFromDocument is not called here.
    for (View* view : m_views)
        view->m_document = nullptr;
}

bool Document::OnNewDocument()
{
    DeleteContents();
    m_pathName.clear();
    m_modified = false;
    return true;
}

bool Document::OnOpenDocument(const QString&)
{
    DeleteContents();
    m_modified = false;
    return true;
}

bool Document::OnSaveDocument(const QString&)
{
    m_modified = false;
    return true;
}

bool Document::SaveModified()
{
    if (!m_modified)
        return true;
    QString name = m_pathName.isEmpty() ? m_title : QFileInfo(m_pathName).fileName();
    if (name.isEmpty())
        name = UntitledName();
    switch (ShowMessageBox(QCoreApplication::translate("Document", "Save changes to %1?").arg(name),
                           MessageButtons::YesNoCancel, MessageIcon::Question)) {
    case MessageResult::Cancel: return false;
    case MessageResult::Yes: return DoFileSave();
    // After No the closing goes on, with the modified flag still set.
    default: return true;
    }
}

bool Document::DoFileSave()
{
    return DoSave(m_pathName);
}

bool Document::DoSave(const QString& path)
{
    QString target = path;
    if (target.isEmpty()) {
        target = seam::savePath(*this);
        if (target.isEmpty())
            return false;
    }
    if (!OnSaveDocument(target))
        return false;
    // Reached only after a successful save, so a failed save under a new name leaves the old path
    // and title in place.
    SetPathName(target);
    return true;
}

void Document::SetPathName(const QString& path)
{
    m_pathName = path;
    m_title = QFileInfo(path).fileName();
}

bool Document::IsSamePath(const QString& path) const
{
    if (path.isEmpty() || m_pathName.isEmpty())
        return false;
    const auto comparable = [](const QString& name) {
        const QFileInfo info(name);
        // Empty when the file does not exist; otherwise links are resolved, so a link and its
        // target compare equal.
        const QString canonical = info.canonicalFilePath();
        return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
    };
    return comparable(path) == comparable(m_pathName);
}

void Document::AddView(View* view)
{
    if (!view || std::find(m_views.begin(), m_views.end(), view) != m_views.end())
        return;
    // A view belongs to one document at a time and leaves the former one first, with its
    // OnRemovingFromDocument call.
    if (view->m_document)
        view->m_document->RemoveView(view);
    m_views.push_back(view);
    view->m_document = this;
}

void Document::RemoveView(View* view)
{
    const auto it = std::find(m_views.begin(), m_views.end(), view);
    if (it == m_views.end())
        return;
    view->OnRemovingFromDocument();
    // The call above runs the view's code, which may have changed the list, so the earlier
    // iterator cannot be used and the view is searched again.
    const auto at = std::find(m_views.begin(), m_views.end(), view);
    if (at == m_views.end())
        return;
    m_views.erase(at);
    view->m_document = nullptr;
}

void Document::UpdateAllViews(View* sender, int hint, ObjectBase* hintObject)
{
    // A view may close while it is told; walk a copy.
    const std::vector<View*> views = m_views;
    for (View* view : views) {
        if (view != sender && std::find(m_views.begin(), m_views.end(), view) != m_views.end())
            view->OnUpdate(sender, hint, hintObject);
    }
}

QString Document::UntitledName()
{
    return QCoreApplication::translate("Document", "Untitled");
}

View::~View()
{
    // The derived part is already destroyed here, so RemoveView reaches View's own empty
    // OnRemovingFromDocument, not an override.
    if (m_document)
        m_document->RemoveView(this);
}
