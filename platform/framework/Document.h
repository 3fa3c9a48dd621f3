#pragma once

#include "platform/framework/Seam.h"

#include <QString>

#include <memory>
#include <vector>

class View;

// What the framework passes as the object of an update hint; the model's objects derive from it.
class ObjectBase {
public:
    virtual ~ObjectBase() = default;
};

// The framework's document: path, title, modified flag and the views that show it. The program's
// documents derive from it and override the life-cycle operations.
class Document {
public:
    Document() = default;
    virtual ~Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    virtual bool OnNewDocument();
    virtual bool OnOpenDocument(const QString& path);
    virtual bool OnSaveDocument(const QString& path);
    virtual void DeleteContents() {}
    // Asks whether a modified document is to be saved before it closes; false stops the closing.
    virtual bool SaveModified();

    // Saves to the document's own path, or asks for one when it has none; false when not saved.
    bool DoFileSave();
    // Asks for a path and saves there; false when cancelled or not saved.
    bool DoSave(const QString& path);

    const QString& GetPathName() const { return m_pathName; }
    // Sets the path and the title (the file name of the path).
    void SetPathName(const QString& path);
    const QString& GetTitle() const { return m_title; }
    void SetTitle(const QString& title) { m_title = title; }

    bool IsModified() const { return m_modified; }
    void SetModifiedFlag(bool modified = true) { m_modified = modified; }

    // Whether the path names this document's file, by another spelling included. Base: the canonical
    // paths are compared (the cleaned absolute ones for a file that does not exist); never true for an
    // empty path or a document without one.
    virtual bool IsSamePath(const QString& path) const;

    // Expires when the document is destroyed, so a guard that holds it can tell a closed document.
    std::weak_ptr<const void> GetLifetimeToken() const { return m_lifetime; }

    void AddView(View* view);
    void RemoveView(View* view);
    const std::vector<View*>& GetViews() const { return m_views; }
    // Tells every view but the sender; hint and object mean what the program gives them.
    void UpdateAllViews(View* sender, int hint = 0, ObjectBase* hintObject = nullptr);

    // The name of a document that has neither path nor title.
    static QString UntitledName();

private:
    QString m_pathName;
    QString m_title;
    bool m_modified = false;
    std::vector<View*> m_views;
    std::shared_ptr<const int> m_lifetime = std::make_shared<const int>(0);
};

// The framework's view as the document sees it; the sheet view derives from it.
class View {
public:
    virtual ~View();
    Document* GetDocument() const { return m_document; }
    virtual void OnUpdate(View* sender, int hint, ObjectBase* hintObject) = 0;
    // The document is about to let go of the view (a window closing, the document closing); it is still
    // the view's document while this runs.
    virtual void OnRemovingFromDocument() {}

private:
    friend class Document;
    Document* m_document = nullptr;
};

namespace seam {
// Chooses where a document without a path is saved; empty means cancelled. The application answers with
// its save dialog.
extern Seam<QString(const Document& document)> savePath;
} // namespace seam
