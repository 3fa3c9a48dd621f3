/*
 * Checks where drawing elements lie, how they are hit and how they change, by tables of input and
 * expected points. An element has a kind, properties and four point slots, whose meaning depends
 * on the kind: ends, box corners, control points, or a roundness that is a size and not a place.
 * The y axis points down, so a smaller y is higher. The last test puts elements into a part and
 * checks which of them a click finds.
 */
#include "common/KGraphElement.h"
#include "common/KPDText.h"
#include "common/KPartDescription.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Points = KGraphElement::Points;

// Default properties leave the inside open; tests that need the inside to count start from these.
ObjProps Filled()
{
    ObjProps props;
    props.m_fillOn = true;
    return props;
}

// Handles count from 1, and on a box they run clockwise from the top left. Dragging a corner
// changes one coordinate of each stored corner: top right to (30, -25) sets the second x to 30 and
// the first y to -25. The roundness handle lies half the roundness in from the top right corner,
// (20 - 16/2, -20 + 10/2) = (12, -15), so dragging it to (10, -10) gives twice the new distances,
// (20, 20).
TEST(ElementGeometryTest, HandlesByKindAndWhatDraggingOneChanges)
{
    struct Row {
        const char* name;
        int kind;
        Points points;
        int handleCount;
        int handle;
        Point handlePoint;
        Point to;
        Points after;
    };
    const Row rows[] = {
        {"line end", KGEAncestor::kLine, {{{-20, -20}, {20, 20}, {}, {}}}, 2, 2, {20, 20}, {30, 20},
         {{{-20, -20}, {30, 20}, {}, {}}}},
        {"rectangle top right", KGEAncestor::kRectangle, {{{-20, -20}, {20, 20}, {}, {}}}, 4, 2, {20, -20}, {30, -25},
         {{{-20, -25}, {30, 20}, {}, {}}}},
        {"ellipse bottom left", KGEAncestor::kEllipse, {{{-20, -20}, {20, 20}, {}, {}}}, 4, 4, {-20, 20}, {-25, 30},
         {{{-25, -20}, {20, 30}, {}, {}}}},
        {"arc end", KGEAncestor::kArc, {{{-20, -20}, {20, 20}, {-20, 10}, {-20, -10}}}, 6, 6, {-20, -10}, {0, -20},
         {{{-20, -20}, {20, 20}, {-20, 10}, {0, -20}}}},
        {"rounded rectangle roundness", KGEAncestor::kRoundRect, {{{-20, -20}, {20, 20}, {16, 10}, {}}}, 5, 5,
         {12, -15}, {10, -10}, {{{-20, -20}, {20, 20}, {20, 20}, {}}}},
        {"Bezier control point", KGEAncestor::kBezier, {{{-20, 3}, {0, -40}, {0, 40}, {20, 3}}}, 4, 3, {0, 40},
         {5, 45}, {{{-20, 3}, {0, -40}, {5, 45}, {20, 3}}}},
        {"triangle vertex", KGEAncestor::kTriangle, {{{0, -27}, {-20, 8}, {20, 8}, {}}}, 3, 1, {0, -27}, {0, -30},
         {{{0, -30}, {-20, 8}, {20, 8}, {}}}},
        {"outlet pin end", KGEAncestor::kOutlet, {{{0, 0}, {0, 0}, {}, {}}}, 2, 2, {0, 0}, {-30, 0},
         {{{0, 0}, {-30, 0}, {}, {}}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        KGraphElement element(row.kind, ObjProps(), row.points);
        EXPECT_EQ(element.GetHandleCount(), row.handleCount);
        EXPECT_EQ(element.GetHandle(row.handle), row.handlePoint);
        // Has to come before the drag, while the handle is still at handlePoint. The outlet's two
        // handles coincide at (0, 0), and 2, the pin end, must win so that it can be pulled out.
        EXPECT_EQ(element.HandleAt(row.handlePoint + Point(3, -3)), row.handle) << "within reach";
        element.MoveHandleTo(row.handle, row.to);
        EXPECT_EQ(element.GetPoints(), row.after);
    }
    KGraphElement line(KGEAncestor::kLine, ObjProps(), {{{-20, -20}, {20, 20}, {}, {}}});
    // 0 means no handle. The middle of a line is only body, and 6 units beside its end is too far.
    EXPECT_EQ(line.HandleAt(Point(0, 0)), 0);
    EXPECT_EQ(line.HandleAt(Point(26, 20)), 0) << "out of reach";
    KPDText text(QStringLiteral("A"), EFont(), Point());
    EXPECT_EQ(text.GetHandleCount(), 0);
}

// The pie runs counter-clockwise from (20, 0) to (0, -20), which is the upper right quarter, so
// (8, -8) is inside and (-8, 8) is not. The box corner (-19, -19) is about 27 from the ellipse's
// centre against a radius of 20, beyond the tolerance.
TEST(ElementGeometryTest, BodiesAreHitOnTheirLinesAndInsideOnlyWhenFilled)
{
    const Points box{{{-20, -20}, {20, 20}, {}, {}}};
    const KGraphElement hollow(KGEAncestor::kRectangle, ObjProps(), box);
    const KGraphElement filled(KGEAncestor::kRectangle, Filled(), box);
    const KGraphElement ellipse(KGEAncestor::kEllipse, ObjProps(), box);
    const KGraphElement pie(KGEAncestor::kPie, Filled(), {{{-20, -20}, {20, 20}, {20, 0}, {0, -20}}});
    const KGraphElement line(KGEAncestor::kLine, ObjProps(), box);
    struct Row {
        const char* name;
        const KGraphElement& element;
        Point point;
        bool hit;
    };
    const Row rows[] = {
        {"hollow rectangle edge", hollow, {20, 3}, true},
        {"hollow rectangle edge, within the tolerance", hollow, {25, 3}, true},
        {"hollow rectangle inside", hollow, {0, 0}, false},
        {"filled rectangle inside", filled, {0, 0}, true},
        {"outside", filled, {40, 0}, false},
        {"ellipse curve", ellipse, {0, -20}, true},
        {"ellipse corner of its box", ellipse, {-19, -19}, false},
        {"filled pie quarter", pie, {8, -8}, true},
        {"filled pie elsewhere", pie, {-8, 8}, false},
        {"line", line, {10, 10}, true},
        {"beside the line", line, {10, -10}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.element.HitTest(row.point), row.hit);
    }
}

// For a curve its path counts, not its control points. The middle of this one is (0, 0.75), inside
// the small rectangle at the origin, but it rises only to about y = -10 and so misses the one from
// -38 to -30.
TEST(ElementGeometryTest, TouchingARectangleMeansLyingInOrCrossingIt)
{
    const KGraphElement hollow(KGEAncestor::kRectangle, ObjProps(), {{{-20, -20}, {20, 20}, {}, {}}});
    const KGraphElement filled(KGEAncestor::kEllipse, Filled(), {{{-20, -20}, {20, 20}, {}, {}}});
    const KGraphElement bezier(KGEAncestor::kBezier, ObjProps(), {{{-20, 3}, {0, -40}, {0, 40}, {20, 3}}});
    KPDText text(QStringLiteral("Text"), EFont(), Point(100, 100));
    const Rect textBox = text.GetBox();
    // The box depends on font measurement, so the text's row is built from it; an empty box would
    // make that row meaningless.
    ASSERT_GT(textBox.Width(), 0);
    struct Row {
        const char* name;
        const KGEAncestor& element;
        Rect rect;
        bool touches;
    };
    const Row rows[] = {
        {"around it", hollow, {-50, -50, 50, 50}, true},
        {"across an edge", hollow, {10, -5, 30, 5}, true},
        {"inside a hollow one", hollow, {-5, -5, 5, 5}, false},
        {"inside a filled one", filled, {-5, -5, 5, 5}, true},
        {"beside it", hollow, {30, 30, 40, 40}, false},
        {"corners in the other order", hollow, {30, 5, 10, -5}, true},
        {"across the curve's middle", bezier, {-2, -2, 2, 2}, true},
        {"among the control points, clear of the curve", bezier, {-2, -38, 2, -30}, false},
        {"over the text", text, {textBox.left + 1, textBox.top + 1, textBox.left + 2, textBox.top + 2}, true},
        {"beside the text", text, {0, 0, 50, 50}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.element.Touches(row.rect), row.touches);
    }
}

// The third slot of a rounded rectangle is a size, so (15, -15) stays while both corners shift by
// (5, -3); in a Bezier curve the same slot is a place and moves. The text would reach 10090 and is
// held at the limit.
TEST(ElementGeometryTest, MovingMovesThePlacesButNotARoundnessAndStopsAtTheLimit)
{
    KGraphElement round(KGEAncestor::kRoundRect, ObjProps(), {{{-20, -20}, {20, 20}, {15, -15}, {}}});
    round.MoveBy(5, -3);
    EXPECT_EQ(round.GetPoints(), (Points{{{-15, -23}, {25, 17}, {15, -15}, {}}}));
    KGraphElement bezier(KGEAncestor::kBezier, ObjProps(), {{{-20, 3}, {0, -40}, {0, 40}, {20, 3}}});
    bezier.MoveBy(1, 1);
    EXPECT_EQ(bezier.GetPoints(), (Points{{{-19, 4}, {1, -39}, {1, 41}, {21, 4}}}));
    KPDText text(QStringLiteral("A"), EFont(), Point(9990, 0));
    text.MoveBy(100, 0);
    EXPECT_EQ(text.GetPoint(), Point(KGEAncestor::kPartCoordinateLimit, 0));
}

// A quarter turn about the origin takes (x, y) to (y, -x), so a box's second corner can end up
// above its first. At 30 degrees only the box's centre turns, from (100, 0) to (87, -50), and the
// half sizes 20 and 10 are laid around it again: (67, -60) and (107, -40). The triangle's unused
// slot stays zero although the centre is not the origin.
TEST(ElementGeometryTest, RotatingTurnsCounterClockwiseAndBoxesKeepTheirAxes)
{
    struct Row {
        const char* name;
        int kind;
        Points points;
        Point centre;
        int angle;
        Points after;
    };
    const Row rows[] = {
        {"line a quarter", KGEAncestor::kLine, {{{0, 0}, {20, 0}, {}, {}}}, {}, 90, {{{0, 0}, {0, -20}, {}, {}}}},
        {"line back", KGEAncestor::kLine, {{{0, 0}, {20, 0}, {}, {}}}, {}, -90, {{{0, 0}, {0, 20}, {}, {}}}},
        {"triangle half a turn about a point", KGEAncestor::kTriangle, {{{10, 0}, {20, 0}, {10, 10}, {}}},
         {10, 0}, 180, {{{10, 0}, {0, 0}, {10, -10}, {}}}},
        {"rectangle a quarter about a point off it", KGEAncestor::kRectangle, {{{10, 0}, {50, 20}, {}, {}}}, {},
         90, {{{0, -10}, {20, -50}, {}, {}}}},
        {"arc a quarter: its start and end turn with it", KGEAncestor::kArc,
         {{{-20, -20}, {20, 20}, {20, 0}, {0, -20}}}, {}, 90, {{{-20, 20}, {20, -20}, {0, -20}, {-20, 0}}}},
        {"rounded rectangle: the roundness swaps", KGEAncestor::kRoundRect,
         {{{-20, -10}, {20, 10}, {16, 8}, {}}}, {}, 90, {{{-10, 20}, {10, -20}, {8, 16}, {}}}},
        {"rectangle 30 degrees: the box keeps its size", KGEAncestor::kRectangle,
         {{{80, -10}, {120, 10}, {}, {}}}, {}, 30, {{{67, -60}, {107, -40}, {}, {}}}},
        {"angle 0", KGEAncestor::kBezier, {{{-20, 3}, {0, -40}, {0, 40}, {20, 3}}}, {5, 5}, 0,
         {{{-20, 3}, {0, -40}, {0, 40}, {20, 3}}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        KGraphElement element(row.kind, ObjProps(), row.points);
        element.Rotate(row.centre, row.angle);
        EXPECT_EQ(element.GetPoints(), row.after);
    }
    KPDText text(QStringLiteral("A"), EFont(), Point(30, 0));
    text.Rotate(Point(), 90);
    EXPECT_EQ(text.GetPoint(), Point(0, -30));
}

// A positive code is a handle number of the current element, -1 a body and 0 nothing, with a null
// element. All three elements lie under the origin, so the first answer shows which is searched
// first.
TEST(ElementGeometryTest, ThePartHitsHandlesOfTheCurrentElementFirstThenTheTopmostBody)
{
    KPartDescription part;
    KGraphElement* back = part.AddGE(KGEAncestor::kRectangle, Filled(), {{{-20, -20}, {20, 20}, {}, {}}});
    KGraphElement* front = part.AddGE(KGEAncestor::kLine, ObjProps(), {{{-30, 0}, {30, 0}, {}, {}}});
    KPDText* text = part.AddText(QStringLiteral("T"), QString(), Point(-2, -2));
    // Equal to front in kind and points but not added to the part, so membership has to decide and
    // not shape.
    const KGraphElement stranger(KGEAncestor::kLine, ObjProps(), {{{-30, 0}, {30, 0}, {}, {}}});

    KPartDescription::Hit hit = part.HitTest(Point(0, 0), nullptr);
    EXPECT_EQ(hit.code, -1);
    EXPECT_EQ(hit.element, text) << "texts are drawn on top";
    // 1 off the line and 5 beyond the rectangle's edge, near enough to both; the line was added
    // later and wins.
    hit = part.HitTest(Point(25, 1), nullptr);
    EXPECT_EQ(hit.code, -1);
    EXPECT_EQ(hit.element, front);
    hit = part.HitTest(Point(-10, -10), nullptr);
    EXPECT_EQ(hit.element, back);
    hit = part.HitTest(Point(20, 20), back);
    EXPECT_EQ(hit.code, 3);
    EXPECT_EQ(hit.element, back);
    hit = part.HitTest(Point(30, 0), &stranger);
    EXPECT_EQ(hit.code, -1) << "only an element of the part offers its handles";
    EXPECT_EQ(hit.element, front);
    hit = part.HitTest(Point(100, 100), back);
    EXPECT_EQ(hit.code, 0);
    EXPECT_EQ(hit.element, nullptr);
}

} // namespace
