/*
 * Gives every sheet object its default behaviour: a box with eight handles that can be hit,
 * dragged, aligned, edited and written as text. The position is stored as given, so left may
 * exceed right, and the tests that need an upright box normalise a copy. DrawTracker and HitTest
 * both go through GetHandleCount, IsHandleShown and GetHandle, so a class with other handles
 * overrides those together. Changes of position are stored first and then reported through
 * GeometryChanged to the document, if there is one. Repainting and marking the document changed
 * are separate steps, which moving leaves to the caller.
 */
#include "editor/document/drawobj.h"

#include "common/AdvancedAssert.h"
#include "common/KLogger.h"
#include "common/KTranslator.h"
#include "common/RecordLines.h"
#include "common/StringStorage.h"
#include "common/ValueText.h"
#include "editor/document/IDrawView.h"
#include "editor/document/ObjectPropertiesSeam.h"
#include "editor/document/drawdoc.h"
#include "platform/gdi/DcStateSaver.h"
#include "platform/gdi/DeviceContext.h"

#include <cstdlib>

namespace {

// Half the side of a handle's square, in device pixels.
constexpr int kHandleHalfSide = 3;
// A tracker handle reaches as far to each side as this many device pixels measure in logical units.
constexpr int kTrackerDevicePixels = 3;

// The answer does more than show a page: OnEditProperties takes the fill values back only for
// these shapes.
bool ShowsFillPage(int shape)
{
    switch (shape) {
    case kShapeRectangle:
    case kShapeRoundRect:
    case kShapeEllipse:
    case kShapePolygon:
    case kShapeChord:
    case kShapePie:
        return true;
    default:
        return false;
    }
}

bool ShowsTextPage(int shape)
{
    return shape == kShapeRectangle || shape == kShapeRoundRect || shape == kShapeEllipse;
}

BorderListMode ListModeOf(int shape)
{
    if (shape == kShapeLine)
        return BorderListMode::Lines;
    if (shape == kShapePolyline)
        return BorderListMode::Polylines;
    return BorderListMode::PenStyles;
}

} // namespace

CDrawObj::CDrawObj(const Rect& position) : m_position(position)
{
}

// Reads in the order WriteToString writes, the position line before the properties. If the
// properties fail, the position already read is kept and the record is marked damaged.
CDrawObj::CDrawObj(IStringDocRead& reader)
{
    QString line;
    if (!ReadValueLine(reader, line)) {
        NV_LOG_ERROR();
        return;
    }
    m_position = String2Quad(line);
    if (!m_props.FromTokens(reader)) {
        NV_LOG_ERROR();
        MarkRecordDamaged(reader);
    }
}

// The kind, the shape and the inner text are not part of what is written here, so a class that
// needs them in its record has to write them itself.
bool CDrawObj::WriteToString(IStringDocWrite& writer)
{
    WriteQuadLine(writer, m_position);
    m_props.Write(writer);
    WriteTextLine(writer, ObjProps::kEndLine);
    return true;
}

CDrawObj::~CDrawObj() = default;

void CDrawObj::Invalidate()
{
    if (m_pDocument)
        m_pDocument->UpdateAllViews(nullptr, IDrawView::kHintObject, this);
}

int CDrawObj::TrackerReach(DeviceContext& dc)
{
    // One device pixel more than the squares, for the outline and the rounding of the mapping, and one
    // unit for the ellipses of the further handles.
    const int pixels = kTrackerDevicePixels + 1;
    // If one device pixel measures 10 units, this gives 4 * 10 + 1 = 41, while DrawTracker's
    // squares reach 30 and its ellipses 31. The absolute value covers a mapping that turns the
    // axis round.
    return std::abs(dc.ToLogical(Rect(0, 0, pixels, pixels)).Width()) + 1;
}

Rect CDrawObj::GetHandleRect(int handle, const IDrawView* pView) const
{
    NV_ASSERT(pView != nullptr, return Rect());
    // The square is built in the view's pixels and mapped back, so it stays the same size on
    // screen at any zoom.
    const Point client = pView->DocToClient(GetHandle(handle));
    const Rect square(pView->ClientToDoc(client - Point(kHandleHalfSide, kHandleHalfSide)),
                      pView->ClientToDoc(client + Point(kHandleHalfSide, kHandleHalfSide)));
    // A view whose mapping turns an axis round would give an inverted square that holds no point.
    return square.Normalized();
}

// GetHandle, GetHandleCursor and MoveHandleTo here accept only 1 to this count, so a class that
// returns more must override them too.
int CDrawObj::GetHandleCount() const
{
    return kBoxHandleCount;
}

Point CDrawObj::GetHandle(int handle) const
{
    NV_ASSERT(handle >= 1 && handle <= kBoxHandleCount, return Point());
    const Rect& r = m_position;
    // Half the signed width is added to left, so the middle is right for an inverted box too: left
    // 100 and right 0 give 100 - 50 = 50.
    const int cx = r.left + r.Width() / 2;
    const int cy = r.top + r.Height() / 2;
    switch (handle) {
    case 1: return {r.left, r.top};
    case 2: return {cx, r.top};
    case 3: return {r.right, r.top};
    case 4: return {r.right, cy};
    case 5: return {r.right, r.bottom};
    case 6: return {cx, r.bottom};
    case 7: return {r.left, r.bottom};
    case 8:
    default: return {r.left, cy};
    }
}

HandleCursor CDrawObj::GetHandleCursor(int handle) const
{
    NV_ASSERT(handle >= 1 && handle <= kBoxHandleCount, return HandleCursor::SizeNwse);
    switch (handle) {
    case 1:
    case 5: return HandleCursor::SizeNwse;
    case 2:
    case 6: return HandleCursor::SizeNs;
    case 3:
    case 7: return HandleCursor::SizeNesw;
    case 4:
    case 8:
    default: return HandleCursor::SizeWe;
    }
}

bool CDrawObj::IsHandleShown(int) const
{
    return true;
}

bool CDrawObj::MoveHandleTo(int handle, Point point)
{
    // Edges are moved without normalising. When handle 1 is dragged past the right edge, left
    // simply exceeds right and handle 1 still follows the pointer; swapping the edges would make
    // the drag carry on with the wrong corner.
    Rect r = m_position;
    NV_ASSERT(handle >= 1 && handle <= kBoxHandleCount, return MoveTo(r));
    switch (handle) {
    case 1: r.left = point.x; r.top = point.y; break;
    case 2: r.top = point.y; break;
    case 3: r.right = point.x; r.top = point.y; break;
    case 4: r.right = point.x; break;
    case 5: r.right = point.x; r.bottom = point.y; break;
    case 6: r.bottom = point.y; break;
    case 7: r.left = point.x; r.bottom = point.y; break;
    case 8:
    default: r.left = point.x; break;
    }
    return MoveTo(r);
}

// Unlike SetFillColor, this does not switch anything on: an object whose line is off keeps it off.
// The geometry is unaffected, so only a repaint and the change mark follow.
void CDrawObj::SetLineColor(ColorRef color)
{
    m_props.m_penColor = color;
    Invalidate();
    if (m_pDocument)
        m_pDocument->SetChanged(QStringLiteral("SetLineColor"));
}

void CDrawObj::SetFillColor(ColorRef color)
{
    m_props.m_fillColor = color;
    m_props.m_fillOn = true;
    Invalidate();
    if (m_pDocument)
        m_pDocument->SetChanged(QStringLiteral("SetFillColor"));
}

bool CDrawObj::FollowTrackerState(TrackerState state)
{
    switch (state) {
    case kTrackerNormal:
        m_selected = false;
        return false;
    case kTrackerSelected:
    case kTrackerActive:
        m_selected = true;
        return true;
    // An unlisted state leaves the selected flag as it was.
    default:
        return false;
    }
}

void CDrawObj::DrawTracker(DeviceContext* dc, TrackerState state)
{
    // The flag follows the state even when there is nothing to draw on.
    if (!FollowTrackerState(state))
        return;
    if (!dc) {
        NV_LOG_ERROR();
        return;
    }
    const int d = dc->ToLogical(Rect(0, 0, kTrackerDevicePixels, kTrackerDevicePixels)).Width();
    // Puts the context's state back when the function ends, so the tracker pen does not stay
    // selected for later drawing.
    const DcStateSaver saved(*dc);
    // A GDI pen of width 0 is one device pixel wide at any scale.
    dc->SelectPen(Pen::Simple(PenStyle::Solid, 0, Rgb(0, 0, 0)));
    const Rect box = m_position.Normalized();
    // For these objects handles beyond the eighth are squares like the rest; for others they are
    // ellipses, drawn only where they lie inside the box.
    const bool allSquares = m_shape == kShapePolygon || m_shape == kShapePolyline || m_shape == kShapeBezier ||
                            m_kind == kKindWire;
    const int count = GetHandleCount();
    for (int i = 1; i <= count; ++i) {
        if (!IsHandleShown(i))
            continue;
        const Point p = GetHandle(i);
        const Rect square(p.x - d, p.y - d, p.x + d, p.y + d);
        if (i <= kBoxHandleCount || allSquares)
            dc->DrawRectangle(square);
        else if (box.Contains(p))
            dc->DrawEllipse(square.Inflated(1, 1));
    }
}

bool CDrawObj::MoveTo(const Rect& position)
{
    // The comparison is exact, so the same area with left and right swapped counts as a move.
    // Equal positions return early and spare the index a needless refiling.
    if (position == m_position)
        return false;
    m_position = position;
    GeometryChanged();
    return true;
}

int CDrawObj::HitTest(Point point, const IDrawView* pView, bool selected) const
{
    // An unselected object answers for its whole box and needs no view. A selected one answers
    // only for its handles, so a point on its body gives 0 and HitTestPoint is the test for that.
    if (!selected)
        return m_position.Normalized().Contains(point) ? 1 : 0;
    NV_ASSERT(pView != nullptr, return 0);
    const int count = GetHandleCount();
    for (int i = 1; i <= count; ++i) {
        // Where squares overlap, as on a very small box, the lowest handle number wins.
        if (IsHandleShown(i) && GetHandleRect(i, pView).Contains(point))
            return i;
    }
    return 0;
}

bool CDrawObj::HitTestPoint(Point point) const
{
    return m_position.Normalized().Contains(point);
}

bool CDrawObj::Intersects(const Rect& rect) const
{
    return m_position.Normalized().Intersects(rect.Normalized());
}

void CDrawObj::FlipAboutVerticalAxis(int)
{
}

void CDrawObj::FlipAboutHorizontalAxis(int)
{
}

void CDrawObj::SetTurns(Turns)
{
}

void CDrawObj::RecalcExtent()
{
}

void CDrawObj::OnEditProperties()
{
    ObjectPropertiesRequest request;
    request.caption = Translated("ids_object_properties");
    request.showFillPage = ShowsFillPage(m_shape);
    request.showTextPage = ShowsTextPage(m_shape);

    // Width 0 stands for no line in the dialog, so a line that is off is shown as 0 whatever width
    // is stored.
    request.border.width = m_props.m_lineOn ? m_props.m_penWidthX : 0;
    request.border.color = m_props.m_penColor;
    request.border.lineStyle = m_props.m_penStyle;
    request.border.listMode = ListModeOf(m_shape);

    request.fill.fillColor = m_props.m_fillColor;
    request.fill.transparent = !m_props.m_fillOn;
    request.fill.hatchType = m_props.m_hatchType;
    request.fill.hatching = m_props.m_hatchOn;
    request.fill.hatchSpacing = m_props.m_hatchSpacing;
    request.fill.hatchLineWidth = m_props.m_hatchLineWidth;
    request.fill.offsetX = m_props.m_hatchOffsetX;
    request.fill.offsetY = m_props.m_hatchOffsetY;

    request.text = m_text;

    // The dialog works on the request alone, so leaving here on a refusal changes nothing in the
    // object.
    if (!seam::objectProperties(request))
        return;

    // The same convention in reverse: 0 switches the line off, any other width switches it on, and
    // both pen widths get the one value.
    m_props.m_lineOn = request.border.width != 0;
    m_props.m_penWidthX = request.border.width;
    m_props.m_penWidthY = request.border.width;
    m_props.m_penStyle = request.border.lineStyle;
    m_props.m_penColor = request.border.color;
    // Values from a page that was not shown are not taken back.
    if (request.showFillPage) {
        m_props.m_fillColor = request.fill.fillColor;
        m_props.m_fillOn = !request.fill.transparent;
        m_props.m_hatchType = request.fill.hatchType;
        m_props.m_hatchOn = request.fill.hatching;
        m_props.m_hatchSpacing = request.fill.hatchSpacing;
        m_props.m_hatchLineWidth = request.fill.hatchLineWidth;
        m_props.m_hatchOffsetX = request.fill.offsetX;
        m_props.m_hatchOffsetY = request.fill.offsetY;
    }
    if (request.showTextPage)
        m_text = request.text;
    // The position has not moved, but a class's hit tests may depend on the line, fill or text
    // just changed, so the object is filed anew.
    GeometryChanged();
    Invalidate();
    if (m_pDocument)
        m_pDocument->SetChanged(QStringLiteral("props of an object changed"));
}

void CDrawObj::Draw(DeviceContext*)
{
}

TextKind CDrawObj::GetTextKind() const
{
    return kTextKindLettering;
}

void CDrawObj::AfterEdit()
{
}

void CDrawObj::BeginHandleDrag(bool, int)
{
}

// Changes the position directly instead of through MoveTo, so an override of MoveTo is not run and
// even a zero offset is reported.
void CDrawObj::Offset(Size delta)
{
    m_position.Offset(delta.cx, delta.cy);
    GeometryChanged();
}

CText* CDrawObj::GetValueLabel()
{
    return nullptr;
}

CText* CDrawObj::GetTypeLabel()
{
    return nullptr;
}

void CDrawObj::Normalize()
{
}

QString CDrawObj::GetStatusText() const
{
    const Rect r = m_position.Normalized();
    const QString gap = QStringLiteral("   ");
    return QLatin1Char('[') + FormatPositionDecimal(r.left) + gap + FormatPositionDecimal(r.top) + gap +
           FormatPositionDecimal(r.right) + gap + FormatPositionDecimal(r.bottom) + QLatin1Char(']');
}

// Unlike GetHitBounds, this may be inverted; a caller that needs an upright area must normalise
// it.
Rect CDrawObj::GetBoundRect() const
{
    return m_position;
}

// This is the same box HitTestPoint and Intersects use, and the eight default handles lie on its
// edges. An override that widens one of those tests has to widen this too, or the index can miss
// the object.
Rect CDrawObj::GetHitBounds() const
{
    return m_position.Normalized();
}

// A derived class that writes m_position itself must call this afterwards, once the new value is
// in place.
void CDrawObj::GeometryChanged()
{
    if (m_pDocument)
        m_pDocument->NoteGeometryChange(*this);
}

bool CDrawObj::SetFontColor(ColorRef)
{
    return false;
}

bool CDrawObj::SetFontSize(int)
{
    return false;
}

bool CDrawObj::SetFontBold(bool)
{
    return false;
}

bool CDrawObj::SetFontItalic(bool)
{
    return false;
}

bool CDrawObj::SetFontUnderline(bool)
{
    return false;
}

bool CDrawObj::SetFontFaceName(const QString&)
{
    return false;
}

EFont* CDrawObj::GetFont()
{
    return nullptr;
}

void CDrawObj::SetFont(EFont)
{
}

bool CDrawObj::IsValid() const
{
    return true;
}

Size CDrawObj::Align(int mode, CDrawObj* model)
{
    if (!model) {
        NV_LOG_ERROR();
        NV_ASSERT(model != nullptr, return Size());
    }
    // Offsets are measured between upright boxes but applied to the position as stored, so a line
    // keeps its direction. With the model's left at 10 and a line from 100 to 40, mode 1 gives 10
    // - 40 = -30 and the line runs from 70 to 10.
    const Rect m = model->GetPosition().Normalized();
    const Rect o = m_position.Normalized();
    Size offset;
    switch (mode) {
    case 1: offset.cx = m.left - o.left; break;
    case 2: offset.cx = m.right - o.right; break;
    case 3: offset.cy = m.top - o.top; break;
    case 4: offset.cy = m.bottom - o.bottom; break;
    case 5: offset.cy = m.Center().y - o.Center().y; break;
    case 6: offset.cx = m.Center().x - o.Center().x; break;
    default: break;
    }
    MoveTo(m_position.Translated(offset.cx, offset.cy));
    return offset;
}

void CDrawObj::Render(DeviceContext* dc, bool selected)
{
    // The flag is set directly and not through Select, so painting does not run an override of
    // Select.
    const bool own = m_selected;
    m_selected = selected;
    Draw(dc);
    m_selected = own;
}

// Sets only the flag; the caller asks for the repaint.
void CDrawObj::Select(bool selected)
{
    m_selected = selected;
}

void CDrawObj::SetMoving(bool moving)
{
    m_moving = moving;
}
