#pragma once

#include "common/KGEAncestor.h"
#include "common/KGraphElement.h"
#include "platform/framework/CommandTarget.h"
#include "platform/framework/ScrollView.h"
#include "platform/geometry/Color.h"
#include "platform/geometry/Geometry.h"
#include "symbol_editor/document/ITovalisView.h"

#include <QString>
#include <QStringList>

#include <span>
#include <vector>

class CTovalisDoc;
class KPartDescription;
class ITovalisFrame;
class QPrinter;

// The zooms the animated zoom from one percentage to another paints, in order: with n = 50 at first and
// one less each step, every step moves by (to - zoom) / n, truncated toward zero, so the last step takes
// the whole remainder and the list ends at exactly `to`; a step that moves nothing paints nothing. Empty
// when the two are equal.
std::vector<int> zoomSteps(int from, int to);

// A command that inserts a graphic element: its id, the element's kind and its starting points about the
// part's centre.
struct ShapeCommand {
    int id;
    int kind;
    KGraphElement::Points points;
};
// The eleven shape commands, in the order of the Insert menu's table.
std::span<const ShapeCommand> shapeCommands();

// The catalogue's grid on a page of printer pixels: bands of 100 pixels at the top and the bottom, and as
// many whole cells of 700 × 700 across and down as fit, at least one each (a page too small for a cell
// clips it), the grid centred across and down between the bands.
struct CatalogueLayout {
    int columns = 1;
    int rows = 1;
    int leftMargin = 0;
    int topMargin = 0;
    int CellsPerPage() const { return columns * rows; }
};
CatalogueLayout catalogueLayout(int width, int height);
// The pages that many parts take; none for none.
int cataloguePageCount(int parts, const CatalogueLayout& layout);

// The canvas of a library window: a square of canvas units (0.1 mm, y down) centred on the origin, on
// which the document's part is drawn over its grid with its hovered and selected elements. It maps the
// canvas anisotropically at its zoom (window extent 20000 / zoom over a viewport extent of 100, so 200 %
// is one pixel a unit), centres a canvas smaller than the window, zooms in painted steps, tells its
// rulers, and shows or hides the main frame's property bars by the kind of item loaded.
//
// With a part loaded the mouse and the keys edit it (TovalisViewEdit.cpp): pointing at an element hovers it,
// a click selects it, a press on empty canvas starts a band, a drag moves the selection or one handle of the
// single selected element, and the arrow keys move the selection by one unit. An IC description is drawn
// centred without the grid, and the mouse and the keys edit nothing of it: the IC property bar does. The editing commands (TovalisViewCommands.cpp) insert, copy and paste through the view's
// own buffer, reorder, rotate and remove elements; their enabling is IsCommandEnabled's, and updateActions()
// tells the frame after every change that it depends on.
class CTovalisView : public ScrollView, public CommandTarget, public ITovalisView {
public:
    static constexpr int kMinZoom = 100;
    static constexpr int kMaxZoom = 1000;
    static constexpr int kGridStep = 50;
    static constexpr int kRulerUnitsPerInch = 254;
    static constexpr ColorRef kAxisColor = Rgb(200, 200, 200);
    static constexpr ColorRef kGridColor = Rgb(220, 220, 255);
    static constexpr ColorRef kBandColor = Rgb(255, 255, 0);
    static constexpr ColorRef kCanvasColor = Rgb(255, 255, 255);

    // Edit modes.
    static constexpr int kModeNothing = 0;
    static constexpr int kModePart = 2;
    static constexpr int kModeSelection = 3;
    static constexpr int kModeIc = 4;
    // Mouse modes.
    static constexpr int kMouseIdle = 0;
    static constexpr int kMouseBand = 1;
    static constexpr int kMouseMoving = 2;
    static constexpr int kMouseHandle = 3;

    explicit CTovalisView(QWidget* parent = nullptr);
    // Saves the settings and lets go of the item's elements, the shared bars' included.
    ~CTovalisView() override;

    // The application's main frame; null (the default) when there is none. The frame uninstalls itself
    // before it is destroyed.
    static void SetMainFrame(ITovalisFrame* frame);
    static ITovalisFrame* GetMainFrame();

    CTovalisDoc* GetDocument() const;

    // Screen only: the anisotropic mapping of the zoom, the canvas point -origin at the viewport origin,
    // and a canvas smaller than the client area centred in it. On paper nothing is done.
    void OnPrepareDC(DeviceContext* dc, bool printing) override;
    // White, then with a part the band, the grid, the part, the hovered element and the selection.
    void OnDraw(DeviceContext* dc) override;
    void OnInitialUpdate() override;
    void OnUpdate(View* sender, int hint, ObjectBase* hintObject) override;

    // Conversions through a client device context prepared for the screen.
    Point CanvasToClient(Point point) const;
    // Normalised.
    Rect CanvasToClient(const Rect& rect) const;
    Point ClientToCanvas(Point point) const;
    Point GetClientCenterInCanvas() const;
    // Scrolls the point to the middle of the window, as far as the scroll range allows.
    void CenterOn(Point point);
    void UpdateRulers();

    // 0 nothing loaded (both property bars hidden, nothing else changes), 1 a part, 2 an IC description;
    // for every kind but 0 the zoom box follows, and the canvas gets its scroll sizes and is centred.
    void SetEditMode(int itemKind);
    // Zooms in painted steps (zoomSteps) to the zoom box's value, keeping the canvas point at the middle
    // of the window there; a value outside kMinZoom..kMaxZoom is ignored. The zoom is kept as the zoom of
    // the kind of item shown.
    void OnZoom();

    // PdEditor: ShowOutletNumbers, ZoomIc and ZoomPd (50..1000, else their defaults) and ViewSize (the
    // half extent in hundreds of units, brought into 1..100).
    void LoadSettings();
    void SaveSettings() const;

    void dropItemReferences() override;
    // The IC property bar edits the document's IC description (nothing without one).
    void ShowIcProperties();

    // Selection. With an element: a single selection is replaced unless `add` (Ctrl), a larger one grows;
    // with null the selection is emptied. The property bar shows the one selected element, else nothing.
    void SelectElement(KGEAncestor* element, bool add);
    // Makes the selection the active thing (edit mode 3) and appends the element unless it is in already.
    void AddToSelection(KGEAncestor* element);
    // The graphic elements, then the texts, of the part that touch the band, in drawing order.
    void SelectInBand();
    // Moves the selection by the offset; nothing, not even the modified flag, when it is (0, 0).
    void MoveSelection(int dx, int dy);
    // Moves the selection by the offset and repaints; the document is modified when anything moved.
    void NudgeSelection(int dx, int dy);

    // Commands.
    void InsertShape(int kind, const KGraphElement::Points& points);
    void InsertText();
    void OnEditCopy();
    void OnEditPaste();
    // Appends the elements of the copy buffer to the part; false (logged) without a part or for a buffer
    // whose records are damaged (what was read before the damage stays).
    bool PastePartText();
    // The IC description takes the fields of the copy buffer and the IC property bar shows them; false
    // without an IC description or with an empty buffer, which change nothing.
    bool PasteIcText();
    void OnMoveMoreBack();
    void OnMoveMoreFront();
    void OnRotate();
    void OnRemoveGraf();
    void OnRemoveActive();
    // Catalogue printing (TovalisViewPrint.cpp). The print list: every part file of every group at every
    // depth, relative to the library folder, each group's parts before those of the groups below it.
    static constexpr int kPrintCell = 700;
    static constexpr int kPrintBand = 100;
    void FillPdList();
    const QStringList& GetPrintList() const { return m_printList; }
    // Lists the parts (saying "ids_preparing_report" in the status pane) and runs the print dialog unless
    // the job is a preview or direct; the job's pages are those of the printer it ends with. False for a
    // library without parts.
    bool OnPreparePrinting(PrintInfo& info) override;
    // One page of the catalogue: the cells with each part's name, type and number and its drawing at 250
    // units an inch, the library folder above the grid and the page number below it.
    void OnPrint(DeviceContext* dc, const PrintInfo& info) override;
    // Print (with the dialog, or direct), Print Preview: on the application's printer, with outlets not
    // drawn until they end.
    void OnFilePrint(bool direct);
    void OnFilePrintPreview();

    // The one enabling rule of the view's editing commands.
    bool IsCommandEnabled(int id) const;
    // The frame asks the commands their state again.
    void updateActions();

    int GetZoom() const { return m_zoom; }
    int GetZoomPd() const { return m_zoomPd; }
    int GetZoomIc() const { return m_zoomIc; }
    int GetHalfExtent() const { return m_halfExtent; }
    int GetEditMode() const { return m_editMode; }
    int GetClipKind() const { return m_clipKind; }
    const QString& GetCopyBuffer() const { return m_copyBuffer; }
    int GetMouseMode() const { return m_mouseMode; }
    int GetHandleNumber() const { return m_handleNumber; }
    bool GetShowOutletNumbers() const { return m_showOutletNumbers; }
    Rect GetCanvasRect() const { return Rect(-m_halfExtent, -m_halfExtent, m_halfExtent, m_halfExtent); }

    const std::vector<KGEAncestor*>& GetSelection() const { return m_selection; }
    KGEAncestor* GetHovered() const { return m_hovered; }

protected:
    void OnScroll(Size scrolledBy) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

    // The painting of the grid within the canvas: the axes, then the lines every grid step, none on the
    // canvas border.
    void DrawGrid(DeviceContext* dc) const;
    // Scroll sizes of the canvas at the zoom in pixels, with `margin` pixels more in each direction.
    void SetCanvasScrollSizes(int margin);

    // Mouse editing works on these: the selected elements in selection order and the element under the
    // pointer, all of the document's part; the view owns none of them.
    std::vector<KGEAncestor*> m_selection;
    KGEAncestor* m_hovered = nullptr;
    int m_mouseMode = kMouseIdle;
    int m_handleNumber = 0;
    Point m_lastPoint;
    Point m_bandStart;
    Rect m_band;

private:
    void AddEditCommands();
    void AddPrintCommands();
    KPartDescription* GetPart() const;
    // The property bar shows the one selected element, or nothing for any other selection.
    void ShowSelectionProperties();
    void Hover(Point point);
    void MoveOrderStep(bool front);

    // The catalogue's pages on the printer's page (on 2100 × 2970 pixels when it has none).
    int CataloguePages(const QPrinter& printer) const;
    void PrintHeader(DeviceContext& dc, int x, int y) const;
    void PrintFooter(DeviceContext& dc, int width, int y, int page) const;

    void ZoomInCommand();
    void ZoomOutCommand();
    void ToggleOutletNumbers();

    // The group path of the library bar, relative to the library folder, "\" between folders.
    QString m_groupPath;
    int m_zoom = 800;
    // The catalogue printing: entries, the cell size in printer pixels and the next entry (from 1).
    int m_printCount = 0;
    Size m_printCell{700, 700};
    int m_printIndex = 0;
    QStringList m_printList;
    bool m_showOutletNumbers = false;
    int m_zoomPd = 800;
    int m_zoomIc = 100;
    // The view's own copy buffer; the system clipboard is not used.
    QString m_copyBuffer;
    int m_halfExtent = 500;
    // Set while the view refills the library bar itself, when no item is to be loaded.
    bool m_filling = false;
    int m_gridStep = kGridStep;
    Point m_origin;
    int m_editMode = kModeNothing;
    // The kind of the copy buffer's text: 0 none, else the edit mode it was copied in (2 a whole part, 3
    // elements, 4 an IC description). Loading another item keeps it, so a text is only ever pasted into an
    // item of its own kind.
    int m_clipKind = 0;
};
