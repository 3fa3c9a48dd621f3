// The framework's printing of a view: the print dialog, the page loop and the print preview.
#include "platform/framework/ScrollView.h"

#include "platform/framework/MessageBox.h"
#include "platform/framework/WaitCursor.h"
#include "platform/gdi/PainterDc.h"

#include <QPageRanges>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include <algorithm>

namespace {

// A page range typed in the print dialog may leave pages out ("1-2,5").
bool IsChosen(const QPrinter& printer, int page)
{
    // Outside page-range mode any leftover ranges in the printer are ignored.
    if (printer.printRange() != QPrinter::PageRange)
        return true;
    const QPageRanges ranges = printer.pageRanges();
    return ranges.isEmpty() || ranges.contains(page);
}

} // namespace

bool ScrollView::DoPreparePrinting(PrintInfo& info)
{
    if (!info.printer)
        return false;
    // Guarantees at least one page when the maximum lies below the minimum.
    info.maxPage = std::max(info.minPage, info.maxPage);
    info.fromPage = info.minPage;
    info.toPage = info.maxPage;
    // Preview and direct printing show no dialog and take the full range just set.
    if (info.preview || info.direct)
        return true;
    QPrinter& printer = *info.printer;
    // Every job offers all its pages first, whatever the last one printed.
    printer.setPrintRange(QPrinter::AllPages);
    QPrintDialog dialog(&printer, window());
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintPageRange |
                      QAbstractPrintDialog::PrintCollateCopies | QAbstractPrintDialog::PrintShowPageSize);
    dialog.setMinMax(info.minPage, info.maxPage);
    if (RunModalDialog(dialog) != QDialog::Accepted)
        return false;
    const QPageRanges ranges = printer.pageRanges();
    // Only the outer bounds are kept here; PrintPages asks IsChosen about gaps. With "1-2,5" on
    // four pages the loop runs from 1 to min(4, 5) = 4, and pages 3 and 4 are then skipped.
    if (printer.printRange() == QPrinter::PageRange && !ranges.isEmpty()) {
        info.fromPage = std::max(info.minPage, ranges.firstPage());
        info.toPage = std::min(info.maxPage, ranges.lastPage());
    }
    // A range wholly outside the document leaves the bounds crossed, for example from 8 to 4, and
    // nothing is printed.
    return info.fromPage <= info.toPage;
}

ScrollView::PrintOutcome ScrollView::PrintPages(QPrinter& printer, PrintInfo& info)
{
    QPainter painter;
    // Beginning also opens the first sheet, so newPage is called only ahead of later chosen pages.
    // That avoids a blank sheet at the start, at the end or for a skipped page.
    if (!painter.begin(&printer))
        return PrintOutcome::Failed;
    bool first = true;
    bool failed = false;
    for (int page = info.fromPage; page <= info.toPage && !failed; ++page) {
        if (!IsChosen(printer, page))
            continue;
        if (!first && !printer.newPage()) {
            failed = true;
            break;
        }
        first = false;
        info.currentPage = page;
        // A fresh context for each page keeps mapping and selected objects from carrying over to
        // the next.
        PainterDc dc(painter, printer);
        OnPrepareDC(&dc, true);
        // Taken after OnPrepareDC, because the logical size of the page depends on the mapping set
        // there. Normalizing puts the edges in order when an axis is inverted.
        info.drawRect = dc.ToLogical(dc.DeviceBounds()).Normalized();
        OnPrint(&dc, info);
    }
    // The job is closed after a failed page too; its result counts, since errors may surface only
    // when the output is finished.
    const bool ended = painter.end();
    return !failed && ended && printer.printerState() != QPrinter::Error ? PrintOutcome::Printed
                                                                       : PrintOutcome::Failed;
}

ScrollView::PrintOutcome ScrollView::PrintTo(QPrinter& printer, bool direct)
{
    PrintInfo info;
    info.printer = &printer;
    info.direct = direct;
    // Direct printing has no dialog to cancel, so a refusal there is reported as a failure.
    if (!OnPreparePrinting(info))
        return direct ? PrintOutcome::Failed : PrintOutcome::Cancelled;
    // Set only after preparation, so the print dialog does not appear under a wait cursor.
    const WaitCursor wait;
    return PrintPages(printer, info);
}

void ScrollView::PreviewOn(QPrinter& printer)
{
    // A page range left from an earlier job would make IsChosen drop pages from the preview.
    printer.setPrintRange(QPrinter::AllPages);
    QPrintPreviewDialog dialog(&printer, window());
    // The preview paints through the printer, and so does its own print button.
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* target) {
        // Each paint request prepares anew, since page settings may have changed in the dialog.
        PrintInfo info;
        info.printer = target;
        info.preview = true;
        if (target && OnPreparePrinting(info))
            PrintPages(*target, info);
    });
    RunModalDialog(dialog);
}
