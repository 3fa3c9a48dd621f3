#pragma once

#include <QString>

#include <cstdint>
#include <vector>

class CDrawDoc;
class CDrawObj;
class IStringDocRead;
class IStringDocWrite;

// An ordered list of draw objects; list order is painting order (the head lies lowest). The document's
// list owns its objects (the document deletes them); a view's selection list only points. An object may
// stand in a list more than once.
//
// The readers turn object records into objects by their tag line (the kinds are in ObjectRecords.h) and
// give them the list's document, which SetDocument names before any reading.
class CSoucastky {
public:
    using Items = std::vector<CDrawObj*>;
    using iterator = Items::iterator;
    using const_iterator = Items::const_iterator;

    // The tag every unknown line is logged with, followed by the line.
    static constexpr const char* kSpareTokenPrefix = "spareToken=";

    void SetDocument(CDrawDoc* pDoc);
    CDrawDoc* GetDocument() const { return m_pDocument; }

    // The mutable iterators count as a change: what is written through them is not seen.
    iterator begin() { ++m_revision; return m_items.begin(); }
    iterator end() { ++m_revision; return m_items.end(); }
    const_iterator begin() const { return m_items.begin(); }
    const_iterator end() const { return m_items.end(); }
    bool empty() const { return m_items.empty(); }
    size_t size() const { return m_items.size(); }
    CDrawObj* front() const { return m_items.front(); }
    CDrawObj* back() const { return m_items.back(); }
    CDrawObj* operator[](size_t index) const { return m_items[index]; }
    // For walks that read every object in list order: asks for the first cache lines of the object some
    // places after next. The objects lie wherever they were allocated; asked for ahead, their misses
    // overlap instead of following one another.
    void PrefetchAhead(size_t next, int lines) const;
    void push_back(CDrawObj* pObj) { ++m_revision; m_items.push_back(pObj); }
    iterator insert(const_iterator position, CDrawObj* pObj) { ++m_revision; return m_items.insert(position, pObj); }
    iterator erase(const_iterator position) { ++m_revision; return m_items.erase(position); }
    iterator erase(const_iterator first, const_iterator last) { ++m_revision; return m_items.erase(first, last); }
    // Forgets the pointers; deletes nothing.
    void clear() { ++m_revision; m_items.clear(); }
    void reserve(size_t count) { m_items.reserve(count); }
    // Moves on at every change of the list (and at every use of a mutable iterator), so an index over it
    // knows when to look again.
    uint64_t Revision() const { return m_revision; }
    // The first place of the object, or -1.
    qsizetype IndexOf(const CDrawObj* pObj) const;
    // Takes every place of the object out of the list; false when it was not in it. Deletes nothing.
    bool Remove(const CDrawObj* pObj);

    // Gives the object the list's document, measures a text and appends it; null is ignored.
    void AddReadObject(CDrawObj* pObj);
    // Reads object records to the end of the text and appends their objects in the order read. Empty
    // lines are skipped; any other line that is no known tag is logged (level 10, kSpareTokenPrefix and
    // the line) and skipped, so each line of an unknown record is logged in turn; a damaged record is
    // dropped. Returns how many records could not be read (ReadObjectRecords). Box shapes and free texts
    // read their version 4.0 parts only when the document's file version is 4.0.
    int ReadObjects(IStringDocRead& reader, CDrawDoc* pDoc);

    // Every object's record, in list order.
    void WriteObjects(IStringDocWrite& writer) const;
    // The clipboard payload: the repository section with the descriptions these objects use, then their
    // records.
    QString WriteToString() const;
    // Reads a text made by WriteToString: its repository section into the document's repository (as
    // version 4.0), then its objects into this list. False when the text holds no whole repository section
    // (the objects of a text cut short are read nonetheless).
    bool ReadFromString(const QString& text);
    // The records alone (the in-place copy of a selection: the same text read again gives new objects).
    QString WriteObjectsToString() const;
    void ReadObjectsFromString(const QString& text);

private:
    Items m_items;
    CDrawDoc* m_pDocument = nullptr;
    uint64_t m_revision = 0;
};
