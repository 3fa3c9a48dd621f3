// The sheet view's commands and its mouse and keyboard input.
#include "editor/view/drawvw.h"

#include "common/AdvancedAssert.h"
#include "common/KGraphElement.h"
#include "common/KLogger.h"
#include "common/KTranslator.h"
#include "editor/document/CElem.h"
#include "editor/document/CSpoj.h"
#include "editor/document/CText.h"
#include "editor/document/EditorCommands.h"
#include "editor/document/EditorSettings.h"
#include "editor/document/drawdoc.h"
#include "editor/document/drawobj.h"
#include "editor/document/drawrect.h"
#include "editor/view/IMainFrameLink.h"
#include "editor/view/drawtool.h"
#include "editor/view/elemtool.h"
#include "editor/view/junctiontool.h"
#include "platform/framework/ColorDialog.h"
#include "platform/framework/FileDialog.h"
#include "platform/framework/MessageBox.h"
#include "platform/framework/StatusTextSeam.h"
#include "platform/framework/WaitCursor.h"
#include "platform/framework/WindowSystem.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>
#include <vector>

namespace {

// In client units, since it is added after DocToClient: the extra border around deleted objects
// stays the same width at any zoom.
constexpr int kDeleteRepaintMargin = 5;
// SmallShift measures the selection after the move, so this margin also has to reach back over the
// place the objects have just left.
constexpr int kShiftRepaintMargin = 25;
// An arrow key with nothing selected scrolls this many lines.
constexpr int kArrowScrollLines = 5;
// The insert kinds of the insert commands.
constexpr int kInsertKindLettering = 100;
constexpr int kInsertKindText = 101;
constexpr int kInsertKindWire = 11000;
const QString kFontChange = QStringLiteral("altered font props");

// While one lives, recorded changes take no snapshot: a command that changes many objects through
// their own recording setters records once at its end.
class SnapshotsSuspended {
public:
    // The state found is remembered instead of assumed: a guard made while another lives finds
    // snapshots off and leaves them off, and the outer one brings back the first state.
    explicit SnapshotsSuspended(CUndo& undo) : m_undo(undo), m_wasEnabled(undo.IsUndoEnabled())
    {
        m_undo.EnableUndo(false);
    }
    ~SnapshotsSuspended() { m_undo.EnableUndo(m_wasEnabled); }
    // A copy would put the old state back at the end of its own life, while the first guard still
    // counts on snapshots being off.
    SnapshotsSuspended(const SnapshotsSuspended&) = delete;
    SnapshotsSuspended& operator=(const SnapshotsSuspended&) = delete;

private:
    // Held by reference and used again in the destructor, so the CUndo has to outlive the guard.
    CUndo& m_undo;
    bool m_wasEnabled;
};

// The one turns value of the selected objects that have turns; none when none has any or two differ.
std::optional<Turns> GetSelectionTurns(const CSoucastky& selection)
{
    std::optional<Turns> common;
    for (const CDrawObj* object : selection) {
        if (!object)
            continue;
        std::optional<Turns> turns;
        if (object->m_kind == kKindSymbol) {
            if (const auto* symbol = dynamic_cast<const CElem*>(object))
                turns = symbol->GetTurns();
        } else if (object->m_kind == kKindBox) {
            if (const auto* shape = dynamic_cast<const CDrawRect*>(object))
                turns = shape->GetTurns();
        } else if (object->m_kind == kKindText) {
            const auto* text = dynamic_cast<const CText*>(object);
            // A text that cannot rotate is skipped like an object without turns, so it does not
            // turn a common value into "none".
            if (text && text->CanRotate())
                turns = text->GetTurns();
        }
        if (!turns)
            continue;
        // The first difference settles it. Values 2, none, 2 give 2, since the object without
        // turns is passed over; 2 and 4 give none, whatever follows.
        if (common && *common != *turns)
            return std::nullopt;
        common = turns;
    }
    return common;
}

// Checked when every selected symbol is mirrored so, unchecked when none is; mixed when they differ or
// no symbol is selected.
CheckState MirrorCheck(const CSoucastky& selection, int (CElem::*mirrored)() const)
{
    // The getters' ints are compared as they come and reduced to yes or no at the end, so two
    // different non-zero values would also show as mixed.
    std::optional<int> common;
    for (const CDrawObj* object : selection) {
        const auto* symbol = object && object->m_kind == kKindSymbol ? dynamic_cast<const CElem*>(object) : nullptr;
        if (!symbol)
            continue;
        const int value = (symbol->*mirrored)();
        if (common && *common != value)
            return CheckState::Indeterminate;
        common = value;
    }
    if (!common)
        return CheckState::Indeterminate;
    return *common ? CheckState::Checked : CheckState::Unchecked;
}

// Asked for anew at each use and not kept, because the main frame link may be null. Callers have
// to check the result before using it.
IFontToolBar* FontToolBar()
{
    IMainFrameLink* link = CDrawView::GetMainFrameLink();
    return link ? link->GetFontToolBar() : nullptr;
}

} // namespace

// Registers a run handler per command and, for nearly all of them, an update handler that works
// out the enabled and checked state from the current view, document and tool. The lambdas capture
// the view, so they must not run after it is gone. The current shape is a static of CDrawTool: the
// radio marks show one tool shared by all views.
void CDrawView::AddCommands()
{
    using namespace editorcmd;
    AddCommand(kDrawSelect, [this] { OnDrawSelect(); });
    // Cancelling is the same as going back to the select tool, so both commands share one handler.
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
    // These shapes pass no insert kind, which leaves CDrawTool::c_insertKind at whatever the last
    // insert command set.
    for (const auto& command : drawCommands)
        AddToolCommand(command.id, command.shape, std::nullopt, true);
    // Lettering and text share the shape kText and differ in the insert kind alone. A radio mark
    // is judged by the shape, so it would light up both; that is why they have none.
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
        // ChangeTool runs CancelTool once more, so a tool's OnCancel has to bear being called
        // twice in a row.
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
        // OnEditProperties tests the same two conditions before it acts; change them together, or
        // the command will be offered and then do nothing.
        update.Enable(m_selection.size() == 1 && CDrawTool::c_drawShape == drawshape::kSelect);
    });
    AddCommand(kFileBill, [this] {
        if (CDrawDoc* doc = GetDocument())
            doc->BillOfMaterials();
    });
    AddCommand(kFileNetlist, [this] {
        if (CDrawDoc* doc = GetDocument())
            doc->Netlist(this);
    });
    for (const int report : {kFileBill, kFileNetlist}) {
        AddUpdate(report, [this](CommandUpdate& update) {
            const CDrawDoc* doc = GetDocument();
            update.Enable(doc && !doc->GetObjects().empty());
        });
    }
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
    AddObjectCommands();
    AddFontCommands();
}

// The lambdas copy shape, insert kind and radio, because the caller's table is local to
// AddCommands and gone by the time a command runs. A missing tool disables the command.
void CDrawView::AddToolCommand(int id, int shape, std::optional<int> insertKind, bool radio)
{
    AddCommand(id, [this, shape, insertKind] { ChangeTool(shape, insertKind); });
    AddUpdate(id, [shape, radio](CommandUpdate& update) {
        update.Enable(CDrawTool::FindTool(shape) != nullptr);
        if (radio)
            update.SetRadio(CDrawTool::c_drawShape == shape);
    });
}

// Ends what the current tool has under way but leaves that tool current. Capture goes first, then
// the tool's own clean-up, then the overlays.
void CDrawView::CancelTool()
{
    ReleaseCapture();
    if (CDrawTool* tool = CDrawTool::GetCurrentTool())
        tool->OnCancel(this);
    // A tool's cancel may leave a drag's overlay behind.
    HideRubberBand();
    HideDragRect();
}

// Cancelling comes before c_drawShape changes, so that the cancel goes to the tool being left and
// not to the new one. An insert kind of nullopt keeps the old kind, whereas 0 overwrites it.
void CDrawView::ChangeTool(int shape, std::optional<int> insertKind)
{
    CancelTool();
    CDrawTool::c_drawShape = shape;
    if (insertKind)
        CDrawTool::c_insertKind = *insertKind;
}

// The insert kind and KElemTool::c_pElem are statics that outlast a single insertion, so both are
// reset here; otherwise the tool would start with the symbol left from an earlier use. The focus
// is taken so that key presses reach the sheet.
void CDrawView::StartInsertSymbol()
{
    ChangeTool(drawshape::kElem, 0);
    KElemTool::c_pElem = nullptr;
    seam::statusText(Translated("ids_insert_elem_hint"));
    setFocus();
}

void CDrawView::OnRemovingFromDocument()
{
    // The current tool is shared by all views, so a view that is not active must leave it alone:
    // it may be in the middle of work in another view.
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
    // An empty path means that no file was chosen, and the document stays untouched.
    if (path.isEmpty())
        return;
    // The picture is placed at the middle of the part of the sheet now visible, not of the whole
    // sheet, and in the layer this view is working in.
    doc->InsertPicture(ClientToDoc(GetClientRect()).Center(), path, m_layer);
    viewport()->update();
}

// The way out of any other tool: besides the switch, it clears what such a tool may have left on
// show, the status bar hint and the snap marker.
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
    // The toolbar shows what the fonts of the whole selection have in common, so it is worked out
    // after the last object has been added.
    UpdateFontToolBar();
    viewport()->update();
}

// Works in the select tool alone, so the Delete key does nothing while another tool is drawing.
// The order matters: measure, remove, empty the selection here and in the other views, repaint,
// and record last, so that the recorded state no longer holds the objects.
void CDrawView::OnEditClear()
{
    CDrawDoc* doc = GetDocument();
    if (!doc || CDrawTool::c_drawShape != drawshape::kSelect || m_selection.empty())
        return;
    if (GetEditorSettings().m_confirmDel && !ConfirmWithCancelDefault(Translated("ids_confirm_del")))
        return;
    int count = 0;
    // Taken before anything is removed, because the rectangle comes from the selected objects and
    // could not be worked out afterwards.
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

// The tool is cancelled and the selections are emptied before the step runs, so that none of them
// keeps hold of an object the step takes out of the document, such as one whose insertion is
// undone.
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
    // The null sender, in contrast to the call above, singles out no view: the step may have
    // changed anything on the sheet, so kHintAll is sent and not just the hint about the
    // selection.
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

// Returns true when there was nothing to move, which tells keyPressEvent to scroll instead, and
// false once the selection has been shifted. The offsets are in document units, so one key press
// covers more pixels at a higher zoom.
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
    // A pass of its own: each selected symbol has been marked as moving before the first object
    // changes place. The marks are taken off again in another pass, after the wires have been
    // dealt with.
    for (CDrawObj* object : m_selection) {
        if (object)
            object->MoveTo(object->GetPosition().Translated(dx, dy));
    }
    // The wires are tidied after the last move, when selected symbols at either end have reached
    // their final place; done inside the loop above, a wire could be normalized against a symbol
    // that has yet to move.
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
    // Recorded after the wires are finished, so that the step holds the objects and their wires in
    // matching positions.
    doc->SetChanged(QStringLiteral("SmallShift"));
    int count = 0;
    InvalidateClient(DocToClient(GetSelectionRect(&count)).Inflated(kShiftRepaintMargin, kShiftRepaintMargin));
    return false;
}

// Direction is 1 for left, 2 for up, 3 for right and 4 for down, as keyPressEvent sets it; another
// value does nothing. One call moves by one line.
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

// The event is accepted even when no tool gets it, so it does not travel on to the parent widget.
// On a release Qt has already taken the released button out of buttons(), so the flags given to
// OnLButtonUp lack the left button, while those of a press include it.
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
    // A middle or other extra button takes the else branch too and is dropped there, since ToTool
    // compares the event's button with the left one.
    if (event->button() == Qt::RightButton)
        ToTool(event, Qt::RightButton, &CDrawTool::OnRButtonDown);
    else
        ToTool(event, Qt::LeftButton, &CDrawTool::OnLButtonDown);
}

// A right button release fails ToTool's button test, so tools act on the right button when it goes
// down.
void CDrawView::mouseReleaseEvent(QMouseEvent* event) { ToTool(event, Qt::LeftButton, &CDrawTool::OnLButtonUp); }

void CDrawView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The double click takes the place of the second press: Qt's default would run the press again.
    ToTool(event, Qt::LeftButton, &CDrawTool::OnLButtonDblClk);
}

// Serves real moves as well as the one made up in viewportEvent. The status bar gets its position
// even when there is no tool.
void CDrawView::MouseMoveAt(Point point, unsigned flags)
{
    if (!m_bActive)
        return;
    if (IMainFrameLink* link = GetMainFrameLink()) {
        // Without Shift the position is shown on the raster; holding Shift shows the exact point.
        const Point doc = ClientToDoc(point, (flags & mk::kShift) == 0);
        link->SetStatusPosition(doc.x, doc.y);
    }
    CDrawTool* tool = CDrawTool::GetCurrentTool();
    if (!tool)
        return;
    // Set before the tool is asked, so a tool that wants another cursor can set it in OnMouseMove,
    // and one that does not care is not left with the last tool's cursor.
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
        // A Leave event carries no position, so the pointer is looked up on the screen and mapped
        // to the viewport. Past the left or top edge this gives negative coordinates.
        const QPoint p = viewport()->mapFromGlobal(windowsystem::PointerPosition());
        MouseMoveAt(Point(p.x(), p.y()), MouseKeyFlags(Qt::NoButton, QGuiApplication::keyboardModifiers()));
    }
    // The event still goes to the base class; the move above is an addition and does not replace
    // its handling.
    return KZoomingView::viewportEvent(event);
}

// Each arrow sets both a one-unit shift and a scroll direction, and SmallShift decides which is
// used. Left gives dx -1 and direction 1: a selection moves one unit to the left, while with none
// the view scrolls five lines that way.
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

void CDrawView::AddObjectCommands()
{
    using namespace editorcmd;
    // Conditions shared by several update handlers below. They are copied on registration and
    // capture the view alone, so it does not matter that they are locals here.
    const auto hasSelection = [this](CommandUpdate& update) { update.Enable(!m_selection.empty()); };
    const auto oneEntry = [this](CommandUpdate& update) { update.Enable(m_selection.size() == 1); };
    const auto several = [this](CommandUpdate& update) { update.Enable(m_selection.size() > 1); };

    AddCommand(kObjectColorFill, [this] { OnObjectColorFill(); });
    AddUpdate(kObjectColorFill, hasSelection);
    AddCommand(kObjectColorBorder, [this] { OnObjectColorBorder(); });
    AddUpdate(kObjectColorBorder, hasSelection);

    const struct {
        int id;
        void (CDrawDoc::*move)(CDrawObj*);
    } orderCommands[] = {
        {kMoveFront, &CDrawDoc::MoveToTail},
        {kMoveBack, &CDrawDoc::MoveToHead},
        {kMoveMoreFront, &CDrawDoc::MoveForward},
        {kMoveMoreBack, &CDrawDoc::MoveBackward},
    };
    for (const auto& command : orderCommands) {
        // The member pointer is copied into the lambda; a reference to the table entry would
        // dangle once this function returns.
        AddCommand(command.id, [this, move = command.move] { OnMoveInLayer(move); });
        AddUpdate(command.id, oneEntry);
    }

    // Subtracting from kUpperLayer swaps the two layers only as long as kLowerLayer is 0.
    // OnLayerBack relies on the same arithmetic.
    AddCommand(kViewBackgroundLayer, [this] { SetLayer(CDrawDoc::kUpperLayer - m_layer); });
    AddUpdate(kViewBackgroundLayer, [this](CommandUpdate& update) {
        update.Enable(true);
        update.SetCheck(m_layer == CDrawDoc::kLowerLayer);
    });
    AddCommand(kLayerBack, [this] { OnLayerBack(); });
    AddUpdate(kLayerBack, [this](CommandUpdate& update) {
        update.Enable(!m_selection.empty());
        int layer = 0;
        // With no single layer to report, the mark is mixed instead of taking the layer of one of
        // the objects.
        if (GetSelectionLayer(&layer))
            update.SetCheck(layer == CDrawDoc::kLowerLayer);
        else
            update.SetCheck(CheckState::Indeterminate);
    });
    AddCommand(kViewGrid, [this] { ShowGrid(!m_bGrid); });
    AddUpdate(kViewGrid, [this](CommandUpdate& update) {
        update.Enable(true);
        update.SetCheck(m_bGrid);
    });
    AddCommand(kViewOutletNumbers, [this] {
        // A static of KGraphElement, so the switch holds for symbols in all views, unlike the
        // grid, which is a member of this view.
        KGraphElement::m_bShowoutletnumbers = !KGraphElement::m_bShowoutletnumbers;
        viewport()->update();
    });
    AddUpdate(kViewOutletNumbers, [](CommandUpdate& update) {
        update.Enable(true);
        update.SetCheck(KGraphElement::m_bShowoutletnumbers);
    });

    // Turns count steps of 45 degrees from 0 to 7, and negative angles are written as their
    // positive equal: -135 is 225 degrees, which is 5 steps, and -45 is 315 degrees, which is 7.
    const struct {
        int id;
        Turns turns;
    } turnCommands[] = {
        {kObjectTurn0, 0},        {kObjectTurn45, 1},        {kObjectTurn90, 2},       {kObjectTurn135, 3},
        {kObjectTurn180, 4},      {kObjectTurnMinus135, 5},  {kObjectTurnMinus90, 6},  {kObjectTurnMinus45, 7},
    };
    for (const auto& command : turnCommands) {
        AddCommand(command.id, [this, turns = command.turns] {
            m_turns = turns;
            ApplyTurns();
        });
        AddUpdate(command.id, [this, turns = command.turns](CommandUpdate& update) {
            update.Enable(!m_selection.empty());
            update.SetCheck(GetTurnsCheck(turns));
        });
    }
    AddCommand(kObjectFlipHorizontal, [this] { OnPrevratitHorizontal(); });
    AddUpdate(kObjectFlipHorizontal, [this](CommandUpdate& update) {
        update.Enable(!m_selection.empty());
        // The horizontal command mirrors about a horizontal axis, which swaps top and bottom, so
        // its mark comes from IsMirroredV. The vertical command reads IsMirroredH for the matching
        // reason.
        update.SetCheck(MirrorCheck(m_selection, &CElem::IsMirroredV));
    });
    AddCommand(kObjectFlipVertical, [this] { OnPrevratitVertical(); });
    AddUpdate(kObjectFlipVertical, [this](CommandUpdate& update) {
        update.Enable(!m_selection.empty());
        update.SetCheck(MirrorCheck(m_selection, &CElem::IsMirroredH));
    });

    const struct {
        int id;
        int mode;
    } alignCommands[] = {
        {kAlignLeft, 1}, {kAlignRight, 2}, {kAlignTop, 3}, {kAlignBottom, 4}, {kAlignVerticalCenter, 5},
        {kAlignHorizontalCenter, 6},
    };
    for (const auto& command : alignCommands) {
        AddCommand(command.id, [this, mode = command.mode] { AlignSelection(mode); });
        AddUpdate(command.id, several);
    }

    AddCommand(kZoomIn, [this] {
        IMainFrameLink* link = GetMainFrameLink();
        // The frame steps its own zoom value first; a result other than 0 means there is a new
        // one, which OnZoomSelChange then reads back and applies.
        if (link && link->ZoomIn() != 0)
            OnZoomSelChange();
    });
    AddUpdate(kZoomIn, [](CommandUpdate& update) {
        const IMainFrameLink* link = GetMainFrameLink();
        update.Enable(link && link->CanZoomIn());
    });
    AddCommand(kZoomOut, [this] {
        IMainFrameLink* link = GetMainFrameLink();
        if (link && link->ZoomOut() != 0)
            OnZoomSelChange();
    });
    AddUpdate(kZoomOut, [](CommandUpdate& update) {
        const IMainFrameLink* link = GetMainFrameLink();
        update.Enable(link && link->CanZoomOut());
    });
}

void CDrawView::OnObjectColorFill() { OnObjectColor(true); }

void CDrawView::OnObjectColorBorder() { OnObjectColor(false); }

void CDrawView::OnObjectColor(bool fill)
{
    CDrawDoc* doc = GetDocument();
    if (!doc || m_selection.empty())
        return;
    ColorRef color = Rgb(0, 0, 0);
    // The dialog comes before any change, so cancelling it leaves neither a changed object nor an
    // undo step.
    if (!seam::colorDialog(color))
        return;
    {
        // Each object records its own change; the command is one step of undo.
        const SnapshotsSuspended suspended(*doc);
        for (CDrawObj* object : m_selection) {
            if (!object)
                continue;
            if (fill)
                object->SetFillColor(color);
            else
                object->SetLineColor(color);
        }
    }
    // Has to stay outside the block above: while the guard lives, this call would take no snapshot
    // and the colour change would have no undo step.
    doc->SetChanged(fill ? QStringLiteral("SetFillColor") : QStringLiteral("SetLineColor"));
}

void CDrawView::OnMoveInLayer(void (CDrawDoc::*move)(CDrawObj*))
{
    CDrawDoc* doc = GetDocument();
    if (!doc || m_selection.size() != 1 || !m_selection.front())
        return;
    (doc->*move)(m_selection.front());
    viewport()->update();
}

void CDrawView::OnLayerBack()
{
    CDrawDoc* doc = GetDocument();
    if (!doc || m_selection.empty())
        return;
    // The target is the layer opposite to the one this view is working in, not opposite to each
    // object's own, so a mixed selection ends up together in one layer.
    doc->SetLayer(std::vector<CDrawObj*>(m_selection.begin(), m_selection.end()), CDrawDoc::kUpperLayer - m_layer);
    viewport()->update();
}

void CDrawView::ApplyTurns()
{
    CDrawDoc* doc = GetDocument();
    if (!doc || m_selection.empty())
        return;
    // All objects get the same value whatever they had before, so choosing the same angle twice
    // does not turn them further.
    for (CDrawObj* object : m_selection) {
        if (object)
            object->SetTurns(m_turns);
    }
    viewport()->update();
    doc->SetChanged(QStringLiteral("TurnsChanged"));
}

// Returns 0 for unchecked, 1 for checked and 2 for mixed. With all objects at 2, the 90 degree
// command gets 1 and the other seven get 0; with objects at 2 and 4, all eight get 2.
int CDrawView::GetTurnsCheck(Turns turns) const
{
    const std::optional<Turns> common = GetSelectionTurns(m_selection);
    if (!common)
        return 2;
    return *common == turns ? 1 : 0;
}

// The pivot is the middle of the box around the objects' centres, not their average. Centres
// (10,20), (30,20) and (20,60) span 10 to 30 by 20 to 60 and give (20,40), before the rounding to
// the raster. Only symbols and wires count; a selection without them has no pivot.
std::optional<Point> CDrawView::GetSelectionPivot() const
{
    if (m_selection.empty()) {
        NV_LOG_ERROR();
        return std::nullopt;
    }
    std::optional<Rect> span;
    for (const CDrawObj* object : m_selection) {
        if (!object || (object->m_kind != kKindSymbol && object->m_kind != kKindWire))
            continue;
        const Point c = object->GetCenter();
        if (!span) {
            // The box starts as a single point at the first centre; starting from an empty
            // rectangle at zero would pull the sheet's origin into the span.
            span = Rect(c.x, c.y, c.x, c.y);
            continue;
        }
        span->left = std::min(span->left, c.x);
        span->top = std::min(span->top, c.y);
        span->right = std::max(span->right, c.x);
        span->bottom = std::max(span->bottom, c.y);
    }
    if (!span)
        return std::nullopt;
    // Added in 64 bits because the sum of two large 32-bit coordinates can overflow even though
    // their middle fits. The division drops the fraction: 10 and 15 give 12.
    const Point middle(int32_t((int64_t(span->left) + span->right) / 2), int32_t((int64_t(span->top) + span->bottom) / 2));
    // Through the screen and back, so the axis lies on the raster.
    return ClientToDoc(DocToClient(middle), true);
}

void CDrawView::OnPrevratitHorizontal() { Flip(true); }

void CDrawView::OnPrevratitVertical() { Flip(false); }

void CDrawView::Flip(bool aboutHorizontalAxis)
{
    CDrawDoc* doc = GetDocument();
    if (!doc || m_selection.empty())
        return;
    // Worked out once, before anything is flipped. Taken again inside the loop, it would drift as
    // the centres move, and the objects would lose their places relative to each other.
    const std::optional<Point> pivot = GetSelectionPivot();
    if (!pivot)
        return;
    // Texts and boxes are flipped as well, although they had no say in where the axis lies.
    for (CDrawObj* object : m_selection) {
        if (!object)
            continue;
        if (aboutHorizontalAxis)
            object->FlipAboutHorizontalAxis(pivot->y);
        else
            object->FlipAboutVerticalAxis(pivot->x);
    }
    // Symbols that draw beyond their box move with it: the whole view, not the selection's boxes.
    viewport()->update();
    doc->SetChanged(aboutHorizontalAxis ? QStringLiteral("OnPrevratitHorizontal") : QStringLiteral("OnPrevratitVertical"));
}

void CDrawView::AlignSelection(int mode)
{
    CDrawDoc* doc = GetDocument();
    if (!doc || m_selection.size() < 2)
        return;
    const bool hasSymbol = std::any_of(m_selection.begin(), m_selection.end(),
                                       [](const CDrawObj* object) { return object && object->m_kind == kKindSymbol; });
    CDrawObj* model = nullptr;
    bool moved = false;
    for (CDrawObj* object : m_selection) {
        if (!object)
            continue;
        // A symbol's labels move with it.
        if (hasSymbol && object->m_kind == kKindText) {
            const auto* text = dynamic_cast<const CText*>(object);
            // Aligning such a label too would shift it a second time. A text counts as a label
            // here when it is not centred, and the test applies only if a symbol is selected.
            if (text && text->GetAlignment() != CText::kAlignCentre)
                continue;
        }
        if (!model) {
            // The first object not skipped becomes the model. It stays where it is, and the later
            // ones are aligned to it, so the order of the selection decides the result.
            model = object;
            continue;
        }
        const Size offset = object->Align(mode, model);
        moved = moved || offset.cx != 0 || offset.cy != 0;
    }
    // Objects already in line give zero offsets, and then no undo step is recorded.
    if (!moved)
        return;
    viewport()->update();
    doc->SetChanged(QStringLiteral("objects aligned"));
}

// Applies the zoom now shown in the main frame to this view. A value outside the document's limits
// is logged and leaves the view as it was.
void CDrawView::OnZoomSelChange()
{
    IMainFrameLink* link = GetMainFrameLink();
    if (!link) {
        NV_LOG_ERROR();
        return;
    }
    const WaitCursor wait;
    const int zoom = link->GetCurZoom();
    if (zoom < CDrawDoc::kMinZoom || zoom > CDrawDoc::kMaxZoom) {
        NV_LOG(KLogger::kError, QStringLiteral("zoom box value out of range: %1").arg(zoom));
        return;
    }
    if (zoom != m_ratio)
        ZoomTo(zoom);
    // Choosing a zoom may have left the focus in the frame's controls; taking it back lets the
    // arrow and Delete keys work on the sheet again.
    setFocus();
}

void CDrawView::AddFontCommands()
{
    using namespace editorcmd;
    // Ties each command to the setter that changes the objects and to the toolbar state that says
    // what is shown now. OnFontToggle needs both, and the update handler needs the state alone.
    const struct {
        int id;
        bool (CDrawObj::*setter)(bool);
        int (IFontToolBar::*state)() const;
    } toggles[] = {
        {kFontBold, &CDrawObj::SetFontBold, &IFontToolBar::GetBoldState},
        {kFontItalic, &CDrawObj::SetFontItalic, &IFontToolBar::GetItalicState},
        {kFontUnderline, &CDrawObj::SetFontUnderline, &IFontToolBar::GetUnderlineState},
    };
    for (const auto& toggle : toggles) {
        AddCommand(toggle.id, [this, setter = toggle.setter, state = toggle.state] { OnFontToggle(setter, state); });
        AddUpdate(toggle.id, [id = toggle.id, state = toggle.state](CommandUpdate& update) {
            const IFontToolBar* bar = FontToolBar();
            update.Enable(bar != nullptr);
            if (!bar)
                return;
            const int shown = (bar->*state)();
            if (id == kFontItalic && (shown < 0 || shown > 2))
                NV_LOG(KLogger::kError, QString::number(shown));
            update.SetCheck(shown);
        });
    }
    AddCommand(kFontColor, [this] { OnFontColor(); });
    AddUpdate(kFontColor, [](CommandUpdate& update) {
        const IFontToolBar* bar = FontToolBar();
        update.Enable(bar && bar->HasFont());
    });
}

// Runs change on each selected object; its result says whether the font was altered, and only then
// is the extent recalculated and a change recorded. If two of three objects change, recordEach
// gives two undo steps, and without it there is one, taken after the loop.
template <typename Change>
void CDrawView::ChangeSelectedFonts(Change change, bool recordEach)
{
    CDrawDoc* doc = GetDocument();
    if (!doc) {
        NV_LOG_ERROR();
        return;
    }
    bool changed = false;
    for (CDrawObj* object : m_selection) {
        if (!object || !change(*object))
            continue;
        // The space a text takes depends on its font, so this comes before SetChanged; otherwise
        // the recorded state would hold the old extent.
        object->RecalcExtent();
        changed = true;
        if (recordEach)
            doc->SetChanged(kFontChange);
    }
    if (changed && !recordEach)
        doc->SetChanged(kFontChange);
    viewport()->update();
}

void CDrawView::OnFontFaceChange()
{
    const IFontToolBar* bar = FontToolBar();
    if (!bar) {
        NV_LOG_ERROR();
        return;
    }
    const QString face = bar->GetFaceName();
    ChangeSelectedFonts([&face](CDrawObj& object) { return object.SetFontFaceName(face); }, false);
}

void CDrawView::OnFontSizeChange(bool typed)
{
    const IFontToolBar* bar = FontToolBar();
    if (!bar) {
        NV_LOG_ERROR();
        return;
    }
    // The same flag picks which size to read from the toolbar and how the change is recorded
    // below.
    const int size = bar->GetFontSize(typed);
    // A size typed is taken key by key: each object's change is a step of its own.
    ChangeSelectedFonts([size](CDrawObj& object) { return object.SetFontSize(size); }, typed);
}

void CDrawView::OnFontToggle(bool (CDrawObj::*setter)(bool), int (IFontToolBar::*state)() const)
{
    const IFontToolBar* bar = FontToolBar();
    if (!bar) {
        NV_LOG_ERROR();
        return;
    }
    // One value is worked out from the toolbar for the whole selection, so objects that differed
    // end up alike instead of each being reversed.
    const bool value = ToggleValue((bar->*state)());
    ChangeSelectedFonts([setter, value](CDrawObj& object) { return (object.*setter)(value); }, true);
    // The next toggle starts from the state in the toolbar, so the toolbar has to show the new
    // fonts before the command can run again.
    UpdateFontToolBar();
}

void CDrawView::OnFontColor()
{
    if (!FontToolBar()) {
        NV_LOG_ERROR();
        return;
    }
    ColorRef color = Rgb(0, 0, 0);
    if (!seam::colorDialog(color))
        return;
    ChangeSelectedFonts([color](CDrawObj& object) { return object.SetFontColor(color); }, true);
}

// The first object with a font sets the values and each later one can only blur them: a size that
// differs becomes 0, a style 2 and a face name empty. A bold 12 and a plain 10 of the same face
// show size 0, bold 2 and that face.
void CDrawView::UpdateFontToolBar()
{
    IFontToolBar* bar = FontToolBar();
    if (!bar)
        return;
    bool present = false;
    int size = 0;
    int bold = 0;
    int italic = 0;
    int underline = 0;
    QString face;
    // Mixed is final: value becomes 0 or 1, so a state of 2 differs from both and is set to 2
    // again.
    const auto merge = [](int& state, bool value) {
        if (state != int(value))
            state = 2;
    };
    for (CDrawObj* object : m_selection) {
        const EFont* font = object ? object->GetFont() : nullptr;
        if (!font)
            continue;
        if (!present) {
            present = true;
            size = font->m_size;
            bold = font->m_bold ? 1 : 0;
            italic = font->m_italic ? 1 : 0;
            underline = font->m_underline ? 1 : 0;
            face = font->m_faceName;
            continue;
        }
        if (font->m_size != size)
            size = 0;
        merge(bold, font->m_bold);
        merge(italic, font->m_italic);
        merge(underline, font->m_underline);
        if (font->m_faceName != face)
            face.clear();
    }
    // Called even when no selected object has a font; present is then false, so the toolbar does
    // not go on showing the font of an earlier selection.
    bar->ShowFont(size, bold, italic, underline, face, present);
}
