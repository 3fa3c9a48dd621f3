// The canvas's editing commands: the shapes and the text, copy and paste through the view's own buffer, the
// drawing order, rotating and removing, and the one rule that enables them.

#include "symbol_editor/view/TovalisView.h"

#include "common/KIcDescription.h"
#include "common/KLogger.h"
#include "common/KPartDescription.h"
#include "common/ObjProps.h"
#include "common/StringStorage.h"
#include "platform/framework/MessageBox.h"
#include "symbol_editor/document/TovalisCommands.h"
#include "symbol_editor/document/TovalisDoc.h"
#include "symbol_editor/view/ITovalisFrame.h"
#include "symbol_editor/view/KDlgRotate.h"

#include <array>

namespace {

using K = KGEAncestor;
using P = Point;

// Four points for each kind, laid around the canvas origin where a new shape appears. Kinds that
// need fewer leave the rest at (0, 0): a line uses two, a triangle three. The arc, chord and pie
// put their third and fourth points on the left side of the box, 10 above and 10 below its middle.
// The table must stay static, because the command handlers keep references to its rows.
constexpr std::array<ShapeCommand, 11> kShapeCommands{{
    {tovcmd::kDrawLine, K::kLine, {P(-20, -20), P(20, 20), P(0, 0), P(0, 0)}},
    {tovcmd::kDrawRect, K::kRectangle, {P(-20, -20), P(20, 20), P(0, 0), P(0, 0)}},
    {tovcmd::kDrawEllipse, K::kEllipse, {P(-20, -20), P(20, 20), P(0, 0), P(0, 0)}},
    {tovcmd::kDrawArc, K::kArc, {P(-20, -20), P(20, 20), P(-20, 10), P(-20, -10)}},
    {tovcmd::kDrawRoundRect, K::kRoundRect, {P(-20, -20), P(20, 20), P(15, -15), P(0, 0)}},
    {tovcmd::kDrawBezier, K::kBezier, {P(-20, 3), P(0, -40), P(0, 40), P(20, 3)}},
    {tovcmd::kDrawChord, K::kChord, {P(-20, -20), P(20, 20), P(-20, 10), P(-20, -10)}},
    {tovcmd::kDrawPie, K::kPie, {P(-20, -20), P(20, 20), P(-20, 10), P(-20, -10)}},
    {tovcmd::kDrawTriangle, K::kTriangle, {P(0, -27), P(-20, 8), P(20, 8), P(0, 0)}},
    {tovcmd::kDrawTetragon, K::kTetragon, {P(-20, 0), P(0, 20), P(20, 0), P(0, -20)}},
    {tovcmd::kDrawOutlet, K::kOutlet, {P(0, 0), P(0, 0), P(0, 0), P(0, 0)}},
}};

// The view's editing commands; their enabling is IsCommandEnabled's.
constexpr int kEditCommands[] = {
    tovcmd::kInsertText,   tovcmd::kEditCopy,       tovcmd::kEditPaste,       tovcmd::kMoveMoreBack,
    tovcmd::kMoveMoreFront, tovcmd::kRotate,         tovcmd::kRemoveGraphics, tovcmd::kRemoveActive,
};

// Both kinds hold text written from a part's elements, all of them or the selected ones, so
// PastePartText can read either back the same way.
bool IsPartText(int clipKind)
{
    return clipKind == CTovalisView::kModePart || clipKind == CTovalisView::kModeSelection;
}

} // namespace

std::span<const ShapeCommand> shapeCommands() { return kShapeCommands; }

// Gives every editing id both a handler and an update. An id left out of kEditCommands or
// kShapeCommands would run but never have its enabling worked out here.
void CTovalisView::AddEditCommands()
{
    // The loop variable has to remain a reference: the handler captures it by reference, and a
    // copy would be gone after the loop, long before the command runs.
    for (const ShapeCommand& shape : kShapeCommands)
        AddCommand(shape.id, [this, &shape] { InsertShape(shape.kind, shape.points); });
    AddCommand(tovcmd::kInsertText, [this] { InsertText(); });
    AddCommand(tovcmd::kEditCopy, [this] { OnEditCopy(); });
    AddCommand(tovcmd::kEditPaste, [this] { OnEditPaste(); });
    AddCommand(tovcmd::kMoveMoreBack, [this] { OnMoveMoreBack(); });
    AddCommand(tovcmd::kMoveMoreFront, [this] { OnMoveMoreFront(); });
    AddCommand(tovcmd::kRotate, [this] { OnRotate(); });
    AddCommand(tovcmd::kRemoveGraphics, [this] { OnRemoveGraf(); });
    AddCommand(tovcmd::kRemoveActive, [this] { OnRemoveActive(); });
    // One update serves every id, since the id to judge comes with the CommandUpdate itself.
    const auto update = [this](CommandUpdate& update) { update.Enable(IsCommandEnabled(update.GetId())); };
    for (const ShapeCommand& shape : kShapeCommands)
        AddUpdate(shape.id, update);
    for (const int id : kEditCommands)
        AddUpdate(id, update);
}

// Judges an id from the present mode, selection, part and copied kind, and gives false for an
// unknown id. OnEditPaste and OnRemoveActive ask it as well, so a rule changed here also changes
// what those two do, not just how their menu items look.
bool CTovalisView::IsCommandEnabled(int id) const
{
    const bool part = GetPart() != nullptr;
    const CTovalisDoc* doc = GetDocument();
    const bool ic = doc && doc->GetIc();
    switch (id) {
    case tovcmd::kInsertText: return part;
    case tovcmd::kEditCopy:
        return ((m_editMode == kModePart || m_editMode == kModeSelection) && part) || (m_editMode == kModeIc && ic);
    // Only into an item of the kind that was copied: a part's text never reaches an IC description, nor
    // the reverse.
    case tovcmd::kEditPaste: return (IsPartText(m_clipKind) && part) || (m_clipKind == kModeIc && ic);
    // Enabled even with nothing selected; MoveOrderStep itself checks that there is an element it
    // can move.
    case tovcmd::kMoveMoreBack:
    case tovcmd::kMoveMoreFront: return true;
    case tovcmd::kRotate:
    case tovcmd::kRemoveGraphics: return !m_selection.empty();
    // What would be removed depends on the mode: the selected elements, or the whole part or IC
    // description.
    case tovcmd::kRemoveActive:
        switch (m_editMode) {
        case kModeSelection: return !m_selection.empty();
        case kModePart: return part;
        case kModeIc: return ic;
        default: return false;
        }
    default: break;
    }
    // Searching the table means that a shape added as a new row is enabled with no change here.
    for (const ShapeCommand& shape : kShapeCommands) {
        if (shape.id == id)
            return part;
    }
    return false;
}

void CTovalisView::updateActions()
{
    if (ITovalisFrame* frame = GetMainFrame())
        frame->UpdateActions();
}

// Repaints and refreshes the actions only when the document accepted the element; a refusal leaves
// the view as it was.
void CTovalisView::InsertShape(int kind, const KGraphElement::Points& points)
{
    CTovalisDoc* doc = GetDocument();
    if (!doc || !doc->AddGE(kind, ObjProps(), points))
        return;
    viewport()->update();
    updateActions();
}

void CTovalisView::InsertText()
{
    CTovalisDoc* doc = GetDocument();
    if (!doc || !doc->AddText(QStringLiteral("A"), CTovalisDoc::GetDefaultFont(), Point()))
        return;
    viewport()->update();
    updateActions();
}

void CTovalisView::OnEditCopy()
{
    if (m_editMode == kModeNothing)
        return;
    // With several elements selected the copy takes exactly those, whatever the mode was. Three
    // elements selected in kModePart are written as three, not as all the children of the part.
    if (m_selection.size() > 1)
        m_editMode = kModeSelection;
    // Kept apart from m_editMode because the mode may change between copy and paste, while the
    // buffer still holds what was copied in the old one.
    m_clipKind = m_editMode;
    switch (m_clipKind) {
    case kModePart:
        if (const KPartDescription* part = GetPart())
            m_copyBuffer = part->WriteToStringChildren();
        break;
    case kModeSelection:
        m_copyBuffer.clear();
        // The texts follow one another in the order of selection, with nothing put between them
        // here, and PastePartText reads the whole run in one call.
        for (const KGEAncestor* element : m_selection)
            m_copyBuffer += element->WriteToString();
        break;
    case kModeIc:
        m_copyBuffer.clear();
        if (const CTovalisDoc* doc = GetDocument(); doc && doc->GetIc())
            doc->GetIc()->CopyToString(m_copyBuffer);
        break;
    default:
        m_copyBuffer.clear();
        break;
    }
    updateActions();
}

void CTovalisView::OnEditPaste()
{
    // Asked again here so that a direct call keeps to the same rule as the menu: the buffer's kind
    // must match the open item.
    if (!IsCommandEnabled(tovcmd::kEditPaste))
        return;
    if (IsPartText(m_clipKind))
        PastePartText();
    else if (m_clipKind == kModeIc)
        PasteIcText();
    viewport()->update();
    updateActions();
}

bool CTovalisView::PastePartText()
{
    KPartDescription* part = GetPart();
    if (!part) {
        NV_LOG_ERROR();
        return false;
    }
    KStringStringRead reader(m_copyBuffer);
    const bool read = part->FromTokensInner(reader, true);
    if (!read)
        NV_LOG_ERROR();
    // Set after a failed read too, so that whatever it did bring into the part counts as a change.
    // The document needs no check, because GetPart gives a part only when there is a document.
    GetDocument()->SetModifiedFlag();
    return read;
}

// Returns false only when there is no IC description or nothing was copied. A text that does not
// read fully is logged as a warning, and the document is still marked and its properties shown
// again.
bool CTovalisView::PasteIcText()
{
    CTovalisDoc* doc = GetDocument();
    KIcDescription* ic = doc ? doc->GetIc() : nullptr;
    if (!ic || m_copyBuffer.isEmpty())
        return false;
    if (!ic->PasteFromString(m_copyBuffer))
        NV_LOG(KLogger::kWarning, QStringLiteral("the copied IC description is not whole"));
    doc->SetModifiedFlag();
    ShowIcProperties();
    return true;
}

// Moves a single selected element one step in the drawing order. Texts are left out: the part
// keeps them in a list of their own, apart from the graph elements.
void CTovalisView::MoveOrderStep(bool front)
{
    KPartDescription* part = GetPart();
    if (part && m_selection.size() == 1 && m_selection.front()->GetKind() != KGEAncestor::kText) {
        // Bringing to the front is MoveGEDOWN and sending to the back is MoveGEUP; going by the
        // names alone would turn the two commands round. The document is marked only if the
        // element really moved.
        const bool moved = front ? part->MoveGEDOWN(m_selection.front()) : part->MoveGEUP(m_selection.front());
        if (moved)
            GetDocument()->SetModifiedFlag();
    }
    viewport()->update();
    updateActions();
}

void CTovalisView::OnMoveMoreBack() { MoveOrderStep(false); }

void CTovalisView::OnMoveMoreFront() { MoveOrderStep(true); }

void CTovalisView::OnRotate()
{
    CTovalisDoc* doc = GetDocument();
    if (!doc || m_selection.empty())
        return;
    KDlgRotate dialog(this);
    dialog.SetAngle(0);
    dialog.SetCentre(Point());
    if (RunModalDialog(dialog) != QDialog::Accepted)
        return;
    // All the elements turn about the same centre, so a group keeps its arrangement instead of
    // each element spinning in place.
    for (KGEAncestor* element : m_selection)
        element->Rotate(dialog.GetCentre(), dialog.GetAngle());
    doc->SetModifiedFlag();
    viewport()->update();
    updateActions();
}

void CTovalisView::OnRemoveGraf()
{
    CTovalisDoc* doc = GetDocument();
    KPartDescription* part = GetPart();
    if (!doc || !part)
        return;
    // The hovered element and the property bar let go first; only then are the elements deleted.
    const std::vector<KGEAncestor*> removed = m_selection;
    dropItemReferences();
    // From here on the pointers in the copied list lead to deleted elements, so nothing after this
    // loop may use them.
    for (const KGEAncestor* element : removed)
        doc->RemoveElement(part, element);
    viewport()->update();
    updateActions();
}

// Runs for the command and for the Delete key. In kModeSelection an empty selection does nothing;
// it never goes on to remove the whole symbol.
void CTovalisView::OnRemoveActive()
{
    switch (m_editMode) {
    case kModeSelection:
        if (!m_selection.empty())
            OnRemoveGraf();
        break;
    case kModePart:
    case kModeIc:
        // The Delete key comes here without passing the command's update, so the enabling rule has
        // to be asked before the frame is told to remove the symbol.
        if (ITovalisFrame* frame = GetMainFrame(); frame && IsCommandEnabled(tovcmd::kRemoveActive))
            frame->RunCommand(tovcmd::kRemoveSymbol);
        break;
    default: break;
    }
}
