// The sheet view's image export: PNG and BMP pictures at the view's zoom, enhanced metafiles in document units.
#include "editor/view/drawvw.h"

#include "common/KLogger.h"
#include "common/KTranslator.h"
#include "editor/document/EditorSettings.h"
#include "editor/document/drawdoc.h"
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

namespace {

constexpr int kTypeWholeWithFrame = 0;
constexpr int kTypeWhole = 1;
constexpr int kTypeVisible = 2;
constexpr int kTypeUsed = 3;
// Document units are 0.1 mm.
constexpr int32_t kUnitsPerMetre = 10000;

QString ExportFilter()
{
    const QString bw = Translated("ids_export_image_bw");
    const QString clr = Translated("ids_export_image_clr");
    return QStringList({QStringLiteral("PNG %1 (*.png)").arg(bw), QStringLiteral("PNG %1 (*.png)").arg(clr),
                        QStringLiteral("BMP %1 (*.bmp)").arg(bw), QStringLiteral("BMP %1 (*.bmp)").arg(clr),
                        QStringLiteral("EMF (*.emf)")})
        .join(QStringLiteral(";;"));
}

void ShowExportMessage(const char* key)
{
    ShowMessageBox(Translated(key), MessageButtons::Ok, MessageIcon::Warning);
}

} // namespace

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

void CDrawView::ExportImage(int type, bool border, ColorRef color)
{
    if (!GetDocument())
        return;
    int filterIndex = 0;
    FileDialogRequest request;
    request.mode = FileDialogRequest::Mode::Save;
    request.caption = Translated("ids_menu_file_export_t");
    request.filter = ExportFilter();
    request.parent = this;
    request.filterIndex = &filterIndex;
    const QString chosen = RunFileDialog(request);
    if (chosen.isEmpty())
        return;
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
    if (bytes.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        NV_LOG(KLogger::kError, QStringLiteral("the exported metafile could not be written: ") + path);
        ShowExportMessage("ids_export_image_save_failed");
    }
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
        if (used.Width() == 0 || used.Height() == 0)
            return;
        area = DocToClient(used);
        break;
    }
    default: NV_LOG(KLogger::kError, QStringLiteral("export type %1").arg(type)); return;
    }
    const WaitCursor wait;
    const std::unique_ptr<DeviceContext> client = CreateClientDc();
    const std::unique_ptr<PainterDc> memory = PainterDc::CreateCompatible(*client, area.GetSize());
    if (!memory) {
        // Larger than a bitmap may be, or no memory for it: nothing is written.
        NV_LOG(KLogger::kError, QStringLiteral("no bitmap of %1 x %2 for the export").arg(area.Width()).arg(area.Height()));
        ShowExportMessage("ids_export_image_init_failed");
        ShowExportMessage("ids_export_image_save_failed");
        return;
    }
    {
        // The bitmap starts white; only its edge is drawn.
        const DcStateSaver saved(*memory);
        memory->SelectBrush(Brush::HollowBrush());
        memory->SelectPen(Pen::Simple(PenStyle::Solid, 1, border ? color : Rgb(255, 255, 255)));
        memory->DrawRectangle(Rect(0, 0, area.Width(), area.Height()));
    }
    OnPrepareDC(memory.get(), false);
    memory->OffsetViewportOrigin(-area.left, -area.top);
    // The exported area in document units, however many pages the sheet has.
    const Rect clip = memory->ToLogical(Rect(0, 0, area.Width(), area.Height())).Normalized();
    doc->DrawObjects(memory.get(), this, clip);
    if (type == kTypeWholeWithFrame)
        DrawTitleBlock(memory.get());

    const Mapping& mapping = memory->GetMapping();
    const int dotsPerMetreX = MulDiv(kUnitsPerMetre, mapping.ViewportExtent().cx, mapping.WindowExtent().cx);
    const int dotsPerMetreY = MulDiv(kUnitsPerMetre, mapping.ViewportExtent().cy, mapping.WindowExtent().cy);
    const bool mono = entry == kExportPngMono || entry == kExportBmpMono;
    // A reference: a copy of pixels that a painter still holds is a copy of every pixel.
    const QImage monoImage =
        mono ? memory->Pixels()->convertToFormat(QImage::Format_Mono, Qt::ThresholdDither) : QImage();
    const QImage& image = mono ? monoImage : *memory->Pixels();
    if (image.isNull()) {
        NV_LOG(KLogger::kError, QStringLiteral("the export's picture could not be made"));
        ShowExportMessage("ids_export_image_init_failed");
        ShowExportMessage("ids_export_image_save_failed");
        return;
    }
    const bool png = entry == kExportPngMono || entry == kExportPngColor;
    if (!(png ? imaging::WritePng(image, path, dotsPerMetreX, dotsPerMetreY)
              : imaging::WriteBmp(image, path, dotsPerMetreX, dotsPerMetreY))) {
        NV_LOG(KLogger::kError, QStringLiteral("the exported picture could not be written: ") + path);
        ShowExportMessage("ids_export_image_save_failed");
    }
}
