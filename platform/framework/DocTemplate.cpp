/*
 * Makes documents with their views and frames from the factories it was given, and takes them down
 * again. OpenDocumentFile loads a document, puts it into m_documents and lets CreateNewFrame build
 * a window around it; closing runs the other way, as a frame's report to OnFrameClosed destroys
 * the document once no view is left. m_documents is the owner, so membership in it decides whether
 * a document pointer may still be used. Without a main frame a document is made and kept with no
 * window.
 */
#include "DocTemplate.h"

#include "platform/framework/ChildFrame.h"
#include "platform/framework/Document.h"
#include "platform/framework/DocumentWalk.h"
#include "platform/framework/MainFrame.h"
#include "platform/framework/ScrollView.h"

#include <QFileInfo>
#include <QPointer>

#include <algorithm>

DocTemplate::DocTemplate(Strings strings, DocumentFactory makeDocument, ViewFactory makeView, FrameFactory makeFrame)
    : m_strings(std::move(strings))
    , m_makeDocument(std::move(makeDocument))
    , m_makeView(std::move(makeView))
    , m_makeFrame(std::move(makeFrame))
{
}

DocTemplate::~DocTemplate()
{
    CloseAllDocuments();
}

void DocTemplate::SetMainFrame(MainFrame* frame) { m_mainFrame = frame; }

MainFrame* DocTemplate::GetMainFrame() const { return m_mainFrame; }

QString DocTemplate::GetFilter() const
{
    return m_strings.filterName + QLatin1String(" (*.") + m_strings.extension + QLatin1Char(')');
}

bool DocTemplate::MatchesExtension(const QString& path) const
{
    // An empty extension matches no path, rather than every file without a suffix. Only the part
    // after the last dot counts, so "plan.old.TXT" matches "txt".
    return !m_strings.extension.isEmpty()
        && QFileInfo(path).suffix().compare(m_strings.extension, Qt::CaseInsensitive) == 0;
}

Document* DocTemplate::OpenDocumentFile(const QString& path)
{
    if (!m_makeDocument)
        return nullptr;
    std::unique_ptr<Document> made = m_makeDocument();
    if (!made)
        return nullptr;
    if (path.isEmpty()) {
        const QString name = m_strings.documentName.isEmpty() ? Document::UntitledName() : m_strings.documentName;
        // The number is used up even if OnNewDocument then refuses: after a refused document 2 the
        // next one is 3.
        made->SetTitle(name + QString::number(++m_untitledCount));
        if (!made->OnNewDocument())
            return nullptr;
    } else {
        const QString absolute = QFileInfo(path).absoluteFilePath();
        if (!made->OnOpenDocument(absolute))
            return nullptr;
        // The path is taken over only after loading succeeded. The flag is cleared last, since
        // loading may have set it.
        made->SetPathName(absolute);
        made->SetModifiedFlag(false);
    }
    Document* document = made.get();
    // The document must be in the list before CreateNewFrame, which turns away documents the
    // template does not own.
    m_documents.push_back(std::move(made));
    if (m_mainFrame && !CreateNewFrame(*document)) {
        // If the window was closed during its first update the document may be gone already;
        // DestroyDocument then finds no match and does nothing.
        DestroyDocument(document);
        return nullptr;
    }
    return document;
}

ChildFrame* DocTemplate::CreateNewFrame(Document& document)
{
    if (!m_mainFrame || !m_makeView || !OwnsDocument(&document))
        return nullptr;
    ScrollView* view = m_makeView();
    if (!view)
        return nullptr;
    // Attached before the frame is made, so a frame factory receives a view that already knows its
    // document.
    document.AddView(view);
    ChildFrame* frame = m_makeFrame ? m_makeFrame(document, view) : new ChildFrame(document, view, m_rulers);
    if (!frame) {
        // The view's destructor takes it out of the document again.
        delete view;
        return nullptr;
    }
    frame->SetTemplate(this);
    m_mainFrame->AddChildFrame(frame);
    RenumberFrames(document);
    // OnInitialUpdate runs the view's own code and may close the window; the guard then reads null
    // and so does the result.
    const QPointer<ChildFrame> guard(frame);
    view->OnInitialUpdate();
    if (guard)
        frame->ActivateFrame();
    if (guard)
        m_mainFrame->UpdateFrameTitles();
    return guard.data();
}

void DocTemplate::CloseDocument(Document& document)
{
    if (!OwnsDocument(&document))
        return;
    // Closing the last frame may destroy the document by way of OnFrameClosed, so the reference
    // must not be used after the loop without asking the guard.
    const GuardedDocument guard(&document);
    if (m_mainFrame) {
        for (const QPointer<ChildFrame>& frame : m_mainFrame->GetChildFrames(&document)) {
            if (frame)
                frame->CloseWithoutQuestion();
        }
    }
    // A document whose windows were all gone already, or one whose frame would not close.
    if (Document* left = guard.Get()) {
        // RemoveView erases from the document's own list, so the loop walks a copy.
        for (View* view : std::vector<View*>(left->GetViews()))
            left->RemoveView(view);
        DestroyDocument(left);
    }
}

void DocTemplate::CloseAllDocuments()
{
    // The list is a copy too; a document that went away while an earlier one closed is recognised
    // by its address before it is touched.
    for (Document* document : GetDocuments()) {
        if (OwnsDocument(document))
            CloseDocument(*document);
    }
}

std::vector<Document*> DocTemplate::GetDocuments() const
{
    std::vector<Document*> documents;
    documents.reserve(m_documents.size());
    for (const auto& document : m_documents)
        documents.push_back(document.get());
    return documents;
}

Document* DocTemplate::FindDocument(const QString& path) const
{
    for (const auto& document : m_documents) {
        if (document->IsSamePath(path))
            return document.get();
    }
    return nullptr;
}

bool DocTemplate::OwnsDocument(const Document* document) const
{
    // Compares addresses without following the pointer, so a pointer to a destroyed document can
    // be asked about.
    return std::any_of(m_documents.begin(), m_documents.end(),
                       [document](const auto& owned) { return owned.get() == document; });
}

void DocTemplate::OnFrameClosed(Document* document)
{
    if (!OwnsDocument(document))
        return;
    if (document->GetViews().empty())
        DestroyDocument(document);
    else
        RenumberFrames(*document);
}

void DocTemplate::RenumberFrames(Document& document)
{
    if (!m_mainFrame)
        return;
    const std::vector<QPointer<ChildFrame>> frames = m_mainFrame->GetChildFrames(&document);
    // Zero stays zero for a single window; three windows get 1, 2 and 3.
    int number = frames.size() > 1 ? 1 : 0;
    for (const QPointer<ChildFrame>& frame : frames) {
        frame->SetWindowNumber(number);
        if (number > 0)
            ++number;
    }
    m_mainFrame->UpdateFrameTitles();
}

void DocTemplate::DestroyDocument(Document* document)
{
    const auto it = std::find_if(m_documents.begin(), m_documents.end(),
                                 [document](const auto& owned) { return owned.get() == document; });
    if (it == m_documents.end())
        return;
    // Out of the list before its destructor runs, so nothing finds it half destroyed.
    std::unique_ptr<Document> doomed = std::move(*it);
    m_documents.erase(it);
    doomed.reset();
}
