#pragma once

#include <cstdint>

// The codes that classify a draw object. They are plain enums so that they compare with the int fields
// of CDrawObj and with values read from text.

// What class of object it is; each class's constructor sets it.
enum ObjectKind : int32_t {
    kKindNone = 0,  // the base constructors set no kind
    kKindBox = 1,   // rectangle, rounded rectangle, ellipse, line, chord, pie, arc
    // Polygons, polylines and Bezier curves. The value is ours: the program tests kinds against 5, 6, 7,
    // 9 and 10 (texts re-measured, symbols listed, wires and junctions connected, pictures released), so
    // poly shapes must carry none of those, nor the box shapes' 1.
    kKindPoly = 4,
    kKindText = 5,
    kKindSymbol = 6,  // also gates, integrated circuits and transformers
    kKindWire = 7,
    kKindJunction = 9,
    kKindPicture = 10,
};

// The shape number of box and poly shapes; texts carry kShapeText.
enum ObjectShape : int32_t {
    kShapeNone = -1,  // the base constructors set no shape
    kShapeRectangle = 0,
    kShapeRoundRect = 1,
    kShapeEllipse = 2,
    kShapeLine = 3,
    kShapePolygon = 4,
    kShapePolyline = 5,
    kShapeBezier = 6,
    kShapeChord = 7,
    kShapePie = 8,
    kShapeArc = 9,
    kShapeWire = 10,
    kShapeText = 11,
};

enum TextKind : int32_t {
    kTextKindLettering = 0,
    kTextKindText = 1,
    kTextKindTypeLabel = 2,
    kTextKindValueLabel = 3,
};

// Type and value labels belong to a symbol, which writes them inside its own record.
constexpr bool IsLabelKind(int textKind)
{
    return textKind == kTextKindTypeLabel || textKind == kTextKindValueLabel;
}

// A rotation in 45-degree steps 0..7: 0, 45, 90, 135, 180, -135, -90 and -45 degrees.
using Turns = int32_t;

// How DrawTracker draws an object: kTrackerNormal clears the selection flag, the other two draw the handles.
enum TrackerState : int32_t {
    kTrackerNormal = 0,
    kTrackerSelected = 1,
    kTrackerActive = 2,
};

// The cursor a handle shows; the view turns it into a cursor of the window system.
enum class HandleCursor {
    SizeNwse,  // top-left / bottom-right diagonal
    SizeNs,
    SizeNesw,  // top-right / bottom-left diagonal
    SizeWe,
    SizeAll,
    Arrow,
};
