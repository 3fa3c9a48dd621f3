/*
 * Steps through a snapshot of documents, each held with its lifetime token, so one destroyed
 * during the walk reads as null and is passed over.
 */
#include "DocumentWalk.h"

#include "platform/framework/Application.h"

GuardedDocument::GuardedDocument(Document* document)
    : m_document(document)
{
    // For a null document the token stays empty, which counts as expired, so Get returns null.
    if (document)
        m_token = document->GetLifetimeToken();
}

DocumentWalk::DocumentWalk()
    : DocumentWalk(Application::Instance() ? Application::Instance()->GetDocuments() : std::vector<Document*>())
{
}

DocumentWalk::DocumentWalk(const std::vector<Document*>& documents)
{
    m_documents.reserve(documents.size());
    for (Document* document : documents)
        m_documents.emplace_back(document);
    // Puts the walk on the first open document, so GetCurrent answers without a call to First.
    SkipClosed();
}

Document* DocumentWalk::First()
{
    m_position = 0;
    return SkipClosed();
}

Document* DocumentWalk::Next()
{
    // The position stops at the end, so further calls keep returning null.
    if (m_position < m_documents.size())
        ++m_position;
    return SkipClosed();
}

Document* DocumentWalk::GetCurrent() const
{
    return m_position < m_documents.size() ? m_documents[m_position].Get() : nullptr;
}

Document* DocumentWalk::SkipClosed()
{
    while (m_position < m_documents.size() && !m_documents[m_position])
        ++m_position;
    return GetCurrent();
}
