/*
 * Checks the rulers' labelled ticks twice against positions worked out separately from a pair of
 * rectangles, the sheet in document units and the same sheet in client pixels: once in the list
 * that Ticks() returns and once in the ink of a rendered image. A second test feeds in empty and
 * enormous rectangles to bound the number of ticks. The last test puts a scrolling view into a
 * RulerFrame, where each scroll hands the rulers a fresh client rectangle, and compares the ticks
 * with the view's true place in the frame.
 */
#include "platform/widgets/Ruler.h"

#include "platform/framework/ScrollView.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/widgets/RulerFrame.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>

#include <algorithm>
#include <vector>

namespace {

constexpr int kLength = 600;
// At ten units a millimetre this is 297 by 210 mm.
const Rect kSheet(0, 0, 2970, 2100);

bool IsInk(QRgb pixel) { return qGray(pixel) < 100; }

// Across the ruler, the line that only the labelled ticks reach: past the medium ticks, below the numbers.
int LabelledTickLine(const Ruler& ruler) { return ruler.Thickness() - Ruler::kMediumTickLength - 3; }

// Pixels along the ruler where the line has ink.
std::vector<int> InkAlong(const QImage& image, Qt::Orientation orientation, int across, int from, int count)
{
    // Positions are relative to "from", while "across" is an image coordinate. A tick two pixels
    // wide would add two entries, so the comparisons also hold ticks to a width of one pixel.
    std::vector<int> ink;
    for (int along = 0; along < count; ++along) {
        const QRgb pixel = orientation == Qt::Horizontal ? image.pixel(from + along, across)
                                                         : image.pixel(across, from + along);
        if (IsInk(pixel))
            ink.push_back(along);
    }
    return ink;
}

// Where the labelled ticks belong by the rectangle pair (calibration 254: 10 units a millimetre).
std::vector<int> ExpectedLabelled(Qt::Orientation orientation, const Rect& doc, const Rect& client, int labelStep,
                                  int offset, int length)
{
    const bool h = orientation == Qt::Horizontal;
    const int docLo = h ? doc.left : doc.top;
    const int docSpan = h ? doc.Width() : doc.Height();
    const int clientLo = h ? client.left : client.top;
    const int clientSpan = h ? client.Width() : client.Height();
    std::vector<int> pixels;
    // The label step must divide 2000, or the walk would miss 0 and the round marks. At 100 %,
    // client pixels 5 to 1490 span 1485, so 10 mm gives 5 + 100 * 1485 / 2970 = 55; 120 mm gives
    // 605 and falls off a ruler of 600.
    for (int mm = -2000; mm <= 2000; mm += labelStep) {
        const int at = offset + clientLo + MulDiv(mm * 10 - docLo, clientSpan, docSpan);
        if (at >= 0 && at < length)
            pixels.push_back(at);
    }
    // With y up the client span is negative and pixels fall as millimetres rise: 100 mm lands on
    // 553 and 110 mm on 503.
    std::sort(pixels.begin(), pixels.end());
    return pixels;
}

// Keeps the order of the ticks. The expected list is sorted, so the comparison also requires the
// ruler to list its ticks by rising pixel.
std::vector<int> LabelledPixels(const std::vector<RulerTick>& ticks)
{
    std::vector<int> pixels;
    for (const RulerTick& tick : ticks)
        if (tick.kind == RulerTickKind::Labelled)
            pixels.push_back(tick.pixel);
    return pixels;
}

TEST(RulerTest, LabelledTicksLandWhereTheRectanglesPutThem)
{
    struct Row {
        const char* name;
        Qt::Orientation orientation;
        Rect client; // kSheet in client pixels
        int minorStep, labelStep;
    };
    // At 100 % a millimetre takes 5 pixels, so labels every 10 mm stand 50 apart. At 20 % it takes
    // one pixel, and the same spacing needs a label every 50 mm.
    const Row rows[] = {
        {"100 %", Qt::Horizontal, {5, 3, 1490, 1053}, 1, 10},
        {"100 %", Qt::Vertical, {5, 3, 1490, 1053}, 1, 10},
        {"300 %, scrolled", Qt::Horizontal, {-200, -150, 4300, 3032}, 1, 10},
        {"300 %, scrolled", Qt::Vertical, {-200, -150, 4300, 3032}, 1, 10},
        {"20 %, numbers crowd", Qt::Horizontal, {10, 10, 307, 220}, 5, 50},
        {"y up", Qt::Vertical, {5, 1053, 1490, 3}, 1, 10},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.name) + (row.orientation == Qt::Horizontal ? ", horizontal" : ", vertical"));
        Ruler ruler(row.orientation);
        ruler.SetCalibration(254);
        if (row.orientation == Qt::Horizontal)
            ruler.resize(kLength, ruler.Thickness());
        else
            ruler.resize(ruler.Thickness(), kLength);
        ruler.Update(kSheet, row.client, 100, {0, 0});

        const std::vector<RulerTick> ticks = ruler.Ticks();
        ASSERT_GT(ticks.size(), 2u);
        // The absolute difference lets the y-up row pass, where millimetres fall along the ruler.
        for (size_t i = 1; i < ticks.size(); ++i)
            EXPECT_EQ(std::abs(ticks[i].millimetres - ticks[i - 1].millimetres), row.minorStep) << "tick " << i;
        const std::vector<int> expected =
            ExpectedLabelled(row.orientation, kSheet, row.client, row.labelStep, 0, kLength);
        // Two empty lists would compare equal and prove nothing.
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(LabelledPixels(ticks), expected);

        QImage image(ruler.size(), QImage::Format_RGB32);
        ruler.render(&image);
        EXPECT_EQ(InkAlong(image, row.orientation, LabelledTickLine(ruler), 0, kLength), expected);
    }
}

TEST(RulerTest, DegenerateGeometryDrawsAtMostAFewTicks)
{
    struct Row {
        const char* name;
        Rect doc, client;
        bool noTicks;
    };
    // In the last two rows one span is 4,000,000,000, more than a 32-bit int can hold, so a plain
    // int subtraction of the edges would overflow.
    const Row rows[] = {
        {"empty document rectangle", {0, 0, 0, 0}, {0, 0, 100, 100}, true},
        {"empty client rectangle", kSheet, {10, 10, 10, 10}, true},
        {"a unit over the whole int range", {0, 0, 1, 1}, {-2000000000, 0, 2000000000, 1}, false},
        {"the whole int range in a pixel", {-2000000000, 0, 2000000000, 1}, {0, 0, 1, 1}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Ruler ruler(Qt::Horizontal);
        ruler.resize(kLength, ruler.Thickness());
        ruler.Update(row.doc, row.client, 100, {0, 0});
        const std::vector<RulerTick> ticks = ruler.Ticks();
        if (row.noTicks) {
            EXPECT_TRUE(ticks.empty());
        }
        // Ticks at least kMinTickGap apart fit once per gap, plus one for the tick at the start.
        EXPECT_LE(ticks.size(), size_t(kLength / Ruler::kMinTickGap + 1));
        // Nothing is compared here; painting only has to get through the same geometry.
        QImage image(ruler.size(), QImage::Format_RGB32);
        ruler.render(&image);
    }
}

// A sheet at 100 % (0.5 pixel a unit) with its 10 mm grid, telling the rulers after every scroll.
class SheetView : public ScrollView {
public:
    SheetView()
    {
        // Half of 2970 by 2100 plus two pixels is 1487 by 1052, which leaves room for the
        // outline's right and bottom edges.
        SetScrollSizes(MapMode::Text, {kSheet.Width() / 2 + 2, kSheet.Height() / 2 + 2});
    }
    void OnDraw(DeviceContext* dc) override
    {
        // The fill comes before the mapping changes, so the background doesn't depend on the
        // sheet's units.
        dc->FillRect(dc->ClipBox(), Brush::SolidBrush(Rgb(250, 250, 240)));
        // Two units become one pixel, so the grid line at x = 100 is drawn at pixel 50.
        // ClientSheet() halves the sheet in the same way, and the two must change together.
        dc->SetMapMode(MapMode::Anisotropic);
        dc->SetWindowExtent({2, 2});
        dc->SetViewportExtent({1, 1});
        dc->SelectPen(Pen::Simple(PenStyle::Solid, 0, Rgb(210, 210, 240)));
        for (int x = 100; x < kSheet.right; x += 100) {
            dc->MoveTo({x, 0});
            dc->LineTo({x, kSheet.bottom});
        }
        for (int y = 100; y < kSheet.bottom; y += 100) {
            dc->MoveTo({0, y});
            dc->LineTo({kSheet.right, y});
        }
        // A hollow brush keeps the outline from painting over the grid.
        dc->SelectBrush(Brush::HollowBrush());
        dc->SelectPen(Pen::Simple(PenStyle::Solid, 0, Rgb(0, 0, 128)));
        dc->DrawRectangle(kSheet);
    }
    // Scrolled to (100, 60), the sheet runs from (-100, -60) to (1385, 990).
    Rect ClientSheet() const
    {
        const Point scroll = GetScrollPosition();
        return {-scroll.x, -scroll.y, kSheet.right / 2 - scroll.x, kSheet.bottom / 2 - scroll.y};
    }
    // A view outside a RulerFrame gets null here and updates nothing.
    void UpdateRulers()
    {
        if (RulerFrame* rulers = RulerFrame::Of(this))
            rulers->Update(kSheet, ClientSheet(), 100, {0, 0});
    }

protected:
    // The scrolled distance is ignored, since the rectangle is worked out anew from the current
    // position and no error can build up.
    void OnScroll(Size) override { UpdateRulers(); }
};

TEST(RulerFrameTest, RulersFollowTheScrolledView)
{
    RulerFrame frame;
    auto* view = new SheetView;
    frame.SetView(view);
    EXPECT_EQ(RulerFrame::Of(view), &frame);
    frame.SetCalibration(254);
    frame.resize(640, 480);
    ASSERT_TRUE(testsupport::ShowExposed(frame));
    // Gives the rulers their first rectangle without waiting for a scroll.
    view->UpdateRulers();
    view->ScrollToPosition({100, 60});
    // A position clamped or left at the origin would make the comparisons below test some other
    // case.
    ASSERT_EQ(view->GetScrollPosition(), Point(100, 60));

    QImage image(frame.size(), QImage::Format_RGB32);
    frame.render(&image);
    const QPoint client = view->viewport()->mapTo(&frame, QPoint());
    for (const Ruler* ruler : {frame.HorizontalRuler(), frame.VerticalRuler()}) {
        const bool h = ruler->Orientation() == Qt::Horizontal;
        SCOPED_TRACE(h ? "horizontal" : "vertical");
        const QPoint at = ruler->mapTo(&frame, QPoint());
        // A ruler and the view's client area need not start at the same frame pixel. This
        // difference turns client positions into ruler positions: after the scroll by 100, the 20
        // mm mark sits exactly at the offset.
        const int offset = h ? client.x() - at.x() : client.y() - at.y();
        EXPECT_EQ(ruler->ClientOffset(), offset);
        const int length = h ? ruler->width() : ruler->height();
        const std::vector<int> expected =
            ExpectedLabelled(ruler->Orientation(), kSheet, view->ClientSheet(), 10, offset, length);
        ASSERT_FALSE(expected.empty());
        const int across = LabelledTickLine(*ruler) + (h ? at.y() : at.x());
        // The strip is cut only along the ruler, so "along" starts at 0 while "across" remains a
        // frame coordinate.
        const QImage strip = image.copy(h ? QRect(at.x(), 0, length, image.height())
                                          : QRect(0, at.y(), image.width(), length));
        EXPECT_EQ(InkAlong(strip, ruler->Orientation(), across, 0, length), expected);
    }
    const QString path = QDir(testsupport::ArtifactDir()).filePath("ruler_frame.png");
    EXPECT_TRUE(image.save(path));
}

} // namespace
