/*
 * Joins wires that touch into one net node, adds to that node the symbol outlets lying on a wire's
 * ends, and finds where two wires cross. SetNode drives a flood fill over the object list and asks
 * IsConnectedTo about each candidate, which tests the ends first and the junctions after them. The
 * geometric decisions are left to the connectivity functions. The shared state is m_pNode, which
 * AddPinsToNode needs, so it adds nothing before SetNode has given the wire a node.
 */
#include "editor/document/CSpoj.h"

#include "common/AdvancedAssert.h"
#include "common/KLogger.h"
#include "editor/document/CElem.h"
#include "editor/document/Connectivity.h"
#include "editor/document/KUzel.h"
#include "editor/document/Soucastky.h"
#include "editor/document/drawdoc.h"

// The wire operations of a netlist run, pair by pair. The netlist itself goes through NetIndex, which
// gives the same nets from the same tests without walking every pair.

void CSpoj::SetNode(const CSoucastky* objects, KUzel* node)
{
    NV_ASSERT(objects, return);
    // A wire that already holds the node is taken as spread, so calling again costs nothing. A
    // null node clears this wire alone; the others of its net keep theirs.
    if (m_pNode == node)
        return;
    m_pNode = node;
    if (!node)
        return;
    // Depth first on a list of its own: a chain of wires as long as the drawing allows never deepens the stack.
    std::vector<CSpoj*> reached{this};
    while (!reached.empty()) {
        const CSpoj* wire = reached.back();
        reached.pop_back();
        for (CDrawObj* object : *objects) {
            if (object->m_kind != kKindWire || object == wire)
                continue;
            auto* other = dynamic_cast<CSpoj*>(object);
            if (!other) {
                NV_LOG_ERROR();
                continue;
            }
            // The node doubles as the visited mark: it is set before the wire is pushed, so each
            // wire enters the list at most once and a ring of wires ends. A wire holding a
            // different node is taken over.
            if (other->m_pNode != node && wire->IsConnectedTo(other)) {
                other->m_pNode = node;
                reached.push_back(other);
            }
        }
    }
}

bool CSpoj::IsConnectedTo(const CSpoj* other) const
{
    if (!other) {
        NV_LOG_ERROR();
        return false;
    }
    // Both directions are needed, since in a T only one wire has its end on the other: for
    // (0,0)-(10,0) and (5,0)-(5,8) only the end (5,0) of the second touches.
    if (other->EndTouches(this) || EndTouches(other))
        return true;
    if (!m_pDocument)
        return false;
    // Wires that merely cross are joined only by a junction whose centre lies exactly on both.
    for (const CDrawObj* object : m_pDocument->GetObjects()) {
        if (object->m_kind != kKindJunction)
            continue;
        const Point centre = object->GetCenter();
        if (PointOnWire(centre) && other->PointOnWire(centre))
            return true;
    }
    return false;
}

bool CSpoj::EndTouches(const CSpoj* other) const
{
    // This test must precede front() and back(), which are undefined on an empty vector.
    if (m_points.size() < 2 || !other) {
        NV_LOG_ERROR();
        return false;
    }
    return other->ContainsPoint(m_points.front()) || other->ContainsPoint(m_points.back());
}

bool CSpoj::ContainsPoint(Point point) const
{
    return connectivity::ContainsPoint(m_points, point);
}

bool CSpoj::PointOnWire(Point point) const
{
    if (m_points.size() < 2) {
        NV_LOG_ERROR();
        return false;
    }
    return connectivity::PointOnWire(m_points, point);
}

void CSpoj::AddPinsToNode(const CSoucastky* objects) const
{
    NV_ASSERT(objects, return);
    if (m_points.size() < 2 || !m_pNode)
        return;
    std::vector<Point> outlets;
    for (CDrawObj* object : *objects) {
        if (object->m_kind != kKindSymbol)
            continue;
        auto* symbol = dynamic_cast<CElem*>(object);
        if (!symbol) {
            NV_LOG_ERROR();
            continue;
        }
        outlets.clear();
        if (!symbol->GetOutletPoints(&outlets))
            continue;
        for (size_t i = 0; i < outlets.size(); ++i) {
            const Point outlet = outlets[i];
            // The outlet's index is passed as the pin, so the order in which GetOutletPoints lists
            // the outlets matters. One test for both ends adds an outlet once even when the wire
            // starts and ends on it.
            if (outlet == m_points.front() || outlet == m_points.back())
                m_pNode->AddPin(symbol, int(i));
        }
    }
}

bool CSpoj::FindCrossing(const CSpoj* other, Point& crossing) const
{
    if (!other) {
        NV_LOG_ERROR();
        return false;
    }
    for (size_t i = 1; i < m_points.size(); ++i) {
        // The first hit in the order of this wire's segments wins. Without a hit the caller's
        // crossing stays unwritten.
        if (other->CrossingOfSegments(m_points[i - 1], m_points[i], crossing))
            return true;
    }
    return false;
}

bool CSpoj::CrossingOfSegments(Point a, Point b, Point& crossing) const
{
    for (size_t i = 1; i < m_points.size(); ++i) {
        if (connectivity::SegmentsCross(a, b, m_points[i - 1], m_points[i], crossing))
            return true;
    }
    return false;
}
