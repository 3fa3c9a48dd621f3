#pragma once

#include "platform/geometry/Geometry.h"

#include <QString>

#include <array>
#include <vector>

class QPainter;

// The gate dialog's preview: the gate as the dialog's controls stand, at a small fixed scale in device
// pixels about the preview's centre (y down), not through the symbol's transform. The geometry is pure,
// so it can be checked without painting.

struct GatePreviewState {
    int function = 0;  // 0..7, the gate types; anything else draws no body
    bool rectangle = false;
    bool serried = false;
    int inputCount = 2;  // 1..8; anything else draws no inputs
    std::array<bool, 8> inverted{};
};

// Where an input is marked: a circle in (x - 4, y - 2)-(x, y + 2) for an inverted input, else a line
// from (x, y) to (endX, y).
struct InputMark {
    Point at;
    bool circle = false;
    int endX = 0;

    bool operator==(const InputMark&) const = default;
};

std::vector<InputMark> inputMarks(const GatePreviewState& state);

// One drawing call of the preview in GDI's terms: boxes exclude their right and bottom edge; an arc runs
// counter-clockwise from the ray through its first point to the ray through its second.
struct PreviewShape {
    enum Kind { Line, Polyline, Arc, Ellipse, Rectangle, Text };
    Kind kind = Line;
    std::vector<Point> points;
    Rect box;  // Arc, Ellipse, Rectangle; the clip of Text
    QString text;

    bool operator==(const PreviewShape&) const = default;
};

// Body, input extensions and input marks, in drawing order.
std::vector<PreviewShape> GatePreviewShapes(const GatePreviewState& state);

// The GDI arc on a painter: the ellipse inscribed in the box (right and bottom excluded), counter-
// clockwise from the ray from its centre through `from` to the ray through `to`; the same ray twice is
// the whole ellipse.
void gdiArc(QPainter& painter, const Rect& box, Point from, Point to);

// The shapes with the painter's pen, boxes filled with its brush, each moved by the centre.
void PaintGatePreview(QPainter& painter, Point centre, const GatePreviewState& state);
