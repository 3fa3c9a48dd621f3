// The sheet view's clipboard: copy, cut, paste, the in-place copy of the selection and the copy as picture.
#include "editor/view/drawvw.h"

#include "common/AdvancedAssert.h"
#include "common/KLogger.h"
#include "common/KTranslator.h"
#include "editor/document/EditorCommands.h"
#include "editor/document/EditorSettings.h"
#include "editor/document/drawdoc.h"
#include "editor/document/drawobj.h"
#include "editor/view/drawtool.h"
#include "editor/view/pastetool.h"
#include "platform/framework/StatusTextSeam.h"
#include "platform/framework/WaitCursor.h"
#include "platform/gdi/EmfDc.h"
#include "platform/gdi/PainterDc.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QScreen>

#include <algorithm>
#include <memory>

namespace {

QString ClipboardFormat()
{
    return QString::fromLatin1(CDrawView::kClipboardFormat);
}

bool ClipboardOffersDrawing()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasFormat(ClipboardFormat());
}

// The whole drawing at a pixel a document unit within the area, scaled down to fit the side limit.
QImage RenderPicture(CDrawView& view, const Rect& area)
{
    if (area.IsEmpty())
        return QImage();
    // The longer side decides the scale, so proportions survive: 8192 by 2048 becomes 4096 by
    // 1024, while a side of exactly 4096 stays unscaled. A very thin drawing would round to
    // nothing (20000 by 1 gives a height of 0.2), hence the floor of one pixel a side.
    const int longest = std::max(area.Width(), area.Height());
    const int side = CDrawView::kMaxPictureSide;
    const Size pixels = longest <= side ? area.GetSize()
                                        : Size(std::max(1, MulDiv(area.Width(), side, longest)),
                                               std::max(1, MulDiv(area.Height(), side, longest)));
    std::unique_ptr<PainterDc> dc = PainterDc::CreateMemory(pixels);
    if (!dc)
        return QImage();
    // Only a reduced picture needs a mapping; otherwise one document unit is already one pixel.
    // The window extent is the area and the viewport extent the bitmap, so the whole area lands
    // inside it.
    if (pixels != area.GetSize()) {
        dc->SetMapMode(MapMode::Anisotropic);
        dc->SetWindowExtent(area.GetSize());
        dc->SetViewportExtent(pixels);
    }
    // Drawn objects need not start at 0,0; this puts the area's top left corner on the bitmap's
    // first pixel.
    dc->SetWindowOrigin(Point(area.left, area.top));
    view.DrawWholeDrawing(dc.get());
    return *dc->Pixels();
}

} // namespace

void CDrawView::AddClipboardCommands()
{
    using namespace editorcmd;
    AddCommand(kEditCopy, [this] { OnEditCopy(); });
    AddUpdate(kEditCopy, [this](CommandUpdate& update) { update.Enable(!m_selection.empty()); });
    AddCommand(kEditCut, [this] { OnEditCut(); });
    AddUpdate(kEditCut, [this](CommandUpdate& update) { update.Enable(!m_selection.empty()); });
    AddCommand(kEditPaste, [this] { OnEditPaste(); });
    // Nothing else on the clipboard can become objects of a drawing.
    AddUpdate(kEditPaste, [](CommandUpdate& update) {
        update.Enable(CDrawTool::FindTool(drawshape::kPaste) && ClipboardOffersDrawing());
    });
    AddCommand(kEditCopyImage, [this] { OnEditCopyImage(); });
    AddUpdate(kEditCopyImage, [this](CommandUpdate& update) {
        const CDrawDoc* doc = GetDocument();
        update.Enable(doc && !doc->GetObjects().empty());
    });
}

void CDrawView::DrawWholeDrawing(DeviceContext* dc)
{
    NV_ASSERT(dc, return);
    if (CDrawDoc* doc = GetDocument())
        doc->DrawObjects(dc, nullptr, Rect());
}

void CDrawView::OnEditCopy()
{
    if (!GetDocument() || m_selection.empty())
        return;
    auto data = std::make_unique<QMimeData>();
    data->setData(ClipboardFormat(), m_selection.WriteToString().toUtf8());
    // The clipboard takes ownership of the data, so the pointer is released to it.
    QGuiApplication::clipboard()->setMimeData(data.release());
}

void CDrawView::OnEditCut()
{
    // The copy comes first because the clear removes the objects it reads. When the clear does not
    // go through, for instance because it is not confirmed, the copy stays on the clipboard.
    OnEditCopy();
    OnEditClear();
}

void CDrawView::OnEditPaste()
{
    // A paste still floating is dropped where it is before the next one starts.
    ChangeTool(drawshape::kPaste);
    // Comes after ChangeTool, which first cancels a paste still in progress; the reset then
    // applies to the new one.
    KPasteTool::ResetPasted();
}

// Fills m_selection only. The caller must still enter the objects in m_selected and add them to
// the document, as PasteFromClipboard does.
void CDrawView::ReadClipboardData(const QMimeData& data)
{
    const QByteArray bytes = data.data(ClipboardFormat());
    if (bytes.isEmpty()) {
        NV_LOG_ERROR();
        return;
    }
    // Checked before the conversion to QString, which needs two bytes for each ASCII character and
    // would double the memory of such a payload.
    if (bytes.size() > kMaxClipboardBytes) {
        NV_LOG(KLogger::kWarning, QStringLiteral("the clipboard holds %1 bytes, more than a drawing may").arg(bytes.size()));
        return;
    }
    // A false result is only logged: whatever objects were read stay in the selection and are
    // still pasted.
    if (!m_selection.ReadFromString(QString::fromUtf8(bytes)))
        NV_LOG(KLogger::kWarning, QStringLiteral("the clipboard's objects came without their descriptions"));
}

void CDrawView::PasteFromClipboard()
{
    CDrawDoc* doc = GetDocument();
    if (!doc)
        return;
    const WaitCursor wait;
    OnUpdate(nullptr, kHintSelection, nullptr);
    // Reading appends, so the old selection has to go first, or the loop below would add its
    // objects to the document a second time. It stays empty when the clipboard holds nothing of
    // ours.
    Select(nullptr, false);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasFormat(ClipboardFormat()))
        return;
    ReadClipboardData(*data);
    const EditorSettings& settings = GetEditorSettings();
    const CDrawDoc::LabelNumberingBatch numbering(*doc);
    for (CDrawObj* object : m_selection) {
        // IsSelected looks in m_selected, which the reading does not fill; both must hold the same
        // objects.
        m_selected.insert(object);
        doc->AddPasted(object, settings.m_copyingRenumberingOption, settings.m_copyingRenumberingAddValue, m_layer);
    }
    // The font commands act on the pasted objects now.
    UpdateFontToolBar();
    viewport()->update();
}

void CDrawView::CopySelectionInPlace()
{
    CDrawDoc* doc = GetDocument();
    if (!doc || m_selection.empty())
        return;
    // Taken before the selection is emptied. The records alone are enough here, since the copies
    // stay in the same document.
    const QString text = m_selection.WriteObjectsToString();
    Select(nullptr, false);
    m_selection.ReadObjectsFromString(text);
    const EditorSettings& settings = GetEditorSettings();
    const CDrawDoc::LabelNumberingBatch numbering(*doc);
    for (CDrawObj* object : m_selection) {
        m_selected.insert(object);
        doc->AddPasted(object, settings.m_copyingRenumberingOption, settings.m_copyingRenumberingAddValue, m_layer);
    }
}

std::unique_ptr<EmfDc> CDrawView::CreateMetafile() const
{
    const QScreen* shown = screen() ? screen() : QGuiApplication::primaryScreen();
    // Without any screen a nominal size serves as the reference device.
    const QSize screenPixels = shown ? shown->size() : QSize(1024, 768);
    return std::make_unique<EmfDc>(
        DeviceCaps::ForPixels(Size(screenPixels.width(), screenPixels.height()), logicalDpiX(), logicalDpiY()),
        QString::fromLatin1(kMetafileApplication));
}

void CDrawView::OnEditCopyImage()
{
    const CDrawDoc* doc = GetDocument();
    if (!doc || doc->GetObjects().empty())
        return;
    const WaitCursor wait;
    const std::unique_ptr<EmfDc> created = CreateMetafile();
    EmfDc& metafile = *created;
    DrawWholeDrawing(&metafile);
    // The picture covers just what the metafile recorded, not the whole sheet.
    const Rect area = metafile.DrawnBounds();
    auto data = std::make_unique<QMimeData>();
    const QByteArray bytes = metafile.Finish();
    data->setData(QStringLiteral("image/emf"), bytes);
    data->setData(QStringLiteral("image/x-emf"), bytes);
    // Null when nothing was drawn or no bitmap could be made; the metafile is then offered alone.
    const QImage picture = RenderPicture(*this, area);
    if (!picture.isNull())
        data->setImageData(picture);
    QGuiApplication::clipboard()->setMimeData(data.release());
    seam::statusText(Translated("ids_wmf_created"));
}
