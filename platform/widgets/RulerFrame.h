#pragma once

#include "platform/geometry/Geometry.h"

#include <QPointer>
#include <QWidget>

class Ruler;

// A view with a horizontal ruler above and a vertical ruler to its left. The frame owns the rulers and,
// once it is given one, the view; a view finds the frame it sits in with Of() and tells it the geometry
// after every change of zoom or scroll position.
class RulerFrame : public QWidget {
public:
    explicit RulerFrame(QWidget* parent = nullptr);

    // Puts the view into the frame, which owns it from then on (a view it replaces is deleted). The
    // rulers take their client pixels from the view's viewport when it is a scroll area, else from the
    // view itself.
    void SetView(QWidget* view);
    QWidget* GetView() const { return m_view; }
    Ruler* HorizontalRuler() const { return m_horizontal; }
    Ruler* VerticalRuler() const { return m_vertical; }

    // Both rulers at once.
    void SetCalibration(int unitsPerInch);
    void Update(const Rect& drawingDoc, const Rect& drawingClient, int zoomPercent, Point origin);

    // The frame a view was put into, or nullptr.
    static RulerFrame* Of(const QWidget* view);

private:
    Ruler* m_horizontal = nullptr;
    Ruler* m_vertical = nullptr;
    QWidget* m_corner = nullptr;
    QPointer<QWidget> m_view;
};
