/*
 * Models a logic gate symbol that is drawn in a distinctive shape or as a rectangle. All geometry
 * is kept as offsets from the centre of the unturned gate, and the drawing helpers place and turn
 * it. InputStart and OutletOffsets supply the inputs and outlets to both the drawing side and the
 * extent calculation, so these stay in step; the body's numbers are repeated in DrawBody and
 * UnturnedDrawing and must be changed together. Type and input count may come out of range from a
 * record, so HasValidType and InputCount have to guard every table access.
 */
#include "editor/document/KHradlo.h"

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
#include <cstdlib>

namespace {

constexpr QLatin1Char kLineEnd('\n');
constexpr QLatin1String kTag("<gate>");

constexpr int kPenWidth = 2;
// Both sizes are half extents, measured from the centre: the rectangle's 72 covers a body that
// reaches 71 up and down.
constexpr Size kDistinctiveSize{66, 36};
constexpr Size kRectangleSize{36, 72};
constexpr int kFunctionTextHeight = 10;
constexpr Point kFunctionTextPoint{-20, 51};

// Offsets from the centre of the unturned gate, y growing downwards; negative x is the input side.
constexpr int kBodyLeft = -36;
// One unit beyond the outlet at -50, so the drawn line covers the outlet.
constexpr int kInputEnd = -51;
constexpr int kInputOutletX = -50;
constexpr int kExtensionReach = 80;
constexpr int kBubbleRadius = 8;
constexpr int kInversionRadius = 5;
constexpr int kRectangleHalfHeight = 71;
constexpr int kRectangleOutputX = 51;

// By gate type: where the output outlet stands in distinctive shapes, the right end of the body (its
// bubble included) and the centre of the output bubble (0: none).
constexpr int kOutputX[KHradlo::kGateTypes] = {71, 86, 79, 91, 25, 38, 89, 104};
// For the odd types this is the bubble's centre plus its radius: type 1 gives 79 + 8 = 87, type 3
// gives 84 + 8 = 92.
constexpr int kBodyRight[KHradlo::kGateTypes] = {72, 87, 79, 92, 25, 38, 89, 106};
constexpr int kBubbleX[KHradlo::kGateTypes] = {0, 79, 0, 84, 0, 30, 0, 98};

// The y of inputs 1..n, by input count.
constexpr int kNormalY[KHradlo::kMaxInputs][KHradlo::kMaxInputs] = {
    {0},
    {20, -20},
    {40, 0, -40},
    {60, 20, -20, -60},
    {40, 20, 0, -20, -40},
    {60, 40, 20, -20, -40, -60},
    {60, 40, 20, 0, -20, -40, -60},
    {80, 60, 40, 20, -20, -40, -60, -80},
};
// Closer spacing that fits the body's half height of 36: eight inputs reach 30 here, against 80 in
// kNormalY. Unused places in a row are zero, so an index beyond the input count would silently
// read as the middle.
constexpr int kSerriedY[KHradlo::kMaxInputs][KHradlo::kMaxInputs] = {
    {0},
    {20, -20},
    {20, 0, -20},
    {25, 13, -13, -25},
    {25, 13, 0, -13, -25},
    {23, 15, 8, -8, -15, -23},
    {23, 15, 8, 0, -8, -15, -23},
    {30, 23, 15, 8, -8, -15, -23, -30},
};
// Serried inputs of the OR family start on the curved back.
constexpr int kCurvedBackX[KHradlo::kMaxInputs][KHradlo::kMaxInputs] = {
    {-30},
    {-30, -30},
    {-30, -28, -30},
    {-30, -28, -28, -30},
    {-30, -28, -28, -28, -30},
    {-30, -28, -28, -28, -30, -30},
    {-30, -28, -28, -28, -28, -30, -30},
    {-30, -30, -28, -28, -28, -30, -30, -28},
};

// These two get no extension lines and, in the serried layout, no input lines or inversion
// circles.
bool IsBufferFamily(int gateType)
{
    return gateType == KHradlo::kBuffer || gateType == KHradlo::kInverter;
}

bool IsOrFamily(int gateType)
{
    return gateType == KHradlo::kOr || gateType == KHradlo::kNor || gateType == KHradlo::kExclusiveOr ||
           gateType == KHradlo::kExclusiveNor;
}

// Callers also pass lines and single points, whose boxes have no width or height, so the union has
// to count such boxes too.
Rect Spanning(const Rect& a, int left, int top, int right, int bottom)
{
    return Rect::BoundsUnion(a, Rect(left, top, right, bottom));
}

} // namespace

KHradlo::KHradlo() = default;

KHradlo::KHradlo(const Rect& position) : CElem(position, QString()) {}

// The base takes its lines first, then the gate's own five follow in the order WriteToString puts
// them out. Without a document those five stay unread.
KHradlo::KHradlo(IStringDocRead& reader, CDrawDoc* pDoc) : CElem(reader, pDoc, BuiltInRecord{})
{
    if (!pDoc)
        return;
    SetInvertedMask(ReadIntLine(reader));
    QString line;
    ReadValueLine(reader, line);
    m_style = String2Bool(line) ? 1 : 0;
    ReadValueLine(reader, line);
    m_serried = String2Bool(line) ? 1 : 0;
    // Taken as they are: values out of range are kept for the next save.
    m_inputCountMinusOne = ReadIntLine(reader);
    m_gateType = ReadIntLine(reader);
}

void KHradlo::OnEditProperties()
{
    GateDialogRequest request;
    request.gateType = m_gateType;
    request.style = m_style;
    request.serried = m_serried;
    request.inputCountMinusOne = m_inputCountMinusOne;
    request.inverted = m_inverted;
    // Kept so that OK without an actual change neither repaints nor records anything for the gate.
    const GateDialogRequest before = request;
    if (!seam::gateDialog(request))
        return;
    const bool changed = request != before;
    if (changed) {
        // Called before the members change, to repaint the area of the old shape. The second call
        // comes after RecalcBounds and covers the new one; a gate that shrinks would otherwise
        // leave remains.
        Invalidate();
        m_gateType = request.gateType;
        m_style = request.style;
        m_serried = request.serried;
        m_inputCountMinusOne = request.inputCountMinusOne;
        m_inverted = request.inverted;
        RecalcBounds();
        Invalidate();
    }
    // EditProperties stands first in the condition so that it runs even when the gate dialog
    // changed nothing. Only when it returns false is the gate's own change recorded here.
    if (!EditProperties(nullptr) && changed && m_pDocument)
        m_pDocument->SetChanged(QStringLiteral("changed properties of an object"));
}

// The lines carry no names, so their order is the format and has to match the reading constructor.
bool KHradlo::WriteToString(IStringDocWrite& writer)
{
    writer.Write(kTag + kLineEnd);
    CElem::WriteToString(writer);
    writer.Write(Int2String(GetInvertedMask()) + kLineEnd);
    writer.Write(Bool2String(m_style != 0) + kLineEnd);
    writer.Write(Bool2String(m_serried != 0) + kLineEnd);
    writer.Write(Int2String(m_inputCountMinusOne) + kLineEnd);
    writer.Write(Int2String(m_gateType) + kLineEnd);
    return true;
}

// Bit i stands for input i: inputs 0 and 2 inverted give 1 + 4 = 5. Inputs beyond the current
// count are included, so their inversion survives a save.
int KHradlo::GetInvertedMask() const
{
    int mask = 0;
    for (int i = 0; i < kMaxInputs; ++i) {
        if (m_inverted[i])
            mask |= 1 << i;
    }
    return mask;
}

// The reverse of GetInvertedMask: 5 inverts inputs 0 and 2 and clears the others. Bits from
// kMaxInputs upwards are ignored.
void KHradlo::SetInvertedMask(int mask)
{
    for (int i = 0; i < kMaxInputs; ++i)
        m_inverted[i] = (mask >> i) & 1;
}

QString KHradlo::FunctionText(int gateType)
{
    switch (gateType) {
    case kAnd:
    case kNand: return QStringLiteral("&");
    case kOr:
    case kNor: return QStringLiteral(">1");
    case kBuffer:
    case kInverter: return QStringLiteral("1");
    case kExclusiveOr:
    case kExclusiveNor: return QStringLiteral("=1");
    default: return {};
    }
}

Size KHradlo::GetSize() const
{
    return IsDistinctive() ? kDistinctiveSize : kRectangleSize;
}

QString KHradlo::GetBillHeading() const
{
    return Translated("ids_ics") + QLatin1Char(':');
}

QString KHradlo::GetShortName() const
{
    return Translated("ids_gate_abbr");
}

int KHradlo::InputCount() const
{
    // A stored 3 means four inputs. A value out of range counts as no inputs, which keeps the
    // tables from being indexed wrongly while the member itself stays unchanged for the next save.
    return m_inputCountMinusOne >= 0 && m_inputCountMinusOne < kMaxInputs ? m_inputCountMinusOne + 1 : 0;
}

// Gives the point where an input meets the body, as an offset from the centre; false means that
// nothing is drawn for it. The middle one of three inputs starts at (-36, 0) in the normal layout
// and at (-28, 0) on a serried OR.
bool KHradlo::InputStart(int i, Point& start) const
{
    const int n = InputCount();
    // Also covers a gate without inputs: with n at 0 every index is refused before n - 1 is used.
    if (i < 0 || i >= n)
        return false;
    if (!IsSerriedLayout()) {
        start = Point(kBodyLeft, kNormalY[n - 1][i]);
        return true;
    }
    // Serried inputs of a buffer or an inverter meet the body itself.
    if (IsBufferFamily(m_gateType))
        return false;
    start = Point(IsOrFamily(m_gateType) ? kCurvedBackX[n - 1][i] : kBodyLeft, kSerriedY[n - 1][i]);
    return true;
}

// Needs a valid type, which Render checks, because the type indexes the bubble table.
void KHradlo::DrawBody(DeviceContext* dc) const
{
    const Point c = GetCenter();
    const auto line = [&](int x1, int y1, int x2, int y2) {
        TransformedMoveTo(dc, c.x + x1, c.y + y1);
        TransformedLineTo(dc, c.x + x2, c.y + y2);
    };
    const auto curve = [&](Point p1, Point p2, Point p3, Point p4) {
        TransformedPolyBezier(dc, c + p1, c + p2, c + p3, c + p4);
    };
    if (IsDistinctive()) {
        // Each odd type is the negated form of the even one before it. Clearing the lowest bit
        // lets both share a body, so 3 is drawn as 2, and the bubble is added afterwards.
        switch (m_gateType & ~1) {
        case kAnd:
            TransformedMoveTo(dc, c.x + 36, c.y + 36);
            TransformedLineTo(dc, c.x - 36, c.y + 36);
            TransformedLineTo(dc, c.x - 36, c.y - 36);
            TransformedLineTo(dc, c.x + 36, c.y - 36);
            // The right half of a circle of radius 36 around (36, 0). It closes the three open
            // sides and reaches 36 + 36 = 72, the body end in kBodyRight.
            TransformedArc(dc, c + Point(36, 0), Size(36, 36), c + Point(36, -36), c + Point(36, 36));
            break;
        case kOr:
            line(20, 36, -36, 36);
            line(20, -36, -36, -36);
            // Halfway down, this back stands at (-36 - 75 - 75 - 36) / 8 = -27.75, which is where
            // the -28 in kCurvedBackX comes from.
            curve({-36, -36}, {-25, -25}, {-25, 25}, {-36, 36});
            curve({79, 0}, {71, 10}, {51, 28}, {20, 36});
            curve({79, 0}, {71, -10}, {51, -28}, {20, -36});
            break;
        case kBuffer:
            TransformedMoveTo(dc, c.x - 36, c.y + 36);
            TransformedLineTo(dc, c.x - 36, c.y - 36);
            TransformedLineTo(dc, c.x + 25, c.y);
            TransformedLineTo(dc, c.x - 36, c.y + 36);
            break;
        case kExclusiveOr:
            line(20, 36, -25, 36);
            line(20, -36, -25, -36);
            // The body's back is moved in to -25, while the separate curve that follows keeps the
            // OR's place, so the starts in kCurvedBackX fit both shapes.
            curve({-25, -36}, {-15, -25}, {-15, 25}, {-25, 36});
            curve({-36, -36}, {-25, -25}, {-25, 25}, {-36, 36});
            curve({89, 0}, {71, 10}, {51, 28}, {20, 36});
            curve({89, 0}, {71, -10}, {51, -28}, {20, -36});
            break;
        default: break;
        }
        if (const int bubble = kBubbleX[m_gateType])
            TransformedEllipse(dc, c + Point(bubble, 0), kBubbleRadius, kBubbleRadius);
    } else {
        TransformedRectangle(dc, c.x + kBodyLeft, c.y - kRectangleHalfHeight, c.x - kBodyLeft,
                             c.y + kRectangleHalfHeight);
        line(-kBodyLeft, 0, kRectangleOutputX, 0);
        // A slanted stroke from 10 above the output line down to its end marks a negated output in
        // place of a bubble.
        if (m_gateType % 2 != 0)
            line(-kBodyLeft, -10, kRectangleOutputX, 0);
    }
    // Lengthens the input side from 36 to 80 up and down, so that outer inputs, such as those at
    // 60 and 80, have a line to meet. UnturnedDrawing repeats this condition and must follow any
    // change to it.
    if (m_serried == 0 && !IsBufferFamily(m_gateType)) {
        line(kBodyLeft, -36, kBodyLeft, -kExtensionReach);
        line(kBodyLeft, 36, kBodyLeft, kExtensionReach);
    }
}

void KHradlo::DrawInputs(DeviceContext* dc) const
{
    const Point c = GetCenter();
    for (int i = 0; i < InputCount(); ++i) {
        Point start;
        if (!InputStart(i, start))
            continue;
        // The circle takes the place of the line and touches the body from outside: with a start
        // at -36 its centre is at -41 and it spans -46 to -36.
        if (m_inverted[i]) {
            TransformedEllipse(dc, c + Point(start.x - kInversionRadius, start.y), kInversionRadius,
                               kInversionRadius);
        } else {
            TransformedMoveTo(dc, c.x + start.x, c.y + start.y);
            TransformedLineTo(dc, c.x + kInputEnd, c.y + start.y);
        }
    }
}

void KHradlo::Render(DeviceContext* dc, bool selected)
{
    if (!dc) {
        NV_LOG_ERROR();
        return;
    }
    const ColorRef colour = selected ? kSelectedPartColor : m_props.m_penColor;
    {
        // Bubbles are filled with the brush the context holds.
        const DcStateSaver saved(*dc);
        dc->SelectPen(Pen::Simple(PenStyle::Solid, kPenWidth, colour));
        // A gate of unknown type still shows its inputs and outlet numbers, only without a body.
        if (HasValidType())
            DrawBody(dc);
        DrawInputs(dc);
    }
    if (!IsDistinctive() && HasValidType()) {
        Font font;
        font.height = -kFunctionTextHeight;
        font.weight = 400;
        // The point is transformed beforehand and the turns are passed along, so the text moves
        // and turns with the body.
        PrintText(dc, font, FunctionText(m_gateType), TransformPoint(GetCenter() + kFunctionTextPoint), m_turns,
                  colour);
    }
    DrawOutletNumbersIfShown(dc);
}

bool KHradlo::GetOutletPoints(std::vector<Point>* points) const
{
    if (!points) {
        NV_LOG_ERROR();
        return false;
    }
    // The points follow the order of OutletOffsets, with the output first when the type is valid.
    const Point c = GetCenter();
    for (const Point offset : OutletOffsets())
        AddTransformedPoint(points, c.x + offset.x, c.y + offset.y);
    return true;
}

// A distinctive type 1 with two normal inputs gives (86, 0), (-50, 20) and (-50, -20). With an
// unknown type the output is missing and the inputs move up by one place.
std::vector<Point> KHradlo::OutletOffsets() const
{
    std::vector<Point> outlets;
    if (HasValidType())
        outlets.emplace_back(IsDistinctive() ? kOutputX[m_gateType] : kRectangleOutputX, 0);
    const int n = InputCount();
    if (!IsSerriedLayout()) {
        for (int i = 0; i < n; ++i)
            outlets.emplace_back(kInputOutletX, kNormalY[n - 1][i]);
        return outlets;
    }
    // A single or middle serried input meets the body's back.
    const Point middle(IsBufferFamily(m_gateType) ? kBodyLeft : -46, 0);
    if (n == 1) {
        outlets.push_back(middle);
    } else if (n == 3) {
        // The outer two come before the middle one, unlike the row 20, 0, -20 in kSerriedY. An
        // outlet's position in the list therefore does not match its input index here.
        outlets.emplace_back(kInputOutletX, 20);
        outlets.emplace_back(kInputOutletX, -20);
        outlets.push_back(middle);
    } else {
        for (int i = 0; i < n; ++i)
            outlets.emplace_back(kInputOutletX, kSerriedY[n - 1][i]);
    }
    return outlets;
}

// Follows DrawBody and DrawInputs under the same conditions, but collects boxes instead of
// drawing. A line added there and not here could fall outside the extent.
Rect KHradlo::UnturnedDrawing() const
{
    Rect drawing;
    if (HasValidType()) {
        if (IsDistinctive())
            drawing = Spanning(drawing, kBodyLeft, -36, kBodyRight[m_gateType], 36);
        else
            drawing = Spanning(drawing, kBodyLeft, -kRectangleHalfHeight, kRectangleOutputX, kRectangleHalfHeight);
        if (m_serried == 0 && !IsBufferFamily(m_gateType))
            drawing = Spanning(drawing, kBodyLeft, -kExtensionReach, kBodyLeft, kExtensionReach);
    }
    for (int i = 0; i < InputCount(); ++i) {
        Point start;
        if (!InputStart(i, start))
            continue;
        // The circle's box is ten wide and ten high: a start at (-36, 20) gives x from -46 to -36
        // and y from 15 to 25.
        if (m_inverted[i])
            drawing = Spanning(drawing, start.x - 2 * kInversionRadius, start.y - kInversionRadius, start.x,
                               start.y + kInversionRadius);
        else
            drawing = Spanning(drawing, kInputEnd, start.y, start.x, start.y);
    }
    // The outlet numbers stand beside the outlets.
    for (const Point outlet : OutletOffsets())
        drawing = Spanning(drawing, outlet.x, outlet.y, outlet.x, outlet.y);
    return drawing;
}

// For a distinctive type 1 with two normal, uninverted inputs the drawing spans -51 to 87 across
// and -80 to 80 down. The half extents become max(51, 87, 66) + 2 = 89 and max(80, 80, 36) + 2 =
// 82, passed on with three outlets.
Rect KHradlo::GetDrawnExtent() const
{
    const Rect drawing = UnturnedDrawing();
    const Size box = GetSize();
    // Centred on the symbol, so that mirrors keep it; half the pen reaches beyond every line.
    const int hx = std::max({std::abs(drawing.left), std::abs(drawing.right), box.cx}) + kPenWidth;
    const int hy = std::max({std::abs(drawing.top), std::abs(drawing.bottom), box.cy}) + kPenWidth;
    return DrawnExtentOf(Size(hx, hy), int(OutletOffsets().size()));
}
