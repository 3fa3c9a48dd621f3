/*
 * Tests CDrawRect, which stands for rectangles, rounded rectangles, ellipses, lines, chords, pies
 * and arcs, by building objects and comparing what they store, write, answer and draw with
 * worked-out values. Shapes go out through a string writer and come back through a string reader,
 * so the text record is checked in both directions. Hit and intersection answers are compared with
 * fixed tables and, for random shapes, with a Region computed independently of the object. Drawing
 * goes to a RecordingDc, which keeps each call with its pen and brush, and at the end to a real
 * bitmap whose pixels are counted.
 */
#include "editor/document/drawrect.h"

#include "common/DrawHelpers.h"
#include "common/StringStorage.h"
#include "editor/document/drawpoly.h"
#include "platform/gdi/PainterDc.h"
#include "platform/gdi/RecordingDc.h"
#include "platform/gdi/Region.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

namespace {

// The shape goes to the constructor and the tag must be the first line of the record written for
// it; the name serves only to label failures.
struct ShapeRow {
    const char* name;
    int shape;
    const char* tag;
};

const ShapeRow kBoxShapes[] = {
    {"rectangle", kShapeRectangle, "<rect>"}, {"roundrect", kShapeRoundRect, "<roundrect>"},
    {"ellipse", kShapeEllipse, "<ellipse>"},  {"line", kShapeLine, "<line>"},
    {"chord", kShapeChord, "<chord>"},        {"pie", kShapePie, "<pie>"},
    {"arc", kShapeArc, "<arc>"},
};

// These kinds store two vectors from the box centre to the ends of the curve. For the other kinds
// the record leaves the vectors out, so the tests expect the reader's own defaults there.
bool IsArc(int shape)
{
    return shape == kShapeChord || shape == kShapePie || shape == kShapeArc;
}

// A shape whose every field differs from the defaults.
std::unique_ptr<CDrawRect> MakeShape(int shape, const QString& text)
{
    // Left is greater than right and top greater than bottom on purpose. A writer or reader that
    // normalised the box would lose this order and fail the position comparison.
    auto made = std::make_unique<CDrawRect>(Rect(300, 250, -70, 40), shape);
    CDrawRect& obj = *made;
    obj.m_props.m_penStyle = 3;
    obj.m_props.m_penWidthX = 7;
    obj.m_props.m_penWidthY = 6;
    obj.m_props.m_penColor = Rgb(10, 20, 30);
    obj.m_props.m_fillOn = true;
    obj.m_props.m_hatchOn = true;
    obj.m_props.m_brushStyle = ObjProps::kBrushHatched;
    obj.m_props.m_brushHatch = 4;
    // Roundness and arc vectors are set for whichever kind is asked for, even where the record has
    // no place for them. The round trip can then show that a rectangle does not write them.
    obj.m_roundness = Point(24, 36);
    obj.m_arcVector1 = Point(-55, 17);
    obj.m_arcVector2 = Point(12, -90);
    obj.m_text = text;
    obj.m_font.m_faceName = QStringLiteral("Times New Roman");
    obj.m_font.m_size = 125;
    obj.m_font.m_bold = true;
    obj.m_font.m_color = Rgb(0, 0, 255);
    obj.m_textTurns = 3;
    return made;
}

// The result of the write is checked with EXPECT because ASSERT can only be used in functions
// returning void. After a failure the caller still gets whatever text was written.
QString RecordOf(CDrawRect& obj)
{
    KStringStringWrite writer;
    EXPECT_TRUE(obj.WriteToString(writer));
    return writer.GetString();
}

// Reads the tag line as the object list does, then the body.
std::unique_ptr<CDrawRect> ReadRecord(KStringStringRead& reader, const char* tag, int shape, bool is40)
{
    QString line;
    EXPECT_TRUE(reader.ReadLine(line));
    EXPECT_EQ(line, tag);
    // The constructor starts at the position line, so the tag has to be consumed before this call.
    // With is40 false it must not look for a text block.
    return std::make_unique<CDrawRect>(reader, shape, is40);
}

TEST(DrawRectTest, EveryShapeRoundTripsWithAndWithoutItsText)
{
    for (const ShapeRow& row : kBoxShapes) {
        // The second text holds a tag-like line, an ampersand and a final line break. Each would
        // damage the record or get lost if the text were written without escaping or its last line
        // were dropped.
        for (const QString& text : {QString(), QStringLiteral("Pump 1\n<off> & on\n")}) {
            SCOPED_TRACE(std::string(row.name) + (text.isEmpty() ? " without text" : " with text"));
            const std::unique_ptr<CDrawRect> original = MakeShape(row.shape, text);
            // The extra tag stands for the next object in a list. It must be the next line after
            // reading, which proves that the constructor took exactly its own lines, neither one
            // too few nor one too many.
            KStringStringRead reader(RecordOf(*original) + "<rect>\n");
            const std::unique_ptr<CDrawRect> read = ReadRecord(reader, row.tag, row.shape, true);

            EXPECT_EQ(read->m_kind, kKindBox);
            EXPECT_EQ(read->m_shape, row.shape);
            EXPECT_EQ(read->GetPosition(), original->GetPosition());
            EXPECT_EQ(read->m_props, original->m_props);
            // Only a rounded rectangle's record carries its roundness; the others come back with
            // 40 by 40, although the original held 24 by 36.
            EXPECT_EQ(read->m_roundness, row.shape == kShapeRoundRect ? original->m_roundness : Point(40, 40));
            // An object built by reading starts with vectors of (10, 10), unlike one built from a
            // box, which starts with (-40, 40) and (-40, -40).
            EXPECT_EQ(read->m_arcVector1, IsArc(row.shape) ? original->m_arcVector1 : Point(10, 10));
            EXPECT_EQ(read->m_arcVector2, IsArc(row.shape) ? original->m_arcVector2 : Point(10, 10));
            EXPECT_EQ(read->m_text, text);
            // Font and turns belong to the text block, so without text they are not written, and
            // the changed values of the original are replaced by the defaults.
            EXPECT_EQ(*read->GetFont(), text.isEmpty() ? EFont() : original->m_font);
            EXPECT_EQ(read->GetTurns(), text.isEmpty() ? 0 : 3);
            QString next;
            ASSERT_TRUE(reader.ReadLine(next));
            EXPECT_EQ(next, "<rect>");
        }
    }
}

// Builds the older form by cutting the text block off a current record, then reads it with is40
// false.
TEST(DrawRectTest, VersionThreeRecordsHaveNoTextBlock)
{
    for (const ShapeRow& row : kBoxShapes) {
        SCOPED_TRACE(row.name);
        const std::unique_ptr<CDrawRect> original = MakeShape(row.shape, QString());
        QString record = RecordOf(*original);
        ASSERT_TRUE(record.endsWith("\n0\n"));
        record.chop(2);
        // A reader that expected a text block here would swallow this tag, and the check on the
        // next line would fail.
        KStringStringRead reader(record + "<ellipse>\n");
        const std::unique_ptr<CDrawRect> read = ReadRecord(reader, row.tag, row.shape, false);
        EXPECT_EQ(read->m_props, original->m_props);
        EXPECT_EQ(read->m_roundness, row.shape == kShapeRoundRect ? original->m_roundness : Point(40, 40));
        EXPECT_EQ(read->m_arcVector2, IsArc(row.shape) ? original->m_arcVector2 : Point(10, 10));
        QString next;
        ASSERT_TRUE(reader.ReadLine(next));
        EXPECT_EQ(next, "<ellipse>");
    }
}

// Pins the exact text of the records, which the round trips cannot do: a change made to both
// writer and reader would pass there but make existing records unreadable.
TEST(DrawRectTest, RecordLines)
{
    CDrawRect round(Rect(10, 20, 110, 70), kShapeRoundRect);
    round.m_roundness = Point(30, 16);
    const QString props = ObjProps().WriteToString();
    // The order is tag, box, properties with their end tag, then width and height of the
    // roundness, one number to a line, and 0 for no text.
    EXPECT_EQ(RecordOf(round), "<roundrect>\n10,20,110,70\n" + props + "\n</objprops>\n30\n16\n0\n");

    CDrawRect chord(Rect(0, 0, 100, 50), kShapeChord);
    chord.m_text = QStringLiteral("a<b\nc");
    chord.m_textTurns = 2;
    // Four numbers give x and y of the first and second arc vector. The font line then takes the
    // place of the 0, and the escaped text, its end tag and the turns follow.
    EXPECT_EQ(RecordOf(chord), "<chord>\n0,0,100,50\n" + props + "\n</objprops>\n-40\n40\n-40\n-40\n" +
                                   EFont().ToString() + "\na&lt;b\nc\n</text>\n2\n");

    CDrawRect none(Rect(0, 0, 1, 1), kShapePolygon);
    // The recorder must exist before the write, because the refused shape raises an assertion that
    // the test counts. A polygon is no kind this class can write, so the result is false and not
    // even a tag is left behind.
    testsupport::ScopedAssertRecorder asserts;
    KStringStringWrite writer;
    EXPECT_FALSE(none.WriteToString(writer));
    EXPECT_TRUE(writer.GetString().isEmpty());
    EXPECT_EQ(asserts.Assertions().size(), 1u);
}

TEST(DrawRectTest, DamagedRecordsReadWithoutFailing)
{
    // The texts begin after the tag, as the constructor is called directly. They cover missing
    // lines, no input at all, numbers too large for 32 bits and a text block that runs into the
    // end of the input.
    const struct {
        const char* name;
        const char* text;
        int shape;
    } rows[] = {
        {"cut after the position", "1,2,3,4\n", kShapeChord},
        {"nothing at all", "", kShapeRoundRect},
        {"huge numbers", "-99999999999,0,99999999999,5\n</objprops>\n99999999999\n-99999999999\n", kShapeRoundRect},
        {"text without its end", "0,0,10,10\n</objprops>\n100,0,0,0,0,Arial\nabc\n", kShapeRectangle},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        testsupport::ScopedLogCapture log;
        KStringStringRead reader(QString::fromLatin1(row.text));
        CDrawRect obj(reader, row.shape, true);
        // Whatever the reader could make of the record must survive normal use. The write has to
        // succeed; for drawing, hit testing and intersection it is enough that they return, so
        // their results are not looked at.
        obj.Normalize();
        KStringStringWrite writer;
        EXPECT_TRUE(obj.WriteToString(writer));
        RecordingDc dc;
        obj.Draw(&dc);
        obj.HitTestPoint(Point(5, 5));
        obj.Intersects(Rect(0, 0, 10, 10));
    }
}

TEST(DrawRectTest, HandlesAndCursors)
{
    const Rect box(10, 20, 110, 80);  // centre (60, 50)
    struct Row {
        const char* name;
        int shape;
        int handle;
        Point point;
        HandleCursor cursor;
    };
    // Handle numbers start at 1. Box handles 3, 5 and 8 are top right, bottom right and the middle
    // of the left side. Handle 9 of the rounded rectangle lies half the roundness in from the top
    // right corner: (110 - 20, 20 + 20) is (90, 40). Arc handles are the centre plus a vector:
    // (60, 50) plus (-40, 40) is (20, 90).
    const Row rows[] = {
        {"line start", kShapeLine, 1, {10, 20}, HandleCursor::SizeAll},
        {"line end", kShapeLine, 2, {110, 80}, HandleCursor::SizeAll},
        {"roundrect corner", kShapeRoundRect, 3, {110, 20}, HandleCursor::SizeNesw},
        {"roundness", kShapeRoundRect, 9, {90, 40}, HandleCursor::SizeAll},
        {"rectangle edge", kShapeRectangle, 8, {10, 50}, HandleCursor::SizeWe},
        {"chord corner", kShapeChord, 5, {110, 80}, HandleCursor::SizeNwse},
        {"arc start", kShapeArc, 9, {20, 90}, HandleCursor::SizeAll},
        {"pie end", kShapePie, 10, {20, 10}, HandleCursor::SizeAll},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CDrawRect obj(box, row.shape);
        EXPECT_EQ(obj.GetHandle(row.handle), row.point);
        EXPECT_EQ(obj.GetHandleCursor(row.handle), row.cursor);
    }
    // A line has its two ends and the closed boxes have eight handles. The rounded rectangle adds
    // one for its roundness, and the arc kinds add one for each end of the curve.
    const struct {
        int shape;
        int count;
    } counts[] = {{kShapeRectangle, 8}, {kShapeEllipse, 8}, {kShapeLine, 2}, {kShapeRoundRect, 9},
                  {kShapeChord, 10},    {kShapePie, 10},    {kShapeArc, 10}};
    for (const auto& row : counts) {
        SCOPED_TRACE(row.shape);
        EXPECT_EQ(CDrawRect(box, row.shape).GetHandleCount(), row.count);
    }
    // The roundness handle is placed on the normalised box.
    CDrawRect inverted(Rect(110, 80, 10, 20), kShapeRoundRect);
    EXPECT_EQ(inverted.GetHandle(9), Point(90, 40));
}

// The stored box of a line is its start and end point, so it must stay unnormalised. Swapping left
// and right after the first drag would exchange the ends, and handle 1 would then move the wrong
// one.
TEST(DrawRectTest, DraggingALineEndMovesOnlyThatEnd)
{
    CDrawRect line(Rect(10, 20, 110, 80), kShapeLine);
    EXPECT_TRUE(line.MoveHandleTo(2, Point(-5, 300)));
    EXPECT_EQ(line.GetPosition(), Rect(10, 20, -5, 300));
    EXPECT_TRUE(line.MoveHandleTo(1, Point(7, 8)));
    EXPECT_EQ(line.GetPosition(), Rect(7, 8, -5, 300));
}

TEST(DrawRectTest, RoundnessHandleStaysInTheTopRightQuarter)
{
    // Box 0..100 x 0..80: the quarter is x 50..99, y 1..40.
    struct Row {
        const char* name;
        Point to;
        Point roundness;
    };
    // The roundness is twice the distance of the clamped point from the top right corner. For (80,
    // 20) that is 2 * (100 - 80) = 40 and 2 * 20 = 40. A point right of the box is held at x 99
    // and gives 2, so the roundness never reaches zero here; one far left is held at x 50 and
    // gives 100.
    const Row rows[] = {
        {"inside", {80, 20}, {40, 40}},
        {"right of the box", {150, 20}, {2, 40}},
        {"on the right edge", {100, 20}, {2, 40}},
        {"left of the centre", {10, 20}, {100, 40}},
        {"above the box", {80, -10}, {40, 2}},
        {"below the centre", {80, 70}, {40, 80}},
        {"far corner", {-500, 500}, {100, 80}},
    };
    // The second box covers the same area with its corners swapped. The results must be equal, and
    // the stored box must keep its order, since dragging the roundness is no reason to normalise
    // it.
    for (const Rect box : {Rect(0, 0, 100, 80), Rect(100, 80, 0, 0)}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(row.name);
            CDrawRect obj(box, kShapeRoundRect);
            obj.MoveHandleTo(9, row.to);
            EXPECT_EQ(obj.m_roundness, row.roundness);
            EXPECT_EQ(obj.GetPosition(), box);
        }
    }
}

TEST(DrawRectTest, ArcHandlesSetTheirVectorAndBoxHandlesNormaliseFirst)
{
    // The centre is (100, 50), and an arc handle stores the dragged point minus that centre. The
    // point (300, 50) gives (200, 0); the length is not cut at this stage.
    CDrawRect pie(Rect(0, 0, 200, 100), kShapePie);
    EXPECT_TRUE(pie.MoveHandleTo(9, Point(300, 50)));
    EXPECT_EQ(pie.m_arcVector1, Point(200, 0));
    EXPECT_TRUE(pie.MoveHandleTo(10, Point(100, -20)));
    EXPECT_EQ(pie.m_arcVector2, Point(0, -70));
    // Half the smaller side is 50; 90 % of it is 45.
    EXPECT_TRUE(pie.MoveHandleTo(5, Point(400, 300)));
    EXPECT_EQ(pie.GetPosition(), Rect(0, 0, 400, 300));
    // The 45 comes from the old box of 200 by 100. Had the vectors been normalised after the
    // corner moved, the box of 400 by 300 would have given 135.
    EXPECT_EQ(pie.m_arcVector1, Point(45, 0));
    EXPECT_EQ(pie.m_arcVector2, Point(0, -45));
}

TEST(DrawRectTest, NormalizePutsArcEndsOnNinetyPercentOfHalfTheSmallerSide)
{
    struct Row {
        const char* name;
        int shape;
        Rect box;
        Point vector1;
        Point vector2;
        Point expected1;
        Point expected2;
    };
    // A vector keeps its direction and gets a new length. In the wide box half the smaller side is
    // 50, so the length is 45, and (30, -40) with length 50 becomes (27, -36). In the tiny box 90
    // % of 2 is below the minimum of 9, so (3, 4) is scaled to (5.4, 7.2) and stored as (5, 7). A
    // zero vector has no direction to scale and stays.
    const Row rows[] = {
        {"wide box", kShapeArc, {0, 0, 200, 100}, {100, 0}, {30, -40}, {45, 0}, {27, -36}},
        {"inverted tall box", kShapeChord, {100, 300, 0, 0}, {0, 10}, {-300, -400}, {0, 45}, {-27, -36}},
        {"tiny box: never below 9", kShapePie, {0, 0, 6, 4}, {3, 4}, {-1, 0}, {5, 7}, {-9, 0}},
        {"zero vector stays", kShapeArc, {0, 0, 200, 100}, {0, 0}, {0, 90}, {0, 0}, {0, 45}},
        {"rectangle unchanged", kShapeRectangle, {0, 0, 200, 100}, {100, 0}, {0, 0}, {100, 0}, {0, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CDrawRect obj(row.box, row.shape);
        obj.m_arcVector1 = row.vector1;
        obj.m_arcVector2 = row.vector2;
        obj.Normalize();
        EXPECT_EQ(obj.m_arcVector1, row.expected1);
        EXPECT_EQ(obj.m_arcVector2, row.expected2);
    }
}

TEST(DrawRectTest, HitTestOfHollowAndFilledRectangles)
{
    struct Row {
        const char* name;
        Point point;
        bool hollow;
        bool filled;
    };
    // Box 0..200 x 0..100, line width 2.
    const Row rows[] = {
        {"middle", {100, 50}, false, true},
        {"on the top edge", {100, 1}, true, true},
        {"just outside the left edge", {-2, 50}, true, true},
        {"in the margin of 15", {-12, 50}, false, true},
        {"beyond the margin", {-16, 50}, false, false},
        {"far away", {500, 500}, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The hollow box has its corners swapped while the filled one has not, so the hit test
        // must give the right answer for either order.
        CDrawRect hollow(Rect(200, 100, 0, 0), kShapeRectangle);
        EXPECT_EQ(hollow.HitTestPoint(row.point), row.hollow);
        CDrawRect filled(Rect(0, 0, 200, 100), kShapeRectangle);
        filled.m_props.m_fillOn = true;
        EXPECT_EQ(filled.HitTestPoint(row.point), row.filled);
        // Hatching or text makes the inside count as filled, even with the fill switched off. Each
        // is tested alone, so that one cannot hide the loss of the other.
        CDrawRect hatched(Rect(0, 0, 200, 100), kShapeRectangle);
        hatched.m_props.m_hatchOn = true;
        EXPECT_EQ(hatched.HitTestPoint(row.point), row.filled);
        CDrawRect withText(Rect(0, 0, 200, 100), kShapeRectangle);
        withText.m_text = QStringLiteral("x");
        EXPECT_EQ(withText.HitTestPoint(row.point), row.filled);
    }
}

// Checks that the hit follows the curve and not the box. The corner (3, 3) lies in the box of the
// ellipse but outside the ellipse, so it misses even when filled. A rounded rectangle is hit
// inside without any fill, unlike the hollow ellipse.
TEST(DrawRectTest, HitTestOfTheOtherShapes)
{
    struct Row {
        const char* name;
        int shape;
        bool filled;
        Point point;
        bool hit;
    };
    // Box 0..200 x 0..100; the arcs run from lower left round the right to upper left.
    const Row rows[] = {
        {"hollow ellipse on its right end", kShapeEllipse, false, {199, 50}, true},
        {"hollow ellipse in its middle", kShapeEllipse, false, {100, 50}, false},
        {"filled ellipse in its middle", kShapeEllipse, true, {100, 50}, true},
        {"filled ellipse in the box corner", kShapeEllipse, true, {3, 3}, false},
        {"roundrect inside", kShapeRoundRect, false, {100, 50}, true},
        {"roundrect corner cut off", kShapeRoundRect, false, {1, 1}, false},
        {"hollow arc on its curve", kShapeArc, false, {199, 50}, true},
        {"hollow arc in its middle", kShapeArc, false, {130, 50}, false},
        {"filled chord in its middle", kShapeChord, true, {130, 50}, true},
        {"line on it", kShapeLine, false, {100, 50}, true},
        {"line beside it", kShapeLine, false, {100, 90}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CDrawRect obj(Rect(0, 0, 200, 100), row.shape);
        obj.m_props.m_fillOn = row.filled;
        EXPECT_EQ(obj.HitTestPoint(row.point), row.hit);
    }
}

// A hollow shape is met only where its outline is, so a band drawn within it must not select it.
// With fill the same band meets it.
TEST(DrawRectTest, BandInsideAHollowOutlineDoesNotMeetIt)
{
    struct Row {
        const char* name;
        Rect band;
        bool hollow;
        bool filled;
    };
    // Box 0..200 x 0..100 with a line of width 10. The inside band is clear of every outline (the pie's
    // radial lines run to the left of the centre).
    const Row rows[] = {
        {"inside, clear of the outline", {140, 40, 150, 60}, false, true},
        {"across the right edge", {190, 40, 215, 60}, true, true},
        {"around the whole shape", {-50, -50, 300, 300}, true, true},
        {"far away", {400, 400, 500, 500}, false, false},
    };
    for (int shape : {kShapeRectangle, kShapeEllipse, kShapeChord, kShapePie, kShapeArc}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::to_string(shape) + " " + row.name);
            CDrawRect obj(Rect(0, 0, 200, 100), shape);
            obj.m_props.m_penWidthX = 10;
            // The same object is asked twice, first hollow and then filled, so the second answer
            // must follow the changed property and not anything kept from the first.
            EXPECT_EQ(obj.Intersects(row.band), row.hollow);
            obj.m_props.m_fillOn = true;
            EXPECT_EQ(obj.Intersects(row.band), row.filled);
        }
    }
    // A band just inside the rectangle, within the clearance of 5 + half the line width, meets it.
    CDrawRect rect(Rect(0, 0, 200, 100), kShapeRectangle);
    rect.m_props.m_penWidthX = 10;
    // The clearance is 5 + 10 / 2 = 10. A band starting at x 9 reaches into it, while one starting
    // at 11 stays clear by a single unit.
    EXPECT_TRUE(rect.Intersects(Rect(9, 40, 50, 60)));
    EXPECT_FALSE(rect.Intersects(Rect(11, 40, 50, 60)));
    EXPECT_FALSE(rect.Intersects(Rect(50, 60, 11, 40)));  // inverted band
    CDrawRect ellipse(Rect(0, 0, 200, 100), kShapeEllipse);
    ellipse.m_props.m_penWidthX = 10;
    EXPECT_TRUE(ellipse.Intersects(Rect(3, 40, 20, 60)));
    // The inner ellipse runs from 10 to 190 and from 10 to 90. The corner (12, 45) is 88 of 90 and
    // 5 of 40 units from the centre, which gives 0.956 + 0.016, below 1 and so inside. The corner
    // narrows quickly away from the middle height, which is why this band is lower than the one
    // for the rectangle.
    EXPECT_FALSE(ellipse.Intersects(Rect(12, 45, 20, 55)));
}

TEST(DrawRectTest, LineAndRoundRectIntersection)
{
    // Only what meets the box grown by 5 is looked at; then the band of 2 * (2 + 5) + 10 = 24 decides.
    CDrawRect flat(Rect(0, 0, 200, 9), kShapeLine);
    // The grown box ends at y 14. A band from y 10 is therefore examined and meets the line, while
    // one from y 15 is rejected at once, although the line's own band would reach it.
    EXPECT_TRUE(flat.Intersects(Rect(100, 10, 110, 12)));
    EXPECT_FALSE(flat.Intersects(Rect(100, 15, 110, 20)));
    CDrawRect steep(Rect(0, 0, 100, 200), kShapeLine);  // through (7, 15)
    // At the height of this clip the centre of the line is near x 7, and 24 to the right of it is
    // 31, so a clip starting at 25 is met. The one starting at 90 lies in the box but far from the
    // line.
    EXPECT_TRUE(steep.Intersects(Rect(25, 10, 30, 20)));
    EXPECT_FALSE(steep.Intersects(Rect(90, 10, 100, 20)));
    CDrawRect dot(Rect(50, 50, 50, 50), kShapeLine);  // no band can be made
    EXPECT_FALSE(dot.Intersects(Rect(40, 40, 60, 60)));

    CDrawRect round(Rect(0, 0, 200, 100), kShapeRoundRect);
    EXPECT_TRUE(round.Intersects(Rect(90, 40, 110, 60)));
    // The corner of the grown box is a quarter ellipse of radius 20 around (15, 15). The clip's
    // nearest point is about (-2, -2), some 24 units away, so the clip lies wholly in the cut-off
    // corner.
    EXPECT_FALSE(round.Intersects(Rect(-5, -5, -2, -2)));  // in the grown box, but off the rounded corner
}

// A shape of the kind with random corners within reach of each other, pens, fill and roundness, and the
// area its own test is meant to give: what the hit margin of 5 and the pen make of its outline.
struct RandomShape {
    // The upTo argument yields a random number from 0 to its limit, both included. Subtracting
    // reach from a number up to twice reach gives an offset to either side, so the corners come in
    // any order and may coincide.
    template <typename UpTo>
    RandomShape(UpTo& upTo, int kind, int reach)
        : from(upTo(2000) - 1000, upTo(2000) - 1000),
          to(from.x + upTo(2 * reach) - reach, from.y + upTo(2 * reach) - reach),
          shape(Rect(from, to), kind),
          g(Rect(from, to).Normalized().Inflated(5, 5))
    {
        // Widths of 0 are included, and the roundness may be far larger than a small box. These
        // are the extremes where the shortcut answers of the shape could differ from its area.
        shape.m_props.m_penWidthX = upTo(12);
        shape.m_props.m_penWidthY = upTo(12);
        shape.m_props.m_fillOn = upTo(1) == 1;
        shape.m_roundness = Point(upTo(300), upTo(300));
        if (kind == kShapeRoundRect) {
            area = Region::FromRoundRect(g, Size(shape.m_roundness.x, shape.m_roundness.y));
        } else if (kind == kShapeEllipse) {
            area = Region::FromEllipse(g);
        } else {
            // The band reaches this far to each side of the line. With both pen widths at 2 it is
            // 24.
            const int w = shape.m_props.m_penWidthX + shape.m_props.m_penWidthY + 20;
            // A nearly horizontal line is widened up and down, the others sideways. Widening a
            // horizontal line sideways would put all four points at one height and give no area.
            // That still happens to short ones: 5 across and 0 down is not flat by this test, so
            // its area is empty.
            const bool flat = std::abs(to.x - from.x) > 9 && std::abs(to.y - from.y) < 10;
            area = Region::FromPolygon(flat ? std::vector<Point>{{to.x, to.y + w}, {from.x, from.y + w},
                                                                 {from.x, from.y - w}, {to.x, to.y - w}}
                                            : std::vector<Point>{{to.x - w, to.y}, {from.x - w, from.y},
                                                                 {from.x + w, from.y}, {to.x + w, to.y}});
        }
    }

    // Members are initialised in the order declared here: to needs from, shape and g need both,
    // and the constructor body needs shape and g. Moving a field would make one read another
    // before it is set.
    Point from;
    Point to;
    CDrawRect shape;
    // The normalised box grown by 5, which a clip has to meet before the area matters at all.
    Rect g;
    // May be empty, as for a short horizontal line, and then no clip meets the shape.
    Region area;
};

// The whole sheet's paint asks every shape whether a clip holding all of it meets it. The answer must be
// the one the shape's area gives (the area is not empty), whatever the size, pen and fill.
TEST(DrawRectTest, AClipHoldingAllOfAShapeMeetsItExactlyWhenItsAreaIsNotEmpty)
{
    // The fixed seed makes a failure repeatable with the same standard library. Another library
    // may draw different numbers, because the distribution's algorithm is not laid down by the
    // standard.
    std::mt19937 random(20261219);
    const auto upTo = [&random](int limit) { return std::uniform_int_distribution<int>(0, limit)(random); };
    const int shapes[] = {kShapeRoundRect, kShapeEllipse, kShapeLine};
    int empty = 0;
    for (int i = 0; i < 900; ++i) {
        // The remainder of i picks the kind and the remainder of i / 3 the reach, so nine turns go
        // through each pairing once and 900 turns give 100 of each. Small reaches provide thin and
        // empty shapes, large ones ordinary shapes.
        const int reach = (i / 3) % 3 == 0 ? 12 : (i / 3) % 3 == 1 ? 60 : 1500;
        RandomShape made(upTo, shapes[i % 3], reach);
        const Point from = made.from;
        const Point to = made.to;
        CDrawRect& shape = made.shape;
        const Rect g = made.g;
        const Region& area = made.area;
        empty += area.IsEmpty() ? 1 : 0;
        SCOPED_TRACE(testing::Message() << "shape " << shapes[i % 3] << " from " << from.x << "," << from.y
                                        << " to " << to.x << "," << to.y);
        // A line's band sticks out of the grown box, so the clip has to hold both. An empty area
        // contributes no bounds, and the grown box is used alone.
        const Rect bounds = area.IsEmpty() ? g : Rect::Union(area.Bounds(), g);
        // The large clip lies far outside any coordinate made here. The other two are the tight
        // fit and one unit more, where a wrong comparison at the edge would show.
        for (const Rect& clip : {Rect(-10000, -10000, 10000, 10000), bounds, bounds.Inflated(1, 1)}) {
            // A hollow ellipse is not met by a rectangle within its inner outline (which a thin box
            // turns inside out).
            const int clearance = 5 + shape.m_props.m_penWidthX / 2;
            // With a pen width of 12 the clearance is 11, and a box from 0 to 12 shrinks to one
            // from 11 to 1. Even a clip around everything can count as within such an outline, so
            // the expectation has to take this in.
            const bool withinHollow = shapes[i % 3] == kShapeEllipse && !shape.m_props.m_fillOn &&
                                      PtsInEllipse(clip, Rect(from, to).Normalized().Inflated(-clearance, -clearance));
            EXPECT_EQ(shape.Intersects(clip), !withinHollow && !area.IsEmpty());
        }
    }
    // Guards the test itself: if no random shape were without an area, the half of the claim about
    // empty areas would pass untested.
    EXPECT_GT(empty, 0) << "the table holds shapes without an area";
}

// A repaint's clip cuts through shapes; what meets it is decided without the shape's area where that is
// certain, and must be what the area gives.
TEST(DrawRectTest, AClipCuttingThroughAShapeMeetsItExactlyWhereItsAreaDoes)
{
    std::mt19937 random(20261220);
    const auto upTo = [&random](int limit) { return std::uniform_int_distribution<int>(0, limit)(random); };
    const int shapes[] = {kShapeRoundRect, kShapeEllipse, kShapeLine};
    int met = 0;
    int missed = 0;
    for (int i = 0; i < 600; ++i) {
        const int reach = (i / 3) % 3 == 0 ? 12 : (i / 3) % 3 == 1 ? 80 : 600;
        RandomShape made(upTo, shapes[i % 3], reach);
        const Point from = made.from;
        const Point to = made.to;
        CDrawRect& shape = made.shape;
        const Rect g = made.g;
        const Region& area = made.area;
        const int clearance = 5 + shape.m_props.m_penWidthX / 2;
        const Rect inner = Rect(from, to).Normalized().Inflated(-clearance, -clearance);
        for (int k = 0; k < 12; ++k) {
            // The corner is placed from 20 before the grown box to 20 beyond it, so clips fall
            // outside, across the edge and inside. The clip is at least one unit wide and high, as
            // an empty one would say nothing.
            const Point corner(g.left + upTo(g.Width() + 40) - 20, g.top + upTo(g.Height() + 40) - 20);
            const Rect clip(corner, corner + Point(upTo(reach) + 1, upTo(reach) + 1));
            SCOPED_TRACE(testing::Message() << "shape " << shapes[i % 3] << " from " << from.x << "," << from.y
                                            << " to " << to.x << "," << to.y << ", clip " << clip.left << ","
                                            << clip.top << "," << clip.right << "," << clip.bottom);
            const bool withinHollow =
                shapes[i % 3] == kShapeEllipse && !shape.m_props.m_fillOn && PtsInEllipse(clip, inner);
            // The box check comes first and cannot be left to the area. A line's band extends
            // beyond the grown box, and a clip that touches only that part must not count as met.
            const bool expected = clip.Intersects(g) && !withinHollow && !area.IsEmpty() && area.Meets(clip);
            EXPECT_EQ(shape.Intersects(clip), expected);
            (expected ? met : missed) += 1;
        }
    }
    // Of 7200 clips more than 1000 must fall on each side. Otherwise a shape that gave one
    // constant answer might differ from the expectation too rarely to be noticed.
    EXPECT_GT(met, 1000);
    EXPECT_GT(missed, 1000);
}

// Positions are shown normalised and in tenths of the stored units, so 110 appears as 11.0 and a
// roundness of 45 by 5 as 4.5 and 0.5.
TEST(DrawRectTest, StatusTexts)
{
    CDrawRect rect(Rect(110, 70, 10, 20), kShapeRectangle);
    EXPECT_EQ(rect.GetStatusText(), "[1.0   2.0   11.0   7.0]");
    CDrawRect round(Rect(10, 20, 110, 70), kShapeRoundRect);
    round.m_roundness = Point(45, 5);
    EXPECT_EQ(round.GetStatusText(), "[1.0   2.0   11.0   7.0]    (4.5   0.5)");
    CDrawRect arc(Rect(10, 20, 110, 70), kShapeArc);
    arc.m_arcVector1 = Point(40, 0);
    arc.m_arcVector2 = Point(0, -40);
    EXPECT_EQ(arc.GetStatusText(), "[1.0   2.0   11.0   7.0]    <" + GetAngle(Point(), Point(40, 0)) + "   " +
                                       GetAngle(Point(), Point(0, -40)) + ">");
    // Y grows downwards, so a vector of (0, -40) points up and reads as 90 degrees. This fixed
    // value backs the line above, which takes its expected angles from the same function as the
    // code under test.
    EXPECT_EQ(GetAngle(Point(), Point(0, -40)), "90.0");
}

TEST(DrawRectTest, BoundRectOfASelectedArcHoldsItsHandles)
{
    CDrawRect arc(Rect(0, 0, 100, 50), kShapeArc);
    arc.m_arcVector1 = Point(0, -80);
    arc.m_arcVector2 = Point(90, 10);
    EXPECT_EQ(arc.GetBoundRect(), Rect(0, 0, 100, 50));
    arc.Select(true);
    // The centre is (50, 25), so the handles are at (50, -55) and (140, 35). The right edge is 141
    // because it is exclusive and must still hold the point at 140. Without selection the handles
    // are not shown and the box alone is enough.
    EXPECT_EQ(arc.GetBoundRect(), Rect(0, -55, 141, 50));
    CDrawRect rect(Rect(0, 0, 100, 50), kShapeRectangle);
    rect.Select(true);
    EXPECT_EQ(rect.GetBoundRect(), Rect(0, 0, 100, 50));
}

TEST(DrawRectTest, FontSettersRefuseEmptyValues)
{
    CDrawRect obj(Rect(0, 0, 10, 10), kShapeRectangle);
    EXPECT_FALSE(obj.SetFontSize(0));
    // A negative size once went into the record, whose reader then dropped the whole font.
    EXPECT_FALSE(obj.SetFontSize(-10));
    EXPECT_FALSE(obj.SetFontFaceName(QString()));
    // A refused value must leave the whole font as it was, not just return false.
    EXPECT_EQ(*obj.GetFont(), EFont());
    EXPECT_TRUE(obj.SetFontSize(140));
    EXPECT_TRUE(obj.SetFontFaceName(QStringLiteral("Courier New")));
    EXPECT_TRUE(obj.SetFontBold(true));
    EXPECT_TRUE(obj.SetFontItalic(true));
    EXPECT_TRUE(obj.SetFontUnderline(true));
    EXPECT_TRUE(obj.SetFontColor(Rgb(1, 2, 3)));
    EXPECT_EQ(*obj.GetFont(), (EFont{QStringLiteral("Courier New"), 140, true, true, true, Rgb(1, 2, 3)}));
    // The value comes back as given and is not wrapped into a smaller range.
    obj.SetTurns(5);
    EXPECT_EQ(obj.GetTurns(), 5);
}

// Gives a pointer into the recorder's list, or null if there was no such call. It is to be used
// before the recorder is cleared or goes out of scope.
const RecordedCall* FirstCall(const RecordingDc& dc, DcCall call)
{
    for (const RecordedCall& c : dc.Calls()) {
        if (c.call == call)
            return &c;
    }
    return nullptr;
}

TEST(DrawRectTest, DrawSelectsThePropertiesPenAndBrush)
{
    const Pen dashed = Pen::Geometric(PenStyle::Dash, 4, Rgb(200, 0, 0), PenCap::Square, PenJoin::Mitre);
    struct Row {
        const char* name;
        int shape;
        int lineStyle;
        bool lineOn;
        bool fillOn;
        DcCall call;
        Rect box;
        Pen pen;
        Brush brush;
    };
    const Rect b(100, 80, 0, 0);
    // The stored box is inverted in all rows. Rectangle, rounded rectangle and ellipse are drawn
    // on the normalised box, the rounded one extended by one to the right and below, while the
    // chord passes the box on as stored. Line styles 1 and 2 become dash and dot. A line that is
    // off gives a null pen and a fill that is off a hollow brush, although the hatch brush is set
    // for all rows.
    const Row rows[] = {
        {"dashed filled rectangle", kShapeRectangle, 1, true, true, DcCall::Rectangle, {0, 0, 100, 80}, dashed,
         Brush::HatchBrush(HatchStyle::DiagonalCross, Rgb(0, 255, 0))},
        {"roundrect reaches one further", kShapeRoundRect, 1, true, false, DcCall::RoundRect, {0, 0, 101, 81},
         dashed, Brush::HollowBrush()},
        {"ellipse with the line off", kShapeEllipse, 1, false, true, DcCall::Ellipse, {0, 0, 100, 80},
         Pen::NullPen(), Brush::HatchBrush(HatchStyle::DiagonalCross, Rgb(0, 255, 0))},
        {"chord over the stored box", kShapeChord, 2, true, false, DcCall::Chord, b,
         Pen::Geometric(PenStyle::Dot, 4, Rgb(200, 0, 0), PenCap::Square, PenJoin::Mitre), Brush::HollowBrush()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CDrawRect obj(b, row.shape);
        obj.m_props.m_penStyle = row.lineStyle;
        obj.m_props.m_penWidthX = 4;
        obj.m_props.m_penColor = Rgb(200, 0, 0);
        obj.m_props.m_lineOn = row.lineOn;
        obj.m_props.m_fillOn = row.fillOn;
        obj.m_props.m_fillColor = Rgb(0, 255, 0);
        obj.m_props.m_brushStyle = ObjProps::kBrushHatched;
        obj.m_props.m_brushHatch = 5;
        RecordingDc dc;
        // Taken before drawing and compared afterwards, since Draw selects its own pen and brush
        // and has to put the previous ones back for whatever is drawn next.
        const DeviceState before = dc.State();
        obj.Draw(&dc);
        const RecordedCall* call = FirstCall(dc, row.call);
        ASSERT_NE(call, nullptr);
        EXPECT_EQ(call->box, row.box);
        EXPECT_EQ(call->state.pen, row.pen);
        EXPECT_EQ(call->state.brush, row.brush);
        EXPECT_EQ(dc.State(), before);
    }
}

TEST(DrawRectTest, LineIsDrawnSolidWhateverItsArrowKind)
{
    CDrawRect line(Rect(10, 10, 200, 100), kShapeLine);
    // For a line, values from 5 upwards choose an arrow kind and not a dash pattern, so neither
    // the shaft nor the head may come out broken.
    line.m_props.m_penStyle = 7;
    RecordingDc dc;
    line.Draw(&dc);
    ASSERT_FALSE(dc.Calls().empty());
    for (const RecordedCall& call : dc.Calls()) {
        // A call with a null pen draws no outline, so its style says nothing about the line.
        if (call.state.pen.style != PenStyle::Null) {
            EXPECT_EQ(call.state.pen.style, PenStyle::Solid) << call.ToString().toStdString();
        }
    }
}

TEST(DrawRectTest, SelectedArcDrawsGuidesFirst)
{
    CDrawRect pie(Rect(0, 0, 100, 60), kShapePie);
    pie.m_props.m_fillOn = true;
    pie.m_props.m_fillColor = Rgb(0, 0, 255);
    RecordingDc dc;
    pie.Draw(&dc);
    ASSERT_EQ(dc.Calls().size(), 1u);
    EXPECT_EQ(dc.Calls()[0].call, DcCall::Pie);
    // The centre (50, 30) plus the default vectors (-40, 40) and (-40, -40) gives these two
    // points.
    EXPECT_EQ(dc.Calls()[0].points, (std::vector<Point>{{10, 70}, {10, -10}}));

    // Clearing drops the call of the unselected drawing, so that the list below shows the selected
    // one alone.
    dc.Clear();
    pie.Select(true);
    pie.Draw(&dc);
    std::vector<DcCall> calls;
    for (const RecordedCall& call : dc.Calls())
        calls.push_back(call.call);
    // The pie comes last, so its fill covers the guides where they overlap. Drawn the other way
    // round, the guides would run across the shape.
    EXPECT_EQ(calls, (std::vector<DcCall>{DcCall::Rectangle, DcCall::Line, DcCall::Line, DcCall::Ellipse,
                                          DcCall::Pie}));
    const Pen grey = Pen::Simple(PenStyle::Solid, 0, Rgb(200, 200, 200));
    // Written as i + 1 < size, so that an empty list gives no turns, where size - 1 would wrap
    // around to a huge unsigned number.
    for (size_t i = 0; i + 1 < dc.Calls().size(); ++i) {
        EXPECT_EQ(dc.Calls()[i].state.pen, grey);
        EXPECT_EQ(dc.Calls()[i].state.brush, Brush::HollowBrush());
    }
    EXPECT_EQ(dc.Calls().back().state.brush, Brush::SolidBrush(Rgb(0, 0, 255)));
}

TEST(DrawRectTest, PropertiesWithoutABrushOrPenDrawNothing)
{
    // The plus sign turns each lambda into a plain function pointer. Lambdas have distinct types,
    // and without a common one the braces could not form a list to loop over.
    for (auto spoil : {+[](ObjProps& p) { p.m_brushStyle = 7; }, +[](ObjProps& p) {
                           p.m_brushStyle = ObjProps::kBrushHatched;
                           p.m_brushHatch = 6;
                       },
                       +[](ObjProps& p) { p.m_penWidthX = -1; }}) {
        CDrawRect obj(Rect(0, 0, 100, 60), kShapeRectangle);
        // With text present the test also shows that drawing stops altogether, and does not skip
        // the outline and go on to the text.
        obj.m_text = QStringLiteral("x");
        spoil(obj.m_props);
        testsupport::ScopedLogCapture log;
        RecordingDc dc;
        obj.Draw(&dc);
        EXPECT_TRUE(dc.Calls().empty());
        // One entry per drawing attempt: the failure is reported, but not once for each step that
        // could not be done.
        EXPECT_EQ(log.Entries().size(), 1u);
    }
}

// Pixels of the colour inside the logical box; with a tolerance, those within it on every channel
// (text is smoothed).
int CountPixels(const DeviceContext& dc, const Rect& logical, ColorRef color, int tolerance = 0)
{
    // The device context must be one with a bitmap behind it, since the pointer is used without a
    // check.
    const QImage& image = *dc.Pixels();
    const Rect box = dc.ToDevice(logical).Normalized();
    int count = 0;
    // The box is cut to the image, because pixelColor must not be asked for coordinates outside
    // it. Right and bottom are exclusive, and a box wholly outside counts 0.
    for (int y = std::max(box.top, 0); y < std::min(box.bottom, image.height()); ++y) {
        for (int x = std::max(box.left, 0); x < std::min(box.right, image.width()); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (std::abs(pixel.red() - int(RedOf(color))) <= tolerance &&
                std::abs(pixel.green() - int(GreenOf(color))) <= tolerance &&
                std::abs(pixel.blue() - int(BlueOf(color))) <= tolerance)
                ++count;
        }
    }
    return count;
}

TEST(DrawRectTest, EveryShapePaintedOnABitmap)
{
    // Two document units to a pixel; cells of 320 x 240 units, shapes inset by 40.
    constexpr int kCell = 320;
    constexpr int kRow = 240;
    // Six columns and five rows give 960 by 600 pixels.
    const std::unique_ptr<PainterDc> dc = PainterDc::CreateMemory(Size(6 * kCell / 2, 5 * kRow / 2));
    ASSERT_NE(dc, nullptr);
    // In the GDI model the extents take effect only in a scalable map mode, so the mode is set
    // before them. A window of 2 on a viewport of 1 then halves all coordinates.
    dc->SetMapMode(MapMode::Anisotropic);
    dc->SetWindowExtent(Size(2, 2));
    dc->SetViewportExtent(Size(1, 1));
    const ColorRef ink = Rgb(0, 0, 160);
    const ColorRef fill = Rgb(255, 230, 120);
    // Each box is 240 by 160 units. Column 1 in row 2, for example, gives 360, 520, 600, 680.
    const auto cellBox = [](int column, int row) {
        return Rect(column * kCell + 40, row * kRow + 40, (column + 1) * kCell - 40, (row + 1) * kRow - 40);
    };
    // Takes the common base class so that boxes and polygons share it. Hatching is switched on
    // here for all, and shapes meant to go without it switch it off after this call.
    const auto style = [&](CDrawObj& obj, int hatchType, bool fillOn) {
        obj.m_props.m_penColor = ink;
        obj.m_props.m_penWidthX = obj.m_props.m_penWidthY = 4;
        obj.m_props.m_fillOn = fillOn;
        obj.m_props.m_fillColor = fill;
        obj.m_props.m_hatchOn = true;
        obj.m_props.m_hatchType = hatchType;
    };

    // Row 0: every box shape with hatching (the arc has none), each with another hatch type.
    const int boxShapes[] = {kShapeRectangle, kShapeRoundRect, kShapeEllipse, kShapeChord, kShapePie, kShapeArc};
    // Kept until the end, because the pixel checks read the positions and the fill setting of
    // these objects.
    std::vector<std::unique_ptr<CDrawRect>> boxes;
    for (int i = 0; i < 6; ++i) {
        auto obj = std::make_unique<CDrawRect>(cellBox(i, 0), boxShapes[i]);
        style(*obj, i, i % 2 == 0);
        obj->m_arcVector1 = Point(-60, 60);
        obj->m_arcVector2 = Point(60, -20);
        // The vectors set above are about 85 and 63 units long. Half the smaller side is 80, so
        // both are brought to a length of 72 before drawing.
        obj->Normalize();
        obj->Draw(dc.get());
        boxes.push_back(std::move(obj));
    }
    // Row 1: the poly shapes with hatching and styles, a turned inner text, a hatched brush and a
    // selected chord with its guides.
    const Rect c0 = cellBox(0, 1);
    CDrawPoly polygon;
    polygon.m_shape = kShapePolygon;
    for (Point p : {c0.TopLeft(), Point(c0.right, c0.top + 40), Point(c0.left + 120, c0.bottom)})
        polygon.AddPoint(p);
    style(polygon, 4, true);
    polygon.m_props.m_penStyle = 1;
    polygon.Draw(dc.get());

    const Rect c1 = cellBox(1, 1);
    CDrawPoly polyline;
    polyline.m_shape = kShapePolyline;
    for (Point p : {c1.TopLeft(), Point(c1.right, c1.top), Point(c1.left, c1.bottom), c1.BottomRight()})
        polyline.AddPoint(p);
    style(polyline, 0, false);
    polyline.m_props.m_penStyle = 5;
    polyline.Draw(dc.get());

    const Rect c2 = cellBox(2, 1);
    CDrawPoly bezier;
    bezier.m_shape = kShapeBezier;
    for (Point p : {Point(c2.left, c2.bottom), c2.TopLeft(), c2.BottomRight(), Point(c2.right, c2.top)})
        bezier.AddPoint(p);
    style(bezier, 0, false);
    bezier.m_props.m_penStyle = 3;
    bezier.Draw(dc.get());
    // Drawn after the curve, so that the handles lie on top of it.
    bezier.DrawTracker(dc.get(), kTrackerSelected);

    CDrawRect text(cellBox(3, 1), kShapeRectangle);
    style(text, 0, false);
    text.m_props.m_hatchOn = false;
    text.m_props.m_penStyle = 2;
    text.m_text = QStringLiteral("Inner\ntext");
    text.m_font.m_size = 60;
    text.m_font.m_color = Rgb(200, 0, 0);
    text.Draw(dc.get());

    CDrawRect brushed(cellBox(4, 1), kShapeEllipse);
    style(brushed, 0, true);
    brushed.m_props.m_hatchOn = false;
    brushed.m_props.m_brushStyle = ObjProps::kBrushHatched;
    brushed.m_props.m_brushHatch = 5;
    brushed.Draw(dc.get());

    CDrawRect selected(cellBox(5, 1), kShapeChord);
    style(selected, 1, true);
    selected.Select(true);
    selected.Draw(dc.get());
    selected.DrawTracker(dc.get(), kTrackerSelected);

    // Rows 2 to 4: the lines with every arrow kind 5..11 and the polylines with theirs (5, 6, 10).
    std::vector<std::unique_ptr<CDrawObj>> arrows;
    for (int kind = 5; kind <= 11; ++kind) {
        const int i = kind - 5;
        // Seven kinds fill row 2 with the first six and put the seventh, kind 11, in column 0 of
        // row 3.
        const Rect cell = cellBox(i % 6, 2 + i / 6);
        // The corners are swapped so that the line ends at the top left of its cell. The check of
        // the arrow head near the end of the test looks for the tip there.
        auto line = std::make_unique<CDrawRect>(Rect(cell.right, cell.bottom, cell.left, cell.top), kShapeLine);
        style(*line, 0, false);
        line->m_props.m_penStyle = kind;
        line->Draw(dc.get());
        arrows.push_back(std::move(line));
    }
    // Column 0 of this row is taken by the last of the single lines.
    int column = 1;
    for (int kind : {5, 6, 10}) {
        const Rect cell = cellBox(column++, 3);
        auto arrow = std::make_unique<CDrawPoly>();
        arrow->m_shape = kShapePolyline;
        for (Point p : {cell.TopLeft(), Point(cell.right, cell.top), Point(cell.left, cell.bottom),
                        Point(cell.right, cell.top + 100)})
            arrow->AddPoint(p);
        style(*arrow, 0, false);
        arrow->m_props.m_penStyle = kind;
        arrow->Draw(dc.get());
        arrows.push_back(std::move(arrow));
    }
    // Row 4: the pen styles on hollow rectangles, without hatching.
    for (int penStyle = 0; penStyle <= 4; ++penStyle) {
        CDrawRect rect(cellBox(penStyle, 4), kShapeRectangle);
        style(rect, 0, false);
        rect.m_props.m_hatchOn = false;
        rect.m_props.m_penStyle = penStyle;
        rect.Draw(dc.get());
    }

    // And a rounded rectangle whose text is turned a quarter.
    CDrawRect turned(cellBox(5, 4), kShapeRoundRect);
    style(turned, 0, false);
    turned.m_props.m_hatchOn = false;
    turned.m_text = QStringLiteral("Turned");
    turned.m_font.m_color = Rgb(0, 128, 0);
    turned.SetTurns(2);
    turned.Draw(dc.get());

    const QString path = testsupport::ArtifactDir() + QStringLiteral("/box-and-poly-shapes.png");
    // The picture is stored before any pixel is counted, so that it is there to look at when one
    // of the checks below fails.
    ASSERT_TRUE(dc->Pixels()->save(path));

    // Hatching lies inside each shape, in the line colour, over its fill where it has one.
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        // Shrinking leaves 120 by 80 units, or 60 by 40 pixels, well away from the outline. Ink
        // found there can only come from the hatching.
        const Rect middle = boxes[i]->GetPosition().Inflated(-60, -40);
        EXPECT_GT(CountPixels(*dc, middle, ink), 20);
        if (boxes[i]->m_props.m_fillOn) {
            EXPECT_GT(CountPixels(*dc, middle, fill), 200);
        }
    }
    // Nothing outside the curves.
    const Rect ellipse = boxes[2]->GetPosition();
    // The inner corner of this square is 100 of 120 and 60 of 80 units from the centre, which
    // gives 0.69 + 0.56, more than 1, so the whole square is outside the ellipse.
    EXPECT_EQ(CountPixels(*dc, Rect(ellipse.left, ellipse.top, ellipse.left + 20, ellipse.top + 20), ink), 0);
    EXPECT_EQ(CountPixels(*dc, Rect(ellipse.left, ellipse.top, ellipse.left + 20, ellipse.top + 20), fill), 0);
    // The polygon's hatching and the filled part of the hatched brush.
    EXPECT_GT(CountPixels(*dc, Rect(c0.left + 60, c0.top + 30, c0.left + 140, c0.top + 70), ink), 20);
    EXPECT_GT(CountPixels(*dc, brushed.GetPosition().Inflated(-60, -40), fill), 20);
    // The inner text is drawn in its font colour.
    EXPECT_GT(CountPixels(*dc, text.GetPosition(), Rgb(200, 0, 0), 60), 20);
    // Smoothed glyph edges blend with the background, so pixels up to 60 away on each channel are
    // counted as text.
    EXPECT_GT(CountPixels(*dc, turned.GetPosition(), Rgb(0, 128, 0), 60), 20);
    // A filled arrow head is wider than its line: ink on both sides of a kind 5 line near its tip.
    const Rect tip = cellBox(0, 2);
    EXPECT_GT(CountPixels(*dc, Rect(tip.left, tip.top, tip.left + 20, tip.top + 20), ink), 15);
}

} // namespace
