#pragma once

#include "platform/gdi/GdiTypes.h"
#include "platform/gdi/Mapping.h"
#include "platform/gdi/Region.h"
#include "platform/gdi/TextLayout.h"

#include <QRegion>
#include <QString>

#include <span>
#include <vector>

class QImage;

// Everything a device context remembers between calls; saved and restored as a whole.
struct DeviceState {
    Mapping mapping;
    Pen pen;
    Brush brush;
    Font font;
    ColorRef textColor = Rgb(0, 0, 0);
    ColorRef backgroundColor = Rgb(255, 255, 255);
    BackgroundMode backgroundMode = BackgroundMode::Opaque;
    TextAlign textAlign;
    Point brushOrigin; // the pattern pixel at device pixel (0, 0)
    Point position;    // logical, the current position of MoveTo/LineTo
    bool hasClip = false;
    QRegion clip;      // device pixels, meaningful when hasClip

    bool operator==(const DeviceState&) const = default;
};

// The one drawing interface of the program. It keeps the state every back end shares and implements
// its rules once; the drawing calls take logical coordinates and reach a back end as one protected
// hook each (so a metafile writer can emit one record per call). Box shapes are normalised in device
// space; their outline runs on the pixels left..right-1 and top..bottom-1 for a one-pixel pen.
class DeviceContext {
public:
    explicit DeviceContext(const DeviceCaps& caps);
    virtual ~DeviceContext();
    DeviceContext(const DeviceContext&) = delete;
    DeviceContext& operator=(const DeviceContext&) = delete;

    // Device capabilities.
    const DeviceCaps& Caps() const { return m_caps; }
    int32_t DpiX() const { return m_caps.dpiX; }
    int32_t DpiY() const { return m_caps.dpiY; }
    Size PageSizePixels() const { return m_caps.pagePixels; }
    Size PageSizeMm() const { return m_caps.pageMm; }
    Size PaperSizePixels() const { return m_caps.paperPixels; }
    Point PrintableOffset() const { return m_caps.printableOffset; }
    bool IsPrinting() const { return m_caps.printing; }
    // The drawable device area, (0, 0) to the page size in pixels.
    Rect DeviceBounds() const { return Rect(0, 0, m_caps.pagePixels.cx, m_caps.pagePixels.cy); }

    // Mapping. The setters of origins return the previous origin.
    void SetMapMode(MapMode mode) { m_state.mapping.SetMode(mode, m_caps.dpiX, m_caps.dpiY); }
    MapMode GetMapMode() const { return m_state.mapping.Mode(); }
    Point SetWindowOrigin(Point origin);
    Point SetViewportOrigin(Point origin);
    Point OffsetViewportOrigin(int32_t dx, int32_t dy);
    bool SetWindowExtent(Size extent) { return m_state.mapping.SetWindowExtent(extent); }
    bool SetViewportExtent(Size extent) { return m_state.mapping.SetViewportExtent(extent); }
    bool SetWorldTransform(const QTransform& world) { return m_state.mapping.SetWorldTransform(world); }
    void ResetWorldTransform() { m_state.mapping.SetWorldTransform(QTransform()); }
    const Mapping& GetMapping() const { return m_state.mapping; }
    Point ToDevice(Point logical) const { return m_state.mapping.ToDevice(logical); }
    Point ToLogical(Point device) const { return m_state.mapping.ToLogical(device); }
    Rect ToDevice(const Rect& logical) const { return m_state.mapping.ToDevice(logical); }
    Rect ToLogical(const Rect& device) const { return m_state.mapping.ToLogical(device); }

    // Objects and attributes; each setter returns what was in force before.
    Pen SelectPen(const Pen& pen);
    Brush SelectBrush(const Brush& brush);
    Font SelectFont(const Font& font);
    const Pen& CurrentPen() const { return m_state.pen; }
    const Brush& CurrentBrush() const { return m_state.brush; }
    const Font& CurrentFont() const { return m_state.font; }
    ColorRef SetTextColor(ColorRef color);
    ColorRef TextColor() const { return m_state.textColor; }
    ColorRef SetBackgroundColor(ColorRef color);
    ColorRef BackgroundColor() const { return m_state.backgroundColor; }
    BackgroundMode SetBackgroundMode(BackgroundMode mode);
    BackgroundMode GetBackgroundMode() const { return m_state.backgroundMode; }
    TextAlign SetTextAlign(TextAlign align);
    TextAlign GetTextAlign() const { return m_state.textAlign; }
    // The pixel of the 8 x 8 hatch patterns that lies on device pixel (0, 0): a memory bitmap standing for
    // the window area from (left, top) lines up with the window by the origin (left mod 8, top mod 8).
    Point SetBrushOrigin(Point origin);
    Point BrushOrigin() const { return m_state.brushOrigin; }

    // Save returns the depth after saving; restore brings back the last saved state (false when none).
    int SaveState();
    bool RestoreState();
    const DeviceState& State() const { return m_state; }

    // Clipping. The clip is kept in device pixels, converted when it is set.
    void IntersectClip(const Rect& logical);
    void SelectClipRegion(const Region& region);
    void RemoveClip();
    bool HasClip() const { return m_state.hasClip; }
    // The device bounds met with the clip, in logical units (corner by corner); all zeros when empty.
    Rect ClipBox() const;

    // Lines. The last pixel of a line is not drawn.
    Point MoveTo(Point logical);
    Point CurrentPosition() const { return m_state.position; }
    bool LineTo(Point logical);
    bool DrawPolyline(std::span<const Point> points);
    // Alternate filling, outlined and closed.
    bool DrawPolygon(std::span<const Point> points);
    // 3k + 1 points (k >= 1): start, then two control points and an end per segment; else nothing.
    bool DrawBezier(std::span<const Point> points);

    // Box shapes: filled with the brush, outlined with the pen.
    bool DrawRectangle(const Rect& box);
    // corner: full width and height of the corner ellipses.
    bool DrawRoundRect(const Rect& box, Size corner);
    bool DrawEllipse(const Rect& box);
    // Counter-clockwise on the device from the ray centre->from to the ray centre->to.
    bool DrawArc(const Rect& box, Point from, Point to);
    bool DrawChord(const Rect& box, Point from, Point to);
    bool DrawPie(const Rect& box, Point from, Point to);
    // The whole box with the given brush, no outline.
    bool FillRect(const Rect& box, const Brush& brush);

    // Text at a point with the text alignment and the font's escapement.
    bool DrawTextAt(Point logical, const QString& text);
    // Text in a box with TextBox flags. Returns the height of the text in logical units (with VCenter
    // or Bottom the distance from the box's top to the text's bottom); with CalcRect nothing is drawn
    // and the box is set to the one the text needs.
    int32_t DrawTextBox(const QString& text, Rect& box, uint32_t flags);
    // Advance width and cell height in logical units.
    Size MeasureText(const QString& text) const;

    // Copies pixels of the source (logical coordinates of each context) unchanged; false when the
    // source has no pixels to read.
    bool CopyPixels(Point destination, Size size, const DeviceContext& source, Point sourceOrigin);
    // The picture stretched into the box (mirrored where the box is inverted on the device).
    bool DrawImage(const QImage& image, const Rect& box);

    // The pixels behind the context, when it has any (memory bitmaps).
    virtual const QImage* Pixels() const { return nullptr; }

protected:
    DeviceState& MutableState() { return m_state; }

    // After the state was saved, and after it was restored (only when there was one to restore).
    virtual void DoSaveState() {}
    virtual void DoRestoreState() {}

    virtual bool DoLine(Point from, Point to) = 0;
    virtual bool DoPolyline(std::span<const Point> points) = 0;
    virtual bool DoPolygon(std::span<const Point> points) = 0;
    virtual bool DoBezier(std::span<const Point> points) = 0;
    virtual bool DoRectangle(const Rect& box) = 0;
    virtual bool DoRoundRect(const Rect& box, Size corner) = 0;
    virtual bool DoEllipse(const Rect& box) = 0;
    virtual bool DoArc(ArcShape shape, const Rect& box, Point from, Point to) = 0;
    virtual bool DoFillRect(const Rect& box, const Brush& brush) = 0;
    virtual bool DoTextAt(Point logical, const QString& text) = 0;
    virtual bool DoTextBox(const QString& text, const Rect& box, uint32_t flags, const TextBoxLayout& layout) = 0;
    virtual bool DoCopyPixels(Point destination, Size size, const DeviceContext& source, Point sourceOrigin) = 0;
    virtual bool DoDrawImage(const QImage& image, const Rect& box) = 0;

private:
    DeviceCaps m_caps;
    DeviceState m_state;
    std::vector<DeviceState> m_saved;
};
