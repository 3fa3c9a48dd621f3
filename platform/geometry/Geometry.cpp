/*
 * Combines rectangles and does 32-bit arithmetic whose results stay in range. Sums and products
 * are formed in 64 bits and narrowed only after clamping, so they stop at a bound, while MulDiv
 * reports a misfit instead.
 */
#include "Geometry.h"

#include <algorithm>
#include <limits>
#include <utility>

void Rect::Normalize()
{
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
}

Rect Rect::Intersection(const Rect& a, const Rect& b)
{
    const Rect r(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                 std::min(a.bottom, b.bottom));
    if (a.IsEmpty() || b.IsEmpty() || r.IsEmpty())
        return Rect();
    return r;
}

Rect Rect::Union(const Rect& a, const Rect& b)
{
    if (a.IsEmpty())
        return b.IsEmpty() ? Rect() : b;
    if (b.IsEmpty())
        return a;
    return BoundsUnion(a, b);
}

Rect Rect::BoundsUnion(const Rect& a, const Rect& b)
{
    return Rect(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom));
}

int32_t ClampCoordinate(int64_t value)
{
    return int32_t(std::clamp<int64_t>(value, -kCoordinateLimit, kCoordinateLimit));
}

int32_t Saturated(int64_t value)
{
    return int32_t(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

int32_t SaturatedSum(int32_t a, int32_t b)
{
    return Saturated(int64_t(a) + int64_t(b));
}

Rect SaturatedInflated(const Rect& rect, int32_t margin)
{
    // A negative margin shrinks the rectangle and can leave it inverted.
    return Rect(SaturatedSum(rect.left, -margin), SaturatedSum(rect.top, -margin), SaturatedSum(rect.right, margin),
                SaturatedSum(rect.bottom, margin));
}

int32_t SaturatedProduct(int32_t a, int32_t b)
{
    return Saturated(int64_t(a) * int64_t(b));
}

int32_t MulDiv(int32_t a, int32_t b, int32_t c)
{
    if (c == 0)
        return -1;
    const int64_t product = int64_t(a) * int64_t(b);
    // Works on magnitudes so that adding half the divisor rounds away from zero on both sides: for
    // -7 * 1 / 2 the quotient is (7 + 1) / 2 = 4, returned as -4.
    const bool negative = (product < 0) != (c < 0);
    const uint64_t num = product < 0 ? uint64_t(-(product + 1)) + 1 : uint64_t(product);
    const uint64_t den = c < 0 ? uint64_t(-(int64_t(c))) : uint64_t(c);
    const uint64_t q = (num + den / 2) / den;
    // The negative range reaches one further, so 2147483648 passes with a minus sign and fails
    // without. A returned -1 can also be a genuine quotient.
    if (q > uint64_t(std::numeric_limits<int32_t>::max()) + (negative ? 1u : 0u))
        return -1;
    return negative ? int32_t(-int64_t(q)) : int32_t(q);
}
