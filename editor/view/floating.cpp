/*
 * Starts, carries, turns and removes an object that follows the mouse. Start takes the capture
 * because the carrying select tool moves nothing without it, and Remove gives it back.
 */
#include "editor/view/floating.h"

#include "editor/document/CText.h"
#include "editor/document/IDrawView.h"
#include "editor/document/drawdoc.h"
#include "editor/document/drawobj.h"
#include "editor/view/drawtool.h"
#include "editor/view/drawvw.h"
#include "editor/view/selecttool.h"

namespace {

void Repaint(CDrawObj* object)
{
    if (object && object->m_pDocument)
        object->m_pDocument->UpdateAllViews(nullptr, IDrawView::kHintObject, object);
}

} // namespace

namespace floating {

void Start(CDrawObj& object, CDrawView& view, CSelectTool& carrier, Point point)
{
    view.viewport()->update();
    view.SetCapture();
    carrier.StartMove(point);
    view.Select(&object, false);
}

void Follow(CDrawTool& tool, CSelectTool& carrier, CDrawView& view, unsigned flags, Point point)
{
    if (!tool.CancelIfNegative(&view, point.x, point.y))
        carrier.OnMouseMove(&view, flags, point);
}

void Turn(CDrawObj& object, Turns turns)
{
    // Repainted before and after, since the turn may change the area the object covers.
    Repaint(&object);
    object.SetTurns(turns);
    Repaint(&object);
}

void Remove(CDrawObj& object, CDrawView* view)
{
    if (view)
        view->ReleaseCapture();
    // The object and its labels are repainted before the removal, while their places can still be
    // asked for.
    Repaint(&object);
    Repaint(object.GetTypeLabel());
    Repaint(object.GetValueLabel());
    if (CDrawDoc* doc = object.m_pDocument)
        doc->Remove(&object);
}

} // namespace floating
