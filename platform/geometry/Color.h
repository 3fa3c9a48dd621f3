#pragma once

#include <cstdint>

class QColor;

// Colours are kept as 0x00BBGGRR values everywhere in the model and in files (red in the low byte).
using ColorRef = uint32_t;

constexpr ColorRef Rgb(uint8_t r, uint8_t g, uint8_t b)
{
    return ColorRef(r) | (ColorRef(g) << 8) | (ColorRef(b) << 16);
}
constexpr uint8_t RedOf(ColorRef c) { return uint8_t(c & 0xFF); }
constexpr uint8_t GreenOf(ColorRef c) { return uint8_t((c >> 8) & 0xFF); }
constexpr uint8_t BlueOf(ColorRef c) { return uint8_t((c >> 16) & 0xFF); }

// The one conversion between our colours and Qt's; the top byte is ignored and the result is opaque.
QColor ToQColor(ColorRef c);
ColorRef FromQColor(const QColor& c);
