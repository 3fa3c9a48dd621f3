#pragma once

#include "editor/document/drawobj.h"

#include <vector>

// The shapes defined by a list of points: polygon, polyline and Bezier curve (m_shape); also the base
// of wires. A Bezier curve has 3k + 1 points: anchors at indexes 0, 3, 6, ... and two control points
// between neighbouring anchors. The position is the bounding box of the points, recomputed after every
// change of a point; only MoveTo and Offset set it directly, moving the points with it.
class CDrawPoly : public CDrawObj {
public:
    // Poly shapes carry kKindPoly; the wire class sets its own kind.
    CDrawPoly();
    // No points yet; line and fill on.
    explicit CDrawPoly(const Rect& position);
    // Reads a record body after its tag line.
    CDrawPoly(IStringDocRead& reader, int shape);

    // The record tag of a poly shape ("<polygon>", ...); empty for any other shape.
    static QString TagOf(int shape);

    void AddPoint(Point point);
    // Drops the last count points (every point when it has fewer); the position follows the rest.
    void RemoveLastPoints(int count);
    int GetPointsCount() const { return int(m_points.size()); }
    const std::vector<Point>& GetPoints() const { return m_points; }
    // Position := the bounding box of the points; nothing without points.
    void RecalcBounds();

    // One handle per point.
    int GetHandleCount() const override;
    Point GetHandle(int handle) const override;
    HandleCursor GetHandleCursor(int handle) const override;
    // An anchor of a Bezier curve takes its control points along. Callers ignore the result.
    bool MoveHandleTo(int handle, Point point) override;
    // Also the control lines of a Bezier curve.
    void DrawTracker(DeviceContext* dc, TrackerState state) override;
    // Refused when the new box's centre x would be negative.
    bool MoveTo(const Rect& position) override;
    bool HitTestPoint(Point point) const override;
    bool Intersects(const Rect& rect) const override;
    Rect GetHitBounds() const override;
    void Draw(DeviceContext* dc) override;
    void Offset(Size delta) override;
    // The tag line and the whole record; false, writing nothing, for a shape that is no poly shape.
    bool WriteToString(IStringDocWrite& writer) override;

protected:
    // Polylines and polygons with fewer than two points are not drawn, tracked or hit.
    bool IsDegenerate() const;
    // The points as the record's points line: "x,y," for every point.
    QString PointsToString() const;
    // Reads a points line: pairs of integers until either of a pair is missing.
    void PointsFromString(QString line);

    std::vector<Point> m_points;
};
