/*
 * Turns numbers, flags, colours, rectangles and texts into record text and back. The integer
 * readers go through LeadingInteger, which clamps instead of failing, and both text decoders go
 * through Decoded, which differs only by the entity table it is given. A multi-line text leaves
 * through WriteMultiLineString and comes back through MultiLineStringFromTokens, which agree on
 * kTextEndLine as the closing line. The encoders and decoders are pairs: a character escaped on
 * one side needs its entity on the other.
 */
#include "ValueText.h"

#include "StringStorage.h"

#include <QLocale>
#include <QUuid>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <span>

namespace {

// The leading integer as atoi reads it, saturated to [low, high] (both far inside 40 bits).
qint64 LeadingInteger(QStringView text, qint64 low, qint64 high)
{
    // Blanks, one sign, then ASCII digits. Without a digit the magnitude stays 0, so "", "-" and
    // "abc" all give 0.
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && text[i].isSpace())
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    // The cap lies above every bound the callers pass, so a capped number still clamps to the
    // right end. It also keeps the next step, at most 2^40 * 10 + 9, far from overflowing 64 bits,
    // however many digits follow.
    constexpr qint64 kCap = qint64(1) << 40;
    qint64 magnitude = 0;
    for (; i < n && text[i] >= u'0' && text[i] <= u'9'; ++i)
        magnitude = std::min(kCap, magnitude * 10 + (text[i].unicode() - u'0'));
    return std::clamp(negative ? -magnitude : magnitude, low, high);
}

// One escape as written in a record, and the character it stands for.
struct Entity {
    QLatin1String text;
    QChar character;
};

// "&#10;" has to stay last: kRecordLineEntities is the first four entries of this table.
constexpr Entity kLineEntities[] = {
    {QLatin1String("&amp;"), u'&'},
    {QLatin1String("&lt;"), u'<'},
    {QLatin1String("&gt;"), u'>'},
    {QLatin1String("&#13;"), u'\r'},
    {QLatin1String("&#10;"), u'\n'},
};

// A line of a multi-line text never holds a line break: "&#10;" stays as it is written.
constexpr std::span<const Entity> kRecordLineEntities(kLineEntities, 4);

// Decodes in one pass and never looks again at what it has produced, so "&amp;lt;" becomes "&lt;"
// and not "<". Replacing the entities one after another would lose that.
QString Decoded(QStringView line, std::span<const Entity> entities)
{
    QString decoded;
    decoded.reserve(line.size());
    qsizetype i = 0;
    while (i < line.size()) {
        const qsizetype amp = line.indexOf(u'&', i);
        if (amp < 0) {
            decoded += line.mid(i);
            break;
        }
        decoded += line.mid(i, amp - i);
        const QStringView rest = line.mid(amp);
        const auto entity = std::find_if(entities.begin(), entities.end(),
                                         [rest](const Entity& e) { return rest.startsWith(e.text); });
        // An "&" that starts no known entity is kept, and the search resumes right behind it, so
        // "&&lt;" still gives "&<".
        if (entity == entities.end()) {
            decoded += u'&';
            i = amp + 1;
        } else {
            decoded += entity->character;
            i = amp + entity->text.size();
        }
    }
    return decoded;
}

} // namespace

QString DecodeLineText(QStringView line)
{
    return Decoded(line, kLineEntities);
}

namespace {

// Must name the same characters as the cases in EncodeLineText, because both shortcuts that test
// it send the text out unescaped. ">" is not among them: it is decoded but never encoded.
bool NeedsEntity(QChar c)
{
    const char16_t u = c.unicode();
    return u == u'&' || u == u'<' || u == u'\r' || u == u'\n';
}

} // namespace

QString OneLine(const QString& text)
{
    if (std::none_of(text.begin(), text.end(), [](QChar c) { return c == u'\r' || c == u'\n'; }))
        return text;
    QString line = text;
    // The pair goes first, otherwise "a\r\nb" would end up with two blanks instead of one.
    line.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    line.replace(u'\r', u' ');
    line.replace(u'\n', u' ');
    return line;
}

QString EncodeLineText(const QString& text)
{
    // Most texts hold nothing to encode: they are given back shared instead of copied.
    if (std::none_of(text.begin(), text.end(), NeedsEntity))
        return text;
    QString line;
    line.reserve(text.size());
    for (const QChar c : text) {
        // Working character by character keeps the "&" of an entity just added from being escaped
        // again.
        switch (c.unicode()) {
        case u'&': line += QLatin1String("&amp;"); break;
        case u'<': line += QLatin1String("&lt;"); break;
        case u'\r': line += QLatin1String("&#13;"); break;
        case u'\n': line += QLatin1String("&#10;"); break;
        default: line += c; break;
        }
    }
    return line;
}

QString Int2String(int value)
{
    return QString::number(value);
}

QString Bool2String(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

QString Color2String(ColorRef value)
{
    return QString::number(value);
}

QString Double2String(double value)
{
    // Both zeros compare equal to 0, so only the sign bit tells them apart. String2Double reads
    // "-0" back as negative zero.
    if (value == 0 && std::signbit(value))
        return QStringLiteral("-0");
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QString FormatFileSize(qint64 bytes)
{
    // Units are steps of 1024: 1536 bytes give "1.50 KB".
    return QLocale::c().formattedDataSize(bytes, 2, QLocale::DataSizeTraditionalFormat);
}

QString Quad2String(const Rect& rect)
{
    const QLatin1Char comma(',');
    return QString::number(rect.left) + comma + QString::number(rect.top) + comma + QString::number(rect.right) +
           comma + QString::number(rect.bottom);
}

int String2Int(QStringView text)
{
    // The bounds are those of int, so the cast cannot change the value.
    return int(LeadingInteger(text, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

bool String2Bool(QStringView text)
{
    return String2Int(text) != 0;
}

ColorRef String2Color(QStringView text)
{
    // Clamping comes before the cast: "-5000000000" stops at -2^31 and then becomes 0x80000000.
    return ColorRef(LeadingInteger(text, std::numeric_limits<int32_t>::min(), std::numeric_limits<uint32_t>::max()));
}

double String2Double(QStringView text)
{
    // from_chars accepts neither leading blanks nor a "+", so both are taken off first.
    text = text.trimmed();
    if (text.startsWith(u'+'))
        text = text.mid(1);
    // from_chars never looks at the locale; characters beyond Latin-1 end the number as '?' does.
    const QByteArray bytes = text.toLatin1();
    double value = 0;
    const std::from_chars_result result =
        std::from_chars(bytes.constData(), bytes.constData() + bytes.size(), value);
    // from_chars reads "inf" and "nan" without an error, hence the second test. Where the number
    // ended is not checked, so "1.5mm" gives 1.5.
    if (result.ec != std::errc() || !std::isfinite(value))
        return 0;
    return value;
}

Rect String2Quad(QStringView text)
{
    // GetToken eats its line, so this works on a copy, and the four reads must keep their order.
    // "1,2" gives left 1 and top 2; the other two find an empty rest and read 0.
    QString rest = text.toString();
    const QString comma = QStringLiteral(",");
    Rect rect;
    rect.left = String2Int(GetToken(rest, comma));
    rect.top = String2Int(GetToken(rest, comma));
    rect.right = String2Int(GetToken(rest, comma));
    rect.bottom = String2Int(GetToken(rest, comma));
    return rect;
}

QString GetToken(QString& line, const QString& separators)
{
    // Every character of separators counts on its own, and neighbours are not merged: "a,,b" with
    // "," gives "a", "" and "b". Afterwards "a," and "a" both leave an empty line, so a last empty
    // field cannot be noticed.
    qsizetype end = 0;
    while (end < line.size() && !separators.contains(line[end]))
        ++end;
    QString token = line.left(end);
    // Removing from the front only moves the start, so taking every token of a long line stays linear.
    line.remove(0, std::min(end + 1, line.size()));
    return token;
}

QStringList EncodeHtml(const QString& text)
{
    // Only "\n" splits; the "\r" of a "\r\n" stays on its line and is escaped, so "a\r\nb" gives
    // "a&#13;" and "b".
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines)
        line = EncodeLineText(line);
    return lines;
}

void WriteMultiLineString(IStringDocWrite& out, const QString& text)
{
    // NeedsEntity is also true for "\n", so this shortcut only takes texts of a single line. It
    // writes the same characters as the long way without building a list.
    if (std::none_of(text.begin(), text.end(), NeedsEntity)) {
        static const QString end = QLatin1Char('\n') + kTextEndLine + QLatin1Char('\n');
        out.Write(text);
        out.Write(end);
        return;
    }
    const QLatin1Char lineEnd('\n');
    for (const QString& line : EncodeHtml(text))
        out.Write(line + lineEnd);
    out.Write(kTextEndLine + lineEnd);
}

QString MultiLineStringFromTokens(IStringDocRead& in)
{
    // The end line is compared before decoding, so a text line "</text>", stored as "&lt;/text>",
    // does not end the text.
    QString text;
    // A flag is needed because an empty text does not mean that no line was read: the record lines
    // "" and "a" must give "\na".
    bool first = true;
    QString line;
    while (in.ReadLine(line) && line != kTextEndLine) {
        // A line without entities is taken as it is: a text of one huge line is then never copied.
        QString decoded = line.contains(QLatin1Char('&')) ? Decoded(line, kRecordLineEntities) : std::move(line);
        if (first)
            text = std::move(decoded);
        else
            text += QLatin1Char('\n') + decoded;
        first = false;
    }
    return text;
}

QString FormatPositionDecimal(int units)
{
    // Widened first, since the lowest int has no positive counterpart in 32 bits. The sign is
    // written apart because -5 / 10 is 0 and would lose it.
    const qint64 value = units;
    const qint64 magnitude = value < 0 ? -value : value;
    return (value < 0 ? QStringLiteral("-") : QString()) + QString::number(magnitude / 10) + QLatin1Char('.') +
           QString::number(magnitude % 10);
}

QString GenerateGuid()
{
    return QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
}
