/*
 * Places symbols one after another, with at most one floating at a time because the pointer to it
 * is static and shared by all tools of this class. A mouse move with nothing floating inserts a
 * symbol and hands it to floating::Start, and later moves pass through floating::Follow. The
 * symbol is in the document from the start, so a click only forgets the pointer and records the
 * change, while Discard has to take it out again.
 */
#include "editor/view/elemtool.h"

#include "editor/document/CElem.h"
#include "editor/document/EditorCommands.h"
#include "editor/document/drawdoc.h"
#include "editor/view/drawvw.h"
#include "editor/view/floating.h"
#include "editor/view/selecttool.h"

CElem* KElemTool::c_pElem = nullptr;
QPointer<CDrawView> KElemTool::c_pElemView;

KElemTool::KElemTool(DrawShape shape) : CDrawTool(shape) {}

void KElemTool::OnLButtonDown(CDrawView* view, unsigned flags, Point point)
{
    CDrawTool::OnLButtonDown(view, flags, point);
    c_pElemView.clear();
    if (CElem* symbol = std::exchange(c_pElem, nullptr))
        symbol->m_pDocument->SetChanged(QStringLiteral("new elem inserted"));
}

void KElemTool::OnRButtonDown(CDrawView*, unsigned, Point)
{
    if (!c_pElem)
        return;
    // A right click adds two turns and wraps within 0..7, so 6 becomes 0 and 7 becomes 1. The
    // member keeps the value for the next symbol.
    m_elemTurns = (c_pElem->GetTurns() + 2) % 8;
    floating::Turn(*c_pElem, m_elemTurns);
}

void KElemTool::OnLButtonDblClk(CDrawView*, unsigned, Point) {}

void KElemTool::OnLButtonUp(CDrawView* view, unsigned, Point) { view->ReleaseCapture(); }

void KElemTool::OnMouseMove(CDrawView* view, unsigned flags, Point point)
{
    // A symbol floats in the view it was made in.
    if (c_pElem && c_pElemView != view)
        Discard();
    if (c_pElem) {
        floating::Follow(*this, *GetElemSelectTool(), *view, flags, point);
        return;
    }
    const Point s = view->ClientToDoc(point, true);
    CDrawDoc* doc = view->GetDocument();
    if (!doc || view->HasCapture())
        return;
    CDrawObj* inserted = doc->InsertSymbol(c_insertKind, Rect(s, s), view->GetLayer());
    auto* symbol = dynamic_cast<CElem*>(inserted);
    if (!symbol) {
        // An object of another class cannot be carried here, so it leaves the document again
        // before the select tool is called back.
        if (inserted)
            doc->Remove(inserted);
        view->PostCommand(editorcmd::kDrawSelect);
        return;
    }
    c_pElem = symbol;
    c_pElemView = view;
    symbol->SetTurns(m_elemTurns);
    floating::Start(*symbol, *view, *GetElemSelectTool(), s);
}

void KElemTool::OnCancel(CDrawView*) { Discard(); }

void KElemTool::Discard()
{
    // The pointer reads null once the view is destroyed; the symbol is then still removed, just
    // without a capture to release.
    CDrawView* view = c_pElemView.data();
    c_pElemView.clear();
    // The document takes the labels with the symbol.
    if (CElem* symbol = std::exchange(c_pElem, nullptr))
        floating::Remove(*symbol, view);
    else if (view)
        view->ReleaseCapture();
}
