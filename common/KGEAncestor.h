#pragma once

#include "platform/geometry/Color.h"
#include "platform/geometry/Geometry.h"

#include <QLatin1String>
#include <QString>

#include <memory>

class DeviceContext;
class IStringDocRead;
class PartPainter;

// How the symbol editor's canvas shows one element over its part: as the part draws it, as one of the
// selection, or as the element under the pointer.
enum class ElementDrawState { Normal = 0, Selected = 1, Hovered = 2 };

// An element of a part description: a graphic element (KGraphElement) or a text (KPDText). Each writes
// itself as one record, which is also the form in which the symbol editor copies and pastes elements.
class KGEAncestor {
public:
    // Element kinds; the graphic ones take their four points as KGraphElement tells.
    static constexpr int kLine = 2;
    static constexpr int kRectangle = 3;
    static constexpr int kEllipse = 4;
    static constexpr int kArc = 5;
    static constexpr int kRoundRect = 9;
    static constexpr int kBezier = 10;
    static constexpr int kChord = 11;
    static constexpr int kPie = 12;
    static constexpr int kTriangle = 13;
    static constexpr int kTetragon = 14;
    static constexpr int kOutlet = 20;
    static constexpr int kText = 30;

    // Coordinates read from text are clamped into -kPartCoordinateLimit..kPartCoordinateLimit (1 m).
    static constexpr int kPartCoordinateLimit = 10000;

    static bool IsGraphKind(int kind);

    virtual ~KGEAncestor() = default;

    virtual int GetKind() const = 0;
    // The element's record, its tag line first and every line ended by "\n".
    virtual QString WriteToString() const = 0;

    // Draws the element through the painter's transform, in its colour.
    virtual void Draw(PartPainter& painter) const = 0;
    // Draws the element alone, unturned, with the part's centre at the point, in the colour of the state
    // (StateColor); the device context's state is kept. A null device context logs an error.
    void DrawInState(DeviceContext* dc, Point centre, ElementDrawState state) const;
    static ColorRef StateColor(ElementDrawState state);
    // How far the unturned element's drawing reaches from the part's centre in x and in y, part units.
    virtual Size GetHalfExtents() const = 0;

    // The geometry the symbol editor's canvas edits with, in part units (docs/architecture.md, "Element
    // geometry"). Handles are numbered from 1; a handle is in reach within kHandleReach units of its point
    // in x and in y.
    static constexpr int kHandleReach = 5;
    virtual int GetHandleCount() const = 0;
    // The handle's point; the origin for a number outside 1..GetHandleCount.
    virtual Point GetHandle(int handle) const = 0;
    // The handle in reach of the point nearest to it, the higher number of equally near ones; 0 when none.
    int HandleAt(Point point) const;
    // Whether the point lies on the element: within the hit tolerance of its lines (DrawHelpers), or inside
    // it when it is filled or hatched; a text anywhere on its box.
    virtual bool HitTest(Point point) const = 0;
    // Whether the element lies in or crosses the rectangle (any corner order): one of its lines meets it, or
    // a filled or hatched element holds it; a text's box meets it.
    virtual bool Touches(const Rect& rect) const = 0;
    // Every point that is a place (not a roundness) moves by the offset, staying within the coordinate limit.
    virtual void MoveBy(int dx, int dy) = 0;
    // Puts the handle at the point; a number the element has no handle of changes nothing.
    virtual void MoveHandleTo(int handle, Point point) = 0;
    // Turns the element about the centre by the angle in degrees, counter-clockwise on the canvas. Boxes keep
    // their axes: the box's centre turns by the angle, the box itself by the nearest quarter turns.
    virtual void Rotate(Point centre, int angle) = 0;

    // Reads one element record, tag line included. Null when the text ends first or the record is
    // damaged; the lines of a damaged record are consumed up to the line that showed the damage. In a
    // text of version 3.0 (is40 false) fonts have the older form without a colour.
    static std::unique_ptr<KGEAncestor> FromTokens(IStringDocRead& in, bool is40);
    // The same after the reader has taken the tag line; null also for a line that is no element tag.
    static std::unique_ptr<KGEAncestor> FromTokensAfterTag(const QString& tag, IStringDocRead& in, bool is40);

    static constexpr QLatin1String kGraphTag{"<ge>"};
    static constexpr QLatin1String kGraphEndTag{"</ge>"};
    static constexpr QLatin1String kTextTag{"<pdtext>"};
    static constexpr QLatin1String kTextEndTag{"</pdtext>"};

protected:
    KGEAncestor() = default;
    KGEAncestor(const KGEAncestor&) = default;
    KGEAncestor& operator=(const KGEAncestor&) = default;
};
