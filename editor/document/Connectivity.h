#pragma once

#include "platform/geometry/Geometry.h"

#include <span>
#include <vector>

class CDrawDoc;
class CSpoj;

// Where wires meet outlets and one another: the tests of a drag's attachments and of nets and junction
// candidates (the table in docs/architecture.md), and the searches that find the wires to test through
// the document's spatial index.
namespace connectivity {

// A wire end lies on an outlet when their squared distance is below 5, that is within 2 units.
bool EndOnOutlet(Point end, Point outlet);

// The wires that are not selected and whose box (closed: a straight wire's has no width) lies within
// 2 units of the outlet, in list order: every wire that may have an end on it.
std::vector<CSpoj*> FreeWiresNearOutlet(const CDrawDoc& doc, Point outlet);
// The wires that are not selected and whose box meets the box of the segment a-b, in list order: every
// wire that may have an end on the segment.
std::vector<CSpoj*> FreeWiresMeetingSegment(const CDrawDoc& doc, Point a, Point b);

// The connection tests of nets and junction candidates. Every caller (the wire operations of CSpoj, the
// net index, the crossing finder) decides with these and keeps no test of its own.

// Within 2 units: the squared distance is below 5.
bool CloseTo(Point p, Point q);
// Whether q lies on the segment a-b as nets take it: within 2 units of either end, or exactly on the
// segment when it is horizontal or vertical. A diagonal segment holds only the points near its ends.
bool SegmentContainsPoint(Point a, Point b, Point q);
// SegmentContainsPoint for some segment of the wire; false with fewer than two points.
bool ContainsPoint(std::span<const Point> wire, Point q);
// Whether q lies exactly on some segment of the wire (PointOnAbscissa), diagonal ones included; false
// with fewer than two points.
bool PointOnWire(std::span<const Point> wire, Point q);
// Where a vertical a-b meets a horizontal c-d, or a horizontal a-b a vertical c-d, their ends included,
// so a T or an L meets too. Collinear and diagonal segments never cross.
bool SegmentsCross(Point a, Point b, Point c, Point d, Point& crossing);

} // namespace connectivity
