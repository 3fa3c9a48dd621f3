/*
 * Finds the objects of a list near an area by filing their boxes in a uniform grid of cells, and
 * returns them in list order. Each object has one slot in m_entries, and cells hold slot numbers.
 * A question first brings the index up to date in Sync: a changed list is walked again by Refresh,
 * while moved objects alone are refiled by ResolveDirty. Collect then gathers candidates from the
 * cells, or Gather walks the whole list when the area covers too much of the grid. The list is
 * read through a const reference, so looking at it does not move its revision.
 */
#include "editor/document/SpatialIndex.h"

#include "editor/document/Soucastky.h"
#include "editor/document/drawobj.h"

#include <algorithm>
#include <cmath>

namespace {

// An object spanning more cells than this is asked at every question instead of being filed in each.
constexpr int64_t kMaxCellsPerObject = 64;
constexpr int64_t kMinCellSize = 16;
// Centres per cell the grid aims at on an even spread.
constexpr double kCentresPerCell = 4.0;
// Past this share of the cells a question walks the list instead: it would meet most objects anyway.
constexpr int64_t kMostCellsDivisor = 2;
// The region of the grid leaves out this share of centres on each side, so a few far objects (a damaged
// file's coordinates) do not stretch it; they are filed in the border cells.
constexpr size_t kOutlierDivisor = 200;

// Edges count as meeting: a box ending at 10 meets an area starting at 10, and a box of no width
// can still be found. Both rectangles must be normalized.
bool Meets(const Rect& box, const Rect& area)
{
    return box.left <= area.right && area.left <= box.right && box.top <= area.bottom && area.top <= box.bottom;
}

int64_t FloorDiv(int64_t a, int64_t b)
{
    // Division in C++ rounds toward zero, so negative quotients with a remainder go one lower: -5
    // / 16 gives 0 and becomes -1, while 5 / 16 stays 0.
    const int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

int64_t Clamped(int64_t value)
{
    return std::clamp<int64_t>(value, -kCoordinateLimit, kCoordinateLimit);
}

Rect BoxOf(const CDrawObj& object)
{
    return object.GetHitBounds().Normalized();
}

} // namespace

SpatialIndex::SpatialIndex(const CSoucastky& objects) : m_list(objects)
{
}

// Only marks the entry; the new box is read at the next question, so many moves between two
// questions cost one refiling. The flag keeps a slot from entering m_dirty twice.
void SpatialIndex::NoteGeometryChange(const CDrawObj& object)
{
    // Until the next walk of the list every box is taken again anyway.
    if (!m_built || m_allStale || m_list.Revision() != m_revision)
        return;
    const auto found = m_slots.constFind(&object);
    if (found == m_slots.cend())
        return;
    Entry& entry = m_entries[*found];
    if (entry.dirty)
        return;
    entry.dirty = true;
    m_dirty.push_back(*found);
}

void SpatialIndex::InvalidateAll()
{
    // Dirty flags left set in the entries do no harm: notes are ignored while everything is stale,
    // and Refresh resets the flags.
    m_allStale = true;
    m_dirty.clear();
}

void SpatialIndex::Clear()
{
    m_entries.clear();
    m_freeSlots.clear();
    m_slots.clear();
    m_cells.clear();
    m_wide.clear();
    m_dirty.clear();
    m_extraPlaces.clear();
    m_columns = 0;
    m_rows = 0;
    m_gridObjectCount = 0;
    m_built = false;
    m_allStale = false;
}

std::vector<SpatialIndex::Placed> SpatialIndex::AllPlaces(const Rect& area)
{
    return Gather(area, true);
}

std::vector<SpatialIndex::Placed> SpatialIndex::FirstPlaces(const Rect& area)
{
    return Gather(area, false);
}

std::vector<SpatialIndex::Placed> SpatialIndex::Gather(const Rect& area, bool everyPlace)
{
    Sync();
    std::vector<Placed> out;
    std::vector<uint32_t> candidates;
    // The area covers more than half of the grid, so the list is walked without a box test. The
    // answer may then include objects that do not meet the area; a caller that needs an exact
    // answer has to test them itself.
    if (!Collect(area, candidates)) {
        out.reserve(m_list.size());
        for (size_t i = 0; i < m_list.size(); ++i) {
            // Sync has given every listed object a slot, so this lookup finds one. An object
            // standing at places 0 and 2 is reported at 0 only, unless every place is wanted.
            if (everyPlace || m_entries[m_slots.value(m_list[i])].firstPlace == i)
                out.push_back({uint32_t(i), m_list[i]});
        }
        return out;
    }
    out.reserve(candidates.size());
    for (uint32_t slot : candidates) {
        const Entry& entry = m_entries[slot];
        out.push_back({entry.firstPlace, entry.object});
        if (everyPlace && entry.lastPlace != entry.firstPlace)
            AppendExtraPlaces(slot, out);
    }
    // Candidates come in cell order; sorting by place restores the list's painting order.
    std::sort(out.begin(), out.end(), [](const Placed& x, const Placed& y) { return x.place < y.place; });
    return out;
}

void SpatialIndex::Sync()
{
    if (!m_built || m_allStale || m_list.Revision() != m_revision)
        Refresh();
    else if (!m_dirty.empty())
        ResolveDirty();
}

void SpatialIndex::Refresh()
{
    // The new pass number marks entries met in this walk. It tells a repeated object from a first
    // meeting, and afterwards shows which entries have left the list.
    ++m_pass;
    m_extraPlaces.clear();
    m_dirty.clear();
    const size_t count = m_list.size();
    std::vector<uint32_t> changed;
    for (size_t i = 0; i < count; ++i) {
        CDrawObj* object = m_list[i];
        uint32_t slot = 0;
        const auto found = m_slots.constFind(object);
        if (found != m_slots.cend()) {
            slot = *found;
        } else {
            if (m_freeSlots.empty()) {
                slot = uint32_t(m_entries.size());
                m_entries.emplace_back();
            } else {
                slot = m_freeSlots.back();
                m_freeSlots.pop_back();
            }
            m_slots.insert(object, slot);
        }
        // Taken only after the slot exists, because adding an entry can reallocate the vector and
        // invalidate references.
        Entry& entry = m_entries[slot];
        // The object was met earlier in this walk. For the list A, B, A, the entry of A gets first
        // place 0 and last place 2, and the pair (slot of A, 2) is kept as an extra place.
        if (entry.pass == m_pass) {
            entry.lastPlace = uint32_t(i);
            m_extraPlaces.emplace_back(slot, uint32_t(i));
            continue;
        }
        entry.object = object;
        entry.pass = m_pass;
        entry.firstPlace = entry.lastPlace = uint32_t(i);
        entry.dirty = false;
        // The object may be a new one at a deleted one's address: its box is always taken afresh.
        const Rect box = BoxOf(*object);
        if (box != entry.box || entry.firstColumn == kNotFiled) {
            Unfile(slot);
            entry.box = box;
            // Filing waits until the end, as the grid may not exist yet or may be chosen anew
            // below.
            changed.push_back(slot);
        }
    }
    for (uint32_t slot = 0; slot < m_entries.size(); ++slot) {
        Entry& entry = m_entries[slot];
        if (!entry.object || entry.pass == m_pass)
            continue;
        // The object may be deleted by now, so its pointer serves only as a hash key and is not
        // followed. Unfile must come before the entry is reset, since it reads the stored cell
        // range.
        Unfile(slot);
        m_slots.remove(entry.object);
        entry = Entry();
        m_freeSlots.push_back(slot);
    }
    // Orders the pairs by slot and then place, which the binary search in AppendExtraPlaces relies
    // on.
    std::sort(m_extraPlaces.begin(), m_extraPlaces.end());

    size_t live = m_entries.size() - m_freeSlots.size();
    size_t outside = 0;
    if (m_columns > 0) {
        const int64_t right = m_originX + m_cellSize * m_columns;
        const int64_t bottom = m_originY + m_cellSize * m_rows;
        for (const Entry& entry : m_entries) {
            if (!entry.object)
                continue;
            const int64_t x = (int64_t(entry.box.left) + entry.box.right) / 2;
            const int64_t y = (int64_t(entry.box.top) + entry.box.bottom) / 2;
            if (x < m_originX || x >= right || y < m_originY || y >= bottom)
                ++outside;
        }
    }
    // The grid is kept while it still roughly fits. One chosen for 100 objects is replaced above
    // 264, one for 1000 at 233 or fewer, and with 800 objects live it is replaced when more than
    // 116 centres lie outside it. The added constants keep small drawings from regridding at every
    // few edits.
    const bool regrid = m_columns == 0 || live > 2 * m_gridObjectCount + 64 || m_gridObjectCount > 4 * live + 64 ||
                        outside > live / 8 + 16;
    if (regrid) {
        ChooseGrid();
        // ChooseGrid has emptied the cells and marked all entries unfiled, so every live entry is
        // filed again, not just the changed ones.
        for (uint32_t slot = 0; slot < m_entries.size(); ++slot) {
            if (m_entries[slot].object)
                File(slot);
        }
    } else {
        for (uint32_t slot : changed)
            File(slot);
    }
    m_revision = m_list.Revision();
    m_allStale = false;
    m_built = true;
}

void SpatialIndex::ResolveDirty()
{
    for (uint32_t slot : m_dirty) {
        Entry& entry = m_entries[slot];
        entry.dirty = false;
        if (!entry.object)
            continue;
        const Rect box = BoxOf(*entry.object);
        if (box == entry.box)
            continue;
        // Unfile works from the cell range stored in the entry, which File overwrites; the old
        // cells must be cleared first.
        Unfile(slot);
        entry.box = box;
        File(slot);
    }
    m_dirty.clear();
}

void SpatialIndex::ChooseGrid()
{
    std::vector<int64_t> xs;
    std::vector<int64_t> ys;
    std::vector<int64_t> sides;
    for (Entry& entry : m_entries) {
        // The cells are about to be discarded, so no entry may keep a range that points into the
        // old grid.
        entry.firstColumn = kNotFiled;
        if (!entry.object)
            continue;
        const Rect& b = entry.box;
        xs.push_back(Clamped((int64_t(b.left) + b.right) / 2));
        ys.push_back(Clamped((int64_t(b.top) + b.bottom) / 2));
        sides.push_back(std::min<int64_t>(std::max(int64_t(b.right) - b.left, int64_t(b.bottom) - b.top),
                                          2 * kCoordinateLimit));
    }
    m_cells.clear();
    m_wide.clear();
    m_gridObjectCount = xs.size();
    // An empty list still gets one cell and a nonzero cell size, so that ColumnOf and RowOf have a
    // valid divisor and clamping range.
    if (xs.empty()) {
        m_originX = m_originY = 0;
        m_cellSize = kCoordinateLimit;
        m_columns = m_rows = 1;
        m_cells.resize(1);
        return;
    }
    const size_t n = xs.size();
    // With 1000 objects the region runs from the 6th smallest to the 6th largest centre on each
    // axis; with fewer than 200 nothing is left out.
    const size_t low = n / kOutlierDivisor;
    const size_t high = n - 1 - low;
    auto at = [](std::vector<int64_t>& values, size_t k) {
        std::nth_element(values.begin(), values.begin() + ptrdiff_t(k), values.end());
        return values[k];
    };
    const int64_t left = at(xs, low);
    const int64_t right = at(xs, high);
    const int64_t top = at(ys, low);
    const int64_t bottom = at(ys, high);
    const int64_t medianSide = at(sides, n / 2);
    const double width = double(std::max<int64_t>(right - left, 1));
    const double height = double(std::max<int64_t>(bottom - top, 1));
    // For 400 centres spread over 4000 by 4000 this gives the root of 160000, a cell size of 400,
    // and so 11 by 11 cells.
    int64_t size = int64_t(std::ceil(std::sqrt(width * height * kCentresPerCell / double(n))));
    // An object of the usual size spans a few cells, not dozens.
    size = std::max({size, medianSide / 2, kMinCellSize});
    const int64_t maxCells = std::max<int64_t>(16, int64_t(2 * n));
    int64_t columns = 0;
    int64_t rows = 0;
    for (;;) {
        columns = (right - left) / size + 1;
        rows = (bottom - top) / size + 1;
        if (columns * rows <= maxCells)
            break;
        size *= 2;
    }
    m_originX = left;
    m_originY = top;
    m_cellSize = size;
    m_columns = int32_t(columns);
    m_rows = int32_t(rows);
    m_cells.resize(size_t(columns * rows));
}

int32_t SpatialIndex::ColumnOf(int64_t x) const
{
    // Coordinates outside the grid fall into the border cells. Filing and asking share this
    // clamping, so a far object and an area that meets it still come to a common cell.
    return int32_t(std::clamp<int64_t>(FloorDiv(x - m_originX, m_cellSize), 0, m_columns - 1));
}

int32_t SpatialIndex::RowOf(int64_t y) const
{
    return int32_t(std::clamp<int64_t>(FloorDiv(y - m_originY, m_cellSize), 0, m_rows - 1));
}

void SpatialIndex::File(uint32_t slot)
{
    Entry& entry = m_entries[slot];
    const int32_t c0 = ColumnOf(entry.box.left);
    const int32_t c1 = ColumnOf(entry.box.right);
    const int32_t r0 = RowOf(entry.box.top);
    const int32_t r1 = RowOf(entry.box.bottom);
    // A span of 8 by 8 cells is still filed in each; 9 by 8 goes to the wide list.
    if (int64_t(c1 - c0 + 1) * (r1 - r0 + 1) > kMaxCellsPerObject) {
        entry.firstColumn = kWide;
        m_wide.push_back(slot);
        return;
    }
    entry.firstColumn = c0;
    entry.lastColumn = c1;
    entry.firstRow = r0;
    entry.lastRow = r1;
    for (int32_t row = r0; row <= r1; ++row) {
        for (int32_t column = c0; column <= c1; ++column)
            Cell(column, row).push_back(slot);
    }
}

void SpatialIndex::Unfile(uint32_t slot)
{
    Entry& entry = m_entries[slot];
    // Fills the gap with the last slot instead of shifting the rest; order within a cell is free
    // because Gather sorts its results.
    auto drop = [slot](std::vector<uint32_t>& cell) {
        const auto found = std::find(cell.begin(), cell.end(), slot);
        if (found != cell.end()) {
            *found = cell.back();
            cell.pop_back();
        }
    };
    if (entry.firstColumn == kWide) {
        drop(m_wide);
    } else if (entry.firstColumn != kNotFiled) {
        for (int32_t row = entry.firstRow; row <= entry.lastRow; ++row) {
            for (int32_t column = entry.firstColumn; column <= entry.lastColumn; ++column)
                drop(Cell(column, row));
        }
    }
    entry.firstColumn = kNotFiled;
}

bool SpatialIndex::Collect(const Rect& area, std::vector<uint32_t>& candidates)
{
    const int32_t c0 = ColumnOf(area.left);
    const int32_t c1 = ColumnOf(area.right);
    const int32_t r0 = RowOf(area.top);
    const int32_t r1 = RowOf(area.bottom);
    // On an 11 by 11 grid, 7 by 8 cells are searched, but 8 by 8 already hand over to the list
    // walk. A grid of one cell takes the list walk every time.
    if (int64_t(c1 - c0 + 1) * (r1 - r0 + 1) * kMostCellsDivisor > int64_t(m_columns) * m_rows)
        return false;
    // A fresh visit number marks slots already seen, as one object can be filed in several of the
    // cells asked. When the counter comes round to 0, old marks are wiped so that none can match
    // by chance.
    if (++m_visit == 0) {
        for (Entry& entry : m_entries)
            entry.visit = 0;
        m_visit = 1;
    }
    auto take = [&](uint32_t slot) {
        Entry& entry = m_entries[slot];
        if (entry.visit == m_visit)
            return;
        entry.visit = m_visit;
        // Sharing a cell does not mean touching, so the box itself decides.
        if (Meets(entry.box, area))
            candidates.push_back(slot);
    };
    for (int32_t row = r0; row <= r1; ++row) {
        for (int32_t column = c0; column <= c1; ++column) {
            for (uint32_t slot : Cell(column, row))
                take(slot);
        }
    }
    for (uint32_t slot : m_wide)
        take(slot);
    return true;
}

void SpatialIndex::AppendExtraPlaces(uint32_t slot, std::vector<Placed>& out) const
{
    // Starts at the slot's first pair and runs while the slot matches, adding the places after the
    // first, which Gather has already added.
    auto it = std::lower_bound(m_extraPlaces.begin(), m_extraPlaces.end(), std::make_pair(slot, uint32_t(0)));
    for (; it != m_extraPlaces.end() && it->first == slot; ++it)
        out.push_back({it->second, m_entries[slot].object});
}
