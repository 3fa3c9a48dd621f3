/*
 * Shows one colour in a field of fixed size; SetColor() asks for a repaint only when the colour
 * changes.
 */
#include "editor/dialogs/KColorSwatch.h"

#include <QPainter>

KColorSwatch::KColorSwatch(QWidget* parent) : QWidget(parent)
{
    // 21 by 12 dialog units.
    setFixedSize(37, 20);
}

void KColorSwatch::SetColor(ColorRef color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
}

void KColorSwatch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    // A one-pixel outline covers one pixel more than its width, hence the -1.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.fillRect(rect().adjusted(1, 1, -1, -1), ToQColor(m_color));
}
