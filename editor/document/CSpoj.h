#pragma once

#include "common/WireGeometry.h"
#include "editor/document/KWires.h"
#include "editor/document/drawpoly.h"

#include <vector>

class CSoucastky;
class KUzel;

// A point of the document's list of wire points: each wire's points in order, its last one marked.
struct WirePoint {
    Point point;
    bool lastOfWire = false;

    bool operator==(const WirePoint&) const = default;
};

// A wire: a polyline of kind kKindWire and shape kShapeWire that joins symbol outlets and other wires,
// with an optional dot on either end point that marks a T onto another wire. A wire of n points has
// 2n - 1 handles: the odd ones are its points, the even ones the middles of its segments, of which only
// the inner segments (not the first, not the last) can be dragged across their own direction.
//
// Its KWires part holds, during the drag of one of its segments, the ends of other wires lying on that
// segment; each of its own ends keeps, while it is pulled along, the wires ending on its end segment.
class CSpoj : public CDrawPoly, public KWires {
public:
    static constexpr int kDotRadius = 7;
    // The box of a wire after an edit reaches this far beyond its points.
    static constexpr int kBoxMargin = 20;
    // An end lies on an outlet when their squared distance is below this.
    static constexpr int64_t kAttachDistance2 = 5;

    // The object-list reader's: no points; every field below zero.
    CSpoj();
    // The wire tool's, at an empty rectangle where the first point will be: line and fill on, dots black.
    explicit CSpoj(const Rect& position);
    ~CSpoj() override;

    int GetHandleCount() const override;
    // Odd h: point (h - 1) / 2; an inner segment's handle: its middle; the first and last segment's:
    // (0, 0), which is neither drawn nor hit.
    Point GetHandle(int handle) const override;
    // Points: size-all; an inner segment: across its direction (horizontal NS, vertical WE), else the arrow.
    HandleCursor GetHandleCursor(int handle) const override;
    // The points and the inner segments; the handles of the end segments are inert.
    bool IsHandleShown(int handle) const override;
    // A point moves to the given point; an inner horizontal or vertical segment moves across its
    // direction, taking the wires that end on it along; a diagonal or end segment moves nothing.
    bool MoveHandleTo(int handle, Point point) override;
    void SetLineColor(ColorRef color) override;
    // The colour of the dots.
    void SetFillColor(ColorRef color) override;
    // Shifts the points by the move of the box's top-left corner; false when the box is the rectangle.
    bool MoveTo(const Rect& position) override;
    bool HitTestPoint(Point point) const override;
    bool Intersects(const Rect& rect) const override;
    void FlipAboutVerticalAxis(int x) override;
    void FlipAboutHorizontalAxis(int y) override;
    void Draw(DeviceContext* dc) override;
    // Drops repeated points, then the middle one of three collinear points; never below two points.
    void AfterEdit() override;
    void BeginHandleDrag(bool start, int handle) override;
    // The "<wire>" record; nothing, logged, for a wire that is not valid.
    bool WriteToString(IStringDocWrite& writer) override;
    // At least two points.
    bool IsValid() const override;
    // Line width and dots included.
    Rect GetBoundRect() const override;
    Rect GetHitBounds() const override;

    // The record behind its tag line: points, line properties, the two dots. False when the points do
    // not make a wire (the rest of the record is left to the list reader) or a line is missing.
    bool ReadFromTokens(IStringDocRead& reader);
    // The points' box grown by kBoxMargin; nothing with fewer than two points.
    void RecalcBounds();
    // The wire tool's rubber band.
    void SetLastPoint(Point point);
    void SetLastTwoPoints(Point elbow, Point end);
    bool GetLastSegment(Point& a, Point& b) const;
    bool GetSegmentBeforeLast(Point& a, Point& b) const;
    // The end of drawing: records "wire finished".
    void Finish();
    // Appends the points in order, the last marked; false, appending nothing, with fewer than two.
    bool AppendPoints(std::vector<WirePoint>* list) const;
    Point GetPoint(int index) const { return m_points[size_t(index)]; }

    // Attachments during a drag. Attaching an end takes its directions and counts it; the wires that end
    // on the attached end's segment are collected afterwards (CollectAlongEnds), so every end on one
    // outlet or segment is attached to the mover first.
    // The first end when it lies on the outlet (squared distance below kAttachDistance2), else the last;
    // 1 or the point count, or 0 when neither is free there.
    int AttachEndToPin(Point outlet, smerycary& nextDirection, smerycary& endDirection);
    // The same for an end on the closed segment a-b.
    int AttachEndOnSegment(Point a, Point b, smerycary& nextDirection, smerycary& endDirection);
    // The wires that end on the segment of the handle follow it: handle 1 and 2n - 1 name the end
    // segments (on a two-point wire the half at that end), an inner segment's handle that segment; any
    // other handle collects nothing. The spread along chains of T-connected wires follows.
    void CollectAttachedWires(int handle);
    // Each freshly attached end collects the wires on its end segment, depth first, on a stack of its own.
    static void CollectAlongEnds(const std::vector<KEndPoint>& attached);
    // endIndex 0 for the first end, n - 1 for the last.
    void GetEndDirections(int endIndex, smerycary& nextDirection, smerycary& endDirection) const;
    static int HandleOfEnd(int end) { return end == 1 ? 2 : 2 * end - 2; }
    // The midpoint of a-b, snapped to the document's raster when that stays on the segment.
    Point GridMidpoint(Point a, Point b) const;
    // The rubber band of an end: the end moves by (dx, dy), the point next to it along the next segment
    // so that the end segment keeps its direction; a straight two-point wire gets a jog first. The wires
    // on the end segment follow it, and theirs in turn, on a stack of their own.
    void MoveEnd(int end, smerycary nextDirection, smerycary endDirection, int dx, int dy);
    // MoveEnd for every record, in order.
    static void MoveEnds(const std::vector<KEndPoint>& ends, int dx, int dy);
    // The wires on the dragged segment follow it across: direction 0 by (0, d), 2 by (d, 0).
    void MoveAttachedWires(smerycary direction, int d);
    bool MoveAttachedEnds(int dx, int dy) override;
    void ClearAttachments() override;
    void ForgetWire(const CSpoj* wire) override;
    bool IsPulled() const { return m_firstEndAttached > 0 || m_lastEndAttached > 0; }

    // Nets pair by pair (CSpojNets.cpp), with the tests of Connectivity.h. The netlist gets the same nets
    // from NetIndex without walking every pair.
    bool HasNode() const { return m_pNode != nullptr; }
    // The node goes to this wire and to every wire of the list connected with it, directly or through
    // others; null clears only this wire. Nothing when the wire holds the node already.
    void SetNode(const CSoucastky* objects, KUzel* node);
    // An end of either wire lies on the other, or both pass through the centre of one junction of this
    // wire's document.
    bool IsConnectedTo(const CSpoj* other) const;
    // The other wire contains this wire's first or last point.
    bool EndTouches(const CSpoj* other) const;
    // connectivity::ContainsPoint and PointOnWire on this wire's points.
    bool ContainsPoint(Point point) const;
    bool PointOnWire(Point point) const;
    // Every outlet of the list's symbols that equals the first or the last point joins the wire's node,
    // by symbol in list order, then by outlet.
    void AddPinsToNode(const CSoucastky* objects) const;
    // The first crossing of this wire's segments, in order, with the other's (CrossingOfSegments).
    bool FindCrossing(const CSpoj* other, Point& crossing) const;
    // The first of this wire's segments, in order, that crosses a-b (connectivity::SegmentsCross).
    bool CrossingOfSegments(Point a, Point b, Point& crossing) const;

    int m_firstEndAttached = 0;
    int m_lastEndAttached = 0;
    KUzel* m_pNode = nullptr;  // not owned; the net of the last netlist run
    bool m_dotAtFirst = false;
    bool m_dotAtLast = false;
    int m_startSnapKind = 0;   // the wire tool's: 0 nothing, 1 an outlet, 2 a wire

private:
    struct PendingMove {
        KEndPoint end;
        int dx = 0;
        int dy = 0;
    };
    // Moves the ends on the stack, and the ends that follow them, until none is left.
    static void RunMoves(std::vector<PendingMove>& stack);
    static void PushMoves(const std::vector<KEndPoint>& ends, int dx, int dy, std::vector<PendingMove>& stack);
    // One end's rubber band; the ends on its end segment go onto the stack.
    void MoveOwnEnd(const KEndPoint& end, int dx, int dy, std::vector<PendingMove>& stack);
    // Attaches the first end when it lies there (firstThere), else the last; 1, n or 0.
    int AttachEnd(bool firstThere, bool lastThere, smerycary& nextDirection, smerycary& endDirection);
    // Attaches the free ends on the handle's segment to the list of that segment and returns them.
    std::vector<KEndPoint> AttachAt(int handle);
    std::vector<KEndPoint>& ListOfHandle(int handle);
    // Tells the document that this wire holds attachments until the drag ends.
    void NoteAttachments();
    bool HasSegments() const { return m_points.size() >= 2; }

    std::vector<KEndPoint> m_firstEndWires;  // the wires on the first end segment while that end is pulled
    std::vector<KEndPoint> m_lastEndWires;
};
