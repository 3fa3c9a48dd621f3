#pragma once

#include "common/KGEAncestor.h"
#include "common/ObjProps.h"
#include "platform/geometry/Geometry.h"

#include <array>
#include <memory>

// A graphic element of a part description: its kind, line and fill properties and four points in part
// units (0.1 mm, y down, the part's centre at the origin). What the points mean, by kind:
//   line: from point 1 to point 2;
//   rectangle, ellipse: the corners 1 and 2 of the box;
//   arc, chord, pie: the box corners 1 and 2, then the start (3) and end (4) of the curve;
//   rounded rectangle: the box corners 1 and 2, point 3 the roundness;
//   Bezier curve: the start, two control points and the end;
//   triangle: the vertices 1 to 3; tetragon: the vertices 1 to 4;
//   outlet: a pin from its connection point (point 1) to point 2; points 3 and 4 are unused.
class KGraphElement : public KGEAncestor {
public:
    using Points = std::array<Point, 4>;

    static constexpr int kMaxOutletNumber = 99999;

    // Program-wide switches of the part drawing, both off at first: the mark at each outlet's connection
    // point, and the outlet numbers.
    static inline bool m_bShowoutlets = false;
    static inline bool m_bShowoutletnumbers = false;

    KGraphElement(int kind, const ObjProps& props, const Points& points);

    int GetKind() const override { return m_kind; }
    QString WriteToString() const override;
    // The shape in the painter's colour with the properties' pen, fill and hatching; an outlet is a line,
    // with its mark when m_bShowoutlets is set.
    void Draw(PartPainter& painter) const override;
    // The points that bound the shape (the box corners of box shapes, the control points of a Bezier
    // curve) and half the pen width; an outlet's mark does not count.
    Size GetHalfExtents() const override;

    // Handles, by kind: the two ends of a line or outlet; the four box corners (clockwise from point 1) of
    // the box shapes, then the start (5) and end (6) of an arc, chord or pie, or the roundness (5) of a
    // rounded rectangle at its top right corner; the four points of a Bezier curve; the vertices.
    int GetHandleCount() const override;
    Point GetHandle(int handle) const override;
    bool HitTest(Point point) const override;
    bool Touches(const Rect& rect) const override;
    void MoveBy(int dx, int dy) override;
    void MoveHandleTo(int handle, Point point) override;
    void Rotate(Point centre, int angle) override;

    const ObjProps& GetProps() const { return m_props; }
    void SetProps(const ObjProps& props) { m_props = props; }
    const Points& GetPoints() const { return m_points; }
    void SetPoints(const Points& points) { m_points = points; }

    // Where wires connect to an outlet, relative to the part's centre, unturned and unmirrored.
    Point GetOutletPoint() const { return m_points[0]; }
    // The number shown at an outlet; 0 when none is given (the outlet is then known by its place among
    // the part's outlets). Only outlets keep one.
    int GetOutletNumber() const { return m_outletNumber; }
    void SetOutletNumber(int number);

    bool operator==(const KGraphElement& other) const;

    // Reads the record after its tag line (see KGEAncestor::FromTokens).
    static std::unique_ptr<KGraphElement> BodyFromTokens(IStringDocRead& in);

private:
    // How many of the points are places: the rest are unused or, for the rounded rectangle, a size.
    int PlaceCount() const;
    bool IsBoxKind() const;
    bool IsFilled() const;

    int m_kind;
    ObjProps m_props;
    Points m_points;
    int m_outletNumber = 0;
};
