/*
 * Keeps the drawing state common to the back ends and checks arguments before passing a call to
 * its protected hook. Coordinates stay logical on the way to the hooks, while the clip is held in
 * device pixels. Setters change the current state and hand back the old value, so a caller can put
 * it back; SaveState and RestoreState do the same for the whole state through a stack. Text is
 * laid out here, so measuring and drawing share one result.
 */
#include "platform/gdi/DeviceContext.h"

#include <QImage>

#include <utility>

DeviceContext::DeviceContext(const DeviceCaps& caps) : m_caps(caps) {}

DeviceContext::~DeviceContext() = default;

Point DeviceContext::SetWindowOrigin(Point origin)
{
    const Point previous = m_state.mapping.WindowOrigin();
    m_state.mapping.SetWindowOrigin(origin);
    return previous;
}

Point DeviceContext::SetViewportOrigin(Point origin)
{
    const Point previous = m_state.mapping.ViewportOrigin();
    m_state.mapping.SetViewportOrigin(origin);
    return previous;
}

Point DeviceContext::OffsetViewportOrigin(int32_t dx, int32_t dy)
{
    const Point previous = m_state.mapping.ViewportOrigin();
    m_state.mapping.OffsetViewportOrigin(dx, dy);
    return previous;
}

Pen DeviceContext::SelectPen(const Pen& pen) { return std::exchange(m_state.pen, pen); }
Brush DeviceContext::SelectBrush(const Brush& brush) { return std::exchange(m_state.brush, brush); }
Font DeviceContext::SelectFont(const Font& font) { return std::exchange(m_state.font, font); }
ColorRef DeviceContext::SetTextColor(ColorRef color) { return std::exchange(m_state.textColor, color); }
ColorRef DeviceContext::SetBackgroundColor(ColorRef color) { return std::exchange(m_state.backgroundColor, color); }
BackgroundMode DeviceContext::SetBackgroundMode(BackgroundMode mode) { return std::exchange(m_state.backgroundMode, mode); }
TextAlign DeviceContext::SetTextAlign(TextAlign align) { return std::exchange(m_state.textAlign, align); }
Point DeviceContext::SetBrushOrigin(Point origin) { return std::exchange(m_state.brushOrigin, origin); }

int DeviceContext::SaveState()
{
    // The hook runs after the push, so a back end can save its own data at the same depth.
    m_saved.push_back(m_state);
    DoSaveState();
    return int(m_saved.size());
}

bool DeviceContext::RestoreState()
{
    if (m_saved.empty())
        return false;
    // The state is back in place before DoRestoreState runs, so the hook sees the restored values.
    // With an empty stack neither the state nor the back end is touched.
    m_state = std::move(m_saved.back());
    m_saved.pop_back();
    DoRestoreState();
    return true;
}

void DeviceContext::IntersectClip(const Rect& logical)
{
    // An inverted axis can swap the edges in device space, so the box is normalized before its
    // width and height are used.
    const Rect d = ClampedBox(ToDevice(logical)).Normalized();
    // An empty box gives an empty region with hasClip set, which shuts out all drawing; that
    // differs from having no clip.
    const QRegion area = d.IsEmpty() ? QRegion() : QRegion(d.left, d.top, d.Width(), d.Height());
    m_state.clip = m_state.hasClip ? m_state.clip.intersected(area) : area;
    m_state.hasClip = true;
}

void DeviceContext::SelectClipRegion(const Region& region)
{
    // Replaces the clip instead of narrowing it. It is converted with the mapping in force now, so
    // later mapping changes do not move it.
    m_state.clip = region.ToDevice(m_state.mapping);
    m_state.hasClip = true;
}

void DeviceContext::RemoveClip()
{
    m_state.clip = QRegion();
    m_state.hasClip = false;
}

Rect DeviceContext::ClipBox() const
{
    const Rect bounds = DeviceBounds();
    QRegion area = bounds.IsEmpty() ? QRegion() : QRegion(bounds.left, bounds.top, bounds.Width(), bounds.Height());
    if (m_state.hasClip)
        area = area.intersected(m_state.clip);
    if (area.isEmpty())
        return Rect();
    const QRect b = area.boundingRect();
    // Right and bottom are exclusive, hence x + width: a clip over pixels 10 to 29 gives 10 and
    // 30. Under a mapping with an inverted axis the logical edges may come back in reverse order.
    return ToLogical(Rect(b.x(), b.y(), b.x() + b.width(), b.y() + b.height()));
}

Point DeviceContext::MoveTo(Point logical) { return std::exchange(m_state.position, logical); }

bool DeviceContext::LineTo(Point logical)
{
    // The position moves to the end point even when the back end reports failure, so a following
    // LineTo continues from there.
    const Point from = std::exchange(m_state.position, logical);
    return DoLine(from, logical);
}

bool DeviceContext::DrawPolyline(std::span<const Point> points)
{
    if (points.size() < 2)
        return false;
    return DoPolyline(points);
}

bool DeviceContext::DrawPolygon(std::span<const Point> points)
{
    if (points.size() < 2)
        return false;
    return DoPolygon(points);
}

bool DeviceContext::DrawBezier(std::span<const Point> points)
{
    // The first point starts the curve and each segment adds three: 4 and 7 points pass, while 5
    // fails because (5 - 1) % 3 is 1.
    if (points.size() < 4 || (points.size() - 1) % 3 != 0)
        return false;
    return DoBezier(points);
}

bool DeviceContext::DrawRectangle(const Rect& box) { return DoRectangle(box); }
bool DeviceContext::DrawRoundRect(const Rect& box, Size corner) { return DoRoundRect(box, corner); }
bool DeviceContext::DrawEllipse(const Rect& box) { return DoEllipse(box); }
// Arc, chord and pie share one hook and differ only in the shape passed, so a back end handles the
// angles in one place.
bool DeviceContext::DrawArc(const Rect& box, Point from, Point to) { return DoArc(ArcShape::Arc, box, from, to); }
bool DeviceContext::DrawChord(const Rect& box, Point from, Point to) { return DoArc(ArcShape::Chord, box, from, to); }
bool DeviceContext::DrawPie(const Rect& box, Point from, Point to) { return DoArc(ArcShape::Pie, box, from, to); }
bool DeviceContext::FillRect(const Rect& box, const Brush& brush) { return DoFillRect(box, brush); }
bool DeviceContext::DrawTextAt(Point logical, const QString& text) { return DoTextAt(logical, text); }

int32_t DeviceContext::DrawTextBox(const QString& text, Rect& box, uint32_t flags)
{
    const TextBoxLayout layout = LayoutTextBox(text, box, flags, m_state.font, m_state.mapping, m_caps.dpiY);
    // Only this branch changes the caller's box; when drawing, it stays as passed.
    if (flags & TextBox::CalcRect) {
        box = layout.neededBox;
        return layout.result;
    }
    // A failed drawing returns 0 instead of the height, although the layout was computed.
    if (!DoTextBox(text, box, flags, layout))
        return 0;
    return layout.result;
}

Size DeviceContext::MeasureText(const QString& text) const
{
    // Measured with the font as scaled for the device and then converted back, so the size
    // reflects the device's rounding and the current mapping.
    const QSize device = DeviceTextExtent(DeviceFont(m_state.font, m_state.mapping, m_caps.dpiY), text);
    return Size(m_state.mapping.LengthToLogicalX(device.width()), m_state.mapping.LengthToLogicalY(device.height()));
}

bool DeviceContext::CopyPixels(Point destination, Size size, const DeviceContext& source, Point sourceOrigin)
{
    // Rejects empty and negative sizes as well as coordinates beyond the limit; a destination that
    // clamping would change is out of range. Nothing is cut down to fit, the whole copy is
    // refused.
    if (size.cx <= 0 || size.cy <= 0 || size.cx > kCoordinateLimit || size.cy > kCoordinateLimit ||
        destination.x != ClampCoordinate(destination.x) || destination.y != ClampCoordinate(destination.y))
        return false;
    return DoCopyPixels(destination, size, source, sourceOrigin);
}

bool DeviceContext::DrawImage(const QImage& image, const Rect& box)
{
    // A null image has no pixels to stretch, so the back ends never receive one from here.
    if (image.isNull())
        return false;
    return DoDrawImage(image, box);
}
