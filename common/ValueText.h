#pragma once

#include "platform/geometry/Color.h"
#include "platform/geometry/Geometry.h"

#include <QLatin1String>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <cstdint>

class IStringDocRead;
class IStringDocWrite;

// The atoms of every record. Writers give one fixed form; readers take what the writers give and turn
// anything else into a harmless value without failing. Nothing here depends on the locale.

QString Int2String(int value);
// "1" or "0".
QString Bool2String(bool value);
// The decimal value of the 0x00BBGGRR number.
QString Color2String(ColorRef value);
// The shortest text that reads back as the same double, with "." ("0.1", "1e+20", "-2.5").
QString Double2String(double value);
// "left,top,right,bottom".
QString Quad2String(const Rect& rect);
// A file's size as people read it: "0 bytes", "512 bytes", "1.50 KB", "2.00 MB".
QString FormatFileSize(qint64 bytes);

// The leading decimal integer, as C's atoi takes it: blanks before it and an optional sign are
// skipped and reading stops at the first non-digit ("12abc" is 12, "4 2" is 4). No number gives 0;
// values beyond int saturate ("99999999999" is 2147483647).
int String2Int(QStringView text);
// Any non-zero integer is true.
bool String2Bool(QStringView text);
// The leading integer; from -2^31 to 2^32 - 1 it is taken modulo 2^32 ("-1" reads as 0xFFFFFFFF, as
// colours written as signed numbers), beyond that it saturates.
ColorRef String2Color(QStringView text);
// The leading decimal number with "." (blanks before it skipped, junk after it ignored). Only finite
// values are read: no number, "nan", "inf" and values out of range give 0.
double String2Double(QStringView text);
// Four comma-separated integers; missing fields are 0.
Rect String2Quad(QStringView text);

// Returns the text before the first character of separators and removes it, and the separator, from
// line; when no separator is left the rest of line, and "" once line is empty.
QString GetToken(QString& line, const QString& separators);

// The text with each line break ("\r\n", "\r" or "\n") as one blank, for a value that is stored as one line
// just as it was typed (a label, an IC's lists); given back shared when it has none.
QString OneLine(const QString& text);

// A text of any content as one record line: "&" as "&amp;", "<" as "&lt;", "\r" as "&#13;" and "\n" as
// "&#10;", so the line never begins with "<" and holds no line end.
QString EncodeLineText(const QString& text);
// The inverse of both encodings here; an "&" that starts none of their entities (or "&gt;") stays.
QString DecodeLineText(QStringView line);

// A text of any number of lines as record lines, read back by MultiLineStringFromTokens after the line
// kTextEndLine. The text is split at each "\n" into one record line more than it has line breaks (so ""
// is one empty record line and "a\n" is "a" and ""), and each is escaped: "&" as "&amp;", "<" as
// "&lt;", "\r" as "&#13;". No record line begins with "<", so none equals kTextEndLine.
QStringList EncodeHtml(const QString& text);
// Writes EncodeHtml(text) and kTextEndLine, each line ended by "\n".
void WriteMultiLineString(IStringDocWrite& out, const QString& text);
// Reads record lines through kTextEndLine (consumed) or the end of the text, and gives the text they
// encode (by DecodeLineText).
QString MultiLineStringFromTokens(IStringDocRead& in);
inline constexpr QLatin1String kTextEndLine("</text>");

// Document units (0.1 mm) as millimetres with one decimal and ".": 125 is "12.5", -5 is "-0.5".
QString FormatPositionDecimal(int units);

// A new GUID as "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" in upper-case hexadecimal.
QString GenerateGuid();

namespace valuetext_detail {

// "00" to "99", two digits a division.
inline constexpr auto kDigitPairs = [] {
    std::array<char16_t, 200> pairs{};
    for (int i = 0; i < 100; ++i) {
        pairs[size_t(2 * i)] = char16_t(u'0' + i / 10);
        pairs[size_t(2 * i + 1)] = char16_t(u'0' + i % 10);
    }
    return pairs;
}();

// Straight into place, the last digits first.
inline int PutDigits(char16_t* at, uint32_t value)
{
    int count = 1;
    for (uint32_t bound = 10; count < 10 && value >= bound; bound *= 10)
        ++count;
    char16_t* digit = at + count;
    while (value >= 100) {
        const uint32_t pair = value % 100;
        value /= 100;
        *--digit = kDigitPairs[2 * pair + 1];
        *--digit = kDigitPairs[2 * pair];
    }
    if (value >= 10) {
        *--digit = kDigitPairs[2 * value + 1];
        *--digit = kDigitPairs[2 * value];
    } else {
        *--digit = char16_t(u'0' + value);
    }
    return count;
}

inline int PutDigits(char16_t* at, quint64 value)
{
    if (value <= 0xFFFFFFFFu)
        return PutDigits(at, uint32_t(value));
    int count = 1;
    for (quint64 rest = value / 10; rest != 0; rest /= 10)
        ++count;
    for (char16_t* digit = at + count; digit != at; value /= 10)
        *--digit = char16_t(u'0' + value % 10);
    return count;
}

} // namespace valuetext_detail

// The text of Int2String (and Color2String) put at the place, which has room for 20 characters;
// returns how many it took. For lines built without a string per number; inline, since every undo
// snapshot formats a number for most lines of the drawing.
inline int FormatDecimal(char16_t* at, qint64 value)
{
    int sign = 0;
    if (value < 0)
        at[sign++] = u'-';
    return sign + valuetext_detail::PutDigits(at + sign, value < 0 ? 0 - quint64(value) : quint64(value));
}
