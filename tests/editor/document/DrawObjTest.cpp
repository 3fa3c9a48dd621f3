/*
 * Pins down how CDrawObj behaves as a plain box: its handles, hit tests, moves, alignment,
 * tracker, colours, property sheet and stored record. The tests call the class directly and watch
 * its side effects through doubles: RecordingObj keeps the rectangles that reach MoveTo, HintView
 * the hints a document sends, RecordingDc the drawing calls, and the scoped helpers catch
 * assertions, log entries and property sheet requests. Several boxes are stored inverted, because
 * handles follow the stored edges while hit tests, alignment and the status text use the
 * normalised ones. A scoped helper has to exist before the call it watches.
 */
#include "editor/document/drawobj.h"

#include "common/KTranslator.h"
#include "common/StringStorage.h"
#include "editor/document/IDrawView.h"
#include "editor/document/ObjectPropertiesSeam.h"
#include "editor/document/drawdoc.h"
#include "platform/gdi/RecordingDc.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace {

// Keeps every rectangle MoveTo was given, so a test sees that the operations go through it.
class RecordingObj : public CDrawObj {
public:
    using CDrawObj::CDrawObj;

    // The rectangle is kept before the base class decides, so refused moves are recorded too.
    // m_moves therefore counts attempts, while the result and GetPosition() tell whether the
    // object really moved.
    bool MoveTo(const Rect& position) override
    {
        m_moves.push_back(position);
        return CDrawObj::MoveTo(position);
    }

    std::vector<Rect> m_moves;
};

// A view at a whole-number zoom without scrolling: client = document * zoom.
class ZoomView : public IDrawView {
public:
    explicit ZoomView(int zoom) : m_zoom(zoom) {}
    void SetDrawingSize(Size) override {}
    void RemoveFromSelection(CDrawObj*) override {}
    Point DocToClient(Point p) const override { return {p.x * m_zoom, p.y * m_zoom}; }
    // Integer division drops the fraction toward zero, so at zoom 2 client 217 becomes document
    // 108 and -3 becomes -1. The handle squares expected at 2:1 depend on this. The zoom must not
    // be 0.
    Point ClientToDoc(Point p) const override { return {p.x / m_zoom, p.y / m_zoom}; }

private:
    int m_zoom;
};

// A framework view that keeps the update hints it is sent.
class HintView : public View {
public:
    // Keeps the object as well as the hint, so Repainted() can tell a repaint of the fixture's
    // object from a general one. The pointer is there to be compared and is not owned.
    void OnUpdate(View*, int hint, ObjectBase* object) override { m_hints.push_back({hint, object}); }
    std::vector<std::pair<int, ObjectBase*>> m_hints;
};

// An object of a document with one view, owned by the test (the document's list stays empty).
struct DocumentFixture {
    // The object gets its document through the public member once it is constructed, not by being
    // added to the document. None of these steps leaves a hint or marks the document modified, so
    // whatever a test finds later comes from its own calls.
    DocumentFixture(const Rect& position, int shape) : object(position)
    {
        doc.AddView(&view);
        object.m_pDocument = &doc;
        object.m_shape = shape;
    }
    // Exactly one hint is expected: value 1 with this object. A setter that repainted twice, or
    // passed no object, would fail here just like one that did not repaint.
    bool Repainted() const
    {
        return view.m_hints.size() == 1 && view.m_hints[0].first == 1 && view.m_hints[0].second == &object;
    }

    CDrawDoc doc;
    HintView view;
    RecordingObj object;
};

// Dragged past its left and top edges: width -61 and height -51, so the edge middles show the
// truncation toward zero (left + width / 2 is 70, where the midpoint (left + right) / 2 would be 69).
constexpr Rect kInvertedBox(100, 200, 39, 149);

// The numbers follow the stored edges: 1 is (left, top), 3 (right, top), 5 (right, bottom) and 7
// (left, bottom), with the even ones halfway between. The height -51 / 2 gives -25, so handles 4
// and 8 lie at y 200 - 25 = 175. Opposite handles share a cursor.
TEST(DrawObjTest, HandlesAndCursorsOfAnInvertedBox)
{
    const CDrawObj obj(kInvertedBox);
    struct Row {
        int handle;
        Point point;
        HandleCursor cursor;
    };
    const Row rows[] = {
        {1, {100, 200}, HandleCursor::SizeNwse}, {2, {70, 200}, HandleCursor::SizeNs},
        {3, {39, 200}, HandleCursor::SizeNesw},  {4, {39, 175}, HandleCursor::SizeWe},
        {5, {39, 149}, HandleCursor::SizeNwse},  {6, {70, 149}, HandleCursor::SizeNs},
        {7, {100, 149}, HandleCursor::SizeNesw}, {8, {100, 175}, HandleCursor::SizeWe},
    };
    EXPECT_EQ(obj.GetHandleCount(), 8);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.handle);
        EXPECT_EQ(obj.GetHandle(row.handle), row.point);
        EXPECT_EQ(obj.GetHandleCursor(row.handle), row.cursor);
    }
    // The centre is the midpoint of the edges, (100 + 39) / 2 = 69 and (200 + 149) / 2 = 174, so
    // for an inverted box it can differ by one from the middles the handles use.
    EXPECT_EQ(obj.GetCenter(), Point(69, 174));
}

// Tries the numbers just outside 1 to 8 and a negative one. Each of the three calls reports one
// assertion and then carries on with a harmless result: the origin, the first handle's cursor, or
// false.
TEST(DrawObjTest, HandleOutOfRangeIsAProgrammingErrorWithNeutralResults)
{
    for (int handle : {0, 9, -1}) {
        SCOPED_TRACE(handle);
        RecordingObj obj(kInvertedBox);
        testsupport::ScopedAssertRecorder asserts;
        EXPECT_EQ(obj.GetHandle(handle), Point(0, 0));
        EXPECT_EQ(obj.GetHandleCursor(handle), HandleCursor::SizeNwse);
        EXPECT_FALSE(obj.MoveHandleTo(handle, Point(1, 2)));
        EXPECT_EQ(asserts.Assertions().size(), 3u);
        // MoveHandleTo still passes the untouched box to MoveTo, which refuses it as the same
        // position. The false above goes with that refusal, and the object stays where it was.
        ASSERT_EQ(obj.m_moves.size(), 1u);
        EXPECT_EQ(obj.m_moves[0], kInvertedBox);
        EXPECT_EQ(obj.GetPosition(), kInvertedBox);
    }
}

TEST(DrawObjTest, MoveHandleToMovesTheHandlesEdgesThroughMoveTo)
{
    const Rect box(10, 20, 110, 220);
    const Point to(500, 700);  // beyond the opposite edges: nothing is normalised
    // One row per handle, looked up as handle - 1. A corner changes two edges and an edge middle
    // one: handle 2 takes only the y of the target, so top becomes 700 and lies past the bottom
    // edge at 220.
    const Rect expected[] = {
        {500, 700, 110, 220}, {10, 700, 110, 220}, {10, 700, 500, 220}, {10, 20, 500, 220},
        {10, 20, 500, 700},   {10, 20, 110, 700},  {500, 20, 110, 700}, {500, 20, 110, 220},
    };
    for (int handle = 1; handle <= 8; ++handle) {
        SCOPED_TRACE(handle);
        RecordingObj obj(box);
        EXPECT_TRUE(obj.MoveHandleTo(handle, to));
        ASSERT_EQ(obj.m_moves.size(), 1u);
        EXPECT_EQ(obj.GetPosition(), expected[handle - 1]);
    }
    // Handle 5 is dropped on the corner where it already is. The new box equals the old one, so
    // the refusal of MoveTo comes back as the result.
    RecordingObj obj(box);
    EXPECT_FALSE(obj.MoveHandleTo(5, box.BottomRight()));
}

// With the selected flag set the result is a handle number, or 0 for a miss, even for a point
// inside the box. Where squares overlap the lowest number wins, so the search order is part of the
// contract. In the 4 x 4 box handle 2 at x 2 covers -1 to 4 and handle 3 at x 4 covers 1 to 6; the
// point (4, 0) is in both and gives 2.
TEST(DrawObjTest, SelectedHitTestPrefersTheLowestHandle)
{
    struct Row {
        const char* name;
        int zoom;
        Rect box;
        Point point;
        int expected;
    };
    // At 1:1 a handle's square runs from 3 before to 2 after the handle (right and bottom exclusive);
    // at 2:1 it is 3 client pixels, so from x - 2 to x.
    const Row rows[] = {
        {"on handle 1", 1, {0, 0, 40, 40}, {0, 0}, 1},
        {"square of handle 1 reaches -3", 1, {0, 0, 40, 40}, {-3, -3}, 1},
        {"right edge of the square is outside", 1, {0, 0, 40, 40}, {3, 0}, 0},
        {"handle 5 of an inverted box", 1, {40, 40, 0, 0}, {0, 1}, 5},
        {"handles 1 and 2 overlap", 1, {0, 0, 4, 4}, {1, 0}, 1},
        {"handles 2 and 3 overlap", 1, {0, 0, 4, 4}, {4, 0}, 2},
        {"handles 1, 2, 7 and 8 overlap", 1, {0, 0, 2, 2}, {0, 0}, 1},
        {"inside but off every handle", 1, {0, 0, 40, 40}, {20, 10}, 0},
        {"2:1 on handle 4", 2, {0, 0, 40, 40}, {40, 20}, 4},
        {"2:1 left of the square", 2, {0, 0, 40, 40}, {37, 20}, 0},
        {"2:1 the square is smaller in document units", 2, {0, 0, 40, 40}, {41, 20}, 0},
        {"2:1 handles 4, 5 and 6 overlap", 2, {0, 0, 2, 2}, {1, 1}, 4},
    };
    // The last row shows the rounding: handles 1 to 3 lie at y 0 and their squares end before y 1.
    // Handle 4 at (2, 1) is client (4, 2), its square (1, -1)-(7, 5) halves to (0, 0)-(3, 2), and
    // that contains (1, 1).
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const CDrawObj obj(row.box);
        const ZoomView view(row.zoom);
        EXPECT_EQ(obj.HitTest(row.point, &view, true), row.expected);
    }
}

// The square is measured in client pixels and converted back. Handle 5 at (110, 220) is client
// (220, 440) at 2:1; three pixels either way give (217, 437)-(223, 443), and halving with
// truncation gives (108, 218)-(111, 221).
TEST(DrawObjTest, HandleRectIsThreeDevicePixelsAroundTheHandle)
{
    const CDrawObj obj(Rect(10, 20, 110, 220));
    const ZoomView one(1);
    const ZoomView two(2);
    EXPECT_EQ(obj.GetHandleRect(1, &one), Rect(7, 17, 13, 23));
    EXPECT_EQ(obj.GetHandleRect(5, &two), Rect(108, 218, 111, 221));

    // A handle's square has its size in pixels, so both calls need a view to convert it. Without
    // one they report an assertion each and answer with an empty rectangle or a miss.
    testsupport::ScopedAssertRecorder asserts;
    EXPECT_EQ(obj.GetHandleRect(1, nullptr), Rect());
    EXPECT_EQ(obj.HitTest(Point(10, 20), nullptr, true), 0);
    EXPECT_EQ(asserts.Assertions().size(), 2u);
}

// The box is stored as (100, 100)-(0, 0) and must behave as (0, 0)-(100, 100). Left and top belong
// to it, right and bottom do not, so a rectangle that starts at x 100 touches it without meeting
// it.
TEST(DrawObjTest, UnselectedHitTestsAndIntersectionUseTheNormalisedBox)
{
    const CDrawObj obj(Rect(100, 100, 0, 0));
    struct Row {
        const char* name;
        Point point;
        bool inside;
    };
    const Row points[] = {
        {"middle", {50, 50}, true},
        {"top-left corner", {0, 0}, true},
        {"right edge is exclusive", {100, 50}, false},
        {"bottom edge is exclusive", {50, 100}, false},
        {"outside", {-1, 50}, false},
    };
    for (const Row& row : points) {
        SCOPED_TRACE(row.name);
        // An unselected hit test answers 1 or 0 instead of a handle number. It looks at document
        // coordinates alone, so a null view is accepted here.
        EXPECT_EQ(obj.HitTest(row.point, nullptr, false), row.inside ? 1 : 0);
        EXPECT_EQ(obj.HitTestPoint(row.point), row.inside);
    }

    struct RectRow {
        const char* name;
        Rect rect;
        bool meets;
    };
    const RectRow rects[] = {
        {"inverted band inside", {60, 60, 40, 40}, true},
        {"overlapping a corner", {90, 90, 200, 200}, true},
        {"touching the right edge", {100, 0, 150, 50}, false},
        {"apart", {200, 200, 300, 300}, false},
    };
    for (const RectRow& row : rects) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(obj.Intersects(row.rect), row.meets);
    }
}

// Sameness is judged on the stored edges: (10, 10, 0, 0) covers the same area as (0, 0, 10, 10),
// yet it counts as a move and is stored inverted. Even a successful MoveTo sends no hint and
// leaves the document unmodified, so a caller that needs either must see to it.
TEST(DrawObjTest, MoveToRefusesTheSamePositionAndNeverRepaints)
{
    DocumentFixture f(Rect(0, 0, 10, 10), kShapeRectangle);
    EXPECT_FALSE(f.object.MoveTo(Rect(0, 0, 10, 10)));
    EXPECT_TRUE(f.object.MoveTo(Rect(10, 10, 0, 0)));
    EXPECT_EQ(f.object.GetPosition(), Rect(10, 10, 0, 0));
    EXPECT_TRUE(f.view.m_hints.empty());
    EXPECT_FALSE(f.doc.IsModified());
}

TEST(DrawObjTest, AlignMovesByTheOffsetItReturns)
{
    // Both stored inverted: the edges compared are those of the normalised boxes. The object is
    // (10, 20)-(50, 80), centre (30, 50); the model (100, 100)-(200, 300), centre (150, 200).
    const Rect own(50, 80, 10, 20);
    const Rect modelBox(200, 300, 100, 100);
    struct Row {
        int mode;
        Size offset;
    };
    // Modes 1 to 4 match left, right, top and bottom: 100 - 10 = 90, 200 - 50 = 150, 100 - 20 = 80
    // and 300 - 80 = 220. Mode 5 matches the centres vertically, 200 - 50 = 150, and mode 6
    // horizontally, 150 - 30 = 120. Modes 0 and 7 lie just outside the range and give no offset.
    const Row rows[] = {
        {1, {90, 0}}, {2, {150, 0}}, {3, {0, 80}}, {4, {0, 220}},
        {5, {0, 150}}, {6, {120, 0}}, {0, {0, 0}}, {7, {0, 0}},
    };
    CDrawObj model(modelBox);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.mode);
        RecordingObj obj(own);
        EXPECT_EQ(obj.Align(row.mode, &model), row.offset);
        // The offset comes from the normalised boxes but is applied to the stored edges, so the
        // moved object stays inverted.
        const Rect moved = own.Translated(row.offset.cx, row.offset.cy);
        ASSERT_EQ(obj.m_moves.size(), 1u);  // an unknown mode still calls MoveTo, unchanged
        EXPECT_EQ(obj.m_moves[0], moved);
        EXPECT_EQ(obj.GetPosition(), moved);
    }
    EXPECT_EQ(model.GetPosition(), modelBox);
}

// A missing model gives one assertion, one error entry and no call of MoveTo. That differs from an
// unknown mode, which still goes through MoveTo with the old position.
TEST(DrawObjTest, AlignWithoutAModelReportsAndStays)
{
    RecordingObj obj(Rect(1, 2, 3, 4));
    testsupport::ScopedAssertRecorder asserts;
    testsupport::ScopedLogCapture log;
    EXPECT_EQ(obj.Align(1, nullptr), Size(0, 0));
    EXPECT_EQ(asserts.Assertions().size(), 1u);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].level, KLogger::kError);
    EXPECT_TRUE(obj.m_moves.empty());
    EXPECT_EQ(obj.GetPosition(), Rect(1, 2, 3, 4));
}

// Positions are in tenths of a millimetre, so 125 prints as 12.5. The order is left, top, right,
// bottom after normalising, which is why the stored right edge, -5, comes first as -0.5.
TEST(DrawObjTest, StatusTextShowsTheNormalisedEdgesInMillimetres)
{
    const CDrawObj obj(Rect(125, 300, -5, 40));
    EXPECT_EQ(obj.GetStatusText(), QStringLiteral("[-0.5   4.0   12.5   30.0]"));
}

// Fixes what a derived class inherits when it overrides nothing. A plain box has no font and no
// labels, so the getters give null and the font setters return false.
TEST(DrawObjTest, DefaultsOfTheVirtualOperations)
{
    CDrawObj obj(Rect(0, 0, 10, 10));
    EXPECT_EQ(obj.m_kind, kKindNone);
    EXPECT_EQ(obj.m_shape, kShapeNone);
    EXPECT_EQ(obj.m_props, ObjProps());
    EXPECT_EQ(obj.GetTextKind(), kTextKindLettering);
    EXPECT_EQ(obj.GetFont(), nullptr);
    EXPECT_EQ(obj.GetValueLabel(), nullptr);
    EXPECT_EQ(obj.GetTypeLabel(), nullptr);
    EXPECT_FALSE(obj.SetFontColor(Rgb(1, 2, 3)));
    EXPECT_FALSE(obj.SetFontSize(120));
    EXPECT_FALSE(obj.SetFontBold(true));
    EXPECT_FALSE(obj.SetFontItalic(true));
    EXPECT_FALSE(obj.SetFontUnderline(true));
    EXPECT_FALSE(obj.SetFontFaceName(QStringLiteral("Courier")));
    EXPECT_TRUE(obj.IsValid());
    obj.Offset(Size(-20, 5));
    EXPECT_EQ(obj.GetPosition(), Rect(-20, 5, -10, 15));
    EXPECT_EQ(obj.GetBoundRect(), Rect(-20, 5, -10, 15));
    // The box now lies at x -20 to -10 and y 5 to 15, off both axes at 0, so a flip that really
    // mirrored it would change the position checked below.
    obj.FlipAboutVerticalAxis(0);
    obj.FlipAboutHorizontalAxis(0);
    obj.SetTurns(2);
    obj.Normalize();
    EXPECT_EQ(obj.GetPosition(), Rect(-20, 5, -10, 15));
    obj.Select(true);
    EXPECT_TRUE(obj.IsSelected());
    obj.Select(false);
    EXPECT_FALSE(obj.IsSelected());
}

// A box shape with the two extra handles of chords and pies: 9 inside its box, 10 outside.
class ArcHandlesObj : public CDrawObj {
public:
    using CDrawObj::CDrawObj;
    // Raising the count is what makes DrawTracker go on to handles 9 and 10. GetHandle answers
    // those two itself and passes the other numbers to the base class.
    int GetHandleCount() const override { return 10; }
    Point GetHandle(int handle) const override
    {
        if (handle == 9)
            return {50, 40};
        if (handle == 10)
            return {150, 40};
        return CDrawObj::GetHandle(handle);
    }
};

// The box is stored inverted: "inside" is decided on the normalised box.
constexpr Rect kTrackedBox(100, 80, 0, 0);

struct Drawn {
    DcCall call;
    Rect box;
    bool operator==(const Drawn&) const = default;
};

// Reduces the recorded calls to kind and box in drawing order, so they compare as one list. The
// pen and brush of the calls are checked separately.
std::vector<Drawn> DrawnBoxes(const RecordingDc& dc)
{
    std::vector<Drawn> drawn;
    for (const RecordedCall& call : dc.Calls())
        drawn.push_back({call.call, call.box});
    return drawn;
}

// A handle's square reaches three device pixels to each side. For a box shape, an extra handle
// inside the box becomes an ellipse one logical unit larger on each side, 50 - 4 = 46 to 54, or 50
// - 7 = 43 to 57 in the scaled row, and the one outside is not drawn. The poly and wire kinds get
// plain squares for both.
TEST(DrawObjTest, TrackerDrawsEveryHandleWithAThinBlackPen)
{
    struct Row {
        const char* name;
        int kind;
        int shape;
        bool anisotropic;  // two logical units per device pixel
        std::vector<Drawn> extraHandles;
    };
    const std::vector<Drawn> squares9And10{{DcCall::Rectangle, {47, 37, 53, 43}},
                                           {DcCall::Rectangle, {147, 37, 153, 43}}};
    const Row rows[] = {
        {"box shape: the inner extra handle as a grown ellipse", kKindBox, kShapeChord, false,
         {{DcCall::Ellipse, {46, 36, 54, 44}}}},
        {"twice as many logical units per pixel", kKindBox, kShapePie, true, {{DcCall::Ellipse, {43, 33, 57, 47}}}},
        {"polygon: squares only", kKindPoly, kShapePolygon, false, squares9And10},
        {"polyline", kKindPoly, kShapePolyline, false, squares9And10},
        {"bezier", kKindPoly, kShapeBezier, false, squares9And10},
        {"wire", kKindWire, kShapeWire, false, squares9And10},
    };
    const Pen callersPen = Pen::Simple(PenStyle::Dash, 5, Rgb(255, 0, 0));
    const Brush callersBrush = Brush::SolidBrush(Rgb(0, 255, 0));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ArcHandlesObj obj(kTrackedBox);
        obj.m_kind = row.kind;
        obj.m_shape = row.shape;
        RecordingDc dc;
        // Window extent over viewport extent, 2 / 1, gives two logical units per pixel. The
        // mapping mode goes first because in GDI the fixed modes ignore extents.
        if (row.anisotropic) {
            dc.SetMapMode(MapMode::Anisotropic);
            dc.SetWindowExtent(Size(2, 2));
            dc.SetViewportExtent(Size(1, 1));
        }
        dc.SelectPen(callersPen);
        dc.SelectBrush(callersBrush);
        obj.DrawTracker(&dc, kTrackerSelected);
        EXPECT_TRUE(obj.IsSelected());

        // Three device pixels are 3 logical units at 1:1 and 6 where two units share a pixel.
        const int d = row.anisotropic ? 6 : 3;
        std::vector<Drawn> expected;
        for (int handle = 1; handle <= 8; ++handle) {
            const Point p = obj.CDrawObj::GetHandle(handle);
            expected.push_back({DcCall::Rectangle, Rect(p.x - d, p.y - d, p.x + d, p.y + d)});
        }
        expected.insert(expected.end(), row.extraHandles.begin(), row.extraHandles.end());
        EXPECT_EQ(DrawnBoxes(dc), expected);
        for (const RecordedCall& call : dc.Calls()) {
            // The tracker brings its own pen but draws with whatever brush the caller has
            // selected. Afterwards the caller's pen must be back, which the check after this loop
            // covers.
            EXPECT_EQ(call.state.pen, Pen::Simple(PenStyle::Solid, 0, Rgb(0, 0, 0)));
            EXPECT_EQ(call.state.brush, callersBrush);
        }
        EXPECT_EQ(dc.CurrentPen(), callersPen);
    }
}

// The states 3 and -1 are not among the named ones: they draw nothing and keep the selection.
// Their rows start from opposite flags, so a state that forced the selection either way would fail
// one of them.
TEST(DrawObjTest, TrackerStatesSetTheSelectionAndOnlyOneAndTwoDraw)
{
    struct Row {
        int state;
        bool selectedBefore;
        bool selectedAfter;
        bool draws;
    };
    const Row rows[] = {
        {kTrackerNormal, true, false, false},
        {kTrackerSelected, false, true, true},
        {kTrackerActive, false, true, true},
        {3, true, true, false},
        {-1, false, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.state);
        CDrawObj obj(kTrackedBox);
        obj.Select(row.selectedBefore);
        RecordingDc dc;
        obj.DrawTracker(&dc, static_cast<TrackerState>(row.state));
        EXPECT_EQ(obj.IsSelected(), row.selectedAfter);
        EXPECT_EQ(dc.Calls().size(), row.draws ? 8u : 0u);
    }

    testsupport::ScopedLogCapture log;
    CDrawObj obj(kTrackedBox);
    // The selection must not depend on the device: with a null one the object is still selected,
    // nothing is drawn and one error is logged.
    obj.DrawTracker(nullptr, kTrackerActive);
    EXPECT_TRUE(obj.IsSelected());
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].level, KLogger::kError);
}

// Unlike MoveTo, the colour setters do their own bookkeeping: one hint for this object and a
// modified document. SetFillColor also switches the fill on, which is why the test first makes
// sure that it is off.
TEST(DrawObjTest, ColourSettersRepaintAndRecordTheChange)
{
    {
        DocumentFixture f(Rect(0, 0, 10, 10), kShapeRectangle);
        f.object.SetLineColor(Rgb(10, 20, 30));
        EXPECT_EQ(f.object.m_props.m_penColor, Rgb(10, 20, 30));
        EXPECT_TRUE(f.Repainted());
        EXPECT_TRUE(f.doc.IsModified());
    }
    {
        DocumentFixture f(Rect(0, 0, 10, 10), kShapeRectangle);
        ASSERT_FALSE(f.object.m_props.m_fillOn);
        f.object.SetFillColor(Rgb(40, 50, 60));
        EXPECT_EQ(f.object.m_props.m_fillColor, Rgb(40, 50, 60));
        EXPECT_TRUE(f.object.m_props.m_fillOn);
        EXPECT_TRUE(f.Repainted());
        EXPECT_TRUE(f.doc.IsModified());
    }
    CDrawObj loose;  // without a document only the value changes
    loose.SetLineColor(Rgb(1, 1, 1));
    EXPECT_EQ(loose.m_props.m_penColor, Rgb(1, 1, 1));
}

// The fill page goes with the closed shapes, and the text page with three of them: rectangle,
// rounded rectangle and ellipse. Line and polyline ask for list modes of their own, while bezier
// and arc use the pen styles although they are open.
TEST(DrawObjTest, PropertySheetPagesFollowTheShape)
{
    struct Row {
        const char* name;
        int shape;
        bool fill;
        bool text;
        BorderListMode listMode;
    };
    const Row rows[] = {
        {"rectangle", kShapeRectangle, true, true, BorderListMode::PenStyles},
        {"rounded rectangle", kShapeRoundRect, true, true, BorderListMode::PenStyles},
        {"ellipse", kShapeEllipse, true, true, BorderListMode::PenStyles},
        {"line", kShapeLine, false, false, BorderListMode::Lines},
        {"polygon", kShapePolygon, true, false, BorderListMode::PenStyles},
        {"polyline", kShapePolyline, false, false, BorderListMode::Polylines},
        {"bezier", kShapeBezier, false, false, BorderListMode::PenStyles},
        {"chord", kShapeChord, true, false, BorderListMode::PenStyles},
        {"pie", kShapePie, true, false, BorderListMode::PenStyles},
        {"arc", kShapeArc, false, false, BorderListMode::PenStyles},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Returning false plays a cancelled sheet, so the request can be inspected without
        // changing the object. The answer is created anew per row, which makes Request(0) the
        // request of that row.
        testsupport::ScopedSeamAnswer answer(seam::objectProperties, [](ObjectPropertiesRequest&) { return false; });
        CDrawObj obj;
        obj.m_shape = row.shape;
        obj.OnEditProperties();
        ASSERT_EQ(answer.Calls().size(), 1u);
        const ObjectPropertiesRequest& request = answer.Request(0);
        EXPECT_EQ(request.showFillPage, row.fill);
        EXPECT_EQ(request.showTextPage, row.text);
        EXPECT_EQ(request.border.listMode, row.listMode);
        EXPECT_EQ(request.caption, Translated("ids_object_properties"));
    }
}

// The pen widths 7 and 9 differ, so the tests can tell which one reaches the border page: it is
// the X width, 7.
ObjProps SampleProps()
{
    ObjProps p;
    p.m_lineOn = true;
    p.m_penWidthX = 7;
    p.m_penWidthY = 9;
    p.m_penColor = Rgb(1, 2, 3);
    p.m_penStyle = 2;
    p.m_fillOn = true;
    p.m_fillColor = Rgb(4, 5, 6);
    p.m_hatchType = 3;
    p.m_hatchOn = true;
    p.m_hatchSpacing = 40;
    p.m_hatchLineWidth = 5;
    p.m_hatchOffsetX = -3;
    p.m_hatchOffsetY = 4;
    p.m_brushStyle = ObjProps::kBrushHatched;
    p.m_brushHatch = 4;
    return p;
}

TEST(DrawObjTest, PropertySheetGetsThePageValues)
{
    testsupport::ScopedSeamAnswer answer(seam::objectProperties, [](ObjectPropertiesRequest&) { return false; });
    CDrawObj obj;
    obj.m_shape = kShapeRectangle;
    obj.m_props = SampleProps();
    obj.m_text = QStringLiteral("R1\nR2");
    obj.OnEditProperties();
    obj.m_props.m_lineOn = false;  // a hidden line shows as width 0
    obj.OnEditProperties();
    ASSERT_EQ(answer.Calls().size(), 2u);

    const ObjectPropertiesRequest& shown = answer.Request(0);
    EXPECT_EQ(shown.border, (BorderPageValues{7, Rgb(1, 2, 3), 2, BorderListMode::PenStyles}));
    // The second fill value is the opposite of m_fillOn: the fill is on, so the page gets false.
    EXPECT_EQ(shown.fill, (FillPageValues{Rgb(4, 5, 6), false, 3, true, 40, 5, -3, 4}));
    EXPECT_EQ(shown.text, QStringLiteral("R1\nR2"));
    // m_penWidthX is still 7 at this point; the page gets 0 because m_lineOn is false. This
    // matches the way back, where a width of 0 turns the line off.
    EXPECT_EQ(answer.Request(1).border.width, 0);
}

TEST(DrawObjTest, PropertySheetOkTakesTheShownPagesAndRecordsTheChange)
{
    // Fills in all three pages whatever the shape, so the line case can show that values for pages
    // it did not offer are ignored. The list mode goes back as it came.
    const auto edit = [](ObjectPropertiesRequest& request) {
        request.border = {0, Rgb(9, 9, 9), 6, request.border.listMode};
        request.fill = {Rgb(7, 7, 7), true, 1, false, 100, 3, 10, -10};
        request.text = QStringLiteral("new");
        return true;
    };
    testsupport::ScopedSeamAnswer answer(seam::objectProperties, edit);
    {
        SCOPED_TRACE("rectangle: every page");
        DocumentFixture f(Rect(0, 0, 10, 10), kShapeRectangle);
        f.object.m_props = SampleProps();
        f.object.OnEditProperties();
        const ObjProps& p = f.object.m_props;
        EXPECT_FALSE(p.m_lineOn);  // width 0 turns the line off
        EXPECT_EQ(p.m_penWidthX, 0);
        EXPECT_EQ(p.m_penWidthY, 0);
        EXPECT_EQ(p.m_penStyle, 6);
        EXPECT_EQ(p.m_penColor, Rgb(9, 9, 9));
        // The sheet returned true for its inverted flag, so the fill that SampleProps() had
        // switched on goes off.
        EXPECT_FALSE(p.m_fillOn);
        EXPECT_EQ(p.m_fillColor, Rgb(7, 7, 7));
        EXPECT_EQ(p.m_hatchType, 1);
        EXPECT_FALSE(p.m_hatchOn);
        EXPECT_EQ(p.m_hatchSpacing, 100);
        EXPECT_EQ(p.m_hatchLineWidth, 3);
        EXPECT_EQ(p.m_hatchOffsetX, 10);
        EXPECT_EQ(p.m_hatchOffsetY, -10);
        EXPECT_EQ(p.m_brushStyle, ObjProps::kBrushHatched);  // not on any page
        EXPECT_EQ(f.object.m_text, QStringLiteral("new"));
        EXPECT_TRUE(f.Repainted());
        EXPECT_TRUE(f.doc.IsModified());
    }
    {
        SCOPED_TRACE("line: border page only");
        DocumentFixture f(Rect(0, 0, 10, 10), kShapeLine);
        f.object.m_props = SampleProps();
        f.object.m_text = QStringLiteral("kept");
        // The expectation starts from the sample and changes the border values alone, so comparing
        // the whole struct also proves that the fill and hatch values stayed.
        ObjProps expected = SampleProps();
        expected.m_lineOn = false;
        expected.m_penWidthX = expected.m_penWidthY = 0;
        expected.m_penStyle = 6;
        expected.m_penColor = Rgb(9, 9, 9);
        f.object.OnEditProperties();
        EXPECT_EQ(f.object.m_props, expected);
        EXPECT_EQ(f.object.m_text, QStringLiteral("kept"));
        EXPECT_TRUE(f.doc.IsModified());
    }
    {
        SCOPED_TRACE("width above 0 turns the line on and sets both widths");
        // This inner answer is the one in force for its block; the outer one would have set the
        // width to 0. The stored flag starts as false, so a line that comes on can only be due to
        // the width 15.
        testsupport::ScopedSeamAnswer widen(seam::objectProperties, [](ObjectPropertiesRequest& request) {
            request.border.width = 15;
            return true;
        });
        DocumentFixture f(Rect(0, 0, 10, 10), kShapePolygon);
        f.object.m_props.m_lineOn = false;
        f.object.OnEditProperties();
        EXPECT_TRUE(f.object.m_props.m_lineOn);
        EXPECT_EQ(f.object.m_props.m_penWidthX, 15);
        EXPECT_EQ(f.object.m_props.m_penWidthY, 15);
    }
}

// The request is altered before false is returned. Edits must therefore stay in the request until
// they are accepted and reach neither the object nor the view nor the document.
TEST(DrawObjTest, PropertySheetCancelChangesNothing)
{
    testsupport::ScopedSeamAnswer answer(seam::objectProperties, [](ObjectPropertiesRequest& request) {
        request.border.width = 0;
        request.text = QStringLiteral("lost");
        return false;
    });
    DocumentFixture f(Rect(0, 0, 10, 10), kShapeRectangle);
    f.object.m_props = SampleProps();
    f.object.m_text = QStringLiteral("kept");
    f.object.OnEditProperties();
    EXPECT_EQ(answer.Calls().size(), 1u);
    EXPECT_EQ(f.object.m_props, SampleProps());
    EXPECT_EQ(f.object.m_text, QStringLiteral("kept"));
    EXPECT_TRUE(f.view.m_hints.empty());
    EXPECT_FALSE(f.doc.IsModified());
}

// The position is written as stored, so the inverted edges keep their order and -30 stays before
// -70. Normalising on the way out or in would break the comparison after reading.
TEST(DrawObjTest, RecordCommonPartRoundTripsAndLeavesTheNextLine)
{
    CDrawObj written(Rect(-30, 40, -70, 5));
    written.m_props = SampleProps();
    KStringStringWrite writer;
    EXPECT_TRUE(written.WriteToString(writer));
    const QStringList lines = writer.GetString().split(QLatin1Char('\n'));
    EXPECT_EQ(lines.first(), QStringLiteral("-30,40,-70,5"));
    ASSERT_GE(lines.size(), 2);
    // The text ends with a newline, so split() yields an empty last element and the end line is
    // the one before it. The size check above guards this index.
    EXPECT_EQ(lines[lines.size() - 2], ObjProps::kEndLine);
    EXPECT_TRUE(lines.last().isEmpty());  // every line ends with "\n"

    // The added tag plays the start of the next object's record. The constructor must stop right
    // behind its own end line; if it read further, the tag would be lost to the ReadLine below.
    KStringStringRead reader(writer.GetString() + QStringLiteral("<rect>\n"));
    const CDrawObj read(reader);
    EXPECT_EQ(read.GetPosition(), Rect(-30, 40, -70, 5));
    EXPECT_EQ(read.m_props, SampleProps());
    EXPECT_EQ(read.m_pDocument, nullptr);
    EXPECT_FALSE(read.IsSelected());
    QString next;
    ASSERT_TRUE(reader.ReadLine(next));
    EXPECT_EQ(next, QStringLiteral("<rect>"));
}

// Without a position line the constructor still yields a usable object, with an empty position and
// default properties. The failure is logged once and not for each missing value.
TEST(DrawObjTest, ReadingAnEmptyTextLogsAndKeepsTheDefaults)
{
    testsupport::ScopedLogCapture log;
    KStringStringRead reader(QString{});
    const CDrawObj read(reader);
    EXPECT_EQ(read.GetPosition(), Rect());
    EXPECT_EQ(read.m_props, ObjProps());
    EXPECT_EQ(log.Entries().size(), 1u);
}

} // namespace
