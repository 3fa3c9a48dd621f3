/*
 * Prints a drawing view to a PDF file in a temporary folder and checks the outcome from several
 * sides: the page numbers and origins the view recorded, the page count pdfinfo reads, and the
 * pixels of a page pdftoppm renders. Two further tests check the page arithmetic and the printer
 * mapping without a print job. A scoped printer registers itself as the application's page
 * provider, so it has to exist before the job starts and outlive it. Dialogs are answered through
 * seam::modalDialog, whose scoped answers hold only until the end of their block. Printout and
 * preview append to the same page list, so a test empties it between jobs.
 */
#include "common/KTranslator.h"
#include "platform/framework/PrinterPage.h"
#include "tests/editor/view/ViewTestSupport.h"

#include <QDir>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

using viewtest::kA4Landscape;

// The application's printer in a test: a PDF printer on an A4 landscape page without margins, so the
// printable page is the whole A4 sheet and the drawing's page is 2970 x 2100.
class ScopedPdfPrinter : public IPrinterPageProvider {
public:
    // Registers the object once its printer is fully set up and keeps the provider that was there
    // before. The destructor puts that one back, so nested scopes must end in reverse order.
    explicit ScopedPdfPrinter(const QString& path) : m_printer(QPrinter::HighResolution)
    {
        m_printer.setOutputFormat(QPrinter::PdfFormat);
        m_printer.setOutputFileName(path);
        m_printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF()));
        m_previous = SetPrinterPageProvider(this);
    }
    ~ScopedPdfPrinter() override { SetPrinterPageProvider(m_previous); }
    // The registration holds the address of this one object. A copy would not be registered, yet
    // its destructor would still reset the provider.
    ScopedPdfPrinter(const ScopedPdfPrinter&) = delete;
    ScopedPdfPrinter& operator=(const ScopedPdfPrinter&) = delete;

    // Rounds to whole millimetres, 297 x 210 for this layout; a plain cast would turn 296.9 into
    // 296 and shrink the drawing's page.
    std::optional<Size> GetPageSizeMm() override
    {
        const QRectF page = m_printer.pageLayout().paintRect(QPageLayout::Millimeter);
        return Size(int32_t(std::lround(page.width())), int32_t(std::lround(page.height())));
    }
    // Ignored on purpose of the fixed layout: the page stays A4 landscape whatever orientation is
    // asked for, and the expected origins rest on that.
    void SetLandscape(bool) override {}
    QPrinter* GetPrinter() override { return &m_printer; }

private:
    QPrinter m_printer;
    IPrinterPageProvider* m_previous = nullptr;
};

// A sheet view that keeps the page number and the window origin of every page it printed.
class PrintRecordingView : public CDrawView {
public:
    struct Page {
        int number;
        Point origin;
        bool operator==(const Page&) const = default;
    };
    void OnPrint(DeviceContext* dc, const PrintInfo& info) override
    {
        // The base class runs first, so the origin read below is the one it left on the device
        // context.
        CDrawView::OnPrint(dc, info);
        pages.push_back({info.currentPage, dc->GetMapping().WindowOrigin()});
    }
    std::vector<Page> pages;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it for the elements of a
// vector too, so a failed comparison shows page numbers and origins instead of raw bytes.
void PrintTo(const PrintRecordingView::Page& page, std::ostream* os)
{
    *os << "page " << page.number << " at (" << page.origin.x << ", " << page.origin.y << ")";
}

// The printed pages, each at its tile of the sheet within a unit: the printer's page holds whole pixels.
::testing::AssertionResult PrintedOnTiles(const std::vector<PrintRecordingView::Page>& pages,
                                          const std::vector<PrintRecordingView::Page>& tiles)
{
    // Comparing the sizes first keeps the loop from indexing past the end of the shorter list.
    bool same = pages.size() == tiles.size();
    for (size_t i = 0; same && i < pages.size(); ++i) {
        // The number must match exactly and only the origin has slack: for a tile at 2970, an x
        // from 2969 to 2971 passes.
        same = pages[i].number == tiles[i].number && std::abs(pages[i].origin.x - tiles[i].origin.x) <= 1 &&
               std::abs(pages[i].origin.y - tiles[i].origin.y) <= 1;
    }
    if (same)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << ::testing::PrintToString(pages) << " instead of "
                                         << ::testing::PrintToString(tiles);
}

// A missing tool is recorded as a non-fatal failure and gives an empty path, so the caller has to
// check the result before starting anything.
QString ExternalTool(const char* name)
{
    const QString path = QStandardPaths::findExecutable(QString::fromLatin1(name));
    EXPECT_FALSE(path.isEmpty()) << name << " is missing: tools/install-deps installs it";
    return path;
}

// The output of a program run to its end, or an empty string when it failed.
QString RunTool(const char* name, const QStringList& arguments)
{
    const QString program = ExternalTool(name);
    // The failure is already recorded by the lookup, so nothing is added here.
    if (program.isEmpty())
        return QString();
    QProcess process;
    process.start(program, arguments);
    // The wait is at most 60 seconds and also fails when the program could not start. It is tested
    // first because the exit code means something only after the process has finished.
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        ADD_FAILURE() << name << " failed: " << process.readAllStandardError().toStdString();
        return QString();
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// What pdfinfo says after "Pages:" and "Page size:".
int PdfPageCount(const QString& path)
{
    // A failed run gives an empty string, which splits into a single empty line. No line matches
    // then and the result is -1, which no expected page count equals.
    for (const QString& line : RunTool("pdfinfo", {path}).split(QLatin1Char('\n'))) {
        // The prefix is six characters long, so mid(6) leaves the padding and the number, and
        // trimmed() removes the padding before the conversion.
        if (line.startsWith(QLatin1String("Pages:")))
            return line.mid(6).trimmed().toInt();
    }
    return -1;
}

// Page 1 of the PDF file at 50 pixels an inch.
QImage PdfPageImage(const QString& path, const QString& folder)
{
    // With -singlefile pdftoppm adds only the extension to this stem and no page number, which
    // makes the name of the image predictable.
    const QString stem = QDir(folder).filePath(QStringLiteral("page"));
    RunTool("pdftoppm", {QStringLiteral("-r"), QStringLiteral("50"), QStringLiteral("-f"), QStringLiteral("1"),
                         QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-png"),
                         QStringLiteral("-singlefile"), path, stem});
    // If the tool failed there is no file and the image is null, with width 0; a caller must check
    // the size before it reads pixels.
    return QImage(stem + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

// Joins one document and one recording view for a test. The temporary folder is a member, so the
// PDF and the rendered image in it go away with the fixture.
class PrintingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_doc.m_sizeDoc = kA4Landscape;
        m_doc.AddView(&m_view);
        m_view.OnInitialUpdate();
    }
    // Detaches the view while both objects still exist: m_view is declared after m_doc and is
    // therefore destroyed first.
    void TearDown() override { m_doc.RemoveView(&m_view); }

    // Page counts and sheet size must change together, or the tiles no longer cover the sheet.
    // Three across and two down give a sheet of 8910 x 4200.
    void SetPages(int across, int down)
    {
        m_doc.m_pagesAcross = across;
        m_doc.m_pagesDown = down;
        m_doc.m_sizeDoc = Size(kA4Landscape.cx * across, kA4Landscape.cy * down);
    }
    QString PdfPath() const { return m_dir.filePath(QStringLiteral("print.pdf")); }
    CDrawRect* AddBox(const Rect& box)
    {
        auto* shape = new CDrawRect(box, kShapeRectangle);
        m_doc.GetObjects().AddReadObject(shape);
        return shape;
    }
    // The print dialog accepted as it opens: every page.
    ScrollView::PrintOutcome PrintAllPages(QPrinter& printer)
    {
        // The answer is taken back when this function returns, so a test can install another one
        // for its next dialog.
        const testsupport::ScopedSeamAnswer dialog(seam::modalDialog, [](QDialog& shown) {
            EXPECT_TRUE(qobject_cast<QPrintDialog*>(&shown));
            return int(QDialog::Accepted);
        });
        return m_view.PrintTo(printer, false);
    }

    QTemporaryDir m_dir;
    CDrawDoc m_doc;
    PrintRecordingView m_view;
};

// Checks the arithmetic alone, without a printer. Page 4 with three across is row (4 - 1) / 3 + 1
// = 2 and column (4 - 1) % 3 + 1 = 1, so its origin is (0, 2100).
TEST(PrintedPageTest, PagesGoAlongTheRowsAndStartOnTheirTileAtEveryZoom)
{
    const Size page = kA4Landscape;
    const struct {
        const char* name;
        int page;
        int across;
        int zoom;
        int row;
        int column;
        Point origin;
    } rows[] = {
        {"first page", 1, 3, 100, 1, 1, {0, 0}},
        {"end of the first row", 3, 3, 100, 1, 3, {2 * page.cx, 0}},
        {"start of the second row", 4, 3, 100, 2, 1, {0, page.cy}},
        {"last of two rows", 6, 3, 100, 2, 3, {2 * page.cx, page.cy}},
        {"one page across", 2, 1, 100, 2, 1, {0, page.cy}},
        // The printable page in logical units is the page times 100 / zoom: the tile stays where it is.
        {"half size", 4, 3, 50, 2, 1, {0, page.cy}},
        {"double size", 3, 3, 200, 1, 3, {2 * page.cx, 0}},
        {"zoom 0 counts as 100", 5, 3, 0, 2, 2, {page.cx, page.cy}},
        {"negative zoom counts as 100", 2, 2, -50, 1, 2, {page.cx, 0}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The test replaces a zoom of 0 or less only for its own division; the function below
        // still gets the raw value and has to apply the same rule itself.
        const int zoom = row.zoom > 0 ? row.zoom : 100;
        // At zoom 50 the printable page is 5940 x 4200 units and at 200 it is 1485 x 1050, while
        // the expected origins stay multiples of 2970 and 2100.
        const Size printable(MulDiv(page.cx, 100, zoom), MulDiv(page.cy, 100, zoom));
        const CDrawView::PrintedPage printed = CDrawView::GetPrintedPage(row.page, row.across, printable, row.zoom);
        EXPECT_EQ(printed.row, row.row);
        EXPECT_EQ(printed.column, row.column);
        EXPECT_EQ(printed.origin, row.origin);
    }
}

// 2540 units are ten inches, which is 6000 device pixels at 600 dpi and 100 %, and 3000 at 50 %.
TEST_F(PrintingTest, ThePrinterMappingIs254UnitsAnInchAtThePrintZoom)
{
    const struct {
        int zoom;
        Point device;
    } rows[] = {
        {50, {3000, 1500}},
        {100, {6000, 3000}},
        {200, {12000, 6000}},
        // 0 would divide by zero; it prints as 100 %.
        {0, {6000, 3000}},
        {-20, {6000, 3000}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.zoom);
        m_doc.m_zoomPrint = row.zoom;
        // A new context for each row keeps one row's mapping out of the next. Its 10 x 10 pixels
        // are enough because points are only converted and nothing is drawn.
        auto dc = PainterDc::CreateMemory({10, 10}, 600, 600);
        ASSERT_TRUE(dc);
        m_view.OnPrepareDC(dc.get(), true);
        // Ten inches across and five down: no centring, no scrolling on paper.
        EXPECT_EQ(dc->ToDevice(Point(2540, 1270)), row.device);
        EXPECT_EQ(dc->ToDevice(Point(0, 0)), Point(0, 0));
    }
}

// Preview and printout run one page loop: the same pages with the same origins, across x down of them,
// and the PDF holds exactly those pages.
TEST_F(PrintingTest, PrintAndPreviewGiveAcrossTimesDownPages)
{
    ScopedPdfPrinter printer(PdfPath());
    SetPages(3, 2);
    // The box reaches over the three columns and both rows, so each of the six tiles has a part of
    // it to print.
    AddBox(Rect(100, 100, 8000, 4000));

    ASSERT_EQ(PrintAllPages(*printer.GetPrinter()), ScrollView::PrintOutcome::Printed);
    // Takes the printed pages and leaves the list empty, so that it holds only the preview's pages
    // later.
    const std::vector<PrintRecordingView::Page> printed = std::exchange(m_view.pages, {});
    const std::vector<PrintRecordingView::Page> expected = {
        {1, {0, 0}}, {2, {2970, 0}}, {3, {5940, 0}}, {4, {0, 2100}}, {5, {2970, 2100}}, {6, {5940, 2100}},
    };
    EXPECT_TRUE(PrintedOnTiles(printed, expected));
    EXPECT_EQ(PdfPageCount(PdfPath()), 6);

    int previewPages = 0;
    {
        const testsupport::ScopedSeamAnswer dialog(seam::modalDialog, [&](QDialog& shown) {
            auto* preview = shown.findChild<QPrintPreviewWidget*>();
            EXPECT_TRUE(qobject_cast<QPrintPreviewDialog*>(&shown) && preview);
            if (preview) {
                // The answer stands in for running the dialog, so the preview has to be generated
                // explicitly before its pages can be counted.
                preview->updatePreview();
                previewPages = preview->pageCount();
            }
            return int(QDialog::Rejected);
        });
        m_view.OnFilePrintPreview();
    }
    EXPECT_EQ(previewPages, 6);
    // No tolerance here: both runs must give identical origins. A preview that ran the page loop
    // twice would fail too, with twelve entries.
    EXPECT_EQ(m_view.pages, printed);
}

// On a sheet of two by two pages, page 2 is the right tile of the first row and page 3 the left
// tile of the second, so the range crosses a row end.
TEST_F(PrintingTest, APageRangePrintsThosePagesOnlyAndCancelPrintsNothing)
{
    ScopedPdfPrinter printer(PdfPath());
    SetPages(2, 2);
    {
        const testsupport::ScopedSeamAnswer dialog(seam::modalDialog, [](QDialog& shown) {
            auto* print = qobject_cast<QPrintDialog*>(&shown);
            EXPECT_TRUE(print);
            if (print) {
                // The range is set on the dialog's own printer, as a user's choice in the dialog
                // would be, and the job has to pick it up from there.
                print->printer()->setPrintRange(QPrinter::PageRange);
                print->printer()->setFromTo(2, 3);
            }
            return int(QDialog::Accepted);
        });
        EXPECT_EQ(m_view.PrintTo(*printer.GetPrinter(), false), ScrollView::PrintOutcome::Printed);
    }
    EXPECT_TRUE(PrintedOnTiles(m_view.pages, {{2, {2970, 0}}, {3, {0, 2100}}}));
    EXPECT_EQ(PdfPageCount(PdfPath()), 2);

    // The next job offers every page again, and Cancel prints none of them.
    QFile::remove(PdfPath());
    // The old pages and the old file have to go first, or the checks after Cancel would see the
    // results of the previous job.
    m_view.pages.clear();
    {
        const testsupport::ScopedSeamAnswer dialog(seam::modalDialog, [](QDialog& shown) {
            EXPECT_EQ(qobject_cast<QPrintDialog*>(&shown)->printer()->printRange(), QPrinter::AllPages);
            return int(QDialog::Rejected);
        });
        EXPECT_EQ(m_view.PrintTo(*printer.GetPrinter(), false), ScrollView::PrintOutcome::Cancelled);
    }
    EXPECT_TRUE(m_view.pages.empty());
    EXPECT_FALSE(QFile::exists(PdfPath()));
}

// A selected symbol printed red and kept its selected flag after printing.
TEST_F(PrintingTest, APrintedPageShowsFrameAndTitleBlockAndNoSelection)
{
    ScopedPdfPrinter printer(PdfPath());
    // Margins of 10 put the frame 100 units inside the sheet: at 100 and 2870 across, and at 100
    // and 2000 down, where the pixels are probed below.
    m_doc.m_rectMargins = Rect(10, 10, 10, 10);
    CDrawRect* box = AddBox(Rect(400, 400, 1000, 800));
    const viewtest::ScopedLibrary library;
    const QString guid = m_doc.GetRepository().AddPartFromLibrary(QStringLiteral("Passive\\Resistor.npd"));
    CElem* resistor = viewtest::InsertSymbol(m_doc, guid, {1500, 1000}, QStringLiteral("R1"), QStringLiteral("10k"));
    m_view.ActivateView(true);
    // The first call replaces the selection and the second adds to it, so a symbol and a plain
    // shape are both selected when the job starts.
    m_view.Select(resistor, false);
    m_view.Select(box, true);

    ASSERT_EQ(PrintAllPages(*printer.GetPrinter()), ScrollView::PrintOutcome::Printed);
    // Printing has to drop the selection itself, in the view's list as well as in the flag of the
    // objects, and not merely hide it on paper.
    EXPECT_TRUE(m_view.GetSelection().empty());
    for (const CDrawObj* object : m_doc.GetObjects())
        EXPECT_FALSE(object->IsSelected());

    const QImage page = PdfPageImage(PdfPath(), m_dir.path());
    // A4 at 50 pixels an inch.
    ASSERT_NEAR(page.width(), 585, 1);
    ASSERT_NEAR(page.height(), 413, 1);
    // Saved before the pixel checks, so the picture is there to look at when one of them fails.
    page.save(testsupport::ArtifactDir() + QStringLiteral("/printed-page.png"));
    // Looks at a block of 3 x 3 pixels, since rounding can put a thin line one pixel beside the
    // computed place. The centre must lie at least one pixel inside the image; the farthest
    // probes, at 565 across and 394 down, do.
    const auto dark = [&](int x, int y) {
        for (int dx = -1; dx <= 1; ++dx) {
            for (int dy = -1; dy <= 1; ++dy) {
                if (qGray(page.pixel(x + dx, y + dy)) < 128)
                    return true;
            }
        }
        return false;
    };
    // Units to pixels at 50 dpi.
    const auto px = [](int units) { return int(std::lround(units * 50.0 / 254.0)); };
    EXPECT_TRUE(dark(px(100), px(1050))) << "left frame";
    EXPECT_TRUE(dark(px(2870), px(1050))) << "right frame";
    EXPECT_TRUE(dark(px(1485), px(100))) << "top frame";
    EXPECT_TRUE(dark(px(1485), px(2000))) << "bottom frame";
    EXPECT_TRUE(dark(px(2870 - 600), px(2000 - 240))) << "title block";
    EXPECT_TRUE(dark(px(2870 - 600), px(2000 - 60))) << "title block's last row";
    // The middle of the box's top edge, which runs from 400 to 1000 at height 400.
    EXPECT_TRUE(dark(px(700), px(400))) << "the box";
    int red = 0;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            const QRgb c = page.pixel(x, y);
            // The condition adds 0 or 1. Strong red such as (255, 0, 0) counts, while a pale edge
            // pixel such as (255, 128, 128) does not.
            red += qRed(c) > 160 && qGreen(c) < 120 && qBlue(c) < 120;
        }
    }
    EXPECT_EQ(red, 0) << "the symbol prints in its own colour";
}

TEST_F(PrintingTest, APrinterThatCannotTakeTheJobIsReported)
{
    // The folder is not created, so the printer cannot open its output file.
    ScopedPdfPrinter printer(m_dir.filePath(QStringLiteral("missing-folder/print.pdf")));
    const testsupport::ScopedSeamAnswer dialog(seam::modalDialog, [](QDialog&) { return int(QDialog::Accepted); });
    testsupport::ScopedMessageBoxAnswers answers({MessageResult::Ok});
    m_view.OnFilePrint();
    ASSERT_EQ(answers.Shown().size(), 1u);
    EXPECT_EQ(answers.Shown()[0].text, Translated("ids_print_failed"));
    // The direct way reports failure only through its result: the number of message boxes must
    // still be 1 afterwards.
    EXPECT_FALSE(m_view.PrintDirect());
    EXPECT_EQ(answers.Shown().size(), 1u) << "the command line reports it itself";
}

} // namespace
