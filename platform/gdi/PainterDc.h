#pragma once

#include "platform/gdi/DeviceContext.h"

#include <QColor>
#include <QImage>
#include <QRegion>

#include <memory>
#include <vector>

class QBrush;
class QPainter;
class QPainterPath;
class QPen;
class QPrinter;
class QWidget;

// The device context on a QPainter: a memory bitmap, a window's paint event or a printer. It draws in
// device pixels with antialiasing off, so that edges fall where the classic rules put them:
// straight one-pixel lines through a rasteriser of our own (start pixel drawn, last pixel not), fills
// and curves through Qt with the pixel centre convention.
class PainterDc final : public DeviceContext {
public:
    // A memory bitmap (RGB32, filled white); nullptr when the size is empty or too large.
    static std::unique_ptr<PainterDc> CreateMemory(Size size, int32_t dpiX = 96, int32_t dpiY = 96);
    // A memory bitmap with the resolution of another context; it is never a printer itself.
    static std::unique_ptr<PainterDc> CreateCompatible(const DeviceContext& other, Size size);
    // Whether a memory bitmap of the size is within the limits (it may still find no memory).
    static bool IsMemorySizeAllowed(Size size);

    // Draws on a caller's image, which must outlive this context.
    PainterDc(QImage& image, int32_t dpiX, int32_t dpiY);
    // Draws rows firstRow.. of a picture of the size into the caller's rows (as wide as the picture,
    // outliving this context), in the picture's device pixels: every pixel lands as drawing the whole
    // picture at once puts it, since Qt rasterises curves and large glyphs a shade differently at other
    // device positions. Nothing is drawn outside the rows, whatever clip is selected, and the context
    // has no pixels to read.
    PainterDc(QImage& rows, int firstRow, Size picture, int32_t dpiX, int32_t dpiY);
    // Wraps the painter a widget's paint event made; its state is given back when this context ends.
    PainterDc(QPainter& painter, const QWidget& widget);
    // Wraps a painter on a printer: printing, with the printer's resolution, page and printable offset.
    PainterDc(QPainter& painter, const QPrinter& printer);
    ~PainterDc() override;

    const QImage* Pixels() const override { return m_banded ? nullptr : m_target; }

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
    // The selected pen as it lands on the device.
    struct DevicePen {
        bool visible = false;
        bool cosmetic = true;
        int width = 1;
        QColor color;
        PenStyle style = PenStyle::Solid;
        PenCap cap = PenCap::Round;
        PenJoin join = PenJoin::Round;
    };

    PainterDc(std::unique_ptr<QImage> image, const DeviceCaps& caps);
    void Prepare();
    DevicePen ResolvePen() const;
    bool MakeBrush(const Brush& brush, QBrush* out) const;
    QPen MakeQPen(const DevicePen& pen, bool backgroundPass) const;
    Rect DeviceBox(const Rect& logical) const;
    void FillPath(const QPainterPath& path);
    void StrokePath(const QPainterPath& path, const DevicePen& pen);
    // Straight segments through device points; closed joins the last point to the first.
    void StrokeStraight(const std::vector<Point>& points, bool closed);
    void CosmeticSegment(Point from, Point to, const DevicePen& pen, const std::vector<int>& pattern, int64_t& phase);
    std::vector<int> CosmeticPattern(PenStyle style) const;
    std::vector<Point> ToDevicePoints(std::span<const Point> points) const;

    std::unique_ptr<QImage> m_ownImage;
    std::unique_ptr<QPainter> m_ownPainter;
    QImage* m_target = nullptr;
    QPainter* m_painter = nullptr;
    bool m_wrapped = false;
    // Drawing rows of a larger picture: the rows that exist, in device pixels.
    bool m_banded = false;
    QRect m_rows;
    // The clip last given to the painter, while it is known to hold.
    bool m_clipKnown = false;
    bool m_clipHas = false;
    QRegion m_clip;
};
