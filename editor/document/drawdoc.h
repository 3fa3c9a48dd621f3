#pragma once

#include "common/KFontCollection.h"
#include "common/KSummInfo.h"
#include "editor/document/Repository.h"
#include "editor/document/Soucastky.h"
#include "editor/document/SpatialIndex.h"
#include "editor/document/Undo.h"
#include "platform/framework/CommandTarget.h"
#include "platform/framework/Document.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/geometry/Color.h"
#include "platform/geometry/Geometry.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class CDrawObj;
class CDrawRect;
class CElem;
class CSpoj;
class KWires;
struct WirePoint;
class DeviceContext;
class IDrawView;
class IDocumentPropertiesSheet;
class KFreeText;
class KHradlo;
class KIObvod;
class KImage;
class KImageDescription;
class KJunction;
class KPartDescription;
class KTrafo;
class LabelIndex;
class QWidget;

// The document of one sheet: its objects, page and print settings, fonts and title-block summary, and
// the undo snapshots of its whole text (the .sxe text, docs/file-formats.md).
class CDrawDoc : public Document, public CUndo, public CommandTarget {
public:
    static constexpr int kUndoLevels = 4;
    static constexpr double kCurrentFileVersion = 4.0;
    // The one range of view zooms, in percent: document, views and the zoom box.
    static constexpr int kMinZoom = 10;
    static constexpr int kMaxZoom = 1000;
    static constexpr int kMaxPages = 9;
    static constexpr int kMaxMargin = 100;
    // The page without a printer, 0.1 mm.
    static constexpr Size kDefaultPageSize{2920, 2030};

    CDrawDoc();
    ~CDrawDoc() override;

    bool OnNewDocument() override;
    // A drawing of which records could not be read opens with what was read, after one message that
    // names the file and the count; its first save over that file asks first.
    bool OnOpenDocument(const QString& path) override;
    // Writes the whole text atomically; on failure the old file stays, the user is told and the
    // modified flag stays set. Over a damaged original that has not been saved yet, it asks first and
    // saves nothing on No.
    bool OnSaveDocument(const QString& path) override;
    // Deletes every object (once, however often it stands in the list) and every description of the
    // repository. Empties the document for both bases: closing and re-reading as the framework's
    // document, loading a snapshot as CUndo's.
    void DeleteContents() override;
    bool SaveModified() override;

    // The drawing text: written whole; read into an emptied document.
    bool StoreToStorage(IStringDocWrite& writer) override;
    bool LoadFromStorage(IStringDocRead& reader, bool is40) override;
    // How many records the last LoadFromStorage could not read: dropped objects and descriptions, runs
    // of unknown lines, and a document section or repository the text ended in.
    int GetUnreadRecordCount() const { return m_unreadRecords; }
    // The version in the first line of a drawing file: 0.0 for an empty line (or a header without a
    // number), 2.0 for any line that is not our header.
    static double ReadFileVersion(const QString& path);

    // Every editing operation ends here: the document is modified and, with undo on, a snapshot is
    // taken. A change while undo is off makes every snapshot stale, so they are dropped.
    void SetChanged(const QString& description);
    // Around an undo or redo: views drop their selection first; afterwards the document is modified,
    // the page follows the restored settings and every view repaints.
    void OnSnapshotLoading() override;
    void OnSnapshotLoaded() override;
    // The autosave timer's command: saves a modified drawing that has a writable file, with a .bak copy
    // when the setting asks for one; never over a damaged original before the user saved it once.
    void OnAutoSave();
    // Whether the path names this document's file (the same file by another spelling included).
    bool IsSamePath(const QString& path) const;

    // The drawing size from the printer page and the pages across and down; every view is told.
    void UpdatePageSize();
    // Gives the orientation to the printer settings, then sizes the page.
    void UpdatePageSetup();
    // After the user's print setup: the page size and the orientation of the printer's page.
    void OnPrinterChanged();

    CSoucastky& GetObjects() { return m_objects; }
    const CSoucastky& GetObjects() const { return m_objects; }
    Repository& GetRepository() { return m_repository; }
    const Repository& GetRepository() const { return m_repository; }
    // Null, with an error logged, when the repository has none of that key.
    KPartDescription* FindPartDescription(const QString& guid) const { return m_repository.FindPart(guid); }
    KImageDescription* FindImageDescription(const QString& name) const
    {
        return m_repository.FindImageDescription(name);
    }
    double GetFileVersion() const { return m_fileVersion; }
    int GetRasterStep() const { return m_rasterStep; }
    void GetPages(int& across, int& down) const;
    void GetMargins(Rect& margins) const { margins = m_rectMargins; }
    Rect GetDrawingRect() const { return Rect(0, 0, m_sizeDoc.cx, m_sizeDoc.cy); }
    Size GetDrawingSize() const { return m_sizeDoc; }
    // The stored zoom, or 100 (with a warning) when it lies outside kMinZoom..kMaxZoom.
    int GetZoomView() const;
    void SetZoomView(int zoom) { m_zoomView = zoom; }
    int GetPrintZoom() const { return m_zoomPrint; }
    ColorRef GetPaperColor() const { return m_paperColor; }
    bool GetPrintTitleBlock() const { return m_bPrintTitleBlock; }
    bool GetPrintFrame() const { return m_bPrintFrame; }
    const Font& GetFont(int kind, int turns) const;
    EFont GetEfont(int kind) const;
    bool HasSymbols() const;
    // The union of the boxes of the objects that draw something (lines and wires without width or
    // height included; hidden or empty texts and labels, and shapes with nothing on, left out), 20 units
    // wider on every side; (0, 0, 0, 0) when nothing is drawn.
    Rect GetObjectsBounds() const;
    // A text or label that is not shown, a shape with no line, fill, hatching or text, a poly shape
    // without two points.
    bool DrawsNothing(const CDrawObj& object) const;
    void RecalcAllExtents();

    // Editing operations (drawdoc_edit.cpp). The list's first m_lowerLayerCount objects are the lower
    // layer, the rest the upper one; list order is drawing order.
    static constexpr int kLowerLayer = 0;
    static constexpr int kUpperLayer = 1;
    // InsertSymbol's kinds that are no library symbol.
    static constexpr int kInsertGate = 10330;
    static constexpr int kInsertTrafo = 10026;

    // A library symbol (the one chosen in the side bar) with its type label (the part's type and the
    // next free number) and its value label, both hidden when the part has no value text. Records no
    // change: the symbol tool does when it drops the symbol. Null, with an error logged, when nothing can
    // be made. An IC description of the library goes to InsertIC; gates and transformers come with their
    // own kinds.
    CDrawObj* InsertSymbol(int insertKind, const Rect& rect, int layer);
    // A two-input NAND gate in distinctive shapes with serried inputs, centred on the rectangle, with its
    // type label (the gate prefix and the next free number) and an empty value label. A transformer
    // with the default windings on the rectangle, labelled "Tr" and the next free number. Like a library
    // symbol neither records a change: the symbol tool does when it drops it, so a symbol that floated
    // and was cancelled leaves no change behind.
    KHradlo* InsertGate(const Rect& rect, int layer);
    KTrafo* InsertTrafo(const Rect& rect, int layer);
    // An IC read from the library's `.nicd` file of the symbol chosen in the side bar, keeping that
    // library-relative name as its path, centred on the rectangle, with its type label (the IC prefix and
    // the next free number) and its value label (the file name without its extension) in the middle of
    // its body. Records no change, as InsertSymbol. Null, logged, when the file cannot be read.
    KIObvod* InsertIC(const Rect& rect, int layer);
    // A box shape of the shape number on the empty rectangle at the point. Records no change.
    CDrawRect* AddRect(Point point, int layer, int shape);
    // A free text of the kind (0 lettering, 1 text) in the document's font of that kind, measured.
    // Records no change.
    KFreeText* AddFreeText(const Rect& rect, int textKind, const QString& text, int layer);
    // A picture of the file centred on the point, sized from its pixels, recording "inserted image". The
    // file's description is embedded once (the same bytes share one). Null, with nothing added or
    // recorded, when the file cannot be read, does not decode or has no pixels.
    KImage* InsertPicture(Point point, const QString& path, int layer);
    // Removes the picture's description from the repository unless another picture of the list shows
    // a description of the same name.
    void ReleaseImageDescription(const CDrawObj* picture);
    // A junction centred on the point. Records no change: the junction tool does.
    KJunction* AddJunction(Point point, int layer);
    // The points the wire tool snaps to: every symbol's outlets, and every wire's points with its last one
    // marked, in list order. A missing list is an error and fills nothing.
    void GetVyvody(std::vector<Point>* outlets, std::vector<WirePoint>* wirePoints) const;
    // The junction tool's candidates: for every pair of wires, earlier in list order first, the first
    // crossing of a horizontal and a vertical segment that CSpoj::FindCrossing finds (NetIndex.h).
    std::vector<Point> GetWireCrossings() const;
    // The end of every drag of a symbol or a wire handle, also a cancelled one: every object that holds
    // attachments lets go of them (only those are visited). Returns the wires that were pulled, so the
    // clean-up tidies them too.
    std::vector<CSpoj*> ClearWireAttachments();
    // An object that holds wire attachments until the drag ends reports itself once a drag.
    void NoteAttachmentHolder(KWires* holder);
    // The point on the nearest raster multiple (an exact half rounds down), the view's rule.
    Point SnapToRaster(Point point) const;
    // The raster step, at least 1 whatever a file brought; a damaged file may bring any value.
    int GetSnapStep() const { return m_rasterStep > 0 ? m_rasterStep : 1; }

    // Layer 1 appends to the list; any other layer makes the object the last of the lower layer. The
    // object takes this document. Null is ignored.
    void Add(CDrawObj* object, int layer);
    // Every view drops the object (and a symbol's labels) from its selection, every occurrence leaves
    // the list and the object is deleted once; a symbol's labels go with it. A label alone is refused
    // with a message. False when nothing was removed.
    bool Remove(CDrawObj* object);
    // The topmost object whose HitTestPoint holds the point, or null. With a layer, only the places of
    // that layer count.
    CDrawObj* ObjectAt(Point point) const;
    CDrawObj* ObjectAt(Point point, int layer) const;
    // With a view: in list order, what meets the clip rectangle, selection as the view has it and
    // labels as the show flags say; in the active view on the screen also the selected objects whose
    // handles meet it. Without one (export, copy as picture): everything, unselected.
    void DrawObjects(DeviceContext* dc, IDrawView* view, const Rect& clip);

    // The questions of where things are answer from the document's spatial index (SpatialIndex.h), with
    // the results a walk of the whole list would give, in list order. kAnyLayer takes both layers; a layer
    // goes by the object's first place, as IsInUpperLayer does.
    static constexpr int kAnyLayer = -1;
    // Band selection: every object whose Intersects takes the rectangle, each once, by its first place.
    std::vector<CDrawObj*> ObjectsInRect(const Rect& rect, int layer = kAnyLayer) const;
    // Every object whose normalised position grown by the radius on every side holds the point (edges
    // included), each once, by its first place: what a tool or a wire looks at around a point.
    std::vector<CDrawObj*> ObjectsNear(Point point, int radius, int layer = kAnyLayer) const;
    // Every object whose normalised position meets the area, edges included (a line's box without width
    // too), each once, by its first place.
    std::vector<CDrawObj*> ObjectsNear(const Rect& area, int layer = kAnyLayer) const;
    // What DrawObjects paints in the view on the clip, at every place in list order: hidden labels left
    // out, what meets the clip, and with a handle reach above 0 (logical units about each handle) the
    // selected objects whose handles meet it.
    std::vector<CDrawObj*> ObjectsToPaint(const Rect& clip, const IDrawView& view, int handleReach) const;
    // Objects call it when their position or what their hit and clip tests depend on changed.
    void NoteGeometryChange(const CDrawObj& object) { m_spatialIndex.NoteGeometryChange(object); }

    // By the object's first place in the list; an object not in it is logged and counts as upper.
    bool IsInUpperLayer(const CDrawObj* object) const;
    // Moves the object to the end of the layer and records "switched layer". An object with no place
    // in the other layer stays where it is and nothing is recorded; false then.
    bool SetLayer(CDrawObj* object, int layer);
    // The same list as SetLayer for each object in turn, in one pass and with one recorded change (the
    // view's layer command on a selection). Returns how many objects moved.
    int SetLayer(const std::vector<CDrawObj*>& objects, int layer);
    // Within the object's layer: to its end, to its start, one place up, one place down. Each records
    // its change, also when the object stands at that end already.
    void MoveToTail(CDrawObj* object);
    void MoveToHead(CDrawObj* object);
    void MoveForward(CDrawObj* object);
    void MoveBackward(CDrawObj* object);

    // Renumbering options of AddPasted (setting Copying/copyingRenumberingOption).
    static constexpr int kRenumberNone = 1;
    static constexpr int kRenumberNextFree = 2;
    static constexpr int kRenumberAddValue = 3;
    // A pasted object: a symbol's type label is renumbered by the option (2: the next free number when
    // its text is used; 3: its number plus addValue), then the object is added. Records no change.
    void AddPasted(CDrawObj* object, int renumberingOption, int addValue, int layer);

    // Label numbering. A label's prefix is everything before its trailing decimal digits, its number
    // those digits (0 when none).
    static void SplitLabel(const QString& label, QString& prefix, int& number);
    // Whether some symbol's type label is exactly the text.
    bool IsLabelUsed(const QString& text) const;
    // The largest number of the symbols' type labels that are exactly the prefix followed by decimal
    // digits; 0 when there is none.
    int HighestLabelNumber(const QString& prefix) const;
    // False when the object is the type or value label of an object of the list.
    bool IsNotLabel(const CDrawObj* object) const;

    // While one lives, label numbering answers from an index instead of a scan of the list per
    // question, so a paste or a generator of many symbols stays linear. Meanwhile only the document's
    // own operations may change the list and the type label texts.
    class LabelNumberingBatch {
    public:
        explicit LabelNumberingBatch(CDrawDoc& doc);
        ~LabelNumberingBatch();
        LabelNumberingBatch(const LabelNumberingBatch&) = delete;
        LabelNumberingBatch& operator=(const LabelNumberingBatch&) = delete;

    private:
        CDrawDoc& m_doc;
    };

    // Reports (drawdoc_reports.cpp). Each empties m_outputLines, builds its lines there and shows them in
    // the report dialog (seam::reportDialog).
    // Every symbol's type and value label, sorted by part name and type label and grouped by part folder
    // under a heading each time a folder begins again. The dialog has no parent window. Nothing is built
    // or shown when memory runs out while sorting.
    void BillOfMaterials();
    // One line per net that joins outlets, in the order of its first wire in list order (NetIndex.h),
    // after the label check; only the check's report when it finds missing or repeated labels. The dialog
    // runs on the parent; afterwards every view repaints.
    void Netlist(QWidget* parent);
    // Appends a line for each earlier symbol with the same type label and for each symbol without one,
    // then a request to fix them. True when there was nothing to report.
    bool CheckLabels(QStringList& lines) const;
    // By prefix (exact, case-sensitive), then by trailing number: R2 < R10, C5 < R1. Negative, 0 or positive.
    static int CompareLabels(const QString& a, const QString& b);

    // The document's commands (EditorCommands.h) and their update handlers.
    // True when the document handled the command.
    bool OnCommand(int commandId) override;
    bool HasCommandHandler(int commandId) const override;
    // The document only vetoes: a command it finds disabled is disabled; otherwise whether some target
    // handles it decides.
    bool OnUpdateCommand(CommandUpdate& update) override;
    // Whether the command is enabled; none for commands whose state the document does not decide.
    std::optional<bool> IsCommandEnabled(int commandId) const;
    // The colour dialog on the paper colour; on OK the change is recorded and every view repaints.
    void OnEditViewBackColor();
    // Hands the drawing to the mail program: the file itself when it is saved, else a copy of the
    // current state in a temporary folder. The modified flag is left as it was.
    void OnFileSendMail();
    // The application's print setup; when confirmed, the page follows the printer.
    void OnFilePrintSetup();
    // The drawing's pages of the settings sheet: filled from the drawing, run, and on OK what differs is
    // copied back as one change ("changed props of doc"); a changed raster and author also become the
    // values new drawings start with. True on OK.
    bool EditProperties(IDocumentPropertiesSheet& sheet);
    bool IsLandscape() const { return m_bLandscape; }

    // The lines of the last bill of materials or netlist.
    QStringList m_outputLines;
    KFontCollection m_fonts;
    ColorRef m_paperColor = 0xF0FFFF;
    bool m_bLandscape = true;
    int m_zoomPrint = 100;  // percent; never stored
    int m_zoomView = 100;   // percent
    Rect m_rectMargins;     // corrections of the printed page, each -100..100
    bool m_bPrintTitleBlock = true;
    bool m_bPrintFrame = true;
    Size m_sizeDoc;  // 0.1 mm, from UpdatePageSize
    int m_rasterStep = 20;  // 0.1 mm
    bool m_bShowTypes = true;
    bool m_bShowValues = true;
    KSummInfo m_summary;
    // The first this many objects of the list form the lower layer.
    int m_lowerLayerCount = 0;
    int m_pagesDown = 1;
    int m_pagesAcross = 1;

private:
    // The lower-layer count of the text as it is written and read back.
    int LowerLayerCountAsWritten() const;
    // Refuses, with a message, a file that cannot be read or holds more than blank lines.
    bool HoldsOnlyBlankLines(const QString& path);
    // The reason is the system's, shown on a line of its own.
    void ReportSaveFailure(const QString& path, bool replacing, const QString& reason);
    // A type or value label while the document hides that kind.
    bool IsHiddenLabel(int textKind) const;
    // Whether a place of the list lies in the layer (kAnyLayer: any).
    bool IsInLayer(size_t place, int layer) const;
    // A new symbol with its type and value labels, left-aligned, added on the layer in that order; then its
    // box and its labels' extents.
    struct LabelPlace {
        Rect box;
        QString text;
    };
    void AddSymbolWithLabels(CElem* symbol, const LabelPlace& type, const LabelPlace& value, bool shown, int layer);
    // RecalcAllExtents without what reading measured already: the list measured every text as it was
    // read, and a plain symbol's RecalcExtent only measures its labels again. Same boxes, one cheap pass.
    void RecalcExtentsAfterReading();
    // Takes every place of the object out of the list; the lower layer shrinks by its places there.
    // Returns how many places it had.
    int TakeOut(const CDrawObj* object);
    // A removed object holds no attachments, and no holder keeps a removed wire.
    void ForgetAttachmentsOf(CDrawObj* object);
    // The index of a running LabelNumberingBatch (built on the first question), else null.
    const LabelIndex* BatchLabelIndex() const;
    void DropLabelIndex();

    Repository m_repository;
    CSoucastky m_objects;  // owned; list order is drawing order
    mutable SpatialIndex m_spatialIndex{m_objects};
    // The version of the file being read while one is read; 4.0 at every other time.
    double m_fileVersion = kCurrentFileVersion;
    bool m_inAutoSave = false;
    int m_unreadRecords = 0;
    // Opened with records that could not be read, and not saved since.
    bool m_damagedOriginal = false;
    // A failing autosave is reported once until a save succeeds again.
    bool m_autoSaveFailureReported = false;
    int m_labelBatchDepth = 0;
    // Dropped whenever the list or the labels may have changed other than by Add.
    mutable std::unique_ptr<LabelIndex> m_labelIndex;
    // The objects holding wire attachments while a drag lasts, each once.
    std::vector<KWires*> m_attachmentHolders;
    QSet<const KWires*> m_attachmentHolderSet;
};
