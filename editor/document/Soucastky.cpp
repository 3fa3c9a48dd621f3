/*
 * Keeps the ordered object pointers and turns them into record text and back. A full payload is a
 * repository section followed by object records, and reading must take them in that order from one
 * reader. Changes to the list move the revision on, which is how SpatialIndex notices them.
 */
#include "editor/document/Soucastky.h"

#include "common/AdvancedAssert.h"
#include "common/KLogger.h"
#include "common/StringStorage.h"
#include "editor/document/ObjectRecords.h"
#include "editor/document/drawdoc.h"
#include "editor/document/drawobj.h"

#include <algorithm>
#include <iterator>

void CSoucastky::SetDocument(CDrawDoc* pDoc)
{
    NV_ASSERT(pDoc, return);
    m_pDocument = pDoc;
}

qsizetype CSoucastky::IndexOf(const CDrawObj* pObj) const
{
    const auto found = std::find(m_items.begin(), m_items.end(), pObj);
    return found == m_items.end() ? -1 : qsizetype(std::distance(m_items.begin(), found));
}

bool CSoucastky::Remove(const CDrawObj* pObj)
{
    // Closes the gaps and keeps the order of the rest: A, B, A, C without A becomes B, C. The
    // revision moves only when something was found.
    const auto first = std::remove(m_items.begin(), m_items.end(), pObj);
    if (first == m_items.end())
        return false;
    ++m_revision;
    m_items.erase(first, m_items.end());
    return true;
}

void CSoucastky::AddReadObject(CDrawObj* pObj)
{
    if (!pObj)
        return;
    // The document is set before the text is measured, and the object joins the list only once
    // both are done.
    pObj->m_pDocument = m_pDocument;
    if (pObj->m_kind == kKindText)
        pObj->RecalcExtent();
    push_back(pObj);
}

int CSoucastky::ReadObjects(IStringDocRead& reader, CDrawDoc* pDoc)
{
    NV_ASSERT(pDoc, return 0);
    return ReadObjectRecords(reader, *this, pDoc);
}

void CSoucastky::PrefetchAhead(size_t next, int lines) const
{
#if defined(__GNUC__)
    constexpr size_t kAhead = 16;
    constexpr int kCacheLine = 64;
    // With 20 objects, next = 3 asks for the last one and next = 4 asks for nothing. Only the
    // pointer is read here; a prefetch does not fault, even when the lines reach past the object's
    // end.
    if (next + kAhead >= m_items.size())
        return;
    const auto* ahead = reinterpret_cast<const char*>(m_items[next + kAhead]);
    for (int line = 0; line < lines; ++line)
        __builtin_prefetch(ahead + kCacheLine * line);
#endif
}

void CSoucastky::WriteObjects(IStringDocWrite& writer) const
{
    // Every change writes all objects: what is read from memory, not the formatting, bounds the time
    // on a big drawing, so the objects a few places ahead (a symbol's labels among them) are asked for
    // early.
    for (size_t i = 0; i < m_items.size(); ++i) {
        PrefetchAhead(i, 3);
        m_items[i]->WriteToString(writer);
    }
}

QString CSoucastky::WriteToString() const
{
    KStringStringWrite writer;
    NV_ASSERT(m_pDocument, return {});
    m_pDocument->GetRepository().WriteUsed(writer, *this);
    WriteObjects(writer);
    return writer.GetString();
}

bool CSoucastky::ReadFromString(const QString& text)
{
    NV_ASSERT(m_pDocument, return false);
    KStringStringRead reader(text);
    const bool whole = m_pDocument->GetRepository().Read(reader, true);
    // After a whole section the reader stands just behind its end tag, where the object records
    // begin. Damaged object records do not affect the result.
    ReadObjects(reader, m_pDocument);
    return whole;
}

QString CSoucastky::WriteObjectsToString() const
{
    KStringStringWrite writer;
    WriteObjects(writer);
    return writer.GetString();
}

// This text carries no descriptions, so the parts and pictures its objects name have to come from
// the document's repository.
void CSoucastky::ReadObjectsFromString(const QString& text)
{
    NV_ASSERT(m_pDocument, return);
    KStringStringRead reader(text);
    ReadObjects(reader, m_pDocument);
}
