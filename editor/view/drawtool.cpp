/*
 * Makes the mouse tools, owns them and keeps the state they share. RegisterTools builds each tool
 * through Make, which puts it in OwnedTools, while the CDrawTool constructor enters it in c_tools,
 * the list FindTool searches by shape. The base handlers note the press and the last position in
 * static members, so these describe one drag at a time for all the views together.
 */
#include "editor/view/drawtool.h"

#include "editor/document/EditorCommands.h"
#include "editor/view/drawvw.h"
#include "editor/view/elemtool.h"
#include "editor/view/junctiontool.h"
#include "editor/view/pastetool.h"
#include "editor/view/selecttool.h"
#include "editor/view/shapetools.h"
#include "editor/view/wiretool.h"

namespace {

// The tools, owned; c_tools points into them in the same order.
std::vector<std::unique_ptr<CDrawTool>>& OwnedTools()
{
    static std::vector<std::unique_ptr<CDrawTool>> tools;
    return tools;
}

CSelectTool* g_elemSelectTool = nullptr;

template <typename Tool, typename... Args>
Tool* Make(Args&&... args)
{
    // The constructor has entered the tool in c_tools by now; moving the unique_ptr does not move
    // the tool, so that pointer stays valid.
    auto tool = std::make_unique<Tool>(std::forward<Args>(args)...);
    Tool* raw = tool.get();
    OwnedTools().push_back(std::move(tool));
    return raw;
}

} // namespace

std::vector<CDrawTool*> CDrawTool::c_tools;
DrawShape CDrawTool::c_drawShape = drawshape::kSelect;
InsertKind CDrawTool::c_insertKind = 0;
Point CDrawTool::c_down;
Point CDrawTool::c_last;
unsigned CDrawTool::c_nDownFlags = 0;

unsigned MouseKeyFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    // The values are single bits that add up: the left button with Ctrl gives 1 + 8 = 9. Other
    // buttons and modifiers leave no trace.
    unsigned flags = 0;
    if (buttons & Qt::LeftButton)
        flags |= mk::kLButton;
    if (buttons & Qt::RightButton)
        flags |= mk::kRButton;
    if (modifiers & Qt::ShiftModifier)
        flags |= mk::kShift;
    if (modifiers & Qt::ControlModifier)
        flags |= mk::kControl;
    return flags;
}

CDrawTool::CDrawTool(DrawShape shape) : m_drawShape(shape) { c_tools.push_back(this); }

CDrawTool::~CDrawTool() = default;

void CDrawTool::OnLButtonDown(CDrawView* view, unsigned flags, Point point)
{
    view->SetCapture();
    c_nDownFlags = flags;
    c_down = point;
    c_last = point;
}

void CDrawTool::OnRButtonDown(CDrawView*, unsigned, Point) {}

void CDrawTool::OnLButtonDblClk(CDrawView*, unsigned, Point) {}

void CDrawTool::OnLButtonUp(CDrawView* view, unsigned, Point point)
{
    view->ReleaseCapture();
    if (point == c_down)
        c_drawShape = drawshape::kSelect;
}

// Leaves c_down alone, so that OnLButtonUp still compares the release with the press.
void CDrawTool::OnMouseMove(CDrawView*, unsigned, Point point) { c_last = point; }

void CDrawTool::OnEditProperties(CDrawView*) {}

void CDrawTool::OnCancel(CDrawView*) { c_drawShape = drawshape::kSelect; }

CDrawTool* CDrawTool::FindTool(DrawShape shape)
{
    for (CDrawTool* tool : c_tools) {
        if (tool->m_drawShape == shape)
            return tool;
    }
    return nullptr;
}

bool CDrawTool::CancelIfNegative(CDrawView* view, int x, int y)
{
    // Zero still counts as inside: (0, 0) returns false, (-1, 20) cancels.
    if (x >= 0 && y >= 0)
        return false;
    OnCancel(view);
    // The command is queued and runs after the current mouse handler has returned, so the capture
    // is already released by then.
    view->PostCommand(editorcmd::kDrawSelect);
    view->ReleaseCapture();
    return true;
}

void RegisterTools()
{
    if (!OwnedTools().empty())
        return;
    // Must come before the second select tool below: FindTool returns the first match, so this one
    // answers for the select shape.
    Make<CSelectTool>();
    for (DrawShape shape : {drawshape::kLine, drawshape::kRect, drawshape::kRoundRect, drawshape::kEllipse,
                            drawshape::kChord, drawshape::kPie, drawshape::kArc})
        Make<CRectTool>(shape);
    Make<KTextTool>();
    for (DrawShape shape : {drawshape::kPolygon, drawshape::kPolyline, drawshape::kBezier})
        Make<CPolyTool>(shape);
    Make<KPasteTool>();
    Make<KJunctionTool>();
    // Kept by pointer, since the earlier select tool hides it from a search by shape.
    g_elemSelectTool = Make<CSelectTool>();
    Make<KElemTool>(drawshape::kElem);
    Make<KElemTool>(drawshape::kTrafo);
    Make<KWireTool>();
}

CSelectTool* GetElemSelectTool() { return g_elemSelectTool; }
