#pragma once

#include "platform/framework/CommandTarget.h"
#include "platform/framework/Document.h"
#include "platform/framework/RecentFileList.h"
#include "platform/framework/SingleInstance.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <memory>
#include <vector>

class DocTemplate;
class Document;
class MainFrame;
class QApplication;

// The program's application object: one per process, around the QApplication the program made. It
// owns the document templates, opens files (an open one is activated, not loaded twice), runs the
// File New, Open, Save, Save As, Close and Exit flows, keeps the recent-file list and takes the open
// requests of later starts. The program derives from it and overrides what it does differently.
class Application : public QObject, public CommandTarget {
public:
    explicit Application(QApplication& application);
    ~Application() override;
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The one application object, or nullptr outside its life.
    static Application* Instance();
    QApplication& GetQApplication() const { return m_application; }

    DocTemplate* AddDocTemplate(std::unique_ptr<DocTemplate> docTemplate);
    const std::vector<std::unique_ptr<DocTemplate>>& GetDocTemplates() const { return m_templates; }
    // The program keeps ownership of its main frame.
    void SetMainFrame(MainFrame* frame);
    MainFrame* GetMainFrame() const;

    // Every open document, template by template in opening order; see DocumentWalk for a walk that
    // survives documents closing.
    std::vector<Document*> GetDocuments() const;
    Document* GetActiveDocument() const;
    // The paths of the open documents that have one, the active one last (the workspace).
    QStringList GetOpenDocumentPaths() const;

    // An empty path makes a new document. A path that is open already activates that document. An
    // opened path goes to the top of the recent files; one that fails to open leaves them.
    virtual Document* OpenDocumentFile(const QString& path);
    virtual void OnFileNew();
    // The open dialog (through the file dialog runner), then OpenDocumentFile.
    virtual void OnFileOpen();

    // SaveModified of the document; a path it was saved under goes to the recent files.
    bool QuerySaveModified(Document& document);
    bool SaveDocument(Document& document);
    bool SaveDocumentAs(Document& document);
    // Asks about a modified document, then closes all its windows; false when the user cancelled.
    bool CloseDocument(Document& document);
    // Asks about every modified document in turn; false at the first cancel.
    bool SaveAllModified();
    // The close of the main window: the questions, then OnCloseConfirmed with the paths the documents
    // now have, then every document closed. False when the user cancelled.
    bool CloseAllForExit();
    // Closes every document without questions.
    void CloseAllDocuments();

    RecentFileList& GetRecentFiles() { return m_recentFiles; }
    void AddToRecentFiles(const QString& path);
    void LoadRecentFiles();

    // Becomes the running instance (later starts' paths then reach OnOpenRequest) or hands the paths
    // to the running one; see SingleInstance.
    SingleInstance::Role StartSingleInstance(const QStringList& paths,
                                             const QString& serverName = SingleInstance::DefaultServerName());
    SingleInstance* GetSingleInstance() const { return m_singleInstance.get(); }
    // A later start's paths: OnOpenRequest runs from the event loop once no message box or modal dialog
    // is open, so that no drawing opens underneath one.
    void ReceiveOpenRequest(const QStringList& paths);

    // The save dialog for a document without a path (also Document's save-path chooser); a path that
    // another open document has is reported and counts as cancelled.
    QString ChooseSavePath(const Document& document);
    // The open dialog's filter: every template's type, then all files.
    QString GetOpenFilter() const;

protected:
    // After the questions of a close that goes ahead, before any document closes; the paths are
    // those of GetOpenDocumentPaths. Base: nothing (the program writes its workspace here).
    virtual void OnCloseConfirmed(const QStringList& paths);
    // A later start's paths. Base: each is opened, then the main window comes to the front.
    virtual void OnOpenRequest(const QStringList& paths);
    // Says that the path chosen to save to is another open document's.
    virtual void ReportPathInUse(const QString& path);

private:
    DocTemplate* TemplateOf(const Document& document) const;
    DocTemplate* TemplateFor(const QString& path) const;
    void OpenRecentFile(int index);
    void AfterSave(Document& document, const QString& previousPath, bool saved);

    QApplication& m_application;
    std::vector<std::unique_ptr<DocTemplate>> m_templates;
    QPointer<MainFrame> m_mainFrame;
    RecentFileList m_recentFiles;
    std::unique_ptr<SingleInstance> m_singleInstance;
    decltype(seam::savePath)::Answer m_previousChooser;
};
