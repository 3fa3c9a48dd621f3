/*
 * Checks CDrawPoly, one class that serves polygons, polylines and beziers and behaves according to
 * m_shape. Shapes are built in memory by MakePoly or read by ReadBody, then compared through their
 * points, their position, their record text and the calls a RecordingDc collects. Point list and
 * position have to stay in step: adding, reading and dragging points refresh the bounding box,
 * while moving the box shifts the points. The open shapes store line properties only, so their
 * records are laid out differently from a polygon's.
 */
#include "editor/document/drawpoly.h"

#include "common/StringStorage.h"
#include "editor/document/drawdoc.h"
#include "platform/gdi/RecordingDc.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The shape is set before the points go in, and no document is attached. AddPoint keeps the
// bounding box current: (1, 2), (3, 4) and (5, 0) give the position 1,0,5,4 that the record test
// expects.
std::unique_ptr<CDrawPoly> MakePoly(int shape, const std::vector<Point>& points)
{
    auto poly = std::make_unique<CDrawPoly>();
    poly->m_shape = shape;
    for (const Point& p : points)
        poly->AddPoint(p);
    return poly;
}

QString RecordOf(CDrawPoly& poly)
{
    KStringStringWrite writer;
    EXPECT_TRUE(poly.WriteToString(writer));
    return writer.GetString();
}

// The body starts behind the tag line, because the tag has already been read by whoever picks the
// shape to pass in. The reader ends with this function, so the results come from what the
// constructor read.
std::unique_ptr<CDrawPoly> ReadBody(const QString& body, int shape)
{
    KStringStringRead reader(body);
    return std::make_unique<CDrawPoly>(reader, shape);
}

// Taken as a bezier these are two curves that share an anchor: indexes 0, 3 and 6 are anchors, and
// 1, 2, 4 and 5 are control points. The bounding box is (0, -20)-(80, 20).
const std::vector<Point> kSevenPoints{{0, 0}, {10, -20}, {30, -20}, {40, 0}, {50, 20}, {70, 20}, {80, 0}};

TEST(DrawPolyTest, EveryShapeRoundTripsAndLeavesTheNextTag)
{
    const struct {
        const char* name;
        int shape;
        const char* tag;
    } rows[] = {
        {"polygon", kShapePolygon, "<polygon>"},
        {"polyline", kShapePolyline, "<polyline>"},
        {"bezier", kShapeBezier, "<polybezier>"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto original = MakePoly(row.shape, kSevenPoints);
        original->m_props.m_penStyle = 2;
        original->m_props.m_penWidthX = 9;
        original->m_props.m_penWidthY = 8;
        original->m_props.m_penColor = Rgb(1, 2, 3);
        original->m_props.m_lineOn = false;
        original->m_props.m_fillOn = true;
        original->m_props.m_hatchOn = true;
        original->m_props.m_brushHatch = 3;

        // The tag added behind the record plays the next object. The constructor must consume
        // exactly its own lines, or the second ReadLine would not find it.
        KStringStringRead reader(RecordOf(*original) + "<pie>\n");
        QString line;
        ASSERT_TRUE(reader.ReadLine(line));
        EXPECT_EQ(line, row.tag);
        const CDrawPoly read(reader, row.shape);
        ASSERT_TRUE(reader.ReadLine(line));
        EXPECT_EQ(line, "<pie>");

        EXPECT_EQ(read.m_kind, kKindPoly);
        EXPECT_EQ(read.m_shape, row.shape);
        EXPECT_EQ(read.GetPoints(), kSevenPoints);
        EXPECT_EQ(read.GetPosition(), Rect(0, -20, 80, 20));
        if (row.shape == kShapePolygon) {
            EXPECT_EQ(read.m_props, original->m_props);
        } else {
            // Only the line properties are stored.
            ObjProps expected;
            // The fill and hatch flags and the brush hatch were set on the original too, but they
            // come back as defaults because the line record has no place for them.
            expected.m_lineOn = false;
            expected.m_penStyle = 2;
            expected.m_penWidthX = 9;
            expected.m_penWidthY = 8;
            expected.m_penColor = Rgb(1, 2, 3);
            EXPECT_EQ(read.m_props, expected);
        }
    }
}

// An open shape writes its tag, one line of line properties and the points. A polygon has its
// bounding box and the full property block with its end line in between. The points line has a
// comma after the last number as well, which the reader has to accept.
TEST(DrawPolyTest, RecordLines)
{
    const auto line = MakePoly(kShapePolyline, {{5, 6}, {-70, 8}});
    EXPECT_EQ(RecordOf(*line), "<polyline>\n" + ObjProps().WriteLinePropsToString() + "\n5,6,-70,8,\n");
    const auto polygon = MakePoly(kShapePolygon, {{1, 2}, {3, 4}, {5, 0}});
    EXPECT_EQ(RecordOf(*polygon),
              "<polygon>\n1,0,5,4\n" + ObjProps().WriteToString() + "\n</objprops>\n1,2,3,4,5,0,\n");

    // There is no record for the wire shape here: the call asserts, returns false and leaves the
    // writer empty, so no half record gets into the text.
    const auto wire = MakePoly(kShapeWire, {{1, 2}});
    testsupport::ScopedAssertRecorder asserts;
    KStringStringWrite writer;
    EXPECT_FALSE(wire->WriteToString(writer));
    EXPECT_TRUE(writer.GetString().isEmpty());
    EXPECT_EQ(asserts.Assertions().size(), 1u);
}

// Numbers are taken in pairs until a token is empty or missing. In 5,6,7 the 7 has no partner and
// is dropped; in 1,2,,4,5,6, the gap ends the list and the numbers behind it are ignored. A token
// counts as its leading number, so 3x is 3, and as 0 without one. Numbers out of range are held at
// kCoordinateLimit.
TEST(DrawPolyTest, PointsLineReadsPairsUntilOneIsMissing)
{
    const QString lineProps = ObjProps().WriteLinePropsToString() + "\n";
    struct Row {
        const char* name;
        const char* points;
        std::vector<Point> expected;
    };
    const Row rows[] = {
        {"three numbers", "5,6,7", {{5, 6}}},
        {"written form", "5,6,7,8,", {{5, 6}, {7, 8}}},
        {"empty", "", {}},
        {"empty token stops", "1,2,,4,5,6,", {{1, 2}}},
        {"junk reads as numbers", "a,b,3x,-4", {{0, 0}, {3, -4}}},
        {"huge values are bounded", "99999999999,-99999999999,", {{kCoordinateLimit, -kCoordinateLimit}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::unique_ptr<CDrawPoly> poly = ReadBody(lineProps + row.points + "\n", kShapeBezier);
        EXPECT_EQ(poly->GetPoints(), row.expected);
    }
    // A polygon's stored position is replaced by the points' bounding box.
    const std::unique_ptr<CDrawPoly> polygon =
        ReadBody("0,0,999,999\n" + ObjProps().WriteToString() + "\n</objprops>\n10,20,-5,7,\n", kShapePolygon);
    // The points (10, 20) and (-5, 7) decide the box, and nothing of the 999 in the position line
    // remains.
    EXPECT_EQ(polygon->GetPosition(), Rect(-5, 7, 10, 20));
}

// The bodies break off at different places and are read as three shapes, whose line layouts
// differ. Where an open shape finds </objprops> in place of its points, that single token makes no
// pair and the list stays empty. The later calls then have to cope with zero points, so none of
// them may rely on a first point.
TEST(DrawPolyTest, DamagedAndEmptyRecordsReadAndDrawWithoutFailing)
{
    for (const char* body : {"", "1,0,2", "1,0,2,2,0\n", "0,0,5,5\n</objprops>\n"}) {
        for (int shape : {kShapePolygon, kShapePolyline, kShapeBezier}) {
            SCOPED_TRACE(std::string(body) + " as " + std::to_string(shape));
            testsupport::ScopedLogCapture log;
            const std::unique_ptr<CDrawPoly> poly = ReadBody(QString::fromLatin1(body), shape);
            EXPECT_EQ(poly->GetPointsCount(), 0);
            RecordingDc dc;
            poly->Draw(&dc);
            poly->DrawTracker(&dc, kTrackerSelected);
            EXPECT_TRUE(dc.Calls().empty());
            EXPECT_FALSE(poly->HitTestPoint(Point(0, 0)));
            EXPECT_FALSE(poly->Intersects(Rect(-10, -10, 10, 10)));
        }
    }
}

// Two points per repetition, 500000 times, on one line without a newline at the end. Work that
// grew with the square of the length, such as cutting each number off the front of the text, would
// show up as a very long run.
TEST(DrawPolyTest, AMillionPointsReadInOnePass)
{
    constexpr int kCount = 1000000;
    const QString points = QStringLiteral("1,2,300,-400,").repeated(kCount / 2);
    const std::unique_ptr<CDrawPoly> poly =
        ReadBody(ObjProps().WriteLinePropsToString() + "\n" + points, kShapePolyline);
    EXPECT_EQ(poly->GetPointsCount(), kCount);
    EXPECT_EQ(poly->GetPosition(), Rect(1, -400, 300, 2));
    EXPECT_EQ(poly->GetPoints().back(), Point(300, -400));
}

// Handle n is the point at index n - 1. Dragging a bezier anchor takes the neighbouring control
// points along by the same offset, so handle 4 moves indexes 2, 3 and 4 and the curve keeps its
// direction there. An end anchor has one such neighbour. A control point or a polyline point moves
// alone.
TEST(DrawPolyTest, BezierAnchorDragsItsControlPoints)
{
    struct Row {
        const char* name;
        int shape;
        int handle;
        std::vector<int> moved;  // indexes that move by (5, 7)
    };
    const Row rows[] = {
        {"middle anchor", kShapeBezier, 4, {2, 3, 4}},
        {"control point", kShapeBezier, 3, {2}},
        {"control point after an anchor", kShapeBezier, 5, {4}},
        {"first anchor", kShapeBezier, 1, {0, 1}},
        {"last anchor", kShapeBezier, 7, {5, 6}},
        {"polyline point", kShapePolyline, 4, {3}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto poly = MakePoly(row.shape, kSevenPoints);
        const Point to = kSevenPoints[size_t(row.handle - 1)] + Point(5, 7);
        EXPECT_TRUE(poly->MoveHandleTo(row.handle, to));
        std::vector<Point> expected = kSevenPoints;
        for (int i : row.moved)
            expected[size_t(i)] += Point(5, 7);
        EXPECT_EQ(poly->GetPoints(), expected);
        // The position must follow the moved points. For the middle anchor, index 4 goes from (50,
        // 20) to (55, 27), so the bottom edge grows from 20 to 27.
        Rect bounds = Rect(expected[0], expected[0]);
        for (const Point& p : expected)
            bounds = Rect(std::min(bounds.left, p.x), std::min(bounds.top, p.y), std::max(bounds.right, p.x),
                          std::max(bounds.bottom, p.y));
        EXPECT_EQ(poly->GetPosition(), bounds);
    }
    const auto poly = MakePoly(kShapeBezier, kSevenPoints);
    // Dropping a handle on its own point is no change: the result is false and the control points
    // stay put as well.
    EXPECT_FALSE(poly->MoveHandleTo(4, kSevenPoints[3]));
    EXPECT_EQ(poly->GetPoints(), kSevenPoints);
}

// The handles are the points themselves, so valid numbers run from 1 to the point count instead of
// to 8. A number outside gives one assertion and then a default point or false.
TEST(DrawPolyTest, HandlesArePointsAndOutOfRangeIsAProgrammingError)
{
    const auto poly = MakePoly(kShapePolygon, {{1, 2}, {3, 4}, {5, 0}});
    EXPECT_EQ(poly->GetHandleCount(), 3);
    EXPECT_EQ(poly->GetHandle(3), Point(5, 0));
    EXPECT_EQ(poly->GetHandleCursor(2), HandleCursor::SizeAll);
    testsupport::ScopedAssertRecorder asserts;
    EXPECT_EQ(poly->GetHandle(4), Point());
    EXPECT_EQ(poly->GetHandle(0), Point());
    EXPECT_FALSE(poly->MoveHandleTo(4, Point(9, 9)));
    EXPECT_EQ(asserts.Assertions().size(), 3u);
    ASSERT_FALSE(asserts.Assertions().empty());
    EXPECT_EQ(asserts.Assertions()[0].condition, "handle >= 1 && handle <= GetPointsCount()");
}

// The unnamed namespace keeps this type apart from the HintView of the CDrawObj tests, which
// stores the object too.
class HintView : public View {
public:
    void OnUpdate(View*, int hint, ObjectBase*) override { m_hints.push_back(hint); }
    std::vector<int> m_hints;
};

// Unlike CDrawObj::MoveTo, a successful move sends hint 1 by itself, and a refused one sends
// nothing. A move is refused when the position is unchanged or the new centre has a negative x.
// The left edge may be negative, as the accepted box with left -20 shows.
TEST(DrawPolyTest, MoveToRefusesANegativeCentreAndMovesThePoints)
{
    CDrawDoc doc;
    HintView view;
    doc.AddView(&view);
    const auto poly = MakePoly(kShapePolyline, {{10, 10}, {30, 50}});
    poly->m_pDocument = &doc;

    EXPECT_FALSE(poly->MoveTo(Rect(10, 10, 30, 50)));
    EXPECT_FALSE(poly->MoveTo(Rect(-30, 0, -9, 40)));  // centre x -19
    EXPECT_TRUE(view.m_hints.empty());
    EXPECT_TRUE(poly->MoveTo(Rect(-20, 0, 20, 40)));  // centre x 0
    EXPECT_EQ(view.m_hints, std::vector<int>{1});
    // The points shift by the difference of the top-left corners, (-20, 0) - (10, 10) = (-30,
    // -10), and are not scaled to the new size. The position is kept as given, so its right edge
    // is 20 although the largest x of the points is 0.
    EXPECT_EQ(poly->GetPoints(), (std::vector<Point>{{-20, 0}, {0, 40}}));
    EXPECT_EQ(poly->GetPosition(), Rect(-20, 0, 20, 40));

    // Offset shifts points and position by the same amount. The box stays 40 wide and is not
    // recomputed from the points, which span 20.
    poly->Offset(Size(5, -5));
    EXPECT_EQ(poly->GetPoints(), (std::vector<Point>{{-15, -5}, {5, 35}}));
    EXPECT_EQ(poly->GetPosition(), Rect(-15, -5, 25, 35));
}

// Lines are hit with some tolerance: x 101 still counts for the segment at x 100. The triangle
// covers the side where x exceeds y, so (90, 10) is inside and (10, 90) outside. The curve is at y
// 75 when x is 50, far from (50, 10). A single point makes neither a segment nor an area, so even
// a point exactly on it misses.
TEST(DrawPolyTest, HitTests)
{
    struct Row {
        const char* name;
        int shape;
        std::vector<Point> points;
        Point point;
        bool hit;
    };
    const Row rows[] = {
        {"polyline on its second segment", kShapePolyline, {{0, 0}, {100, 0}, {100, 100}}, {101, 50}, true},
        {"polyline inside its bend", kShapePolyline, {{0, 0}, {100, 0}, {100, 100}}, {50, 50}, false},
        {"polyline of one point", kShapePolyline, {{0, 0}}, {0, 0}, false},
        {"polygon inside", kShapePolygon, {{0, 0}, {100, 0}, {100, 100}}, {90, 10}, true},
        {"polygon outside", kShapePolygon, {{0, 0}, {100, 0}, {100, 100}}, {10, 90}, false},
        {"polygon of one point", kShapePolygon, {{0, 0}}, {0, 0}, false},
        {"bezier on its curve", kShapeBezier, {{0, 0}, {0, 100}, {100, 100}, {100, 0}}, {0, 0}, true},
        {"bezier off its curve", kShapeBezier, {{0, 0}, {0, 100}, {100, 100}, {100, 0}}, {50, 10}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto poly = MakePoly(row.shape, row.points);
        EXPECT_EQ(poly->HitTestPoint(row.point), row.hit);
    }
}

// The bands are tested with a margin for open shapes: one that starts 8 below the segment at y 0
// still meets it. The bezier row is generous too, since the curve passes right of the band, at
// about x 7 for y 40, while the control edge at x 0 runs through it. A polygon of two points meets
// even a band far away, but one point meets nothing.
TEST(DrawPolyTest, Intersection)
{
    struct Row {
        const char* name;
        int shape;
        std::vector<Point> points;
        Rect band;
        bool meets;
    };
    const std::vector<Point> bend{{0, 0}, {100, 0}, {100, 100}};
    const Row rows[] = {
        {"polyline band across a segment", kShapePolyline, bend, {40, -5, 60, 5}, true},
        {"polyline band within its width", kShapePolyline, bend, {40, 8, 60, 10}, true},
        {"polyline band inside its bend", kShapePolyline, bend, {30, 30, 60, 60}, false},
        {"bezier band near its control polygon", kShapeBezier, {{0, 0}, {0, 100}, {100, 100}, {100, 0}},
         {-5, 40, 5, 60}, true},
        {"polygon band inside", kShapePolygon, bend, {80, 10, 90, 20}, true},
        {"polygon band outside", kShapePolygon, bend, {10, 60, 20, 90}, false},
        {"polygon of two points meets anything", kShapePolygon, {{0, 0}, {10, 10}}, {900, 900, 901, 901}, true},
        {"polygon of one point meets nothing", kShapePolygon, {{0, 0}}, {-5, -5, 5, 5}, false},
        {"polyline of one point meets nothing", kShapePolyline, {{0, 0}}, {-5, -5, 5, 5}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto poly = MakePoly(row.shape, row.points);
        EXPECT_EQ(poly->Intersects(row.band), row.meets);
    }
    // A shape outside this class's own set does not fall back to the box test: it meets nothing,
    // although the band covers its points, and leaves one log entry.
    testsupport::ScopedLogCapture log;
    const auto other = MakePoly(kShapeRectangle, bend);
    EXPECT_FALSE(other->Intersects(Rect(0, 0, 100, 100)));
    EXPECT_EQ(log.Entries().size(), 1u);
}

// The fill comes first, as one Polygon call with a null pen, and the edges follow as separate
// calls. Those use a solid pen of the shape's width and colour although m_penStyle is 1 and the
// line is off, so neither setting may suppress or restyle them.
TEST(DrawPolyTest, PolygonEdgesAreDrawnWithTheShapePenEvenWithTheLineOff)
{
    const auto polygon = MakePoly(kShapePolygon, {{0, 0}, {100, 0}, {100, 100}});
    polygon->m_props.m_lineOn = false;
    polygon->m_props.m_fillOn = true;
    polygon->m_props.m_penStyle = 1;
    polygon->m_props.m_penWidthX = 3;
    polygon->m_props.m_fillColor = Rgb(0, 0, 255);
    RecordingDc dc;
    const DeviceState before = dc.State();
    polygon->Draw(&dc);
    ASSERT_FALSE(dc.Calls().empty());
    EXPECT_EQ(dc.Calls()[0].call, DcCall::Polygon);
    EXPECT_EQ(dc.Calls()[0].state.pen, Pen::NullPen());
    EXPECT_EQ(dc.Calls()[0].state.brush, Brush::SolidBrush(Rgb(0, 0, 255)));
    const Pen solid = Pen::Geometric(PenStyle::Solid, 3, Rgb(0, 0, 0), PenCap::Square, PenJoin::Mitre);
    // Without this check the loop over the edge calls could pass without having looked at one.
    ASSERT_GT(dc.Calls().size(), 1u);
    for (size_t i = 1; i < dc.Calls().size(); ++i)
        EXPECT_EQ(dc.Calls()[i].state.pen, solid) << dc.Calls()[i].ToString().toStdString();
    EXPECT_EQ(dc.State(), before);
}

// The curve is a single Bezier call whose pen carries the style, here 4 as DashDotDot. This
// differs from the polygon, whose edges are drawn with a solid pen.
TEST(DrawPolyTest, BezierDrawsItsStyleAndItsTrackerTheControlLines)
{
    const auto bezier = MakePoly(kShapeBezier, kSevenPoints);
    bezier->m_props.m_penStyle = 4;
    RecordingDc dc;
    bezier->Draw(&dc);
    ASSERT_EQ(dc.Calls().size(), 1u);
    EXPECT_EQ(dc.Calls()[0].call, DcCall::Bezier);
    EXPECT_EQ(dc.Calls()[0].state.pen.style, PenStyle::DashDotDot);

    // Drops the curve's call, so the counts that follow belong to the tracker alone.
    dc.Clear();
    bezier->DrawTracker(&dc, kTrackerSelected);
    EXPECT_TRUE(bezier->IsSelected());
    std::vector<std::vector<Point>> lines;
    int squares = 0;
    for (const RecordedCall& call : dc.Calls()) {
        if (call.call == DcCall::Rectangle)
            ++squares;
        if (call.call == DcCall::Line) {
            lines.push_back(call.points);
            EXPECT_EQ(call.state.pen.style, PenStyle::Dot);
        }
    }
    EXPECT_EQ(squares, 7);
    // Each dotted line starts at an anchor and ends at a control point. The middle anchor, index
    // 3, has one on either side and so starts two lines, while the end anchors 0 and 6 start one
    // each.
    const std::vector<std::vector<Point>> expected{{kSevenPoints[0], kSevenPoints[1]},
                                                   {kSevenPoints[3], kSevenPoints[2]},
                                                   {kSevenPoints[3], kSevenPoints[4]},
                                                   {kSevenPoints[6], kSevenPoints[5]}};
    EXPECT_EQ(lines, expected);

    // A single point is too little for a tracker to draw, yet the selection still follows the
    // state: active selects the object and normal deselects it.
    const auto single = MakePoly(kShapePolyline, {{1, 1}});
    dc.Clear();
    single->DrawTracker(&dc, kTrackerActive);
    EXPECT_TRUE(single->IsSelected());
    single->DrawTracker(&dc, kTrackerNormal);
    EXPECT_FALSE(single->IsSelected());
    EXPECT_TRUE(dc.Calls().empty());
}

} // namespace
