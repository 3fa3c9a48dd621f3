// The sheet view's commands and its mouse and keyboard input.
#include "editor/view/drawvw.h"

#include "common/AdvancedAssert.h"
#include "common/KTranslator.h"
#include "editor/document/CSpoj.h"
#include "editor/document/EditorCommands.h"
#include "editor/document/EditorSettings.h"
#include "editor/document/drawdoc.h"
#include "editor/document/drawobj.h"
#include "editor/view/IMainFrameLink.h"
#include "editor/view/drawtool.h"
#include "editor/view/elemtool.h"
#include "editor/view/junctiontool.h"
#include "platform/framework/FileDialog.h"
#include "platform/framework/MessageBox.h"
#include "platform/framework/StatusTextSeam.h"
#include "platform/framework/WaitCursor.h"
#include "platform/framework/WindowSystem.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <vector>

namespace {

constexpr int kDeleteRepaintMargin = 5;
constexpr int kShiftRepaintMargin = 25;
// An arrow key with nothing selected scrolls this many lines.
constexpr int kArrowScrollLines = 5;
// The insert kinds of the insert commands.
constexpr int kInsertKindLettering = 100;
constexpr int kInsertKindText = 101;
constexpr int kInsertKindWire = 11000;

} // namespace

void CDrawView::AddCommands()
{
    using namespace editorcmd;
    AddCommand(kDrawSelect, [this] { OnDrawSelect(); });
    AddCommand(kCancel, [this] { OnDrawSelect(); });
    AddUpdate(kDrawSelect, [](CommandUpdate& update) {
        update.Enable(true);
        update.SetRadio(CDrawTool::c_drawShape == drawshape::kSelect);
    });
    const struct {
        int id;
        int shape;
    } drawCommands[] = {
        {kDrawLine, drawshape::kLine},         {kDrawRect, drawshape::kRect},
        {kDrawRoundRect, drawshape::kRoundRect}, {kDrawEllipse, drawshape::kEllipse},
        {kDrawPolygon, drawshape::kPolygon},   {kDrawPolyline, drawshape::kPolyline},
        {kDrawBezier, drawshape::kBezier},     {kDrawChord, drawshape::kChord},
        {kDrawPie, drawshape::kPie},           {kDrawArc, drawshape::kArc},
    };
    for (const auto& command : drawCommands)
        AddToolCommand(command.id, command.shape, std::nullopt, true);
    AddToolCommand(kInsertLettering, drawshape::kText, kInsertKindLettering, false);
    AddToolCommand(kInsertText, drawshape::kText, kInsertKindText, false);
    AddToolCommand(kInsertGate, drawshape::kElem, CDrawDoc::kInsertGate, false);
    AddToolCommand(kInsertTrafo, drawshape::kTrafo, CDrawDoc::kInsertTrafo, false);

    // The wire tool needs symbols to connect; the selection goes, flags and all, before it starts.
    AddCommand(kInsertWire, [this] {
        Select(nullptr, false);
        ChangeTool(drawshape::kWire, kInsertKindWire);
    });
    AddUpdate(kInsertWire, [this](CommandUpdate& update) {
        const CDrawDoc* doc = GetDocument();
        update.Enable(doc && doc->HasSymbols() && CDrawTool::FindTool(drawshape::kWire));
        update.SetRadio(CDrawTool::c_drawShape == drawshape::kWire);
    });
    // The junction tool takes the crossings once, here; the tool that was current lets go first, so a
    // wire it was drawing is not taken for one.
    AddCommand(kInsertJunction, [this] {
        CancelTool();
        if (auto* tool = dynamic_cast<KJunctionTool*>(CDrawTool::FindTool(drawshape::kJunction)))
            tool->Start(this);
        ChangeTool(drawshape::kJunction, std::nullopt);
    });
    AddUpdate(kInsertJunction, [this](CommandUpdate& update) {
        const CDrawDoc* doc = GetDocument();
        update.Enable(doc && doc->HasSymbols() && CDrawTool::FindTool(drawshape::kJunction));
        update.SetRadio(CDrawTool::c_drawShape == drawshape::kJunction);
    });

    AddCommand(kEditSelectAll, [this] { OnEditSelectAll(); });
    AddUpdate(kEditSelectAll, [this](CommandUpdate& update) {
        const CDrawDoc* doc = GetDocument();
        update.Enable(doc && !doc->GetObjects().empty());
    });
    AddCommand(kEditDelete, [this] { OnEditClear(); });
    AddUpdate(kEditDelete, [this](CommandUpdate& update) { update.Enable(!m_selection.empty()); });
    AddCommand(kEditProperties, [this] { OnEditProperties(); });
    AddUpdate(kEditProperties, [this](CommandUpdate& update) {
        update.Enable(m_selection.size() == 1 && CDrawTool::c_drawShape == drawshape::kSelect);
    });
    AddCommand(kFileBill, [this] {
        if (CDrawDoc* doc = GetDocument())
            doc->BillOfMaterials();
    });
    AddUpdate(kFileBill, [this](CommandUpdate& update) {
        const CDrawDoc* doc = GetDocument();
        update.Enable(doc && !doc->GetObjects().empty());
    });
    AddCommand(kInsertImage, [this] { OnInsertImage(); });
    AddUpdate(kInsertImage, [this](CommandUpdate& update) { update.Enable(GetDocument() != nullptr); });
    AddCommand(kEditUndo, [this] { OnEditUndo(); });
    AddUpdate(kEditUndo, [this](CommandUpdate& update) {
        const CDrawDoc* doc = GetDocument();
        update.Enable(doc && doc->CanUndo());
    });
    AddCommand(kEditRedo, [this] { OnEditRedo(); });
    AddUpdate(kEditRedo, [this](CommandUpdate& update) {
        const CDrawDoc* doc = GetDocument();
        update.Enable(doc && doc->CanRedo());
    });
}

void CDrawView::AddToolCommand(int id, int shape, std::optional<int> insertKind, bool radio)
{
    AddCommand(id, [this, shape, insertKind] { ChangeTool(shape, insertKind); });
    AddUpdate(id, [shape, radio](CommandUpdate& update) {
        update.Enable(CDrawTool::FindTool(shape) != nullptr);
        if (radio)
            update.SetRadio(CDrawTool::c_drawShape == shape);
    });
}

void CDrawView::CancelTool()
{
    ReleaseCapture();
    if (CDrawTool* tool = CDrawTool::GetCurrentTool())
        tool->OnCancel(this);
    // A tool's cancel may leave a drag's overlay behind.
    HideRubberBand();
    HideDragRect();
}

void CDrawView::ChangeTool(int shape, std::optional<int> insertKind)
{
    CancelTool();
    CDrawTool::c_drawShape = shape;
    if (insertKind)
        CDrawTool::c_insertKind = *insertKind;
}

void CDrawView::StartInsertSymbol()
{
    ChangeTool(drawshape::kElem, 0);
    KElemTool::c_pElem = nullptr;
    seam::statusText(Translated("ids_insert_elem_hint"));
    setFocus();
}

void CDrawView::OnRemovingFromDocument()
{
    if (m_bActive)
        CancelTool();
}

void CDrawView::OnInsertImage()
{
    CDrawDoc* doc = GetDocument();
    NV_ASSERT(doc, return);
    FileDialogRequest request;
    request.mode = FileDialogRequest::Mode::Open;
    request.filter = QStringLiteral("images (*.png *.jpg *.bmp *.gif *.wmf)");
    request.parent = this;
    const QString path = RunFileDialog(request);
    if (path.isEmpty())
        return;
    doc->InsertPicture(ClientToDoc(GetClientRect()).Center(), path, m_layer);
    viewport()->update();
}

void CDrawView::OnDrawSelect()
{
    ChangeTool(drawshape::kSelect, 0);
    seam::statusText(QString());
    m_snapMarker.Hide(*this);
    viewport()->update();
}

void CDrawView::OnEditSelectAll()
{
    CDrawDoc* doc = GetDocument();
    if (!doc)
        return;
    // One repaint for all: selecting a big drawing object by object would repaint each.
    for (CDrawObj* object : doc->GetObjects())
        AppendToSelection(object);
    UpdateFontToolBar();
    viewport()->update();
}

void CDrawView::OnEditClear()
{
    CDrawDoc* doc = GetDocument();
    if (!doc || CDrawTool::c_drawShape != drawshape::kSelect || m_selection.empty())
        return;
    if (GetEditorSettings().m_confirmDel) {
        MessageRequest request;
        request.text = Translated("ids_confirm_del");
        request.buttons = MessageButtons::OkCancel;
        request.icon = MessageIcon::Question;
        request.defaultButton = MessageResult::Cancel;
        request.hasDefault = true;
        if (ShowMessageBox(request) != MessageResult::Ok)
            return;
    }
    int count = 0;
    const Rect area = GetSelectionRect(&count);
    // Removing a symbol takes its labels out of every selection and deletes them: an entry that is no
    // longer selected is gone and is not looked at.
    const std::vector<CDrawObj*> entries(m_selection.begin(), m_selection.end());
    for (CDrawObj* object : entries) {
        if (m_selected.contains(object))
            doc->Remove(object);
    }
    Select(nullptr, false);
    doc->UpdateAllViews(this, kHintEmptySelection, nullptr);
    OnUpdate(this, kHintEmptySelection, nullptr);
    InvalidateClient(DocToClient(area).Inflated(kDeleteRepaintMargin, kDeleteRepaintMargin));
    doc->SetChanged(QStringLiteral("OnEditClear"));
}

void CDrawView::UndoOrRedo(bool redo)
{
    CDrawDoc* doc = GetDocument();
    if (!doc || !(redo ? doc->CanRedo() : doc->CanUndo()))
        return;
    const WaitCursor wait;
    CancelTool();
    Select(nullptr, false);
    doc->UpdateAllViews(this, kHintEmptySelection, nullptr);
    if (redo)
        doc->Redo();
    else
        doc->Undo();
    viewport()->update();
    doc->UpdateAllViews(nullptr, kHintAll, nullptr);
}

void CDrawView::OnEditUndo() { UndoOrRedo(false); }

void CDrawView::OnEditRedo() { UndoOrRedo(true); }

void CDrawView::OnEditProperties()
{
    if (m_selection.size() != 1 || CDrawTool::c_drawShape != drawshape::kSelect)
        return;
    CDrawTool* tool = CDrawTool::FindTool(drawshape::kSelect);
    NV_ASSERT(tool, return);
    tool->OnEditProperties(this);
}

bool CDrawView::SmallShift(int dx, int dy)
{
    CDrawDoc* doc = GetDocument();
    if (!doc || m_selection.empty())
        return true;
    // Bracketed as a drag, so the wires on the symbols' outlets follow.
    for (CDrawObj* object : m_selection) {
        if (object && object->m_kind == kKindSymbol)
            object->SetMoving(true);
    }
    for (CDrawObj* object : m_selection) {
        if (object)
            object->MoveTo(object->GetPosition().Translated(dx, dy));
    }
    for (CSpoj* wire : doc->ClearWireAttachments()) {
        wire->Normalize();
        wire->AfterEdit();
    }
    for (CDrawObj* object : m_selection) {
        if (object && object->m_kind == kKindSymbol)
            object->SetMoving(false);
    }
    if (m_selection.size() == 1)
        seam::statusText(m_selection.front()->GetStatusText());
    doc->SetChanged(QStringLiteral("SmallShift"));
    int count = 0;
    InvalidateClient(DocToClient(GetSelectionRect(&count)).Inflated(kShiftRepaintMargin, kShiftRepaintMargin));
    return false;
}

void CDrawView::AutoScroll(int direction)
{
    const Size line = GetLineDeviceSize();
    const Point at = GetScrollPosition();
    switch (direction) {
    case 1: ScrollToPosition(Point(at.x - line.cx, at.y)); break;
    case 2: ScrollToPosition(Point(at.x, at.y - line.cy)); break;
    case 3: ScrollToPosition(Point(at.x + line.cx, at.y)); break;
    case 4: ScrollToPosition(Point(at.x, at.y + line.cy)); break;
    default: break;
    }
}

void CDrawView::ToTool(QMouseEvent* event, Qt::MouseButton button, ToolButtonHandler handler)
{
    event->accept();
    if (!m_bActive || event->button() != button)
        return;
    if (CDrawTool* tool = CDrawTool::GetCurrentTool()) {
        const QPoint p = event->position().toPoint();
        (tool->*handler)(this, MouseKeyFlags(event->buttons(), event->modifiers()), Point(p.x(), p.y()));
    }
}

void CDrawView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton)
        ToTool(event, Qt::RightButton, &CDrawTool::OnRButtonDown);
    else
        ToTool(event, Qt::LeftButton, &CDrawTool::OnLButtonDown);
}

void CDrawView::mouseReleaseEvent(QMouseEvent* event) { ToTool(event, Qt::LeftButton, &CDrawTool::OnLButtonUp); }

void CDrawView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The double click takes the place of the second press: Qt's default would run the press again.
    ToTool(event, Qt::LeftButton, &CDrawTool::OnLButtonDblClk);
}

void CDrawView::MouseMoveAt(Point point, unsigned flags)
{
    if (!m_bActive)
        return;
    if (IMainFrameLink* link = GetMainFrameLink()) {
        const Point doc = ClientToDoc(point, (flags & mk::kShift) == 0);
        link->SetStatusPosition(doc.x, doc.y);
    }
    CDrawTool* tool = CDrawTool::GetCurrentTool();
    if (!tool)
        return;
    viewport()->setCursor(Qt::ArrowCursor);
    tool->OnMouseMove(this, flags, point);
}

void CDrawView::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    const QPoint p = event->position().toPoint();
    MouseMoveAt(Point(p.x(), p.y()), MouseKeyFlags(event->buttons(), event->modifiers()));
}

bool CDrawView::viewportEvent(QEvent* event)
{
    // With no button down Qt sends no moves from outside the window; a tool that holds the capture
    // (a floating text or symbol) is told where the pointer went, so that leaving over the left or
    // top edge cancels it.
    if (event->type() == QEvent::Leave && m_bActive && m_bCapture && QGuiApplication::mouseButtons() == Qt::NoButton) {
        const QPoint p = viewport()->mapFromGlobal(windowsystem::PointerPosition());
        MouseMoveAt(Point(p.x(), p.y()), MouseKeyFlags(Qt::NoButton, QGuiApplication::keyboardModifiers()));
    }
    return KZoomingView::viewportEvent(event);
}

void CDrawView::keyPressEvent(QKeyEvent* event)
{
    int dx = 0;
    int dy = 0;
    int direction = 0;
    switch (event->key()) {
    case Qt::Key_Left: dx = -1; direction = 1; break;
    case Qt::Key_Up: dy = -1; direction = 2; break;
    case Qt::Key_Right: dx = 1; direction = 3; break;
    case Qt::Key_Down: dy = 1; direction = 4; break;
    case Qt::Key_Delete:
        event->accept();
        OnEditClear();
        return;
    default:
        KZoomingView::keyPressEvent(event);
        return;
    }
    // Taken here, before the scroll area would scroll by itself.
    event->accept();
    if (SmallShift(dx, dy)) {
        for (int i = 0; i < kArrowScrollLines; ++i)
            AutoScroll(direction);
    }
}
