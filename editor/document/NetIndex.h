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
    // For every pair of wires, earlier in list order first, the first crossing of a horizontal and a
    // vertical segment that the earlier wire's FindCrossing would find with the later one.
    std::vector<Point> Crossings() const;

    // Where each key's run lies in an array sorted by key: an open-addressed table built once, so a
    // question costs one or two probes however large the drawing.
    class KeyRuns {
    public:
        // keyAt(i) for i in 0..count-1, in ascending order.
        template <typename KeyAt>
        void Build(size_t count, KeyAt keyAt);
        // [begin, end) of the key's run; empty when the key has none.
        std::pair<size_t, size_t> Find(uint64_t key) const;

    private:
        struct Slot {
            uint64_t key = 0;
            uint32_t begin = 0;
            uint32_t end = 0;  // 0: free, since a run is never empty
        };
        size_t SlotOf(uint64_t key) const { return size_t((key * 0x9E3779B97F4A7C15u) >> m_shift); }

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

    std::span<const Point> PointsOf(int32_t wire) const;
    // The cell holding the coordinate, along one axis.
    int64_t CellOf(int64_t coordinate) const { return coordinate >> m_cellShift; }
    // Every segment filed under a cell of the box, and every long one; may repeat a segment.
    template <typename Visit>
    void ForSegmentsNear(Point q, int reach, Visit visit) const;
    void FileSegment(int32_t wire, int32_t segment, std::vector<CellEntry>& entries);

    std::vector<const CSpoj*> m_wires;  // in list order
    std::vector<Point> m_points;        // every wire's points, wire after wire
    std::vector<size_t> m_firstPoints;  // where each wire's points begin, and the end
    std::vector<Point> m_junctions;     // centres, in list order
    std::vector<CElem*> m_symbols;      // in list order
    int m_cellShift = 4;
    // Sorted by cell; a cell's segments in wire and segment order.
    std::vector<CellEntry> m_cells;
    KeyRuns m_cellRuns;
    // Segments that would fill too many cells, asked every time.
    std::vector<SegmentRef> m_long;
};

template <typename KeyAt>
void NetIndex::KeyRuns::Build(size_t count, KeyAt keyAt)
{
    size_t slotCount = 2;
    m_shift = 63;
    while (slotCount < 2 * count) {
        slotCount *= 2;
        --m_shift;
    }
    m_slots.assign(slotCount, Slot());
    for (size_t i = 0; i < count;) {
        const uint64_t key = keyAt(i);
        size_t end = i + 1;
        while (end < count && keyAt(end) == key)
            ++end;
        size_t slot = SlotOf(key);
        while (m_slots[slot].end != 0)
            slot = (slot + 1) & (slotCount - 1);
        m_slots[slot] = Slot{key, uint32_t(i), uint32_t(end)};
        i = end;
    }
}
