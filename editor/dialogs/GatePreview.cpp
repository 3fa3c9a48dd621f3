/*
 * Turns the state of the gate dialog's controls into a list of plain shapes and paints that list.
 * inputMarks() places the inputs from fixed tables, and GatePreviewShapes() joins the body, the
 * extension lines and those marks without touching a painter. PaintGatePreview() then replays the
 * list about the given centre. Coordinates are offsets from that centre with y growing downwards,
 * so body, tables and marks have to agree on the same numbers, above all on the back at x = -14.
 */
#include "editor/dialogs/GatePreview.h"

#include "editor/document/KHradlo.h"
#include "platform/gdi/ArcGeometry.h"

#include <QPainter>
#include <QPainterPath>

#include <cstdlib>

namespace {

// Row n - 1 of the tables below serves n inputs; inputMarks() refuses counts outside 1..8 before
// it indexes them.
constexpr int kMaxInputs = 8;

// y of inputs 1..n, by count.
const std::vector<int> kNormalY[kMaxInputs] = {
    {0},
    {9, -9},
    {14, 0, -14},
    {21, 9, -9, -21},
    {14, 7, 0, -7, -14},
    {15, 9, 3, -3, -9, -15},
    {21, 14, 7, 0, -7, -14, -21},
    {21, 15, 9, 3, -3, -9, -15, -21},
};
// Serried rows stay within y = ±12, inside the body's ±14, while normal rows reach ±21 and need
// the extension lines.
const std::vector<int> kSerriedY[kMaxInputs] = {
    {0},
    {7, -7},
    {7, 0, -7},
    {10, 5, -5, -10},
    {10, 5, 0, -5, -10},
    {9, 6, 3, -3, -6, -9},
    {9, 6, 3, 0, -3, -6, -9},
    {12, 9, 6, 3, -3, -6, -9, -12},
};
// x of the OR family's first four serried counts, input by input: they follow the curved back.
const std::vector<int> kCurvedBackX[4] = {
    {-12},
    {-12, -12},
    {-12, -11, -12},
    {-12, -11, -11, -12},
};

bool IsAndFamily(int function)
{
    return function == KHradlo::kAnd || function == KHradlo::kNand;
}

bool IsBufferFamily(int function)
{
    return function == KHradlo::kBuffer || function == KHradlo::kInverter;
}

PreviewShape Line(int x1, int y1, int x2, int y2)
{
    return {PreviewShape::Line, {Point(x1, y1), Point(x2, y2)}, Rect(), QString()};
}

// The two points give directions from the box's centre and need not lie on the curve. Swapping
// them draws the rest of the ellipse instead.
PreviewShape Arc(const Rect& box, Point from, Point to)
{
    return {PreviewShape::Arc, {from, to}, box, QString()};
}

PreviewShape Ellipse(const Rect& box)
{
    return {PreviewShape::Ellipse, {}, box, QString()};
}

void AddBody(std::vector<PreviewShape>& shapes, const GatePreviewState& state)
{
    const int f = state.function;
    // The negated gate of each pair has the odd value. With no function chosen the value is -1,
    // and -1 % 2 is -1, so that does not count as negated.
    const bool negated = f % 2 == 1;
    if (state.rectangle) {
        shapes.push_back({PreviewShape::Rectangle, {}, Rect(-14, -28, 14, 28), QString()});
        shapes.push_back(Line(14, 0, 20, 0));
        // The rectangle shows negation as a slanted stroke to the output's end, not as a circle.
        if (negated)
            shapes.push_back(Line(14, -4, 20, 0));
        // The point is where the text starts; the box only clips it, one pixel inside the left and
        // right outline.
        shapes.push_back({PreviewShape::Text, {Point(-10, -24)}, Rect(-13, -24, 13, 0), KHradlo::FunctionText(f)});
        return;
    }
    switch (f) {
    case KHradlo::kAnd:
    case KHradlo::kNand:
        // Left open on the right, where the arc closes it: from straight below the arc's centre
        // (14, 0.5) counter-clockwise through the right side to straight above it.
        shapes.push_back({PreviewShape::Polyline, {Point(14, 14), Point(-14, 14), Point(-14, -14), Point(14, -14)},
                          Rect(), QString()});
        shapes.push_back(Arc(Rect(0, -13, 28, 14), Point(14, 14), Point(14, -13)));
        if (negated)
            shapes.push_back(Ellipse(Rect(28, -2, 33, 3)));
        break;
    case KHradlo::kOr:
    case KHradlo::kNor:
        shapes.push_back(Line(-14, 14, 8, 14));
        shapes.push_back(Line(-14, -14, 8, -14));
        // The back curves into the body: the box's last column is x = -10, reached at y = 0. This
        // is why serried inputs start at -11 or -12 here and not at -14.
        shapes.push_back(Arc(Rect(-71, -30, -9, 30), Point(-14, 14), Point(-14, -14)));
        // The upper and lower edges meet at the tip (33, 0). Since arcs run counter-clockwise, the
        // upper one starts at the tip and the lower one ends there.
        shapes.push_back(Arc(Rect(-55, -16, 35, 42), Point(33, 0), Point(8, -16)));
        shapes.push_back(Arc(Rect(-55, -41, 35, 17), Point(8, 16), Point(33, 0)));
        if (negated)
            shapes.push_back(Ellipse(Rect(31, -2, 36, 3)));
        break;
    case KHradlo::kBuffer:
    case KHradlo::kInverter:
        // The first point is repeated because a polyline is not closed by itself.
        shapes.push_back({PreviewShape::Polyline, {Point(-14, 14), Point(-14, -14), Point(10, 0), Point(-14, 14)},
                          Rect(), QString()});
        if (negated)
            shapes.push_back(Ellipse(Rect(10, -2, 15, 3)));
        break;
    case KHradlo::kExclusiveOr:
    case KHradlo::kExclusiveNor:
        // The OR body moved 5 to the right (8 becomes 13, the tip 33 becomes 38), plus a second
        // back left at the OR's own place. The inputs meet that second back, so both types share
        // the same input x values.
        shapes.push_back(Line(-9, 14, 13, 14));
        shapes.push_back(Line(-9, -14, 13, -14));
        shapes.push_back(Arc(Rect(-66, -30, -4, 30), Point(-9, 14), Point(-9, -14)));
        shapes.push_back(Arc(Rect(-50, -16, 40, 42), Point(38, 0), Point(13, -16)));
        shapes.push_back(Arc(Rect(-50, -41, 40, 17), Point(13, 16), Point(38, 0)));
        shapes.push_back(Arc(Rect(-71, -30, -9, 30), Point(-14, 14), Point(-14, -14)));
        if (negated)
            shapes.push_back(Ellipse(Rect(36, -2, 41, 3)));
        break;
    default: break;
    }
}

// For example, Rect(28, -2, 33, 3) gives a 4 by 4 outline at (28, -2), which covers the pixels
// 28..32 and -2..2.
QRectF OutlineOf(const Rect& box)
{
    // GDI's outline covers left..right-1; a one-pixel painter outline covers x..x+width.
    return QRectF(box.left, box.top, box.right - box.left - 1, box.bottom - box.top - 1);
}

} // namespace

std::vector<InputMark> inputMarks(const GatePreviewState& state)
{
    std::vector<InputMark> marks;
    const int n = state.inputCount;
    if (n < 1 || n > kMaxInputs)
        return marks;
    // A rectangle has a straight back and takes the normal spacing even when the serried layout is
    // chosen.
    const bool serried = state.serried && !state.rectangle;
    if (serried && IsBufferFamily(state.function))
        return marks;
    const std::vector<int>& ys = serried ? kSerriedY[n - 1] : kNormalY[n - 1];
    for (int i = 0; i < n; ++i) {
        const int y = ys[i];
        int x = -14;
        // From five inputs on, x follows from the distance to the middle: the five rows 10, 5, 0,
        // -5, -10 get -12, -11, -11, -11, -12.
        if (serried && !IsAndFamily(state.function))
            x = n <= 4 ? kCurvedBackX[n - 1][i] : (std::abs(y) <= 5 ? -11 : -12);
        // Five or more serried inputs are too close for circles.
        if (serried && n > 4)
            marks.push_back({Point(x, y), false, -18});
        else if (state.inverted[i])
            marks.push_back({Point(x, y), true, x});
        else
            marks.push_back({Point(x, y), false, x - 4});
    }
    return marks;
}

std::vector<PreviewShape> GatePreviewShapes(const GatePreviewState& state)
{
    std::vector<PreviewShape> shapes;
    AddBody(shapes, state);
    // Normal inputs can lie beyond the body's ±14, so the back is lengthened to ±24 for them to
    // meet. A buffer or inverter has its single input at y = 0 and needs none.
    if (!state.serried && !IsBufferFamily(state.function)) {
        shapes.push_back(Line(-14, -14, -14, -24));
        shapes.push_back(Line(-14, 14, -14, 24));
    }
    for (const InputMark& mark : inputMarks(state)) {
        const int x = mark.at.x;
        const int y = mark.at.y;
        shapes.push_back(mark.circle ? Ellipse(Rect(x - 4, y - 2, x, y + 2)) : Line(x, y, mark.endX, y));
    }
    return shapes;
}

void gdiArc(QPainter& painter, const Rect& box, Point from, Point to)
{
    // The rays leave the centre of GDI's box; the curve is drawn on the outline the box's pixels give.
    const QRectF rays(box.left, box.top, box.right - box.left, box.bottom - box.top);
    // The angles come from the full box, the curve from the outline one pixel smaller. For Rect(0,
    // -13, 28, 14) the rays leave (14, 0.5), so a ray to (14, 14) points exactly down; the
    // outline's centre (13.5, 0) would tilt it.
    const ArcSpan span = ArcSpanFor(rays, QPointF(from.x, from.y), QPointF(to.x, to.y));
    const QRectF outline = OutlineOf(box);
    QPainterPath path;
    // Without this move, arcTo() would first draw a line from the path's origin to the start of
    // the arc.
    path.arcMoveTo(outline, span.startDeg);
    path.arcTo(outline, span.startDeg, span.sweepDeg);
    painter.drawPath(path);
}

void PaintGatePreview(QPainter& painter, Point centre, const GatePreviewState& state)
{
    painter.save();
    painter.translate(centre.x, centre.y);
    for (const PreviewShape& shape : GatePreviewShapes(state)) {
        switch (shape.kind) {
        case PreviewShape::Line: painter.drawLine(shape.points[0].x, shape.points[0].y, shape.points[1].x, shape.points[1].y); break;
        case PreviewShape::Polyline: {
            QPolygon polygon;
            for (const Point& p : shape.points)
                polygon << QPoint(p.x, p.y);
            painter.drawPolyline(polygon);
            break;
        }
        case PreviewShape::Arc: gdiArc(painter, shape.box, shape.points[0], shape.points[1]); break;
        case PreviewShape::Ellipse: painter.drawEllipse(OutlineOf(shape.box)); break;
        case PreviewShape::Rectangle: painter.drawRect(OutlineOf(shape.box)); break;
        case PreviewShape::Text: {
            const Rect& clip = shape.box;
            // The inner save and restore confine the clip to the text; the input marks come later
            // in the list and lie outside it.
            painter.save();
            painter.setClipRect(QRect(clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top));
            const QPoint at(shape.points[0].x, shape.points[0].y);
            painter.drawText(QRect(at, QSize(clip.right - at.x(), clip.bottom - at.y())), Qt::AlignLeft | Qt::AlignTop,
                             shape.text);
            painter.restore();
            break;
        }
        }
    }
    painter.restore();
}
