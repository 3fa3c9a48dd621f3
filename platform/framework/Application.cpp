/*
 * Opens, saves and closes documents by delegating to the templates that own them, and keeps the
 * recent-file list in step with the results. The command handlers installed in the constructor
 * lead to OpenDocumentFile, which first looks for the path among the open documents and otherwise
 * picks a template by extension. QuerySaveModified, SaveDocument and SaveDocumentAs share
 * AfterSave for the bookkeeping. An exit runs in a fixed order: the questions, the hook that
 * receives the paths, then the closing. The main frame may be absent, so calls on it follow a null
 * test.
 */
#include "Application.h"

#include "platform/framework/ChildFrame.h"
#include "platform/framework/CommandIds.h"
#include "platform/framework/DocTemplate.h"
#include "platform/framework/Document.h"
#include "platform/framework/DocumentWalk.h"
#include "platform/framework/FileDialog.h"
#include "platform/framework/MainFrame.h"
#include "platform/framework/MessageBox.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMdiArea>

namespace {

// Set by the constructor and cleared at the end of the destructor, so that code run while
// documents close can still reach the application through Instance().
Application* g_instance = nullptr;

} // namespace

Application::Application(QApplication& application)
    : m_application(application)
{
    // A second object would take over both g_instance and the save-path seam from the first.
    Q_ASSERT(!g_instance);
    g_instance = this;
    // The chooser captures this, so it must not outlive the object: the answer it replaces is kept
    // and put back by the destructor.
    m_previousChooser = seam::savePath.Install([this](const Document& document) { return ChooseSavePath(document); });

    AddCommand(cmd::kFileNew, [this] { OnFileNew(); });
    AddCommand(cmd::kFileOpen, [this] { OnFileOpen(); });
    AddCommand(cmd::kAppExit, [this] {
        if (m_mainFrame)
            m_mainFrame->close();
    });
    // The offset from the first id is the index in the list: kRecentFileFirst + 2 opens the third
    // path.
    AddCommandRange(cmd::kRecentFileFirst, cmd::kRecentFileLast,
                    [this](int id) { OpenRecentFile(id - cmd::kRecentFileFirst); });
    // With three recent files the offsets 0 to 2 are enabled and offset 3 is not.
    AddUpdateRange(cmd::kRecentFileFirst, cmd::kRecentFileLast, [this](CommandUpdate& update) {
        update.Enable(update.GetId() - cmd::kRecentFileFirst < m_recentFiles.GetPaths().size());
    });
}

Application::~Application()
{
    // Documents close while the templates and g_instance still exist, because a closing ChildFrame
    // calls back into its template and finds the main frame through Instance().
    CloseAllDocuments();
    m_templates.clear();
    seam::savePath.Install(std::move(m_previousChooser));
    g_instance = nullptr;
}

Application* Application::Instance()
{
    return g_instance;
}

// Takes ownership and returns a plain pointer, which stays valid until the destructor clears the
// templates. Null is refused and gives null.
DocTemplate* Application::AddDocTemplate(std::unique_ptr<DocTemplate> docTemplate)
{
    if (!docTemplate)
        return nullptr;
    // A template added after SetMainFrame gets the frame here; one added before gets it from
    // SetMainFrame.
    docTemplate->SetMainFrame(m_mainFrame);
    m_templates.push_back(std::move(docTemplate));
    return m_templates.back().get();
}

void Application::SetMainFrame(MainFrame* frame)
{
    // Held in a QPointer, so a frame the program has destroyed reads as null from then on.
    m_mainFrame = frame;
    for (const auto& docTemplate : m_templates)
        docTemplate->SetMainFrame(frame);
}

MainFrame* Application::GetMainFrame() const
{
    return m_mainFrame;
}

std::vector<Document*> Application::GetDocuments() const
{
    std::vector<Document*> documents;
    for (const auto& docTemplate : m_templates) {
        const std::vector<Document*> own = docTemplate->GetDocuments();
        documents.insert(documents.end(), own.begin(), own.end());
    }
    return documents;
}

Document* Application::GetActiveDocument() const
{
    return m_mainFrame ? m_mainFrame->GetActiveDocument() : nullptr;
}

QStringList Application::GetOpenDocumentPaths() const
{
    QStringList paths;
    const auto add = [&paths](const Document* document) {
        if (document && !document->GetPathName().isEmpty()) {
            // Removing before appending moves a repeated path to the end, so its last add decides
            // its place. Documents A, B, C followed by windows in the order B, C, A give B, C, A.
            paths.removeAll(document->GetPathName());
            paths.append(document->GetPathName());
        }
    };
    // This pass brings in documents that none of the windows below shows; the later passes only
    // move paths towards the end.
    for (Document* document : GetDocuments())
        add(document);
    if (m_mainFrame) {
        // Window stacking order, so the active drawing comes last and is opened last.
        for (QMdiSubWindow* window : m_mainFrame->GetMdiArea()->subWindowList(QMdiArea::ActivationHistoryOrder)) {
            // A closed frame can stay in the list until Qt deletes it, hence the IsClosed test.
            if (auto* child = dynamic_cast<ChildFrame*>(window); child && !child->IsClosed())
                add(child->GetDocument());
        }
        add(m_mainFrame->GetActiveDocument());
    }
    return paths;
}

// Searches by ownership and not by extension, so that a document without a path is found too. Null
// when no template owns it.
DocTemplate* Application::TemplateOf(const Document& document) const
{
    for (const auto& docTemplate : m_templates) {
        if (docTemplate->OwnsDocument(&document))
            return docTemplate.get();
    }
    return nullptr;
}

DocTemplate* Application::TemplateFor(const QString& path) const
{
    for (const auto& docTemplate : m_templates) {
        if (docTemplate->MatchesExtension(path))
            return docTemplate.get();
    }
    // A path that no template matches goes to the template added first, so the order of the
    // AddDocTemplate calls decides the default type.
    return m_templates.empty() ? nullptr : m_templates.front().get();
}

Document* Application::OpenDocumentFile(const QString& path)
{
    // A new document has no path yet, so it skips both the search among the open files and the
    // recent list.
    if (path.isEmpty()) {
        DocTemplate* docTemplate = TemplateFor(path);
        return docTemplate ? docTemplate->OpenDocumentFile(QString()) : nullptr;
    }
    // Different spellings of one file must compare alike: in the working folder /work/a,
    // "../b/plan.txt" becomes "/work/b/plan.txt".
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    for (Document* document : GetDocuments()) {
        if (document->IsSamePath(absolute)) {
            if (m_mainFrame)
                m_mainFrame->ActivateDocument(document);
            // The document's own path is recorded here, not the spelling that was asked for.
            AddToRecentFiles(document->GetPathName());
            return document;
        }
    }
    DocTemplate* docTemplate = TemplateFor(absolute);
    Document* document = docTemplate ? docTemplate->OpenDocumentFile(absolute) : nullptr;
    if (document)
        AddToRecentFiles(document->GetPathName());
    return document;
}

void Application::OnFileNew()
{
    OpenDocumentFile(QString());
}

void Application::OnFileOpen()
{
    FileDialogRequest request;
    request.mode = FileDialogRequest::Mode::Open;
    request.filter = GetOpenFilter();
    if (!m_templates.empty())
        request.defaultSuffix = m_templates.front()->GetStrings().extension;
    // The dialog starts in the folder of the first recent file; without one, startPath keeps its
    // default.
    if (!m_recentFiles.IsEmpty())
        request.startPath = QFileInfo(m_recentFiles.GetPaths().first()).path();
    request.parent = m_mainFrame;
    const QString path = RunFileDialog(request);
    // A dialog that gave no file must stop here, since OpenDocumentFile takes an empty path as the
    // request for a new document.
    if (!path.isEmpty())
        OpenDocumentFile(path);
}

QString Application::GetOpenFilter() const
{
    QStringList filters;
    for (const auto& docTemplate : m_templates) {
        // A template without an extension has no pattern to offer. The ";;" used below is the
        // separator Qt's file dialogs expect between filters.
        if (!docTemplate->GetStrings().extension.isEmpty())
            filters.append(docTemplate->GetFilter());
    }
    filters.append(QCoreApplication::translate("Application", "All Files (*)"));
    return filters.join(QLatin1String(";;"));
}

QString Application::ChooseSavePath(const Document& document)
{
    // The type comes from the template that owns the document. Without one the dialog runs with no
    // filter and no suffix.
    const DocTemplate* docTemplate = TemplateOf(document);
    FileDialogRequest request;
    request.mode = FileDialogRequest::Mode::Save;
    if (docTemplate) {
        request.filter = docTemplate->GetFilter();
        request.defaultSuffix = docTemplate->GetStrings().extension;
    }
    if (!document.GetPathName().isEmpty()) {
        request.startPath = document.GetPathName();
    } else {
        // The title "Plan A/B" with the suffix "txt" proposes "Plan A_B.txt"; a document without a
        // title starts from the untitled name.
        QString name = document.GetTitle().isEmpty() ? Document::UntitledName() : document.GetTitle();
        // A title is no file name: nothing that would change the folder.
        name.replace(QLatin1Char('/'), QLatin1Char('_'));
        if (!request.defaultSuffix.isEmpty())
            name += QLatin1Char('.') + request.defaultSuffix;
        request.startPath = name;
    }
    request.parent = m_mainFrame;
    const QString path = RunFileDialog(request);
    // Two documents on one file would overwrite each other's saves.
    for (Document* other : GetDocuments()) {
        // The document itself is left out of the comparison, so it can be saved again under its
        // own path.
        if (other != &document && !path.isEmpty() && other->IsSamePath(path)) {
            ReportPathInUse(path);
            return QString();
        }
    }
    return path;
}

void Application::ReportPathInUse(const QString& path)
{
    ShowMessageBox(QCoreApplication::translate("Application", "%1 is open in another window.")
                       .arg(QDir::toNativeSeparators(path)),
                   MessageButtons::Ok, MessageIcon::Warning);
}

// The recent list changes only when the save gave the document a new path, so a plain save under
// the same name does not write the list again. The titles are refreshed even when nothing was
// saved.
void Application::AfterSave(Document& document, const QString& previousPath, bool saved)
{
    if (saved && !document.GetPathName().isEmpty() && document.GetPathName() != previousPath)
        AddToRecentFiles(document.GetPathName());
    if (m_mainFrame)
        m_mainFrame->UpdateFrameTitles();
}

bool Application::QuerySaveModified(Document& document)
{
    // The guard turns false if the document goes away during SaveModified; AfterSave reads the
    // document and is then skipped.
    const GuardedDocument guard(&document);
    const QString previous = document.GetPathName();
    const bool goOn = document.SaveModified();
    if (guard)
        AfterSave(document, previous, goOn);
    return goOn;
}

bool Application::SaveDocument(Document& document)
{
    const QString previous = document.GetPathName();
    const bool saved = document.DoFileSave();
    AfterSave(document, previous, saved);
    return saved;
}

bool Application::SaveDocumentAs(Document& document)
{
    const QString previous = document.GetPathName();
    // The chooser is called directly, so the dialog appears even when the document already has a
    // path. An empty answer skips DoSave and counts as not saved.
    const QString path = ChooseSavePath(document);
    const bool saved = !path.isEmpty() && document.DoSave(path);
    AfterSave(document, previous, saved);
    return saved;
}

bool Application::CloseDocument(Document& document)
{
    DocTemplate* docTemplate = TemplateOf(document);
    // A document that no template owns is refused before any question is asked.
    if (!docTemplate || !QuerySaveModified(document))
        return false;
    docTemplate->CloseDocument(document);
    return true;
}

bool Application::SaveAllModified()
{
    // A document may close while a question is open, and a plain loop over the list would then
    // reach a dangling pointer.
    for (DocumentWalk walk(GetDocuments()); Document* document = walk.GetCurrent(); walk.Next()) {
        if (!QuerySaveModified(*document))
            return false;
    }
    return true;
}

bool Application::CloseAllForExit()
{
    if (!SaveAllModified())
        return false;
    // The paths are read after the questions, because a save there can give a document its first
    // path, and before the closing, which would leave nothing to list.
    OnCloseConfirmed(GetOpenDocumentPaths());
    CloseAllDocuments();
    return true;
}

void Application::CloseAllDocuments()
{
    for (const auto& docTemplate : m_templates)
        docTemplate->CloseAllDocuments();
}

void Application::AddToRecentFiles(const QString& path)
{
    m_recentFiles.Add(path);
    m_recentFiles.Save();
}

void Application::LoadRecentFiles()
{
    m_recentFiles.Load();
}

void Application::OpenRecentFile(int index)
{
    // The index comes from a command id, and the list may be shorter than the id range; QList::at
    // needs an index in range.
    if (index < 0 || index >= m_recentFiles.GetPaths().size())
        return;
    // A copy is taken because opening can change the list while the path is still needed for
    // Remove.
    const QString path = m_recentFiles.GetPaths().at(index);
    // A file that fails to open is dropped from the list, so its entry is not offered again.
    if (!OpenDocumentFile(path)) {
        m_recentFiles.Remove(path);
        m_recentFiles.Save();
    }
}

SingleInstance::Role Application::StartSingleInstance(const QStringList& paths, const QString& serverName)
{
    m_singleInstance = std::make_unique<SingleInstance>(serverName);
    const SingleInstance::Role role = m_singleInstance->Start(paths);
    if (role == SingleInstance::Role::First) {
        // Only the first instance keeps the object and listens for later starts. In another role
        // it is released, and GetSingleInstance() returns null.
        m_singleInstance->SetPathHandler([this](const QStringList& received) { ReceiveOpenRequest(received); });
    } else {
        m_singleInstance.reset();
    }
    return role;
}

void Application::ReceiveOpenRequest(const QStringList& paths)
{
    // Never at once either: a request must not open a document in the middle of another's event handling.
    RunWhenNoModalOpen(*this, [this, paths] { OnOpenRequest(paths); });
}

void Application::OnCloseConfirmed(const QStringList&)
{
}

void Application::OnOpenRequest(const QStringList& paths)
{
    for (const QString& path : paths)
        OpenDocumentFile(path);
    if (m_mainFrame) {
        // Raising does not restore a minimised window, so that comes first. An empty list of paths
        // still brings the window to the front.
        if (m_mainFrame->isMinimized())
            m_mainFrame->showNormal();
        m_mainFrame->raise();
        m_mainFrame->activateWindow();
    }
}
