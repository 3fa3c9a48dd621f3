/*
 * Checks the printed catalogue of the part library in three stages: the arithmetic of the page
 * grid, the list of parts gathered from the folder, and the pages drawn from it. The fixture
 * points the settings at a folder, lets a new document read it and attaches a view, which must
 * fill its print list before a page is drawn. Pages go to a recording device where cells and texts
 * can be counted, or through the print command to a PDF file.
 */
#include "symbol_editor/view/TovalisView.h"

#include "common/KGraphElement.h"
#include "common/KPartDescription.h"
#include "common/KTranslator.h"
#include "common/LibraryPath.h"
#include "common/ObjProps.h"
#include "platform/framework/PrinterPage.h"
#include "platform/framework/SettingsStore.h"
#include "platform/gdi/RecordingDc.h"
#include "symbol_editor/document/TovalisCommands.h"
#include "symbol_editor/document/TovalisDoc.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QTemporaryDir>

#include <memory>

namespace {

TEST(CatalogueLayoutTest, WholeCellsCentredBetweenTheBandsAndAlwaysOne)
{
    // The numbers fit cells of 700 by 700 with 100 kept free above and below. For 4800 x 6600:
    // 4800 / 700 gives 6 columns, and the 600 left over gives a margin of 300; 6400 / 700 gives 9
    // rows, and the 100 left over gives 100 + 50 = 150. Pages too small for a cell still get one,
    // with margins that may turn negative: a width of 300 gives (300 - 700) / 2 = -200.
    const struct {
        int width;
        int height;
        int columns;
        int rows;
        int left;
        int top;
    } rows[] = {
        {4800, 6600, 6, 9, 300, 150},
        {2100, 2970, 3, 3, 0, 435},
        {700, 900, 1, 1, 0, 100},
        // Smaller than a cell: one, clipped by the page.
        {699, 899, 1, 1, 0, 100},
        {300, 100, 1, 1, -200, -300},
        {0, 0, 1, 1, -350, -350},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.width << " x " << row.height);
        const CatalogueLayout layout = catalogueLayout(row.width, row.height);
        EXPECT_EQ(layout.columns, row.columns);
        EXPECT_EQ(layout.rows, row.rows);
        EXPECT_EQ(layout.leftMargin, row.left);
        EXPECT_EQ(layout.topMargin, row.top);
    }
    const CatalogueLayout a4 = catalogueLayout(4800, 6600);
    EXPECT_EQ(a4.CellsPerPage(), 54);
    // Rounds up to whole pages of 54 cells: 54 parts fill one page, 55 need a second, 109 a third.
    // No parts means no page, although the layout itself has at least one cell.
    const struct {
        int parts;
        int pages;
    } counts[] = {{0, 0}, {1, 1}, {54, 1}, {55, 2}, {100, 2}, {108, 2}, {109, 3}};
    for (const auto& count : counts)
        EXPECT_EQ(cataloguePageCount(count.parts, a4), count.pages) << count.parts;
}

// A library folder of the settings, read by a new library document as every window reads it.
class CatalogueTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The library folder comes from the settings, so a value left by another test would decide
        // what is printed.
        testsupport::ClearSettings();
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(KTranslator::GetTranslator().Init(nullptr, KTranslator::kDefaultLanguage));
    }
    void TearDown() override
    {
        KTranslator::GetTranslator().Init(nullptr, QString(), QString());
        testsupport::ClearSettings();
    }
    void UseLibrary(const QString& folder)
    {
        // Must be stored before OnNewDocument(), which reads the folder.
        SettingsStore().setValue("Paths/NpdLibrary", folder);
        ASSERT_TRUE(m_doc.OnNewDocument());
        m_doc.AddView(&m_view);
    }
    QString File(const QString& relative) const { return m_dir.filePath(relative); }
    // Creates missing groups on the way. Type and number are optional, because the cells leave out
    // what is empty.
    void WritePart(const QString& relative, const QString& type = QString(), const QString& number = QString())
    {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(File(relative)).path()));
        KPartDescription part(QFileInfo(relative).completeBaseName(), QString(), type, QString(), number);
        part.AddGE(KGEAncestor::kRectangle, ObjProps(), {Point(-20, -20), Point(20, 20), Point(), Point()});
        ASSERT_TRUE(part.WriteToFile(File(relative)));
    }
    // Page `page` of the catalogue on a printer page of 4800 x 6600 pixels.
    std::unique_ptr<RecordingDc> PrintPage(int page)
    {
        // The same size as the first row of the layout test, so a full page has 54 cells.
        auto dc = std::make_unique<RecordingDc>(DeviceCaps::ForPixels({4800, 6600}, 600, 600));
        PrintInfo info;
        info.currentPage = page;
        info.drawRect = Rect(0, 0, 4800, 6600);
        m_view.OnPrint(dc.get(), info);
        return dc;
    }
    // A cell's frame is recorded one pixel larger than the 700 of the grid. Matching that exact
    // size leaves out the rectangles drawn for the parts themselves.
    static int Cells(const RecordingDc& dc)
    {
        int cells = 0;
        for (const RecordedCall& call : dc.Calls())
            cells += call.call == DcCall::Rectangle && call.box.Width() == 701 && call.box.Height() == 701;
        return cells;
    }
    // Keeps the order of drawing, so the tests also check which cell comes first.
    static QStringList Texts(const RecordingDc& dc)
    {
        QStringList texts;
        for (const RecordedCall& call : dc.Calls()) {
            if (call.call == DcCall::TextBox)
                texts.append(call.text);
        }
        return texts;
    }

    QTemporaryDir m_dir;
    CTovalisDoc m_doc;
    CTovalisView m_view;
};

// Names are sorted, Other before Outer, and a group's own parts come before those of its inner
// groups. The part in the root belongs to no group and is not listed, nor are the IC description
// and the file whose extension merely begins like a part's.
TEST_F(CatalogueTest, TheListHoldsEveryPartOfEveryGroupEachGroupBeforeItsOwnGroups)
{
    WritePart("Outer/a.npd");
    WritePart("Outer/Inner/b.npd");
    WritePart("Other/c.npd");
    WritePart("root.npd");
    testsupport::WriteBytes(File("Outer/ic.nicd"), "Norvanta IC Description version 3.1\n");
    testsupport::WriteBytes(File("Outer/x.npdx"), "not a part\n");
    UseLibrary(m_dir.path());
    m_view.FillPdList();
    EXPECT_EQ(m_view.GetPrintList(), QStringList({"Other\\c.npd", "Outer\\a.npd", "Outer\\Inner\\b.npd"}));
}

TEST_F(CatalogueTest, CellsShowNameTypeAndNumberOrThatThePartCannotBeRead)
{
    WritePart("G/numbered.npd", QString(), QStringLiteral("7"));
    WritePart("G/typed.npd", QStringLiteral("R"), QStringLiteral("12"));
    testsupport::WriteBytes(File("G/broken.npd"), "no part\n");
    UseLibrary(m_dir.path());
    m_view.FillPdList();
    const std::unique_ptr<RecordingDc> dc = PrintPage(1);
    EXPECT_EQ(Cells(*dc), 3);
    // The unreadable file keeps its extension and shows a message instead of type and number. For
    // the others the extension goes, an empty type leaves no line for it, and the number stands in
    // brackets.
    EXPECT_EQ(Texts(*dc), QStringList({"G\\broken.npd\n\n" + Translated("ids_unknown_version"), "G\\numbered\n[7]",
                                       "G\\typed\n" + Translated("ids_type") + " R [12]"}));
}

TEST_F(CatalogueTest, AHundredPartsFillTwoPagesTheSecondWith46Cells)
{
    for (int i = 0; i < 100; ++i)
        WritePart(QStringLiteral("G/p%1.npd").arg(i, 3, 10, QLatin1Char('0')));
    UseLibrary(m_dir.path());
    m_view.FillPdList();
    ASSERT_EQ(m_view.GetPrintList().size(), 100);
    // Pages count from 1: 54 cells on the first, and the remaining 100 - 54 = 46 on the second.
    EXPECT_EQ(Cells(*PrintPage(1)), 54);
    EXPECT_EQ(Cells(*PrintPage(2)), 46);
}

// The application's printer, a PDF file.
class PdfPrinter final : public IPrinterPageProvider {
public:
    // Installs itself as the printer provider for as long as it lives and remembers the one
    // before, which the destructor puts back. It must therefore live until printing is over.
    explicit PdfPrinter(const QString& path) : m_printer(QPrinter::HighResolution)
    {
        m_printer.setOutputFormat(QPrinter::PdfFormat);
        m_printer.setOutputFileName(path);
        m_previous = SetPrinterPageProvider(this);
    }
    ~PdfPrinter() override { SetPrinterPageProvider(m_previous); }
    std::optional<Size> GetPageSizeMm() override { return std::nullopt; }
    void SetLandscape(bool) override {}
    QPrinter* GetPrinter() override { return &m_printer; }

private:
    QPrinter m_printer;
    IPrinterPageProvider* m_previous = nullptr;
};

TEST_F(CatalogueTest, TheShippedLibraryPrintsItsPagesAndTheOutletsShowAgain)
{
    UseLibrary(DefaultLibraryFolder(QCoreApplication::applicationDirPath()));
    const QString pdf = File("catalogue.pdf");
    PdfPrinter printer(pdf);
    // Puts the flag back when the test ends. It starts as true so that the check after printing
    // can tell whether the command restored it.
    const QScopedValueRollback<bool> outlets(KGraphElement::m_bShowoutlets, true);
    m_view.FillPdList();
    ASSERT_FALSE(m_view.GetPrintList().isEmpty());
    // The expected page count is worked out from this printer's own printable area, so it holds
    // whatever the default paper is.
    const QRect page = printer.GetPrinter()->pageLayout().paintRectPixels(printer.GetPrinter()->resolution());
    const int pages = cataloguePageCount(int(m_view.GetPrintList().size()), catalogueLayout(page.width(), page.height()));
    ASSERT_GT(pages, 0);

    ASSERT_TRUE(m_view.OnCommand(tovcmd::kFilePrintDirect));
    EXPECT_TRUE(KGraphElement::m_bShowoutlets);
    const QByteArray bytes = testsupport::ReadBytes(pdf);
    ASSERT_TRUE(bytes.startsWith("%PDF"));
    // Counts page objects only: the lookahead skips /Type /Pages, the node of the page tree.
    // Latin-1 maps each byte to one character, so the binary parts of the file do no harm to the
    // search.
    const QRegularExpression pageObject(QStringLiteral("/Type\\s*/Page(?!s)"));
    EXPECT_EQ(QString::fromLatin1(bytes).count(pageObject), pages);
}

TEST_F(CatalogueTest, ALibraryWithoutPartsPrintsNothing)
{
    // A group without parts, so the folder is read successfully and the list is still empty.
    ASSERT_TRUE(QDir().mkpath(File("Empty")));
    UseLibrary(m_dir.path());
    const QString pdf = File("none.pdf");
    PdfPrinter printer(pdf);
    // The command counts as handled, yet the printer is never started, which shows in the file not
    // being created.
    EXPECT_TRUE(m_view.OnCommand(tovcmd::kFilePrintDirect));
    EXPECT_FALSE(QFileInfo::exists(pdf));
}

} // namespace
