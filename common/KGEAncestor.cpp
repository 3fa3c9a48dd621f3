#include "common/KGEAncestor.h"

#include "common/KGraphElement.h"
#include "common/KPDText.h"
#include "common/StringStorage.h"

bool KGEAncestor::IsGraphKind(int kind)
{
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
    return nullptr;
}
