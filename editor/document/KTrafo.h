#pragma once

#include "editor/document/CElem.h"

#include <array>

// One winding of a transformer: up to six sections of loops, a gap of one loop between sections. Its
// sections are the counts before the first 0.
struct KWinding {
    static constexpr int kSections = 6;
    // What a count read from a file or typed in the dialog is brought into; a negative count ends the
    // sections like 0. Lengths, drawing and outlets take every count so, whoever set it.
    static constexpr int kMaxLoops = 100;

    std::array<int, kSections> counts{};
    // Computed by KTrafo::UpdateExtents: the extent along y, and half a pitch when loops plus gaps is odd.
    mutable int length = 0;
    mutable int offset = 0;

    // How many sections there are (0..6).
    int SectionCount() const;
    // Loops plus gaps between the sections.
    int LoopsAndGaps() const;
    static int ClampedCount(int count);
};

// A transformer that the editor draws itself: a primary winding on the left, a secondary winding on the
// right and a core between them, with an outlet at both ends of every section. Everything it draws goes
// through the symbol's transform.
class KTrafo : public CElem {
public:
    enum CoreType : int {
        kCoreNone = 1,
        kCoreLine = 2,
        kCoreDoubleLine = 3,
        kCoreDashed = 4,
    };
    static constexpr int kPitch = 20;

    KTrafo();
    // The document gives it its labels and calls RecalcBounds.
    explicit KTrafo(const Rect& position);
    // The "<trafo>" record behind its tag line; the counts brought into 0..kMaxLoops.
    KTrafo(IStringDocRead& reader, CDrawDoc* pDoc);

    // The transformer dialog, then the symbol dialog whatever the first ended with. A transformer
    // changed by the first is recorded also when the second is cancelled.
    void OnEditProperties() override;
    // The "<trafo>" record.
    bool WriteToString(IStringDocWrite& writer) override;
    // Half extents (25, core length / 2), after UpdateExtents.
    Size GetSize() const override;
    QString GetPartFolder() const override;
    QString GetShortName() const override;
    // Under the translation of "ids_trafa".
    QString GetBillHeading() const override;
    void Render(DeviceContext* dc, bool selected) override;
    // Both ends of every section, the primary's first.
    bool GetOutletPoints(std::vector<Point>* points) const override;
    // A winding with an odd sum of loops and gaps is drawn half a pitch above the box.
    Rect GetDrawnExtent() const override;

    // The lengths and offsets of both windings and of the core, from the counts.
    void UpdateExtents() const;

    KWinding m_primary;
    KWinding m_secondary;
    int m_pitch = kPitch;
    // Computed: the offset of the winding with more loops plus gaps, and the longer winding's length.
    mutable int m_coreOffset = 0;
    mutable int m_coreLength = 0;
    int m_coreType = kCoreLine;

private:
    // Where the winding's first section begins; it runs upwards from there.
    int WindingBottom(const KWinding& winding) const;
    void DrawWinding(DeviceContext* dc, const KWinding& winding, int x, int bulge) const;
    void AddWindingOutlets(std::vector<Point>* points, const KWinding& winding, int x) const;
};
