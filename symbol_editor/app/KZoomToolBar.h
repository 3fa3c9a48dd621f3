#pragma once

#include "platform/widgets/ZoomBox.h"

#include <QPointer>
#include <QStringList>
#include <QToolBar>

class MainFrame;

// Tovalis's toolbar: toolbar 128 of the resource tables with the zoom box in its slot between Zoom In
// and Zoom Out. The box lists " 100%", " 200%", " 400%", " 800%" and "1000%". Only the user's choice in
// it reaches the active view (as the zoom-box command); a zoom selected by code zooms nothing.
class KZoomToolBar {
public:
    static QStringList Entries();

    // False when the toolbar or its zoom-box slot could not be made.
    bool Create(MainFrame& frame);

    QToolBar* GetToolBar() const { return m_toolBar; }
    ZoomBox* GetZoomBox() const { return m_zoomBox; }

    // Selects the entry of exactly this percentage; one the box does not list changes nothing.
    void SetZoom(int percent);
    // The next (previous) entry, the first (last) when none is selected; its percentage, or 0 with
    // nothing changed when the selection is at that end already.
    int ZoomIn();
    int ZoomOut();
    // The selected entry's percentage; 0 when none is selected.
    int GetCurZoom() const;

private:
    int Select(int index);

    QPointer<QToolBar> m_toolBar;
    QPointer<ZoomBox> m_zoomBox;
};
