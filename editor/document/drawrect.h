#pragma once

#include "common/EFont.h"
#include "editor/document/drawobj.h"
#include "platform/gdi/GdiTypes.h"

#include <optional>

// The shapes defined by their box: rectangle, rounded rectangle, ellipse, line, chord, pie and arc
// (m_shape). A line runs from the box's (left, top) to its (right, bottom); chords, pies and arcs run
// counter-clockwise from the ray through centre + m_arcVector1 to the ray through centre + m_arcVector2.
// Rectangles, rounded rectangles and ellipses may carry an inner text (m_text) in a font of their own.
class CDrawRect : public CDrawObj {
public:
    static constexpr int kLineHandleCount = 2;
    static constexpr int kRoundnessHandle = 9;
    static constexpr int kArcHandle1 = 9;
    static constexpr int kArcHandle2 = 10;

    CDrawRect();
    CDrawRect(const Rect& position, int shape);
    // Reads a record body after its tag line. Version 3.0 records (is40 false) have no text block.
    CDrawRect(IStringDocRead& reader, int shape, bool is40);

    // The record tag of a box shape ("<rect>", ...); empty for any other shape.
    static QString TagOf(int shape);

    int GetHandleCount() const override;
    Point GetHandle(int handle) const override;
    HandleCursor GetHandleCursor(int handle) const override;
    // Callers ignore the result; it says whether anything changed.
    bool MoveHandleTo(int handle, Point point) override;
    bool HitTestPoint(Point point) const override;
    bool Intersects(const Rect& rect) const override;
    Rect GetHitBounds() const override;
    // Nothing is measured again.
    void SetTurns(Turns turns) override;
    void Draw(DeviceContext* dc) override;
    // Chords, pies and arcs: both arc end points are put on the circle of 90 % of half the box's smaller
    // side (at least 9); other shapes keep everything.
    void Normalize() override;
    QString GetStatusText() const override;
    // A selected chord, pie or arc also covers its arc handles, which may lie outside the box.
    Rect GetBoundRect() const override;
    bool SetFontColor(ColorRef color) override;
    // A size of 0 or below is refused, as the font reader refuses it.
    bool SetFontSize(int size) override;
    bool SetFontBold(bool bold) override;
    bool SetFontItalic(bool italic) override;
    bool SetFontUnderline(bool underline) override;
    // An empty name is refused.
    bool SetFontFaceName(const QString& faceName) override;
    EFont* GetFont() override;
    // The tag line and the whole record; false, writing nothing, for a shape that is no box shape.
    bool WriteToString(IStringDocWrite& writer) override;

    Turns GetTurns() const { return m_textTurns; }

    EFont m_font;
    Point m_roundness{40, 40};     // full width and height of the corner ellipses
    Point m_arcVector1{-40, 40};   // arc start, relative to the box's centre
    Point m_arcVector2{-40, -40};  // arc end, relative to the box's centre
    Turns m_textTurns = 0;

private:
    bool IsArcShape() const;
    // Filled, hatched or carrying a text: the whole area counts, not only the outline.
    bool IsSolid() const;
    int CurveElementKind() const;
};

// What a shape's properties make for drawing; nothing when a value has no brush or pen (a code out of
// range, a negative width). Poly shapes share them.
std::optional<Brush> ShapeBrush(const ObjProps& props);
std::optional<Pen> ShapePen(const ObjProps& props, PenStyle style);
