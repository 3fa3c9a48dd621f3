#pragma once

#include "platform/geometry/Geometry.h"

#include <Qt>

#include <memory>
#include <vector>

class CDrawView;
class CSelectTool;

// The current tool's number; 12 has no tool.
using DrawShape = int;
// What the last insert command asked for: 0 the symbol chosen in the library, or a text or symbol kind.
using InsertKind = int;

namespace drawshape {
constexpr DrawShape kSelect = 0;
constexpr DrawShape kWire = 1;
constexpr DrawShape kJunction = 2;
constexpr DrawShape kLine = 3;
constexpr DrawShape kRect = 4;
constexpr DrawShape kRoundRect = 5;
constexpr DrawShape kEllipse = 6;
constexpr DrawShape kPolygon = 7;
constexpr DrawShape kPolyline = 8;
constexpr DrawShape kBezier = 9;
constexpr DrawShape kText = 10;
constexpr DrawShape kElem = 11;
constexpr DrawShape kTrafo = 13;
constexpr DrawShape kPaste = 14;
constexpr DrawShape kChord = 15;
constexpr DrawShape kPie = 16;
constexpr DrawShape kArc = 17;
} // namespace drawshape

// The key flags of a mouse message, as the tools test them.
namespace mk {
constexpr unsigned kLButton = 1;
constexpr unsigned kRButton = 2;
constexpr unsigned kShift = 4;
constexpr unsigned kControl = 8;
} // namespace mk

// The flags of the buttons held and the Shift and Ctrl keys.
unsigned MouseKeyFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);

// A modal mouse tool. One object per DrawShape is made at start-up (RegisterTools); all views and
// documents share them, so every call passes the view. Points are client pixels; each tool converts them
// through the view. The view's capture flag ties a drag to one view: the tools set and clear it.
class CDrawTool {
public:
    explicit CDrawTool(DrawShape shape);
    virtual ~CDrawTool();
    CDrawTool(const CDrawTool&) = delete;
    CDrawTool& operator=(const CDrawTool&) = delete;

    // Base: takes the capture and notes the press in c_down, c_last and c_nDownFlags.
    virtual void OnLButtonDown(CDrawView* view, unsigned flags, Point point);
    virtual void OnRButtonDown(CDrawView* view, unsigned flags, Point point);
    virtual void OnLButtonDblClk(CDrawView* view, unsigned flags, Point point);
    // Base: releases the capture; a release at the press point returns to the select tool.
    virtual void OnLButtonUp(CDrawView* view, unsigned flags, Point point);
    // Base: c_last := point.
    virtual void OnMouseMove(CDrawView* view, unsigned flags, Point point);
    virtual void OnEditProperties(CDrawView* view);
    // Base: back to the select tool.
    virtual void OnCancel(CDrawView* view);

    DrawShape GetShape() const { return m_drawShape; }

    // The first registered tool of the shape, or null.
    static CDrawTool* FindTool(DrawShape shape);
    // The current tool, or null.
    static CDrawTool* GetCurrentTool() { return FindTool(c_drawShape); }

    // Left of or above the client area (x < 0 or y < 0): this tool's OnCancel, the select-tool command
    // posted to the view and the capture released; true when it cancelled.
    bool CancelIfNegative(CDrawView* view, int x, int y);

    // Every tool in registration order; not owning.
    static std::vector<CDrawTool*> c_tools;
    static DrawShape c_drawShape;
    static InsertKind c_insertKind;
    static Point c_down;
    static Point c_last;
    static unsigned c_nDownFlags;

private:
    DrawShape m_drawShape;
};

// Makes every tool once, in registration order; later calls do nothing. The tools live until the
// program ends. The application calls it at start-up, tests before they use a tool.
void RegisterTools();

// The select tool that carries the drag of a symbol being placed: the second select tool, never found
// by FindTool. Null before RegisterTools.
CSelectTool* GetElemSelectTool();
