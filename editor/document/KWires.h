#pragma once

#include "common/WireGeometry.h"

#include <vector>

class CSpoj;

// A wire end that lies on a moving outlet or wire segment for the length of one drag.
struct KEndPoint {
    CSpoj* m_pSpoj = nullptr;  // not owned
    // 1: the wire's first point; any other value (its point count when attached): its last point.
    int m_end = 0;
    smerycary m_nextDirection = kSmerNone;  // the segment behind the end segment, or its perpendicular
    smerycary m_endDirection = kSmerNone;   // the end segment

    KEndPoint() = default;
    KEndPoint(CSpoj* wire, int end, smerycary nextDirection, smerycary endDirection)
        : m_pSpoj(wire), m_end(end), m_nextDirection(nextDirection), m_endDirection(endDirection)
    {
    }
};

// The wire ends that follow an object while it is dragged: a symbol's hold the ends on its outlets, a
// wire's the ends on its dragged segment. Nothing of it is stored; it is filled when a drag begins and
// emptied when it ends (CDrawDoc::ClearWireAttachments).
class KWires {
public:
    KWires() = default;
    virtual ~KWires();
    KWires(const KWires&) = delete;
    KWires& operator=(const KWires&) = delete;

    // Every attached end follows the offset as a rubber band (CSpoj::MoveEnd), in list order.
    virtual bool MoveAttachedEnds(int dx, int dy);
    void ClearEnds();
    // Everything the drag attached to this object let go; a wire also forgets which of its ends were
    // attached.
    virtual void ClearAttachments();
    // Takes every record of the wire out (a removed wire).
    virtual void ForgetWire(const CSpoj* wire);
    const std::vector<KEndPoint>& GetEnds() const { return m_ends; }

protected:
    std::vector<KEndPoint> m_ends;
};
