#pragma once

#include <QString>

class CTovalisDoc;
class KGEAncestor;
class KIcDescription;

// What a library window's canvas asks of Tovalis's main frame: its zoom box, its first status pane and
// the two property bars that every library window shares. The application installs its frame with
// CTovalisView::SetMainFrame; without one (tests, a canvas shown on its own) the canvas asks nothing.
class ITovalisFrame {
public:
    virtual ~ITovalisFrame() = default;

    // Selects the zoom box's entry of the percentage (the whole number, not a prefix); a percentage that
    // the box does not list changes nothing. Never zooms a view by itself.
    virtual void SetZoom(int zoom) = 0;
    // Selects the next (ZoomIn) or the previous (ZoomOut) entry, the first or last when none is selected,
    // and returns its percentage; 0, and nothing changes, when the selection is already at that end.
    virtual int ZoomIn() = 0;
    virtual int ZoomOut() = 0;
    // The percentage of the selected entry; 0 when none is selected.
    virtual int GetCurZoom() const = 0;

    // The first status pane shows the text as given, repainted at once.
    virtual void SetStatusText(const QString& text) = 0;

    // Shows or hides the part's and the IC description's property bar, without a delayed layout.
    virtual void ShowPropsBar(bool show) = 0;
    virtual void ShowIcPropsBar(bool show) = 0;

    // The part property bar shows the rows of the element, an element of the document's part (the one
    // selected element); an edit there changes the element, marks the document modified and repaints its
    // views. The bar points at both until the next call or dropItemReferences, so a caller that deletes
    // the element lets go first. A null element (or document) empties the bar.
    virtual void ShowElementProperties(KGEAncestor* element, CTovalisDoc* owner) = 0;

    // The IC property bar shows the fields of the description, the IC of the document, and writes every
    // edit into it at once, marking the document modified and repainting its views. It points at both
    // until the next call or dropItemReferences; null (either) leaves it editing nothing.
    virtual void ShowIcProperties(KIcDescription* ic, CTovalisDoc* owner) = 0;

    // The menus' and the toolbar's commands are asked for their state again, soon and once: something
    // their enabling depends on has changed.
    virtual void UpdateActions() = 0;

    // Runs the command through the active library window's chain of targets, as its menu item would.
    virtual void RunCommand(int id) = 0;

    // The shared bars let go of every element and description of the document that they show: its item
    // is about to be replaced, emptied or closed, or its window closes. What they show of another
    // document stays.
    virtual void dropItemReferences(const CTovalisDoc* owner) = 0;
};
