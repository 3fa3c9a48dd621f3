/*
 * Exercises CSpoj wires first on their own and then inside a CDrawDoc. Wires are built from point
 * lists, edited through handles, moves and flips, and compared by their points and boxes. Drawing
 * is checked through the calls a recording device context collects, and storage by writing a
 * record, reading it back and comparing the text. The later tests put wires through undo, a
 * whole-drawing round trip and damaged input.
 */
#include "editor/document/CSpoj.h"

#include "common/StringStorage.h"
#include "editor/document/drawdoc.h"
#include "platform/gdi/RecordingDc.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using Points = std::vector<Point>;

// The constructor gets only a start box at the first point; the points themselves, the first
// included, come from AddPoint. The list must not be empty, since front() is read before the loop.
std::unique_ptr<CSpoj> MakeWire(const Points& points)
{
    auto wire = std::make_unique<CSpoj>(Rect(points.front(), points.front()));
    for (const Point& p : points)
        wire->AddPoint(p);
    return wire;
}

// release() gives the wire up to the document, so the returned pointer is only for access and must
// not be deleted by the test.
CSpoj* AddWire(CDrawDoc& doc, const Points& points)
{
    CSpoj* wire = MakeWire(points).release();
    doc.Add(wire, CDrawDoc::kUpperLayer);
    return wire;
}

// The text starts with the "<wire>" line, which ReadFromTokens does not expect. Callers that read
// a record back directly cut that line off first.
QString Record(CSpoj& wire)
{
    KStringStringWrite writer;
    wire.WriteToString(writer);
    return writer.GetString();
}

// A wire of n points has 2n - 1 handles: 3 for two points, 7 for four. Odd handles are the points
// and even ones the segments between them. The first and last segments have inert handles:
// position (0, 0), arrow cursor, not shown. An inner segment's handle sits at its middle, so (0,
// 100) to (200, 100) gives (100, 100), and its cursor points across the segment. A diagonal one is
// shown but keeps the arrow.
TEST(WireTest, HandlesAndCursorsOfTwoAndFourPointWires)
{
    struct Row {
        const char* name;
        Points points;
        std::vector<Point> handles;
        std::vector<HandleCursor> cursors;
        std::vector<bool> shown;
    };
    using C = HandleCursor;
    const Row rows[] = {
        {"two points", {{100, 50}, {300, 50}}, {{100, 50}, {0, 0}, {300, 50}}, {C::SizeAll, C::Arrow, C::SizeAll},
         {true, false, true}},
        {"four points, horizontal middle",
         {{0, 0}, {0, 100}, {200, 100}, {200, 300}},
         {{0, 0}, {0, 0}, {0, 100}, {100, 100}, {200, 100}, {0, 0}, {200, 300}},
         {C::SizeAll, C::Arrow, C::SizeAll, C::SizeNs, C::SizeAll, C::Arrow, C::SizeAll},
         {true, false, true, true, true, false, true}},
        {"four points, vertical middle",
         {{0, 0}, {100, 0}, {100, 300}, {300, 300}},
         {{0, 0}, {0, 0}, {100, 0}, {100, 150}, {100, 300}, {0, 0}, {300, 300}},
         {C::SizeAll, C::Arrow, C::SizeAll, C::SizeWe, C::SizeAll, C::Arrow, C::SizeAll},
         {true, false, true, true, true, false, true}},
        {"four points, diagonal middle",
         {{0, 0}, {100, 0}, {200, 100}, {300, 100}},
         {{0, 0}, {0, 0}, {100, 0}, {150, 50}, {200, 100}, {0, 0}, {300, 100}},
         {C::SizeAll, C::Arrow, C::SizeAll, C::Arrow, C::SizeAll, C::Arrow, C::SizeAll},
         {true, false, true, true, true, false, true}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto wire = MakeWire(row.points);
        ASSERT_EQ(wire->GetHandleCount(), int(row.handles.size()));
        // Handles are numbered from 1, the expected vectors from 0, hence the h - 1.
        for (int h = 1; h <= wire->GetHandleCount(); ++h) {
            SCOPED_TRACE(h);
            EXPECT_EQ(wire->GetHandle(h), row.handles[size_t(h - 1)]);
            EXPECT_EQ(wire->GetHandleCursor(h), row.cursors[size_t(h - 1)]);
            EXPECT_EQ(wire->IsHandleShown(h), row.shown[size_t(h - 1)]);
        }
        // No square at the sheet's origin: the tracker draws only the shown handles.
        RecordingDc dc;
        wire->DrawTracker(&dc, kTrackerSelected);
        int squares = 0;
        for (const RecordedCall& call : dc.Calls()) {
            ASSERT_EQ(call.call, DcCall::Rectangle);
            // Rows that start at the origin may have a square there, so this check only bites for
            // the two-point row, whose inert handle 2 reports (0, 0).
            EXPECT_FALSE(call.box.Contains(Point(0, 0)) && row.points.front() != Point(0, 0));
            ++squares;
        }
        EXPECT_EQ(squares, int(std::count(row.shown.begin(), row.shown.end(), true)));
    }
}

TEST(WireTest, InnerSegmentDragsAcrossAndTakesATWireAlong)
{
    CDrawDoc doc;
    CSpoj* wire = AddWire(doc, {{0, 0}, {0, 100}, {200, 100}, {200, 300}});
    // A wire ending on the middle segment from below.
    CSpoj* tee = AddWire(doc, {{80, 400}, {80, 100}});
    CSpoj* away = AddWire(doc, {{500, 500}, {600, 500}});
    // Starting the drag attaches the wires that end on the segment, so it has to come before the
    // move; tee's last point (80, 100) lies on the segment from (0, 100) to (200, 100).
    wire->BeginHandleDrag(true, 4);
    // Handle 4 is the horizontal middle segment, so only the y of (90, 160) counts. Both its
    // points go to y 160, their x values stay, and the neighbouring vertical segments stretch or
    // shrink to meet them.
    EXPECT_TRUE(wire->MoveHandleTo(4, {90, 160}));
    EXPECT_EQ(wire->GetPoints(), (Points{{0, 0}, {0, 160}, {200, 160}, {200, 300}}));
    EXPECT_EQ(tee->GetPoints(), (Points{{80, 400}, {80, 160}}));
    EXPECT_EQ(away->GetPoints(), (Points{{500, 500}, {600, 500}}));
    // Ending the drag must release tee again, or a later move of this wire could still pull it.
    wire->BeginHandleDrag(false, 4);
    EXPECT_EQ(tee->m_lastEndAttached, 0);

    // A diagonal inner segment and the inert end segments move nothing.
    CSpoj* diagonal = AddWire(doc, {{0, 0}, {100, 0}, {200, 100}, {300, 100}});
    // Handles 2 and 6 are the end segments and 4 is the diagonal inner one; each must refuse the
    // move and leave the points untouched.
    for (int handle : {2, 4, 6}) {
        SCOPED_TRACE(handle);
        EXPECT_FALSE(diagonal->MoveHandleTo(handle, {150, 300}));
        EXPECT_EQ(diagonal->GetPoints(), (Points{{0, 0}, {100, 0}, {200, 100}, {300, 100}}));
    }
    // An odd handle moves its point freely: handle 3 is the point at index 1.
    EXPECT_TRUE(diagonal->MoveHandleTo(3, {100, 20}));
    EXPECT_EQ(diagonal->GetPoints()[1], Point(100, 20));
}

// One AfterEdit call does not always reduce a wire to its fewest points. Collinear points at y 0,
// 100, 200 and 300 lose only the one at 100, and three equal points keep two. The jog row loses
// both its repeated point and the collinear one left over, and a wire never drops below two
// points.
TEST(WireTest, TidyUpDropsRepeatedAndCollinearPointsButKeepsTwo)
{
    struct Row { const char* name; Points before, after; };
    const Row rows[] = {
        {"three equal points in a row", {{0, 0}, {0, 0}, {0, 0}, {0, 100}}, {{0, 0}, {0, 0}, {0, 100}}},
        {"four collinear points", {{0, 0}, {0, 100}, {0, 200}, {0, 300}}, {{0, 0}, {0, 200}, {0, 300}}},
        {"a corner stays", {{0, 0}, {0, 100}, {100, 100}}, {{0, 0}, {0, 100}, {100, 100}}},
        {"a jog pulled back flat", {{0, 0}, {100, 0}, {100, 0}, {200, 0}}, {{0, 0}, {200, 0}}},
        {"a zero-length wire keeps both points", {{50, 50}, {50, 50}}, {{50, 50}, {50, 50}}},
        {"a folded-back end", {{0, 0}, {0, 200}, {0, 100}}, {{0, 0}, {0, 100}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto wire = MakeWire(row.before);
        // The box is taken before tidying because AfterEdit must leave it alone, even in the
        // folded-back row, where the dropped point (0, 200) was the farthest one.
        const Rect box = wire->GetPosition();
        wire->AfterEdit();
        EXPECT_EQ(wire->GetPoints(), row.after);
        EXPECT_EQ(wire->GetPosition(), box);
    }
}

// Reading sets the box to the bare extent of the points, here with no height. An edit recalculates
// it with a margin of 20 on each side, so (100, 100, 300, 100) becomes (80, 80, 320, 120).
TEST(WireTest, BoxIsThePointsAfterAReadAndGrowsAtTheFirstEdit)
{
    KStringStringRead reader("100,100,300,100,\n1,0,0,0,0\n0\n0\n");
    CSpoj wire;
    ASSERT_TRUE(wire.ReadFromTokens(reader));
    EXPECT_EQ(wire.GetPosition(), Rect(100, 100, 300, 100));
    // The axis y = 100 runs through both points, so the flip leaves them in place and only the box
    // shows that an edit took place.
    wire.FlipAboutHorizontalAxis(100);
    EXPECT_EQ(wire.GetPosition(), Rect(80, 80, 320, 120));
    EXPECT_EQ(wire.GetPoints(), (Points{{100, 100}, {300, 100}}));
    // Repainting and the index take the dots and the line's width along.
    wire.m_props.m_penWidthX = 30;
    EXPECT_EQ(wire.GetBoundRect(), wire.GetHitBounds());
    // The reach has to cover the dot radius plus half the pen width, 30 / 2 = 15, beyond the
    // points at y 100 and x 100.
    const Rect reach = wire.GetHitBounds();
    EXPECT_LE(reach.left, 100 - CSpoj::kDotRadius - 15);
    EXPECT_GE(reach.bottom, 100 + CSpoj::kDotRadius + 15);
}

TEST(WireTest, MovesAndFlips)
{
    const auto wire = MakeWire({{100, 100}, {300, 100}, {300, 200}});
    wire->RecalcBounds();
    // Moving to the box the wire already has is no change, and MoveTo reports that with false.
    EXPECT_FALSE(wire->MoveTo(wire->GetPosition()));
    // A box whose centre lies left of the sheet is taken too.
    EXPECT_TRUE(wire->MoveTo(wire->GetPosition().Translated(-500, 10)));
    EXPECT_EQ(wire->GetPoints(), (Points{{-400, 110}, {-200, 110}, {-200, 210}}));
    wire->FlipAboutVerticalAxis(0);
    EXPECT_EQ(wire->GetPoints(), (Points{{400, 110}, {200, 110}, {200, 210}}));
    // The points now span x 200 to 400 and y 110 to 210; the margin of 20 gives this box.
    EXPECT_EQ(wire->GetPosition(), Rect(180, 90, 420, 230));
}

// Switching the line or the fill off does not remove calls: the polyline and both ellipses are
// still issued, but with a null pen or a hollow brush. Code that counts calls therefore cannot
// tell these rows apart; the recorded pen and brush can.
TEST(WireTest, DrawIsOnePolylineOrDashedSegmentsThenTheDotsLastFirst)
{
    struct Row {
        const char* name;
        int lineStyle;
        bool lineOn, fillOn;
        std::vector<DcCall> calls;
    };
    const Row rows[] = {
        {"solid", 0, true, true, {DcCall::Polyline, DcCall::Ellipse, DcCall::Ellipse}},
        {"line off", 0, false, true, {DcCall::Polyline, DcCall::Ellipse, DcCall::Ellipse}},
        {"fill off", 0, true, false, {DcCall::Polyline, DcCall::Ellipse, DcCall::Ellipse}},
    };
    const Points points{{0, 0}, {0, 100}, {200, 100}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto wire = MakeWire(points);
        wire->m_props.m_penStyle = row.lineStyle;
        wire->m_props.m_penWidthX = 6;
        wire->m_props.m_penColor = Rgb(0, 0, 255);
        wire->m_props.m_lineOn = row.lineOn;
        wire->m_props.m_fillOn = row.fillOn;
        wire->m_dotAtFirst = wire->m_dotAtLast = true;
        RecordingDc dc;
        wire->Draw(&dc);
        std::vector<DcCall> calls;
        for (const RecordedCall& call : dc.Calls())
            calls.push_back(call.call);
        // The calls have to match before going on, because the checks below index the first three.
        ASSERT_EQ(calls, row.calls);
        const RecordedCall& line = dc.Calls()[0];
        EXPECT_EQ(line.points, points);
        const Pen pen = Pen::Geometric(PenStyle::Solid, 6, Rgb(0, 0, 255), PenCap::Square, PenJoin::Mitre);
        EXPECT_EQ(line.state.pen, row.lineOn ? pen : Pen::NullPen());
        EXPECT_EQ(line.state.brush, row.fillOn ? Brush::SolidBrush(Rgb(0, 0, 0)) : Brush::HollowBrush());
        // Each dot reaches 7 units from its point, so (200, 100) gives (193, 93, 207, 107).
        EXPECT_EQ(dc.Calls()[1].box, Rect(193, 93, 207, 107)) << "the last point's dot first";
        EXPECT_EQ(dc.Calls()[2].box, Rect(-7, -7, 7, 7));
    }

    // Dashed: segment by segment, the last one from the last point back.
    const auto dashed = MakeWire(points);
    dashed->m_props.m_penStyle = 1;
    dashed->m_dotAtFirst = true;
    RecordingDc dc;
    dashed->Draw(&dc);
    ASSERT_FALSE(dc.Calls().empty());
    EXPECT_EQ(dc.Calls().back().call, DcCall::Ellipse);
    std::vector<Point> starts;
    for (const RecordedCall& call : dc.Calls()) {
        EXPECT_NE(call.call, DcCall::Polyline);
        if (call.call == DcCall::Line)
            starts.push_back(call.points.front());
    }
    // A segment may be drawn as several lines, so only a lower bound holds: at least one line for
    // each of the two segments.
    ASSERT_GE(starts.size(), 2u);
    EXPECT_EQ(starts.front(), Point(0, 0));
    // (200, 100) is the wire's last point, so a line can start there only if the last segment is
    // drawn backwards, from (200, 100) towards (0, 100).
    EXPECT_TRUE(std::find(starts.begin(), starts.end(), Point(200, 100)) != starts.end())
        << "the last segment starts at the last point";
}

TEST(WireTest, RecordWritesEveryPointAndReadsBackExactly)
{
    const auto wire = MakeWire({{10, 20}, {30, 20}});
    wire->m_props.m_penWidthX = wire->m_props.m_penWidthY = 4;
    wire->m_props.m_penColor = Rgb(255, 0, 0);
    wire->m_dotAtLast = true;
    const QString record = Record(*wire);
    // The points line ends with a comma. The property line ends with both pen widths and the
    // colour, where pure red is 255 because red is the low byte. The last two lines are the first
    // and the last point's dot.
    EXPECT_EQ(record, "<wire>\n10,20,30,20,\n1,0,4,4,255\n0\n1\n");

    KStringStringRead reader(record.mid(QStringLiteral("<wire>\n").size()));
    CSpoj read;
    ASSERT_TRUE(read.ReadFromTokens(reader));
    QString rest;
    // Reading one line too many would swallow the tag of the next record in a drawing, so nothing
    // may be left over and nothing more may be needed.
    EXPECT_FALSE(reader.ReadLine(rest)) << "the reader took exactly its lines";
    EXPECT_EQ(Record(read), record);
    EXPECT_EQ(read.m_kind, kKindWire);
    EXPECT_EQ(read.m_shape, kShapeWire);

    // Far beyond a page, a wire is written as any other (nine pages across reach past 25000).
    const auto far = MakeWire({{25000, -100}, {30000, -100}});
    EXPECT_EQ(Record(*far).split('\n')[1], "25000,-100,30000,-100,");
}

TEST(WireTest, TheFillIsNotStoredSoReadDotsAreBlack)
{
    CDrawDoc doc;
    CSpoj* wire = AddWire(doc, {{0, 0}, {100, 0}});
    wire->SetFillColor(Rgb(0, 255, 0));
    EXPECT_EQ(wire->m_props.m_fillColor, Rgb(0, 255, 0));
    // The 7 characters cut off are "<wire>" and its line break.
    KStringStringRead reader(Record(*wire).mid(7));
    CSpoj read;
    ASSERT_TRUE(read.ReadFromTokens(reader));
    EXPECT_EQ(read.m_props.m_fillColor, Rgb(0, 0, 0));
    EXPECT_TRUE(read.m_props.m_fillOn);
    EXPECT_EQ(read.m_props.m_brushStyle, ObjProps::kBrushSolid);
}

// Both directions refuse such a wire. Writing leaves the output empty and logs one error; reading
// returns false and logs the offending points line itself, which is an empty string in the last
// row.
TEST(WireTest, AWireOfFewerThanTwoPointsIsNeitherWrittenNorRead)
{
    testsupport::ScopedLogCapture log;
    CSpoj empty;
    KStringStringWrite writer;
    EXPECT_FALSE(empty.WriteToString(writer));
    EXPECT_TRUE(writer.GetString().isEmpty());
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].level, KLogger::kError);

    struct Row { const char* name; const char* text; };
    const Row rows[] = {
        {"an odd token", "10,20,30,\n1,0,0,0,0\n0\n0\n"},
        {"one point", "10,20,\n1,0,0,0,0\n0\n0\n"},
        {"no points", "\n1,0,0,0,0\n0\n0\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row gets its own capture, so the count of one entry does not include earlier rows.
        testsupport::ScopedLogCapture rowLog;
        KStringStringRead reader(QString::fromLatin1(row.text));
        CSpoj wire;
        EXPECT_FALSE(wire.ReadFromTokens(reader));
        ASSERT_EQ(rowLog.Entries().size(), 1u);
        EXPECT_EQ(rowLog.Entries()[0].message, QString::fromLatin1(row.text).section('\n', 0, 0));
    }
}

TEST(WireTest, ToolOperationsOnTheLastPoints)
{
    CDrawDoc doc;
    // The last point is doubled so that SetLastTwoPoints can replace both copies and leave (0, 0)
    // as the start: the wire becomes (0, 0), (100, 50), (150, 50).
    CSpoj* wire = AddWire(doc, {{0, 0}, {100, 0}, {100, 0}});
    wire->SetLastTwoPoints({100, 50}, {150, 50});
    Point a, b;
    ASSERT_TRUE(wire->GetLastSegment(a, b));
    EXPECT_EQ(a, Point(100, 50));
    EXPECT_EQ(b, Point(150, 50));
    ASSERT_TRUE(wire->GetSegmentBeforeLast(a, b));
    EXPECT_EQ(a, Point(0, 0));
    EXPECT_EQ(b, Point(100, 50));
    wire->SetLastPoint({150, 80});
    // The points span 0 to 150 and 0 to 80, widened by 20 on each side.
    EXPECT_EQ(wire->GetPosition(), Rect(-20, -20, 170, 100));

    std::vector<WirePoint> list;
    EXPECT_TRUE(wire->AppendPoints(&list));
    // The flag is set on the wire's last point only, which marks where one wire ends in a list
    // that is appended to.
    EXPECT_EQ(list, (std::vector<WirePoint>{{{0, 0}, false}, {{100, 50}, false}, {{150, 80}, true}}));

    testsupport::ScopedLogCapture log;
    CSpoj lone;
    lone.AddPoint({5, 5});
    EXPECT_FALSE(lone.GetLastSegment(a, b));
    EXPECT_FALSE(lone.AppendPoints(&list));
    lone.Finish();
    EXPECT_EQ(log.Entries().size(), 2u) << "the short segment and the missing document";
}

QString Store(CDrawDoc& doc)
{
    KStringStringWrite writer;
    EXPECT_TRUE(doc.StoreToStorage(writer));
    return writer.GetString();
}

TEST(WireTest, AFinishedWireIsOneUndoStepAndRedoBringsItsDotsBack)
{
    CDrawDoc doc;
    // Undo needs an earlier snapshot to return to; without this one of the empty drawing, the
    // finished wire would be the first recorded change and could not be undone.
    doc.CheckPoint(QStringLiteral("start"));
    CSpoj* wire = AddWire(doc, {{100, 100}, {100, 300}, {400, 300}});
    wire->m_dotAtFirst = true;
    wire->m_dotAtLast = true;
    // Finish takes the checkpoint, so the dots have to be set before it to be part of the snapshot
    // that Redo restores.
    wire->Finish();
    ASSERT_TRUE(doc.CanUndo());
    doc.Undo();
    EXPECT_TRUE(doc.GetObjects().empty());
    EXPECT_FALSE(doc.CanUndo()) << "one change only";
    doc.Redo();
    ASSERT_EQ(doc.GetObjects().size(), 1u);
    // The wire is fetched from the document again, since Undo removed the object that the earlier
    // pointer referred to.
    const auto* restored = dynamic_cast<const CSpoj*>(doc.GetObjects().front());
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->GetPoints(), (Points{{100, 100}, {100, 300}, {400, 300}}));
    EXPECT_TRUE(restored->m_dotAtFirst);
    EXPECT_TRUE(restored->m_dotAtLast);
}

TEST(WireTest, AWiredDrawingReadsBackAsWrittenAlsoFarOutside)
{
    CDrawDoc doc;
    CSpoj* a = AddWire(doc, {{0, 0}, {0, 100}, {200, 100}});
    a->m_dotAtLast = true;
    a->m_props.m_penStyle = 2;
    CSpoj* far = AddWire(doc, {{25000, 1000}, {25000, 1500}});
    far->m_dotAtFirst = true;
    const QString text = Store(doc);
    CDrawDoc read;
    KStringStringRead reader(text);
    ASSERT_TRUE(read.LoadFromStorage(reader, true));
    EXPECT_EQ(read.GetUnreadRecordCount(), 0);
    // Comparing the two stored texts covers what the records hold, dots and pen style included,
    // without checking field by field.
    EXPECT_EQ(Store(read), text);
    ASSERT_EQ(read.GetObjects().size(), 2u);
    const auto* farRead = dynamic_cast<const CSpoj*>(read.GetObjects().back());
    ASSERT_TRUE(farRead);
    EXPECT_EQ(farRead->GetPoints(), (Points{{25000, 1000}, {25000, 1500}}));
}

// Damaged wire records cost that wire and at most the record behind it, logged and counted.
TEST(WireTest, BadRecordsCostAtMostTheWireAndTheNextRecord)
{
    const QString good = "<wire>\n0,0,100,0,\n1,0,0,0,0\n0\n0\n";
    struct Row { const char* name; QString wire; int objects; };
    const Row rows[] = {
        {"an odd token", "<wire>\n10,20,30,\n1,0,0,0,0\n0\n0\n", 3},
        {"letters for numbers", "<wire>\na,b,c,d,\n1,0,0,0,0\n0\n0\n", 4},
        {"huge numbers", "<wire>\n99999999999,5,-99999999999,5,\n1,0,0,0,0\n0\n0\n", 4},
        {"cut before its dot lines", "<wire>\n0,0,100,0,\n1,0,0,0,0\n", 2},
        {"cut before its second dot line", "<wire>\n0,0,100,0,\n1,0,0,0,0\n1\n", 2},
        {"the line properties lost", "<wire>\n0,0,100,0,\n0\n0\n", 3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        testsupport::ScopedLogCapture log;
        CDrawDoc doc;
        KStringStringRead reader(good + row.wire + good + good);
        doc.GetObjects().ReadObjects(reader, &doc);
        EXPECT_EQ(int(doc.GetObjects().size()), row.objects);
        EXPECT_GE(doc.GetObjects().size(), 1u) << "the wire before it stays";
        for (const CDrawObj* object : doc.GetObjects()) {
            const auto* wire = dynamic_cast<const CSpoj*>(object);
            ASSERT_TRUE(wire);
            // Also holds for the rows with letters or huge numbers: their four tokens still make
            // two points, and each x has to stay within the coordinate limit.
            EXPECT_EQ(wire->GetPointsCount(), 2);
            for (const Point& p : wire->GetPoints())
                EXPECT_LE(std::abs(p.x), kCoordinateLimit);
        }
        // A lost record must leave a log entry; for rows where all four wires survive, the log is
        // not checked.
        if (row.objects < 4) {
            EXPECT_FALSE(log.Entries().empty());
        }
    }
}

}
