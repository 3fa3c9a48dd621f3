/*
 * Keeps the state of one marker circle and asks the view to repaint the client area it covers when
 * it is shown or hidden. Draw and ClientArea both work from the stored point and zoom, so Show
 * stores these before it asks for the area.
 */
#include "editor/view/KSnapMarker.h"

#include "editor/view/drawvw.h"
#include "platform/gdi/DcStateSaver.h"
#include "platform/gdi/DeviceContext.h"

namespace {

constexpr int kPenWidth = 8;
constexpr ColorRef kMarkerColor = Rgb(255, 0, 0);
constexpr int kAreaPixels = 30;

} // namespace

void KSnapMarker::Show(CDrawView& view, Point point, int kind)
{
    if (kind == m_kind && point == GetPoint())
        return;
    m_kind = kind;
    m_x = point.x;
    m_y = point.y;
    m_zoom = view.GetRatio();
    view.InvalidateClient(ClientArea(view));
}

void KSnapMarker::Hide(CDrawView& view)
{
    if (m_kind == kHidden)
        return;
    m_kind = kHidden;
    // ClientArea does not look at the kind, so it still gives the circle's place after the kind is
    // cleared.
    view.InvalidateClient(ClientArea(view));
}

void KSnapMarker::Draw(DeviceContext* dc) const
{
    if (m_kind == kHidden || !dc)
        return;
    const DcStateSaver saved(*dc);
    dc->SelectPen(Pen::Simple(PenStyle::Solid, kPenWidth, kMarkerColor));
    const int r = Radius();
    dc->DrawEllipse(Rect(m_x - r, m_y + r, m_x + r + 1, m_y - r - 1));
}

Rect KSnapMarker::ClientArea(const CDrawView& view) const
{
    const Point centre = view.DocToClient(GetPoint());
    Rect area(centre.x - kAreaPixels, centre.y - kAreaPixels, centre.x + kAreaPixels, centre.y + kAreaPixels);
    // At high zooms the wide pen reaches past the 30 pixels; the circle with its pen must be repainted whole.
    const int reach = Radius() + 1 + kPenWidth;
    // At 100 % the reach is 6 + 1 + 8 = 15 units, about 8 pixels, and the 30-pixel square decides
    // the area.
    const Rect circle = view.DocToClient(Rect(m_x - reach, m_y - reach, m_x + reach, m_y + reach)).Inflated(1, 1);
    return Rect::Union(area, circle);
}

int KSnapMarker::Radius() const
{
    // Smaller radii at higher zooms keep the circle's size on the screen nearly even: 6 units at
    // 100 % and 3 units at 200 % both make 3 pixels.
    if (m_zoom <= 100)
        return 6;
    return m_zoom <= 200 ? 3 : 2;
}
