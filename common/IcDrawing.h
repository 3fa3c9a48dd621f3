#pragma once

#include "common/KIcDescription.h"
#include "common/KPivot.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/geometry/Color.h"
#include "platform/geometry/Geometry.h"

#include <QString>

class DeviceContext;
class KFontCollection;

// The fonts of pin labels and how long their texts are. Each program answers from its own fonts, so that
// both draw and measure an IC alike.
class IIcLabelFonts {
public:
    virtual ~IIcLabelFonts() = default;
    // The value-label font, upright or turned by two turns (a quarter, counter-clockwise).
    virtual const Font& LabelFont(bool turned) const = 0;
    // The width and height of the text in the upright font, in document units.
    virtual Size MeasureLabel(const QString& text) const = 0;
};

// Fonts of a font collection, measured by the text layout at the display's 96 dpi (the measure of the
// document's texts).
class KFontCollectionIcFonts final : public IIcLabelFonts {
public:
    explicit KFontCollectionIcFonts(const KFontCollection& fonts) : m_fonts(fonts) {}
    const Font& LabelFont(bool turned) const override;
    Size MeasureLabel(const QString& text) const override;

private:
    const KFontCollection& m_fonts;
};

// The one drawing of an IC description. Every point of the unturned IC about its centre goes through the
// pivot (the symbol's turns and mirrors; none in the symbol editor), so outlets and drawing always meet.
// Labels follow the pivot's turns and mirrors by the label rules (an IC turned a quarter draws the labels
// of its sides turned or upright so that they stay readable).
class KIcRenderer {
public:
    // Label alignments: the text begins at its point, or ends there.
    static constexpr int kBeginsAtPoint = 2;
    static constexpr int kEndsAtPoint = 6;
    // Side kinds of a label's pin.
    static constexpr int kVerticalSide = 0;
    static constexpr int kHorizontalSide = 1;
    static constexpr int kPenWidth = 2;

    KIcRenderer(const KIcDescription& description, const KPivot& pivot, const IIcLabelFonts& fonts);

    // Everything but the outlet numbers in the colour (labels included), with a solid pen of width 2 and
    // the hollow brush; the context is as before afterwards.
    void Draw(DeviceContext& dc, ColorRef color) const;
    // A normalised box holding everything Draw draws.
    Rect DrawnBounds() const;
    // Half extents of the body with the outer labels of the sides and 8 units of gap: the widest outer
    // label of the left and right sides widens it, the widest of the bottom and top heightens it.
    Size LabelledHalfSize() const;

    // Where a pin label stands: its box and whether it is drawn turned (upwards from the box's top-left
    // corner across the box's width w above and height h to the right; DrawnBox gives what it covers).
    struct PlacedLabel {
        Point corner;
        Size extent;
        bool turned = false;
        Rect DrawnBox() const;
    };
    // The point is of the unturned IC; it goes through the pivot here.
    PlacedLabel PlaceLabel(const QString& text, Point point, int alignment, int sideKind) const;
    // Nothing for an empty text.
    void DrawPinLabel(DeviceContext& dc, const QString& text, Point point, int alignment, ColorRef color,
                      int sideKind) const;

private:
    class Sink;
    class DcSink;
    class BoundsSink;
    void Walk(Sink& sink) const;
    Point Placed(Point point) const { return m_pivot.PrevodBodu(point); }

    const KIcDescription& m_description;
    KPivot m_pivot;
    const IIcLabelFonts& m_fonts;
};
