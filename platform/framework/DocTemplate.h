#pragma once

#include "platform/framework/FrameResources.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class ChildFrame;
class Document;
class MainFrame;
class ScrollView;

// Makes a document, its child frame and its view together from the program's factories, owns the
// documents it made and closes a document when its last view closes.
class DocTemplate {
public:
    struct Strings {
        // New documents are titled this name followed by a number, as "Norvanta1".
        QString documentName;
        // The file type in dialogs, as "Norvanta Files".
        QString filterName;
        // Without the dot, as "sxe".
        QString extension;
    };
    using DocumentFactory = std::function<std::unique_ptr<Document>()>;
    // A view without a document or parent; the frame takes it.
    using ViewFactory = std::function<ScrollView*()>;
    // A child frame for the document and its new view; empty: the framework's ChildFrame.
    using FrameFactory = std::function<ChildFrame*(Document& document, ScrollView* view)>;

    DocTemplate(Strings strings, DocumentFactory makeDocument, ViewFactory makeView, FrameFactory makeFrame = {});
    virtual ~DocTemplate();
    DocTemplate(const DocTemplate&) = delete;
    DocTemplate& operator=(const DocTemplate&) = delete;

    const Strings& GetStrings() const { return m_strings; }
    // "Norvanta Files (*.sxe)".
    QString GetFilter() const;
    bool MatchesExtension(const QString& path) const;

    // Where frames go; set by the application.
    void SetMainFrame(MainFrame* frame);
    MainFrame* GetMainFrame() const;
    // The menu the main frame shows while a window of this template is active; empty: the frame's own.
    void SetMenu(std::vector<MenuEntry> menu) { m_menu = std::move(menu); }
    const std::vector<MenuEntry>& GetMenu() const { return m_menu; }
    // The framework's child frame puts the view between rulers.
    void SetUseRulers(bool rulers) { m_rulers = rulers; }
    bool GetUseRulers() const { return m_rulers; }

    // An empty path makes a new document; otherwise the file is opened. The document gets a frame
    // and a view, the view its OnInitialUpdate, and the frame is activated. nullptr when the document
    // refused (it reports why itself). Whether the path is open already is the application's question.
    virtual Document* OpenDocumentFile(const QString& path);
    // Another window on a document of this template, initialised and activated.
    ChildFrame* CreateNewFrame(Document& document);

    // Closes every window of the document and destroys it, without questions.
    void CloseDocument(Document& document);
    void CloseAllDocuments();

    std::vector<Document*> GetDocuments() const;
    Document* FindDocument(const QString& path) const;
    bool OwnsDocument(const Document* document) const;

    // The child frame's report that it closed: the windows of the document are numbered again and a
    // document left without views is destroyed.
    void OnFrameClosed(Document* document);
    // The number each window of the document shows: 0 with one window, else 1, 2, ... in window order.
    void RenumberFrames(Document& document);

private:
    void DestroyDocument(Document* document);

    Strings m_strings;
    DocumentFactory m_makeDocument;
    ViewFactory m_makeView;
    FrameFactory m_makeFrame;
    QPointer<MainFrame> m_mainFrame;
    std::vector<MenuEntry> m_menu;
    bool m_rulers = false;
    int m_untitledCount = 0;
    std::vector<std::unique_ptr<Document>> m_documents;
};
