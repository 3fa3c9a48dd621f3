#pragma once

#include <QString>

class CDrawView;

// The font toolbar as the sheet view sees it: it shows the font of the view's selection and holds what
// the user chose. Sizes are in tenths of a point; the bold, italic and underline states are 0 off, 1 on
// and 2 mixed.
class IFontToolBar {
public:
    virtual ~IFontToolBar() = default;

    // A size of 0, a state of 2 and an empty face show a selection whose fonts differ there; present
    // says whether some selected object has a font at all.
    virtual void ShowFont(int size, int bold, int italic, int underline, const QString& face, bool present) = 0;
    // The face box's selected entry; empty when none (or the empty entry) is selected.
    virtual QString GetFaceName() const = 0;
    // The size box's choice, or with fromEditField the text typed into it; 0 when it is no size.
    virtual int GetFontSize(bool fromEditField) const = 0;
    virtual int GetBoldState() const = 0;
    virtual int GetItalicState() const = 0;
    virtual int GetUnderlineState() const = 0;
    virtual bool HasFont() const = 0;
};

// The value a bold, italic or underline button sets: on unless the state shown is on, so from off or
// mixed it switches on.
constexpr bool ToggleValue(int state) { return state != 1; }

// What a sheet view asks of the program's main frame: its zoom box, its font toolbar and the position
// pane. The application installs its frame with CDrawView::SetMainFrameLink; without one (tests, a view
// shown on its own) the view asks nothing. A frame without a zoom box or font toolbar keeps the defaults.
class IMainFrameLink {
public:
    virtual ~IMainFrameLink() = default;

    // The zoom box shows the zoom of the active view, in percent.
    virtual void SetZoom(int zoom) = 0;
    // The mouse position in document units (0.1 mm).
    virtual void SetStatusPosition(int x, int y) = 0;

    // The zoom box's selected entry in percent; 0 when none is selected.
    virtual int GetCurZoom() const { return 0; }
    // Whether an entry lies above or below the zoom shown.
    virtual bool CanZoomIn() const { return false; }
    virtual bool CanZoomOut() const { return false; }
    // Selects the next entry above or below; its percentage, or 0 when there is none.
    virtual int ZoomIn() { return 0; }
    virtual int ZoomOut() { return 0; }

    virtual IFontToolBar* GetFontToolBar() { return nullptr; }
};
