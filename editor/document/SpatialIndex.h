#pragma once

#include "platform/geometry/Geometry.h"

#include <QHash>

#include <cstdint>
#include <vector>

class CDrawObj;
class CSoucastky;

// A uniform grid of buckets over the objects of a document's list, so that what lies at a point or meets
// an area is found without walking the whole list. Each object is filed under its GetHitBounds box as it
// was when filed, so taking it out never depends on its current geometry. The grid only gives candidates;
// the answers come back in list order (drawing order), and the caller runs the object's own test.
//
// It keeps itself current lazily, before each question:
// - a list whose revision moved (anything added, taken out, moved within the list or read) is walked once:
//   places are taken again, objects no longer in it are dropped and every box is taken again;
// - an object whose geometry changed reports it (NoteGeometryChange), and only those are filed again;
// - InvalidateAll has every box taken again, for changes no mutator reports (a recorded edit of a pen width).
class SpatialIndex {
public:
    // An object at one of its places in the list.
    struct Placed {
        uint32_t place = 0;
        CDrawObj* object = nullptr;
    };

    explicit SpatialIndex(const CSoucastky& objects);
    SpatialIndex(const SpatialIndex&) = delete;
    SpatialIndex& operator=(const SpatialIndex&) = delete;

    void NoteGeometryChange(const CDrawObj& object);
    void InvalidateAll();
    // Forgets every object without looking at any (they are about to be deleted); the next question builds
    // the grid anew.
    void Clear();

    // The objects whose box meets the area (right and bottom included), at every place they have, in list
    // order; a superset of what the objects' own tests take.
    std::vector<Placed> AllPlaces(const Rect& area);
    // The same with each object once, at its first place.
    std::vector<Placed> FirstPlaces(const Rect& area);

private:
    static constexpr int32_t kWide = -1;
    static constexpr int32_t kNotFiled = -2;

    struct Entry {
        CDrawObj* object = nullptr;  // null: a free slot
        Rect box;                    // normalised, right and bottom included; what it is filed under
        int32_t firstColumn = kNotFiled;
        int32_t firstRow = 0;
        int32_t lastColumn = 0;
        int32_t lastRow = 0;
        uint32_t firstPlace = 0;
        uint32_t lastPlace = 0;
        uint32_t pass = 0;
        uint32_t visit = 0;
        bool dirty = false;
    };

    std::vector<Placed> Gather(const Rect& area, bool everyPlace);
    void Sync();
    void Refresh();
    void ResolveDirty();
    void ChooseGrid();
    void File(uint32_t slot);
    void Unfile(uint32_t slot);
    int32_t ColumnOf(int64_t x) const;
    int32_t RowOf(int64_t y) const;
    std::vector<uint32_t>& Cell(int32_t column, int32_t row) { return m_cells[size_t(row) * m_columns + column]; }
    // The slots of the entries that may meet the area, each once; false, collecting nothing, when the
    // area covers most of the grid and the caller had better walk the list.
    bool Collect(const Rect& area, std::vector<uint32_t>& candidates);
    // The other places of an object standing more than once, in list order.
    void AppendExtraPlaces(uint32_t slot, std::vector<Placed>& out) const;

    const CSoucastky& m_list;
    std::vector<Entry> m_entries;
    std::vector<uint32_t> m_freeSlots;
    QHash<const CDrawObj*, uint32_t> m_slots;
    std::vector<std::vector<uint32_t>> m_cells;
    std::vector<uint32_t> m_wide;  // entries spanning too many cells, asked at every question
    std::vector<uint32_t> m_dirty;
    // (slot, place) of every place after the first, sorted.
    std::vector<std::pair<uint32_t, uint32_t>> m_extraPlaces;
    int64_t m_originX = 0;
    int64_t m_originY = 0;
    int64_t m_cellSize = 1;
    int32_t m_columns = 0;
    int32_t m_rows = 0;
    size_t m_gridObjectCount = 0;  // objects when the grid was chosen
    uint64_t m_revision = 0;
    uint32_t m_pass = 0;
    uint32_t m_visit = 0;
    bool m_built = false;
    bool m_allStale = false;
};
