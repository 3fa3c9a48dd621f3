/*
 * Keeps a junction as a box of fixed size about one point and paints a dot there. Both ways of
 * making one with a place end in the constructor taking a point. Only the centre is stored in the
 * drawing, so a change of kHalfSize also applies to drawings already saved.
 */
#include "editor/document/KJunction.h"

#include "common/KLogger.h"
#include "common/RecordLines.h"
#include "common/StringStorage.h"
#include "common/ValueText.h"
#include "platform/gdi/DcStateSaver.h"
#include "platform/gdi/GdiTypes.h"

namespace {

const QLatin1Char kLineEnd('\n');
constexpr ColorRef kSelectedColor = Rgb(255, 0, 0);
constexpr ColorRef kColor = Rgb(0, 0, 0);

} // namespace

KJunction::KJunction()
{
    m_kind = kKindJunction;
}

// The saturated sums keep a centre near the ends of the int range from wrapping round. A centre of
// (100, 50) gives the box 80..120 by 30..70.
KJunction::KJunction(Point centre)
    : CDrawObj(Rect(SaturatedSum(centre.x, -kHalfSize), SaturatedSum(centre.y, -kHalfSize),
                    SaturatedSum(centre.x, kHalfSize), SaturatedSum(centre.y, kHalfSize)))
{
    m_kind = kKindJunction;
}

KJunction* KJunction::FromTokens(IStringDocRead& reader)
{
    QString x;
    QString y;
    if (!ReadValueLine(reader, x) || !ReadValueLine(reader, y)) {
        NV_LOG_ERROR();
        return nullptr;
    }
    // The point passes through the clamp as a box without size, so left and top are its clamped x
    // and y.
    const Rect centre = ClampedBox(Rect(String2Int(x), String2Int(y), String2Int(x), String2Int(y)));
    return new KJunction(Point(centre.left, centre.top));
}

bool KJunction::WriteToString(IStringDocWrite& writer)
{
    const Point centre = GetCenter();
    writer.Write(kTag + kLineEnd + Int2String(centre.x) + kLineEnd + Int2String(centre.y) + kLineEnd);
    return true;
}

int KJunction::GetHandleCount() const
{
    return 0;
}

void KJunction::DrawTracker(DeviceContext*, TrackerState)
{
}

void KJunction::Draw(DeviceContext* dc)
{
    if (!dc)
        return;
    DcStateSaver saver(*dc);
    dc->SelectBrush(Brush::SolidBrush(m_selected ? kSelectedColor : kColor));
    const Point c = GetCenter();
    // The box is not symmetric about the centre; that is how the dot has always been drawn.
    dc->DrawEllipse(Rect(c.x - 7, c.y - 7, c.x + 8, c.y + 6));
}
