#pragma once

#include "platform/framework/DocumentWalk.h"

#include <vector>

class Document;

// A walk over every document of every template that is open when it is made, last opened first. It
// holds guarded pointers: a document closed during the walk is skipped, never used, and documents
// opened later are not seen.
//
//     for (KAllDocuments all; Document* document = all.GetCurrent(); ++all) ...
class KAllDocuments {
public:
    KAllDocuments();
    // The documents in enumeration order; the walk visits them the other way round.
    explicit KAllDocuments(const std::vector<Document*>& documents);

    // Moves to the first document still open; false when there is none.
    bool First();
    // Moves on; false at the end.
    bool Next();
    // The document the walk stands on, or nullptr once it has been closed or the walk has ended.
    Document* GetCurrent() const;
    KAllDocuments& operator++();
    std::size_t GetCount() const { return m_walk.GetCount(); }

private:
    DocumentWalk m_walk;
};
