/*
 * Draws a transformer from two lists of loop counts and a core type, and reads, writes and edits
 * them. UpdateExtents turns the counts into cached lengths and offsets, which painting, outlets
 * and extents then read, so each of these calls it first. Windings are walked from the bottom
 * upwards, one pitch for a loop and one for a gap. The record is written and read in one order:
 * base symbol, twelve counts on a line, core type.
 */
#include "editor/document/KTrafo.h"

#include "common/DrawHelpers.h"
#include "common/KLogger.h"
#include "common/KTranslator.h"
#include "common/PartDrawing.h"
#include "common/RecordLines.h"
#include "common/StringStorage.h"
#include "common/ValueText.h"
#include "editor/document/SymbolDialogSeam.h"
#include "editor/document/drawdoc.h"
#include "platform/gdi/DcStateSaver.h"
#include "platform/gdi/DeviceContext.h"

#include <algorithm>

namespace {

constexpr QLatin1Char kLineEnd('\n');
constexpr QLatin1String kTag("<trafo>");

constexpr int kPenWidth = 2;
// The windings stand this far left and right of the centre; their loops bulge twice this towards it.
constexpr int kWindingX = 25;
constexpr int kBulge = 10;
constexpr int kDoubleLineGap = 3;
constexpr int kDashStyle = 1;
// How far a loop's control points stand beyond its ends along the winding.
constexpr int kLoopOvershoot = 1;

} // namespace

// The first count that is 0 or less ends the winding, even if later ones are positive: {3, 0, 2,
// 0, 0, 0} has one section.
int KWinding::SectionCount() const
{
    const auto end = std::find_if(counts.begin(), counts.end(), [](int count) { return count <= 0; });
    return int(end - counts.begin());
}

int KWinding::LoopsAndGaps() const
{
    const int n = SectionCount();
    int sum = 0;
    for (int k = 0; k < n; ++k)
        sum += ClampedCount(counts[k]);
    // There is one gap fewer than there are sections, so {3, 3} gives 3 + 3 + 1 = 7. Without the
    // test an empty winding would come out as -1 and get a negative length.
    return n == 0 ? 0 : sum + n - 1;
}

int KWinding::ClampedCount(int count)
{
    return std::clamp(count, 0, kMaxLoops);
}

KTrafo::KTrafo()
{
    m_primary.counts = {5, 0, 0, 0, 0, 0};
    m_secondary.counts = {3, 3, 0, 0, 0, 0};
}

KTrafo::KTrafo(const Rect& position) : CElem(position, QString())
{
    m_primary.counts = {5, 0, 0, 0, 0, 0};
    m_secondary.counts = {3, 3, 0, 0, 0, 0};
}

// The base constructor takes its part of the record first, which leaves the reader at the line of
// counts. Without a document the constructor stops there, with all counts 0 and so no windings.
KTrafo::KTrafo(IStringDocRead& reader, CDrawDoc* pDoc) : CElem(reader, pDoc, BuiltInRecord{})
{
    if (!pDoc)
        return;
    m_pitch = kPitch;
    QString line;
    ReadValueLine(reader, line);
    const QString comma(QLatin1Char(','));
    // The counts are taken in the order WriteToString joins them, the primary's six before the
    // secondary's six.
    for (KWinding* winding : {&m_primary, &m_secondary}) {
        // Far more loops than a sheet can show would only make painting slow.
        for (int& count : winding->counts)
            count = KWinding::ClampedCount(String2Int(GetToken(line, comma)));
    }
    m_coreType = ReadIntLine(reader);
    UpdateExtents();
}

void KTrafo::OnEditProperties()
{
    TransformerDialogRequest request;
    request.primary = m_primary.counts;
    request.secondary = m_secondary.counts;
    request.coreType = m_coreType;
    // The copy tells a real edit from a dialog closed with OK and nothing altered, which must not
    // count as a change.
    const TransformerDialogRequest before = request;
    bool changed = false;
    if (seam::transformerDialog(request) && request != before) {
        changed = true;
        // Called before the counts change, while the bounds are still the old ones, and again
        // after RecalcBounds, so that both the old and the new area are repainted.
        Invalidate();
        for (int i = 0; i < KWinding::kSections; ++i) {
            m_primary.counts[i] = KWinding::ClampedCount(request.primary[i]);
            m_secondary.counts[i] = KWinding::ClampedCount(request.secondary[i]);
        }
        m_coreType = request.coreType;
        RecalcBounds();
        Invalidate();
    }
    // EditProperties stands first in the condition so that its dialog opens whether or not the
    // transformer changed. Only when it returns false is the change recorded here.
    if (!EditProperties(nullptr) && changed && m_pDocument)
        m_pDocument->SetChanged(QStringLiteral("changed properties of an object"));
}

bool KTrafo::WriteToString(IStringDocWrite& writer)
{
    writer.Write(kTag + kLineEnd);
    CElem::WriteToString(writer);
    QStringList counts;
    for (const KWinding* winding : {&m_primary, &m_secondary}) {
        for (const int count : winding->counts)
            counts.append(Int2String(count));
    }
    writer.Write(counts.join(QLatin1Char(',')) + kLineEnd);
    writer.Write(Int2String(m_coreType) + kLineEnd);
    return true;
}

// The results are mutable so that const methods can refresh them. With the default counts the
// primary has 5 steps (length 100, offset 10) and the secondary 7 (length 140, offset 10), so the
// core gets length 140 and offset 10. The offset moves an odd winding up by half a pitch, which
// puts its section ends at whole pitches from the centre.
void KTrafo::UpdateExtents() const
{
    for (const KWinding* winding : {&m_primary, &m_secondary}) {
        const int loopsAndGaps = winding->LoopsAndGaps();
        winding->length = m_pitch * loopsAndGaps;
        winding->offset = loopsAndGaps % 2 != 0 ? m_pitch / 2 : 0;
    }
    m_coreLength = std::max(m_primary.length, m_secondary.length);
    m_coreOffset =
        m_secondary.LoopsAndGaps() < m_primary.LoopsAndGaps() ? m_primary.offset : m_secondary.offset;
}

Size KTrafo::GetSize() const
{
    UpdateExtents();
    return {kWindingX, m_coreLength / 2};
}

QString KTrafo::GetPartFolder() const
{
    return QStringLiteral("Trafo");
}

QString KTrafo::GetBillHeading() const
{
    return Translated("ids_trafa") + QLatin1Char(':');
}

QString KTrafo::GetShortName() const
{
    return QStringLiteral("transf");
}

// Reads the cached length and offset, so UpdateExtents must have run since the counts last
// changed. For the default primary this is 100 / 2 - 10 = 40 below the centre.
int KTrafo::WindingBottom(const KWinding& winding) const
{
    return GetCenter().y + winding.length / 2 - winding.offset;
}

// The sign of bulge sets the side the loops swell to: Render passes a positive one for the left
// winding and a negative one for the right, so both face the core.
void KTrafo::DrawWinding(DeviceContext* dc, const KWinding& winding, int x, int bulge) const
{
    int y = WindingBottom(winding);
    const int n = winding.SectionCount();
    for (int k = 0; k < n; ++k) {
        for (int loop = 0; loop < KWinding::ClampedCount(winding.counts[k]); ++loop) {
            TransformedBulgeBezier(dc, Size(bulge, kBulge), Point(x, y - m_pitch), Point(x, y));
            y -= m_pitch;
        }
        // Skips the gap before the next section; after the last section the value is no longer
        // used.
        y -= m_pitch;
    }
}

void KTrafo::Render(DeviceContext* dc, bool selected)
{
    if (!dc) {
        NV_LOG_ERROR();
        return;
    }
    UpdateExtents();
    const Point c = GetCenter();
    {
        // The inner block ends before the outlet numbers are drawn, so they do not get the pen and
        // hollow brush chosen here.
        const DcStateSaver saved(*dc);
        dc->SelectPen(Pen::Simple(PenStyle::Solid, kPenWidth, selected ? kSelectedPartColor : m_props.m_penColor));
        dc->SelectBrush(Brush::HollowBrush());
        DrawWinding(dc, m_primary, c.x - kWindingX, kBulge);
        DrawWinding(dc, m_secondary, c.x + kWindingX, -kBulge);
        // Top and bottom of the core, shifted up like the windings. With the default counts they
        // are 80 above and 60 below the centre, level with the ends of the secondary.
        const int ya = c.y - m_coreOffset - m_coreLength / 2;
        const int yb = c.y + m_coreLength / 2 - m_coreOffset;
        switch (m_coreType) {
        case kCoreLine:
            TransformedMoveTo(dc, c.x, ya);
            TransformedLineTo(dc, c.x, yb);
            break;
        case kCoreDoubleLine:
            for (const int x : {c.x - kDoubleLineGap, c.x + kDoubleLineGap}) {
                TransformedMoveTo(dc, x, ya);
                TransformedLineTo(dc, x, yb);
            }
            break;
        case kCoreDashed:
            // This helper is given points already transformed, unlike the calls in the other
            // cases, which take untransformed coordinates.
            DrawDashLine(dc, TransformPoint(Point(c.x, ya)), TransformPoint(Point(c.x, yb)), kDashStyle);
            break;
        default: break;
        }
    }
    DrawOutletNumbersIfShown(dc);
}

// Takes the same steps as DrawWinding, and the two must stay in step or wires would attach away
// from the drawn ends. The default secondary, 3 and 3 loops, has its outlets at +60, 0, -20 and
// -80 from the centre.
void KTrafo::AddWindingOutlets(std::vector<Point>* points, const KWinding& winding, int x) const
{
    int y = WindingBottom(winding);
    const int n = winding.SectionCount();
    for (int k = 0; k < n; ++k) {
        AddTransformedPoint(points, x, y);
        y -= KWinding::ClampedCount(winding.counts[k]) * m_pitch;
        AddTransformedPoint(points, x, y);
        y -= m_pitch;
    }
}

// The order of the points matters: the netlist numbers outlets by their place in this list, so the
// default primary has 1 and 2 and the secondary 3 to 6.
bool KTrafo::GetOutletPoints(std::vector<Point>* points) const
{
    if (!points) {
        NV_LOG_ERROR();
        return false;
    }
    UpdateExtents();
    const Point c = GetCenter();
    AddWindingOutlets(points, m_primary, c.x - kWindingX);
    AddWindingOutlets(points, m_secondary, c.x + kWindingX);
    return true;
}

// The half height is measured to the top, the farther side when a winding is shifted up. With the
// default counts it is 140 / 2 + 10 = 80, and 83 with the loop overshoot and the pen.
Rect KTrafo::GetDrawnExtent() const
{
    UpdateExtents();
    // Each winding and the core run length / 2 above and below a point offset above the centre.
    int hy = 0;
    for (const auto& [length, offset] : {std::pair(m_primary.length, m_primary.offset),
                                         std::pair(m_secondary.length, m_secondary.offset),
                                         std::pair(m_coreLength, m_coreOffset)})
        hy = std::max(hy, length / 2 + offset);
    const int outlets = 2 * (m_primary.SectionCount() + m_secondary.SectionCount());
    return DrawnExtentOf(Size(kWindingX + kPenWidth, hy + kLoopOvershoot + kPenWidth), outlets);
}
