#pragma once

#include "editor/document/ObjectTypes.h"
#include "platform/geometry/Geometry.h"

class CDrawObj;
class CDrawTool;
class CDrawView;
class CSelectTool;

// What the text and symbol tools do alike with the object they made, which floats under the mouse in
// one view, carried by a select tool in move mode, until a click drops it.
namespace floating {

// The object floats from the snapped document point on: the view takes the capture and selects only it.
void Start(CDrawObj& object, CDrawView& view, CSelectTool& carrier, Point point);
// A move over the view: the tool cancels when the mouse left over the left or top edge, else the
// carrier moves the object.
void Follow(CDrawTool& tool, CSelectTool& carrier, CDrawView& view, unsigned flags, Point point);
// Turned to the turns, repainted in every view of its document.
void Turn(CDrawObj& object, Turns turns);
// Removed from its own document (a symbol with its labels), repainted where it was; the view it floated
// in, when still there, lets go of the capture.
void Remove(CDrawObj& object, CDrawView* view);

} // namespace floating
