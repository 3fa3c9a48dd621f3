#pragma once

#include "common/EFont.h"
#include "common/ObjProps.h"
#include "editor/document/ObjectTypes.h"
#include "platform/framework/Document.h"
#include "platform/geometry/Color.h"
#include "platform/geometry/Geometry.h"

#include <QString>

class CDrawDoc;
class CText;
class DeviceContext;
class IDrawView;
class IStringDocRead;
class IStringDocWrite;

// The base of every object on a sheet. The document, the object list, the views and the mouse tools
// handle any object through its virtual operations; each default below is what an object does that
// does not override it. Objects belong to their document's object list; everything else only points.
class CDrawObj : public ObjectBase {
public:
    static constexpr int kBoxHandleCount = 8;

    CDrawObj() = default;
    // The position is kept as given, not normalised.
    explicit CDrawObj(const Rect& position);
    // Reads the common part of a shape record (see WriteToString); no document, not selected.
    explicit CDrawObj(IStringDocRead& reader);
    ~CDrawObj() override;
    CDrawObj(const CDrawObj&) = delete;
    CDrawObj& operator=(const CDrawObj&) = delete;

    // Asks the document's views to repaint the object's area (hint 1); nothing without a document.
    void Invalidate();
    // How far the handles DrawTracker draws reach about each handle on the context, in logical units.
    static int TrackerReach(DeviceContext& dc);
    // The handle's square, 3 device pixels of the view on each side of the handle, in document units.
    Rect GetHandleRect(int handle, const IDrawView* pView) const;
    Rect GetPosition() const { return m_position; }
    bool IsSelected() const { return m_selected; }
    // Set while a drag carries the object; the drag tidies it at its end.
    bool IsMoving() const { return m_moving; }
    Point GetCenter() const { return m_position.Center(); }

    // Handles are numbered from 1; the default ones are the box's corners and edge middles, clockwise
    // from the top-left.
    virtual int GetHandleCount() const;
    virtual Point GetHandle(int handle) const;
    virtual HandleCursor GetHandleCursor(int handle) const;
    // Whether the handle is drawn and hit; an inert one is neither.
    virtual bool IsHandleShown(int handle) const;
    // Moves the handle's edges to the point and calls MoveTo with the result.
    virtual bool MoveHandleTo(int handle, Point point);
    virtual void SetLineColor(ColorRef color);
    // Also turns the fill on.
    virtual void SetFillColor(ColorRef color);
    virtual void DrawTracker(DeviceContext* dc, TrackerState state);
    // False when the rectangle is the position already. Does not repaint.
    virtual bool MoveTo(const Rect& position);
    // Selected: the first handle whose square holds the point, or 0. Not selected: 1 inside the box.
    virtual int HitTest(Point point, const IDrawView* pView, bool selected) const;
    virtual bool HitTestPoint(Point point) const;
    virtual bool Intersects(const Rect& rect) const;
    virtual void FlipAboutVerticalAxis(int x);
    virtual void FlipAboutHorizontalAxis(int y);
    virtual void SetTurns(Turns turns);
    virtual void RecalcExtent();
    // The object property sheet; on OK the values are taken and the change is recorded.
    virtual void OnEditProperties();
    virtual void Draw(DeviceContext* dc);
    // Paints the object as a view shows it, selected or not. The default runs Draw with the object's
    // selected flag set to that state and restores the flag after it, so what Draw shows of a selection
    // follows the painting view and never another view's choice.
    virtual void Render(DeviceContext* dc, bool selected);
    virtual TextKind GetTextKind() const;
    // Called on every selected object when a move or a resize ends.
    virtual void AfterEdit();
    // start is true when a drag of the handle begins, false when it ends.
    virtual void BeginHandleDrag(bool start, int handle);
    virtual void Offset(Size delta);
    virtual CText* GetValueLabel();
    virtual CText* GetTypeLabel();
    virtual void Normalize();
    // "[left   top   right   bottom]" of the normalised box in millimetres.
    virtual QString GetStatusText() const;
    // The area to repaint for the object.
    virtual Rect GetBoundRect() const;
    // A normalised box, right and bottom included, that holds the normalised position, every handle and
    // every point HitTestPoint takes, and meets every rectangle Intersects takes. The document's spatial
    // index files the object under it; a kind whose tests or handles reach further overrides it.
    virtual Rect GetHitBounds() const;
    // The font operations answer false: the object has no font of its own.
    virtual bool SetFontColor(ColorRef color);
    virtual bool SetFontSize(int size);
    virtual bool SetFontBold(bool bold);
    virtual bool SetFontItalic(bool italic);
    virtual bool SetFontUnderline(bool underline);
    virtual bool SetFontFaceName(const QString& faceName);
    virtual EFont* GetFont();
    virtual void SetFont(EFont font);
    // The common part of a shape record: the position line, the property text and ObjProps::kEndLine.
    virtual bool WriteToString(IStringDocWrite& writer);
    // An object read from text that is not valid is dropped.
    virtual bool IsValid() const;
    // Moves the object to line up with the model: 1 left edges, 2 right edges, 3 top edges, 4 bottom
    // edges, 5 vertical centres, 6 horizontal centres. Returns the offset applied.
    virtual Size Align(int mode, CDrawObj* model);
    virtual void Select(bool selected);
    virtual void SetMoving(bool moving);

    CDrawDoc* m_pDocument = nullptr;  // set when added to a document or read by the object list
    int m_kind = kKindNone;           // ObjectKind, set by each class's constructor
    int m_shape = kShapeNone;         // ObjectShape of box and poly shapes; texts carry kShapeText
    QString m_text;                   // the inner text of box shapes
    ObjProps m_props;

protected:
    // Every change of the position or of what the hit and clip tests depend on ends here, so the
    // document's spatial index files the object anew before its next question.
    void GeometryChanged();
    // The selected flag as a tracker state sets it (normal clears it, selected and active set it).
    // Returns whether the state draws handles.
    bool FollowTrackerState(TrackerState state);

    Rect m_position;  // never normalised: a line runs from (left, top) to (right, bottom)
    bool m_moving = false;
    bool m_selected = false;
};
