// Printing and the print preview of the sheet view, and the commands of printing and export.
#include "editor/view/drawvw.h"

#include "common/KLogger.h"
#include "common/KTranslator.h"
#include "editor/document/EditorCommands.h"
#include "platform/framework/PrinterPage.h"
#include "editor/document/drawdoc.h"
#include "platform/framework/MessageBox.h"
#include "platform/gdi/DeviceContext.h"

#include <QPrinter>

#include <algorithm>

namespace {

constexpr int kFullZoom = 100;

} // namespace

// Each update asks afresh for the document and the printer, so the print commands go grey as soon
// as either is gone. Export needs the document alone.
void CDrawView::AddPrintCommands()
{
    using namespace editorcmd;
    const auto canPrint = [this](CommandUpdate& update) { update.Enable(GetDocument() && ApplicationPrinter()); };
    AddCommand(kFilePrint, [this] { OnFilePrint(); });
    AddUpdate(kFilePrint, canPrint);
    AddCommand(kFilePrintPreview, [this] { OnFilePrintPreview(); });
    AddUpdate(kFilePrintPreview, canPrint);
    AddCommand(kFileExport, [this] { OnFileExport(); });
    AddUpdate(kFileExport, [this](CommandUpdate& update) { update.Enable(GetDocument() != nullptr); });
}

// Falls back to 100 when there is no document or its zoom is zero or negative, so callers get a
// positive percentage without checking.
int CDrawView::GetPrintZoom() const
{
    const CDrawDoc* doc = GetDocument();
    const int zoom = doc ? doc->GetPrintZoom() : kFullZoom;
    return zoom > 0 ? zoom : kFullZoom;
}

// Pages count from 1, row by row from the left. With 3 across, page 5 gives row 5 / 3 + 1 = 2 and
// column 5 % 3 = 2; page 6 divides evenly, so it is row 2, column 3. A page or width below 1 is
// taken as 1, which also keeps the division from failing.
CDrawView::PrintedPage CDrawView::GetPrintedPage(int page, int across, Size printable, int printZoom)
{
    across = std::max(1, across);
    page = std::max(1, page);
    const int zoom = printZoom > 0 ? printZoom : kFullZoom;
    PrintedPage printed;
    printed.row = page / across + (page % across != 0 ? 1 : 0);
    printed.column = page % across != 0 ? page % across : across;
    // The product is made in 64 bits and saturated before it is scaled. Column 3 of a printable
    // width of 2000 at zoom 50 starts at 2 * 2000 * 50 / 100 = 2000.
    printed.origin.x = MulDiv(Saturated(int64_t(printed.column - 1) * printable.cx), zoom, kFullZoom);
    printed.origin.y = MulDiv(Saturated(int64_t(printed.row - 1) * printable.cy), zoom, kFullZoom);
    return printed;
}

bool CDrawView::OnPreparePrinting(PrintInfo& info)
{
    const CDrawDoc* doc = GetDocument();
    if (!doc) {
        NV_LOG_ERROR();
        return false;
    }
    int across = 1;
    int down = 1;
    doc->GetPages(across, down);
    // Set before DoPreparePrinting, which receives it in info; at least one page results even if a
    // count comes back as zero.
    info.maxPage = std::max(1, across) * std::max(1, down);
    return DoPreparePrinting(info);
}

void CDrawView::OnPrint(DeviceContext* dc, const PrintInfo& info)
{
    const CDrawDoc* doc = GetDocument();
    if (!dc || !doc) {
        NV_LOG_ERROR();
        return;
    }
    int across = 1;
    int down = 1;
    doc->GetPages(across, down);
    // The selection is emptied before drawing and is not restored afterwards.
    Select(nullptr, false);
    const PrintedPage page = GetPrintedPage(info.currentPage, across, info.drawRect.GetSize(), GetPrintZoom());
    // With the viewport at zero, the page's own corner of the sheet falls on the top left of the
    // output. OnDraw and DrawTitleBlock both draw under this origin.
    dc->SetWindowOrigin(page.origin);
    dc->SetViewportOrigin({0, 0});
    OnDraw(dc);
    DrawTitleBlock(dc);
}

void CDrawView::OnFilePrint()
{
    QPrinter* printer = ApplicationPrinter();
    const CDrawDoc* doc = GetDocument();
    if (!printer || !doc)
        return;
    printer->setDocName(doc->GetTitle());
    // Only a failure is reported; every other outcome ends quietly.
    if (PrintTo(*printer, false) == PrintOutcome::Failed) {
        NV_LOG(KLogger::kWarning, QStringLiteral("printing failed on ") + printer->printerName());
        ShowMessageBox(Translated("ids_print_failed"), MessageButtons::Ok, MessageIcon::Warning);
    }
}

bool CDrawView::PrintDirect()
{
    QPrinter* printer = ApplicationPrinter();
    const CDrawDoc* doc = GetDocument();
    if (!printer || !doc)
        return false;
    printer->setDocName(doc->GetTitle());
    // Unlike OnFilePrint, this shows no message of its own: the caller learns the result, and
    // anything but Printed counts as false.
    return PrintTo(*printer, true) == PrintOutcome::Printed;
}

void CDrawView::OnFilePrintPreview()
{
    QPrinter* printer = ApplicationPrinter();
    CDrawDoc* doc = GetDocument();
    if (!printer || !doc)
        return;
    doc->UpdatePageSetup();
    printer->setDocName(doc->GetTitle());
    PreviewOn(*printer);
}
