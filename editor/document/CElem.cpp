/*
 * Implements a symbol placed in a drawing: a centre, a turn, two mirrorings and two labels, with
 * the shape taken from a part description. The part is looked up by GUID in the document's
 * repository at each use, so it may be missing, and then a default size and a text stand in for
 * it. Reading leaves an empty box at the centre, which RecalcBounds later sizes. Part geometry
 * reaches the drawing through TransformPoint. For a move, SetMoving(true) collects the attached
 * wires, MoveTo and Offset pass the shift on to them, and SetMoving(false) releases them.
 */
#include "editor/document/CElem.h"

#include "common/AdvancedAssert.h"
#include "common/KLogger.h"
#include "common/KGraphElement.h"
#include "common/KPartDescription.h"
#include "common/KPivot.h"
#include "common/PartDrawing.h"
#include "common/RecordLines.h"
#include "common/StringStorage.h"
#include "common/ValueText.h"
#include "editor/document/CSpoj.h"
#include "editor/document/CText.h"
#include "editor/document/Connectivity.h"
#include "editor/document/EditorSettings.h"
#include "editor/document/SymbolDialogSeam.h"
#include "editor/document/drawdoc.h"
#include "platform/gdi/DeviceContext.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <tuple>
#include <utility>

namespace {

constexpr QLatin1Char kLineEnd('\n');
constexpr QLatin1String kTag("<elem>");

// Coordinates read from text are kept where doubling a distance cannot overflow.
Point ClampedPoint(int x, int y)
{
    // ClampedBox works on rectangles, so the point goes through it as an empty box and comes back
    // as its corner.
    const Rect r = ClampedBox(Rect(x, y, x, y));
    return {r.left, r.top};
}

constexpr qsizetype kLoggedGuidLength = 60;
constexpr double kHalfSqrt2 = 0.70710678118654752440;

// The value line, or an empty one where the record lost it.
QString ValueLine(IStringDocRead& reader)
{
    QString line;
    if (!ReadValueLine(reader, line))
        line.clear();
    return line;
}

// Checks the form only, not the range: "-12" and "007" pass, while "", "-", "+5" and digits
// outside ASCII fail.
bool IsIntegerText(const QString& line)
{
    const qsizetype start = line.startsWith(QLatin1Char('-')) ? 1 : 0;
    if (line.size() == start)
        return false;
    return std::all_of(line.begin() + start, line.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// The lines a block was read from, kept so that their form can be checked afterwards.
class KeptLines final : public IStringDocRead {
public:
    explicit KeptLines(IStringDocRead& in) : m_in(in) {}
    bool ReadLine(QString& line) override
    {
        // A failed read keeps nothing, so the number of kept lines is the number the block really
        // delivered.
        if (!m_in.ReadLine(line))
            return false;
        m_lines.append(line);
        return true;
    }
    void Keep(const QString& line) { m_lines.append(line); }
    const QStringList& Lines() const { return m_lines; }

private:
    IStringDocRead& m_in;
    QStringList m_lines;
};

void MoveLabel(CText* label, int dx, int dy)
{
    if (label)
        label->MoveTo(label->GetPosition().Translated(dx, dy));
}

} // namespace

CElem::CElem()
{
    m_kind = kKindSymbol;
}

CElem::CElem(const Rect& position, const QString& partGuid) : CDrawObj(position), m_partGuid(partGuid)
{
    m_kind = kKindSymbol;
}

CElem::CElem(IStringDocRead& reader, CDrawDoc* pDoc)
{
    m_kind = kKindSymbol;
    if (!pDoc) {
        NV_LOG_ERROR();
        return;
    }
    // Kept as written (its letter case included); only a line that is a GUID is taken.
    m_partGuid = ValueLine(reader);
    // A line that is no GUID stays in m_partGuid, and the placement is still read, so the reader
    // moves past the remaining lines of the symbol.
    if (GuidFromLine(m_partGuid).isEmpty()) {
        NV_LOG(KLogger::kWarning, QStringLiteral("no GUID: ") + m_partGuid.left(kLoggedGuidLength));
        MarkRecordDamaged(reader);
    }
    ReadPlacement(reader, *pDoc);
}

CElem::CElem(IStringDocRead& reader, CDrawDoc* pDoc, BuiltInRecord record)
{
    m_kind = kKindSymbol;
    if (!pDoc) {
        NV_LOG_ERROR();
        return;
    }
    // The block stands in the middle of its record, where a multi-line text behind it could take up the
    // lines of a block that lost one; so its form is checked: an empty GUID line, and integers on every
    // line but the label texts. A block that lost its "<elem>" line goes on with the GUID line, so that
    // it takes no more lines than it has.
    KeptLines kept(reader);
    QString guid;
    if (record.tagRead) {
        guid = ValueLine(kept);
    } else if (const QString first = NextLine(reader); first == kTag) {
        guid = ValueLine(kept);
    } else {
        MarkRecordDamaged(reader);
        guid = first;
        kept.Keep(first);
    }
    ReadPlacement(kept, *pDoc);
    const QStringList& lines = kept.Lines();
    const qsizetype typeText = pDoc->GetFileVersion() == 4.0 ? 7 : 6;
    const qsizetype valueText = typeText + 4;
    bool whole = guid.isEmpty() && lines.size() == valueText + 4;
    for (qsizetype i = 1; whole && i < lines.size(); ++i)
        whole = i == typeText || i == valueText || IsIntegerText(lines[i]);
    if (!whole) {
        NV_LOG(KLogger::kWarning, QStringLiteral("built-in symbol block damaged: ") + guid.left(kLoggedGuidLength));
        MarkRecordDamaged(reader);
    }
}

void CElem::ReadPlacement(IStringDocRead& reader, CDrawDoc& doc)
{
    // The box is computed from the part before the list gives the symbol its document.
    m_pDocument = &doc;
    const int x = ReadIntLine(reader);
    const int y = ReadIntLine(reader);
    const Point centre = ClampedPoint(x, y);
    // Only the centre is known here. The empty box keeps it until RecalcBounds spreads the box
    // around the same centre.
    m_position = Rect(centre.x, centre.y, centre.x, centre.y);
    m_mirrorTopBottom = String2Bool(ValueLine(reader));
    m_mirrorLeftRight = String2Bool(ValueLine(reader));
    // AssignTurns is used because SetTurns would also recompute the box in the middle of the
    // record.
    AssignTurns(ReadIntLine(reader));
    // Version 3.0 drawings have no colour line; their symbols are black.
    m_props.m_penColor = doc.GetFileVersion() == 4.0 ? String2Color(ValueLine(reader)) : 0;
    m_selected = false;
    m_pTypeLabel = CText::ReadLabel(reader, true);
    m_pValueLabel = CText::ReadLabel(reader, false);
}

bool CElem::WriteToString(IStringDocWrite& writer)
{
    // The centre is saved without a size, since the size follows from the part. The order of the
    // lines written here must match ReadPlacement, which reads by position alone.
    const Point centre = GetCenter();
    WriteTextLine(writer, kTag);
    WriteTextLine(writer, m_partGuid);
    WriteIntLine(writer, centre.x);
    WriteIntLine(writer, centre.y);
    WriteBoolLine(writer, m_mirrorTopBottom);
    WriteBoolLine(writer, m_mirrorLeftRight);
    WriteIntLine(writer, m_turns);
    WriteIntLine(writer, m_props.m_penColor);
    for (CText* label : {m_pTypeLabel, m_pValueLabel}) {
        if (label) {
            label->WriteLabel(writer);
            continue;
        }
        // A record always holds both labels; a missing one reads back as an empty hidden label.
        writer.Write(QString(kLineEnd) + Int2String(centre.x) + kLineEnd + Int2String(centre.y) + kLineEnd +
                     Bool2String(false) + kLineEnd);
    }
    return true;
}

CElem::~CElem() = default;

void CElem::DrawTracker(DeviceContext*, TrackerState state)
{
    FollowTrackerState(state);
}

bool CElem::Intersects(const Rect& rect) const
{
    // Both rectangles are normalised, so one given with swapped corners works too. Growing the
    // symbol by one unit on each side lets even a box without width or height be hit.
    return GetDrawnExtent().Normalized().Inflated(1, 1).Intersects(rect.Normalized());
}

Rect CElem::GetBoundRect() const
{
    return GetDrawnExtent();
}

Rect CElem::GetDrawnExtent() const
{
    // Intersects, GetBoundRect and GetHitBounds all start from this extent, so a change here
    // affects all three.
    return m_position;
}

Rect CElem::DrawnExtentOf(Size halfExtents, int outletCount) const
{
    // The sums are made in 64 bits and cut back to the int range only in the returned rectangle,
    // so large coordinates cannot wrap around.
    int64_t hx = halfExtents.cx;
    int64_t hy = halfExtents.cy;
    // m_turns counts eighths of a full turn: 2 and 6 stand the symbol on its side, and odd values
    // are diagonal. Half extents of 100 and 20 turned diagonally give ceil(120 * 0.7071) + 1 = 86
    // along both axes.
    if (m_turns == 2 || m_turns == 6) {
        std::swap(hx, hy);
    } else if (m_turns % 2 != 0) {
        // A diagonal turn takes any point of the unturned box at most (hx + hy) / sqrt(2) along either axis,
        // and the turned points round once more.
        hx = hy = int64_t(std::ceil(double(hx + hy) * kHalfSqrt2)) + 1;
    }
    // Never less than the box, which the drawing of a long, narrow symbol turned diagonally does not fill.
    const Rect box = m_position.Normalized();
    // Half of an odd width is rounded up, so a box 21 wide counts as 11 on each side and is still
    // covered.
    hx = std::max(hx, (int64_t(box.right) - box.left + 1) / 2);
    hy = std::max(hy, (int64_t(box.bottom) - box.top + 1) / 2);
    // The numbers stand upright beside their turned points.
    const Size reach = OutletNumberReach(int(QString::number(std::max(outletCount, 1)).size()));
    const int64_t numbers = std::max(reach.cx, reach.cy);
    hx += numbers;
    hy += numbers;
    const Point c = GetCenter();
    return Rect(Saturated(c.x - hx), Saturated(c.y - hy), Saturated(c.x + hx), Saturated(c.y + hy));
}

Rect CElem::GetHitBounds() const
{
    return SaturatedInflated(GetDrawnExtent().Normalized(), 1);
}

void CElem::FlipAboutVerticalAxis(int x)
{
    // Mirroring moves the centre by twice its distance from the axis: a centre at 30 and an axis
    // at 50 give a shift of 40 and a new centre at 70. The labels get the same shift and are not
    // mirrored, so they keep their offset from the symbol.
    const int d = 2 * (x - GetCenter().x);
    m_position.Offset(d, 0);
    m_mirrorLeftRight = !m_mirrorLeftRight;
    GeometryChanged();
    MoveLabel(m_pTypeLabel, d, 0);
    MoveLabel(m_pValueLabel, d, 0);
}

void CElem::FlipAboutHorizontalAxis(int y)
{
    // The same calculation along y; flipping twice about one axis brings the symbol and its labels
    // back to where they were.
    const int d = 2 * (y - GetCenter().y);
    m_position.Offset(0, d);
    m_mirrorTopBottom = !m_mirrorTopBottom;
    GeometryChanged();
    MoveLabel(m_pTypeLabel, 0, d);
    MoveLabel(m_pValueLabel, 0, d);
}

void CElem::SetTurns(Turns turns)
{
    AssignTurns(turns);
    RecalcBounds();
}

void CElem::RecalcExtent()
{
    if (m_pTypeLabel)
        m_pTypeLabel->RecalcExtent();
    if (m_pValueLabel)
        m_pValueLabel->RecalcExtent();
    Invalidate();
}

void CElem::OnEditProperties()
{
    const KPartDescription* part = GetPartDescription();
    if (!part)
        return;
    // The dialog's Save button writes a copy, never the document's description.
    KStringStringRead reader(part->WriteToString(false));
    // The copy is destroyed when this method returns, so the dialog must not keep the pointer.
    const std::unique_ptr<KPartDescription> copy = KPartDescription::FromTokens(reader, true, true);
    EditProperties(copy.get());
}

CText* CElem::GetValueLabel()
{
    return m_pValueLabel;
}

CText* CElem::GetTypeLabel()
{
    return m_pTypeLabel;
}

Size CElem::Align(int mode, CDrawObj* model)
{
    // The base returns how far the symbol was moved; giving the labels the same offset keeps their
    // place beside it.
    const Size offset = CDrawObj::Align(mode, model);
    if (m_pTypeLabel)
        m_pTypeLabel->Offset(offset);
    if (m_pValueLabel)
        m_pValueLabel->Offset(offset);
    return offset;
}

Size CElem::GetSize() const
{
    const KPartDescription* part = GetPartDescription();
    return part ? part->GetSize() : kMissingPartSize;
}

QString CElem::GetPartFolder() const
{
    const KPartDescription* part = GetPartDescription();
    if (!part)
        return {};
    const QString& name = part->GetName();
    const qsizetype last = name.lastIndexOf(u'\\');
    // The part before the last backslash: "A\B\C" gives "A\B". A name without a backslash, or with
    // its only one at the start, is returned whole.
    return last <= 0 ? name : name.left(last);
}

QString CElem::GetBillHeading() const
{
    return GetPartFolder() + QLatin1Char(':');
}

QString CElem::GetShortName() const
{
    const KPartDescription* part = GetPartDescription();
    return part ? part->GetName() : QString();
}

void CElem::Render(DeviceContext* dc, bool selected)
{
    if (!dc) {
        NV_LOG_ERROR();
        return;
    }
    if (const KPartDescription* part = GetPartDescription()) {
        part->Draw(dc, selected, GetCenter(), m_turns, m_mirrorTopBottom, m_mirrorLeftRight, 0, m_props.m_penColor);
        return;
    }
    // A symbol whose part cannot be found still shows up, as a text with its GUID in place of the
    // drawing.
    Rect box = m_position;
    dc->DrawTextBox(QStringLiteral("missing npd with id %1").arg(m_partGuid), box,
                    TextBox::NoClip | TextBox::ExpandTabs);
}

bool CElem::EditProperties(ISupportedType* part)
{
    const Point centre = GetCenter();
    SymbolDialogRequest request;
    if (m_pTypeLabel) {
        request.typeText = m_pTypeLabel->GetText();
        // Anchors go to the dialog relative to the symbol's centre and are added to that same
        // centre again afterwards.
        request.typeOffset = m_pTypeLabel->GetAnchor() - centre;
        request.typeVisible = m_pTypeLabel->IsVisible();
    }
    if (m_pValueLabel) {
        request.valueText = m_pValueLabel->GetText();
        request.valueOffset = m_pValueLabel->GetAnchor() - centre;
        request.valueVisible = m_pValueLabel->IsVisible();
    }
    request.part = part;
    request.name = GetPartTitle();
    // On false nothing has been changed yet: the edits were made in the request, and the labels
    // are written only below.
    if (!seam::symbolDialog(request))
        return false;

    const std::array<std::tuple<CText*, QString, Point, bool>, 2> edits{{
        {m_pTypeLabel, request.typeText, request.typeOffset, request.typeVisible},
        {m_pValueLabel, request.valueText, request.valueOffset, request.valueVisible},
    }};
    for (const auto& [label, text, offset, visible] : edits) {
        if (!label)
            continue;
        // Where the label stood before it moves.
        label->Invalidate();
        label->SetText(text);
        label->SetAnchor(centre + offset);
        label->SetVisible(visible);
    }
    // A second pass, so that both labels already have their new text, anchor and visibility when
    // their extents are computed. The Invalidate after it then works with the new extents.
    for (const auto& edit : edits) {
        if (CText* label = std::get<0>(edit))
            label->RecalcExtent();
    }
    Invalidate();
    if (m_pDocument)
        m_pDocument->SetChanged(QStringLiteral("changed properties of an object"));
    return true;
}

bool CElem::GetOutletPoints(std::vector<Point>* points) const
{
    // Points are appended and the vector is not cleared. False means that there is no part,
    // whereas a part without outlets returns true and adds nothing.
    NV_ASSERT(points != nullptr, return false);
    const KPartDescription* part = GetPartDescription();
    if (!part)
        return false;
    const Point centre = GetCenter();
    for (const auto& element : part->GetGraphElements()) {
        if (element->GetKind() == KGEAncestor::kOutlet)
            points->push_back(TransformPoint(centre + element->GetOutletPoint()));
    }
    return true;
}

QString CElem::GetPartTitle() const
{
    const KPartDescription* part = GetPartDescription();
    return part ? part->GetName() : QString();
}

// Null without a document, without a GUID or when the repository lacks the part. The methods here
// that use the result check for null, and new callers must do the same.
KPartDescription* CElem::GetPartDescription() const
{
    if (!m_pDocument || m_partGuid.isEmpty())
        return nullptr;
    const Repository& repository = m_pDocument->GetRepository();
    // A missing description is asked for on every paint; the lookup would log each time.
    if (!repository.ContainsKey(m_partGuid))
        return nullptr;
    return repository.FindPart(m_partGuid);
}

void CElem::AssignTurns(Turns turns)
{
    m_turns = NormalizeTurns(turns);
}

void CElem::RecalcBounds()
{
    RecalcBounds(GetSize());
}

void CElem::RecalcBounds(Size partSize)
{
    // The part's size counts as half extents: 40 by 10 around (100, 100) gives a box from 60 to
    // 140 across and 90 to 110 down, and a quarter turn swaps the two. A diagonal turn keeps the
    // unturned box; DrawnExtentOf allows for the larger space that the drawing takes then.
    Size half = partSize;
    if (m_turns == 2 || m_turns == 6)
        std::swap(half.cx, half.cy);
    const Point c = GetCenter();
    m_position = Rect(c.x - half.cx, c.y - half.cy, c.x + half.cx, c.y + half.cy);
    GeometryChanged();
}

Point CElem::TransformPoint(Point point) const
{
    if (m_turns == 0 && !m_mirrorTopBottom && !m_mirrorLeftRight)
        return point;
    return KPivot(GetCenter(), m_turns, m_mirrorTopBottom, m_mirrorLeftRight).PrevodBodu(point);
}

void CElem::TransformedMoveTo(DeviceContext* dc, int x, int y) const
{
    NV_ASSERT(dc != nullptr, return);
    dc->MoveTo(TransformPoint(Point(x, y)));
}

void CElem::TransformedLineTo(DeviceContext* dc, int x, int y) const
{
    NV_ASSERT(dc != nullptr, return);
    dc->LineTo(TransformPoint(Point(x, y)));
}

void CElem::TransformedRectangle(DeviceContext* dc, int left, int top, int right, int bottom) const
{
    // Drawn as four lines through the transformed corners, because a diagonal turn leaves the
    // sides no longer parallel to the axes. The last line returns to the first corner and closes
    // the outline.
    TransformedMoveTo(dc, left, top);
    TransformedLineTo(dc, right, top);
    TransformedLineTo(dc, right, bottom);
    TransformedLineTo(dc, left, bottom);
    TransformedLineTo(dc, left, top);
}

void CElem::TransformedEllipse(DeviceContext* dc, Point centre, int rx, int ry) const
{
    NV_ASSERT(dc != nullptr, return);
    const Point c = TransformPoint(centre);
    dc->DrawEllipse(Rect(c.x - rx, c.y - ry, c.x + rx, c.y + ry));
}

void CElem::TransformedArc(DeviceContext* dc, Point centre, Size radii, Point a, Point b) const
{
    NV_ASSERT(dc != nullptr, return);
    const Point c = TransformPoint(centre);
    const Rect box(c.x - radii.cx, c.y - radii.cy, c.x + radii.cx, c.y + radii.cy);
    // An arc is drawn in one direction from its start to its end. A single mirroring reverses that
    // direction, so the ends change places; otherwise the complementary part of the ellipse would
    // be drawn. Both mirrorings together amount to a half turn and need no exchange.
    if (m_mirrorTopBottom != m_mirrorLeftRight)
        dc->DrawArc(box, TransformPoint(a), TransformPoint(b));
    else
        dc->DrawArc(box, TransformPoint(b), TransformPoint(a));
}

void CElem::TransformedBulgeBezier(DeviceContext* dc, Size w, Point p1, Point p2) const
{
    // Both control points lie 2 * w.cx to the side, and a cubic curve between ends with equal x
    // reaches three quarters of that. With w.cx = 10 the control points are 20 out and the curve
    // bulges by 15.
    TransformedPolyBezier(dc, p1, p1 + Point(2 * w.cx, -1), p2 + Point(2 * w.cx, 1), p2);
}

void CElem::TransformedPolyBezier(DeviceContext* dc, Point p1, Point p2, Point p3, Point p4) const
{
    NV_ASSERT(dc != nullptr, return);
    const std::array<Point, 4> points{TransformPoint(p1), TransformPoint(p2), TransformPoint(p3), TransformPoint(p4)};
    dc->DrawBezier(points);
}

void CElem::AddTransformedPoint(std::vector<Point>* points, int x, int y) const
{
    NV_ASSERT(points != nullptr, return);
    points->push_back(TransformPoint(Point(x, y)));
}

void CElem::DrawOutletNumbers(DeviceContext* dc) const
{
    std::vector<Point> points;
    if (!GetOutletPoints(&points))
        return;
    // Counting goes on from the current c_outletNumber, so consecutive calls number their outlets
    // without a break; the caller decides when to start over.
    for (const Point& point : points)
        DrawOutletNumber(dc, point, QString::number(++c_outletNumber));
}

void CElem::DrawOutletNumbersIfShown(DeviceContext* dc) const
{
    if (!KGraphElement::m_bShowoutletnumbers)
        return;
    // Reset before each drawing, so the first outlet gets number 1 on every repaint.
    c_outletNumber = 0;
    DrawOutletNumbers(dc);
}

bool CElem::MoveTo(const Rect& position)
{
    // The shift is measured from the old centre, so it must be worked out before the base method
    // replaces the position. The differences are taken in 64 bits and then saturated, as two
    // distant int coordinates can differ by more than an int holds.
    const Point from = GetCenter();
    const Point to = position.Center();
    MoveAttachedEnds(Saturated(int64_t(to.x) - from.x), Saturated(int64_t(to.y) - from.y));
    return CDrawObj::MoveTo(position);
}

void CElem::Offset(Size delta)
{
    MoveAttachedEnds(delta.cx, delta.cy);
    CDrawObj::Offset(delta);
}

void CElem::Select(bool selected)
{
    // The attached ends are dropped only when a selected symbol loses its selection; deselecting
    // one that is not selected leaves them alone.
    if (!selected && m_selected)
        ClearEnds();
    CDrawObj::Select(selected);
}

void CElem::SetMoving(bool moving)
{
    // Repeating the same state does nothing, so the wires are collected once at the start of a
    // move and not again during it.
    if (moving == m_moving)
        return;
    CDrawObj::SetMoving(moving);
    if (moving)
        CollectAttachedWires();
    else if (m_pDocument)
        m_pDocument->ClearWireAttachments();
}

void CElem::CollectAttachedWires()
{
    if (!GetEditorSettings().m_useShapeWire)
        return;
    // Ends left from an earlier move are dropped first, so that m_ends holds only what this call
    // attaches.
    ClearEnds();
    std::vector<Point> outlets;
    if (!GetOutletPoints(&outlets)) {
        NV_LOG_ERROR();
        return;
    }
    NV_ASSERT(m_pDocument, return);
    // Every end on the outlets is attached before any of those wires collects along its end segment.
    for (const Point& outlet : outlets) {
        for (CSpoj* wire : connectivity::FreeWiresNearOutlet(*m_pDocument, outlet)) {
            smerycary next = kSmerNone;
            smerycary end = kSmerNone;
            // A result of 0 means that the wire did not attach to this outlet. Otherwise the
            // result is stored with the two directions that the call filled in. A wire can be
            // entered more than once, for example when both its ends attach to outlets of this
            // symbol.
            if (const int r = wire->AttachEndToPin(outlet, next, end))
                m_ends.emplace_back(wire, r, next, end);
        }
    }
    if (m_ends.empty())
        return;
    // Reached only with at least one attached end, so the document is not told of a symbol that
    // holds none. SetMoving(false) later has the document clear the attachments.
    m_pDocument->NoteAttachmentHolder(this);
    CSpoj::CollectAlongEnds(m_ends);
}
