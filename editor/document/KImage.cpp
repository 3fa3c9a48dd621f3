/*
 * Shows a picture from the document's repository in a box on the sheet and holds the box to the
 * picture's proportions while a handle is dragged. The ratio is a whole number, width to height in
 * thousandths, used by both the first sizing and the dragging. The description is looked up by
 * name on reading and only pointed to; the name is kept apart, so a picture that was not found is
 * written back under the same name.
 */
#include "editor/document/KImage.h"

#include "common/KLogger.h"
#include "common/RecordLines.h"
#include "common/StringStorage.h"
#include "common/ValueText.h"
#include "editor/document/KImageDescription.h"
#include "editor/document/ObjectPropertiesSeam.h"
#include "editor/document/drawdoc.h"
#include "platform/gdi/GdiTypes.h"

#include <cstdlib>

namespace {

const QLatin1Char kLineEnd('\n');
// The longer side of a new picture's half extent, in document units.
constexpr int kMaxInitialHalfSide = 500;

} // namespace

KImage::KImage()
{
    m_kind = kKindPicture;
}

KImage::KImage(const Rect& position, KImageDescription* description)
    : CDrawObj(position), m_pDescription(description)
{
    m_kind = kKindPicture;
    if (description)
        m_descriptionName = description->GetName();
}

KImage* KImage::FromTokens(IStringDocRead& reader, CDrawDoc* pDoc)
{
    QString name;
    QString keepAspect;
    QString box;
    // All three values are read before the picture is created, so a missing line leaves nothing to
    // free. The caller owns the result.
    if (!ReadValueLine(reader, name) || !ReadValueLine(reader, keepAspect) || !ReadValueLine(reader, box)) {
        NV_LOG_ERROR();
        return nullptr;
    }
    auto* picture = new KImage();
    picture->m_pDocument = pDoc;
    picture->m_descriptionName = name;
    if (name.isEmpty())
        NV_LOG_ERROR();
    else if (pDoc)
        picture->m_pDescription = pDoc->FindImageDescription(name);
    else
        NV_LOG_ERROR();
    picture->m_keepAspect = String2Bool(keepAspect);
    picture->m_position = ClampedBox(String2Quad(box));
    const QString end = NextLine(reader);
    if (end.compare(kEndTag, Qt::CaseInsensitive) != 0) {
        NV_LOG(KLogger::kError, end);
        // Another record's tag in its place: this record lost its end line.
        if (end.startsWith(QLatin1Char('<')))
            MarkRecordDamaged(reader);
    }
    return picture;
}

bool KImage::WriteToString(IStringDocWrite& writer)
{
    writer.Write(kTag + kLineEnd + m_descriptionName + kLineEnd + Bool2String(m_keepAspect) + kLineEnd +
                 Quad2String(m_position) + kLineEnd + kEndTag + kLineEnd);
    return true;
}

int KImage::GetAspectRatio() const
{
    if (!m_pDescription) {
        NV_LOG_ERROR();
        return 1;
    }
    return MulDiv(1000, m_pDescription->GetWidth(), m_pDescription->GetHeight());
}

bool KImage::KeepsAspect() const
{
    // The pointer is tested first, so GetAspectRatio logs no error here; a ratio of 0 is refused
    // because MoveHandleTo divides by it.
    return m_keepAspect && m_pDescription && GetAspectRatio() > 0;
}

void KImage::InitSizeFromPicture()
{
    if (!m_pDescription) {
        NV_LOG_ERROR();
        return;
    }
    const int ratio = GetAspectRatio();
    // An inch holds 254 document units, so half a pixel at 72 to the inch is 127/72 units: 144 by
    // 72 pixels give half extents of 254 by 127.
    int w = MulDiv(m_pDescription->GetWidth(), 127, 72);
    int h = MulDiv(m_pDescription->GetHeight(), 127, 72);
    // 640 by 480 pixels give 1129 by 847, over the limit: the width becomes 500 and the height 500
    // * 1000 / 1333 = 375.
    if ((h < w ? w : h) > kMaxInitialHalfSide) {
        if (h < w) {
            w = kMaxInitialHalfSide;
            h = MulDiv(kMaxInitialHalfSide, 1000, ratio);
        } else {
            h = kMaxInitialHalfSide;
            w = MulDiv(ratio, kMaxInitialHalfSide, 1000);
        }
    }
    // Inflate adds to the box, so the result has the picture's size only if the box was empty; a
    // second call would grow it further.
    m_position.Inflate(w, h);
    GeometryChanged();
}

bool KImage::MoveHandleTo(int handle, Point point)
{
    if (!KeepsAspect())
        return CDrawObj::MoveHandleTo(handle, point);
    const int ratio = GetAspectRatio();
    Rect r = m_position;
    const int x = point.x;
    const int y = point.y;
    const Point centre = r.Center();
    // The drag counts as wide when it leaves the centre at a flatter angle than the picture's.
    const bool wide = MulDiv(1000, std::abs(centre.x - x), std::abs(centre.y - y)) > ratio;
    // Both lambdas see r by reference, so the dragged edge must be set before the call, or the old
    // size is used.
    const auto newHeight = [&] { return MulDiv(1000, r.Width(), ratio); };
    const auto newWidth = [&] { return MulDiv(ratio, r.Height(), 1000); };
    // Handles run clockwise from 1 at the top left. A corner drag keeps the opposite corner in
    // place and is refused beyond either of its edges, so the box cannot turn inside out.
    switch (handle) {
    case 1:
        if (x > r.right || y > r.bottom)
            return false;
        if (wide) {
            r.left = x;
            r.top = r.bottom - newHeight();
        } else {
            r.top = y;
            r.left = r.right - newWidth();
        }
        break;
    case 3:
        if (x < r.left || y > r.bottom)
            return false;
        if (wide) {
            r.right = x;
            r.top = r.bottom - newHeight();
        } else {
            r.top = y;
            r.right = r.left + newWidth();
        }
        break;
    case 5:
        if (x < r.left || y < r.top)
            return false;
        if (wide) {
            r.right = x;
            r.bottom = r.top + newHeight();
        } else {
            r.bottom = y;
            r.right = r.left + newWidth();
        }
        break;
    case 7:
        if (x > r.right || y < r.top)
            return false;
        if (wide) {
            r.left = x;
            r.bottom = r.top + newHeight();
        } else {
            r.bottom = y;
            r.left = r.right - newWidth();
        }
        break;
    case 4:
    case 8: {
        if (handle == 4 ? x < r.left : x > r.right)
            return false;
        (handle == 4 ? r.right : r.left) = x;
        // At ratio 2000, a box of 200 by 100 pulled to a width of 260 needs a height of 130, so
        // top and bottom each move 15. Halving an odd difference drops a unit.
        const int d = (newHeight() - r.Height()) / 2;
        r.top -= d;
        r.bottom += d;
        break;
    }
    case 2:
    case 6: {
        if (handle == 2 ? y > r.bottom : y < r.top)
            return false;
        (handle == 2 ? r.top : r.bottom) = y;
        const int d = (newWidth() - r.Width()) / 2;
        r.left -= d;
        r.right += d;
        break;
    }
    default: return CDrawObj::MoveHandleTo(handle, point);
    }
    return MoveTo(ClampedBox(r));
}

void KImage::Draw(DeviceContext* dc)
{
    // A missing description was logged when the record was read, not again at every paint.
    if (m_pDescription)
        m_pDescription->Draw(dc, m_position);
}

void KImage::OnEditProperties()
{
    ImageDialogRequest request;
    request.keepAspect = m_keepAspect;
    // Cancelling, or leaving the flag as it was, records nothing. Switching it on does not reshape
    // the box here; the ratio takes hold at the next handle drag.
    if (!seam::imageDialog(request) || request.keepAspect == m_keepAspect)
        return;
    m_keepAspect = request.keepAspect;
    if (m_pDocument)
        m_pDocument->SetChanged(QStringLiteral("changed properties of an image"));
}
