// The canvas's mouse and keys: hovering, selecting, the band, moving and handle drags.

#include "symbol_editor/view/TovalisView.h"

#include "common/KPartDescription.h"
#include "symbol_editor/document/TovalisDoc.h"
#include "symbol_editor/view/ITovalisFrame.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>

namespace {

// The result is still in the widget's pixels; callers pass it through ClientToCanvas before
// comparing it with elements.
Point EventPoint(const QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    return Point(p.x(), p.y());
}

} // namespace

KPartDescription* CTovalisView::GetPart() const
{
    const CTovalisDoc* doc = GetDocument();
    return doc ? doc->GetPart() : nullptr;
}

// The properties belong to exactly one element. With none or several selected the frame gets null.
void CTovalisView::ShowSelectionProperties()
{
    if (ITovalisFrame* frame = GetMainFrame())
        frame->ShowElementProperties(m_selection.size() == 1 ? m_selection.front() : nullptr, GetDocument());
}

// Pressing on nothing clears the selection, even with add set. Without add, a single selected
// element gives way to the new one, but a group of two or more stays, so that a plain press on one
// of its members can drag the whole group.
void CTovalisView::SelectElement(KGEAncestor* element, bool add)
{
    if (!element) {
        m_selection.clear();
        ShowSelectionProperties();
        updateActions();
        return;
    }
    if (m_selection.size() == 1 && !add)
        m_selection.clear();
    AddToSelection(element);
}

// An element is entered only once; a second entry would make MoveSelection shift it twice for one
// mouse move.
void CTovalisView::AddToSelection(KGEAncestor* element)
{
    if (!element)
        return;
    m_editMode = kModeSelection;
    if (std::find(m_selection.begin(), m_selection.end(), element) == m_selection.end())
        m_selection.push_back(element);
    ShowSelectionProperties();
    updateActions();
}

// Runs on each mouse move while the band is drawn and builds the selection anew, so elements drop
// out again when the band shrinks. The mode changes only if something was touched; an empty band
// leaves the earlier one.
void CTovalisView::SelectInBand()
{
    const KPartDescription* part = GetPart();
    if (!part)
        return;
    m_selection.clear();
    for (const auto& element : part->GetGraphElements()) {
        if (element->Touches(m_band))
            m_selection.push_back(element.get());
    }
    for (const auto& text : part->GetTexts()) {
        if (text->Touches(m_band))
            m_selection.push_back(text.get());
    }
    if (!m_selection.empty())
        m_editMode = kModeSelection;
    ShowSelectionProperties();
    updateActions();
}

// Leaves the repainting to mouseMoveEvent. A zero move returns early, so the document is not
// marked as changed for nothing.
void CTovalisView::MoveSelection(int dx, int dy)
{
    CTovalisDoc* doc = GetDocument();
    if ((dx == 0 && dy == 0) || !doc)
        return;
    doc->SetModifiedFlag();
    for (KGEAncestor* element : m_selection)
        element->MoveBy(dx, dy);
}

void CTovalisView::NudgeSelection(int dx, int dy)
{
    CTovalisDoc* doc = GetDocument();
    if (m_selection.empty() || !doc)
        return;
    for (KGEAncestor* element : m_selection)
        element->MoveBy(dx, dy);
    viewport()->update();
    doc->SetModifiedFlag();
    updateActions();
}

// Prepares the next press: mousePressEvent takes m_hovered and m_mouseMode as they were left here.
// The caller must have checked that there is a part.
void CTovalisView::Hover(Point point)
{
    const KPartDescription* part = GetPart();
    KGEAncestor* current = m_selection.size() == 1 ? m_selection.front() : nullptr;
    // A positive code is the number of a handle, a negative one means the element's body, and zero
    // means nothing was hit. A handle can be dragged only while exactly one element is selected;
    // otherwise the same hit moves the selection.
    const KPartDescription::Hit hit = part->HitTest(point, current);
    if (hit.code > 0) {
        viewport()->setCursor(Qt::CrossCursor);
        m_hovered = hit.element;
        m_handleNumber = hit.code;
        m_mouseMode = m_selection.size() == 1 ? kMouseHandle : kMouseMoving;
    } else if (hit.code < 0) {
        viewport()->setCursor(Qt::UpArrowCursor);
        m_hovered = hit.element;
        m_handleNumber = 0;
        m_mouseMode = kMouseMoving;
    } else {
        viewport()->unsetCursor();
        m_hovered = nullptr;
        m_handleNumber = 0;
        m_mouseMode = kMouseIdle;
    }
}

void CTovalisView::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    // A mere move never takes the keyboard focus: Delete here removes elements, and there is no undo.
    const Point p = ClientToCanvas(EventPoint(event));
    if (GetPart()) {
        if (event->buttons() & Qt::LeftButton) {
            if (!m_selection.empty()) {
                // The step is measured from the previous event, not from the press: going from
                // (10, 10) to (13, 12) moves by (3, 2), and (13, 12) is then the new starting
                // point.
                const Point delta = p - m_lastPoint;
                if (m_mouseMode == kMouseMoving) {
                    MoveSelection(delta.x, delta.y);
                } else if (m_mouseMode == kMouseHandle) {
                    // A handle goes to the pointer's own position, not by a difference as in
                    // moving. Hover chooses this mode only with one element selected, hence
                    // front().
                    m_selection.front()->MoveHandleTo(m_handleNumber, p);
                    GetDocument()->SetModifiedFlag();
                }
                m_lastPoint = p;
            }
            // Stands outside the selection test because a band starts with an empty selection.
            // Once it has caught something the branch above runs too, but moves nothing in this
            // mode.
            if (m_mouseMode == kMouseBand) {
                m_band = Rect(m_bandStart, p).Normalized();
                SelectInBand();
            }
        } else {
            Hover(p);
        }
    }
    viewport()->update();
}

void CTovalisView::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    if (event->button() != Qt::LeftButton || !GetPart())
        return;
    const Point p = ClientToCanvas(EventPoint(event));
    SelectElement(m_hovered, (event->modifiers() & Qt::ControlModifier) != 0);
    // Idle means that the last hover found nothing under the pointer, so the press starts a band.
    if (m_mouseMode == kMouseIdle)
        m_mouseMode = kMouseBand;
    m_lastPoint = p;
    m_bandStart = p;
    m_band = Rect(p.x - 1, p.y - 1, p.x + 1, p.y + 1);
    viewport()->update();
}

void CTovalisView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_mouseMode = kMouseIdle;
    viewport()->update();
    updateActions();
}

// Handled keys return without reaching ScrollView, so the arrows move the selection by one canvas
// unit. Plus and minus zoom only from the keypad; those of the main keyboard go on to the base
// class.
void CTovalisView::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Left: NudgeSelection(-1, 0); return;
    case Qt::Key_Up: NudgeSelection(0, -1); return;
    case Qt::Key_Right: NudgeSelection(1, 0); return;
    case Qt::Key_Down: NudgeSelection(0, 1); return;
    case Qt::Key_Delete: OnRemoveActive(); return;
    default: break;
    }
    if (event->modifiers() & Qt::KeypadModifier) {
        if (event->key() == Qt::Key_Plus) {
            ZoomInCommand();
            return;
        }
        if (event->key() == Qt::Key_Minus) {
            ZoomOutCommand();
            return;
        }
    }
    ScrollView::keyPressEvent(event);
}
