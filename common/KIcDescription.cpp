/*
 * Turns an integrated circuit's values into line text and back, and works out where its pins stand
 * on the body. Everything written goes through WriteBody and everything read through ReadBody; the
 * lines carry no names, so the two must keep the same order. List setters and list reads pass
 * through OneLine, and pin counts through ClampedPins, so neither typed nor read values can break
 * the text or the range. The geometry rests on the two counts and the pitch: HalfBody gives Body,
 * and Body with SideOf gives PinPoint, which Draw uses to number the pins.
 */
#include "common/KIcDescription.h"

#include "common/AdvancedAssert.h"
#include "common/IcDrawing.h"
#include "common/KFontCollection.h"
#include "common/KLogger.h"
#include "common/RecordLines.h"
#include "common/StringStorage.h"
#include "common/PartDrawing.h"
#include "common/ValueText.h"

#include <QFileInfo>

#include <algorithm>

namespace {

constexpr QLatin1Char kLineEnd('\n');
constexpr qsizetype kLoggedHeaderLength = 60;
constexpr QLatin1String kLessThan("&lt;");
constexpr QLatin1String kAmpersand("&amp;");

// A list is a line as typed, but a line beginning with "<" would read as a tag and lose the record. Such a
// first character is written as an entity, and so is the "&" of a line that begins with one of the two
// entities; every other line, as every line files ever held, stays as typed.
QString ListLine(const QString& list)
{
    // A typed "<1" goes out as kLessThan followed by "1", and ListFromLine makes it "<1" again.
    if (list.startsWith(QLatin1Char('<')))
        return kLessThan + list.mid(1);
    // Without this, a list that was typed with an entity at its start would come back changed: the
    // entity would be read as the character it stands for.
    if (list.startsWith(kLessThan) || list.startsWith(kAmpersand))
        return kAmpersand + list.mid(1);
    return list;
}

// Undoes ListLine by one level only. What follows the replaced entity is not looked at again, so a
// typed entity comes back as typed.
QString ListFromLine(const QString& line)
{
    if (line.startsWith(kLessThan))
        return QLatin1Char('<') + line.mid(kLessThan.size());
    if (line.startsWith(kAmpersand))
        return QLatin1Char('&') + line.mid(kAmpersand.size());
    return line;
}

// Serves the setters and, through them, ReadBody. 300 becomes 256 and -1 becomes 0, each with a
// warning; what only names the side in the log.
int ClampedPins(int pins, const char* what)
{
    const int clamped = std::clamp(pins, 0, KIcDescription::kMaxPinsPerSide);
    if (clamped != pins)
        NV_LOG(KLogger::kWarning, QStringLiteral("IC %1 pins %2 brought to %3").arg(QLatin1String(what)).arg(pins).arg(clamped));
    return clamped;
}

} // namespace

KIcDescription::KIcDescription() = default;

void KIcDescription::SetDefaults()
{
    // A fresh object takes every default from the member initialisers, so a value added to the
    // class later is reset here too. Only what must survive is carried over.
    KIcDescription defaults;
    defaults.m_name = std::move(m_name);
    defaults.m_path = std::move(m_path);
    *this = std::move(defaults);
}

// FromTokens compares with a fresh description to find out whether anything was read, so a value
// added to the text belongs in this comparison as well.
bool KIcDescription::operator==(const KIcDescription& other) const
{
    return m_outerLabels == other.m_outerLabels && m_invertedPins == other.m_invertedPins &&
           m_description == other.m_description && m_innerLabels == other.m_innerLabels &&
           m_horizontalSeparators == other.m_horizontalSeparators && m_leftSeparator == other.m_leftSeparator &&
           m_rightSeparator == other.m_rightSeparator && m_notch == other.m_notch &&
           m_vertical == other.m_vertical && m_horizontal == other.m_horizontal && m_pitch == other.m_pitch;
}

void KIcDescription::SetOuterLabels(const QString& labels)
{
    // A line break left in a list would push every later value of WriteBody one line down.
    m_outerLabels = OneLine(labels);
}

void KIcDescription::SetInvertedPins(const QString& pins)
{
    m_invertedPins = OneLine(pins);
}

void KIcDescription::SetInnerLabels(const QString& labels)
{
    m_innerLabels = OneLine(labels);
}

void KIcDescription::SetHorizontalSeparators(const QString& pins)
{
    m_horizontalSeparators = OneLine(pins);
}

void KIcDescription::SetVertical(int pins)
{
    m_vertical = ClampedPins(pins, "vertical");
}

void KIcDescription::SetHorizontal(int pins)
{
    m_horizontal = ClampedPins(pins, "horizontal");
}

void KIcDescription::Write(IStringDocWrite& writer) const
{
    writer.Write(kHeader + kLineEnd);
    WriteBody(writer);
}

void KIcDescription::WriteBody(IStringDocWrite& writer) const
{
    // The four lists go through ListLine because ReadBody takes a leading "<" for the end of the
    // values.
    writer.Write(ListLine(m_outerLabels) + kLineEnd);
    writer.Write(ListLine(m_invertedPins) + kLineEnd);
    WriteMultiLineString(writer, m_description);
    writer.Write(ListLine(m_innerLabels) + kLineEnd);
    writer.Write(ListLine(m_horizontalSeparators) + kLineEnd);
    writer.Write(Bool2String(m_leftSeparator) + kLineEnd);
    writer.Write(Bool2String(m_rightSeparator) + kLineEnd);
    writer.Write(Bool2String(m_notch) + kLineEnd);
    // Horizontal before vertical: the order of the format.
    writer.Write(Int2String(m_horizontal) + kLineEnd);
    writer.Write(Int2String(m_vertical) + kLineEnd);
}

bool KIcDescription::Read(IStringDocRead& reader)
{
    QString header;
    if (!reader.ReadLine(header)) {
        MarkRecordDamaged(reader);
        return false;
    }
    // The first line is used up as the header even when it is a different one, so a text that has
    // only a body must go to ReadBody. The log gets no more than the first 60 characters.
    if (header != kHeader)
        NV_LOG(KLogger::kWarning, QStringLiteral("IC description header: ") + header.left(kLoggedHeaderLength));
    return ReadBody(reader);
}

bool KIcDescription::ReadBody(IStringDocRead& reader)
{
    // Whatever happens, no reader leaves another pitch behind.
    m_pitch = kPitch;
    QString line;
    // The target is assigned only after a successful read, so a failed one leaves the old value in
    // place.
    const auto next = [&](QString& value) {
        if (!ReadValueLine(reader, line))
            return false;
        value = line;
        return true;
    };
    // A carriage return alone inside a list line is no line end for the reader, but would be one when
    // written before the next: it reads as the blank any line break of a list becomes.
    const auto nextList = [&](QString& value) {
        if (!ReadValueLine(reader, line))
            return false;
        value = OneLine(ListFromLine(line));
        return true;
    };
    if (!nextList(m_outerLabels) || !nextList(m_invertedPins))
        return false;
    QString description;
    const bool ended = ReadMultiLineText(reader, description);
    // Assigned before ended is looked at: a text without its end keeps whatever ReadMultiLineText
    // gathered.
    m_description = description;
    if (!ended || !nextList(m_innerLabels) || !nextList(m_horizontalSeparators))
        return false;
    // The last five values are read first and set together. A body that ends after the notch line
    // therefore changes neither the flags nor the counts.
    QString left, right, notch, horizontal, vertical;
    if (!next(left) || !next(right) || !next(notch) || !next(horizontal) || !next(vertical))
        return false;
    m_leftSeparator = String2Bool(left);
    m_rightSeparator = String2Bool(right);
    m_notch = String2Bool(notch);
    SetHorizontal(String2Int(horizontal));
    SetVertical(String2Int(vertical));
    return true;
}

bool KIcDescription::SaveToFile(const QString& path) const
{
    KCommonStorageUnicodeFileWrite file;
    if (path.isEmpty() || !file.Init(path)) {
        NV_LOG(KLogger::kError, path);
        return false;
    }
    Write(file);
    // Write gives no result, so a failure while writing is learned of here.
    if (!file.Finish()) {
        NV_LOG(KLogger::kError, path + QStringLiteral(": ") + file.GetErrorString());
        return false;
    }
    return true;
}

std::unique_ptr<KIcDescription> KIcDescription::FromTokens(IStringDocRead& reader)
{
    auto ic = std::make_unique<KIcDescription>();
    const bool whole = ic->Read(reader);
    // A cut text whose values all equal the defaults counts as no description: a header alone
    // gives null, while one outer label before the cut is enough to keep it.
    if (!whole && *ic == KIcDescription()) {
        NV_LOG(KLogger::kError, QStringLiteral("no IC description"));
        return nullptr;
    }
    if (!whole)
        NV_LOG(KLogger::kWarning, QStringLiteral("IC description cut short"));
    return ic;
}

std::unique_ptr<KIcDescription> KIcDescription::FromPath(const QString& path)
{
    const QFileInfo info(path);
    KCommonStorageUnicodeFileRead file;
    // The size is checked before the file is opened; exactly kMaxFileBytes is still accepted.
    if (path.isEmpty() || !info.isFile() || info.size() > kMaxFileBytes || !file.Init(path)) {
        NV_LOG(KLogger::kError, path);
        return nullptr;
    }
    std::unique_ptr<KIcDescription> ic = FromTokens(file);
    if (ic)
        ic->SetPath(path);
    return ic;
}

bool KIcDescription::Save() const
{
    // The empty path is caught here first, so a description without a file fails without the log
    // entry SaveToFile would make.
    return !m_path.isEmpty() && SaveToFile(m_path);
}

void KIcDescription::CopyToString(QString& text) const
{
    KStringStringWrite writer;
    Write(writer);
    text += writer.GetString();
}

// On false the values read before the cut have already replaced the old ones; a caller that needs
// those must keep a copy.
bool KIcDescription::PasteFromString(const QString& text)
{
    KStringStringRead reader(text);
    return Read(reader);
}

void KIcDescription::Draw(DeviceContext& dc, bool outletNumbers) const
{
    const KFontCollectionIcFonts fonts(KFontCollection::GetFontCollection());
    KIcRenderer(*this, KPivot(), fonts).Draw(dc, kPartColor);
    if (!outletNumbers)
        return;
    int number = 0;
    // The points come in pin order, so counting them gives the pin numbers.
    for (const Point& pin : PinPoints(Point()))
        DrawOutletNumber(&dc, pin, QString::number(++number));
}

// The width leaves one pitch before the first and after the last of H pins, but is at least six
// pitches. With H 5 both formulas give 120, with H 6 the half width is 140. The height leaves two
// pitches above and below the side pins: V 7 gives 6 * 20 + 80 = 200.
Size KIcDescription::HalfBody() const
{
    const int p = m_pitch;
    const int halfWidth = m_horizontal < 6 ? 3 * p : (m_horizontal + 1) * p / 2;
    const int halfHeight = (m_vertical - 1) * (p / 2) + 2 * p;
    return {halfWidth, halfHeight};
}

Rect KIcDescription::Body(Point centre) const
{
    const Size half = HalfBody();
    return Rect(centre.x - half.cx, centre.y - half.cy, centre.x + half.cx, centre.y + half.cy);
}

// Each test relies on the ones before it having failed. With V 7 and H 3, pins 1 to 7 are left, 8
// to 10 bottom, 11 to 17 right and 18 to 20 top. The range is not checked here; PinPoint does
// that.
KIcDescription::Side KIcDescription::SideOf(int pin) const
{
    if (pin <= m_vertical)
        return Side::Left;
    if (pin <= m_vertical + m_horizontal)
        return Side::Bottom;
    if (pin <= 2 * m_vertical + m_horizontal)
        return Side::Right;
    return Side::Top;
}

Point KIcDescription::PinPoint(Point centre, int pin) const
{
    NV_ASSERT(pin >= 1 && pin <= PinCount(), return centre);
    const Rect body = Body(centre);
    const int p = m_pitch;
    switch (SideOf(pin)) {
    // With V 7 about the origin the top is at -200, so pin 1 stands at -120 and pin 7 at 120.
    case Side::Left: return {body.left, body.top + (pin + 1) * p};
    case Side::Bottom: return {body.left + (pin - m_vertical) * p, body.bottom};
    // Counts upwards from the bottom edge: with V 7 and H 0, pin 8 stands at 200 - 2 * 40 = 120,
    // opposite pin 7, and pin 14 at -120, opposite pin 1.
    case Side::Right: return {body.right, body.bottom - (pin - m_vertical - m_horizontal + 1) * p};
    case Side::Top: break;
    }
    // j counts the top pins from the right, while x is measured from the left edge. With V 7 and H
    // 3, pin 18 has j 1 and stands three pitches in, above pin 10.
    const int j = pin - 2 * m_vertical - m_horizontal;
    return {body.left + (m_horizontal - j + 1) * p, body.top};
}

std::vector<Point> KIcDescription::PinPoints(Point centre) const
{
    std::vector<Point> points;
    points.reserve(size_t(PinCount()));
    for (int pin = 1; pin <= PinCount(); ++pin)
        points.push_back(PinPoint(centre, pin));
    return points;
}

std::vector<QString> IcListItems(const QString& list)
{
    std::vector<QString> items;
    qsizetype start = 0;
    for (qsizetype comma = list.indexOf(u','); comma >= 0; comma = list.indexOf(u',', start)) {
        qsizetype end = comma;
        // Stopping at start keeps an item of blanks only from running back over the comma before
        // it; it becomes empty.
        while (end > start && list.at(end - 1) == u' ')
            --end;
        items.push_back(list.mid(start, end - start));
        start = comma + 1;
    }
    // Added even when nothing is left, so an empty list gives one empty item and "A," gives two.
    items.push_back(list.mid(start));
    return items;
}

std::vector<int> IcNumberList(const QString& list)
{
    std::vector<int> numbers;
    qsizetype start = 0;
    for (qsizetype comma = list.indexOf(u','); comma >= 0; comma = list.indexOf(u',', start)) {
        numbers.push_back(String2Int(QStringView(list).mid(start, comma - start)));
        start = comma + 1;
    }
    // An empty list also gives one number, 0, which is no pin since pins begin at 1.
    numbers.push_back(String2Int(QStringView(list).mid(start)));
    return numbers;
}
