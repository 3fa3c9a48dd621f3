#pragma once

#include "editor/document/ObjectTypes.h"
#include "editor/view/drawtool.h"

#include <QPointer>

class CDrawPoly;
class CDrawRect;
class KFreeText;

// The tools of the box shapes (line, rectangle, rounded rectangle, ellipse, chord, pie, arc): a press
// makes a shape of no size at the snapped point and the select tool drags its handle 1.
class CRectTool : public CDrawTool {
public:
    explicit CRectTool(DrawShape shape);

    void OnLButtonDown(CDrawView* view, unsigned flags, Point point) override;
    void OnLButtonDblClk(CDrawView* view, unsigned flags, Point point) override;
    // A shape that was never resized goes again; a release at the press point is then a selection click.
    void OnLButtonUp(CDrawView* view, unsigned flags, Point point) override;
    void OnMouseMove(CDrawView* view, unsigned flags, Point point) override;
    // A shape of the drag under way stays and is recorded once resized, else it goes.
    void OnCancel(CDrawView* view) override;

    // The object shape of a box tool's shape number.
    static int ObjectShapeOf(DrawShape shape);

private:
    // A resized shape stays and is recorded, one never resized goes.
    void EndDrag(CDrawView* view);

    // The shape of the drag under way, in the view that holds the drag; null between drags.
    CDrawRect* m_pShape = nullptr;
    QPointer<CDrawView> m_pView;
};

// The tools of polygons, polylines and Bezier curves: every click fixes the point that followed the
// mouse and appends the next one (for a Bezier curve the next segment, kept smooth while it is drawn).
// A double click, a right click or Esc ends the figure.
class CPolyTool : public CDrawTool {
public:
    explicit CPolyTool(DrawShape shape);

    void OnLButtonDown(CDrawView* view, unsigned flags, Point point) override;
    void OnRButtonDown(CDrawView* view, unsigned flags, Point point) override;
    void OnLButtonDblClk(CDrawView* view, unsigned flags, Point point) override;
    // The capture taken at the first click stays until the figure ends.
    void OnLButtonUp(CDrawView* view, unsigned flags, Point point) override;
    void OnMouseMove(CDrawView* view, unsigned flags, Point point) override;
    void OnCancel(CDrawView* view) override;

    static int ObjectShapeOf(DrawShape shape);
    // The steps of the Bezier construction: half and a quarter of each coordinate, truncated toward
    // zero; a zero quarter becomes 1 (never -1), so no step vanishes.
    static Point Half(Point v);
    static Point Quarter(Point v);

    // The figure being drawn, or null.
    CDrawPoly* GetFigure() const { return m_pFigure; }

private:
    // Keeps the curve smooth at the anchor where its last two segments meet, B being the end point.
    void SmoothBezier(Point b);
    void AppendBezierPoints(Point p);
    // Ends the figure without the points the last click appended; one of fewer than two points goes.
    void EndFigure();
    // Ends the figure and returns to the select tool.
    void Finish();

    CDrawPoly* m_pFigure = nullptr;
    QPointer<CDrawView> m_pView;
};

// Letterings and texts (by the insert kind): a new text follows the mouse until a click drops it; the
// right button turns it and every later one.
class KTextTool : public CDrawTool {
public:
    KTextTool();

    void OnLButtonDown(CDrawView* view, unsigned flags, Point point) override;
    void OnRButtonDown(CDrawView* view, unsigned flags, Point point) override;
    void OnLButtonDblClk(CDrawView* view, unsigned flags, Point point) override;
    void OnLButtonUp(CDrawView* view, unsigned flags, Point point) override;
    void OnMouseMove(CDrawView* view, unsigned flags, Point point) override;
    // A floating text goes, leaving no change behind; the current tool stays.
    void OnCancel(CDrawView* view) override;

    KFreeText* GetFloatingText() const { return m_pText; }
    // The turns of the next text, 0..7.
    Turns GetTurns() const { return m_turns; }

private:
    void Discard();

    KFreeText* m_pText = nullptr;
    // The view the floating text follows the mouse in.
    QPointer<CDrawView> m_pView;
    Turns m_turns = 0;
};
