#pragma once

#include "editor/view/IMainFrameLink.h"
#include "platform/framework/MainFrame.h"
#include "platform/geometry/Geometry.h"
#include "platform/widgets/ZoomBox.h"

#include <memory>

class CDrawView;
class KFontToolBar;
class KElemsView;
class KFavView;
class QDockWidget;
class QTabWidget;

// The editor's MDI main window: the status bar, the main toolbar with the zoom box, the graphics
// toolbar, the places of the font toolbar and of the tabbed side bar, translated prompts and tooltips,
// the bar menu, the automatic save (every minute) and auto-scroll (every 50 ms) timers, and help.
class CMainFrame : public MainFrame, public IMainFrameLink {
public:
    static constexpr int kAutoSaveTimer = 1181;
    static constexpr int kAutoScrollTimer = 1182;
    static constexpr int kAutoSaveIntervalMs = 60000;
    static constexpr int kAutoScrollIntervalMs = 50;
    // The band along the window's edges in which the cursor scrolls the active view, in pixels.
    static constexpr int kAutoScrollBand = 15;
    static constexpr int kAutoScrollLines = 3;
    // What the side bar adds to its client width: Layout/leftSizingBarWidth is the client width plus
    // this, and the bar is made that wide less this.
    static constexpr int kSideBarEdge = 6;
    enum AutoScrollDirection { kScrollNone = 0, kScrollLeft = 1, kScrollUp = 2, kScrollRight = 3, kScrollDown = 4 };

    CMainFrame();
    ~CMainFrame() override;

    // Menus, accelerators, bars, the zoom box and the timers; false when a bar could not be made.
    bool Create();

    // The zoom box. SetZoom selects the first entry that begins with the percentage (a blank in front
    // of one- and two-digit values); a percentage that no entry begins with is shown as text.
    void SetZoom(int percent) override;
    // From the zoom shown to the next entry above or below it.
    bool CanZoomIn() const override;
    bool CanZoomOut() const override;
    // The percentage of the entry stepped to; 0 when the step is not possible.
    int ZoomIn() override;
    int ZoomOut() override;
    // The selected entry's percentage; 0 when none is selected (also while a zoom is shown as text).
    int GetCurZoom() const override;
    ZoomBox* GetZoomBox() const { return m_zoomBox; }
    // What the box shows: the selected entry, or the zoom shown as text.
    QString GetZoomBoxText() const;

    // The face and size boxes and the state of the font toolbar, whose choices go to the active view.
    IFontToolBar* GetFontToolBar() override;
    KFontToolBar* GetKFontToolBar() const { return m_fontToolBar.get(); }

    // Pane 0 and the position pane ("x=12.5  y=3.0" in millimetres of document units).
    void SetStatusText(const QString& text);
    void SetStatusPosition(int x, int y) override;

    // Caption: the frame title, " - " and the active drawing's path; with the drawing's window maximised,
    // the frame title and the MDI area's " - [caption of the drawing's window]".
    void OnUpdateFrameTitle(bool addToTitle) override;

    // The minute tick: after Control/AutoSaveInt minutes every open drawing gets the autosave command.
    // An interval of 0 stops the count, whatever is open; a tick during an autosave does nothing. While
    // a dialog is open the minutes count on and the save waits for the first tick after it.
    void AutoSaveTick();
    int GetAutoSaveMinutes() const { return m_autoSaveMinutes; }
    // The 50 ms tick: scrolls the active view three lines toward the edge of this window that the pointer
    // is near or beyond, while Control/UseAutoScroll is on, this window is the active one and no modal
    // dialog or popup is open. Returns the direction scrolled.
    AutoScrollDirection AutoScrollTick();
    // The first of left, up, right, down whose band (the window shrunk by kAutoScrollBand) the cursor is
    // on or beyond.
    static AutoScrollDirection GetAutoScrollDirection(const Rect& window, Point cursor);

    QDockWidget* GetSideBar() const { return m_sideBar; }
    QTabWidget* GetSideBarTabs() const { return m_sideBarTabs; }
    // The library pane (tab 0) and the favourites pane (tab 1) of the side bar.
    KElemsView* GetElemsView() const { return m_elemsView; }
    KFavView* GetFavView() const { return m_favView; }
    // The library pane empties and fills its trees from the library folder.
    void ReloadSymbolTrees();

    // The bar menu over any bar: the four bar toggles.
    QMenu* createPopupMenu() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void OnTimer(int id) override;

private:
    bool CreateZoomBox();
    // The first entry above and the last entry below the zoom shown; -1 when there is none.
    int GetEntryAbove() const;
    int GetEntryBelow() const;
    int SelectEntry(int index);
    void CreateSideBar();
    void AddBarToggle(int commandId, int barId);
    bool CreateFontToolBar();
    CDrawView* GetActiveDrawView() const;
    void OnHelpIndex();

    ZoomBox* m_zoomBox = nullptr;
    std::unique_ptr<KFontToolBar> m_fontToolBar;
    // The zoom the box shows, whether an entry or text.
    int m_shownZoom = 0;
    QDockWidget* m_sideBar = nullptr;
    QTabWidget* m_sideBarTabs = nullptr;
    KElemsView* m_elemsView = nullptr;
    KFavView* m_favView = nullptr;
    int m_autoSaveMinutes = 0;
    bool m_inAutoSave = false;
};
