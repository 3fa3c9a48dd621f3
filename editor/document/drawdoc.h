#pragma once

#include "common/KFontCollection.h"
#include "common/KSummInfo.h"
#include "editor/document/Repository.h"
#include "editor/document/Soucastky.h"
#include "editor/document/Undo.h"
#include "platform/framework/Document.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/geometry/Color.h"
#include "platform/geometry/Geometry.h"

#include <QString>
#include <QStringList>

class CDrawObj;
class KImageDescription;
class KPartDescription;

// The document of one sheet: its objects, page and print settings, fonts and title-block summary, and
// the undo snapshots of its whole text (the .sxe text, docs/file-formats.md).
class CDrawDoc : public Document, public CUndo {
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
    // Sent before a snapshot replaces every object: views drop their selection and pointers.
    static constexpr int kHintEmptySelection = 3;

    CDrawDoc();
    ~CDrawDoc() override;

    bool OnNewDocument() override;
    bool OnOpenDocument(const QString& path) override;
    // Writes the whole text atomically; on failure the old file stays, the user is told and the
    // modified flag stays set.
    bool OnSaveDocument(const QString& path) override;
    // Deletes every object (once, however often it stands in the list) and every description of the
    // repository. Empties the document for both bases: closing and re-reading as the framework's
    // document, loading a snapshot as CUndo's.
    void DeleteContents() override;
    bool SaveModified() override;

    // The drawing text: written whole; read into an emptied document.
    bool StoreToStorage(IStringDocWrite& writer) override;
    bool LoadFromStorage(IStringDocRead& reader, bool is40) override;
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
    // when the setting asks for one.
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
    // The union of the objects' boxes (lines and wires included), 20 units wider on every side;
    // (0, 0, 0, 0) for an empty sheet.
    Rect GetObjectsBounds() const;
    void RecalcAllExtents();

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
    // Refuses, with a message, a file that cannot be read or holds more than blank lines.
    bool HoldsOnlyBlankLines(const QString& path);
    void ReportSaveFailure(const QString& path);

    Repository m_repository;
    CSoucastky m_objects;  // owned; list order is drawing order
    // The version of the file being read while one is read; 4.0 at every other time.
    double m_fileVersion = kCurrentFileVersion;
    bool m_inAutoSave = false;
    // A failing autosave is reported once until a save succeeds again.
    bool m_autoSaveFailureReported = false;
};
