/*
 * Converts between packed colour values and QColor, dropping alpha on the way back.
 */
#include "Color.h"

#include <QColor>

QColor ToQColor(ColorRef c)
{
    return QColor(RedOf(c), GreenOf(c), BlueOf(c));
}

ColorRef FromQColor(const QColor& c)
{
    const QColor rgb = c.toRgb();
    return Rgb(uint8_t(rgb.red()), uint8_t(rgb.green()), uint8_t(rgb.blue()));
}
