// The sheet view's image export: PNG and BMP pictures at the view's zoom, enhanced metafiles in document units.
#include "editor/view/drawvw.h"

#include "common/KLogger.h"
#include "common/KTranslator.h"
#include "editor/document/EditorSettings.h"
#include "editor/document/drawdoc.h"
#include "editor/document/drawobj.h"
#include "editor/view/KDlgExport.h"
#include "platform/framework/FileDialog.h"
#include "platform/framework/MessageBox.h"
#include "platform/framework/WaitCursor.h"
#include "platform/gdi/DcStateSaver.h"
#include "platform/gdi/EmfDc.h"
#include "platform/gdi/PainterDc.h"
#include "platform/imaging/ImageEncoder.h"

#include <QSaveFile>
#include <QStringList>

#include <algorithm>

namespace {

// The export dialog returns these numbers and the settings carry them, so changing a value changes
// what a stored choice means. A metafile tells only the first from the others, as it holds the
// whole drawing in each case.
constexpr int kTypeWholeWithFrame = 0;
constexpr int kTypeWhole = 1;
constexpr int kTypeVisible = 2;
constexpr int kTypeUsed = 3;
// Document units are 0.1 mm.
constexpr int32_t kUnitsPerMetre = 10000;
// A band stays in the processor's cache; larger ones draw fewer objects twice.
constexpr int kBandBytes = 8 << 20;
// How far a glyph may reach past the box its text is laid out in, in document units.
constexpr int32_t kGlyphReach = 20;

// The order is tied to the kExport constants: ExportImage turns the position of the chosen filter
// into the entry number, so a filter may not be moved or inserted without them.
QString ExportFilter()
{
    const QString bw = Translated("ids_export_image_bw");
    const QString clr = Translated("ids_export_image_clr");
    return QStringList({QStringLiteral("PNG %1 (*.png)").arg(bw), QStringLiteral("PNG %1 (*.png)").arg(clr),
                        QStringLiteral("BMP %1 (*.bmp)").arg(bw), QStringLiteral("BMP %1 (*.bmp)").arg(clr),
                        QStringLiteral("EMF (*.emf)")})
        .join(QStringLiteral(";;"));
}

// How far the drawing's ink may reach past its objects' boxes: half a pen, an arrow's head or dot four
// pen widths, a glyph its overhang. A band draws the objects that far around it, so that it holds what
// the whole picture would.
int32_t InkReach(const CDrawDoc& doc)
{
    // Starting from 0 keeps a negative pen width from counting.
    int32_t widest = 0;
    for (const CDrawObj* object : doc.GetObjects())
        widest = std::max({widest, object->m_props.m_penWidthX, object->m_props.m_penWidthY});
    // With a widest pen of 10 units the reach is 4 * 10 + 2 = 42; with 4 it would be 18, so the
    // glyph reach of 20 is used. Capping the width first bounds the product.
    return std::max(kGlyphReach, 4 * std::min(widest, ObjProps::kMaxWidth) + 2);
}

void ShowExportMessage(const char* key)
{
    ShowMessageBox(Translated(key), MessageButtons::Ok, MessageIcon::Warning);
}

} // namespace

// The dialog starts with the last choices. Cancelling it leaves the settings alone, but once
// accepted they are saved before the file dialog opens, so they are kept even if no file is
// chosen.
void CDrawView::OnFileExport()
{
    if (!GetDocument())
        return;
    EditorSettings& settings = GetEditorSettings();
    KDlgExport dialog(this);
    dialog.SetType(settings.m_exportType);
    dialog.SetBorder(settings.m_exportFrame);
    dialog.SetColor(settings.m_exportColor);
    if (RunModalDialog(dialog) != QDialog::Accepted)
        return;
    SaveExportOptions(settings, dialog.GetType(), dialog.GetBorder(), dialog.GetColor());
    ExportImage(dialog.GetType(), dialog.GetBorder(), dialog.GetColor());
}

// Adds the entry's ending unless the path already has one of the three, in any letter case. With
// kExportPngColor "plan" becomes "plan.png" and "plan.v2" becomes "plan.v2.png", while "plan.PNG"
// stays as it is.
QString CDrawView::ExportPath(const QString& path, int entry)
{
    const QString end = path.right(4).toLower();
    if (end == QLatin1String(".png") || end == QLatin1String(".bmp") || end == QLatin1String(".emf"))
        return path;
    switch (entry) {
    case kExportPngMono:
    case kExportPngColor: return path + QStringLiteral(".png");
    case kExportBmpMono:
    case kExportBmpColor: return path + QStringLiteral(".bmp");
    case kExportEmf: return path + QStringLiteral(".emf");
    default: return path;
    }
}

// Asks for the file and hands over to one of the two writers. The border and its colour concern
// bitmaps only; the metafile writer is not given them.
void CDrawView::ExportImage(int type, bool border, ColorRef color)
{
    if (!GetDocument())
        return;
    int filterIndex = 0;
    FileDialogRequest request;
    request.mode = FileDialogRequest::Mode::Save;
    // This is the tooltip key of kFileExport, its text key with "_t".
    request.caption = Translated("ids_menu_file_export_t");
    request.filter = ExportFilter();
    request.parent = this;
    request.filterIndex = &filterIndex;
    const QString chosen = RunFileDialog(request);
    if (chosen.isEmpty())
        return;
    // The dialog counts filters from 0, the entries start one higher.
    const int entry = filterIndex + 1;
    if (entry < kExportPngMono || entry > kExportEmf) {
        NV_LOG(KLogger::kError, QStringLiteral("export entry %1").arg(entry));
        return;
    }
    if (entry == kExportEmf)
        ExportMetafile(ExportPath(chosen, entry), type);
    else
        ExportBitmap(ExportPath(chosen, entry), entry, type, border, color);
}

void CDrawView::ExportMetafile(const QString& path, int type)
{
    if (!GetDocument())
        return;
    const WaitCursor wait;
    const std::unique_ptr<EmfDc> metafile = CreateMetafile();
    DrawWholeDrawing(metafile.get());
    if (type == kTypeWholeWithFrame)
        DrawTitleBlock(metafile.get());
    const QByteArray bytes = metafile->Finish();
    QSaveFile file(path);
    // The tests run in order and stop at the first failure, so an empty metafile never opens the
    // file. QSaveFile replaces the target only on commit, so after a failed write an earlier file
    // of that name is still there.
    if (bytes.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        NV_LOG(KLogger::kError, QStringLiteral("the exported metafile could not be written: ") + path);
        ShowExportMessage("ids_export_image_save_failed");
    }
}

int CDrawView::ExportBandRows(int width)
{
    // Four bytes a pixel: a width of 4000 gives 8388608 / 16000 = 524 rows. A width of 0 counts as
    // 1, and a row larger than the whole band still gives one row.
    const int rows = kBandBytes / (4 * std::max(width, 1));
    return std::max(rows, 1);
}

// Works out the ink reach itself, which goes through all objects. ExportBitmap does that once and
// calls the other overload for its bands.
void CDrawView::DrawExportRows(DeviceContext& dc, const Rect& area, int first, int count, int type, bool border,
                               ColorRef color)
{
    if (const CDrawDoc* doc = GetDocument())
        DrawExportRows(dc, area, first, count, type, border, color, InkReach(*doc));
}

// The rows are counted from the top of the whole picture, and the device context has to take
// coordinates of the whole picture too, not of the band.
void CDrawView::DrawExportRows(DeviceContext& dc, const Rect& area, int first, int count, int type, bool border,
                               ColorRef color, int32_t reach)
{
    CDrawDoc* doc = GetDocument();
    if (!doc)
        return;
    {
        // The outline is drawn in pixels, before OnPrepareDC sets the view's mapping, and the
        // saver puts brush and pen back afterwards. Without a border it is drawn in white and
        // disappears in the white background.
        const DcStateSaver saved(dc);
        dc.SelectBrush(Brush::HollowBrush());
        dc.SelectPen(Pen::Simple(PenStyle::Solid, 1, border ? color : Rgb(255, 255, 255)));
        dc.DrawRectangle(Rect(0, 0, area.Width(), area.Height()));
    }
    OnPrepareDC(&dc, false);
    // Moves the area's top left corner to pixel (0, 0): an area starting at (10, 20) shifts the
    // origin by (-10, -20).
    dc.OffsetViewportOrigin(-area.left, -area.top);
    // The rows in document units, however many pages the sheet has, and as far around them as ink reaches.
    const Rect rows = dc.ToLogical(Rect(0, first, area.Width(), first + count)).Normalized();
    // The inflation saturates, so a rectangle near the limits of the coordinates does not wrap
    // around.
    doc->DrawObjects(&dc, this, SaturatedInflated(rows, reach));
    if (type == kTypeWholeWithFrame)
        DrawTitleBlock(&dc);
}

void CDrawView::ExportBitmap(const QString& path, int entry, int type, bool border, ColorRef color)
{
    CDrawDoc* doc = GetDocument();
    if (!doc)
        return;
    Rect area;
    switch (type) {
    case kTypeWholeWithFrame:
    case kTypeWhole: area = DocToClient(GetDrawingRect()); break;
    case kTypeVisible: area = GetClientRect(); break;
    case kTypeUsed: {
        const Rect used = doc->GetObjectsBounds();
        // Nothing to show: the export ends without a file and without a message.
        if (used.Width() == 0 || used.Height() == 0)
            return;
        area = DocToClient(used);
        break;
    }
    default: NV_LOG(KLogger::kError, QStringLiteral("export type %1").arg(type)); return;
    }
    const WaitCursor wait;
    const Size size = area.GetSize();
    // No higher than the picture and at least one row, as the number of bands is found by dividing
    // by it.
    const int bandRows = std::min(ExportBandRows(size.cx), std::max(size.cy, 1));
    const std::unique_ptr<DeviceContext> client = CreateClientDc();
    // The picture is made a band at a time, but it must be one that a bitmap may be.
    QImage band;
    if (PainterDc::IsMemorySizeAllowed(size))
        band = QImage(size.cx, bandRows, QImage::Format_RGB32);
    // Null when the size was refused as well as when the memory could not be had.
    if (band.isNull()) {
        NV_LOG(KLogger::kError, QStringLiteral("no bitmap of %1 x %2 for the export").arg(size.cx).arg(size.cy));
        ShowExportMessage("ids_export_image_init_failed");
        ShowExportMessage("ids_export_image_save_failed");
        return;
    }
    // The client context is not drawn on; it supplies the view's mapping and resolution.
    OnPrepareDC(client.get(), false);
    const Mapping& mapping = client->GetMapping();
    // Pixels per document unit times units per metre. Extents of 96 pixels to 254 units give 10000
    // * 96 / 254, about 3780 dots per metre, which is 96 dpi.
    const int dotsPerMetreX = MulDiv(kUnitsPerMetre, mapping.ViewportExtent().cx, mapping.WindowExtent().cx);
    const int dotsPerMetreY = MulDiv(kUnitsPerMetre, mapping.ViewportExtent().cy, mapping.WindowExtent().cy);
    const bool mono = entry == kExportPngMono || entry == kExportBmpMono;
    const bool png = entry == kExportPngMono || entry == kExportPngColor;
    imaging::ImageWriter writer(png ? imaging::ImageWriter::Format::Png : imaging::ImageWriter::Format::Bmp, path,
                                QSize(size.cx, size.cy), mono, dotsPerMetreX, dotsPerMetreY);
    const int32_t reach = InkReach(*doc);
    // Rounded up: 3000 rows in bands of 524 make (3000 + 523) / 524 = 6 bands, the last with 380
    // rows.
    const int bands = (size.cy + bandRows - 1) / bandRows;
    bool written = true;
    for (int i = 0; i < bands && written; ++i) {
        // A writer that wants the bottom first gets the bands in reverse: with those six, the
        // first one written starts at row 5 * 524 = 2620 and is the short one.
        const int first = (writer.BottomUp() ? bands - 1 - i : i) * bandRows;
        // The band's memory, fewer rows of it at the end of the picture.
        QImage rows(band.bits(), size.cx, std::min(bandRows, size.cy - first), band.bytesPerLine(), band.format());
        // The memory still holds the previous band's pixels.
        rows.fill(Qt::white);
        {
            // The inner block ends the painting before WriteBand reads the rows.
            PainterDc dc(rows, first, size, client->DpiX(), client->DpiY());
            DrawExportRows(dc, area, first, rows.height(), type, border, color, reach);
        }
        written = writer.WriteBand(rows);
    }
    // After a failed band the loop has stopped and Finish is not called.
    if (!written || !writer.Finish()) {
        NV_LOG(KLogger::kError, QStringLiteral("the exported picture could not be written: ") + path);
        ShowExportMessage("ids_export_image_save_failed");
    }
}
