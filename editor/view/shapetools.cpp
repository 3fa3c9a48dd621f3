/*
 * Turns mouse messages into box shapes, poly figures and texts that sit in the document while they
 * are still being drawn. Most of the dragging is left to the select tool: a press sets its mode,
 * drag handle and last point, and later moves are passed on to it. A box shape is open from press
 * to release, a figure from its first click to Finish, a text from a mouse move to the next press.
 * The pointer to the open object is cleared before the object is recorded or removed. The moved
 * flag is static, so it must be read before SetSelectMode begins another drag.
 */
#include "editor/view/shapetools.h"

#include "common/AdvancedAssert.h"
#include "editor/document/EditorCommands.h"
#include "editor/document/IDrawView.h"
#include "editor/document/KFreeText.h"
#include "editor/document/drawdoc.h"
#include "editor/document/drawpoly.h"
#include "editor/document/drawrect.h"
#include "editor/view/drawvw.h"
#include "editor/view/floating.h"
#include "editor/view/selecttool.h"

namespace {

// A line figure's click appends one point, a Bezier curve's click one segment.
constexpr int kLinePointsPerClick = 1;
constexpr int kBezierPointsPerClick = 3;
// The point a click appends lies this far to the right of the click, so that the new point is never
// the one just fixed.
constexpr int kNextPointOffset = 10;
constexpr InsertKind kInsertLettering = 100;

// The select tool that carries the drags of the shape and text tools.
CSelectTool* SelectTool()
{
    // The cast is unchecked and relies on the tool found for kSelect being a CSelectTool.
    return static_cast<CSelectTool*>(CDrawTool::FindTool(drawshape::kSelect));
}

// Points the tools set are control points, which MoveHandleTo moves alone.
void SetControlPoint(CDrawPoly& figure, int index, Point point) { figure.MoveHandleTo(index + 1, point); }

// Every view of the document lets go of its selection.
void EmptySelections(CDrawView* view, CDrawDoc* doc)
{
    // The acting view is named as the sender and then told by a direct call.
    doc->UpdateAllViews(view, IDrawView::kHintEmptySelection, nullptr);
    view->OnUpdate(nullptr, IDrawView::kHintEmptySelection, nullptr);
}

// Repaints the object's area in every view of its document.
void RepaintInAllViews(CDrawObj* object)
{
    if (object->m_pDocument)
        object->m_pDocument->UpdateAllViews(nullptr, IDrawView::kHintObject, object);
}

} // namespace

CRectTool::CRectTool(DrawShape shape) : CDrawTool(shape) {}

int CRectTool::ObjectShapeOf(DrawShape shape)
{
    switch (shape) {
    case drawshape::kLine: return kShapeLine;
    case drawshape::kRect: return kShapeRectangle;
    case drawshape::kRoundRect: return kShapeRoundRect;
    case drawshape::kEllipse: return kShapeEllipse;
    case drawshape::kChord: return kShapeChord;
    case drawshape::kPie: return kShapePie;
    case drawshape::kArc: return kShapeArc;
    default: break;
    }
    // Only the box shapes above have an object shape; any other number is asserted and, if that
    // returns, treated as a rectangle.
    NV_ASSERT(false, {});
    return kShapeRectangle;
}

void CRectTool::OnLButtonDown(CDrawView* view, unsigned flags, Point point)
{
    CDrawDoc* doc = view->GetDocument();
    if (!doc)
        return;
    // A drag whose button-up never came is settled here, while IsMoved still speaks of it;
    // SetSelectMode below resets the flag.
    EndDrag(view);
    CDrawTool::OnLButtonDown(view, flags, point);
    const Point s = view->ClientToDoc(point, true);
    m_pShape = doc->AddRect(s, view->GetLayer(), ObjectShapeOf(GetShape()));
    m_pView = view;
    view->Select(m_pShape, false);
    view->SetCapture();
    CSelectTool* select = SelectTool();
    select->SetLastPoint(s);
    select->SetSelectMode(CSelectTool::kModeSize);
    CSelectTool::SetDragHandle(1);
}

void CRectTool::OnLButtonDblClk(CDrawView*, unsigned, Point) {}

void CRectTool::OnLButtonUp(CDrawView* view, unsigned flags, Point point)
{
    CSelectTool* select = SelectTool();
    if (m_pShape && !CSelectTool::IsMoved()) {
        CDrawDoc* doc = m_pShape->m_pDocument;
        // Repainting needs the shape still in its document, so it precedes Remove. The member is
        // emptied while the argument is built, so the tool keeps no pointer to a removed shape.
        RepaintInAllViews(m_pShape);
        doc->Remove(std::exchange(m_pShape, nullptr));
        EmptySelections(view, doc);
        // The select tool never saw this press. It gets it now with the flags of the press, and
        // the button-up below completes the click.
        if (point == c_down)
            select->OnLButtonDown(view, c_nDownFlags, point);
    }
    m_pShape = nullptr;
    m_pView.clear();
    select->OnLButtonUp(view, flags, point);
}

void CRectTool::OnMouseMove(CDrawView* view, unsigned flags, Point point)
{
    // Once the move has cancelled the drag, nothing is left for the select tool to size.
    if (CancelIfNegative(view, point.x, point.y))
        return;
    view->SetToolCursor(Qt::CrossCursor);
    SelectTool()->OnMouseMove(view, flags, point);
}

void CRectTool::OnCancel(CDrawView* view)
{
    EndDrag(view);
    CDrawTool::OnCancel(view);
}

void CRectTool::EndDrag(CDrawView* view)
{
    CDrawRect* shape = std::exchange(m_pShape, nullptr);
    // The drag is finished in the view it began in, which took the capture. A null QPointer means
    // that view has closed, and the given one stands in.
    CDrawView* home = m_pView ? m_pView.data() : view;
    m_pView.clear();
    if (!shape)
        return;
    if (CSelectTool::IsMoved()) {
        SelectTool()->FinishDrag(home);
    } else {
        RepaintInAllViews(shape);
        shape->m_pDocument->Remove(shape);
    }
    home->ReleaseCapture();
}

CPolyTool::CPolyTool(DrawShape shape) : CDrawTool(shape) {}

Point CPolyTool::Half(Point v) { return Point(v.x / 2, v.y / 2); }

Point CPolyTool::Quarter(Point v)
{
    // Integer division gives 0 for -3 to 3, which becomes 1: Quarter of (-3, 9) is (1, 2), of (-8,
    // 0) it is (-2, 1).
    const auto quarter = [](int32_t c) { return c / 4 == 0 ? 1 : c / 4; };
    return Point(quarter(v.x), quarter(v.y));
}

int CPolyTool::ObjectShapeOf(DrawShape shape)
{
    switch (shape) {
    case drawshape::kPolygon: return kShapePolygon;
    case drawshape::kPolyline: return kShapePolyline;
    case drawshape::kBezier: return kShapeBezier;
    default: break;
    }
    NV_ASSERT(false, {});
    return kShapeBezier;
}

void CPolyTool::OnLButtonDown(CDrawView* view, unsigned flags, Point point)
{
    CDrawDoc* doc = view->GetDocument();
    if (!doc)
        return;
    // A figure belongs to the view it was begun in.
    if (m_pFigure && m_pView != view)
        EndFigure();
    CDrawTool::OnLButtonDown(view, flags, point);
    const Point s = view->ClientToDoc(point, true);
    // The first click makes the figure and then goes on to the append below. A polyline begun at
    // (100, 100) therefore starts as (100, 100), (110, 100), and the second point follows the
    // mouse.
    if (!m_pFigure) {
        view->SetCapture();
        m_pFigure = new CDrawPoly(Rect(s, s));
        m_pFigure->m_shape = ObjectShapeOf(GetShape());
        doc->Add(m_pFigure, view->GetLayer());
        m_pView = view;
        view->Select(m_pFigure, false);
        m_pFigure->AddPoint(s);
    }
    const Point p(s.x + kNextPointOffset, s.y);
    if (m_pFigure->m_shape == kShapeBezier)
        AppendBezierPoints(p);
    else
        m_pFigure->AddPoint(p);
    view->InvalObj(m_pFigure);
    CSelectTool* select = SelectTool();
    select->SetLastPoint(s);
    select->SetSelectMode(CSelectTool::kModeSize);
    // Handle numbers start at 1, so the handle count names the last point, the one just appended.
    CSelectTool::SetDragHandle(m_pFigure->GetHandleCount());
}

// The point count runs 1, 4, 7, 10 and so on: a start point, then two control points and an end
// for each segment. Coordinates are copied out before anything is appended, since growth may move
// the vector behind the reference.
void CPolyTool::AppendBezierPoints(Point p)
{
    CDrawPoly& figure = *m_pFigure;
    const int n = figure.GetPointsCount();
    const std::vector<Point>& points = figure.GetPoints();
    if (n == 1) {
        // These two control points are placeholders, replaced at the second click.
        figure.AddPoint(p);
        figure.AddPoint(p + Point(2, 2));
        figure.AddPoint(p + Point(3, 3));
    } else if (n == 4) {
        const Point a = points[size_t(n - 4)];
        const Point b = p;
        // From (0, 0) to (80, 40) the control points become (20, 10) and (60, 30), a quarter in
        // from either end.
        SetControlPoint(figure, n - 3, a + Quarter(b - a));
        SetControlPoint(figure, n - 2, b + Quarter(a - b));
        figure.AddPoint(p);
        figure.AddPoint(p + Point(1, 1));
        figure.AddPoint(p + Point(2, 1));
    } else {
        const Point a = points[size_t(n - 6)];
        const Point b = p;
        const Point l = points[size_t(n - 1)];
        const Point m = b + Half(a - b);
        const Point q1 = l + Quarter(b - m);
        const Point r = b + Quarter(l - b);
        // SmoothBezier counts back from the end of the points, so it must run before the next
        // segment is appended.
        SmoothBezier(p);
        figure.AddPoint(q1);
        figure.AddPoint(r);
        figure.AddPoint(p);
    }
}

// The last seven points are a, two controls, the joint l, two controls and the end. The controls
// beside l are laid nearly parallel to the line from a to b, so the curve passes l without a
// corner. With a (0, 0), l (100, 80) and b (200, 0), m is (100, 0) and e is (0, 80); the controls
// beside l become (75, 81) and (125, 81), the one before the end (175, 20). Six points or fewer
// have no joint.
void CPolyTool::SmoothBezier(Point b)
{
    if (!m_pFigure || m_pFigure->GetPointsCount() <= 6)
        return;
    CDrawPoly& figure = *m_pFigure;
    const int n = figure.GetPointsCount();
    const Point a = figure.GetPoints()[size_t(n - 7)];
    const Point l = figure.GetPoints()[size_t(n - 4)];
    const Point m = b + Half(a - b);
    const Point c1 = m + Quarter(b - m);
    const Point c2 = m + Quarter(a - m);
    const Point e = l - m;
    SetControlPoint(figure, n - 5, c2 + e);
    SetControlPoint(figure, n - 3, c1 + e);
    SetControlPoint(figure, n - 2, b + Quarter(l - b));
}

void CPolyTool::OnRButtonDown(CDrawView*, unsigned, Point) { Finish(); }

void CPolyTool::OnLButtonDblClk(CDrawView*, unsigned, Point) { Finish(); }

void CPolyTool::Finish()
{
    EndFigure();
    c_drawShape = drawshape::kSelect;
}

void CPolyTool::OnLButtonUp(CDrawView*, unsigned, Point) {}

void CPolyTool::OnMouseMove(CDrawView* view, unsigned flags, Point point)
{
    if (m_pFigure && m_pFigure->m_shape == kShapeBezier && m_pView == view) {
        // Smoothing moves control points of the segment before too: repaint where the curve was.
        view->InvalObj(m_pFigure);
        // The end point itself is moved by the select tool below, so the cursor is passed in as
        // the end to aim at.
        SmoothBezier(view->ClientToDoc(point, true));
    }
    view->SetToolCursor(Qt::CrossCursor);
    SelectTool()->OnMouseMove(view, flags, point);
}

void CPolyTool::OnCancel(CDrawView*) { Finish(); }

void CPolyTool::EndFigure()
{
    // Taken out of the members first, so a call that comes back into the tool finds no figure to
    // end twice.
    CDrawPoly* figure = std::exchange(m_pFigure, nullptr);
    CDrawView* view = m_pView.data();
    m_pView.clear();
    if (view)
        view->ReleaseCapture();
    if (!figure)
        return;
    CDrawDoc* doc = figure->m_pDocument;
    // The old extent is repainted before points go, as the shortened figure may no longer cover
    // it.
    RepaintInAllViews(figure);
    figure->RemoveLastPoints(figure->m_shape == kShapeBezier ? kBezierPointsPerClick : kLinePointsPerClick);
    // After a single click a line figure has 2 points and a Bezier curve 4; both are cut to 1 and
    // removed. The first press of a double click has already appended its points, so the cut keeps
    // the place clicked.
    if (figure->GetPointsCount() < 2) {
        doc->Remove(figure);
        return;
    }
    doc->SetChanged(QStringLiteral("new figure"));
}

KTextTool::KTextTool() : CDrawTool(drawshape::kText) {}

void KTextTool::OnLButtonDown(CDrawView* view, unsigned flags, Point point)
{
    CDrawTool::OnLButtonDown(view, flags, point);
    CSelectTool* select = SelectTool();
    select->StartMove(view->ClientToDoc(point, true));
    if (KFreeText* text = std::exchange(m_pText, nullptr))
        text->m_pDocument->SetChanged(QStringLiteral("new text inserted"));
    m_pView.clear();
    select->SetSelectMode(CSelectTool::kModeMove);
    CSelectTool::SetDragHandle(1);
}

void KTextTool::OnRButtonDown(CDrawView*, unsigned, Point)
{
    if (!m_pText)
        return;
    // Steps of two wrapped at 8: 0, 2, 4, 6, then 0 again.
    m_turns = (m_pText->GetTurns() + 2) % 8;
    floating::Turn(*m_pText, m_turns);
}

void KTextTool::OnLButtonDblClk(CDrawView*, unsigned, Point) {}

void KTextTool::OnLButtonUp(CDrawView* view, unsigned, Point) { view->ReleaseCapture(); }

void KTextTool::OnMouseMove(CDrawView* view, unsigned flags, Point point)
{
    // A text floats in the view it was made in.
    if (m_pText && m_pView != view)
        Discard();
    if (m_pText) {
        floating::Follow(*this, *SelectTool(), *view, flags, point);
        return;
    }
    const Point s = view->ClientToDoc(point, true);
    CDrawDoc* doc = view->GetDocument();
    // While the view holds the capture no text is made. OnLButtonUp releases it, so after a drop
    // the next text can appear once the button is up.
    if (!doc || view->HasCapture())
        return;
    const bool lettering = c_insertKind == kInsertLettering;
    m_pText = doc->AddFreeText(Rect(s.x, s.y, s.x + 1, s.y + 1), lettering ? kTextKindLettering : kTextKindText,
                               lettering ? QStringLiteral("Text") : QStringLiteral("text"), view->GetLayer());
    m_pView = view;
    // The turn is set before the position is read for the drag rectangle, so the rectangle fits
    // the turned text.
    m_pText->SetTurns(m_turns);
    CSelectTool* select = SelectTool();
    floating::Start(*m_pText, *view, *select, s);
    select->SetDragRect(m_pText->GetPosition());
}

void KTextTool::OnCancel(CDrawView*) { Discard(); }

void KTextTool::Discard()
{
    // The view is read before its member is cleared; it is null when the view has closed, and is
    // passed on as such.
    CDrawView* view = m_pView.data();
    m_pView.clear();
    if (KFreeText* text = std::exchange(m_pText, nullptr))
        floating::Remove(*text, view);
    else if (view)
        view->ReleaseCapture();
}
