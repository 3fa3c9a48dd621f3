#pragma once

#include <cstdint>

// Model geometry with the window system's meaning: a rectangle's right and bottom are exclusive, and a
// rectangle is never normalised behind the caller's back (a line is stored as (left, top)-(right, bottom)
// and a drag may leave right < left). QRect is not used for model geometry: its right() is inclusive.

struct Point {
    int32_t x = 0;
    int32_t y = 0;

    constexpr Point() = default;
    constexpr Point(int32_t px, int32_t py) : x(px), y(py) {}

    constexpr Point operator+(Point o) const { return {x + o.x, y + o.y}; }
    constexpr Point operator-(Point o) const { return {x - o.x, y - o.y}; }
    constexpr Point operator-() const { return {-x, -y}; }
    constexpr Point& operator+=(Point o) { x += o.x; y += o.y; return *this; }
    constexpr Point& operator-=(Point o) { x -= o.x; y -= o.y; return *this; }
    constexpr bool operator==(const Point&) const = default;
};

struct Size {
    int32_t cx = 0;
    int32_t cy = 0;

    constexpr Size() = default;
    constexpr Size(int32_t w, int32_t h) : cx(w), cy(h) {}
    constexpr bool operator==(const Size&) const = default;
};

struct Rect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    constexpr Rect() = default;
    constexpr Rect(int32_t l, int32_t t, int32_t r, int32_t b) : left(l), top(t), right(r), bottom(b) {}
    constexpr Rect(Point topLeft, Point bottomRight)
        : left(topLeft.x), top(topLeft.y), right(bottomRight.x), bottom(bottomRight.y) {}
    constexpr Rect(Point topLeft, Size size)
        : left(topLeft.x), top(topLeft.y), right(topLeft.x + size.cx), bottom(topLeft.y + size.cy) {}

    constexpr int32_t Width() const { return right - left; }
    constexpr int32_t Height() const { return bottom - top; }
    constexpr Size GetSize() const { return {Width(), Height()}; }
    constexpr Point TopLeft() const { return {left, top}; }
    constexpr Point BottomRight() const { return {right, bottom}; }
    // Integer midpoint, truncated toward zero as the window system computes it.
    constexpr Point Center() const { return {(left + right) / 2, (top + bottom) / 2}; }

    // Empty: no area, which includes every inverted rectangle.
    constexpr bool IsEmpty() const { return right <= left || bottom <= top; }
    constexpr bool IsNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    // Left and top inclusive, right and bottom exclusive; an inverted rectangle contains nothing.
    constexpr bool Contains(Point p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }

    // Swaps left/right and top/bottom where they are inverted.
    void Normalize();
    Rect Normalized() const { Rect r = *this; r.Normalize(); return r; }

    void Inflate(int32_t dx, int32_t dy) { left -= dx; top -= dy; right += dx; bottom += dy; }
    void Inflate(int32_t l, int32_t t, int32_t r, int32_t b) { left -= l; top -= t; right += r; bottom += b; }
    void Deflate(int32_t dx, int32_t dy) { Inflate(-dx, -dy); }
    void Offset(int32_t dx, int32_t dy) { left += dx; right += dx; top += dy; bottom += dy; }
    void Offset(Point d) { Offset(d.x, d.y); }
    Rect Inflated(int32_t dx, int32_t dy) const { Rect r = *this; r.Inflate(dx, dy); return r; }
    Rect Translated(int32_t dx, int32_t dy) const { Rect r = *this; r.Offset(dx, dy); return r; }

    // The common area; the zero rectangle when there is none (rectangles that only touch have none,
    // and an empty or inverted rectangle meets nothing).
    static Rect Intersection(const Rect& a, const Rect& b);
    bool Intersects(const Rect& other) const { return !Intersection(*this, other).IsEmpty(); }
    // The smallest rectangle holding both; an empty (or inverted) rectangle adds nothing, and two empty
    // ones give the zero rectangle.
    static Rect Union(const Rect& a, const Rect& b);
    // The smallest rectangle holding both as they stand, lines and points (no width or height) included,
    // which Union drops; normalise the boxes first.
    static Rect BoundsUnion(const Rect& a, const Rect& b);

    constexpr bool operator==(const Rect&) const = default;
};

// a * b / c with a 64-bit product, rounded half away from zero; -1 when c is 0 or the result does not
// fit into 32 bits.
int32_t MulDiv(int32_t a, int32_t b, int32_t c);

// Coordinates from outside data (files, the clipboard) and boxes handed to a device are kept within
// +-kCoordinateLimit: far beyond any sheet or device, and small enough that no sum or difference of two
// overflows.
constexpr int32_t kCoordinateLimit = 1 << 28;
int32_t ClampCoordinate(int64_t value);

// The value brought into the range of 32 bits; sums and products that saturate there instead of
// overflowing.
int32_t Saturated(int64_t value);
int32_t SaturatedSum(int32_t a, int32_t b);
int32_t SaturatedProduct(int32_t a, int32_t b);
// The rectangle grown by the margin on every side, each edge stopping at the ends of 32 bits.
Rect SaturatedInflated(const Rect& rect, int32_t margin);
