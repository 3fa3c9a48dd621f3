/*
 * Fills in the capabilities of a plain device, tells which pixels of a hatch are inked and clamps
 * boxes corner by corner.
 */
#include "platform/gdi/GdiTypes.h"

#include <algorithm>

DeviceCaps DeviceCaps::ForPixels(Size pixels, int32_t dpiX, int32_t dpiY)
{
    DeviceCaps caps;
    caps.dpiX = dpiX > 0 ? dpiX : 96;
    caps.dpiY = dpiY > 0 ? dpiY : 96;
    caps.pagePixels = pixels;
    caps.paperPixels = pixels;
    // Inches times 25.4 in integers: 960 pixels at 96 dpi give 254 mm.
    caps.pageMm = Size(MulDiv(pixels.cx, 254, caps.dpiX * 10), MulDiv(pixels.cy, 254, caps.dpiY * 10));
    return caps;
}

bool HatchHasInk(HatchStyle hatch, int x, int y)
{
    // The low three bits repeat the pattern every 8 pixels, negative positions included: -1
    // becomes 7.
    x &= 7;
    y &= 7;
    switch (hatch) {
    case HatchStyle::Horizontal: return y == 0;
    case HatchStyle::Vertical: return x == 0;
    case HatchStyle::ForwardDiagonal: return x == y;
    case HatchStyle::BackwardDiagonal: return x + y == 7;
    case HatchStyle::Cross: return x == 0 || y == 0;
    case HatchStyle::DiagonalCross: return x == y || x + y == 7;
    }
    return false;
}

Rect ClampedBox(const Rect& r)
{
    return Rect(ClampCoordinate(r.left), ClampCoordinate(r.top), ClampCoordinate(r.right), ClampCoordinate(r.bottom));
}
