#include "editor/document/NetIndex.h"

#include "common/KLogger.h"
#include "common/WireGeometry.h"
#include "editor/document/CElem.h"
#include "editor/document/CSpoj.h"
#include "editor/document/CText.h"
#include "editor/document/Connectivity.h"
#include "editor/document/Soucastky.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <tuple>
#include <utility>

namespace {

// How far from a wire point the 2-unit tests reach, on each axis.
constexpr int kReach = 2;
// Cells are powers of two between these, near the mean segment's extent.
constexpr int kMinCellShift = 4;
constexpr int kMaxCellShift = 24;
// A segment that would fill more cells than this is asked every time instead.
constexpr int64_t kMaxCellsPerSegment = 64;
// A dense table of cells is taken while it holds at most this many cells an item, and this many more.
constexpr int64_t kDenseCellsPerItem = 4;
constexpr int64_t kDenseCellsAnyway = 4096;
// How many objects ahead a walk over the list asks for the memory it is about to read.
constexpr size_t kAhead = 16;
constexpr size_t kCacheLine = 64;

uint64_t PairKey(int64_t high, int64_t low)
{
    return (uint64_t(uint32_t(int32_t(high))) << 32) | uint32_t(int32_t(low));
}

int64_t RowOf(uint64_t key)
{
    return int32_t(uint32_t(key >> 32));
}

int64_t ColumnOf(uint64_t key)
{
    return int32_t(uint32_t(key));
}

uint64_t PointKey(Point p)
{
    return PairKey(p.y, p.x);
}

int64_t FloorDiv(int64_t a, int64_t b)
{
    const int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

int64_t CeilDiv(int64_t a, int64_t b)
{
    return -FloorDiv(-a, b);
}

// A product of two coordinate differences, held at the ends of 64 bits where it would pass them.
int64_t Scaled(int64_t a, int64_t b)
{
    int64_t product = 0;
    if (!__builtin_mul_overflow(a, b, &product))
        return product;
    return (a < 0) != (b < 0) ? std::numeric_limits<int64_t>::min() / 2 : std::numeric_limits<int64_t>::max() / 2;
}

bool IsHorizontal(Point a, Point b)
{
    return a.y == b.y;
}

bool IsVertical(Point a, Point b)
{
    return a.x == b.x;
}

void PrefetchLines(const void* object, size_t size)
{
    const auto* bytes = static_cast<const char*>(object);
    for (size_t line = 0; line < size; line += kCacheLine)
        __builtin_prefetch(bytes + line);
}

// The wires' union-find of one run.
class WireSets {
public:
    explicit WireSets(size_t count) : m_parent(count) { std::iota(m_parent.begin(), m_parent.end(), 0); }

    int32_t Find(int32_t wire)
    {
        while (m_parent[size_t(wire)] != wire) {
            m_parent[size_t(wire)] = m_parent[size_t(m_parent[size_t(wire)])];
            wire = m_parent[size_t(wire)];
        }
        return wire;
    }
    void Unite(int32_t a, int32_t b)
    {
        a = Find(a);
        b = Find(b);
        if (a != b)
            m_parent[size_t(std::max(a, b))] = std::min(a, b);
    }

private:
    std::vector<int32_t> m_parent;
};

} // namespace

template <typename Visit>
bool NetIndex::ForCellsOf(int32_t wire, int32_t segment, Visit visit) const
{
    Point a = PointsOf(wire)[size_t(segment)];
    Point b = PointsOf(wire)[size_t(segment) + 1];
    if (a.x > b.x)
        std::swap(a, b);
    const int64_t dx = int64_t(b.x) - a.x;
    const int64_t dy = int64_t(b.y) - a.y;
    // The range of cells the segment passes in each column of cells, from left to right.
    auto rowsOfColumn = [&](int64_t column) {
        if (dx == 0) {
            const auto [low, high] = std::minmax(a.y, b.y);
            return std::pair(CellOf(low), CellOf(high));
        }
        const int64_t x0 = std::max<int64_t>(a.x, column << m_cellShift);
        const int64_t x1 = std::min<int64_t>(b.x, ((column + 1) << m_cellShift) - 1);
        // dx > 0, so rounding the ends of the column's y range outwards keeps every point of it.
        const int64_t from = Scaled(x0 - a.x, dy);
        const int64_t to = Scaled(x1 - a.x, dy);
        const int64_t low = a.y + FloorDiv(std::min(from, to), dx);
        const int64_t high = a.y + CeilDiv(std::max(from, to), dx);
        return std::pair(CellOf(low), CellOf(high));
    };
    const int64_t firstColumn = CellOf(a.x);
    const int64_t lastColumn = CellOf(b.x);
    int64_t filled = 0;
    for (int64_t column = firstColumn; column <= lastColumn && filled <= kMaxCellsPerSegment; ++column) {
        const auto [low, high] = rowsOfColumn(column);
        filled += high - low + 1;
    }
    if (filled > kMaxCellsPerSegment)
        return false;
    for (int64_t column = firstColumn; column <= lastColumn; ++column) {
        const auto [low, high] = rowsOfColumn(column);
        for (int64_t row = low; row <= high; ++row)
            visit(row, column);
    }
    return true;
}

NetIndex::NetIndex(const CSoucastky& objects)
{
    for (size_t i = 0; i < objects.size(); ++i) {
        objects.PrefetchAhead(i, 1);
        CDrawObj* object = objects[i];
        if (object->m_kind == kKindWire) {
            if (auto* wire = dynamic_cast<const CSpoj*>(object))
                m_wires.push_back(wire);
            else
                NV_LOG_ERROR();
        } else if (object->m_kind == kKindJunction) {
            m_junctions.push_back(object->GetCenter());
        } else if (object->m_kind == kKindSymbol) {
            if (auto* symbol = dynamic_cast<CElem*>(object))
                m_symbols.push_back(symbol);
            else
                NV_LOG_ERROR();
        }
    }

    // The wires' points in one array, read again and again by the questions below; a wire has two
    // points or more. Each wire's point list is asked for ahead, then its points.
    m_firstPoints.reserve(m_wires.size() + 1);
    m_points.reserve(2 * m_wires.size());
    for (size_t w = 0; w < m_wires.size(); ++w) {
        if (w + 2 * kAhead < m_wires.size())
            __builtin_prefetch(&m_wires[w + 2 * kAhead]->GetPoints());
        if (w + kAhead < m_wires.size())
            __builtin_prefetch(m_wires[w + kAhead]->GetPoints().data());
        const std::vector<Point>& points = m_wires[w]->GetPoints();
        m_firstPoints.push_back(m_points.size());
        m_points.insert(m_points.end(), points.begin(), points.end());
    }
    m_firstPoints.push_back(m_points.size());

    int64_t extents = 0;
    int64_t segments = 0;
    for (size_t w = 0; w < m_wires.size(); ++w) {
        const std::span<const Point> points = PointsOf(int32_t(w));
        for (size_t i = 1; i < points.size(); ++i) {
            extents += std::max(std::abs(int64_t(points[i].x) - points[i - 1].x),
                                std::abs(int64_t(points[i].y) - points[i - 1].y));
            ++segments;
        }
    }
    const int64_t mean = segments > 0 ? extents / segments : 0;
    m_cellShift = kMinCellShift;
    while (m_cellShift < kMaxCellShift && (int64_t(1) << m_cellShift) < mean)
        ++m_cellShift;

    // Every cell a segment is filed under lies within the cells of the wires' points.
    int64_t firstRow = 0;
    int64_t lastRow = -1;
    int64_t firstColumn = 0;
    int64_t lastColumn = -1;
    if (!m_points.empty()) {
        const auto [left, right] = std::minmax_element(m_points.begin(), m_points.end(),
                                                       [](Point a, Point b) { return a.x < b.x; });
        const auto [top, bottom] = std::minmax_element(m_points.begin(), m_points.end(),
                                                       [](Point a, Point b) { return a.y < b.y; });
        firstRow = CellOf(top->y);
        lastRow = CellOf(bottom->y);
        firstColumn = CellOf(left->x);
        lastColumn = CellOf(right->x);
    }
    if (m_cellRuns.StartDense(firstRow, lastRow, firstColumn, lastColumn, size_t(segments))) {
        // Counted, then placed from the last segment back, so each cell's segments come in order
        // without an array of them all in between.
        for (size_t w = 0; w < m_wires.size(); ++w) {
            const size_t count = PointsOf(int32_t(w)).size();
            for (size_t i = 0; i + 1 < count; ++i) {
                auto count = [this](int64_t row, int64_t column) { m_cellRuns.Count(row, column); };
                if (!ForCellsOf(int32_t(w), int32_t(i), count))
                    m_long.push_back({int32_t(w), int32_t(i)});
            }
        }
        m_cells.resize(m_cellRuns.EndCount());
        for (size_t w = m_wires.size(); w-- > 0;) {
            for (size_t i = PointsOf(int32_t(w)).size(); i-- > 1;) {
                const SegmentRef ref{int32_t(w), int32_t(i - 1)};
                ForCellsOf(ref.wire, ref.segment, [&](int64_t row, int64_t column) {
                    m_cells[m_cellRuns.Place(row, column)] = {PairKey(row, column), ref};
                });
            }
        }
        return;
    }
    std::vector<uint64_t> cells;
    std::vector<SegmentRef> refs;
    for (size_t w = 0; w < m_wires.size(); ++w) {
        const size_t count = PointsOf(int32_t(w)).size();
        for (size_t i = 0; i + 1 < count; ++i) {
            const SegmentRef ref{int32_t(w), int32_t(i)};
            const bool filed = ForCellsOf(ref.wire, ref.segment, [&](int64_t row, int64_t column) {
                cells.push_back(PairKey(row, column));
                refs.push_back(ref);
            });
            if (!filed)
                m_long.push_back(ref);
        }
    }
    const std::vector<uint32_t> order = m_cellRuns.Build(cells);
    m_cells.reserve(order.size());
    for (const uint32_t i : order)
        m_cells.push_back({cells[i], refs[i]});
}

void NetIndex::PrefetchTypeLabels(std::span<CElem* const> symbols, size_t next)
{
    // The symbol first, then its label, then the label's text, each when the one before has come.
    if (next + 2 * kAhead < symbols.size())
        PrefetchLines(symbols[next + 2 * kAhead], sizeof(CElem));
    if (next + kAhead < symbols.size()) {
        if (const CText* label = symbols[next + kAhead]->GetTypeLabel())
            __builtin_prefetch(label->GetText().constData());
    }
}

std::vector<uint32_t> NetIndex::CellRuns::Build(std::span<const uint64_t> cells)
{
    std::vector<uint32_t> order(cells.size());
    if (cells.empty()) {
        Reset();
        return order;
    }
    int64_t firstRow = RowOf(cells[0]);
    int64_t lastRow = firstRow;
    int64_t firstColumn = ColumnOf(cells[0]);
    int64_t lastColumn = firstColumn;
    for (const uint64_t cell : cells) {
        firstRow = std::min(firstRow, RowOf(cell));
        lastRow = std::max(lastRow, RowOf(cell));
        firstColumn = std::min(firstColumn, ColumnOf(cell));
        lastColumn = std::max(lastColumn, ColumnOf(cell));
    }
    if (StartDense(firstRow, lastRow, firstColumn, lastColumn, cells.size())) {
        for (const uint64_t cell : cells)
            Count(RowOf(cell), ColumnOf(cell));
        EndCount();
        for (size_t i = cells.size(); i-- > 0;)
            order[Place(RowOf(cells[i]), ColumnOf(cells[i]))] = uint32_t(i);
        return order;
    }

    std::vector<std::pair<uint64_t, uint32_t>> sorted(cells.size());
    for (size_t i = 0; i < cells.size(); ++i)
        sorted[i] = {cells[i], uint32_t(i)};
    std::sort(sorted.begin(), sorted.end());
    size_t slotCount = 2;
    m_shift = 63;
    while (slotCount < 2 * cells.size()) {
        slotCount *= 2;
        --m_shift;
    }
    m_slots.assign(slotCount, Slot());
    for (size_t i = 0; i < sorted.size();) {
        const uint64_t cell = sorted[i].first;
        size_t end = i + 1;
        while (end < sorted.size() && sorted[end].first == cell)
            ++end;
        size_t slot = SlotOf(cell);
        while (m_slots[slot].end != 0)
            slot = (slot + 1) & (slotCount - 1);
        m_slots[slot] = Slot{cell, uint32_t(i), uint32_t(end)};
        i = end;
    }
    for (size_t i = 0; i < sorted.size(); ++i)
        order[i] = sorted[i].second;
    return order;
}

bool NetIndex::CellRuns::StartDense(int64_t firstRow, int64_t lastRow, int64_t firstColumn, int64_t lastColumn,
                                    size_t items)
{
    Reset();
    const int64_t rows = lastRow - firstRow + 1;
    const int64_t columns = lastColumn - firstColumn + 1;
    if (rows <= 0 || columns <= 0 || columns > (kDenseCellsPerItem * int64_t(items) + kDenseCellsAnyway) / rows)
        return false;
    m_dense = true;
    m_firstRow = firstRow;
    m_firstColumn = firstColumn;
    m_rows = rows;
    m_columns = columns;
    m_starts.assign(size_t(rows * columns) + 1, 0);
    return true;
}

void NetIndex::CellRuns::Reset()
{
    m_dense = false;
    m_starts.clear();
    m_slots.clear();
}

size_t NetIndex::CellRuns::EndCount()
{
    // Each cell's end; placing from the last item back leaves each cell its start.
    std::partial_sum(m_starts.begin(), m_starts.end() - 1, m_starts.begin());
    m_starts.back() = m_starts.size() > 1 ? m_starts[m_starts.size() - 2] : 0;
    return m_starts.back();
}

std::pair<size_t, size_t> NetIndex::CellRuns::Find(int64_t row, int64_t column) const
{
    if (m_dense) {
        if (row < m_firstRow || row - m_firstRow >= m_rows || column < m_firstColumn ||
            column - m_firstColumn >= m_columns)
            return {0, 0};
        const size_t i = IndexOf(row, column);
        return {m_starts[i], m_starts[i + 1]};
    }
    if (m_slots.empty())
        return {0, 0};
    const uint64_t cell = PairKey(row, column);
    for (size_t slot = SlotOf(cell);; slot = (slot + 1) & (m_slots.size() - 1)) {
        const Slot& s = m_slots[slot];
        if (s.end == 0)
            return {0, 0};
        if (s.cell == cell)
            return {s.begin, s.end};
    }
}


template <typename Visit>
void NetIndex::ForSegmentsNear(Point q, int reach, Visit visit) const
{
    for (int64_t row = CellOf(int64_t(q.y) - reach); row <= CellOf(int64_t(q.y) + reach); ++row) {
        for (int64_t column = CellOf(int64_t(q.x) - reach); column <= CellOf(int64_t(q.x) + reach); ++column) {
            const auto [begin, end] = m_cellRuns.Find(row, column);
            for (size_t i = begin; i < end; ++i)
                visit(m_cells[i].ref);
        }
    }
    for (const SegmentRef& ref : m_long)
        visit(ref);
}

std::vector<KUzel> NetIndex::BuildNodes() const
{
    WireSets sets(m_wires.size());
    for (size_t w = 0; w < m_wires.size(); ++w) {
        const std::span<const Point> points = PointsOf(int32_t(w));
        if (points.size() < 2)
            continue;
        for (const Point end : {points.front(), points.back()}) {
            ForSegmentsNear(end, kReach, [&](const SegmentRef& ref) {
                if (size_t(ref.wire) == w)
                    return;
                const std::span<const Point> other = PointsOf(ref.wire);
                if (connectivity::SegmentContainsPoint(other[size_t(ref.segment)], other[size_t(ref.segment) + 1], end))
                    sets.Unite(int32_t(w), ref.wire);
            });
        }
    }
    for (const Point centre : m_junctions) {
        int32_t first = -1;
        ForSegmentsNear(centre, 0, [&](const SegmentRef& ref) {
            const std::span<const Point> points = PointsOf(ref.wire);
            if (!PointOnAbscissa(points[size_t(ref.segment)], centre, points[size_t(ref.segment) + 1]))
                return;
            if (first < 0)
                first = ref.wire;
            else
                sets.Unite(first, ref.wire);
        });
    }

    std::vector<KUzel> nodes;
    std::vector<int32_t> nodeOfSet(m_wires.size(), -1);
    std::vector<int32_t> nodeOfWire(m_wires.size());
    for (size_t w = 0; w < m_wires.size(); ++w) {
        int32_t& node = nodeOfSet[size_t(sets.Find(int32_t(w)))];
        if (node < 0) {
            node = int32_t(nodes.size());
            nodes.emplace_back();
        }
        nodeOfWire[w] = node;
    }

    // The outlets and the type labels' texts, taken symbol after symbol into arrays of their own: the
    // nodes take them wire after wire, which would visit the symbols far apart in memory.
    struct Outlet {
        Point point;
        int32_t symbol;
        int32_t index;
    };
    std::vector<Outlet> outlets;
    // Most parts have two outlets; a room too large costs no pages it does not fill.
    outlets.reserve(2 * m_symbols.size());
    QString labels;
    std::vector<qsizetype> labelStarts;
    labelStarts.reserve(m_symbols.size() + 1);
    std::vector<Point> points;
    for (size_t s = 0; s < m_symbols.size(); ++s) {
        PrefetchTypeLabels(m_symbols, s);
        labelStarts.push_back(labels.size());
        if (const CText* label = m_symbols[s]->GetTypeLabel())
            labels += label->GetText();
        points.clear();
        if (!m_symbols[s]->GetOutletPoints(&points))
            continue;
        for (size_t i = 0; i < points.size(); ++i)
            outlets.push_back({points[i], int32_t(s), int32_t(i)});
    }
    labelStarts.push_back(labels.size());

    // Filed under the wires' cells; within a cell by point, the outlets of one point in outlet order.
    struct Filed {
        uint64_t point;
        uint32_t outlet;
    };
    std::vector<uint64_t> outletCells(outlets.size());
    for (size_t i = 0; i < outlets.size(); ++i)
        outletCells[i] = PairKey(CellOf(outlets[i].point.y), CellOf(outlets[i].point.x));
    CellRuns outletRuns;
    std::vector<Filed> filed;
    filed.reserve(outlets.size());
    for (const uint32_t i : outletRuns.Build(outletCells))
        filed.push_back({PointKey(outlets[i].point), i});
    auto byPoint = [](const Filed& a, const Filed& b) {
        return std::pair(a.point, a.outlet) < std::pair(b.point, b.outlet);
    };
    for (size_t i = 0; i < filed.size();) {
        size_t end = i + 1;
        while (end < filed.size() && outletCells[filed[end].outlet] == outletCells[filed[i].outlet])
            ++end;
        if (end - i > 1)
            std::sort(filed.begin() + std::ptrdiff_t(i), filed.begin() + std::ptrdiff_t(end), byPoint);
        i = end;
    }
    auto outletsAt = [&](Point p) {
        const auto [begin, end] = outletRuns.Find(CellOf(p.y), CellOf(p.x));
        const uint64_t key = PointKey(p);
        return std::equal_range(filed.begin() + std::ptrdiff_t(begin), filed.begin() + std::ptrdiff_t(end),
                                Filed{key, 0}, [](const Filed& a, const Filed& b) { return a.point < b.point; });
    };

    // Wire after wire in list order, so a node's entries come in the order of its wires in list order.
    std::vector<bool> added(outlets.size(), false);
    std::vector<uint32_t> onEnds;
    // An outlet's entry as its node takes it: where its symbol's label lies in labels, and its number.
    struct Entry {
        qsizetype labelBegin;
        int32_t labelLength;
        int32_t index;
    };
    struct Claim {
        int32_t node;
        uint32_t outlet;
    };
    std::vector<Claim> claims;
    claims.reserve(outlets.size());
    for (size_t w = 0; w < m_wires.size(); ++w) {
        const std::span<const Point> wirePoints = PointsOf(int32_t(w));
        if (wirePoints.size() < 2)
            continue;
        onEnds.clear();
        const auto [firstBegin, firstEnd] = outletsAt(wirePoints.front());
        for (auto it = firstBegin; it != firstEnd; ++it)
            onEnds.push_back(it->outlet);
        if (wirePoints.back() != wirePoints.front()) {
            const size_t middle = onEnds.size();
            const auto [lastBegin, lastEnd] = outletsAt(wirePoints.back());
            for (auto it = lastBegin; it != lastEnd; ++it)
                onEnds.push_back(it->outlet);
            std::inplace_merge(onEnds.begin(), onEnds.begin() + std::ptrdiff_t(middle), onEnds.end());
        }
        for (const uint32_t i : onEnds) {
            // The wires on one outlet share its point, so they are all of one net: once added, again
            // would change nothing.
            if (added[i])
                continue;
            added[i] = true;
            claims.push_back({nodeOfWire[w], i});
        }
    }
    // Then node after node, so one node's entries are in the caches while it is filled.
    std::vector<uint32_t> claimStarts(nodes.size() + 1, 0);
    for (const Claim& claim : claims)
        ++claimStarts[size_t(claim.node) + 1];
    std::partial_sum(claimStarts.begin(), claimStarts.end(), claimStarts.begin());
    std::vector<Entry> byNode(claims.size());
    for (const Claim& claim : claims) {
        const Outlet& outlet = outlets[claim.outlet];
        const qsizetype labelBegin = labelStarts[size_t(outlet.symbol)];
        const auto labelLength = int32_t(labelStarts[size_t(outlet.symbol) + 1] - labelBegin);
        byNode[claimStarts[size_t(claim.node)]++] = Entry{labelBegin, labelLength, outlet.index};
    }
    size_t next = 0;
    for (size_t node = 0; node < nodes.size(); ++node) {
        for (const size_t end = claimStarts[node]; next < end; ++next) {
            const Entry& entry = byNode[next];
            nodes[node].AddEntry(QStringView(labels).mid(entry.labelBegin, entry.labelLength), entry.index);
        }
    }
    return nodes;
}

std::vector<Point> NetIndex::Crossings() const
{
    struct Found {
        int32_t wire;          // the later wire
        int32_t segment;       // of the earlier wire
        int32_t otherSegment;  // of the later wire
        Point crossing;
    };
    auto ends = [&](const SegmentRef& ref) {
        const std::span<const Point> points = PointsOf(ref.wire);
        return std::pair(points[size_t(ref.segment)], points[size_t(ref.segment) + 1]);
    };

    // Wire after wire in list order, each with the later wires it crosses: a horizontal and a vertical
    // segment that cross share the cell of their crossing. So the crossings come out in their order
    // without a list of them all.
    std::vector<Point> crossings;
    std::vector<Found> found;
    for (size_t w = 0; w < m_wires.size(); ++w) {
        found.clear();
        const size_t count = PointsOf(int32_t(w)).size();
        for (size_t i = 0; i + 1 < count; ++i) {
            const SegmentRef ref{int32_t(w), int32_t(i)};
            const auto [a, b] = ends(ref);
            const bool horizontal = IsHorizontal(a, b);
            const bool vertical = IsVertical(a, b);
            if (!horizontal && !vertical)
                continue;
            auto consider = [&](const SegmentRef& other) {
                if (size_t(other.wire) <= w)
                    return;
                const auto [c, d] = ends(other);
                Point crossing;
                if (((horizontal && IsVertical(c, d)) || (vertical && IsHorizontal(c, d))) &&
                    connectivity::SegmentsCross(a, b, c, d, crossing))
                    found.push_back({other.wire, ref.segment, other.segment, crossing});
            };
            const bool filed = ForCellsOf(ref.wire, ref.segment, [&](int64_t row, int64_t column) {
                const auto [begin, end] = m_cellRuns.Find(row, column);
                for (size_t e = begin; e < end; ++e)
                    consider(m_cells[e].ref);
            });
            if (!filed) {
                for (const CellEntry& entry : m_cells)
                    consider(entry.ref);
            }
            for (const SegmentRef& other : m_long)
                consider(other);
        }
        // Of each later wire, the crossing this wire's walk over its segments meets first.
        std::sort(found.begin(), found.end(), [](const Found& x, const Found& y) {
            return std::tie(x.wire, x.segment, x.otherSegment) < std::tie(y.wire, y.segment, y.otherSegment);
        });
        for (size_t f = 0; f < found.size(); ++f) {
            if (f == 0 || found[f].wire != found[f - 1].wire)
                crossings.push_back(found[f].crossing);
        }
    }
    return crossings;
}
