#pragma once

class CDrawView;

// What a sheet view asks of the program's main frame: its zoom box, its font toolbar and the position
// pane. The application
// installs its frame with CDrawView::SetMainFrameLink; without one (tests, a view shown on its own) the
// view asks nothing.
class IMainFrameLink {
public:
    virtual ~IMainFrameLink() = default;

    // The zoom box shows the zoom of the active view, in percent.
    virtual void SetZoom(int zoom) = 0;
    // The font toolbar follows the font of the view's selection.
    virtual void UpdateFontToolBar(CDrawView& view) = 0;
    // The mouse position in document units (0.1 mm).
    virtual void SetStatusPosition(int x, int y) = 0;
};
