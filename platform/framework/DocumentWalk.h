#pragma once

#include "platform/framework/Document.h"

#include <memory>
#include <vector>

// A pointer to a document that reads null once the document is destroyed.
class GuardedDocument {
public:
    GuardedDocument() = default;
    explicit GuardedDocument(Document* document);

    Document* Get() const { return m_token.expired() ? nullptr : m_document; }
    explicit operator bool() const { return Get() != nullptr; }

private:
    Document* m_document = nullptr;
    std::weak_ptr<const void> m_token;
};

// A walk over the documents open when it was made; a document closed during the walk is skipped.
// Documents opened later are not seen.
class DocumentWalk {
public:
    // Every document of every template of the application, in template and opening order.
    DocumentWalk();
    explicit DocumentWalk(const std::vector<Document*>& documents);

    // The first document still open, or nullptr; the walk starts again.
    Document* First();
    // The next document still open, or nullptr at the end.
    Document* Next();
    // The document the walk stands on, or nullptr when it has been closed or the walk has ended.
    Document* GetCurrent() const;
    std::size_t GetCount() const { return m_documents.size(); }

private:
    Document* SkipClosed();

    std::vector<GuardedDocument> m_documents;
    std::size_t m_position = 0;
};
