/*
 * Holds what graphic elements and texts share: drawing one element alone in a state colour, and
 * choosing the class that reads a record. The tag line decides the class, whose BodyFromTokens
 * then takes the remaining lines.
 */
#include "common/KGEAncestor.h"

#include "common/KGraphElement.h"
#include "common/KLogger.h"
#include "common/KPDText.h"
#include "common/PartDrawing.h"
#include "common/StringStorage.h"
#include "platform/gdi/DcStateSaver.h"
#include "platform/gdi/DeviceContext.h"

bool KGEAncestor::IsGraphKind(int kind)
{
    // Listed one by one because the numbers have gaps (5 is followed by 9, 14 by 20); kText is not
    // a graphic kind.
    switch (kind) {
    case kLine:
    case kRectangle:
    case kEllipse:
    case kArc:
    case kRoundRect:
    case kBezier:
    case kChord:
    case kPie:
    case kTriangle:
    case kTetragon:
    case kOutlet:
        return true;
    default:
        return false;
    }
}

ColorRef KGEAncestor::StateColor(ElementDrawState state)
{
    switch (state) {
    case ElementDrawState::Selected: return kSelectedPartColor;
    case ElementDrawState::Hovered: return kHoveredElementColor;
    // Leaves the switch for the final return, which also serves a value outside the enumeration.
    case ElementDrawState::Normal: break;
    }
    return kPartColor;
}

void KGEAncestor::DrawInState(DeviceContext* dc, Point centre, ElementDrawState state) const
{
    if (!dc) {
        NV_LOG_ERROR();
        return;
    }
    // As the part draws its elements, so an element drawn over its part covers it exactly.
    const DcStateSaver saved(*dc);
    dc->SetBackgroundMode(BackgroundMode::Transparent);
    PartPainter painter(*dc, centre, 0, false, false, StateColor(state));
    Draw(painter);
}

std::unique_ptr<KGEAncestor> KGEAncestor::FromTokens(IStringDocRead& in, bool is40)
{
    QString tag;
    if (!in.ReadLine(tag))
        return nullptr;
    return FromTokensAfterTag(tag, in, is40);
}

std::unique_ptr<KGEAncestor> KGEAncestor::FromTokensAfterTag(const QString& tag, IStringDocRead& in, bool is40)
{
    if (tag == kGraphTag)
        return KGraphElement::BodyFromTokens(in);
    if (tag == kTextTag)
        return KPDText::BodyFromTokens(in, is40);
    // The unknown line has been consumed by then, so a caller that needs it must keep the tag
    // itself.
    return nullptr;
}
