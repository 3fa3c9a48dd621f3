/*
 * Decides by coordinates alone whether wires, points and segments meet, and fetches unselected
 * wires near a place from the document. The tolerant tests rest on CloseTo, while PointOnWire and
 * SegmentsCross are exact. The searches narrow by box only, so a caller still has to test the
 * wires they return.
 */
#include "editor/document/Connectivity.h"

#include "common/WireGeometry.h"
#include "editor/document/CSpoj.h"
#include "editor/document/drawdoc.h"

namespace connectivity {

namespace {

// This must cover the distance CloseTo accepts: with a squared limit of 5 an axis may differ by 2
// (4) but not by 3 (9).
constexpr int kOutletReach = 2;

std::vector<CSpoj*> FreeWires(const std::vector<CDrawObj*>& objects)
{
    std::vector<CSpoj*> wires;
    for (CDrawObj* object : objects) {
        if (object->m_kind != kKindWire || object->IsSelected())
            continue;
        if (auto* wire = dynamic_cast<CSpoj*>(object))
            wires.push_back(wire);
    }
    return wires;
}

} // namespace

bool EndOnOutlet(Point end, Point outlet)
{
    return CloseTo(end, outlet);
}

std::vector<CSpoj*> FreeWiresNearOutlet(const CDrawDoc& doc, Point outlet)
{
    return FreeWires(doc.ObjectsNear(outlet, kOutletReach));
}

std::vector<CSpoj*> FreeWiresMeetingSegment(const CDrawDoc& doc, Point a, Point b)
{
    return FreeWires(doc.ObjectsNear(Rect(a, b)));
}

bool CloseTo(Point p, Point q)
{
    const int64_t dx = int64_t(p.x) - q.x;
    const int64_t dy = int64_t(p.y) - q.y;
    // Beyond the reach on either axis the square could overflow; it is far anyway.
    if (dx < -kOutletReach || dx > kOutletReach || dy < -kOutletReach || dy > kOutletReach)
        return false;
    // An offset of (2,0) gives 4 and is close; (1,2) gives 5 and is not.
    return dx * dx + dy * dy < CSpoj::kAttachDistance2;
}

bool SegmentContainsPoint(Point a, Point b, Point q)
{
    if (CloseTo(q, a) || CloseTo(q, b))
        return true;
    return (a.x == b.x || a.y == b.y) && PointOnAbscissa(a, q, b);
}

bool ContainsPoint(std::span<const Point> wire, Point q)
{
    for (size_t i = 1; i < wire.size(); ++i) {
        if (SegmentContainsPoint(wire[i - 1], wire[i], q))
            return true;
    }
    return false;
}

bool PointOnWire(std::span<const Point> wire, Point q)
{
    for (size_t i = 1; i < wire.size(); ++i) {
        // Unlike SegmentContainsPoint this has no tolerance at the ends and takes diagonals: (5,5)
        // lies on (0,0)-(10,10) here but not there.
        if (PointOnAbscissa(wire[i - 1], q, wire[i]))
            return true;
    }
    return false;
}

bool SegmentsCross(Point a, Point b, Point c, Point d, Point& crossing)
{
    // A vertical (5,0)-(5,10) and a horizontal (0,4)-(9,4) meet at (5,4): x from the vertical, y
    // from the horizontal. The crossing is written only when true is returned.
    if (a.x == b.x && c.y == d.y && Between(c.x, a.x, d.x) && Between(a.y, c.y, b.y)) {
        crossing = Point(a.x, c.y);
        return true;
    }
    if (a.y == b.y && c.x == d.x && Between(a.x, c.x, b.x) && Between(c.y, a.y, d.y)) {
        crossing = Point(c.x, a.y);
        return true;
    }
    return false;
}

} // namespace connectivity
