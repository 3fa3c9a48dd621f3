/*
 * Checks what the view paints, pixel by pixel in a memory image or call by call in a recording
 * device context. The image tests set up the document and paint the client area, then sample
 * pixels at document positions converted by two small helpers. Tests that draw by hand set the
 * clip first, then let the view prepare the context, then draw. The expected positions depend on
 * the client size, the sheet size and a zoom of 100 %, which the fixture provides.
 */
#include "tests/editor/view/ViewTestSupport.h"

#include "common/KTranslator.h"
#include "editor/document/KFreeText.h"
#include "editor/document/drawpoly.h"
#include "editor/document/drawrect.h"
#include "platform/gdi/RecordingDc.h"
#include "tests/support/TestSupport.h"

#include <QDir>

#include <algorithm>

using viewtest::InsertSymbol;
using viewtest::kA4Landscape;
using viewtest::SheetViewTest;

namespace {

// The 1500 x 1100 client area shows the 1485 x 1050 pixels of the sheet at 100 % from (7, 25).
int Px(int docX) { return 7 + docX / 2; }
// Two document units of a tenth of a millimetre make one pixel, so Py(150) is 25 + 75 = 100. The
// offsets centre the sheet: (1100 - 1050) / 2 = 25 here, and 15 / 2 cut to 7 across.
int Py(int docY) { return 25 + docY / 2; }

QColor Colour(ColorRef c) { return ToQColor(c); }

// A box filled with a cross hatch: its pixels show where the pattern lies.
class HatchedBox : public CDrawObj {
public:
    explicit HatchedBox(const Rect& box) : CDrawObj(box) {}
    void Draw(DeviceContext* dc) override
    {
        // A hatch repeats over the surface, so a pattern that starts at a different origin shows
        // up as differing pixels.
        dc->FillRect(m_position, Brush::HatchBrush(HatchStyle::DiagonalCross, Rgb(0, 0, 0)));
    }
};

class PaintingTest : public SheetViewTest {
protected:
    void SetUp() override
    {
        SheetViewTest::SetUp();
        // The expected colours are read from the document and the view, so the tests hold for
        // whatever colours these use. The document must be set up first.
        m_paper = Colour(m_doc.GetPaperColor());
        m_grid = Colour(CDrawView::kGridColor);
    }
    void FrameAndTitleBlock(bool on)
    {
        m_doc.m_bPrintFrame = on;
        m_doc.m_bPrintTitleBlock = on;
    }
    // How many pixels of the column (or row) between the two pixels have the colour.
    static int CountInColumn(const QImage& image, int x, int fromY, int toY, const QColor& colour)
    {
        // The end of the range is not counted, so the number of pixels looked at is the difference
        // of the two bounds.
        int count = 0;
        for (int y = fromY; y < toY; ++y)
            count += image.pixelColor(x, y) == colour;
        return count;
    }
    static int CountInRow(const QImage& image, int y, int fromX, int toX, const QColor& colour)
    {
        int count = 0;
        for (int x = fromX; x < toX; ++x)
            count += image.pixelColor(x, y) == colour;
        return count;
    }

    QColor m_paper;
    QColor m_grid;
};

TEST_F(PaintingTest, GridLinesLieEveryTenMillimetresAndTheBorderRoundTheSheet)
{
    // The frame and the title block are switched off so that their lines do not cover the sampled
    // pixels.
    FrameAndTitleBlock(false);
    const QImage image = PaintToImage();
    ASSERT_FALSE(image.isNull());
    for (int x = 100; x <= 2900; x += 100) {
        SCOPED_TRACE(testing::Message() << "x " << x);
        // The sample lies at y = 150, halfway between two horizontal lines, so only a vertical
        // line can give the grid colour. The next pixel must be paper again, as the line is one
        // pixel wide.
        EXPECT_EQ(image.pixelColor(Px(x), Py(150)), m_grid);
        EXPECT_EQ(image.pixelColor(Px(x) + 1, Py(150)), m_paper);
    }
    for (int y = 100; y <= 2100; y += 100) {
        SCOPED_TRACE(testing::Message() << "y " << y);
        EXPECT_EQ(image.pixelColor(Px(150), Py(y)), m_grid);
        EXPECT_EQ(image.pixelColor(Px(150), Py(y) - 1), m_paper);
    }
    // The border, and paper round the sheet.
    EXPECT_EQ(image.pixelColor(Px(0), Py(150)), m_grid);
    // 2970 is no multiple of 100, so this pixel can only come from the border.
    EXPECT_EQ(image.pixelColor(Px(2970), Py(150)), m_grid);
    EXPECT_EQ(image.pixelColor(Px(150), Py(0)), m_grid);
    EXPECT_EQ(image.pixelColor(Px(50), Py(150)), m_paper) << "no line at 5 mm";
    EXPECT_EQ(image.pixelColor(Px(2970) + 2, Py(150)), m_paper);
    EXPECT_EQ(image.pixelColor(2, 2), m_paper);
    // The last pixel of the client area. The sheet ends near (1492, 1075), so this one lies
    // outside it.
    EXPECT_EQ(image.pixelColor(1499, 1099), m_paper);
}

TEST_F(PaintingTest, PageDividersFallOnThePageBoundaries)
{
    FrameAndTitleBlock(false);
    m_doc.m_pagesAcross = 3;
    m_doc.m_pagesDown = 2;
    const QImage image = PaintToImage();
    const QColor navy = Colour(CDrawView::kDividerColor);
    // Across: MulDiv(1, W, 3) = 990 and 1980, and W on the border; down: 1050 and H.
    for (int x : {990, 1980, 2970}) {
        SCOPED_TRACE(testing::Message() << "x " << x);
        // The column covers 2100 / 2 = 1050 pixels. A solid line would fill them all, so a count
        // between the two limits shows a dashed one.
        const int dashes = CountInColumn(image, Px(x), Py(0), Py(2100), navy);
        EXPECT_GT(dashes, 200);
        EXPECT_LT(dashes, 1050) << "dashed";
        // The range ends at 1000, before the horizontal divider at 1050, which would otherwise add
        // its own pixels to this column.
        EXPECT_EQ(CountInColumn(image, Px(x) - 1, Py(0), Py(1000), navy), 0);
    }
    for (int y : {1050, 2100}) {
        SCOPED_TRACE(testing::Message() << "y " << y);
        EXPECT_GT(CountInRow(image, Py(y), Px(0), Px(2970), navy), 300);
        EXPECT_EQ(CountInRow(image, Py(y) + 1, Px(0), Px(2970), navy), 0);
    }
    // The gaps of the dashes show the paper.
    const int gaps = CountInColumn(image, Px(990), Py(10), Py(90), m_paper);
    EXPECT_GT(gaps, 0);
    // Between 10 and 90 no horizontal grid line crosses the column, so the 40 pixels must be
    // either divider or paper, with no third colour in the gaps.
    EXPECT_EQ(gaps + CountInColumn(image, Px(990), Py(10), Py(90), navy), Py(90) - Py(10));
}

TEST_F(PaintingTest, FrameAndTitleBlockLieInsideTheMargins)
{
    // Margins are in millimetres, ten document units each, so on a sheet of 2970 by 2100 the frame
    // runs from (100, 100) to (2870, 2000). The title block sits in its lower right corner.
    m_doc.m_rectMargins = Rect(10, 10, 10, 10);
    const QImage image = PaintToImage();
    const QColor black(0, 0, 0);
    // The outer rectangle of the block runs from (1610, 1760) to (2870, 2000), its pen 3 pixels wide.
    EXPECT_EQ(image.pixelColor(Px(2240), Py(1760)), black);
    // Eight pixels across the line are searched and exactly three are black, which gives the pen
    // width.
    EXPECT_EQ(CountInColumn(image, Px(2240), Py(1760) - 4, Py(1760) + 4, black), 3);
    // The right and bottom edges are sampled one pixel further in than their coordinate, unlike
    // the left and top ones.
    EXPECT_EQ(image.pixelColor(Px(2240), Py(2000) - 1), black);
    EXPECT_EQ(image.pixelColor(Px(1610), Py(1790)), black);
    EXPECT_EQ(CountInRow(image, Py(1790), Px(1610) - 4, Px(1610) + 4, black), 3);
    EXPECT_EQ(image.pixelColor(Px(2870) - 1, Py(1790)), black);
    EXPECT_NE(image.pixelColor(Px(1610) - 4, Py(1790)), black);
    EXPECT_NE(image.pixelColor(Px(2240), Py(2000) + 4), black);
    // The rows between: 180, 120 and 60 units above the bottom; the columns of the middle row.
    for (int y : {1820, 1880, 1940})
        EXPECT_EQ(image.pixelColor(Px(2850), Py(y)), black) << "row at " << y;
    // The height 1850 lies between the row lines at 1820 and 1880, so a black pixel here belongs
    // to a column line.
    for (int x : {2050, 2510})
        EXPECT_EQ(image.pixelColor(Px(x), Py(1850)), black) << "column at " << x;
    // The frame along the margins.
    EXPECT_EQ(image.pixelColor(Px(100), Py(1000)), black);
    EXPECT_EQ(image.pixelColor(Px(1500), Py(100)), black);
    EXPECT_EQ(image.pixelColor(Px(2870), Py(1000)), black);
}

TEST_F(PaintingTest, TitleBlockTextsAreCaptionAndValueAtTheirFields)
{
    // The captions are compared as English text, so the language is set before the view is
    // initialised. If it cannot be loaded, the test stops here.
    ASSERT_TRUE(KTranslator::GetTranslator().Init(nullptr, QStringLiteral("english")));
    m_view.OnInitialUpdate();
    m_doc.m_rectMargins = Rect(10, 10, 10, 10);
    m_doc.m_summary.m_title = QStringLiteral("Pump control");
    m_doc.m_summary.m_index = QStringLiteral("A-17");
    m_doc.m_summary.m_date = QStringLiteral("2024-05-02");
    m_doc.m_summary.m_sheet = QStringLiteral("2/3");
    m_doc.m_summary.m_author = QStringLiteral("J. Novak");
    m_doc.m_summary.m_revision = QStringLiteral("C");
    // Keeps the calls with their state instead of painting, so texts, positions and fonts can be
    // compared exactly.
    RecordingDc dc;
    m_view.OnPrepareDC(&dc, false);
    m_view.DrawTitleBlock(&dc);

    QStringList texts;
    for (const RecordedCall& call : dc.Calls()) {
        if (call.call != DcCall::TextAt)
            continue;
        // Caption and value arrive as one text; its first point is the position, in document
        // units.
        texts << QStringLiteral("%1 at %2,%3").arg(call.text).arg(call.points[0].x).arg(call.points[0].y);
        EXPECT_EQ(call.state.textColor, Rgb(0, 0, 0));
        EXPECT_EQ(call.state.backgroundMode, BackgroundMode::Transparent);
        EXPECT_EQ(call.state.font, m_doc.GetEfont(4).GetLogFont());
    }
    // L = 1610, T = 1760.
    EXPECT_EQ(texts, QStringList({"Name: Pump control at 1630,1775", "Index: A-17 at 1630,1835",
                                  "Date: 2024-05-02 at 2070,1835", "Sheet: 2/3 at 2530,1835",
                                  "Author: J. Novak at 1630,1895", "Revision: C at 1630,1955"}));
    // Drawing must put the font and the background mode back, or whatever is drawn next would
    // inherit them.
    EXPECT_EQ(dc.State().font, Font()) << "restored";
    EXPECT_EQ(dc.State().backgroundMode, BackgroundMode::Opaque);
}

TEST_F(PaintingTest, WithoutTheGridOnlyThePaperShows)
{
    m_view.ShowGrid(false);
    // Two pages would bring a divider at the middle of the sheet; it has to vanish together with
    // the grid.
    m_doc.m_pagesAcross = 2;
    const QImage image = PaintToImage();
    const QRgb paper = m_paper.rgb();
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        // Compares whole rows as raw 32-bit pixels, which is much quicker than asking for single
        // ones, and stops at the first row that differs.
        ASSERT_TRUE(std::all_of(line, line + image.width(), [paper](QRgb p) { return p == paper; })) << "row " << y;
    }
}

TEST_F(PaintingTest, AnEmptyClipBoxPaintsNothing)
{
    auto dc = PainterDc::CreateMemory(m_view.GetClientRect().GetSize());
    // An empty region lets nothing through. It is set before the view prepares the context, just
    // as for a real repaint.
    dc->SelectClipRegion(Region());
    m_view.OnPrepareDC(dc.get(), false);
    ASSERT_EQ(dc->ClipBox(), Rect());
    m_view.OnDraw(dc.get());
    const QImage& image = *dc->Pixels();
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        // White is the untouched memory image: not even the paper may be painted.
        ASSERT_TRUE(std::all_of(line, line + image.width(), [](QRgb p) { return p == qRgb(255, 255, 255); }))
            << "row " << y;
    }
}

TEST_F(PaintingTest, APartialRepaintMatchesTheWholePictureHatchesIncluded)
{
    // A repainted area that starts off the 8-pixel pattern grid: without the brush origin the hatch would
    // be shifted against the pixels around it.
    m_doc.GetObjects().AddReadObject(new HatchedBox(Rect(0, 0, 1200, 900)));
    const QImage whole = PaintToImage();
    // Neither 13 nor 21 is a multiple of 8. The area also begins 4 pixels above the sheet, so the
    // paper round it is compared too.
    const Rect area(13, 21, 13 + 205, 21 + 150);

    auto dc = PainterDc::CreateMemory(m_view.GetClientRect().GetSize());
    dc->SelectClipRegion(Region::FromRect(area));
    m_view.OnPrepareDC(dc.get(), false);
    m_view.OnDraw(dc.get());
    const QImage& part = *dc->Pixels();
    int differing = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            differing += part.pixel(x, y) != whole.pixel(x, y);
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(part.pixelColor(area.left - 1, area.top + 5), QColor(255, 255, 255)) << "nothing outside the clip";
    // The right edge is exclusive, so this is the first column outside the area.
    EXPECT_EQ(part.pixelColor(area.right, area.top + 5), QColor(255, 255, 255));
}

TEST_F(PaintingTest, OnPaperOnlyTheObjectsAreDrawn)
{
    m_doc.GetObjects().AddReadObject(new HatchedBox(Rect(100, 100, 500, 400)));
    // The marker is an aid on the screen. It is shown here to prove that it does not reach the
    // paper.
    m_view.GetSnapMarker().Show(m_view, {300, 300}, 1);
    m_doc.m_zoomPrint = 50;
    DeviceCaps caps = DeviceCaps::ForPixels({4960, 3508}, 600, 600);
    // Set before the context is created from these capabilities, so that it presents itself as a
    // printer.
    caps.printing = true;
    RecordingDc dc(caps);
    m_view.OnPrepareDC(&dc, true);
    EXPECT_EQ(dc.GetMapping().ViewportExtent(), Size(600, 600));
    // An inch has 254 document units. At 50 % twice as many, 508, must fit into the 600 pixels of
    // a printed inch.
    EXPECT_EQ(dc.GetMapping().WindowExtent(), Size(508, 508));
    m_view.OnDraw(&dc);
    // The hatched box is the only call: no paper, grid, frame, title block or marker. On failure
    // the recorded calls are listed.
    ASSERT_EQ(dc.Calls().size(), 1u) << dc.Describe().join('\n').toStdString();
    EXPECT_EQ(dc.Calls()[0].call, DcCall::FillRect);
    EXPECT_EQ(dc.Calls()[0].brush.style, BrushStyle::Hatched);
}

TEST_F(PaintingTest, RendersASheetWithSymbolsShapesAndTexts)
{
    ASSERT_TRUE(KTranslator::GetTranslator().Init(nullptr, QStringLiteral("english")));
    // Must live as long as parts are taken from the library in the loop below.
    const viewtest::ScopedLibrary library;
    m_doc.m_rectMargins = Rect(10, 10, 10, 10);
    m_doc.m_summary.m_title = QStringLiteral("Sheet view rendering");
    m_doc.m_summary.m_index = QStringLiteral("NV-1");
    m_doc.m_summary.m_date = QStringLiteral("2024-05-02");
    m_doc.m_summary.m_sheet = QStringLiteral("1/1");
    m_doc.m_summary.m_author = QStringLiteral("Test");
    m_doc.m_summary.m_revision = QStringLiteral("A");

    struct Placed {
        const char* part;
        Point centre;
        const char* type;
        const char* value;
    };
    const Placed symbols[] = {
        {"Sources\\Battery.npd", {400, 600}, "G1", "9V"},
        {"Passive\\Resistor.npd", {800, 400}, "R1", "470"},
        {"Semiconductors\\LED.npd", {1200, 400}, "D1", "red"},
        {"Passive\\Capacitor.npd", {800, 800}, "C1", "100n"},
        {"Semiconductors\\Transistor NPN.npd", {1200, 800}, "T1", "BC547"},
        {"Logic\\AND gate.npd", {1700, 600}, "U1", "74HC08"},
        {"Supply\\Ground.npd", {400, 1000}, "", ""},
        {"Switches and relays\\Relay coil.npd", {2200, 600}, "K1", "12V"},
    };
    for (const Placed& placed : symbols) {
        SCOPED_TRACE(placed.part);
        const QString guid = m_doc.GetRepository().AddPartFromLibrary(QString::fromUtf8(placed.part));
        // An empty identifier means that the part could not be taken, and nothing could be
        // inserted for it.
        ASSERT_FALSE(guid.isEmpty());
        InsertSymbol(m_doc, guid, placed.centre, QString::fromUtf8(placed.type), QString::fromUtf8(placed.value));
    }
    auto* box = new CDrawRect(Rect(300, 1300, 900, 1600), kShapeRectangle);
    box->m_props.m_fillOn = true;
    box->m_props.m_fillColor = Rgb(200, 230, 255);
    m_doc.GetObjects().AddReadObject(box);
    auto* ellipse = new CDrawRect(Rect(1000, 1300, 1400, 1600), kShapeEllipse);
    ellipse->m_props.m_hatchOn = true;
    m_doc.GetObjects().AddReadObject(ellipse);
    m_doc.GetObjects().AddReadObject(new CDrawRect(Rect(1500, 1300, 1900, 1600), kShapeLine));
    auto* polyline = new CDrawPoly(Rect());
    polyline->m_shape = kShapePolyline;
    for (const Point p : {Point(300, 200), Point(2600, 200), Point(2600, 1000)})
        polyline->AddPoint(p);
    m_doc.GetObjects().AddReadObject(polyline);
    // A local copy gives the constructor a font whose address it can take.
    const EFont lettering = m_doc.GetEfont(0);
    m_doc.GetObjects().AddReadObject(
        new KFreeText(Rect(300, 1700, 300, 1700), QStringLiteral("Norvanta sheet view"), 0, 0, &lettering));
    const EFont text = m_doc.GetEfont(1);
    m_doc.GetObjects().AddReadObject(
        new KFreeText(Rect(1200, 1150, 1200, 1150), QStringLiteral("Indicator stage"), 1, 0, &text));

    // Comes after the document is filled, so that the view starts from the finished sheet.
    m_view.OnInitialUpdate();
    const QImage image = PaintToImage();
    ASSERT_FALSE(image.isNull());
    // The image is kept among the test artifacts for a look by eye; the checks below only ask
    // whether something was drawn.
    const QString path = QDir(testsupport::ArtifactDir()).filePath(QStringLiteral("sheet-view-100.png"));
    EXPECT_TRUE(image.save(path));

    // Ink where the symbols stand.
    for (const Placed& placed : symbols) {
        SCOPED_TRACE(placed.part);
        // Counts black pixels in 41 rows of 40 around the centre of the symbol. More than 10 out
        // of these 1640 is a low bar that thin lines can pass, while an empty spot cannot.
        int ink = 0;
        for (int dy = -20; dy <= 20; ++dy)
            ink += CountInRow(image, Py(placed.centre.y) + dy, Px(placed.centre.x) - 20, Px(placed.centre.x) + 20,
                              QColor(0, 0, 0));
        EXPECT_GT(ink, 10);
    }
}

} // namespace
