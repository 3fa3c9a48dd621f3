/*
 * Checks the device context that writes its drawing calls as an enhanced metafile. Finish returns
 * the bytes, Records splits them into typed records, and the tests compare types, counts and
 * header fields. State such as pens, fonts and modes is written late, just before the first
 * drawing call that needs it, so most expected lists are state records followed by the drawing
 * record. The last test hands a whole picture to a separate reader and looks for its texts in the
 * SVG that comes out.
 */
#include "platform/gdi/EmfDc.h"

#include "platform/gdi/DcStateSaver.h"
#include "platform/gdi/PainterDc.h"
#include "tests/support/EmfReading.h"

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <functional>

using emfreading::EmfRecord;
using emfreading::Records;

namespace {

constexpr Size kPage{800, 600};

std::vector<uint32_t> Types(const std::vector<EmfRecord>& records)
{
    std::vector<uint32_t> types;
    for (const EmfRecord& r : records)
        types.push_back(r.type);
    return types;
}

// The records a drawing call wrote, after the ones of the state it needed.
std::vector<uint32_t> TypesOfCall(const std::function<void(DeviceContext&)>& draw)
{
    EmfDc dc(DeviceCaps::ForPixels(kPage), QStringLiteral("Norvanta"));
    // An empty picture with the same page has N records, the last being the end record. The N - 1
    // before it open the other picture too, so taking that many off the front leaves only what the
    // call wrote, however many opening records there are.
    const std::vector<EmfRecord> before = Records(EmfDc(DeviceCaps::ForPixels(kPage), QStringLiteral("Norvanta")).Finish());
    draw(dc);
    std::vector<uint32_t> types = Types(Records(dc.Finish()));
    // Header, fill mode ... EOF: keep what lies between the fixed start and the end.
    types.erase(types.begin(), types.begin() + qsizetype(before.size()) - 1);
    // The end record is the one left over, since only N - 1 were taken off the front.
    types.pop_back();
    return types;
}

TEST(EmfDcTest, TheFileIsAHeaderRecordsAndTheEndRecordWithTheDescriptionAndCounts)
{
    EmfDc dc(DeviceCaps::ForPixels(kPage, 96, 96), QStringLiteral("Norvanta"));
    // A pen of 3 reaches one pixel to each side of the outline, which matters for the bounds
    // checked below.
    dc.SelectPen(Pen::Simple(PenStyle::Solid, 3, Rgb(200, 0, 0)));
    dc.DrawRectangle(Rect(10, 20, 110, 70));
    const QByteArray file = dc.Finish();

    const std::vector<EmfRecord> records = Records(file);
    ASSERT_GE(records.size(), 3u);
    EXPECT_EQ(records.front().type, uint32_t(EmfDc::kHeader)) << "record 1 first";
    // The signature sits at byte 40 of the header and tells readers that this is an enhanced
    // metafile.
    EXPECT_EQ(file.mid(40, 4), QByteArray(" EMF"));
    const EmfRecord& header = records.front();
    EXPECT_EQ(header.U32(48), uint32_t(file.size())) << "bytes";
    EXPECT_EQ(header.U32(52), uint32_t(records.size())) << "records";
    // Offset 60 holds the length in UTF-16 units and 64 the place. The length is 10: eight letters
    // and the two closing zeros, which are part of the description.
    EXPECT_EQ(emfreading::Utf16At(file, header.U32(64), header.U32(60)), QString::fromUtf16(u"Norvanta\0\0", 10));
    EXPECT_EQ(records.back().type, uint32_t(EmfDc::kEof));
    // The end record has five 32-bit fields: type, size, two for a palette, and its size once
    // more.
    EXPECT_EQ(records.back().bytes.size(), 20);
    // Bounds in device pixels (inclusive) hold the outline; the frame is the same area in 0.01 mm.
    const Rect bounds(header.I32(8), header.I32(12), header.I32(16), header.I32(20));
    // The outline covers columns 10 to 109 and rows 20 to 69, as right and bottom are exclusive.
    // The pen adds one on each side: 9 to 110 and 19 to 70. The checks allow looser bounds, since
    // a few pixels too many do no harm, but bounds that cut the outline would.
    EXPECT_LE(bounds.left, 9);
    EXPECT_LE(bounds.top, 19);
    EXPECT_GE(bounds.right, 110);
    EXPECT_GE(bounds.bottom, 70);
    EXPECT_LE(bounds.right, 115);
    // An inch is 2540 hundredths of a millimetre, so at 96 dpi a left edge of 9 becomes 238.
    EXPECT_EQ(header.I32(24), MulDiv(bounds.left, 2540, 96));
    EXPECT_EQ(header.I32(32), MulDiv(bounds.right, 2540, 96));
    EXPECT_EQ(header.U32(72), uint32_t(kPage.cx)) << "reference device in pixels";
    EXPECT_EQ(dc.Finish(), file) << "asking again gives the same file";
}

TEST(EmfDcTest, EachCallWritesItsRecordAfterTheStateItNeeds)
{
    using D = DeviceContext;
    const Rect box(10, 10, 100, 60);
    // Four points suit every row: a Bezier curve takes a start, two control points and an end, and
    // polylines and polygons take any such list.
    const Point poly[] = {Point(0, 0), Point(50, 10), Point(20, 40), Point(70, 70)};
    struct Row {
        const char* name;
        std::function<void(D&)> draw;
        std::vector<uint32_t> types;
    };
    using E = EmfDc;
    // Rows that select nothing expect the drawing record alone, so the default pen and brush need
    // no records. Text does need a font even when none was selected. A null pen and a hollow brush
    // are stock objects: they are selected without being created, which also explains the second
    // select of the fill row.
    const Row rows[] = {
        {"line", [](D& dc) { dc.MoveTo(Point(1, 2)); dc.LineTo(Point(30, 40)); }, {E::kMoveTo, E::kLineTo}},
        {"polyline", [&](D& dc) { dc.DrawPolyline(poly); }, {E::kPolyline}},
        {"bezier", [&](D& dc) { dc.DrawBezier(poly); }, {E::kPolyBezier}},
        {"polygon", [&](D& dc) { dc.DrawPolygon(poly); }, {E::kPolygon}},
        {"rectangle", [&](D& dc) { dc.DrawRectangle(box); }, {E::kRectangle}},
        {"round rectangle", [&](D& dc) { dc.DrawRoundRect(box, Size(10, 10)); }, {E::kRoundRect}},
        {"ellipse", [&](D& dc) { dc.DrawEllipse(box); }, {E::kEllipse}},
        {"arc", [&](D& dc) { dc.DrawArc(box, Point(100, 0), Point(0, 0)); }, {E::kArc}},
        {"chord", [&](D& dc) { dc.DrawChord(box, Point(100, 0), Point(0, 0)); }, {E::kChord}},
        {"pie", [&](D& dc) { dc.DrawPie(box, Point(100, 0), Point(0, 0)); }, {E::kPie}},
        {"text", [](D& dc) { dc.DrawTextAt(Point(5, 5), QStringLiteral("R1")); },
         {E::kCreateFont, E::kSelectObject, E::kTextOut}},
        {"pen and brush",
         [&](D& dc) {
             dc.SelectPen(Pen::Geometric(PenStyle::Dash, 5, Rgb(1, 2, 3), PenCap::Flat, PenJoin::Bevel));
             dc.SelectBrush(Brush::HatchBrush(HatchStyle::Vertical, Rgb(9, 9, 9)));
             dc.DrawEllipse(box);
             // Only the pen changes here, so the brush is not written again. The new pen is
             // created and selected before the old one is deleted, because an object still
             // selected must not be deleted.
             dc.SelectPen(Pen::Simple(PenStyle::Dot, 0, Rgb(1, 2, 3)));
             dc.DrawEllipse(box);
         },
         {E::kCreateExtPen, E::kSelectObject, E::kCreateBrush, E::kSelectObject, E::kEllipse, E::kCreatePen,
          E::kSelectObject, E::kDeleteObject, E::kEllipse}},
        {"hollow brush, null pen",
         [&](D& dc) {
             dc.SelectPen(Pen::NullPen());
             dc.SelectBrush(Brush::HollowBrush());
             dc.DrawEllipse(box);
         },
         {E::kSelectObject, E::kSelectObject, E::kEllipse}},
        {"fill", [&](D& dc) { dc.FillRect(box, Brush::SolidBrush(Rgb(255, 0, 0))); },
         {E::kCreateBrush, E::kSelectObject, E::kSelectObject, E::kRectangle}},
        {"colours and modes",
         [](D& dc) {
             // The expected records come in an order other than these calls: the setters only note
             // the state, and the writer puts it out in its own fixed order once the text needs
             // it.
             dc.SetTextColor(Rgb(1, 1, 1));
             dc.SetBackgroundColor(Rgb(2, 2, 2));
             dc.SetBackgroundMode(BackgroundMode::Transparent);
             dc.SetTextAlign(TextAlign{HorizontalAlign::Center, VerticalAlign::Baseline});
             dc.DrawTextAt(Point(5, 5), QStringLiteral("R1"));
         },
         {E::kSetBkMode, E::kSetBkColor, E::kSetTextColor, E::kSetTextAlign, E::kCreateFont, E::kSelectObject,
          E::kTextOut}},
        {"clip and save",
         [&](D& dc) {
             // Lives to the end of the lambda, so the restore is written after the rectangle.
             const DcStateSaver saver(dc);
             dc.IntersectClip(Rect(0, 0, 50, 50));
             dc.DrawRectangle(box);
         },
         {E::kSaveDc, E::kSelectClipRegion, E::kRectangle, E::kRestoreDc}},
        {"metric mapping and a turn",
         [](D& dc) {
             dc.SetMapMode(MapMode::Metric);
             // The mapping records come before the transform, and both before the move, since the
             // player reads a point under the state in force at that moment.
             dc.SetWorldTransform(QTransform().rotate(90));
             dc.MoveTo(Point(5, 5));
             dc.LineTo(Point(100, 0));
         },
         {E::kSetMapMode, E::kSetWindowExt, E::kSetViewportExt, E::kSetWorldTransform, E::kMoveTo, E::kLineTo}},
        {"a line going on from its end", [](D& dc) { dc.MoveTo(Point(5, 5)); dc.LineTo(Point(9, 9)); dc.LineTo(Point(0, 9)); },
         {E::kMoveTo, E::kLineTo, E::kLineTo}},
        {"picture",
         [&](D& dc) {
             QImage image(4, 3, QImage::Format_RGB32);
             image.fill(Qt::red);
             dc.DrawImage(image, box);
         },
         {E::kStretchDiBits}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(TypesOfCall(row.draw), row.types);
    }
}

TEST(EmfDcTest, ObjectsAreWrittenOnlyWhenTheyChangeAndTheirSlotsAreUsedAgain)
{
    EmfDc dc(DeviceCaps::ForPixels(kPage), QStringLiteral("Norvanta"));
    for (int i = 0; i < 200; ++i) {
        // The colour switches between two values, so each pass differs from the one before and
        // must create a pen, while the second line of the pass finds its pen selected already.
        dc.SelectPen(Pen::Simple(PenStyle::Solid, 0, Rgb(0, 0, 1 + i % 2)));
        dc.MoveTo(Point(1, i));
        dc.LineTo(Point(100, i));
        dc.LineTo(Point(100, i + 1));
    }
    const std::vector<EmfRecord> records = Records(dc.Finish());
    const auto count = [&records](uint32_t type) {
        return std::count_if(records.begin(), records.end(), [type](const EmfRecord& r) { return r.type == type; });
    };
    EXPECT_EQ(count(EmfDc::kCreatePen), 200) << "a pen per change, none for an unchanged one";
    EXPECT_EQ(count(EmfDc::kDeleteObject), 199) << "every pen but the last is deleted once replaced";
    EXPECT_EQ(count(EmfDc::kMoveTo), 200);
    EXPECT_EQ(count(EmfDc::kLineTo), 400);
    // The low half of the word at 56 is the number of object slots, with slot 0 reserved. A new
    // pen is created while the old one still exists, so two slots are in use at once: 2 + 1 = 3.
    // If freed slots were not used again, the count would reach 201.
    EXPECT_LE(records.front().U32(56) & 0xFFFF, 3u) << "two slots in turn and the reserved one";
}

TEST(EmfDcTest, ObjectsSelectedBeforeASaveLiveUntilTheRestoreNoLongerNeedsThem)
{
    EmfDc dc(DeviceCaps::ForPixels(kPage), QStringLiteral("Norvanta"));
    // Takes slot 1. The restore brings this pen back, so it must not be deleted while the save is
    // open, even though another pen replaces it inside.
    dc.SelectPen(Pen::Simple(PenStyle::Solid, 1, Rgb(1, 2, 3)));
    dc.MoveTo(Point(0, 0));
    dc.LineTo(Point(10, 0));
    {
        const DcStateSaver saver(dc);
        dc.SelectPen(Pen::Simple(PenStyle::Dash, 0, Rgb(4, 5, 6)));
        dc.LineTo(Point(20, 0));
    }
    // The pen made inside is still selected until the restore, so its delete can only come after
    // it; the expected list has it just before this line.
    dc.LineTo(Point(30, 0));
    const std::vector<EmfRecord> records = Records(dc.Finish());
    std::vector<uint32_t> deleted;
    std::vector<uint32_t> afterSave;
    bool saved = false;
    for (const EmfRecord& r : records) {
        // Set before the record is stored, so the list begins with the save record itself.
        if (r.type == EmfDc::kSaveDc)
            saved = true;
        if (r.type == EmfDc::kDeleteObject)
            deleted.push_back(r.U32(8));
        if (saved)
            afterSave.push_back(r.type);
    }
    EXPECT_EQ(deleted, std::vector<uint32_t>{2}) << "the pen made inside, deleted after the restore; the first stays";
    EXPECT_EQ(afterSave, (std::vector<uint32_t>{EmfDc::kSaveDc, EmfDc::kCreatePen, EmfDc::kSelectObject, EmfDc::kLineTo,
                                                 EmfDc::kRestoreDc, EmfDc::kDeleteObject, EmfDc::kLineTo, EmfDc::kEof}))
        << "after the restore the player has the first pen again: nothing more to select";
}

TEST(EmfDcTest, AnIndependentReaderTurnsTheFileIntoAnSvgWithItsTexts)
{
    EmfDc dc(DeviceCaps::ForPixels(kPage), QStringLiteral("Norvanta"));
    dc.SelectPen(Pen::Geometric(PenStyle::Solid, 4, Rgb(0, 0, 255), PenCap::Square, PenJoin::Mitre));
    dc.SelectBrush(Brush::HatchBrush(HatchStyle::Cross, Rgb(0, 128, 0)));
    dc.DrawRectangle(Rect(10, 10, 200, 100));
    dc.DrawRoundRect(Rect(210, 10, 300, 100), Size(20, 20));
    dc.DrawEllipse(Rect(10, 110, 100, 200));
    dc.DrawPie(Rect(110, 110, 200, 200), Point(200, 110), Point(110, 110));
    dc.SetBackgroundMode(BackgroundMode::Transparent);
    dc.SelectFont(Font{-20, 700, false, false, QStringLiteral("Liberation Sans"), 0});
    dc.DrawTextAt(Point(20, 250), QStringLiteral("Resistor R1"));
    Rect textBox(20, 300, 300, 400);
    dc.DrawTextBox(QStringLiteral("10k boxed"), textBox, TextBox::Left | TextBox::SingleLine);
    {
        const DcStateSaver saver(dc);
        dc.IntersectClip(Rect(300, 300, 700, 500));
        // The last step applies first: the point is turned, then moved, so (x, y) lands at (400 +
        // y, 400 - x). The text box covers device x 400 to 450 and y 200 to 400, and the clip
        // starting at y 300 cuts through it.
        dc.SetWorldTransform(QTransform().translate(400, 400).rotate(-90));
        Rect turned(0, 0, 200, 50);
        dc.DrawTextBox(QStringLiteral("turned C2"), turned, TextBox::Center | TextBox::SingleLine);
        const Point zigzag[] = {Point(0, 0), Point(40, 30), Point(80, 0), Point(120, 30)};
        dc.DrawPolyline(zigzag);
        dc.DrawBezier(zigzag);
    }
    QImage picture(8, 6, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    dc.DrawImage(picture, Rect(500, 10, 580, 70));
    const QString svg = emfreading::ToSvg(dc.Finish());
    // Only fragments are looked for, as the rest of the SVG is the reader's own choice. Each check
    // prints the whole SVG when it fails.
    EXPECT_TRUE(svg.contains(QStringLiteral("<svg"))) << svg.toStdString();
    EXPECT_TRUE(svg.contains(QStringLiteral("Resistor R1"))) << svg.toStdString();
    EXPECT_TRUE(svg.contains(QStringLiteral("10k boxed"))) << svg.toStdString();
    EXPECT_TRUE(svg.contains(QStringLiteral("turned C2"))) << "clipped and turned, still read";
    EXPECT_TRUE(svg.contains(QStringLiteral("<image"))) << "the picture as a bitmap";
}

} // namespace
