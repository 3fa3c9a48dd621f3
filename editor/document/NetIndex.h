#pragma once

#include "editor/document/KUzel.h"
#include "platform/geometry/Geometry.h"

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

class CElem;
class CSoucastky;
class CSpoj;

// The wires, junctions and outlets of an object list, indexed for one netlist or one collection of
// junction candidates and never kept: the list may change as soon as the run is over. The index only
// finds candidates; each is decided by the connection tests of Connectivity.h, so the answers are those
// of the pairwise walks over the wire operations (CSpoj::SetNode, AddPinsToNode, FindCrossing), in the
// same order, in near-linear time.
class NetIndex {
public:
    explicit NetIndex(const CSoucastky& objects);
    NetIndex(const NetIndex&) = delete;
    NetIndex& operator=(const NetIndex&) = delete;

    // One node per net, in the order of the net's first wire in list order. Two wires share a net when an
    // end of one lies on the other (CSpoj::EndTouches) or both pass through one junction's centre. Each
    // node holds the outlets that equal its wires' first or last points: by wire in list order, then by
    // symbol in list order, then by outlet.
    std::vector<KUzel> BuildNodes() const;
    // The list's symbols, in list order.
    std::span<CElem* const> Symbols() const { return m_symbols; }
    // For every pair of wires, earlier in list order first, the first crossing of a horizontal and a
    // vertical segment that the earlier wire's FindCrossing would find with the later one.
    std::vector<Point> Crossings() const;

    // Asks for the memory that a walk over symbols and their type labels' texts reads some steps after
    // next, as CSoucastky::PrefetchAhead does for a walk over the list.
    static void PrefetchTypeLabels(std::span<CElem* const> symbols, size_t next);

    // Where the items filed under each cell lie in an array ordered by cell. When the cells' bounding
    // box is compact the runs' starts are one dense table over it, so neighbouring cells lie side by side
    // in memory; otherwise an open-addressed table of the cells that hold any, one or two probes a
    // question.
    class CellRuns {
    public:
        // The item numbers ordered by cell (cells as PairKey(row, column)), the items of one cell in
        // ascending order.
        std::vector<uint32_t> Build(std::span<const uint64_t> cells);
        // [begin, end) of the cell's run in that order; empty when the cell holds none.
        std::pair<size_t, size_t> Find(int64_t row, int64_t column) const;

        // The dense table by hand, for items that are cheaper to visit twice than to keep: true when the
        // box of cells is compact enough for that many items. Then Count each item's cells, EndCount
        // (the number of places), and Place them from the last item back: each gets its place in
        // the order, a cell's items ascending.
        bool StartDense(int64_t firstRow, int64_t lastRow, int64_t firstColumn, int64_t lastColumn, size_t items);
        void Count(int64_t row, int64_t column) { ++m_starts[IndexOf(row, column)]; }
        size_t EndCount();
        size_t Place(int64_t row, int64_t column) { return --m_starts[IndexOf(row, column)]; }

    private:
        struct Slot {
            uint64_t cell = 0;
            uint32_t begin = 0;
            uint32_t end = 0;  // 0: free, since a run is never empty
        };
        void Reset();
        size_t IndexOf(int64_t row, int64_t column) const
        {
            return size_t((row - m_firstRow) * m_columns + (column - m_firstColumn));
        }
        size_t SlotOf(uint64_t cell) const { return size_t((cell * 0x9E3779B97F4A7C15u) >> m_shift); }

        bool m_dense = false;
        int64_t m_firstRow = 0;
        int64_t m_firstColumn = 0;
        int64_t m_rows = 0;
        int64_t m_columns = 0;
        std::vector<uint32_t> m_starts;  // dense: a run's start per cell, row after row, and the end
        std::vector<Slot> m_slots;
        int m_shift = 63;
    };

private:
    struct SegmentRef {
        int32_t wire;
        int32_t segment;  // from point segment to point segment + 1
    };
    struct CellEntry {
        uint64_t cell;
        SegmentRef ref;
    };

    std::span<const Point> PointsOf(int32_t wire) const
    {
        const size_t first = m_firstPoints[size_t(wire)];
        return std::span<const Point>(m_points).subspan(first, m_firstPoints[size_t(wire) + 1] - first);
    }
    // The cell holding the coordinate, along one axis.
    int64_t CellOf(int64_t coordinate) const { return coordinate >> m_cellShift; }
    // Every segment filed under a cell of the box, and every long one; may repeat a segment.
    template <typename Visit>
    void ForSegmentsNear(Point q, int reach, Visit visit) const;
    // Visits every cell the segment passes as (row, column); false, visiting none, when that would be
    // more than a long segment's.
    template <typename Visit>
    bool ForCellsOf(int32_t wire, int32_t segment, Visit visit) const;

    std::vector<const CSpoj*> m_wires;  // in list order
    std::vector<Point> m_points;        // every wire's points, wire after wire
    std::vector<size_t> m_firstPoints;  // where each wire's points begin, and the end
    std::vector<Point> m_junctions;     // centres, in list order
    std::vector<CElem*> m_symbols;      // in list order
    int m_cellShift = 4;
    // Ordered by cell; a cell's segments in wire and segment order.
    std::vector<CellEntry> m_cells;
    CellRuns m_cellRuns;
    // Segments that would fill too many cells, asked every time.
    std::vector<SegmentRef> m_long;
};
