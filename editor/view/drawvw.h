#pragma once

#include "editor/document/IDrawView.h"
#include "editor/document/ObjectTypes.h"
#include "editor/document/Soucastky.h"
#include "editor/view/KSnapMarker.h"
#include "platform/framework/CommandTarget.h"
#include "platform/framework/ScrollView.h"
#include "platform/geometry/Color.h"
#include "platform/geometry/Geometry.h"

#include <QCursor>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>
#include <span>

class CDrawDoc;
class CDrawObj;
class QMimeData;
class CDrawTool;
class EmfDc;
class IFontToolBar;
class IMainFrameLink;
class RulerFrame;

// A scroll view that shows document units at a zoom: the conversions every zooming view offers.
class KZoomingView : public ScrollView {
public:
    using ScrollView::ScrollView;

    // Normalised.
    virtual Rect DocToClient(const Rect& rect) const = 0;
    virtual Point DocToClient(Point point) const = 0;
    virtual Rect ClientToDoc(const Rect& rect) const = 0;
};

// The view of one sheet: the mapping between document units (0.1 mm) and client pixels at the view's
// zoom, the sheet centred in a larger window, scroll sizes, stepwise zoom, snapping to the raster, the
// layers, the selection, the snap marker and the painting of paper, grid, page dividers, frame and title
// block. The view never owns an object; the selection only points.
class CDrawView : public KZoomingView, public IDrawView, public CommandTarget {
public:
    static constexpr ColorRef kGridColor = Rgb(210, 210, 240);
    static constexpr ColorRef kDividerColor = Rgb(0, 0, 128);
    static constexpr int kRulerUnitsPerInch = 254;
    // A zoom step whose paint (timed by the window system's clock) takes longer than this ends the
    // animation at the final zoom; after such a paint the next zoom goes there in one step.
    static constexpr qint64 kZoomFrameBudgetMs = 40;

    explicit CDrawView(QWidget* parent = nullptr);
    ~CDrawView() override;

    // A ruler frame holding a new view of the document, rulers attached and the view initialised; the
    // frame owns the view. Shows a sheet on its own (tests, and wherever no child frame exists).
    static std::unique_ptr<RulerFrame> CreateFramedView(CDrawDoc& doc, QWidget* parent = nullptr);
    // The sheet view in a frame made by CreateFramedView, or nullptr.
    static CDrawView* FromFrame(const RulerFrame* frame);

    // The application's main frame; null (the default) when there is none.
    static void SetMainFrameLink(IMainFrameLink* link);
    static IMainFrameLink* GetMainFrameLink();

    // Null when the view is not attached to a drawing.
    CDrawDoc* GetDocument() const;

    // Conversions through a client device context prepared for the screen.
    Rect DocToClient(const Rect& rect) const override;
    Point DocToClient(Point point) const override;
    Rect ClientToDoc(const Rect& rect) const override;
    Point ClientToDoc(Point point) const override;
    Point ClientToDoc(Point point, bool snap) const;
    // To the nearest multiple of the raster step, per axis; an exact half goes down.
    void SnapToRaster(Point& point) const;
    // The document's raster step; 0 (and anything below) counts as 1.
    int GetRasterStep() const;
    // Device pixels of the scroll area to document units and back, in place.
    void ViewDPtoLP(std::span<Point> points) const;
    void ViewLPtoDP(std::span<Point> points) const;
    Point GetClientCenterInDoc() const;
    // As far as the scroll range allows.
    void CenterOnDocPoint(Point point);
    Rect GetDrawingRect() const;
    int GetRatio() const { return m_ratio; }

    // Screen: 2 document units a pixel at 100 %, the sheet centred in a larger client area. Printer:
    // 254 units an inch at the document's print zoom; the printing code sets the origins.
    void OnPrepareDC(DeviceContext* dc, bool printing) override;

    // The document's drawing size changed: metric scroll sizes at the current zoom, then every view of
    // the document repaints. A negative size or a zoom outside 0..1000 is ignored.
    void SetDrawingSize(Size size) override;
    // Pixel scroll sizes of the drawing rectangle at the current zoom.
    void UpdateScrollSizes();
    // In Control/ZoomSteps painted steps that keep the document point at the middle of the window
    // there, the rest in one step once a paint overran kZoomFrameBudgetMs; the document stores the
    // zoom. Zooms outside CDrawDoc::kMinZoom..kMaxZoom are refused.
    void ZoomTo(int zoom);

    // 1 upper, 0 lower (background) layer.
    int GetLayer() const { return m_layer; }
    void SetLayer(int layer);
    bool IsLowerLayerActive() const { return m_layer == 0; }
    bool IsInCurrentLayer(const CDrawObj* object) const;

    // Selection. The list is in selection order; a selected symbol brings its labels right behind it.
    // O(1): the document asks it of every object it paints. A null object is logged.
    bool IsSelected(const CDrawObj* object) const override;
    bool IsActive() const override { return m_bActive; }
    // add false empties the selection first; a null object then only does that.
    void Select(CDrawObj* object, bool add);
    void Deselect(CDrawObj* object);
    // A rubber band in client pixels: every object of the active layer it touches, in list order.
    void SelectWithinRect(const Rect& clientRect, bool add);
    // Every place of the object, without repainting; the document calls it before deleting one.
    void RemoveFromSelection(CDrawObj* object) override;
    // Repaints the object's area, with room for its handles.
    void InvalObj(CDrawObj* object);
    // The selected objects' area grown by 20 units, in document units, and the list's length in count.
    Rect GetSelectionRect(int* count) const;
    // The layer all selected objects lie in; false when none are selected or they lie in both.
    bool GetSelectionLayer(int* layer) const;
    const CSoucastky& GetSelection() const { return m_selection; }

    // The mouse capture of the tools: set at a press, cleared when the drag ends. Qt itself keeps the
    // mouse on the view while a button is down.
    void SetCapture() { m_bCapture = true; }
    void ReleaseCapture() { m_bCapture = false; }
    bool HasCapture() const { return m_bCapture; }
    // Runs the command on this view from the event loop, once the current message is done; nothing
    // when the view is gone by then.
    void PostCommand(int id);
    // The cursor over the sheet until the next mouse move, which starts from the arrow again.
    void SetToolCursor(Qt::CursorShape shape);
    void SetToolCursor(const QCursor& cursor);
    void SetHandleCursor(HandleCursor cursor);
    // Overlays painted over the sheet: the rubber band in client pixels and the rectangle that a move
    // of many objects drags, in document units.
    void ShowRubberBand(const Rect& clientRect);
    void HideRubberBand();
    std::optional<Rect> GetRubberBand() const { return m_rubberBand; }
    void ShowDragRect(const Rect& docRect);
    void HideDragRect();
    std::optional<Rect> GetDragRect() const { return m_dragRect; }
    // The selection's records read back as new objects, added with the copy numbering of the settings
    // on the view's layer; the copies become the selection. Records no change.
    void CopySelectionInPlace();
    // Every object of the document, unselected, with the labels whatever the show flags say; no paper,
    // grid, frame or title block and no mapping set, so document units are the context's logical units
    // (copy as picture, metafile export).
    void DrawWholeDrawing(DeviceContext* dc);

    // The clipboard. Objects travel as the payload text (repository section, then records) under our
    // own MIME type, which every running editor reads.
    static constexpr const char* kClipboardFormat = "application/x-norvanta-4.0";
    // A payload larger than this is not read.
    static constexpr qsizetype kMaxClipboardBytes = 512 * 1024 * 1024;
    // The description of the copied picture's metafile.
    static constexpr const char* kMetafileApplication = "Norvanta";
    // A metafile of the view's pictures (copy as picture, export): the screen is its reference device,
    // as for the window's own painting.
    std::unique_ptr<EmfDc> CreateMetafile() const;
    // The selection's payload on the clipboard.
    void OnEditCopy();
    // Copy, then the delete command on the selection.
    void OnEditCut();
    // Makes the paste tool current; it takes the clipboard at the next mouse move.
    void OnEditPaste();
    // The clipboard's objects read into new objects, renumbered by the copy settings and added on the
    // view's layer; they become the selection. Nothing is recorded here: the paste tool records the
    // change where the objects are dropped.
    void PasteFromClipboard();
    // Appends to the selection the objects of our payload in the data; the descriptions it carries join
    // the document's repository. The objects are not yet added to the document.
    void ReadClipboardData(const QMimeData& data);
    // The whole drawing on the clipboard as an enhanced metafile (image/emf, image/x-emf) with a
    // rendering of it as a picture beside it, for programs that paste PNG.
    void OnEditCopyImage();
    // The picture beside the metafile has a pixel a document unit, scaled down to this many pixels a side
    // when larger.
    static constexpr int kMaxPictureSide = 4096;

    KSnapMarker& GetSnapMarker() { return m_snapMarker; }
    bool IsGridShown() const { return m_bGrid; }
    void ShowGrid(bool show);
    // The client area to repaint, in pixels; nothing for an empty rectangle.
    void InvalidateClient(const Rect& clientRect);

    // Painting: through one memory bitmap of the invalid area on the screen, straight on paper.
    void OnDraw(DeviceContext* dc) override;
    // Grid, sheet border and page dividers, then the frame and title block.
    void DrawGrid(DeviceContext* dc);
    // Dashed lines at the page boundaries inside the rectangle, the last ones on its far edges.
    void DrawPageDividers(DeviceContext* dc, const Rect& rect, int across, int down);
    // The frame along the margins and the title block, as the document's flags say.
    void DrawTitleBlock(DeviceContext* dc);
    void UpdateRulers();

    // Printing (drawvw_print.cpp). The job's pages are pages across times pages down, page 1 at the top
    // left, counted along each row.
    bool OnPreparePrinting(PrintInfo& info) override;
    // One page: the selection emptied (no marks on paper, no object left flagged), the window origin on
    // the page's tile, then the sheet as OnDraw paints it on paper and the frame and title block.
    void OnPrint(DeviceContext* dc, const PrintInfo& info) override;
    // On the application's printer, through the print dialog; a printer that cannot take the job is
    // reported.
    void OnFilePrint();
    // Without the print dialog, as the command line asks; true when every page was printed.
    bool PrintDirect();
    // The document's page setup first, then the print preview.
    void OnFilePrintPreview();
    struct PrintedPage {
        int row = 1;
        int column = 1;
        // The window origin of the page, in document units.
        Point origin;
    };
    // Page n (from 1) of a print of the pages across; printable is the page in the logical units of the
    // printer mapping at the print zoom, so the origin is the page's tile of the sheet at every zoom.
    static PrintedPage GetPrintedPage(int page, int across, Size printable, int printZoom);
    // The document's print zoom; 0 or below counts as 100.
    int GetPrintZoom() const;

    // Image export (ExportImage.cpp). The export dialog on the stored export settings; on OK they are
    // stored (also when the file dialog is cancelled then) and ExportImage runs.
    void OnFileExport();
    // The file and its type from the save dialog, then the area (the types of KDlgExport) as a PNG or
    // BMP picture at the view's zoom inside a 1-pixel border (white when off), or the whole drawing as
    // an enhanced metafile in document units. A picture that cannot be made or written is reported.
    void ExportImage(int type, bool border, ColorRef color);
    // The save dialog's entries, from 1.
    enum ExportEntry { kExportPngMono = 1, kExportPngColor, kExportBmpMono, kExportBmpColor, kExportEmf };
    // A path that does not end in ".png", ".bmp" or ".emf" (any letter case) gets the entry's extension;
    // the entry alone decides the file's format.
    static QString ExportPath(const QString& path, int entry);
    // A picture is drawn and written a band of this many rows at a time (the last band may be shorter),
    // so its memory grows with its width alone.
    static int ExportBandRows(int width);
    // Rows first..first + count - 1 of the picture of the exported area (client pixels), drawn as the
    // export draws each band of it in the picture's device pixels: the 1-pixel border (white when off),
    // the objects that meet the rows and, for the whole sheet with frame, the title block.
    void DrawExportRows(DeviceContext& dc, const Rect& area, int first, int count, int type, bool border,
                        ColorRef color);

    // A symbol was chosen in the library: the symbol tool places it from the next mouse move on. A
    // symbol still floating is cancelled first.
    void StartInsertSymbol();

    void OnUpdate(View* sender, int hint, ObjectBase* hintObject) override;
    void OnInitialUpdate() override;
    // A view that stops being the active one cancels the current tool first.
    void OnActivateView(bool activate, ScrollView* activated, ScrollView* deactivated) override;
    void OnRemovingFromDocument() override;

    // The current tool's OnCancel, so that no tool keeps anything of this view's document; the capture
    // is released.
    void CancelTool();
    // Cancels the current tool, then makes the shape current; a kind other than nullopt becomes the
    // insert kind.
    void ChangeTool(int shape, std::optional<int> insertKind = std::nullopt);
    // The select-tool command and Esc: the tool cancelled, back to the select tool, status pane 0
    // emptied, the snap marker hidden and the view repainted.
    void OnDrawSelect();
    // Every object of the document, both layers, in list order.
    void OnEditSelectAll();
    // With the select tool current: every selected object removed from the document (after the
    // confirmation that Security/ConfirmDel asks for), one change recorded.
    void OnEditClear();
    // The tool cancelled and every selection emptied before the snapshot is loaded.
    void OnEditUndo();
    void OnEditRedo();
    // With exactly one entry selected and the select tool current: its properties.
    void OnEditProperties();
    // A picture file chosen in the open dialog, inserted in the active layer at the centre of the
    // client area; the view repaints.
    void OnInsertImage();
    // Moves the selection by document units and records one change; true when nothing was selected.
    bool SmallShift(int dx, int dy);
    // One line: 1 left, 2 up, 3 right, 4 down; other values do nothing.
    void AutoScroll(int direction);

    // The object, arrange, view and font commands (drawvw_cmds.cpp). Every selected object is the
    // selection's entries in order, a symbol's labels included.
    // The colour dialog, starting from black; on OK every selected object takes the colour as its fill
    // (line) colour, recorded as one change.
    void OnObjectColorFill();
    void OnObjectColorBorder();
    // Every selected object takes m_turns; one change.
    void ApplyTurns();
    // Over the turns that the selected symbols, box shapes (their inner text) and turnable texts give:
    // 1 when all give these turns, 0 when all give other equal turns, 2 when they differ or none gives any.
    int GetTurnsCheck(Turns turns) const;
    // The raster point nearest the middle of the centres of the selected symbols and wires; none when
    // no such object is selected.
    std::optional<Point> GetSelectionPivot() const;
    // Mirror the selected symbols and wires about the pivot's horizontal (vertical) line; one change.
    void OnPrevratitHorizontal();
    void OnPrevratitVertical();
    // Every selected object but the first lined up with the first by CDrawObj::Align's mode; with a
    // symbol selected, centred labels are passed over. One change.
    void AlignSelection(int mode);
    // The main frame's zoom box was set: the view zooms to its entry and takes the focus back.
    void OnZoomSelChange();
    // The font toolbar's face, size (picked from the list, or typed) and toggles, applied to every
    // selected object that has a font.
    void OnFontFaceChange();
    void OnFontSizeChange(bool typed);
    // The common font of the selection to the font toolbar.
    void UpdateFontToolBar();

    // The turns of the last rotate command.
    Turns m_turns = 0;

protected:
    void OnScroll(Size scrolledBy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    // The viewport's leave event, for the tools; everything else as the scroll area has it.
    bool viewportEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    // A client device context with the screen mapping of OnPrepareDC.
    std::unique_ptr<DeviceContext> CreatePreparedClientDc() const;
    // 1 when the object lies in the upper layer, else 0.
    int LayerOf(const CDrawObj* object) const;
    void LoadCaptions();
    void AddCommands();
    void AddPrintCommands();
    void AddClipboardCommands();
    void AddToolCommand(int id, int shape, std::optional<int> insertKind, bool radio);
    void AddObjectCommands();
    void AddFontCommands();
    void OnObjectColor(bool fill);
    void OnMoveInLayer(void (CDrawDoc::*move)(CDrawObj*));
    void OnLayerBack();
    void Flip(bool aboutHorizontalAxis);
    void OnFontToggle(bool (CDrawObj::*setter)(bool), int (IFontToolBar::*state)() const);
    void OnFontColor();
    // Runs the change on every selected object; each one that reports a change is measured again and,
    // with recordEach, recorded on its own. Without, one change is recorded when any changed.
    template <typename Change>
    void ChangeSelectedFonts(Change change, bool recordEach);
    // Appends the object (a symbol with its labels) to the selection without repainting.
    void AppendToSelection(CDrawObj* object);
    // The same, with the object's area (and its labels') repainted; the font toolbar is left as it is.
    void AppendAndInvalidate(CDrawObj* object);
    using ToolButtonHandler = void (CDrawTool::*)(CDrawView* view, unsigned flags, Point point);
    // A press, release or double click of the button goes to the current tool while the view is active.
    void ToTool(QMouseEvent* event, Qt::MouseButton button, ToolButtonHandler handler);
    void MouseMoveAt(Point point, unsigned flags);
    void UndoOrRedo(bool redo);
    void ExportBitmap(const QString& path, int entry, int type, bool border, ColorRef color);
    // DrawExportRows with the objects drawn that far (document units) around the rows.
    void DrawExportRows(DeviceContext& dc, const Rect& area, int first, int count, int type, bool border,
                        ColorRef color, int32_t reach);
    void ExportMetafile(const QString& path, int type);
    // Repaints the outline of a client rectangle, not what lies inside it.
    void InvalidateOutline(const Rect& clientRect);
    void PaintOverlays();

    KSnapMarker m_snapMarker;
    int m_ratio = 100;
    bool m_bActive = false;
    CSoucastky m_selection;
    // The same objects as m_selection, so that painting asks IsSelected of every object cheaply.
    QSet<const CDrawObj*> m_selected;
    bool m_bGrid = true;
    ColorRef m_gridColor = kGridColor;
    QString m_captionName;
    QString m_captionIndex;
    QString m_captionDate;
    QString m_captionSheet;
    QString m_captionAuthor;
    QString m_captionRevision;
    int m_layer = 1;
    Point m_rulerOrigin;
    // The snap marker goes on the screen only, never on paper or into an image.
    bool m_paintingWindow = false;
    qint64 m_lastPaintMs = 0;
    bool m_bCapture = false;
    std::optional<Rect> m_rubberBand;
    std::optional<Rect> m_dragRect;
};
