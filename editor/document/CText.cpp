/*
 * Places, measures, turns and draws one text. Its box m_position is either collapsed to zero size
 * at the anchor or measured and turned; RecalcExtent leads from the first state to the second, and
 * Render measures a box that is still collapsed. SetText and SetAnchor do not measure, so
 * RecalcExtent has to follow them where the extent is needed before painting. Visibility, kind and
 * alignment share the bits of m_flags.
 */
#include "editor/document/CText.h"

#include "common/AdvancedAssert.h"
#include "common/KLogger.h"
#include "common/KPivot.h"
#include "common/RecordLines.h"
#include "common/StringStorage.h"
#include "common/ValueText.h"
#include "editor/document/SymbolDialogSeam.h"
#include "editor/document/TextMeasure.h"
#include "editor/document/drawdoc.h"
#include "platform/gdi/DcStateSaver.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Mapping.h"
#include "platform/gdi/Region.h"

#include <QTransform>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr uint32_t kDrawFlags = TextBox::ExpandTabs | TextBox::NoClip | TextBox::NoPrefix;
// How far the selection frame lies outside the box: left, top, right, bottom.
constexpr int kFrameLeft = 5;
constexpr int kFrameTop = 3;
constexpr int kFrameRight = 6;
constexpr int kFrameBottom = 2;

// Half the sum, toward minus infinity.
int32_t FloorMiddle(int32_t a, int32_t b)
{
    const int64_t sum = int64_t(a) + b;
    // Integer division drops the fraction toward zero, so a negative sum is lowered by one first:
    // -3 and 0 give -4 / 2 = -2, where -3 / 2 would give -1. The 64-bit sum cannot overflow.
    return int32_t(sum >= 0 ? sum / 2 : (sum - 1) / 2);
}

Point FloorCentre(const Rect& box)
{
    return {FloorMiddle(box.left, box.right), FloorMiddle(box.top, box.bottom)};
}

} // namespace

CText::CText()
{
    m_kind = kKindText;
}

CText::CText(const Rect& position, const QString& text, int textKind, Turns turns, const EFont* font,
             ColorRef color)
    : CDrawObj(position)
{
    m_kind = kKindText;
    m_shape = kShapeText;
    m_turns = NormalizeTurns(turns);
    SetVisible(true);
    // The kind must be set before the text, because SetText asks it whether line breaks are to be
    // replaced.
    SetKind(textKind);
    SetText(text);
    m_props.m_penColor = color;
    if (font && textKind != kTextKindLettering && textKind != kTextKindText)
        NV_LOG(KLogger::kError, Int2String(textKind));
}

void CText::SetText(const QString& text)
{
    m_text = IsLabelKind(GetTextKind()) ? OneLine(text) : text;
    GeometryChanged();
}

void CText::SetVisible(bool visible)
{
    m_flags = visible ? uint8_t(m_flags | kVisibleBit) : uint8_t(m_flags & ~kVisibleBit);
    GeometryChanged();
}

void CText::SetKind(int textKind)
{
    NV_ASSERT(textKind >= 0 && textKind <= 3, return);
    // The kind fills bits 5 and 6: 3 << 5 is 0x60, the whole mask. A 4 would spill into bit 7,
    // which is why the range is checked first.
    m_flags = uint8_t((m_flags & ~kKindMask) | (textKind << kKindShift));
}

void CText::SetAlignment(int alignment)
{
    m_flags = uint8_t((m_flags & ~kAlignmentMask) | (alignment & kAlignmentMask));
}

void CText::SetAnchor(Point anchor)
{
    m_position = Rect(anchor.x, anchor.y, anchor.x, anchor.y);
    GeometryChanged();
}

Point CText::GetAnchor() const
{
    // The stored box is already turned. Applying TurnRect with the same turns again is relied on
    // to undo it, so that left means the left edge of the unturned text.
    const Rect box = TurnRect(m_position, m_turns);
    const Point centre = FloorCentre(box);
    if (GetAlignment() == kAlignLeft)
        return {box.left, centre.y};
    return centre;
}

void CText::CollapseToAnchor()
{
    SetAnchor(GetAnchor());
}

void CText::EditText()
{
    TextDialogRequest request;
    request.label = IsLabelKind(GetTextKind());
    request.text = m_text;
    request.box = m_position;
    if (!seam::textDialog(request))
        return;
    SetText(request.text);
    // The first call comes while m_position still holds the old box, the second once the new one
    // is in place, so that both areas are repainted.
    Invalidate();
    RecalcExtent();
    Invalidate();
    if (m_pDocument)
        m_pDocument->SetChanged(QStringLiteral("changed text"));
}

void CText::WriteLabel(IStringDocWrite& writer) const
{
    const Point anchor = GetAnchor();
    WriteTextLine(writer, OneLine(m_text));
    WriteIntLine(writer, m_position.left);
    WriteIntLine(writer, anchor.y);
    WriteBoolLine(writer, IsVisible());
}

CText* CText::ReadLabel(IStringDocRead& reader, bool typeLabel)
{
    QString text;
    QString x;
    QString y;
    QString visible;
    // The text may be anything on one line, even a tag; the numbers are values.
    reader.ReadLine(text);
    ReadValueLine(reader, x);
    ReadValueLine(reader, y);
    ReadValueLine(reader, visible);
    const int32_t anchorX = String2Int(x);
    const int32_t anchorY = String2Int(y);
    // Anchors far beyond any sheet are brought in, so that moving and flipping cannot overflow.
    auto* label = new CText(ClampedBox(Rect(anchorX, anchorY, anchorX, anchorY)), text,
                            typeLabel ? kTextKindTypeLabel : kTextKindValueLabel, 0, nullptr, 0);
    // The constructor makes every text visible, so the flag that was read has to be applied after
    // it.
    label->SetVisible(String2Bool(visible));
    // The record holds no alignment. Its x is the left edge of the box and its y the anchor's, so
    // only left alignment puts the label back where it was written. The caller takes over the new
    // object; nothing here keeps it.
    label->SetAlignment(kAlignLeft);
    return label;
}

int CText::GetHandleCount() const
{
    return 0;
}

int CText::HitTest(Point point, const IDrawView* pView, bool selected) const
{
    return IsShown() ? CDrawObj::HitTest(point, pView, selected) : 0;
}

bool CText::HitTestPoint(Point point) const
{
    return IsShown() && m_position.Normalized().Contains(point);
}

bool CText::Intersects(const Rect& rect) const
{
    if (!IsShown())
        return false;
    if (!HasTurnedOutline())
        return m_position.Normalized().Intersects(rect.Normalized());
    // The corners are kept as offsets, so moving the box does not spoil them; the present centre
    // is added at each use.
    const Point centre = FloorCentre(m_position);
    std::vector<Point> outline;
    outline.reserve(m_corners.size());
    for (const Point& corner : m_corners)
        outline.push_back(centre + corner);
    return Region::FromPolygon(outline).Meets(rect.Normalized());
}

void CText::SetTurns(Turns turns)
{
    if (!CanRotate())
        return;
    // The box is placed for the old turns; its anchor is what stays.
    CollapseToAnchor();
    m_turns = NormalizeTurns(turns);
    RecalcExtent();
}

void CText::RecalcExtent()
{
    const int alignment = GetAlignment();
    // For these two alignments the box loses its size and is measured afresh below. With the
    // values 1 and 3 it is only turned back, and a box that has a width keeps its old extent.
    if (alignment == kAlignCentre || alignment == kAlignLeft)
        CollapseToAnchor();
    else
        m_position = TurnRect(m_position, m_turns);

    // A hidden or empty text stays collapsed at its anchor, as does one for which no font is
    // found.
    if (IsShown() && m_position.Width() == 0) {
        Font font;
        ColorRef color = 0;
        if (ChooseFont(font, color))
            MeasureInto(TextMeasure::Display().Extent(m_text, font));
    }

    m_hasCorners = false;
    if (m_turns & 1) {
        // The corners are taken from the unturned box, so this has to come before the TurnRect
        // below. The pivot turns them about the centre, which is then subtracted to leave offsets.
        const Point centre = FloorCentre(m_position);
        const KPivot pivot(centre, m_turns, false, false);
        const Rect& b = m_position;
        const Point corners[4] = {{b.left, b.top}, {b.left, b.bottom}, {b.right, b.bottom}, {b.right, b.top}};
        for (size_t i = 0; i < m_corners.size(); ++i)
            m_corners[i] = pivot.PrevodBodu(corners[i]) - centre;
        m_hasCorners = true;
    }
    m_position = TurnRect(m_position, m_turns);
    GeometryChanged();
    Invalidate();
}

void CText::OnEditProperties()
{
    EditText();
}

TextKind CText::GetTextKind() const
{
    return TextKind((m_flags & kKindMask) >> kKindShift);
}

Rect CText::GetHitBounds() const
{
    return Rect::BoundsUnion(m_position.Normalized(), GetBoundRect().Normalized());
}

Rect CText::GetBoundRect() const
{
    Rect bound = m_position.Normalized();
    if (HasTurnedOutline()) {
        const Point centre = FloorCentre(m_position);
        for (const Point& corner : m_corners) {
            const Point p = centre + corner;
            bound = Rect::Union(bound, Rect(p.x, p.y, p.x + 1, p.y + 1));
        }
    }
    // Half of the frame's pen lies outside its line, here 2 units: a box from x 100 to 200 gets
    // bounds from 93 to 208.
    const int halfPen = kSelectionPenWidth / 2;
    bound.Inflate(kFrameLeft + halfPen, kFrameTop + halfPen, kFrameRight + halfPen, kFrameBottom + halfPen);
    return bound;
}

bool CText::WriteToString(IStringDocWrite&)
{
    return true;
}

bool CText::CanRotate() const
{
    // With false, SetTurns does nothing, and a text keeps the turns its constructor was given. A
    // derived class overrides this to let its texts turn.
    return false;
}

bool CText::ChooseFont(Font& font, ColorRef& color)
{
    if (const EFont* own = GetFont()) {
        font = own->GetLogFont();
        color = own->m_color;
        return true;
    }
    NV_ASSERT(m_pDocument != nullptr, return false);
    font = m_pDocument->GetFont(GetTextKind(), m_turns);
    color = Rgb(0, 0, 0);
    return true;
}

void CText::MeasureInto(const Size& extent)
{
    // The box must be collapsed on entry, since its left and top are read as the anchor. With
    // anchor (50,20) and extent 30 x 9 the bottom 29 becomes 30, so the height is 10. Centred, the
    // box moves by (-15,-5) to x 35..65 and y 15..25, whose centre is (50,20) again.
    Rect box(m_position.left, m_position.top, m_position.left + extent.cx, m_position.top + extent.cy);
    // An even height when the top is even keeps the anchor in the middle.
    if (box.bottom & 1)
        ++box.bottom;
    const int32_t width = box.Width();
    const int32_t height = box.Height();
    if (GetAlignment() == kAlignLeft)
        box.Offset(0, -height / 2);
    else
        box.Offset(-width / 2, -height / 2);
    m_position = box;
    GeometryChanged();
}

void CText::DrawTracker(DeviceContext*, TrackerState state)
{
    FollowTrackerState(state);
}

void CText::Render(DeviceContext* dc, bool selected)
{
    if (!dc) {
        NV_LOG_ERROR();
        return;
    }
    if (!IsShown())
        return;
    Font font;
    ColorRef color = 0;
    if (!ChooseFont(font, color))
        return;
    // Only a box collapsed onto its anchor is measured here: a measured text whose box has no width (line
    // breaks alone) would otherwise move by half its height at every paint.
    if (m_position.Width() == 0 && m_position.Height() == 0)
        MeasureInto(TextMeasure::LaidOutExtent(m_text, m_position, font, dc->GetMapping(), dc->DpiY()));

    const DcStateSaver saved(*dc);
    // The text is laid out in the unturned box, because the world transform below does the
    // turning; the stored box would have it turned twice.
    Rect box = TurnRect(m_position.Normalized(), m_turns);
    dc->SelectFont(font);
    const QTransform previousWorld = dc->GetMapping().WorldTransform();
    bool turned = false;
    if (m_turns != 0) {
        // One turn is 141.3716 / 180, about 0.7854 radians or 45 degrees. Two turns give about -90
        // degrees, which takes the point (c.x + 10, c.y) to (c.x, c.y - 10).
        const double a = -m_turns * kTurnRadiansTimes180 / 180.0;
        const double cosA = std::cos(a);
        const double sinA = std::sin(a);
        const Point c = FloorCentre(box);
        // The last two terms shift the result so that the centre c maps onto itself; without them
        // the text would swing about the origin.
        const QTransform turn(cosA, sinA, -sinA, cosA, c.x - cosA * c.x + sinA * c.y, c.y - cosA * c.y - sinA * c.x);
        // A device that refuses the transform gets the text unturned.
        turned = dc->SetWorldTransform(turn * previousWorld);
    }
    dc->SetTextColor(color);
    dc->SetBackgroundMode(BackgroundMode::Transparent);
    dc->DrawTextBox(m_text, box, kDrawFlags);
    // The old transform must be back before the frame is drawn, because the frame follows
    // m_position, which is already turned.
    if (turned)
        dc->SetWorldTransform(previousWorld);

    if (!selected)
        return;
    Rect frame = m_position;
    frame.Inflate(kFrameLeft, kFrameTop, kFrameRight, kFrameBottom);
    dc->SelectPen(Pen::Simple(PenStyle::Solid, kSelectionPenWidth, kSelectionColor));
    dc->MoveTo(Point(frame.left, frame.bottom));
    dc->LineTo(Point(frame.right, frame.bottom));
    dc->LineTo(Point(frame.right, frame.top));
    dc->LineTo(Point(frame.left, frame.top));
    dc->LineTo(Point(frame.left, frame.bottom));
}
