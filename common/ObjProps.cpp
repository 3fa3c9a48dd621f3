/*
 * Writes the line and fill properties as text and reads them back, either as a block of one value
 * a line or as one comma-separated line of the line properties. For the block, VisitFields walks
 * the fields once for both directions: FieldWriter puts each out, FieldReader takes the next value
 * and brings it into its range. The overload for bool, int32_t or ColorRef is chosen by the
 * field's type. The one-line form lists its five fields by hand in both its writer and its reader,
 * and these must stay in step.
 */
#include "common/ObjProps.h"

#include "common/RecordLines.h"
#include "common/StringStorage.h"
#include "common/ValueText.h"

#include <QStringList>

#include <algorithm>

namespace {

// Must equal the number of visit calls in VisitFields: FromTokens collects at most this many lines
// and reports success by it.
constexpr int kFieldCount = 15;

// Codes out of their range read as the default code 0; amounts are clamped into theirs.
struct Range {
    int32_t low;
    int32_t high;
    bool isCode;
};

constexpr Range kHatchType{0, ObjProps::kMaxHatch, true};
constexpr Range kLineStyle{0, ObjProps::kMaxLineStyle, true};
constexpr Range kBrushStyle{0, ObjProps::kBrushHatched, true};
constexpr Range kBrushHatch{0, ObjProps::kMaxHatch, true};
constexpr Range kWidth{0, ObjProps::kMaxWidth, false};
constexpr Range kHatchSpacing{ObjProps::kMinHatchSpacing, ObjProps::kMaxHatchSpacing, false};
constexpr Range kHatchOffset{-ObjProps::kMaxHatchOffset, ObjProps::kMaxHatchOffset, false};

// A line style of 12 becomes 0, while a width of 2000 becomes 1000 and a hatch spacing of 0
// becomes 1. A code is not clamped because its neighbour in number is an unrelated style.
int32_t Bring(int32_t value, Range range)
{
    if (value >= range.low && value <= range.high)
        return value;
    return range.isCode ? 0 : std::clamp(value, range.low, range.high);
}

// The one list of the fields in text order, for the writer and the reader alike.
template <typename Props, typename Visitor>
void VisitFields(Props& p, Visitor&& visit)
{
    // The order of these calls is the text format itself; moving one makes texts already written
    // read into the wrong fields.
    visit(p.m_lineOn);
    visit(p.m_hatchType, kHatchType);
    visit(p.m_hatchOn);
    visit(p.m_hatchSpacing, kHatchSpacing);
    visit(p.m_hatchLineWidth, kWidth);
    visit(p.m_hatchOffsetX, kHatchOffset);
    visit(p.m_hatchOffsetY, kHatchOffset);
    visit(p.m_fillOn);
    visit(p.m_penStyle, kLineStyle);
    visit(p.m_penWidthX, kWidth);
    visit(p.m_penWidthY, kWidth);
    visit(p.m_penColor);
    visit(p.m_brushStyle, kBrushStyle);
    visit(p.m_fillColor);
    visit(p.m_brushHatch, kBrushHatch);
}

// The range is ignored on writing, so a value out of range goes out as it is and is brought in
// when read.
struct FieldWriter {
    IStringDocWrite& out;
    void operator()(bool value) const { WriteBoolLine(out, value); }
    void operator()(int32_t value, Range) const { WriteIntLine(out, value); }
    void operator()(ColorRef value) const { WriteIntLine(out, value); }
};

// Takes the values in order; fields beyond the values given are left alone.
struct FieldReader {
    const QStringList& values;
    qsizetype next = 0;
    void operator()(bool& field)
    {
        if (next < values.size())
            field = String2Bool(values[next++]);
    }
    void operator()(int32_t& field, Range range)
    {
        if (next < values.size())
            field = Bring(String2Int(values[next++]), range);
    }
    void operator()(ColorRef& field)
    {
        // Keeps the low 24 bits, so that no higher bits reach the colour field.
        if (next < values.size())
            field = String2Color(values[next++]) & 0xFFFFFF;
    }
};

} // namespace

QString ObjProps::WriteToString() const
{
    KStringStringWrite writer;
    Write(writer);
    // Write ends the last line too; this takes that line end off again.
    return writer.GetString().chopped(1);
}

void ObjProps::Write(IStringDocWrite& out) const
{
    VisitFields(*this, FieldWriter{out});
}

bool ObjProps::FromTokens(IStringDocRead& in)
{
    QStringList values;
    bool ended = false;
    QString line;
    while (in.ReadLine(line)) {
        if (line.trimmed() == kEndLine) {
            ended = true;
            break;
        }
        if (line.startsWith(QLatin1Char('<')))
            break;
        // Surplus lines are still read, though not kept, so that the reader ends up behind the end
        // line and the next record starts in the right place.
        if (values.size() < kFieldCount)
            values.append(line);
    }
    FieldReader reader{values};
    // Runs after an early stop as well: with four values read, the fields through m_hatchSpacing
    // are set and the other eleven keep their values.
    VisitFields(*this, reader);
    return ended && values.size() == kFieldCount;
}

QString ObjProps::WriteLinePropsToString() const
{
    const QLatin1Char comma(',');
    return Bool2String(m_lineOn) + comma + Int2String(m_penStyle) + comma + Int2String(m_penWidthX) + comma +
           Int2String(m_penWidthY) + comma + Color2String(m_penColor);
}

bool ObjProps::LinePropsFromTokens(IStringDocRead& in)
{
    QString line;
    if (!in.ReadLine(line))
        return false;
    // Empty parts are kept, so a blank value between two commas does not shift the ones behind it.
    // Values after the fifth are ignored.
    const QStringList values = line.split(QLatin1Char(','));
    FieldReader reader{values};
    reader(m_lineOn);
    reader(m_penStyle, kLineStyle);
    reader(m_penWidthX, kWidth);
    reader(m_penWidthY, kWidth);
    reader(m_penColor);
    return values.size() >= 5;
}
