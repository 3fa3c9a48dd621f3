#pragma once

#include "platform/gdi/DeviceContext.h"

#include <QStringList>

#include <vector>

enum class DcCall {
    Line, Polyline, Polygon, Bezier, Rectangle, RoundRect, Ellipse, Arc, Chord, Pie, FillRect, TextAt,
    TextBox, CopyPixels, DrawImage
};

// One drawing call as it reached the device context: logical arguments and the state in force.
struct RecordedCall {
    DcCall call = DcCall::Line;
    // Line: from, to. Polylines, polygons, Beziers: their points. Arc, chord, pie: from, to.
    // Text at: the anchor. Copy: destination, source origin.
    std::vector<Point> points;
    Rect box;      // box shapes, fill, text box, image
    Size size;     // round-rect corner, copied size, picture size
    QString text;
    uint32_t flags = 0;
    Brush brush;   // the brush of a fill; the selected brush is in state
    DeviceState state;

    // "Rectangle (0,0,100,50)": the call and its arguments.
    QString ToString() const;
};

QString CallName(DcCall call);
// "pen Solid 0 #000000, brush Solid #ffffff": pen and brush of a state.
QString DescribeObjects(const DeviceState& state);

// A device context for tests: draws nothing, keeps every drawing call. State, conversions, clip box
// and text measurement answer exactly as on a real device of the same capabilities.
class RecordingDc final : public DeviceContext {
public:
    explicit RecordingDc(const DeviceCaps& caps = DeviceCaps::ForPixels(Size(800, 600)));

    const std::vector<RecordedCall>& Calls() const { return m_calls; }
    void Clear() { m_calls.clear(); }
    // ToString() of each call followed by " | " and the pen and brush in force.
    QStringList Describe() const;

protected:
    bool DoLine(Point from, Point to) override;
    bool DoPolyline(std::span<const Point> points) override;
    bool DoPolygon(std::span<const Point> points) override;
    bool DoBezier(std::span<const Point> points) override;
    bool DoRectangle(const Rect& box) override;
    bool DoRoundRect(const Rect& box, Size corner) override;
    bool DoEllipse(const Rect& box) override;
    bool DoArc(ArcShape shape, const Rect& box, Point from, Point to) override;
    bool DoFillRect(const Rect& box, const Brush& brush) override;
    bool DoTextAt(Point logical, const QString& text) override;
    bool DoTextBox(const QString& text, const Rect& box, uint32_t flags, const TextBoxLayout& layout) override;
    bool DoCopyPixels(Point destination, Size size, const DeviceContext& source, Point sourceOrigin) override;
    bool DoDrawImage(const QImage& image, const Rect& box) override;

private:
    RecordedCall& Add(DcCall call);
    std::vector<RecordedCall> m_calls;
};
