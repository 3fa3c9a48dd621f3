#pragma once

#include "platform/geometry/Geometry.h"

class CDrawDoc;
class CDrawView;

// The generated drawing of the object count (DrawingGenerator over the shipped library), made once per
// count and kept for the program's life; a drawing that cannot be generated ends the program.
CDrawDoc& GeneratedDrawing(int objectCount);

// A shown view of the client size on the drawing at its stored zoom, centred on the middle of the sheet.
void ShowCentred(CDrawView& view, CDrawDoc& doc, Size client);
