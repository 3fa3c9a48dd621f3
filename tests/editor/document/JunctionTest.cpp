/*
 * Checks a wire junction from four sides: its box and text record, its drawing, its place in a
 * document, and its reading from damaged text. Records travel a round trip, written through
 * WriteToString and read back by ReadObjectsFromString, so the tests compare boxes and lines
 * instead of private state. Drawing goes to a recording context whose calls are inspected
 * afterwards.
 */
#include "editor/document/KJunction.h"

#include "common/StringStorage.h"
#include "editor/document/drawdoc.h"
#include "editor/document/drawrect.h"
#include "platform/gdi/RecordingDc.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Splitting a text that ends in a line end leaves one empty last element. Taking it off both
// checks that ending and leaves just the record's lines.
QStringList RecordLines(CDrawObj& object)
{
    KStringStringWrite writer;
    EXPECT_TRUE(object.WriteToString(writer));
    QStringList lines = writer.GetString().split('\n');
    EXPECT_EQ(lines.takeLast(), QString()) << "every line ends with a line end";
    return lines;
}

TEST(JunctionTest, BoxRecordAndReadingBack)
{
    KJunction junction(Point(500, 300));
    EXPECT_EQ(junction.m_kind, kKindJunction);
    // The box reaches 20 units from the centre on each side: 500 - 20 = 480 and 300 + 20 = 320.
    EXPECT_EQ(junction.GetPosition(), Rect(480, 280, 520, 320));
    EXPECT_FALSE(junction.IsSelected());
    EXPECT_EQ(junction.GetHandleCount(), 0);
    EXPECT_EQ(RecordLines(junction), QStringList({"<junction>", "500", "300"}));

    CDrawDoc doc;
    // join puts line ends only between lines, so the last one has to be added again.
    doc.GetObjects().ReadObjectsFromString(RecordLines(junction).join('\n') + '\n');
    ASSERT_EQ(doc.GetObjects().size(), 1u);
    CDrawObj* read = doc.GetObjects()[0];
    ASSERT_NE(dynamic_cast<KJunction*>(read), nullptr);
    EXPECT_EQ(read->GetPosition(), junction.GetPosition());
    EXPECT_EQ(read->m_pDocument, &doc);
    EXPECT_EQ(RecordLines(*read), RecordLines(junction));

    // Without a point the box stays empty; it is not a 40-unit box around the origin.
    KJunction empty;
    EXPECT_EQ(empty.m_kind, kKindJunction);
    EXPECT_EQ(empty.GetPosition(), Rect());
}

TEST(JunctionTest, MovedJunctionWritesItsNewCentre)
{
    KJunction junction(Point(500, 300));
    junction.Offset(Size(10, -5));
    EXPECT_EQ(RecordLines(junction), QStringList({"<junction>", "510", "295"}));
}

// The dot is an ellipse on an off-centre box in the context's own pen; only the brush says whether the
// painting view has it selected.
TEST(JunctionTest, DrawsOneDotRedWhenSelected)
{
    for (const bool selected : {false, true}) {
        SCOPED_TRACE(selected ? "selected" : "not selected");
        KJunction junction(Point(500, 300));
        RecordingDc dc;
        // A pen unlike a plain black one shows that Render leaves the context's pen selected.
        const Pen pen = Pen::Simple(PenStyle::Dash, 3, Rgb(0, 0, 255));
        dc.SelectPen(pen);
        const Brush before = dc.CurrentBrush();
        junction.Render(&dc, selected);
        ASSERT_EQ(dc.Calls().size(), 1u);
        const RecordedCall& call = dc.Calls()[0];
        EXPECT_EQ(call.call, DcCall::Ellipse);
        // Around (500, 300) the ellipse reaches 7 left and 8 right, 7 up and 6 down, so it is far
        // smaller than the 40-unit box of GetPosition.
        EXPECT_EQ(call.box, Rect(493, 293, 508, 306));
        EXPECT_EQ(call.state.brush, Brush::SolidBrush(selected ? Rgb(255, 0, 0) : Rgb(0, 0, 0)));
        EXPECT_EQ(call.state.pen, pen);
        EXPECT_EQ(dc.CurrentBrush(), before) << "the brush is put back";
        EXPECT_FALSE(junction.IsSelected()) << "the view's state is not kept";

        dc.Clear();
        junction.DrawTracker(&dc, kTrackerActive);
        EXPECT_TRUE(dc.Calls().empty()) << "no handles";
    }
}

TEST(JunctionTest, AddJunctionPutsItOnTheLayerUnrecorded)
{
    CDrawDoc doc;
    doc.OnNewDocument();
    CDrawRect* lower = doc.AddRect(Point(0, 0), CDrawDoc::kLowerLayer, kShapeRectangle);
    KJunction* upper = doc.AddJunction(Point(40, 60), CDrawDoc::kUpperLayer);
    // Added last but on the lower layer, it must land before the upper junction and after the
    // rectangle already on its layer.
    KJunction* below = doc.AddJunction(Point(-40, 60), CDrawDoc::kLowerLayer);
    ASSERT_EQ(doc.GetObjects().size(), 3u);
    EXPECT_EQ(doc.GetObjects()[0], lower);
    EXPECT_EQ(doc.GetObjects()[1], below);
    EXPECT_EQ(doc.GetObjects()[2], upper);
    EXPECT_EQ(upper->GetCenter(), Point(40, 60));
    EXPECT_EQ(upper->m_pDocument, &doc);
    EXPECT_FALSE(doc.IsModified());
}

// Cut short, or with lines that hold no numbers, a junction costs no more than itself and the record
// after it; coordinates out of range are brought in like every other record's.
TEST(JunctionTest, DamagedRecordsCostAtMostTheNextRecord)
{
    struct Row {
        const char* name;
        QString text;
        std::vector<Rect> boxes;
    };
    CDrawRect box(Rect(0, 0, 10, 10), kShapeRectangle);
    KStringStringWrite writer;
    box.WriteToString(writer);
    const QString rect = writer.GetString();
    // In the first row the junction takes 5 as x and finds the rectangle's tag where y belongs, so
    // of two rectangles one survives. Lines without numbers count as 0, giving the box around the
    // origin. The last row's values do not fit in 32 bits and end at the limit, not wrapped round.
    const Row rows[] = {
        {"no y", "<junction>\n5\n" + rect + rect, {Rect(0, 0, 10, 10)}},
        {"nothing behind the tag", "<junction>\n", {}},
        {"no numbers", "<junction>\nx\ny\n" + rect, {Rect(-20, -20, 20, 20), Rect(0, 0, 10, 10)}},
        {"beyond the coordinate limit", "<junction>\n99999999999\n-99999999999\n",
         {Rect(kCoordinateLimit - 20, -kCoordinateLimit - 20, kCoordinateLimit + 20, -kCoordinateLimit + 20)}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CDrawDoc doc;
        testsupport::ScopedLogCapture log;
        doc.GetObjects().ReadObjectsFromString(row.text);
        std::vector<Rect> boxes;
        for (const CDrawObj* object : doc.GetObjects())
            boxes.push_back(object->GetPosition());
        EXPECT_EQ(boxes, row.boxes);
    }
}

} // namespace
