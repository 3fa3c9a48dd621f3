#pragma once

#include "platform/geometry/Color.h"
#include "platform/geometry/Geometry.h"

#include <QString>

#include <cstdint>

// Value types of the device context: what a caller selects, sets and asks. They carry no handles; a
// back end turns them into its own objects when it draws.

enum class PenStyle { Solid, Dash, Dot, DashDot, DashDotDot, Null };
enum class PenCap { Round, Square, Flat };
enum class PenJoin { Round, Bevel, Mitre };

// A simple pen (geometric == false) has the classic meaning: width 0 is one device pixel whatever the
// mapping; a wider one has round caps and joins and is drawn solid once it is wider than one device
// pixel. A geometric pen keeps its style, caps and joins at every width.
struct Pen {
    PenStyle style = PenStyle::Solid;
    int32_t width = 0; // logical units
    ColorRef color = Rgb(0, 0, 0);
    bool geometric = false;
    PenCap cap = PenCap::Round;
    PenJoin join = PenJoin::Round;

    static Pen Simple(PenStyle style, int32_t width, ColorRef color)
    {
        return Pen{style, width, color, false, PenCap::Round, PenJoin::Round};
    }
    static Pen Geometric(PenStyle style, int32_t width, ColorRef color, PenCap cap, PenJoin join)
    {
        return Pen{style, width, color, true, cap, join};
    }
    static Pen NullPen() { return Pen{PenStyle::Null, 0, Rgb(0, 0, 0), false, PenCap::Round, PenJoin::Round}; }

    bool operator==(const Pen&) const = default;
};

enum class BrushStyle { Solid, Hatched, Hollow };
// 8 x 8 device-pixel patterns; the pattern's pixel (0, 0) lies on the brush origin.
enum class HatchStyle { Horizontal, Vertical, ForwardDiagonal, BackwardDiagonal, Cross, DiagonalCross };

struct Brush {
    BrushStyle style = BrushStyle::Solid;
    ColorRef color = Rgb(255, 255, 255);
    HatchStyle hatch = HatchStyle::Horizontal;

    static Brush SolidBrush(ColorRef color) { return Brush{BrushStyle::Solid, color, HatchStyle::Horizontal}; }
    static Brush HatchBrush(HatchStyle hatch, ColorRef color) { return Brush{BrushStyle::Hatched, color, hatch}; }
    static Brush HollowBrush() { return Brush{BrushStyle::Hollow, Rgb(0, 0, 0), HatchStyle::Horizontal}; }

    bool operator==(const Brush&) const = default;
};

// Whether the 8 x 8 hatch has ink at pattern position (x, y), each 0..7.
bool HatchHasInk(HatchStyle hatch, int x, int y);

// Height in logical units: negative is the character (em) height, positive the cell height (ascent plus
// descent), 0 a default of 12 points. Escapement in tenths of a degree, counter-clockwise on the device.
struct Font {
    int32_t height = 0;
    int32_t weight = 400; // 1..1000, 400 normal, 700 bold; 0 counts as 400
    bool italic = false;
    bool underline = false;
    QString faceName;
    int32_t escapement = 0;

    bool operator==(const Font&) const = default;
};

// Coordinates clamped to +-kCoordinateLimit, far beyond any device, so that widths and heights of boxes
// built from outside data cannot overflow.
Rect ClampedBox(const Rect& r);

enum class BackgroundMode { Opaque, Transparent };

enum class HorizontalAlign { Left, Center, Right };
enum class VerticalAlign { Top, Baseline, Bottom };

struct TextAlign {
    HorizontalAlign horizontal = HorizontalAlign::Left;
    VerticalAlign vertical = VerticalAlign::Top;

    bool operator==(const TextAlign&) const = default;
};

// Flags of DeviceContext::DrawTextBox; combine with |.
namespace TextBox {
enum Flag : uint32_t {
    Left = 0,
    Center = 1u << 0,
    Right = 1u << 1,
    Top = 0,
    VCenter = 1u << 2, // vertical placement is honoured for a single line only
    Bottom = 1u << 3,
    SingleLine = 1u << 4,
    WordBreak = 1u << 5,
    CalcRect = 1u << 6, // measure only: nothing is drawn, the box is set to the needed one
    NoPrefix = 1u << 7, // without it "&x" underlines x and "&&" is "&"
    ExpandTabs = 1u << 8,
    NoClip = 1u << 9,
};
}

enum class MapMode { Text, Metric, Anisotropic };

// The three curves cut from the ellipse of a box.
enum class ArcShape { Arc, Chord, Pie };

// What a device is: its resolution and drawable page. For a printer the page is the printable area,
// the paper is the whole sheet and the printable offset is where the page starts on the paper.
struct DeviceCaps {
    int32_t dpiX = 96;
    int32_t dpiY = 96;
    Size pagePixels;
    Size pageMm;
    Size paperPixels;
    Point printableOffset;
    bool printing = false;

    // A device without margins of the given pixel size and resolution.
    static DeviceCaps ForPixels(Size pixels, int32_t dpiX = 96, int32_t dpiY = 96);
};
