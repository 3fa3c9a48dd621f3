/*
 * Keeps a part's names, its two GUIDs and its drawing elements, and turns them into record text
 * and back. The part owns its elements in two lists, graph elements and texts; AddElement sorts
 * new ones in by kind. List order is drawing order, with texts after graph elements, and HitTest
 * searches the other way round. FromPath leads through FromTokens and ReadElements to AddElement,
 * and the line order there must match WriteToString.
 */
#include "common/KPartDescription.h"

#include "common/AdvancedAssert.h"
#include "common/KLogger.h"
#include "common/PartDrawing.h"
#include "common/RecordLines.h"
#include "common/StringStorage.h"
#include "common/ValueText.h"

#include "platform/gdi/DcStateSaver.h"
#include "platform/gdi/DeviceContext.h"

#include <QFileInfo>

#include <algorithm>

namespace {

bool IsHexDigit(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

} // namespace

// Gives the GUID in upper case, so that the same one always compares equal, or an empty string
// when the line is not a GUID or has only zeros. The length is 32 digits, four dashes and two
// braces.
QString GuidFromLine(const QString& line)
{
    constexpr int kLength = 38;
    if (line.size() != kLength || line.front() != QLatin1Char('{') || line.back() != QLatin1Char('}'))
        return {};
    bool anyNonZero = false;
    for (int i = 1; i < kLength - 1; ++i) {
        const QChar c = line[i];
        // The brace is at 0, so groups of 8, 4, 4 and 4 digits put the dashes at these places.
        if (i == 9 || i == 14 || i == 19 || i == 24) {
            if (c != QLatin1Char('-'))
                return {};
        } else if (!IsHexDigit(c)) {
            return {};
        } else if (c != QLatin1Char('0')) {
            anyNonZero = true;
        }
    }
    return anyNonZero ? line.toUpper() : QString();
}

namespace {

// Major version 1; a later major version may mean anything.
bool IsFileHeader(const QString& line)
{
    if (!line.startsWith(KPartDescription::kFileHeaderPrefix))
        return false;
    const double version = String2Double(QStringView(line).mid(KPartDescription::kFileHeaderPrefix.size()));
    // 1.0 and 1.9 pass, 2.0 does not.
    return version >= 1.0 && version < 2.0;
}

bool ReadTextLine(IStringDocRead& in, QString& value)
{
    QString line;
    if (!ReadValueLine(in, line))
        return false;
    // Undoes the EncodeLineText of WriteToString.
    value = DecodeLineText(line);
    return true;
}

bool ReadGuidLine(IStringDocRead& in, QString& guid)
{
    QString line;
    // A plain ReadLine is enough, as GuidFromLine refuses a tag like any other line that is not a
    // GUID.
    if (!in.ReadLine(line))
        return false;
    guid = GuidFromLine(line);
    return !guid.isEmpty();
}

template <typename Element>
auto FindElement(std::vector<std::unique_ptr<Element>>& list, const KGEAncestor* element)
{
    // Only addresses are compared and the pointer is not followed, so it may be null or belong to
    // another part.
    return std::find_if(list.begin(), list.end(), [&](const auto& item) { return item.get() == element; });
}

} // namespace

KPartDescription::KPartDescription()
{
    SetupFirstGuid();
    SetupLastGuid();
}

// All five parameters are strings, so the compiler will not notice two that are swapped. The memo
// comes second here, but after the GUIDs in the record.
KPartDescription::KPartDescription(const QString& name, const QString& memo, const QString& type,
                                   const QString& value, const QString& number)
    : KPartDescription()
{
    m_name = name;
    m_memo = memo;
    m_type = type;
    m_value = value;
    m_number = number;
}

void KPartDescription::SetupFirstGuid()
{
    m_firstGuid = GenerateGuid();
}

void KPartDescription::SetupLastGuid()
{
    m_lastGuid = GenerateGuid();
}

KGraphElement* KPartDescription::AddGE(int kind, const ObjProps& props, const KGraphElement::Points& points)
{
    NV_ASSERT(KGEAncestor::IsGraphKind(kind), return nullptr);
    m_graphElements.push_back(std::make_unique<KGraphElement>(kind, props, points));
    // The part keeps ownership. The pointer stays good while the list grows, since only the
    // unique_ptrs move, and ends with the element.
    return m_graphElements.back().get();
}

KPDText* KPartDescription::AddText(const QString& text, const QString& fontText, Point point)
{
    m_texts.push_back(std::make_unique<KPDText>(text, EFont::String2Efont(fontText, EFont::kFormCurrent), point));
    return m_texts.back().get();
}

// Takes ownership. Whatever is not kText is cast to KGraphElement, so a further element class
// would need its own branch here.
KGEAncestor* KPartDescription::AddElement(std::unique_ptr<KGEAncestor> element)
{
    NV_ASSERT(element, return nullptr);
    // Kept now because release empties element before the address is returned.
    KGEAncestor* added = element.get();
    // The two element classes are told apart by their kinds.
    if (added->GetKind() == KGEAncestor::kText)
        m_texts.emplace_back(static_cast<KPDText*>(element.release()));
    else
        m_graphElements.emplace_back(static_cast<KGraphElement*>(element.release()));
    return added;
}

std::unique_ptr<KGEAncestor> KPartDescription::TakeElement(const KGEAncestor* element)
{
    if (const auto it = FindElement(m_graphElements, element); it != m_graphElements.end()) {
        // Moved out before the erase, which would otherwise destroy the element.
        std::unique_ptr<KGEAncestor> taken = std::move(*it);
        m_graphElements.erase(it);
        return taken;
    }
    if (const auto it = FindElement(m_texts, element); it != m_texts.end()) {
        std::unique_ptr<KGEAncestor> taken = std::move(*it);
        m_texts.erase(it);
        return taken;
    }
    return nullptr;
}

// Gives the handle number for a handle of current, -1 for a hit on an element itself, and an empty
// Hit for none.
KPartDescription::Hit KPartDescription::HitTest(Point point, const KGEAncestor* current) const
{
    const auto owns = [&](const auto& list) {
        return std::any_of(list.begin(), list.end(), [&](const auto& item) { return item.get() == current; });
    };
    // current is looked up by address before it is used, so a pointer to an element that has since
    // left the part is not followed.
    if (current && (owns(m_graphElements) || owns(m_texts))) {
        // The handles of current come before everything else, even where another element lies over
        // them.
        if (const int handle = current->HandleAt(point); handle > 0)
            return {handle, const_cast<KGEAncestor*>(current)};
    }
    // From the back, because what is drawn last lies on top; texts come first as Draw puts them
    // over the graph elements.
    for (auto it = m_texts.rbegin(); it != m_texts.rend(); ++it) {
        if ((*it)->HitTest(point))
            return {-1, it->get()};
    }
    for (auto it = m_graphElements.rbegin(); it != m_graphElements.rend(); ++it) {
        if ((*it)->HitTest(point))
            return {-1, it->get()};
    }
    return {};
}

// Up is towards the front of the list, so the element is drawn earlier and lies further below.
bool KPartDescription::MoveGEUP(const KGEAncestor* element)
{
    return MoveGE(element, -1);
}

bool KPartDescription::MoveGEDOWN(const KGEAncestor* element)
{
    return MoveGE(element, 1);
}

bool KPartDescription::MoveGE(const KGEAncestor* element, int step)
{
    // Texts are not searched, so moving one gives false.
    const auto it = FindElement(m_graphElements, element);
    if (it == m_graphElements.end())
        return false;
    const std::ptrdiff_t index = it - m_graphElements.begin();
    // Signed, so that a step up from the first element gives -1 and is refused instead of wrapping
    // round.
    const std::ptrdiff_t other = index + step;
    if (other < 0 || other >= std::ssize(m_graphElements))
        return false;
    std::swap(m_graphElements[index], m_graphElements[other]);
    return true;
}

QString KPartDescription::WriteToString(bool withHeader) const
{
    const QLatin1Char lineEnd('\n');
    KStringStringWrite text;
    if (withHeader)
        text.Write(kFileHeader + lineEnd);
    text.Write(kTag + lineEnd);
    // The same order as in FromTokens: name, type, value, number.
    for (const QString* value : {&m_name, &m_type, &m_value, &m_number})
        text.Write(EncodeLineText(*value) + lineEnd);
    text.Write(m_firstGuid + lineEnd + m_lastGuid + lineEnd);
    WriteMultiLineString(text, m_memo);
    text.Write(WriteToStringChildren());
    text.Write(kEndTag + lineEnd);
    return text.GetString();
}

QString KPartDescription::WriteToStringChildren() const
{
    QString text;
    // Graph elements go before texts whatever order they were added in; reading keeps the order
    // within each list.
    for (const auto& element : m_graphElements)
        text += element->WriteToString();
    for (const auto& element : m_texts)
        text += element->WriteToString();
    return text;
}

bool KPartDescription::WriteToFile(const QString& path) const
{
    KCommonStorageUnicodeFileWrite file;
    if (!file.Init(path)) {
        NV_LOG(KLogger::kError, path);
        return false;
    }
    file.Write(WriteToString(true));
    if (!file.Finish()) {
        NV_LOG(KLogger::kError, path);
        return false;
    }
    return true;
}

bool KPartDescription::WriteToFile() const
{
    return WriteToFile(m_fullPath);
}

bool KPartDescription::SaveToFile(const QString& path)
{
    // Each save gives a new last GUID and leaves the first alone. WriteToFile on its own changes
    // neither.
    SetupLastGuid();
    return WriteToFile(path);
}

std::unique_ptr<KPartDescription> KPartDescription::FromPath(const QString& path)
{
    const QFileInfo info(path);
    // A missing or too large file gives null without a log entry; one that opens but holds no
    // valid part is logged below.
    if (!info.isFile() || info.size() > kMaxFileBytes)
        return nullptr;
    KCommonStorageUnicodeFileRead file;
    if (!file.Init(path))
        return nullptr;
    auto part = FromTokens(file, false, true);
    if (!part) {
        NV_LOG(KLogger::kError, path);
        return nullptr;
    }
    part->SetFullPath(path);
    return part;
}

std::unique_ptr<KPartDescription> KPartDescription::FromTokens(IStringDocRead& in, bool embedded, bool is40)
{
    QString line;
    // Only a file of its own has the header line; an embedded part starts at its tag, as
    // WriteToString(false) writes it.
    if (!embedded && (!in.ReadLine(line) || !IsFileHeader(line)))
        return nullptr;
    if (!in.ReadLine(line) || line != kTag)
        return nullptr;
    // The GUIDs made by the constructor are replaced by those read. Any failure drops the whole
    // part, so no caller sees one half read.
    auto part = std::make_unique<KPartDescription>();
    for (QString* value : {&part->m_name, &part->m_type, &part->m_value, &part->m_number}) {
        if (!ReadTextLine(in, *value))
            return nullptr;
    }
    if (!ReadGuidLine(in, part->m_firstGuid) || !ReadGuidLine(in, part->m_lastGuid) ||
        !ReadMultiLineText(in, part->m_memo) || !part->ReadElements(in, is40, true))
        return nullptr;
    return part;
}

bool KPartDescription::FromTokensInner(IStringDocRead& in, bool is40)
{
    // Reads bare elements up to the end of the text. On false, those read before the failure stay
    // in this part.
    return ReadElements(in, is40, false);
}

bool KPartDescription::ReadElements(IStringDocRead& in, bool is40, bool toEndTag)
{
    QString line;
    while (in.ReadLine(line)) {
        // Tested before the count, so a part with exactly kMaxElements is still read to its end.
        if (toEndTag && line == kEndTag)
            return true;
        if (ElementCount() >= static_cast<size_t>(kMaxElements))
            return false;
        // The line just read is the element's tag, so it is handed on together with the reader.
        auto element = KGEAncestor::FromTokensAfterTag(line, in, is40);
        if (!element)
            return false;
        AddElement(std::move(element));
    }
    // The end of the text is the proper end for bare elements, but means a cut record when an end
    // tag was due.
    return !toEndTag;
}

void KPartDescription::Draw(DeviceContext* dc, bool selected, Point centre, int turns, bool mirrorTopBottom,
                            bool mirrorLeftRight, [[maybe_unused]] int reserved, ColorRef colour) const
{
    if (!dc) {
        NV_LOG_ERROR();
        return;
    }
    const DcStateSaver saved(*dc);
    dc->SetBackgroundMode(BackgroundMode::Transparent);
    PartPainter painter(*dc, centre, turns, mirrorTopBottom, mirrorLeftRight, selected ? kSelectedPartColor : colour);
    for (const auto& element : m_graphElements)
        element->Draw(painter);
    for (const auto& text : m_texts)
        text->Draw(painter);
    // In a pass of its own after all elements, so that nothing is drawn over the numbers.
    if (KGraphElement::m_bShowoutletnumbers) {
        int place = 0;
        for (const auto& element : m_graphElements) {
            if (element->GetKind() != KGEAncestor::kOutlet)
                continue;
            // Counts outlets with their own number too: outlets numbered 0, 5 and 0 are shown as
            // 1, 5 and 3.
            ++place;
            const int number = element->GetOutletNumber() != 0 ? element->GetOutletNumber() : place;
            // Mapped by the painter, so the number follows its outlet when the part is turned or
            // mirrored.
            DrawOutletNumber(dc, painter.Map(element->GetOutletPoint()), QString::number(number));
        }
    }
}

Size KPartDescription::GetSize() const
{
    if (m_graphElements.empty() && m_texts.empty())
        return kEmptySize;
    // Each axis takes its own largest half extent and never less than the minimum: above it, 30 by
    // 10 and 20 by 40 give 30 by 40.
    Size size(kMinHalfExtent, kMinHalfExtent);
    const auto add = [&](const KGEAncestor& element) {
        const Size extent = element.GetHalfExtents();
        size.cx = std::max(size.cx, extent.cx);
        size.cy = std::max(size.cy, extent.cy);
    };
    for (const auto& element : m_graphElements)
        add(*element);
    for (const auto& text : m_texts)
        add(*text);
    return size;
}
