#pragma once

#include "platform/gdi/DeviceContext.h"

#include <QByteArray>
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QString>

#include <optional>
#include <vector>

// A device context that writes an enhanced metafile: one record per drawing call, preceded by the
// records of whatever state changed since the last one (mapping, world transform, clip, colours, modes,
// alignment, and the pen, brush and font as objects of its own table). Device units are the pixels of
// the reference device the capabilities describe; the header's bounds are those of what was drawn.
class EmfDc final : public DeviceContext {
public:
    // The description is "<application>\0<title>\0", as metafile readers show it.
    EmfDc(const DeviceCaps& reference, const QString& application, const QString& title = QString());
    ~EmfDc() override;

    // The whole metafile: the header, every record written and the end-of-file record. Drawing after it
    // writes nothing; asking again gives the same bytes.
    QByteArray Finish();
    // What the drawing so far covers in device pixels (right and bottom exclusive); empty before anything
    // was drawn.
    Rect DrawnBounds() const;

    // Record types of the file format, in the numbering of the format.
    enum RecordType : uint32_t {
        kHeader = 1,
        kPolyBezier = 2,
        kPolygon = 3,
        kPolyline = 4,
        kSetWindowExt = 9,
        kSetWindowOrg = 10,
        kSetViewportExt = 11,
        kSetViewportOrg = 12,
        kSetBrushOrg = 13,
        kEof = 14,
        kSetMapMode = 17,
        kSetBkMode = 18,
        kSetPolyFillMode = 19,
        kSetTextAlign = 22,
        kSetTextColor = 24,
        kSetBkColor = 25,
        kMoveTo = 27,
        kSaveDc = 33,
        kRestoreDc = 34,
        kSetWorldTransform = 35,
        kSelectObject = 37,
        kCreatePen = 38,
        kCreateBrush = 39,
        kDeleteObject = 40,
        kEllipse = 42,
        kRectangle = 43,
        kRoundRect = 44,
        kArc = 45,
        kChord = 46,
        kPie = 47,
        kLineTo = 54,
        kSelectClipRegion = 75,
        kStretchDiBits = 81,
        kCreateFont = 82,
        kTextOut = 84,
        kCreateExtPen = 95,
    };

protected:
    void DoSaveState() override;
    void DoRestoreState() override;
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
    // Objects every player holds; their handles have the top bit set.
    static constexpr uint32_t kStockWhiteBrush = 0x80000000;
    static constexpr uint32_t kStockNullBrush = 0x80000005;
    static constexpr uint32_t kStockBlackPen = 0x80000007;
    static constexpr uint32_t kStockNullPen = 0x80000008;

    // What the records written so far have put in force on the player's device context, which starts
    // as every device context does: our defaults but the font, which the first text writes.
    struct Written {
        std::optional<Mapping> mapping = Mapping();
        std::optional<Pen> pen = Pen();
        std::optional<Brush> brush = Brush();
        std::optional<Font> font;
        uint32_t penHandle = kStockBlackPen;
        uint32_t brushHandle = kStockWhiteBrush;
        uint32_t fontHandle = 0;
        std::optional<ColorRef> textColor = Rgb(0, 0, 0);
        std::optional<ColorRef> backgroundColor = Rgb(255, 255, 255);
        std::optional<BackgroundMode> backgroundMode = BackgroundMode::Opaque;
        std::optional<TextAlign> textAlign = TextAlign();
        std::optional<Point> brushOrigin = Point();
        std::optional<Point> position = Point();
        bool hasClip = false;
        QRegion clip;
    };

    class Record;
    bool Writable() const { return !m_finished; }
    // The state of the context brought onto the player before a drawing record.
    void SyncState(bool pen, bool brush, bool text);
    void SyncMapping();
    void SyncClip();
    void UsePen(const Pen& pen);
    void UseBrush(const Brush& brush);
    void UseFont(const Font& font);
    void UseTextAlign(TextAlign align);
    uint32_t NewHandle();
    // Deletes an object of the table that neither the written state nor a saved one selects.
    void Release(uint32_t handle);
    bool IsSelected(uint32_t handle) const;
    // The device area the drawing covers, for the header: a logical box grown by the pen.
    void NoteLogicalBox(const Rect& box, bool outlined);
    void NoteLogicalPoints(std::span<const Point> points, bool outlined);
    void NoteDeviceRect(const QRectF& device);
    Rect DeviceBoundsOf(std::span<const Point> points) const;
    bool WritePoly(uint32_t type, std::span<const Point> points, bool filled);
    void WriteText(Point reference, const QString& text, const QFont& deviceFont, uint32_t options, const Rect& clip,
                   const QRectF& deviceBox);
    bool WriteImage(const QImage& image, const Rect& box);
    void WriteHeader(QByteArray& out) const;

    QString m_description;
    QByteArray m_records;
    uint32_t m_recordCount = 0;
    Written m_written;
    std::vector<Written> m_saved;
    // Slot 0 stands for the metafile itself and is never given out.
    std::vector<bool> m_handleUsed{true};
    uint32_t m_handleCount = 1;
    bool m_hasBounds = false;
    Rect m_bounds;  // device pixels, inclusive
    bool m_finished = false;
    bool m_recordOpen = false;
    QByteArray m_file;
    // The advances of the characters in the font of the last text.
    QFont m_metricsFont;
    std::optional<QFontMetricsF> m_metrics;
    QHash<char16_t, double> m_advances;
};
