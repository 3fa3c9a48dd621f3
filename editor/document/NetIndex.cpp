#include "editor/document/NetIndex.h"

#include "common/KLogger.h"
#include "common/WireGeometry.h"
#include "editor/document/CElem.h"
#include "editor/document/CSpoj.h"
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

uint64_t PairKey(int64_t high, int64_t low)
{
    return (uint64_t(uint32_t(int32_t(high))) << 32) | uint32_t(int32_t(low));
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

NetIndex::NetIndex(const CSoucastky& objects)
{
    for (CDrawObj* object : objects) {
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

    // The wires' points in one array, read again and again by the questions below.
    m_firstPoints.reserve(m_wires.size() + 1);
    for (const CSpoj* wire : m_wires) {
        m_firstPoints.push_back(m_points.size());
        m_points.insert(m_points.end(), wire->GetPoints().begin(), wire->GetPoints().end());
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

    std::vector<CellEntry> entries;
    entries.reserve(size_t(segments) * 2);
    for (size_t w = 0; w < m_wires.size(); ++w) {
        const size_t count = PointsOf(int32_t(w)).size();
        for (size_t i = 0; i + 1 < count; ++i)
            FileSegment(int32_t(w), int32_t(i), entries);
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const CellEntry& a, const CellEntry& b) { return a.cell < b.cell; });
    m_cells = std::move(entries);
    m_cellRuns.Build(m_cells.size(), [this](size_t i) { return m_cells[i].cell; });
}

std::pair<size_t, size_t> NetIndex::KeyRuns::Find(uint64_t key) const
{
    if (m_slots.empty())
        return {0, 0};
    for (size_t slot = SlotOf(key);; slot = (slot + 1) & (m_slots.size() - 1)) {
        const Slot& s = m_slots[slot];
        if (s.end == 0)
            return {0, 0};
        if (s.key == key)
            return {s.begin, s.end};
    }
}

std::span<const Point> NetIndex::PointsOf(int32_t wire) const
{
    return std::span<const Point>(m_points).subspan(m_firstPoints[size_t(wire)],
                                                    m_firstPoints[size_t(wire) + 1] - m_firstPoints[size_t(wire)]);
}

void NetIndex::FileSegment(int32_t wire, int32_t segment, std::vector<CellEntry>& entries)
{
    Point a = PointsOf(wire)[size_t(segment)];
    Point b = PointsOf(wire)[size_t(segment) + 1];
    const SegmentRef ref{wire, segment};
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
    int64_t cells = 0;
    for (int64_t column = firstColumn; column <= lastColumn && cells <= kMaxCellsPerSegment; ++column) {
        const auto [low, high] = rowsOfColumn(column);
        cells += high - low + 1;
    }
    if (cells > kMaxCellsPerSegment) {
        m_long.push_back(ref);
        return;
    }
    for (int64_t column = firstColumn; column <= lastColumn; ++column) {
        const auto [low, high] = rowsOfColumn(column);
        for (int64_t row = low; row <= high; ++row)
            entries.push_back({PairKey(row, column), ref});
    }
}

template <typename Visit>
void NetIndex::ForSegmentsNear(Point q, int reach, Visit visit) const
{
    for (int64_t row = CellOf(int64_t(q.y) - reach); row <= CellOf(int64_t(q.y) + reach); ++row) {
        for (int64_t column = CellOf(int64_t(q.x) - reach); column <= CellOf(int64_t(q.x) + reach); ++column) {
            const auto [begin, end] = m_cellRuns.Find(PairKey(row, column));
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

    struct Outlet {
        uint64_t point;
        int32_t symbol;
        int32_t index;
        size_t order;  // among all outlets
    };
    std::vector<Outlet> outlets;
    std::vector<Point> points;
    for (size_t s = 0; s < m_symbols.size(); ++s) {
        points.clear();
        if (!m_symbols[s]->GetOutletPoints(&points))
            continue;
        for (size_t i = 0; i < points.size(); ++i)
            outlets.push_back({PointKey(points[i]), int32_t(s), int32_t(i), outlets.size()});
    }
    std::vector<bool> added(outlets.size(), false);
    // Stable: the outlets of one point stay in symbol and outlet order.
    std::stable_sort(outlets.begin(), outlets.end(), [](const Outlet& a, const Outlet& b) { return a.point < b.point; });
    KeyRuns outletRuns;
    outletRuns.Build(outlets.size(), [&outlets](size_t i) { return outlets[i].point; });
    auto outletsAt = [&](Point p) {
        const auto [begin, end] = outletRuns.Find(PointKey(p));
        return std::pair(outlets.begin() + std::ptrdiff_t(begin), outlets.begin() + std::ptrdiff_t(end));
    };
    auto order = [](const Outlet& a, const Outlet& b) { return std::pair(a.symbol, a.index) < std::pair(b.symbol, b.index); };
    // Node after node, each node's wires in list order: the entries come in the same order as wire after
    // wire, and one node is filled at a time.
    std::vector<size_t> nodeStarts(nodes.size() + 1, 0);
    for (const int32_t node : nodeOfWire)
        ++nodeStarts[size_t(node) + 1];
    std::partial_sum(nodeStarts.begin(), nodeStarts.end(), nodeStarts.begin());
    std::vector<size_t> byNode(m_wires.size());
    for (size_t w = 0; w < m_wires.size(); ++w)
        byNode[nodeStarts[size_t(nodeOfWire[w])]++] = w;

    std::vector<Outlet> onEnds;
    for (const size_t w : byNode) {
        const std::span<const Point> points = PointsOf(int32_t(w));
        if (points.size() < 2)
            continue;
        const auto [firstBegin, firstEnd] = outletsAt(points.front());
        onEnds.assign(firstBegin, firstEnd);
        if (points.back() != points.front()) {
            const auto [lastBegin, lastEnd] = outletsAt(points.back());
            const size_t middle = onEnds.size();
            onEnds.insert(onEnds.end(), lastBegin, lastEnd);
            std::inplace_merge(onEnds.begin(), onEnds.begin() + std::ptrdiff_t(middle), onEnds.end(), order);
        }
        KUzel& node = nodes[size_t(nodeOfWire[w])];
        for (const Outlet& outlet : onEnds) {
            // The wires on one outlet share its point, so they are all of one net: once added, again
            // would change nothing.
            if (added[outlet.order])
                continue;
            added[outlet.order] = true;
            node.AddPin(m_symbols[size_t(outlet.symbol)], outlet.index);
        }
    }
    return nodes;
}

std::vector<Point> NetIndex::Crossings() const
{
    struct Found {
        uint64_t wires;        // the earlier wire, then the later one
        int32_t segment;       // of the earlier wire
        int32_t otherSegment;  // of the later wire
        Point crossing;
    };
    std::vector<Found> found;
    auto consider = [&](SegmentRef u, SegmentRef v) {
        if (u.wire == v.wire)
            return;
        if (u.wire > v.wire)
            std::swap(u, v);
        const std::span<const Point> p = PointsOf(u.wire);
        const std::span<const Point> q = PointsOf(v.wire);
        Point crossing;
        if (connectivity::SegmentsCross(p[size_t(u.segment)], p[size_t(u.segment) + 1], q[size_t(v.segment)],
                                        q[size_t(v.segment) + 1], crossing))
            found.push_back({PairKey(u.wire, v.wire), u.segment, v.segment, crossing});
    };
    auto ends = [&](const SegmentRef& ref) {
        const std::span<const Point> points = PointsOf(ref.wire);
        return std::pair(points[size_t(ref.segment)], points[size_t(ref.segment) + 1]);
    };

    // A horizontal and a vertical segment that cross share the cell of their crossing.
    std::vector<SegmentRef> horizontal;
    std::vector<SegmentRef> vertical;
    for (auto cell = m_cells.begin(); cell != m_cells.end();) {
        horizontal.clear();
        vertical.clear();
        auto next = cell;
        for (; next != m_cells.end() && next->cell == cell->cell; ++next) {
            const auto [a, b] = ends(next->ref);
            if (IsHorizontal(a, b))
                horizontal.push_back(next->ref);
            if (IsVertical(a, b))
                vertical.push_back(next->ref);
        }
        for (const SegmentRef& h : horizontal) {
            for (const SegmentRef& v : vertical)
                consider(h, v);
        }
        cell = next;
    }
    for (const SegmentRef& ref : m_long) {
        const auto [a, b] = ends(ref);
        if (!IsHorizontal(a, b) && !IsVertical(a, b))
            continue;
        for (const CellEntry& entry : m_cells)
            consider(ref, entry.ref);
        for (const SegmentRef& other : m_long)
            consider(ref, other);
    }

    // Of each pair of wires, the crossing the earlier wire's walk over its segments meets first.
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        return std::tie(a.wires, a.segment, a.otherSegment) < std::tie(b.wires, b.segment, b.otherSegment);
    });
    std::vector<Point> crossings;
    for (size_t i = 0; i < found.size(); ++i) {
        if (i == 0 || found[i].wires != found[i - 1].wires)
            crossings.push_back(found[i].crossing);
    }
    return crossings;
}
