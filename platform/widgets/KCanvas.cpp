/*
 * Hands painting over to the set painter: each paint event wraps a QPainter in a device context
 * and passes it with the full client rectangle.
 */
#include "platform/widgets/KCanvas.h"

#include "platform/gdi/PainterDc.h"

#include <QPainter>

KCanvas::KCanvas(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

void KCanvas::SetPainter(KCanvasPainter* painter)
{
    m_painter = painter;
    update();
}

void KCanvas::paintEvent(QPaintEvent*)
{
    if (!m_painter)
        return;
    QPainter painter(this);
    PainterDc dc(painter, *this);
    m_painter->Paint(&dc, Rect(0, 0, width(), height()));
}
