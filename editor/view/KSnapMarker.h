#pragma once

#include "platform/geometry/Geometry.h"

class CDrawView;
class DeviceContext;

// The red circle on the point a wire or junction will attach to. The wire and junction tools show and
// hide it; the view paints it on the screen only.
class KSnapMarker {
public:
    static constexpr int kHidden = 0;

    // Stores the point (document units) and kind and repaints around the point; nothing when both are
    // what the marker has already. Callers hide the marker before they show it elsewhere.
    void Show(CDrawView& view, Point point, int kind);
    void Hide(CDrawView& view);
    void Draw(DeviceContext* dc) const;

    Point GetPoint() const { return {m_x, m_y}; }
    int GetKind() const { return m_kind; }

private:
    // The client area that holds the marker at its point, at the view's zoom.
    Rect ClientArea(const CDrawView& view) const;
    int Radius() const;

    int m_x = 0;
    int m_y = 0;
    int m_kind = kHidden;
    int m_zoom = 100;  // the view's zoom when the marker was last shown; the radius follows it
};
