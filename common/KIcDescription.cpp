#include "common/KIcDescription.h"

#include "common/AdvancedAssert.h"
#include "common/KLogger.h"
#include "common/RecordLines.h"
#include "common/StringStorage.h"
#include "common/ValueText.h"

#include <algorithm>

namespace {

constexpr QLatin1Char kLineEnd('\n');
constexpr qsizetype kLoggedHeaderLength = 60;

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
    *this = KIcDescription();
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
    writer.Write(m_outerLabels + kLineEnd);
    writer.Write(m_invertedPins + kLineEnd);
    WriteMultiLineString(writer, m_description);
    writer.Write(m_innerLabels + kLineEnd);
    writer.Write(m_horizontalSeparators + kLineEnd);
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
    if (header != kHeader)
        NV_LOG(KLogger::kWarning, QStringLiteral("IC description header: ") + header.left(kLoggedHeaderLength));
    return ReadBody(reader);
}

bool KIcDescription::ReadBody(IStringDocRead& reader)
{
    // Whatever happens, no reader leaves another pitch behind.
    m_pitch = kPitch;
    QString line;
    const auto next = [&](QString& value) {
        if (!ReadValueLine(reader, line))
            return false;
        value = line;
        return true;
    };
    if (!next(m_outerLabels) || !next(m_invertedPins))
        return false;
    QString description;
    const bool ended = ReadMultiLineText(reader, description);
    m_description = description;
    if (!ended || !next(m_innerLabels) || !next(m_horizontalSeparators))
        return false;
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
    if (!file.Finish()) {
        NV_LOG(KLogger::kError, path + QStringLiteral(": ") + file.GetErrorString());
        return false;
    }
    return true;
}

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
    case Side::Left: return {body.left, body.top + (pin + 1) * p};
    case Side::Bottom: return {body.left + (pin - m_vertical) * p, body.bottom};
    case Side::Right: return {body.right, body.bottom - (pin - m_vertical - m_horizontal + 1) * p};
    case Side::Top: break;
    }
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
        while (end > start && list.at(end - 1) == u' ')
            --end;
        items.push_back(list.mid(start, end - start));
        start = comma + 1;
    }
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
    numbers.push_back(String2Int(QStringView(list).mid(start)));
    return numbers;
}
