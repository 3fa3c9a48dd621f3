#pragma once

#include "platform/geometry/Geometry.h"

#include <QRegion>

#include <vector>

class Mapping;

enum class RegionOp { Unite, Intersect, Subtract, Xor };

// An area in logical units, usable without a device context (hit tests of the model) and as a clip.
// Boxes are normalised; their right and bottom are exclusive.
class Region {
public:
    Region() = default;
    static Region FromRect(const Rect& box);
    static Region FromEllipse(const Rect& box);
    // Alternate (even-odd) filling; fewer than three points give the empty region.
    static Region FromPolygon(const std::vector<Point>& points);
    // The smallest box from the least to the greatest coordinates of the points (none: an empty box).
    static Rect BoundsOf(const std::vector<Point>& points);
    // corner: full width and height of the corner ellipses.
    static Region FromRoundRect(const Rect& box, Size corner);

    bool IsEmpty() const { return m_area.isEmpty(); }
    bool Contains(Point p) const { return m_area.contains(QPoint(p.x, p.y)); }
    // Whether any of the (normalised) rectangle's area lies in the region.
    bool Meets(const Rect& r) const;
    Rect Bounds() const;

    Region Combined(const Region& other, RegionOp op) const;
    void Offset(int32_t dx, int32_t dy) { m_area.translate(dx, dy); }

    // The region in device pixels: each of its rectangles converted and normalised.
    QRegion ToDevice(const Mapping& mapping) const;
    const QRegion& Area() const { return m_area; }

    bool operator==(const Region& other) const { return m_area == other.m_area; }

private:
    explicit Region(QRegion area) : m_area(std::move(area)) {}
    QRegion m_area;
};
