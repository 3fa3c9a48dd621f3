/*
 * Exercises a device context that keeps a list of its drawing calls, checking it through its
 * queries and through the calls it stored. The cases follow the state from its defaults, through
 * selects and setters that hand back the previous value, to nested save and restore. A drawing
 * call is stored together with a copy of the state in force, so later changes leave earlier
 * entries as they were. Mapping modes decide how logical units meet the device, which shows in
 * clip boxes and measured text. Two cases run the same calls on a bitmap-backed painter context to
 * compare results.
 */
#include "platform/gdi/DcStateSaver.h"
#include "platform/gdi/PainterDc.h"
#include "platform/gdi/RecordingDc.h"

#include <gtest/gtest.h>

#include <QImage>

namespace {

TEST(RecordingDcTest, StartsWithTheClassicDefaults)
{
    RecordingDc dc;
    EXPECT_EQ(dc.CurrentPen(), Pen::Simple(PenStyle::Solid, 0, Rgb(0, 0, 0)));
    EXPECT_EQ(dc.CurrentBrush(), Brush::SolidBrush(Rgb(255, 255, 255)));
    EXPECT_EQ(dc.TextColor(), Rgb(0, 0, 0));
    EXPECT_EQ(dc.BackgroundColor(), Rgb(255, 255, 255));
    EXPECT_EQ(dc.GetBackgroundMode(), BackgroundMode::Opaque);
    // The extra parentheses keep the commas inside the braces from being read by the preprocessor
    // as separate macro arguments.
    EXPECT_EQ(dc.GetTextAlign(), (TextAlign{HorizontalAlign::Left, VerticalAlign::Top}));
    EXPECT_EQ(dc.GetMapMode(), MapMode::Text);
    EXPECT_EQ(dc.ClipBox(), Rect(0, 0, 800, 600));
    EXPECT_FALSE(dc.IsPrinting());
}

TEST(RecordingDcTest, SelectingReturnsThePreviousObject)
{
    RecordingDc dc;
    const Pen red = Pen::Geometric(PenStyle::Dash, 5, Rgb(255, 0, 0), PenCap::Square, PenJoin::Mitre);
    const Pen first = dc.SelectPen(red);
    // A default-constructed Pen equals the pen a new context starts with, so the caller can put
    // the returned object back to undo a select. Brushes and fonts below follow the same rule.
    EXPECT_EQ(first, Pen());
    EXPECT_EQ(dc.SelectPen(Pen::NullPen()), red);

    const Brush hatch = Brush::HatchBrush(HatchStyle::Cross, Rgb(0, 0, 255));
    EXPECT_EQ(dc.SelectBrush(hatch), Brush());
    EXPECT_EQ(dc.SelectBrush(Brush::HollowBrush()), hatch);

    Font arial;
    arial.faceName = QStringLiteral("Arial");
    arial.height = -30;
    EXPECT_EQ(dc.SelectFont(arial), Font());
    EXPECT_EQ(dc.SelectFont(Font()), arial);

    EXPECT_EQ(dc.SetTextColor(Rgb(1, 2, 3)), Rgb(0, 0, 0));
    // The second call gives back the colour set by the first, which shows that the result is the
    // value being replaced and not a fixed default.
    EXPECT_EQ(dc.SetTextColor(Rgb(4, 5, 6)), Rgb(1, 2, 3));
    EXPECT_EQ(dc.SetBackgroundMode(BackgroundMode::Transparent), BackgroundMode::Opaque);
    EXPECT_EQ(dc.SetBrushOrigin({3, 4}), Point());
    EXPECT_EQ(dc.SetViewportOrigin({5, 6}), Point());
    // The origin from before the shift is returned: (5,6) comes back, and the mapping then holds
    // (5+1, 6+1) = (6,7).
    EXPECT_EQ(dc.OffsetViewportOrigin(1, 1), Point(5, 6));
    EXPECT_EQ(dc.GetMapping().ViewportOrigin(), Point(6, 7));
}

TEST(RecordingDcTest, RestoreBringsBackTheWholeSavedState)
{
    RecordingDc dc;
    EXPECT_FALSE(dc.RestoreState()) << "nothing saved";
    dc.SelectPen(Pen::Simple(PenStyle::Dot, 0, Rgb(9, 9, 9)));
    dc.MoveTo({1, 2});
    // The result is the depth of the save stack after the push, so the first save gives 1 and the
    // nested one further down gives 2.
    EXPECT_EQ(dc.SaveState(), 1);
    // This copy is taken after the pen and position were set, so it is what the outermost restore
    // has to reproduce.
    const DeviceState saved = dc.State();

    dc.SelectPen(Pen::NullPen());
    dc.SelectBrush(Brush::HollowBrush());
    dc.SelectFont(Font{-40, 700, true, true, QStringLiteral("Courier"), 900});
    dc.SetTextColor(Rgb(255, 0, 0));
    dc.SetBackgroundColor(Rgb(0, 255, 0));
    dc.SetBackgroundMode(BackgroundMode::Transparent);
    dc.SetTextAlign({HorizontalAlign::Right, VerticalAlign::Baseline});
    dc.SetMapMode(MapMode::Metric);
    dc.SetWindowOrigin({10, 10});
    dc.SetBrushOrigin({2, 2});
    dc.IntersectClip({0, 0, 100, 100});
    dc.MoveTo({50, 50});
    // Guards the comparison at the end: if the setters had left the state equal, the restore could
    // pass without doing anything.
    ASSERT_NE(dc.State(), saved);

    EXPECT_EQ(dc.SaveState(), 2);
    dc.SetMapMode(MapMode::Text);
    ASSERT_TRUE(dc.RestoreState());
    EXPECT_EQ(dc.GetMapMode(), MapMode::Metric) << "the last save comes back first";
    ASSERT_TRUE(dc.RestoreState());
    EXPECT_EQ(dc.State(), saved);
    EXPECT_FALSE(dc.HasClip());
    EXPECT_EQ(dc.CurrentPosition(), Point(1, 2));
    // Two saves were matched by two restores, so the stack is empty again and a further restore
    // reports false.
    EXPECT_FALSE(dc.RestoreState());
}

TEST(RecordingDcTest, ASaverBringsTheStateBackOnEveryWayOut)
{
    RecordingDc dc;
    dc.SelectPen(Pen::Simple(PenStyle::Dot, 0, Rgb(9, 9, 9)));
    const DeviceState before = dc.State();
    const auto drawAndLeaveEarly = [&dc](bool early) {
        // The saver must be a named local: it restores when its scope ends, so an unnamed
        // temporary would restore at once, before the changes below are made.
        const DcStateSaver saved(dc);
        dc.SelectPen(Pen::NullPen());
        dc.SetWorldTransform(QTransform::fromTranslate(5, 5));
        if (early)
            return;
        // Locals are destroyed in reverse order, so the inner saver restores first and brings back
        // the null pen and the translation; the outer one then brings back the state the caller
        // had.
        const DcStateSaver inner(dc);
        dc.SelectBrush(Brush::HollowBrush());
        dc.IntersectClip({0, 0, 10, 10});
    };
    drawAndLeaveEarly(true);
    EXPECT_EQ(dc.State(), before);
    drawAndLeaveEarly(false);
    EXPECT_EQ(dc.State(), before);
    EXPECT_FALSE(dc.RestoreState()) << "every save was restored";
}

TEST(RecordingDcTest, ListsEveryCallWithItsLogicalArgumentsAndState)
{
    RecordingDc dc;
    dc.SetMapMode(MapMode::Metric);
    // Moving, selecting and setting attributes add no entry of their own. The position reappears
    // as the start point of the line, and the selections show up in the state printed after the
    // bar.
    dc.MoveTo({0, 0});
    dc.LineTo({100, -50});
    dc.SelectPen(Pen::Geometric(PenStyle::Solid, 5, Rgb(255, 0, 0), PenCap::Square, PenJoin::Mitre));
    dc.SelectBrush(Brush::HatchBrush(HatchStyle::DiagonalCross, Rgb(0, 0, 128)));
    dc.DrawRectangle({10, -10, 200, -100});
    dc.DrawPie({0, 0, 400, -100}, {300, 0}, {0, 0});
    const Point poly[] = {{0, 0}, {10, 0}, {10, 10}};
    dc.DrawPolygon(poly);
    // The brush passed here is printed with the call and used for it alone; the state part still
    // names the selected hatch brush.
    dc.FillRect({0, 0, 5, 5}, Brush::SolidBrush(Rgb(1, 2, 3)));
    dc.SetTextColor(Rgb(0, 128, 0));
    dc.DrawTextAt({5, -5}, QStringLiteral("R1"));

    const QStringList expected = {
        "Line (0,0) (100,-50) | pen Solid 0 #000000, brush Solid #ffffff",
        "Rectangle (10,-10,200,-100) | pen Solid 5 #ff0000, brush Hatch5 #000080",
        "Pie (0,0,400,-100) (300,0) (0,0) | pen Solid 5 #ff0000, brush Hatch5 #000080",
        "Polygon (0,0) (10,0) (10,10) | pen Solid 5 #ff0000, brush Hatch5 #000080",
        "FillRect (0,0,5,5) Solid #010203 | pen Solid 5 #ff0000, brush Hatch5 #000080",
        "TextAt (5,-5) \"R1\" | pen Solid 5 #ff0000, brush Hatch5 #000080",
    };
    EXPECT_EQ(dc.Describe(), expected);
    const std::vector<RecordedCall>& calls = dc.Calls();
    // Stops the test here on a wrong count, since the indexing below would otherwise read past the
    // end of the vector.
    ASSERT_EQ(calls.size(), 6u);
    EXPECT_EQ(calls[1].state.pen.cap, PenCap::Square);
    EXPECT_EQ(calls[0].state.mapping.Mode(), MapMode::Metric);
    EXPECT_EQ(calls[5].state.textColor, Rgb(0, 128, 0));
    // Text colour does not appear in the described lines, so it is read from the stored state. It
    // was set just before the last call, and the first entry must still hold black.
    EXPECT_EQ(calls[0].state.textColor, Rgb(0, 0, 0));
}

TEST(RecordingDcTest, WrongPointCountsDrawNothing)
{
    RecordingDc dc;
    const Point five[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}};
    const Point seven[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}};
    // A Bezier chain needs one start point plus three for each curve, so 4 and 7 points are
    // accepted while 3 and 5 are refused. A polyline needs more than one point. Refused calls
    // return false and record nothing.
    EXPECT_FALSE(dc.DrawBezier(five));
    EXPECT_FALSE(dc.DrawBezier(std::span<const Point>(five, 3)));
    EXPECT_FALSE(dc.DrawPolyline(std::span<const Point>(five, 1)));
    EXPECT_TRUE(dc.Calls().empty());
    EXPECT_TRUE(dc.DrawBezier(std::span<const Point>(five, 4)));
    EXPECT_TRUE(dc.DrawBezier(seven));
    EXPECT_EQ(dc.Calls().size(), 2u);

    auto bitmap = PainterDc::CreateMemory({40, 40});
    ASSERT_TRUE(bitmap);
    // A deep copy is needed, because the comparison has to be against pixels that the drawing call
    // cannot touch.
    const QImage before = bitmap->Pixels()->copy();
    EXPECT_FALSE(bitmap->DrawBezier(five));
    EXPECT_EQ(*bitmap->Pixels(), before);
}

TEST(RecordingDcTest, ClipBoxIsInLogicalUnits)
{
    RecordingDc dc(DeviceCaps::ForPixels({120, 80}));
    dc.SetMapMode(MapMode::Anisotropic);
    dc.SetWindowExtent({200, 200});
    dc.SetViewportExtent({100, 100});
    dc.SetViewportOrigin({-5, -3});
    // Two logical units cover one pixel and the origin sits at (-5,-3), so the left edge is
    // (0+5)*2 = 10, the top (0+3)*2 = 6, the right (120+5)*2 = 250 and the bottom (80+3)*2 = 166.
    EXPECT_EQ(dc.ClipBox(), Rect(10, 6, 250, 166)) << "the whole device";
    dc.IntersectClip({50, 40, 150, 100});
    EXPECT_EQ(dc.ClipBox(), Rect(50, 40, 150, 100));
    dc.IntersectClip({400, 400, 500, 500});
    EXPECT_EQ(dc.ClipBox(), Rect()) << "nothing left: all zeros";
    // Selecting a region replaces the clip, where intersecting can only shrink it. That is why a
    // box comes back here although the clip had just become empty.
    dc.SelectClipRegion(Region::FromEllipse({20, 20, 120, 60}));
    EXPECT_EQ(dc.ClipBox(), Rect(20, 20, 120, 60));
    dc.RemoveClip();
    EXPECT_EQ(dc.ClipBox(), Rect(10, 6, 250, 166));
}

TEST(RecordingDcTest, TextMeasurementMatchesThePainterBackEnd)
{
    RecordingDc rec(DeviceCaps::ForPixels({400, 300}));
    auto bitmap = PainterDc::CreateMemory({400, 300});
    ASSERT_TRUE(bitmap);
    Font font;
    font.faceName = QStringLiteral("Liberation Sans");
    font.height = -100;
    // The casts give both pointers one type, which the braced list in a range-for requires. With
    // ten logical units to a pixel, the font height of 100 comes to 10 pixels, so rounding
    // differences between the two would show.
    for (DeviceContext* dc : {static_cast<DeviceContext*>(&rec), static_cast<DeviceContext*>(bitmap.get())}) {
        dc->SetMapMode(MapMode::Anisotropic);
        dc->SetWindowExtent({10, 10});
        dc->SetViewportExtent({1, 1});
        dc->SelectFont(font);
    }
    EXPECT_EQ(rec.MeasureText(QStringLiteral("Resistor")), bitmap->MeasureText(QStringLiteral("Resistor")));
    Rect a(0, 0, 600, 0);
    Rect b = a;
    const uint32_t flags = TextBox::WordBreak | TextBox::CalcRect;
    EXPECT_EQ(rec.DrawTextBox(QStringLiteral("one two three four"), a, flags),
              bitmap->DrawTextBox(QStringLiteral("one two three four"), b, flags));
    EXPECT_EQ(a, b);
    EXPECT_TRUE(rec.Calls().empty()) << "measuring records nothing";
}

TEST(RecordingDcTest, TextBoxLayoutFlags)
{
    RecordingDc dc;
    Font font;
    font.faceName = QStringLiteral("Liberation Sans");
    font.height = -20;
    dc.SelectFont(font);
    const int32_t line = dc.MeasureText(QStringLiteral("X")).cy;
    const int32_t wordWidth = dc.MeasureText(QStringLiteral("three")).cx;

    // Two units wider than the word "three", so no two words fit side by side and three lines
    // result. CalcRect then pulls the bottom up from 500 to 10 + 3 * line.
    Rect box(10, 10, 10 + wordWidth + 2, 500);
    EXPECT_EQ(dc.DrawTextBox(QStringLiteral("one two three"), box, TextBox::WordBreak | TextBox::CalcRect), 3 * line);
    EXPECT_EQ(box.left, 10);
    EXPECT_EQ(box.bottom, 10 + 3 * line);
    EXPECT_LE(box.Width(), wordWidth + 2);

    Rect wide(0, 0, 1000, 100);
    EXPECT_EQ(dc.DrawTextBox(QStringLiteral("a\nb\r\nc"), wide, TextBox::CalcRect), 3 * line) << "line breaks";
    // The rectangle is reset because CalcRect writes the measured size back into it.
    wide = Rect(0, 0, 1000, 100);
    EXPECT_EQ(dc.DrawTextBox(QStringLiteral("a\nb"), wide, TextBox::SingleLine | TextBox::CalcRect), line);

    Rect mnemonic(0, 0, 1000, 100);
    dc.DrawTextBox(QStringLiteral("&File"), mnemonic, TextBox::CalcRect);
    // A single ampersand marks a mnemonic and takes no width, NoPrefix makes it ordinary text, and
    // a doubled one further down measures as one ampersand.
    EXPECT_EQ(mnemonic.Width(), dc.MeasureText(QStringLiteral("File")).cx);
    Rect literal(0, 0, 1000, 100);
    dc.DrawTextBox(QStringLiteral("&File"), literal, TextBox::CalcRect | TextBox::NoPrefix);
    EXPECT_EQ(literal.Width(), dc.MeasureText(QStringLiteral("&File")).cx);
    Rect tabbed(0, 0, 1000, 100);
    dc.DrawTextBox(QStringLiteral("a\tb"), tabbed, TextBox::CalcRect | TextBox::ExpandTabs);
    EXPECT_GE(tabbed.Width(), 8 * dc.MeasureText(QStringLiteral("x")).cx - 8) << "a tab goes to the next stop of 8 characters";
    EXPECT_GT(tabbed.Width(), dc.MeasureText(QStringLiteral("a\tb")).cx);
    Rect ampersand(0, 0, 1000, 100);
    dc.DrawTextBox(QStringLiteral("R&&D"), ampersand, TextBox::CalcRect);
    EXPECT_EQ(ampersand.Width(), dc.MeasureText(QStringLiteral("R&D")).cx);

    // Vertical placement of a single line: the result is the distance from the top to the text's bottom.
    Rect tall(0, 0, 1000, 100);
    EXPECT_EQ(dc.DrawTextBox(QStringLiteral("x"), tall, TextBox::SingleLine | TextBox::Bottom), 100);
    // With a line height of 20, for example, the text starts at (100-20)/2 = 40 and the result is
    // 40+20 = 60.
    EXPECT_EQ(dc.DrawTextBox(QStringLiteral("x"), tall, TextBox::SingleLine | TextBox::VCenter), (100 - line) / 2 + line);
    // Only these two calls drew; the CalcRect calls above left no entry. In the text of the first,
    // 0x18 is SingleLine and Bottom combined.
    ASSERT_EQ(dc.Calls().size(), 2u);
    EXPECT_EQ(dc.Calls()[0].ToString(), QStringLiteral("TextBox (0,0,1000,100) \"x\" 0x18"));
}

TEST(RecordingDcTest, MeasuredBoxFollowsAYUpMapping)
{
    RecordingDc dc;
    dc.SetMapMode(MapMode::Metric);
    Font font;
    font.height = -50;
    dc.SelectFont(font);
    Rect box(100, -100, 2000, -1000);
    const int32_t h = dc.DrawTextBox(QStringLiteral("Text"), box, TextBox::CalcRect | TextBox::SingleLine);
    EXPECT_GT(h, 0);
    EXPECT_EQ(box.top, -100);
    // The returned height stays positive while the box grows towards smaller y: a height of 50
    // would put the bottom at -150.
    EXPECT_EQ(box.bottom, -100 - h) << "downwards on the device is smaller y";
    EXPECT_GT(box.right, box.left);
}

} // namespace
