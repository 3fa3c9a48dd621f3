/*
 * Keeps an integrated circuit on a sheet: reads and writes its record, and measures, draws and
 * connects it from the description it carries. Size, painting and drawn extent each build a
 * short-lived KIcRenderer from that description, the current turn and mirroring, and
 * DocumentIcFonts. Replacing the description raises m_revision, which outdates the cached extent.
 * Reading and writing share one order: path line, element block, description body.
 */
#include "editor/document/KIObvod.h"

#include "common/AdvancedAssert.h"
#include "common/IcDrawing.h"
#include "common/KFontCollection.h"
#include "common/KTranslator.h"
#include "common/PartDrawing.h"
#include "common/RecordLines.h"
#include "common/StringStorage.h"
#include "editor/document/TextMeasure.h"
#include "editor/document/drawdoc.h"
#include "platform/gdi/DeviceContext.h"


#include <algorithm>

namespace {

constexpr QLatin1Char kLineEnd('\n');
constexpr QLatin1String kElemTag("<elem>");
// Turns count in steps of 45 degrees, so two make a quarter turn.
constexpr int kQuarterTurn = 2;

// The drawing's value-label font, measured as the document measures its texts.
class DocumentIcFonts final : public IIcLabelFonts {
public:
    explicit DocumentIcFonts(const CDrawDoc* doc) : m_doc(doc) {}

    const Font& LabelFont(bool turned) const override
    {
        const int turns = turned ? kQuarterTurn : 0;
        // Without a document the shared collection supplies the font, so an IC that belongs to no
        // sheet can still be measured and drawn.
        if (m_doc)
            return m_doc->GetFont(kTextKindValueLabel, turns);
        return KFontCollection::GetFontCollection().GetFont(kTextKindValueLabel, turns);
    }
    Size MeasureLabel(const QString& text) const override
    {
        return TextMeasure::Display().Extent(text, LabelFont(false));
    }

private:
    const CDrawDoc* m_doc;
};

} // namespace

KIObvod::KIObvod() = default;

// The path line stands before the block that CElem's constructor reads, and a base class is built
// before the constructor body runs. Reading it as a delegation argument keeps the lines in order.
KIObvod::KIObvod(IStringDocRead& reader, CDrawDoc* pDoc) : KIObvod(reader, pDoc, ReadPathLine(reader)) {}

KIObvod::KIObvod(IStringDocRead& reader, CDrawDoc* pDoc, ReadPath path)
    : CElem(reader, pDoc, BuiltInRecord{path.elemTagRead}), m_path(std::move(path.path))
{
    // Without a document the body stays unread and the default description remains.
    if (pDoc)
        m_ic.ReadBody(reader);
}

KIObvod::ReadPath KIObvod::ReadPathLine(IStringDocRead& reader)
{
    // A record without its path line goes on with its "<elem>" line.
    ReadPath read;
    // Takes one line. If that is already the element tag, the flag tells CElem so; any other tag
    // damages the record. In both cases the path stays empty.
    const QString line = NextLine(reader);
    if (line == kElemTag)
        read.elemTagRead = true;
    else if (line.startsWith(QLatin1Char('<')))
        MarkRecordDamaged(reader);
    else
        read.path = line;
    return read;
}

KIObvod::~KIObvod() = default;

std::unique_ptr<KIObvod> KIObvod::FromTokens(IStringDocRead& reader)
{
    const std::unique_ptr<KIcDescription> description = KIcDescription::FromTokens(reader);
    if (!description)
        return nullptr;
    auto ic = std::make_unique<KIObvod>();
    ic->SetIcDescription(*description);
    return ic;
}

void KIObvod::SetIcDescription(const KIcDescription& description)
{
    m_ic = description;
    // The cached extent is checked against this number, not the description itself. Raised before
    // GeometryChanged, it already counts for an extent asked for from there.
    ++m_revision;
    GeometryChanged();
}

bool KIObvod::WriteDescription(IStringDocWrite& writer, bool withHeader) const
{
    if (withHeader)
        m_ic.Write(writer);
    else
        m_ic.WriteBody(writer);
    return true;
}

bool KIObvod::WriteToString(IStringDocWrite& writer)
{
    writer.Write(kTag + kLineEnd);
    writer.Write(m_path + kLineEnd);
    CElem::WriteToString(writer);
    return WriteDescription(writer, false);
}

void KIObvod::OnEditProperties()
{
    EditProperties(this);
}

Size KIObvod::GetSize() const
{
    const DocumentIcFonts fonts(m_pDocument);
    return KIcRenderer(m_ic, Pivot(GetCenter()), fonts).LabelledHalfSize();
}

QString KIObvod::GetBillHeading() const
{
    return Translated("ids_ics") + QLatin1Char(':');
}

QString KIObvod::GetShortName() const
{
    return Translated("ids_ic_abbr");
}

void KIObvod::Render(DeviceContext* dc, bool selected)
{
    NV_ASSERT(dc != nullptr, return);
    const DocumentIcFonts fonts(m_pDocument);
    KIcRenderer(m_ic, Pivot(GetCenter()), fonts).Draw(*dc, selected ? kSelectedPartColor : m_props.m_penColor);
    DrawOutletNumbersIfShown(dc);
}

bool KIObvod::GetOutletPoints(std::vector<Point>* points) const
{
    NV_ASSERT(points != nullptr, return false);
    // PinPoints gives the unturned positions around the centre; TransformPoint adds turn and
    // mirroring. Points are appended, and what the vector held stays.
    for (const Point& pin : m_ic.PinPoints(GetCenter()))
        points->push_back(TransformPoint(pin));
    return true;
}

QString KIObvod::GetPartTitle() const
{
    return m_path;
}

Rect KIObvod::GetDrawnExtent() const
{
    const DocumentIcFonts fonts(m_pDocument);
    const Font& font = fonts.LabelFont(false);
    // A move keeps the cached extent; a turn, a mirroring, a new description or another font
    // rebuilds it.
    if (!m_drawnExtent || m_drawnExtent->revision != m_revision || m_drawnExtent->turns != m_turns ||
        m_drawnExtent->mirrorTopBottom != m_mirrorTopBottom || m_drawnExtent->mirrorLeftRight != m_mirrorLeftRight ||
        m_drawnExtent->font != font) {
        // The pivot turns offsets from the centre alone, so one extent about the origin serves every place.
        const Rect aboutCentre = KIcRenderer(m_ic, Pivot(Point()), fonts).DrawnBounds();
        m_drawnExtent = DrawnExtent{m_revision, m_turns, m_mirrorTopBottom, m_mirrorLeftRight, font, aboutCentre};
    }
    const Point c = GetCenter();
    const Rect& r = m_drawnExtent->aboutCentre;
    const Rect drawn(SaturatedSum(r.left, c.x), SaturatedSum(r.top, c.y), SaturatedSum(r.right, c.x),
                     SaturatedSum(r.bottom, c.y));
    // The gap the size leaves around the body stays part of it, and the outlet numbers stand upright
    // beside the pins.
    const Size reach = OutletNumberReach(int(QString::number(std::max(m_ic.PinCount(), 1)).size()));
    // The digits of the pin count set the reach, two for 14 pins. The larger direction goes on all
    // four sides, because a turn changes which way the pins point.
    const int numbers = std::max(reach.cx, reach.cy);
    const Rect numbered(SaturatedSum(drawn.left, -numbers), SaturatedSum(drawn.top, -numbers),
                        SaturatedSum(drawn.right, numbers), SaturatedSum(drawn.bottom, numbers));
    return Rect::BoundsUnion(numbered, m_position.Normalized());
}

bool KIObvod::SaveToFile(const QString& path)
{
    return m_ic.SaveToFile(path);
}
