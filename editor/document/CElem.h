#pragma once

#include "editor/document/KWires.h"
#include "editor/document/Repository.h"
#include "editor/document/drawobj.h"

#include <QString>

#include <cstdint>
#include <vector>

class ISupportedType;
class KPartDescription;

// A symbol placed on a sheet. A plain CElem shows a part description that the document keeps once in its
// repository and that the symbol names by GUID; the symbol stores where the part stands (the centre of
// its box), how it is turned and mirrored, its colour (the line colour) and its two labels. The built-in
// symbol kinds derive from it and reuse the transform, the drawing operations that go through it, the
// outlet list, the labels, the symbol dialog and the "<elem>" record.
//
// The labels are text objects of the document's list, owned by the document; the symbol only points.
class CElem : public CDrawObj, public KWires, public IRepositoryUser {
public:
    // Half extents of a symbol whose part description is missing.
    static constexpr Size kMissingPartSize{100, 100};

    // No labels, no part: dialog previews of the built-in kinds.
    CElem();
    // The creator sets both labels and then calls RecalcBounds.
    CElem(const Rect& position, const QString& partGuid);
    // Reads the "<elem>" record behind its tag line and makes its two labels (not yet in any list). A GUID
    // line that is no GUID, or a missing value, damages the record (MarkRecordDamaged). The colour line is read only while the document reads a version 4.0 text.
    CElem(IStringDocRead& reader, CDrawDoc* pDoc);
    ~CElem() override;

    // The running outlet number of a drawing pass, shared by every symbol that numbers its outlets.
    static inline int c_outletNumber = 0;

    // States 0, 1 and 2 set the selected flag; nothing is drawn.
    void DrawTracker(DeviceContext* dc, TrackerState state) override;
    // The drawn extent grown by 1 on every side.
    bool Intersects(const Rect& rect) const override;
    // The drawn extent grown by 1; it meets every rectangle Intersects takes.
    Rect GetHitBounds() const override;
    // The drawn extent.
    Rect GetBoundRect() const override;
    // Mirrors the symbol about the line and moves its labels by the same distance (they are not mirrored).
    void FlipAboutVerticalAxis(int x) override;
    void FlipAboutHorizontalAxis(int y) override;
    // Brought into 0..7, then the box follows.
    void SetTurns(Turns turns) override;
    // The labels are measured again and the symbol repainted.
    void RecalcExtent() override;
    // The symbol dialog over a private copy of the part description; nothing without a description.
    void OnEditProperties() override;
    CText* GetValueLabel() override;
    CText* GetTypeLabel() override;
    // The "<elem>" record with both labels.
    bool WriteToString(IStringDocWrite& writer) override;
    // The labels move with the symbol.
    Size Align(int mode, CDrawObj* model) override;
    // The attached wire ends follow the move of the centre first; the labels stay.
    bool MoveTo(const Rect& position) override;
    void Offset(Size delta) override;
    // A symbol that is deselected lets go of its attached wire ends.
    void Select(bool selected) override;
    // On: the wire ends on the outlets are attached (CollectAttachedWires); off: the document ends the
    // drag's attachments.
    void SetMoving(bool moving) override;

    QString GetUsedPartGuid() const override { return m_partGuid; }

    // Half extents of the part, or kMissingPartSize without a description.
    virtual Size GetSize() const;
    // The part name up to its last backslash; the whole name without one (or with only a leading one).
    virtual QString GetPartFolder() const;
    // The part name; the built-in kinds give their abbreviation.
    virtual QString GetShortName() const;
    // The heading of the bill of materials' group that this symbol opens: its part folder and ":".
    virtual QString GetBillHeading() const;
    // The part through the symbol's transform, or the missing-description notice in the box.
    void Render(DeviceContext* dc, bool selected) override;
    // The symbol dialog on the labels; part is what its Save button writes (null hides it). True when it
    // ended with OK, which records the change.
    virtual bool EditProperties(ISupportedType* part);
    // The outlet points on the sheet, appended in outlet order; false without a description.
    virtual bool GetOutletPoints(std::vector<Point>* points) const;
    virtual QString GetPartTitle() const;
    // The box about the centre that holds everything Render draws; the clip test, the repaint area and the
    // drawing's used area take it, while the box stays what GetSize gives. A library part draws within its
    // box; the built-in kinds reach beyond theirs.
    virtual Rect GetDrawnExtent() const;

    // Null without a document or when the repository lacks the GUID.
    KPartDescription* GetPartDescription() const;
    QString GetPartName() const { return GetPartTitle(); }
    const QString& GetPartGuid() const { return m_partGuid; }
    Turns GetTurns() const { return m_turns; }
    // Brought into 0..7; the box is not recomputed.
    void AssignTurns(Turns turns);
    int IsMirroredV() const { return m_mirrorTopBottom ? 1 : 0; }
    int IsMirroredH() const { return m_mirrorLeftRight ? 1 : 0; }
    void SetTypeLabel(CText* label) { m_pTypeLabel = label; }
    void SetValueLabel(CText* label) { m_pValueLabel = label; }
    // The box from the part's size about the centre; turns 2 and 6 exchange the extents, the diagonal
    // turns keep the unturned ones.
    void RecalcBounds();
    // The same from the part's size (GetSize) known already, as a reader of many symbols of one part has it.
    void RecalcBounds(Size partSize);

    // With Control/UseShapeWire on: the ends of the unselected wires lying on the outlets, each end once,
    // then the wires along theirs.
    void CollectAttachedWires();

    // A point of the unturned, unmirrored symbol (sheet coordinates) to where it lies on the sheet.
    Point TransformPoint(Point point) const;
    // Drawing through TransformPoint, for the code-drawn bodies of the built-in kinds.
    void TransformedMoveTo(DeviceContext* dc, int x, int y) const;
    void TransformedLineTo(DeviceContext* dc, int x, int y) const;
    // The outline as four transformed lines, not filled.
    void TransformedRectangle(DeviceContext* dc, int left, int top, int right, int bottom) const;
    // The radii are not turned.
    void TransformedEllipse(DeviceContext* dc, Point centre, int rx, int ry) const;
    // From B to A, or from A to B when exactly one mirror flag is set (a mirror reverses the direction).
    void TransformedArc(DeviceContext* dc, Point centre, Size radii, Point a, Point b) const;
    // One loop of a winding from p1 to p2, bulging by twice w.cx.
    void TransformedBulgeBezier(DeviceContext* dc, Size w, Point p1, Point p2) const;
    void TransformedPolyBezier(DeviceContext* dc, Point p1, Point p2, Point p3, Point p4) const;
    void AddTransformedPoint(std::vector<Point>* points, int x, int y) const;
    // Numbers the outlet points in outlet order, each with c_outletNumber counted up by one first.
    void DrawOutletNumbers(DeviceContext* dc) const;

protected:
    // Reads the "<elem>" part of a built-in kind's record: from its "<elem>" line, or from the GUID line when
    // the caller has read the tag already. Its GUID line is empty and every line but the label texts an
    // integer; anything else there damages the record.
    struct BuiltInRecord {
        bool tagRead = false;
    };
    CElem(IStringDocRead& reader, CDrawDoc* pDoc, BuiltInRecord record);

    // The end of a built-in kind's Render: its outlets numbered from 1 when outlet numbers are shown.
    void DrawOutletNumbersIfShown(DeviceContext* dc) const;
    // The drawn extent of a body that reaches halfExtents from the centre unturned, at the symbol's turns,
    // with room for the numbers of up to outletCount outlets beside them.
    Rect DrawnExtentOf(Size halfExtents, int outletCount) const;

    bool m_mirrorTopBottom = false;
    bool m_mirrorLeftRight = false;
    CText* m_pTypeLabel = nullptr;   // not owned
    CText* m_pValueLabel = nullptr;  // not owned
    Turns m_turns = 0;
    QString m_partGuid;

private:
    // Everything of the "<elem>" record behind its GUID line.
    void ReadPlacement(IStringDocRead& reader, CDrawDoc& doc);
};
