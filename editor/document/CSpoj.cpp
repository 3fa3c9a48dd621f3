/*
 * Draws, stores and edits a wire's polyline and carries the ends of neighbouring wires along while
 * something they lie on is dragged. A drag first attaches: each free end found on the dragged
 * segment or outlet has its directions recorded and its count raised, and then gathers the wires
 * on its own end segment. The moves that follow use those records, working from a stack so that a
 * move can queue further ones. Clearing the attachments resets the counts, without which no end
 * could be attached in the next drag. Edits that shift points renew the box afterwards.
 */
#include "editor/document/CSpoj.h"

#include "common/AdvancedAssert.h"
#include "common/DrawHelpers.h"
#include "common/KLogger.h"
#include "common/RecordLines.h"
#include "common/StringStorage.h"
#include "common/ValueText.h"
#include "editor/document/Connectivity.h"
#include "editor/document/drawdoc.h"
#include "editor/document/drawrect.h"
#include "platform/gdi/DcStateSaver.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Region.h"

#include <algorithm>
#include <optional>

namespace {

const QLatin1Char kLineEnd('\n');

// The sums are formed in 64 bits and then clamped, so a point near the limit of int stops there
// instead of wrapping round.
Point Shifted(Point p, int64_t dx, int64_t dy)
{
    return {Saturated(p.x + dx), Saturated(p.y + dy)};
}

// How far the point next to a pulled end slides along the next segment (direction d1) so that the end
// segment keeps its direction d2 once the end has moved by (dx, dy).
Point NeighbourShift(smerycary d1, smerycary d2, int dx, int dy)
{
    // Widened so that the sums and differences below cannot overflow before Saturated clamps them.
    const int64_t x = dx;
    const int64_t y = dy;
    const auto p = [](int64_t a, int64_t b) { return Point(Saturated(a), Saturated(b)); };
    // Each formula solves for a slide along d1 that leaves the end segment parallel to d2. For 0 *
    // 4 + 1 and a move of (10, 4) the neighbour slides by (6, 0); the end then gains (4, 4) on it,
    // which lies along direction 1. Equal codes fall to the default and give no shift, because
    // sliding along a parallel line cannot make up for a sideways move.
    switch (d1 * 4 + d2) {
    case 0 * 4 + 1: return p(x - y, 0);
    case 0 * 4 + 2: return p(x, 0);
    case 0 * 4 + 3: return p(x + y, 0);
    case 1 * 4 + 0: return p(y, y);
    case 1 * 4 + 2: return p(x, x);
    case 1 * 4 + 3: return p((x + y) / 2, (x + y) / 2);
    case 2 * 4 + 0: return p(0, y);
    case 2 * 4 + 1: return p(0, y - x);
    case 2 * 4 + 3: return p(0, x + y);
    case 3 * 4 + 0: return p(-y, y);
    case 3 * 4 + 1: return p((x - y) / 2, (y - x) / 2);
    case 3 * 4 + 2: return p(x, -x);
    default: return {};
    }
}

// Guards NeighbourShift: d1 * 4 + d2 names one pair only while both codes lie within the four
// directions.
bool IsDirectionCode(smerycary d) { return d >= kSmerHorizontal && d <= kSmerRising; }

void EraseWire(std::vector<KEndPoint>& ends, const CSpoj* wire)
{
    std::erase_if(ends, [wire](const KEndPoint& e) { return e.m_pSpoj == wire; });
}

} // namespace

CSpoj::CSpoj()
{
    // The kind has to be set before any geometry call, since RecalcBounds refuses to work on
    // another kind.
    m_kind = kKindWire;
    m_shape = kShapeWire;
}

CSpoj::CSpoj(const Rect& position) : CDrawPoly(position)
{
    m_kind = kKindWire;
    m_shape = kShapeWire;
    m_props.m_brushStyle = ObjProps::kBrushSolid;
    m_props.m_fillColor = Rgb(0, 0, 0);
    m_selected = false;
}

CSpoj::~CSpoj() = default;

int CSpoj::GetHandleCount() const
{
    // An empty wire would give -1, hence the lower limit of 0.
    return std::max(0, 2 * GetPointsCount() - 1);
}

Point CSpoj::GetHandle(int handle) const
{
    const int n = GetPointsCount();
    NV_ASSERT(handle >= 1 && handle <= (n + n - 1), return Point());
    if (handle % 2 == 1)
        return m_points[size_t((handle - 1) / 2)];
    // With four points the handles run from 1 to 7: handle 4 is the middle of points 1 and 2,
    // while 2 and 6 belong to the end segments and fall through to (0, 0).
    if (handle > 2 && handle < 2 * n - 2)
        return GetCenterOfAbscissa(m_points[size_t(handle / 2 - 1)], m_points[size_t(handle / 2)]);
    return Point();
}

bool CSpoj::IsHandleShown(int handle) const
{
    return handle % 2 == 1 || (handle > 2 && handle < 2 * GetPointsCount() - 2);
}

HandleCursor CSpoj::GetHandleCursor(int handle) const
{
    const int n = GetPointsCount();
    NV_ASSERT(handle >= 1 && handle <= (n + n - 1), return HandleCursor::Arrow);
    if (handle % 2 == 1)
        return HandleCursor::SizeAll;
    // Must come before the direction is looked at, so that the handle of an end segment does not
    // offer a resize cursor for a drag that MoveHandleTo ignores.
    if (!IsHandleShown(handle))
        return HandleCursor::Arrow;
    switch (Smer(m_points[size_t(handle / 2 - 1)], m_points[size_t(handle / 2)])) {
    case kSmerHorizontal: return HandleCursor::SizeNs;
    case kSmerVertical: return HandleCursor::SizeWe;
    default: return HandleCursor::Arrow;
    }
}

bool CSpoj::MoveHandleTo(int handle, Point point)
{
    const int n = GetPointsCount();
    if (n < 2 || handle < 1 || handle > 2 * n - 1) {
        NV_LOG_ERROR();
        return false;
    }
    // Kept to tell the caller whether anything really moved; a drag back onto the same place, or
    // of a diagonal segment, returns false.
    const std::vector<Point> before = m_points;
    if (handle % 2 == 1) {
        m_points[size_t((handle - 1) / 2)] = point;
    } else if (IsHandleShown(handle)) {
        Point& a = m_points[size_t(handle / 2 - 1)];
        Point& b = m_points[size_t(handle / 2)];
        switch (Smer(a, b)) {
        case kSmerHorizontal:
            // The distance is measured from the old b.y, so the attached wires have to be moved
            // before the two points are overwritten. In the other order the distance would be 0
            // and they would stay behind.
            MoveAttachedWires(kSmerHorizontal, Saturated(int64_t(point.y) - b.y));
            a.y = b.y = point.y;
            break;
        case kSmerVertical:
            MoveAttachedWires(kSmerVertical, Saturated(int64_t(point.x) - b.x));
            a.x = b.x = point.x;
            break;
        default:
            break;
        }
    }
    RecalcBounds();
    return m_points != before;
}

void CSpoj::SetLineColor(ColorRef color)
{
    m_props.m_penColor = color;
    Invalidate();
    if (m_pDocument)
        m_pDocument->SetChanged(QStringLiteral("color of wire changed"));
}

void CSpoj::SetFillColor(ColorRef color)
{
    m_props.m_fillColor = color;
    Invalidate();
    if (m_pDocument)
        m_pDocument->SetChanged(QStringLiteral("fill of wire changed"));
}

bool CSpoj::MoveTo(const Rect& position)
{
    if (position == m_position)
        return false;
    // Only the top-left corner decides the shift: the points are never scaled, even if the new
    // rectangle has another size.
    const int64_t dx = int64_t(position.left) - m_position.left;
    const int64_t dy = int64_t(position.top) - m_position.top;
    for (Point& p : m_points)
        p = Shifted(p, dx, dy);
    m_position = position;
    GeometryChanged();
    return true;
}

bool CSpoj::HitTestPoint(Point point) const
{
    // A wire without segments is logged here, whereas Intersects quietly answers false for it.
    if (!HasSegments()) {
        NV_LOG_ERROR();
        return false;
    }
    return CDrawPoly::HitTestPoint(point);
}

bool CSpoj::Intersects(const Rect& rect) const
{
    return HasSegments() && CDrawPoly::Intersects(rect);
}

void CSpoj::FlipAboutVerticalAxis(int x)
{
    // Mirroring is 2x - p.x: about x = 50 a point at 30 goes to 70. The doubling is done in 64
    // bits because it can exceed int.
    for (Point& p : m_points)
        p.x = Saturated(2 * int64_t(x) - p.x);
    RecalcBounds();
}

void CSpoj::FlipAboutHorizontalAxis(int y)
{
    for (Point& p : m_points)
        p.y = Saturated(2 * int64_t(y) - p.y);
    RecalcBounds();
}

void CSpoj::Draw(DeviceContext* dc)
{
    if (!dc) {
        NV_LOG_ERROR();
        return;
    }
    // The pen is solid: dashes come from DrawDashLine, which draws with the selected pen.
    const std::optional<Pen> pen = ShapePen(m_props, PenStyle::Solid);
    const std::optional<Brush> brush = ShapeBrush(m_props);
    if (!pen || !brush) {
        NV_LOG_ERROR();
        return;
    }
    // Puts the device context's state back on leaving, so the pen and brush chosen here do not
    // reach the next object drawn.
    const DcStateSaver saved(*dc);
    // The brush matters only for the dots, which come out as empty rings when the fill is off.
    dc->SelectBrush(m_props.m_fillOn ? *brush : Brush::HollowBrush());
    dc->SelectPen(m_props.m_lineOn ? *pen : Pen::NullPen());
    const size_t n = m_points.size();
    if (n >= 2) {
        if (PenStyleOfLineStyle(m_props.m_penStyle) == PenStyle::Solid) {
            // One polyline, so the corners get their mitre joins.
            dc->DrawPolyline(m_points);
        } else {
            // The loop stops before the last segment, which is drawn from the wire's end inwards.
            // The dash pattern thus starts afresh at both ends of the wire; a two-point wire is
            // drawn by the last call alone.
            for (size_t i = 0; i + 2 < n; ++i)
                DrawDashLine(dc, m_points[i], m_points[i + 1], m_props.m_penStyle);
            DrawDashLine(dc, m_points[n - 1], m_points[n - 2], m_props.m_penStyle);
        }
    }
    const auto dot = [dc](Point p) {
        dc->DrawEllipse(Rect(p.x - kDotRadius, p.y - kDotRadius, p.x + kDotRadius, p.y + kDotRadius));
    };
    if (n == 0)
        return;
    // The dots come after the line so that they cover it.
    if (m_dotAtLast)
        dot(m_points.back());
    if (m_dotAtFirst)
        dot(m_points.front());
}

// For (0,0), (0,0), (10,0), (20,0) the first loop drops the repeated point and the second drops
// (10,0), leaving (0,0), (20,0).
void CSpoj::AfterEdit()
{
    for (size_t i = 1; i < m_points.size(); ++i) {
        // A zero-length wire keeps both points, so the join on its outlet stays.
        if (m_points[i] == m_points[i - 1] && m_points.size() > 2)
            m_points.erase(m_points.begin() + std::ptrdiff_t(i));
    }
    // Only inner points are candidates, so both ends keep their places and whatever joins them
    // there stays joined.
    for (size_t i = 1; i + 1 < m_points.size(); ++i) {
        if (PointsOnLine(m_points[i - 1], m_points[i], m_points[i + 1]))
            m_points.erase(m_points.begin() + std::ptrdiff_t(i));
    }
}

void CSpoj::BeginHandleDrag(bool start, int handle)
{
    // A repeated start or end is ignored; a second start would otherwise clear the list for the
    // handle and find its wires already counted as attached.
    if (start == m_moving)
        return;
    m_moving = start;
    // Collecting can leave attachments on a whole chain of other wires, so the end of the drag
    // goes through the document rather than clearing just this wire.
    if (start)
        CollectAttachedWires(handle);
    else if (m_pDocument)
        m_pDocument->ClearWireAttachments();
}

bool CSpoj::WriteToString(IStringDocWrite& writer)
{
    // Tested before the first write, so a refused wire leaves no partial record behind.
    if (!IsValid()) {
        NV_LOG_ERROR();
        return false;
    }
    writer.Write(QStringLiteral("<wire>\n"));
    // The order of these four lines is the order in which ReadFromTokens takes them; change both
    // together.
    writer.Write(PointsToString() + kLineEnd);
    writer.Write(m_props.WriteLinePropsToString() + kLineEnd);
    writer.Write(Bool2String(m_dotAtFirst) + kLineEnd);
    writer.Write(Bool2String(m_dotAtLast) + kLineEnd);
    return true;
}

bool CSpoj::ReadFromTokens(IStringDocRead& reader)
{
    QString line;
    if (!ReadValueLine(reader, line))
        return false;
    PointsFromString(line);
    if (!IsValid()) {
        NV_LOG(KLogger::kError, line);
        return false;
    }
    // Read into a local first, so m_props keeps its former values when the line properties cannot
    // be read. The points have been replaced by then.
    ObjProps props;
    if (!props.LinePropsFromTokens(reader)) {
        MarkRecordDamaged(reader);
        return false;
    }
    // The fill is not stored: it only colours the dots, black.
    m_props = props;
    m_props.m_fillOn = true;
    m_props.m_brushStyle = ObjProps::kBrushSolid;
    m_props.m_fillColor = Rgb(0, 0, 0);
    if (!ReadValueLine(reader, line))
        return false;
    m_dotAtFirst = String2Bool(line);
    if (!ReadValueLine(reader, line))
        return false;
    m_dotAtLast = String2Bool(line);
    return true;
}

bool CSpoj::IsValid() const
{
    return HasSegments();
}

Rect CSpoj::GetBoundRect() const
{
    return GetHitBounds();
}

Rect CSpoj::GetHitBounds() const
{
    // The poly shape's margin (at least 12 units, more for wider lines) covers the dots and their outline.
    return CDrawPoly::GetHitBounds();
}

void CSpoj::RecalcBounds()
{
    // Leaves the box as it was, which lets a wire just begun by the wire tool keep its starting
    // rectangle.
    if (!HasSegments())
        return;
    if (m_kind != kKindWire) {
        NV_LOG_ERROR();
        return;
    }
    m_position = SaturatedInflated(Region::BoundsOf(m_points), kBoxMargin);
    GeometryChanged();
}

void CSpoj::SetLastPoint(Point point)
{
    if (m_points.empty()) {
        NV_LOG_ERROR();
        return;
    }
    // The first call marks the old place for repainting and the second the new one; without the
    // first the previous rubber band would remain on the screen.
    Invalidate();
    m_points.back() = point;
    RecalcBounds();
    Invalidate();
}

void CSpoj::SetLastTwoPoints(Point elbow, Point end)
{
    if (!HasSegments()) {
        NV_LOG_ERROR();
        return;
    }
    Invalidate();
    m_points[m_points.size() - 2] = elbow;
    m_points.back() = end;
    RecalcBounds();
    Invalidate();
}

bool CSpoj::GetLastSegment(Point& a, Point& b) const
{
    if (!HasSegments()) {
        NV_LOG_ERROR();
        return false;
    }
    a = m_points[m_points.size() - 2];
    b = m_points.back();
    return true;
}

bool CSpoj::GetSegmentBeforeLast(Point& a, Point& b) const
{
    // The segment before the last needs three points; with four it runs from point 1 to point 2.
    // On failure a and b are left untouched.
    if (m_points.size() < 3) {
        NV_LOG_ERROR();
        return false;
    }
    a = m_points[m_points.size() - 3];
    b = m_points[m_points.size() - 2];
    return true;
}

void CSpoj::Finish()
{
    if (!m_pDocument) {
        NV_LOG_ERROR();
        return;
    }
    // The rubber band setters only repaint, so the whole drawing of a wire is recorded as this one
    // change.
    m_pDocument->SetChanged(QStringLiteral("wire finished"));
}

bool CSpoj::AppendPoints(std::vector<WirePoint>* list) const
{
    if (!HasSegments())
        return false;
    if (!list) {
        NV_LOG_ERROR();
        return false;
    }
    // The mark on the last point separates the wires in the flat list; without it the end of one
    // wire and the start of the next would read as a segment.
    for (size_t i = 0; i < m_points.size(); ++i)
        list->push_back({m_points[i], i + 1 == m_points.size()});
    return true;
}

int CSpoj::AttachEndToPin(Point outlet, smerycary& nextDirection, smerycary& endDirection)
{
    if (!HasSegments()) {
        NV_LOG_ERROR();
        return 0;
    }
    return AttachEnd(connectivity::EndOnOutlet(m_points.front(), outlet),
                     connectivity::EndOnOutlet(m_points.back(), outlet), nextDirection, endDirection);
}

int CSpoj::AttachEndOnSegment(Point a, Point b, smerycary& nextDirection, smerycary& endDirection)
{
    if (!HasSegments())
        return 0;
    return AttachEnd(PointOnAbscissa(a, m_points.front(), b), PointOnAbscissa(a, m_points.back(), b),
                     nextDirection, endDirection);
}

// The counts let each end be attached once per drag, however many outlets or segments it lies on.
// Directions are taken here, before anything moves, and stay in the caller's record for the rest
// of the drag. The result n is at least 2, so it cannot be mistaken for the first end's 1.
int CSpoj::AttachEnd(bool firstThere, bool lastThere, smerycary& nextDirection, smerycary& endDirection)
{
    const int n = GetPointsCount();
    if (m_firstEndAttached > 0 && m_lastEndAttached > 0)
        return 0;
    // A first end that lies there but is attached already keeps the last end from being tried.
    if (firstThere) {
        if (m_firstEndAttached != 0)
            return 0;
        GetEndDirections(0, nextDirection, endDirection);
        ++m_firstEndAttached;
        NoteAttachments();
        return 1;
    }
    if (lastThere && m_lastEndAttached == 0) {
        GetEndDirections(n - 1, nextDirection, endDirection);
        ++m_lastEndAttached;
        NoteAttachments();
        return n;
    }
    return 0;
}

// The two end handles have lists of their own because an end can be pulled separately from the
// others; every other handle shares the KWires list.
std::vector<KEndPoint>& CSpoj::ListOfHandle(int handle)
{
    if (handle == 1)
        return m_firstEndWires;
    if (handle == 2 * GetPointsCount() - 1)
        return m_lastEndWires;
    return m_ends;
}

std::vector<KEndPoint> CSpoj::AttachAt(int handle)
{
    std::vector<KEndPoint>& list = ListOfHandle(handle);
    list.clear();
    const size_t n = m_points.size();
    // A two-point wire is split at its midpoint, so each end takes along only the wires on its
    // half. A wire lying exactly on the midpoint is in both halves, but its count gives it to
    // whichever is collected first.
    std::optional<std::pair<Point, Point>> segment;
    if (n == 2 && handle == 1)
        segment.emplace(m_points[0], GridMidpoint(m_points[0], m_points[1]));
    else if (n == 2 && handle == 3)
        segment.emplace(GridMidpoint(m_points[0], m_points[1]), m_points[1]);
    else if (n > 2 && handle % 2 == 0 && handle >= 2 && size_t(handle) <= 2 * n - 2)
        segment.emplace(m_points[size_t(handle / 2 - 1)], m_points[size_t(handle / 2)]);
    else if (n > 2 && handle == 1)
        segment.emplace(m_points[0], m_points[1]);
    else if (n > 2 && size_t(handle) == 2 * n - 1)
        segment.emplace(m_points[n - 2], m_points[n - 1]);
    if (!segment || !m_pDocument)
        return {};
    const auto [a, b] = *segment;
    std::vector<KEndPoint> attached;
    for (CSpoj* wire : connectivity::FreeWiresMeetingSegment(*m_pDocument, a, b)) {
        // The wire's own points lie on its own segment, so without this it could become its own
        // follower.
        if (wire == this)
            continue;
        smerycary next = kSmerNone;
        smerycary end = kSmerNone;
        if (const int r = wire->AttachEndOnSegment(a, b, next, end))
            attached.emplace_back(wire, r, next, end);
    }
    list = attached;
    if (!list.empty())
        NoteAttachments();
    return attached;
}

void CSpoj::CollectAttachedWires(int handle)
{
    CollectAlongEnds(AttachAt(handle));
}

void CSpoj::CollectAlongEnds(const std::vector<KEndPoint>& attached)
{
    // Depth first, as a recursion would go, but every end on one segment is attached before any of
    // them collects, and a long chain of T-connected wires needs no call stack.
    std::vector<KEndPoint> stack(attached.rbegin(), attached.rend());
    while (!stack.empty()) {
        const KEndPoint end = stack.back();
        stack.pop_back();
        CSpoj* wire = end.m_pSpoj;
        // The end number is turned into a handle of the attached wire: 1 stays 1, and the last end
        // of a four-point wire becomes handle 7.
        const int handle = end.m_end == 1 ? 1 : 2 * wire->GetPointsCount() - 1;
        const std::vector<KEndPoint> found = wire->AttachAt(handle);
        stack.insert(stack.end(), found.rbegin(), found.rend());
    }
}

void CSpoj::GetEndDirections(int endIndex, smerycary& nextDirection, smerycary& endDirection) const
{
    const int n = GetPointsCount();
    if (n < 2) {
        NV_LOG_ERROR();
        return;
    }
    const auto p = [this](int i) { return m_points[size_t(i)]; };
    if (n == 2) {
        // There is no next segment to slide along, so Kolmice supplies the direction in which
        // MoveOwnEnd can open a jog.
        endDirection = Smer(p(0), p(1));
        nextDirection = Kolmice(endDirection);
        return;
    }
    if (endIndex == 0) {
        nextDirection = Smer(p(1), p(2));
        endDirection = Smer(p(0), p(1));
    } else {
        NV_ASSERT(endIndex == n - 1, return);
        // Both directions are read inwards from the end, mirroring the case of the first end.
        nextDirection = Smer(p(n - 2), p(n - 3));
        endDirection = Smer(p(n - 1), p(n - 2));
    }
    // Gives the neighbour point a direction to slide in even when the next segment yields none.
    if (nextDirection == kSmerNone)
        nextDirection = Kolmice(endDirection);
}

Point CSpoj::GridMidpoint(Point a, Point b) const
{
    const Point middle = GetCenterOfAbscissa(a, b);
    if (!m_pDocument)
        return middle;
    const Point snapped = m_pDocument->SnapToRaster(middle);
    // Snapping can leave the segment: if the raster has points at y = 0 and 10, a horizontal wire
    // at y = 5 loses its snapped point and keeps the plain middle.
    return PointOnAbscissa(a, snapped, b) ? snapped : middle;
}

void CSpoj::MoveEnd(int end, smerycary nextDirection, smerycary endDirection, int dx, int dy)
{
    std::vector<PendingMove> stack{{KEndPoint(this, end, nextDirection, endDirection), dx, dy}};
    RunMoves(stack);
}

void CSpoj::MoveEnds(const std::vector<KEndPoint>& ends, int dx, int dy)
{
    std::vector<PendingMove> stack;
    PushMoves(ends, dx, dy, stack);
    RunMoves(stack);
}

void CSpoj::PushMoves(const std::vector<KEndPoint>& ends, int dx, int dy, std::vector<PendingMove>& stack)
{
    if (dx == 0 && dy == 0)
        return;
    // Pushed in reverse, so that the stack hands the records back in list order.
    for (auto it = ends.rbegin(); it != ends.rend(); ++it) {
        NV_ASSERT(it->m_pSpoj, continue);
        stack.push_back({*it, dx, dy});
    }
}

void CSpoj::RunMoves(std::vector<PendingMove>& stack)
{
    while (!stack.empty()) {
        // Taken by value, since MoveOwnEnd pushes onto the same stack and a reference could dangle
        // once the vector grows.
        const PendingMove move = stack.back();
        stack.pop_back();
        move.end.m_pSpoj->MoveOwnEnd(move.end, move.dx, move.dy, stack);
    }
}

void CSpoj::MoveOwnEnd(const KEndPoint& end, int dx, int dy, std::vector<PendingMove>& stack)
{
    if (m_points.size() < 2 || end.m_end > GetPointsCount()) {
        NV_LOG_ERROR();
        return;
    }
    if (dx == 0 && dy == 0)
        return;
    const smerycary d1 = end.m_nextDirection;
    const smerycary d2 = end.m_endDirection;
    // Without two usable directions the neighbour stays put and only the end moves, letting the
    // end segment change its slope.
    const Point shift = IsDirectionCode(d1) && IsDirectionCode(d2) ? NeighbourShift(d1, d2, dx, dy) : Point();
    Invalidate();
    // A straight wire has no neighbour point that may slide: it gets a jog in its middle, so the far end
    // stays where it is.
    if (m_points.size() == 2 && shift != Point()) {
        // Both copies of the middle are needed, one to stay and one to slide. For (0,0), (100,0)
        // with the last end moved by (0, 30), next direction vertical and middle (50,0), the
        // result is (0,0), (50,0), (50,30), (100,30). A pull along the wire gives no shift, so it
        // just changes length.
        const Point middle = GridMidpoint(m_points[0], m_points[1]);
        m_points.insert(m_points.begin() + 1, 2, middle);
    }
    // Counted after the jog went in. A record made for end 2 of a two-point wire still means the
    // last end once there are four points, because every end number other than 1 is taken as the
    // last.
    const size_t n = m_points.size();
    const bool first = end.m_end == 1;
    const size_t neighbour = first ? 1 : n - 2;
    const size_t index = first ? 0 : n - 1;
    const std::vector<KEndPoint>& following = first ? m_firstEndWires : m_lastEndWires;
    // Followers take only the part of the move across the segment; the part along it merely slides
    // the segment beneath them. Wires on a diagonal end segment are not passed on. They are queued
    // here and move after this wire is done.
    if (d2 == kSmerVertical)
        PushMoves(following, dx, 0, stack);
    else if (d2 == kSmerHorizontal)
        PushMoves(following, 0, dy, stack);
    m_points[neighbour] = Shifted(m_points[neighbour], shift.x, shift.y);
    m_points[index] = Shifted(m_points[index], dx, dy);
    RecalcBounds();
    Invalidate();
}

void CSpoj::MoveAttachedWires(smerycary direction, int d)
{
    if (d == 0)
        return;
    // Only movement across the segment is passed on, and a diagonal direction moves nothing.
    if (direction == kSmerHorizontal)
        MoveAttachedEnds(0, d);
    else if (direction == kSmerVertical)
        MoveAttachedEnds(d, 0);
}

bool CSpoj::MoveAttachedEnds(int dx, int dy)
{
    if (dx == 0 && dy == 0)
        return false;
    MoveEnds(m_ends, dx, dy);
    // True means that the shift was not zero, even if no wire was attached to follow it.
    return true;
}

void CSpoj::ClearAttachments()
{
    ClearEnds();
    m_firstEndWires = {};
    m_lastEndWires = {};
    // AttachEnd takes an end only at count 0, so these resets make both ends available to the next
    // drag.
    m_firstEndAttached = 0;
    m_lastEndAttached = 0;
}

void CSpoj::ForgetWire(const CSpoj* wire)
{
    // The lists hold plain pointers, so a wire that goes away must leave all three; a later move
    // would otherwise call through a dangling pointer.
    KWires::ForgetWire(wire);
    EraseWire(m_firstEndWires, wire);
    EraseWire(m_lastEndWires, wire);
}

// Called both when an end is attached and when a list is filled, so wires on either side of an
// attachment are known to the document for clearing.
void CSpoj::NoteAttachments()
{
    if (m_pDocument)
        m_pDocument->NoteAttachmentHolder(this);
}
