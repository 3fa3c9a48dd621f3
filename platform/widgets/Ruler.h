#pragma once

#include "platform/geometry/Geometry.h"

#include <QPointer>
#include <QWidget>

#include <cmath>
#include <cstdint>
#include <vector>

enum class RulerTickKind { Minor, Medium, Labelled };

struct RulerTick {
    int pixel = 0;             // along the ruler
    int64_t millimetres = 0;   // from the origin
    RulerTickKind kind = RulerTickKind::Minor;

    bool operator==(const RulerTick&) const = default;
};

// A ruler beside a view showing millimetres of the document. It learns the scale from a rectangle
// given both in document units and in the client pixels of the view, so it follows every zoom and
// scroll of the view that tells it. Ticks every 1, 5, 10, 50 ... mm, as close as the pixels per
// millimetre allow; numbers every 10 mm, or every 50, 100, ... mm when they would crowd. The edge
// toward the view is the bottom of a horizontal and the right side of a vertical ruler.
class Ruler : public QWidget {
public:
    static constexpr int kMinorTickLength = 3;
    static constexpr int kMediumTickLength = 6;
    static constexpr int kMinTickGap = 4; // pixels between neighbouring ticks
    static constexpr int kLabelGap = 6;   // pixels between neighbouring numbers

    explicit Ruler(Qt::Orientation orientation, QWidget* parent = nullptr);

    Qt::Orientation Orientation() const { return m_orientation; }
    // Document units per inch; values below 1 count as 1.
    void SetCalibration(int unitsPerInch);
    int Calibration() const { return m_calibration; }
    // drawingDoc and drawingClient are the same rectangle in document units and in client pixels (either
    // may be turned round, as a y-up mapping gives it); origin is the document point shown as 0 mm.
    void Update(const Rect& drawingDoc, const Rect& drawingClient, int zoomPercent, Point origin);
    // The zoom the view last reported; the scale itself comes from the rectangles.
    int Zoom() const { return m_zoom; }
    // The widget whose pixels drawingClient is given in; without one they are the ruler's own.
    void SetClient(QWidget* client);

    // The ticks that fall on the ruler as it is now, in increasing pixel order.
    std::vector<RulerTick> Ticks() const;
    // Where the client's pixel 0 lies along the ruler.
    int ClientOffset() const;
    int Thickness() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The linear map of the two rectangles along the ruler. Spans are signed; multiplying before
    // dividing keeps whole results exact, so a pixel falls where MulDiv would put it.
    struct Scale {
        bool valid = false;
        double docLo = 0;
        double docSpan = 0;
        double clientLo = 0; // ruler pixel of docLo
        double clientSpan = 0;
        double unitsPerMm = 0;
        double origin = 0; // document coordinate of 0 mm
        double MmToPixel(double mm) const { return clientLo + (origin + mm * unitsPerMm - docLo) * clientSpan / docSpan; }
        double PixelToMm(double px) const { return ((px - clientLo) * docSpan / clientSpan + docLo - origin) / unitsPerMm; }
        double PixelsPerMm() const { return std::abs(clientSpan / docSpan) * unitsPerMm; }
    };
    Scale CurrentScale() const;
    int Length() const;
    int LabelExtent(int64_t millimetres) const;

    Qt::Orientation m_orientation;
    int m_calibration = 254;
    Rect m_drawingDoc;
    Rect m_drawingClient;
    int m_zoom = 100;
    Point m_origin;
    QPointer<QWidget> m_client;
};
