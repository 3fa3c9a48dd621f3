#pragma once

#include "editor/document/CSpoj.h"
#include "editor/view/drawtool.h"

#include <QPointer>

#include <vector>

// Draws one wire at a time. The first move makes the wire; the mouse looks for a start on an outlet or
// a wire, a click fixes it, the wire follows the mouse as a straight segment and then with an elbow,
// every click fixes a corner, and a click on an outlet or a wire (or a right click) finishes it. After a
// finished wire the wire command is posted again, so the next one can be drawn at once.
class KWireTool : public CDrawTool {
public:
    enum State {
        kLookingForStart = 0,
        kStartFound = 1,
        kFirstSegment = 2,
        kWithElbow = 3,
        kFinished = 4,
    };
    // What SnapPoint found, the same numbers as the snap marker's kinds.
    static constexpr int kSnapNothing = 0;
    static constexpr int kSnapOutlet = 1;
    static constexpr int kSnapWire = 2;
    // Snap reach as a squared distance in document units: within 10 units (1 mm).
    static constexpr int64_t kThreshold = 100;

    KWireTool();

    void OnLButtonDown(CDrawView* view, unsigned flags, Point point) override;
    void OnRButtonDown(CDrawView* view, unsigned flags, Point point) override;
    // Finishes a wire of two points or more without what the double click's first press appended; a
    // shorter one goes.
    void OnLButtonDblClk(CDrawView* view, unsigned flags, Point point) override;
    void OnLButtonUp(CDrawView* view, unsigned flags, Point point) override;
    void OnMouseMove(CDrawView* view, unsigned flags, Point point) override;
    // The unfinished wire goes; the snap marker is hidden.
    void OnCancel(CDrawView* view) override;

    // Snaps p (document units) to the nearest outlet within reach of the unsnapped u, else to a point of
    // another wire, else onto a horizontal or vertical segment of one; the marker shows what was found.
    int SnapPoint(CDrawView* view, Point* p, Point u);
    // Whether the wire point w lies straight ahead of the wire's last segment, in line with p and near it.
    bool IsAlignedWithLastSegment(Point w, Point p) const;

    CSpoj* GetWire() const { return m_pSpoj; }
    State GetState() const { return m_state; }
    Point GetFixedPoint() const { return m_fixed; }
    Point GetEnd() const { return m_end; }

private:
    // The elbow of a state-3 move and the wire's last two points; S is the end.
    void PlaceElbow(Point s);
    // The wire is recorded and forgotten; the tool is ready for the next one.
    void FinishWire(CDrawView* view);
    // Forgets the wire without touching it.
    void Forget();
    // The unfinished wire leaves its document; the current tool stays.
    void Discard();
    // Fixes a corner or the start: E follows, so a click without a move finishes nothing.
    void Fix(Point f);

    CSpoj* m_pSpoj = nullptr;
    // The view the wire is drawn in.
    QPointer<CDrawView> m_pView;
    State m_state = kLookingForStart;
    Point m_fixed;
    Point m_end;
    std::vector<Point> m_outlets;
    std::vector<WirePoint> m_wirePoints;
};
