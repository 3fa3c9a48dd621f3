#include "editor/document/Connectivity.h"

#include "editor/document/CSpoj.h"
#include "editor/document/drawdoc.h"

namespace connectivity {

namespace {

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
    const int64_t dx = int64_t(end.x) - outlet.x;
    const int64_t dy = int64_t(end.y) - outlet.y;
    // Beyond the reach on either axis the square could overflow; it is far anyway.
    if (dx < -kOutletReach || dx > kOutletReach || dy < -kOutletReach || dy > kOutletReach)
        return false;
    return dx * dx + dy * dy < CSpoj::kAttachDistance2;
}

std::vector<CSpoj*> FreeWiresNearOutlet(const CDrawDoc& doc, Point outlet)
{
    return FreeWires(doc.ObjectsNear(outlet, kOutletReach));
}

std::vector<CSpoj*> FreeWiresMeetingSegment(const CDrawDoc& doc, Point a, Point b)
{
    return FreeWires(doc.ObjectsNear(Rect(a, b)));
}

} // namespace connectivity
