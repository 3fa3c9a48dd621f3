#pragma once

#include "platform/geometry/Geometry.h"

#include <QWidget>

class DeviceContext;

// What paints a KCanvas: an object that shows a sample of its own values there.
class KCanvasPainter {
public:
    // The rectangle is the canvas's client area in pixels, in the context's units.
    virtual void Paint(DeviceContext* dc, const Rect& rect) = 0;
    virtual ~KCanvasPainter() = default;
};

// A control that its painter paints whole; without a painter it paints nothing, and nothing is erased
// before a paint. The painter is not owned.
class KCanvas : public QWidget {
public:
    explicit KCanvas(QWidget* parent = nullptr);

    void SetPainter(KCanvasPainter* painter);
    KCanvasPainter* GetPainter() const { return m_painter; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    KCanvasPainter* m_painter = nullptr;
};
