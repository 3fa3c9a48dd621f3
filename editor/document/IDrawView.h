#pragma once

#include "platform/geometry/Geometry.h"

class CDrawObj;

// What the document model asks of a sheet view. The sheet view implements it; the model reaches its
// views only through this and the framework's update hints, and includes nothing of the view layer.
class IDrawView {
public:
    // The update hints the document sends its views through UpdateAllViews, the one list of them.
    // Everything is repainted.
    static constexpr int kHintAll = 0;
    // The hint's object is repainted, with room for its handles.
    static constexpr int kHintObject = 1;
    // The selection is repainted.
    static constexpr int kHintSelection = 2;
    // Sent before a snapshot replaces every object: views drop their selection and pointers, no repaint.
    static constexpr int kHintEmptySelection = 3;

    virtual ~IDrawView() = default;

    // The drawing's size changed (page size, pages across and down).
    virtual void SetDrawingSize(Size size) = 0;
    // The object is about to be deleted: the view forgets it (selection, hover, tool pointers).
    virtual void RemoveFromSelection(CDrawObj* object) = 0;
    // Document units to the view's client pixels and back, at the view's zoom and scroll position.
    virtual Point DocToClient(Point point) const = 0;
    virtual Point ClientToDoc(Point point) const = 0;
    // Asked of every object the document paints, so it must not search the selection list. A view
    // without a selection has none selected.
    virtual bool IsSelected(const CDrawObj* object) const;
    // Whether the view is the active one of its frame (only it shows selection handles).
    virtual bool IsActive() const;
};

inline bool IDrawView::IsSelected(const CDrawObj*) const
{
    return false;
}

inline bool IDrawView::IsActive() const
{
    return false;
}
