#pragma once

// What the library document asks of each view that shows its item. It stands with the document, which
// includes nothing of the view layer.
class ITovalisView {
public:
    virtual ~ITovalisView() = default;

    // Forgets every element of the item that the view points to (its selection, the hovered element) and
    // makes the shared bars forget theirs: the item is about to be replaced, emptied or closed, or one of
    // its elements deleted.
    virtual void dropItemReferences() = 0;
};
