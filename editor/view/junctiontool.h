#pragma once

#include "editor/view/drawtool.h"

#include <vector>

class CDrawDoc;

// Places one junction (shape 2) on a crossing of a horizontal and a vertical wire segment: Start collects
// the crossings once, a mouse move snaps to the first of them within 1 mm and marks it, and a click
// there inserts the junction and returns to the select tool. A click anywhere else does nothing.
class KJunctionTool : public CDrawTool {
public:
    // A candidate takes the mouse when its squared distance is below this (within 10 units, 1 mm).
    static constexpr int64_t kSnapDistance2 = 100;
    // The snap marker's kind for a junction.
    static constexpr int kMarkerKind = 2;

    KJunctionTool();

    // The crossings of the view's document's wires become the candidates (GetWireCrossings), in place of
    // what the tool held; a wire drawn afterwards adds none until the next Start.
    void Start(CDrawView* view);
    // The snap marker is hidden; the first candidate within reach of the point becomes the point and is
    // marked. False when none is in reach, or the candidates are another document's.
    bool SnapToCandidate(CDrawView* view, Point& point);
    const std::vector<Point>& GetCandidates() const { return m_candidates; }

    // On a candidate: a junction there on the view's layer, recorded as "new junction inserted", then back
    // to the select tool.
    void OnLButtonDown(CDrawView* view, unsigned flags, Point point) override;
    void OnRButtonDown(CDrawView* view, unsigned flags, Point point) override;
    void OnLButtonDblClk(CDrawView* view, unsigned flags, Point point) override;
    void OnLButtonUp(CDrawView* view, unsigned flags, Point point) override;
    void OnMouseMove(CDrawView* view, unsigned flags, Point point) override;
    void OnEditProperties(CDrawView* view) override;
    // Nothing: the view's Esc returns to the select tool.
    void OnCancel(CDrawView* view) override;

private:
    bool m_snapped = false;
    // The unsnapped mouse position, or the candidate it snapped to, in document units.
    Point m_point;
    std::vector<Point> m_candidates;
    // Whose wires the candidates are; only compared, never followed.
    const CDrawDoc* m_pCandidatesDoc = nullptr;
};
