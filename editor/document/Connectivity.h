#pragma once

#include "platform/geometry/Geometry.h"

#include <vector>

class CDrawDoc;
class CSpoj;

// Where wires meet outlets and one another: the tests of a drag's attachments, and the searches that find
// the wires to test through the document's spatial index.
namespace connectivity {

// A wire end lies on an outlet when their squared distance is below 5, that is within 2 units.
bool EndOnOutlet(Point end, Point outlet);

// The wires that are not selected and whose box (closed: a straight wire's has no width) lies within
// 2 units of the outlet, in list order: every wire that may have an end on it.
std::vector<CSpoj*> FreeWiresNearOutlet(const CDrawDoc& doc, Point outlet);
// The wires that are not selected and whose box meets the box of the segment a-b, in list order: every
// wire that may have an end on the segment.
std::vector<CSpoj*> FreeWiresMeetingSegment(const CDrawDoc& doc, Point a, Point b);

} // namespace connectivity
