#pragma once

#include "platform/geometry/Color.h"

#include <QString>
#include <QLatin1String>

#include <cstdint>

class IStringDocWrite;

class IStringDocRead;

// The line and fill properties of a draw object. The field order is that of the property text.
struct ObjProps {
    // Brush styles; a hatched brush takes m_brushHatch 0..5.
    static constexpr int32_t kBrushSolid = 0;
    static constexpr int32_t kBrushHollow = 1;
    static constexpr int32_t kBrushHatched = 2;
    // Pen styles 0..4 (solid, dash, dot, dash-dot, dash-dot-dot); lines also take the arrow kinds 5..11.
    static constexpr int32_t kMaxPenStyle = 4;
    static constexpr int32_t kMaxLineStyle = 11;
    // Hatch types and brush hatches 0..5 (horizontal, vertical, "\", "/", cross, diagonal cross).
    static constexpr int32_t kMaxHatch = 5;
    // The ranges of the amounts: pen and hatch line widths, hatch spacing (never 0: hatching steps by
    // it) and hatch offsets.
    static constexpr int32_t kMaxWidth = 1000;
    static constexpr int32_t kMinHatchSpacing = 1;
    static constexpr int32_t kMaxHatchSpacing = 10000;
    static constexpr int32_t kMaxHatchOffset = 10000;

    bool m_lineOn = true;
    int32_t m_hatchType = 0;
    bool m_hatchOn = false;
    int32_t m_hatchSpacing = 20;
    int32_t m_hatchLineWidth = 2;
    int32_t m_hatchOffsetX = 0;
    int32_t m_hatchOffsetY = 0;
    bool m_fillOn = false;
    int32_t m_penStyle = 0;
    int32_t m_penWidthX = 2;
    int32_t m_penWidthY = 2;
    ColorRef m_penColor = 0;
    int32_t m_brushStyle = kBrushSolid;
    ColorRef m_fillColor = 0x80FFFF;
    int32_t m_brushHatch = 0;

    bool operator==(const ObjProps&) const = default;

    // The property text: the fifteen fields one a line in field order, WITHOUT a final line end. The
    // record adds "\n" and the line kEndLine, which FromTokens consumes.
    QString WriteToString() const;
    // The same text with a line end behind every line, written straight to the writer.
    void Write(IStringDocWrite& out) const;
    // Reads the property text through kEndLine. Stops, with false, at the end of the text or at a line
    // beginning with "<" (a record tag: the end line was lost; that line is consumed). Also false when
    // the end line comes before all fifteen values; lines after the fifteenth are skipped. Fields read
    // are kept either way; values are brought into their ranges.
    bool FromTokens(IStringDocRead& in);

    // The line properties in one line without a line end: "on,style,width x,width y,colour".
    QString WriteLinePropsToString() const;
    // Reads that one line into the line properties only; the other fields stay as they are. False at
    // the end of the text or when a field is missing (the fields before it are kept).
    bool LinePropsFromTokens(IStringDocRead& in);

    static constexpr QLatin1String kEndLine{"</objprops>"};
};
