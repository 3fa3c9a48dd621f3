/*
 * Takes the list of open documents, reverses it and gives it to a DocumentWalk, which does the
 * stepping.
 */
#include "editor/app/KAllDocuments.h"

#include "platform/framework/Application.h"

namespace {

std::vector<Document*> Reversed(std::vector<Document*> documents)
{
    // Built from reverse iterators: A, B, C becomes C, B, A.
    return {documents.rbegin(), documents.rend()};
}

std::vector<Document*> AllDocuments()
{
    Application* application = Application::Instance();
    // Without an application the walk is simply empty, so First returns false.
    return application ? application->GetDocuments() : std::vector<Document*>();
}

} // namespace

KAllDocuments::KAllDocuments() : KAllDocuments(AllDocuments()) {}

KAllDocuments::KAllDocuments(const std::vector<Document*>& documents) : m_walk(Reversed(documents)) {}

bool KAllDocuments::First()
{
    return m_walk.First() != nullptr;
}

bool KAllDocuments::Next()
{
    return m_walk.Next() != nullptr;
}

Document* KAllDocuments::GetCurrent() const
{
    return m_walk.GetCurrent();
}

KAllDocuments& KAllDocuments::operator++()
{
    m_walk.Next();
    return *this;
}
