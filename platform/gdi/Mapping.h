#pragma once

#include "platform/gdi/GdiTypes.h"

#include <QPointF>
#include <QTransform>

// Logical -> device conversion: the world transform (an affine, identity by default) takes logical
// points to page points, then per axis
//     device = MulDiv(page - windowOrigin, viewportExtent, windowExtent) + viewportOrigin
// with MulDiv's rounding (half away from zero). Every conversion of the layer goes through MapAxis.
class Mapping {
public:
    // Text and metric fix the extents (metric: 254 units per inch, y up); anisotropic keeps the
    // extents in force and lets the caller set them. Origins stay as they are.
    void SetMode(MapMode mode, int32_t dpiX, int32_t dpiY);
    MapMode Mode() const { return m_mode; }

    void SetWindowOrigin(Point origin) { m_windowOrigin = origin; }
    void SetViewportOrigin(Point origin) { m_viewportOrigin = origin; }
    void OffsetViewportOrigin(int32_t dx, int32_t dy) { m_viewportOrigin += Point(dx, dy); }
    // Only in the anisotropic mode and only with both components non-zero.
    bool SetWindowExtent(Size extent);
    bool SetViewportExtent(Size extent);
    Point WindowOrigin() const { return m_windowOrigin; }
    Point ViewportOrigin() const { return m_viewportOrigin; }
    Size WindowExtent() const { return m_windowExtent; }
    Size ViewportExtent() const { return m_viewportExtent; }

    // Refused (false) when not affine or not invertible.
    bool SetWorldTransform(const QTransform& world);
    const QTransform& WorldTransform() const { return m_world; }
    bool HasWorldTransform() const { return !m_world.isIdentity(); }

    static int32_t MapAxis(int32_t value, int32_t fromOrigin, int32_t fromExtent, int32_t toExtent,
                           int32_t toOrigin);

    Point ToDevice(Point logical) const;
    Point ToLogical(Point device) const;
    // Corner by corner; never normalised (a y-up mapping turns top and bottom round).
    Rect ToDevice(const Rect& logical) const;
    Rect ToLogical(const Rect& device) const;
    // The same conversion without rounding, for directions and sizes of texts.
    QPointF ToDeviceF(QPointF logical) const;

    // Device pixels per logical unit along the logical x and y axes (world transform included), > 0.
    double ScaleX() const;
    double ScaleY() const;
    // A logical length along x or y in whole device pixels, and back, rounded as the mapping rounds.
    int32_t LengthToDeviceX(int32_t logical) const;
    int32_t LengthToDeviceY(int32_t logical) const;
    int32_t LengthToLogicalX(int32_t device) const;
    int32_t LengthToLogicalY(int32_t device) const;
    // Whether a growing logical x (y) grows the device x (y); decides the orientation of measured boxes.
    bool XGrowsRight() const { return (m_viewportExtent.cx < 0) == (m_windowExtent.cx < 0); }
    bool YGrowsDown() const { return (m_viewportExtent.cy < 0) == (m_windowExtent.cy < 0); }

    bool operator==(const Mapping&) const = default;

private:
    MapMode m_mode = MapMode::Text;
    Point m_windowOrigin;
    Point m_viewportOrigin;
    Size m_windowExtent{1, 1};
    Size m_viewportExtent{1, 1};
    QTransform m_world;
};
