// The catalogue of the library: every part of every group, printed in a grid of cells page after page.

#include "symbol_editor/view/TovalisView.h"

#include "common/KGraphElement.h"
#include "common/KLogger.h"
#include "common/KPartDescription.h"
#include "common/KTranslator.h"
#include "common/LibraryWalk.h"
#include "common/PartDrawing.h"
#include "platform/framework/MessageBox.h"
#include "platform/framework/PrinterPage.h"
#include "platform/gdi/DcStateSaver.h"
#include "platform/gdi/DeviceContext.h"
#include "symbol_editor/document/TovalisCommands.h"
#include "symbol_editor/document/TovalisDoc.h"
#include "symbol_editor/view/ITovalisFrame.h"

#include <QPrinter>
#include <QScopedValueRollback>

#include <algorithm>

namespace {

constexpr int kCell = CTovalisView::kPrintCell;
constexpr int kBand = CTovalisView::kPrintBand;
// Without a printer the count is made for a page of this many pixels.
constexpr Size kDefaultPage{2100, 2970};
constexpr int kUnitsPerInch = 250;
constexpr int kTextInsetX = 30;
constexpr int kTextInsetY = 10;
constexpr int kHeaderGap = 10;
constexpr int kFooterGap = 20;
constexpr QLatin1String kPartSuffix(".npd");

Font CatalogueFont()
{
    Font font;
    font.height = -30;
    font.weight = 600;
    font.faceName = QStringLiteral("Arial");
    return font;
}

} // namespace

void CTovalisView::AddPrintCommands()
{
    // The printer is looked up at each update, so the commands follow it when it appears or goes
    // away.
    const auto canPrint = [](CommandUpdate& update) { update.Enable(ApplicationPrinter() != nullptr); };
    AddCommand(tovcmd::kFilePrint, [this] { OnFilePrint(false); });
    AddUpdate(tovcmd::kFilePrint, canPrint);
    AddCommand(tovcmd::kFilePrintDirect, [this] { OnFilePrint(true); });
    AddUpdate(tovcmd::kFilePrintDirect, canPrint);
    AddCommand(tovcmd::kFilePrintPreview, [this] { OnFilePrintPreview(); });
    AddUpdate(tovcmd::kFilePrintPreview, canPrint);
}

// Fits whole cells between the two bands and centres the grid in what is left. If a cell were 500
// and a band 100, a page of 2100 by 2970 would give 4 columns and 5 rows, a left margin of 50 and
// a top margin of 270 / 2 + 100 = 235.
CatalogueLayout catalogueLayout(int width, int height)
{
    const int reduced = height - 2 * kBand;
    CatalogueLayout layout;
    // At least one column and one row, even on a page smaller than a cell, so that
    // cataloguePageCount has cells to divide by.
    layout.columns = std::max(1, width / kCell);
    layout.rows = std::max(1, reduced / kCell);
    layout.leftMargin = (width - layout.columns * kCell) / 2;
    layout.topMargin = (reduced - layout.rows * kCell) / 2 + kBand;
    return layout;
}

int cataloguePageCount(int parts, const CatalogueLayout& layout)
{
    const int cells = layout.CellsPerPage();
    // Rounds up: with 12 cells on a page, 24 parts need 2 pages and 25 need 3.
    return parts <= 0 ? 0 : parts / cells + (parts % cells ? 1 : 0);
}

void CTovalisView::FillPdList()
{
    m_printList.clear();
    const QString library = CTovalisDoc::GetLibPath();
    for (const QString& group : AddFolders2List(library)) {
        for (const LibraryItem& item : LibraryItems(library, group)) {
            // OnPrint cuts the suffix off by its length alone and relies on this test having let
            // through only names that end with it.
            if (item.kind == kItemPart && item.fileName.endsWith(kPartSuffix))
                m_printList.append(group + QLatin1Char('\\') + item.fileName);
        }
    }
    m_printCount = int(m_printList.size());
    // Counts from 1, so the entry itself is at m_printIndex - 1.
    m_printIndex = 1;
}

// Measures the printable area in pixels at the printer's own resolution. The count holds for
// OnPrint only while its drawRect has the same size, since both derive the grid from the page.
int CTovalisView::CataloguePages(const QPrinter& printer) const
{
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    const Size size = page.isEmpty() ? kDefaultPage : Size(page.width(), page.height());
    return cataloguePageCount(m_printCount, catalogueLayout(size.cx, size.cy));
}

bool CTovalisView::OnPreparePrinting(PrintInfo& info)
{
    if (ITovalisFrame* frame = GetMainFrame())
        frame->SetStatusText(Translated("ids_preparing_report"));
    FillPdList();
    if (!info.printer || m_printCount == 0)
        return false;
    // A first count, so that the dialog has a last page to offer.
    info.maxPage = CataloguePages(*info.printer);
    if (!DoPreparePrinting(info))
        return false;
    // The dialog may have chosen another printer or paper: the pages are those of the printer now.
    const int pages = CataloguePages(*info.printer);
    info.maxPage = pages;
    // A range past the end is cut to the last page. Asking for pages 5 to 9 of 3 leaves 5 to 3,
    // and the comparison below then calls the job off.
    info.toPage = info.printer->printRange() == QPrinter::PageRange ? std::min(info.toPage, pages) : pages;
    return info.fromPage <= info.toPage;
}

void CTovalisView::OnFilePrint(bool direct)
{
    QPrinter* printer = ApplicationPrinter();
    if (!printer)
        return;
    // No outlet marks on paper, whichever way the job ends.
    const QScopedValueRollback<bool> outlets(KGraphElement::m_bShowoutlets, false);
    // Preparing the job has filled the list anew, so a zero count means an empty library, which
    // brings no failure message.
    if (PrintTo(*printer, direct) == PrintOutcome::Failed && m_printCount > 0) {
        NV_LOG(KLogger::kWarning, QStringLiteral("printing failed on ") + printer->printerName());
        ShowMessageBox(Translated("ids_tovalis_print_failed"), MessageButtons::Ok, MessageIcon::Warning);
    }
}

void CTovalisView::OnFilePrintPreview()
{
    QPrinter* printer = ApplicationPrinter();
    if (!printer)
        return;
    const QScopedValueRollback<bool> outlets(KGraphElement::m_bShowoutlets, false);
    PreviewOn(*printer);
}

void CTovalisView::OnPrint(DeviceContext* dc, const PrintInfo& info)
{
    if (!dc) {
        NV_LOG_ERROR();
        return;
    }
    const DcStateSaver saved(*dc);
    dc->SetMapMode(MapMode::Text);
    dc->SelectFont(CatalogueFont());
    const QString typePrefix = Translated("ids_type") + QLatin1Char(' ');
    const int width = info.drawRect.Width();
    const CatalogueLayout layout = catalogueLayout(width, info.drawRect.Height());
    const int left = layout.leftMargin;
    const int top = layout.topMargin;
    // Worked out from the page number and not carried over from the page before, so printing may
    // start anywhere: with 12 cells on a page, page 3 begins at entry 25.
    m_printIndex = (info.currentPage - 1) * layout.CellsPerPage() + 1;
    PrintHeader(*dc, left, top);
    for (int i = 1; i <= layout.rows; ++i) {
        for (int j = 1; j <= layout.columns && m_printIndex <= m_printCount; ++j) {
            // The extra 1 on the right and bottom makes neighbours overlap by one pixel, so they
            // share a border line instead of showing two.
            const Rect cell((j - 1) * kCell + left, (i - 1) * kCell + top, j * kCell + 1 + left,
                            i * kCell + 1 + top);
            dc->DrawRectangle(cell);
            Rect textBox(cell.left + kTextInsetX, cell.top + kTextInsetY, cell.right - kTextInsetX,
                         cell.bottom - kTextInsetY);
            const QString& entry = m_printList.at(m_printIndex - 1);
            // The part is loaded for its own cell and freed at the end of it, so the library is
            // never held in memory as a whole.
            if (const std::unique_ptr<KPartDescription> part = PdFromPath(CTovalisDoc::GetLibPath(), entry)) {
                QString text = entry.left(entry.size() - kPartSuffix.size()) + QLatin1Char('\n');
                if (!part->GetType().isEmpty())
                    text += typePrefix + part->GetType() + QLatin1Char(' ');
                if (!part->GetNumber().isEmpty())
                    text += QLatin1Char('[') + part->GetNumber() + QLatin1Char(']');
                dc->DrawTextBox(text, textBox, TextBox::WordBreak);
                // Brings back the text mapping when the cell is done; without it the next frame
                // and its text would be placed in the drawing's scaled units.
                const DcStateSaver drawing(*dc);
                dc->SetMapMode(MapMode::Anisotropic);
                // Makes 250 drawing units one inch on any printer: at 600 dots per inch a length
                // of 50 units becomes 120 pixels.
                dc->SetViewportExtent({dc->DpiX(), dc->DpiY()});
                dc->SetWindowExtent({kUnitsPerInch, kUnitsPerInch});
                // Puts the part's own (0, 0) in the middle of the cell.
                dc->SetViewportOrigin({j * kCell + left - kCell / 2, i * kCell + top - kCell / 2});
                part->Draw(dc, false, Point(), 0, false, false, 0, kPartColor);
            } else {
                dc->DrawTextBox(entry + QStringLiteral("\n\n") + Translated("ids_unknown_version"), textBox,
                                TextBox::WordBreak);
            }
            // A part that could not be loaded uses up its cell too, which keeps the entries in
            // step with the page count.
            ++m_printIndex;
        }
    }
    // Placed below the full number of rows, so the footer stays at the same height on a last page
    // that is only partly filled.
    PrintFooter(*dc, width, layout.rows * kCell + top, info.currentPage);
}

void CTovalisView::PrintHeader(DeviceContext& dc, int x, int y) const
{
    const QString text = CTovalisDoc::GetLibPath();
    // Here y is the top of the grid, and the measured height lifts the line clear of it.
    dc.DrawTextAt({x, y - dc.MeasureText(text).cy - kHeaderGap}, text);
}

void CTovalisView::PrintFooter(DeviceContext& dc, int width, int y, int page) const
{
    const QString text = KTranslator::FillFormat(Translated("ids_page"), page);
    dc.DrawTextAt({(width - dc.MeasureText(text).cx) / 2, y + kFooterGap}, text);
}
