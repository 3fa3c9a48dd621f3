/*
 * Turns drawing calls into an enhanced metafile held in memory, appending one record after another
 * to m_records. A drawing method first calls SyncState, which compares the state wanted now with
 * m_written, the state a player would have at this point, and writes records for the differences
 * it needs. The drawing record follows, and the device area it touches is added to m_bounds.
 * Saving and restoring push and pop m_written beside the matching records, and an object handle
 * lives on while m_written or a saved copy refers to it. Finish ends the stream and puts the
 * header before it.
 */
#include "platform/gdi/EmfDc.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTransform>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace {

constexpr uint32_t kSignature = 0x464D4520;  // " EMF"
constexpr uint32_t kVersion = 0x00010000;
// The 27 values of 32 bits that WriteHeader puts before the description: 27 * 4 = 108. A field
// added or removed there changes this number.
constexpr int kHeaderSize = 108;

constexpr uint32_t kMapModeText = 1;
constexpr uint32_t kMapModeAnisotropic = 8;
constexpr uint32_t kBkTransparent = 1;
constexpr uint32_t kBkOpaque = 2;
constexpr uint32_t kFillAlternate = 1;
constexpr uint32_t kRegionCopy = 5;
constexpr uint32_t kTextOptionClipped = 0x04;
constexpr uint32_t kGraphicsModeAdvanced = 2;
constexpr uint32_t kPenGeometric = 0x00010000;
constexpr uint32_t kBrushSolid = 0;
constexpr uint32_t kBrushHatched = 2;
constexpr uint32_t kSourceCopy = 0x00CC0020;
constexpr int kFaceNameChars = 32;
// The font record's logical font with the room of the full form that readers expect.
constexpr int kLogFontBytes = 92;
// UseFont writes 28 bytes of numbers and 64 of face name, the 92 above, then 320 - 92 = 228 zeros.
constexpr int kLogFontFullBytes = 320;
// Pictures larger than this are scaled down before they are stored.
constexpr qint64 kMaxImagePixels = 16 * 1024 * 1024;

uint32_t PenStyleBits(PenStyle style)
{
    switch (style) {
    case PenStyle::Solid: return 0;
    case PenStyle::Dash: return 1;
    case PenStyle::Dot: return 2;
    case PenStyle::DashDot: return 3;
    case PenStyle::DashDotDot: return 4;
    case PenStyle::Null: return 5;
    }
    return 0;
}

uint32_t PenCapBits(PenCap cap)
{
    switch (cap) {
    case PenCap::Round: return 0x000;
    case PenCap::Square: return 0x100;
    case PenCap::Flat: return 0x200;
    }
    return 0;
}

uint32_t PenJoinBits(PenJoin join)
{
    switch (join) {
    case PenJoin::Round: return 0x0000;
    case PenJoin::Bevel: return 0x1000;
    case PenJoin::Mitre: return 0x2000;
    }
    return 0;
}

// The horizontal and vertical parts use separate bits, so they combine with a plain or: centred on
// the baseline is 6 | 24 = 30, and left with top is 0.
uint32_t TextAlignBits(TextAlign align)
{
    uint32_t bits = 0;
    switch (align.horizontal) {
    case HorizontalAlign::Left: break;
    case HorizontalAlign::Center: bits |= 6; break;
    case HorizontalAlign::Right: bits |= 2; break;
    }
    switch (align.vertical) {
    case VerticalAlign::Top: break;
    case VerticalAlign::Baseline: bits |= 24; break;
    case VerticalAlign::Bottom: bits |= 8; break;
    }
    return bits;
}

void Put32(QByteArray& out, uint32_t value)
{
    const uint32_t le = qToLittleEndian(value);
    out.append(reinterpret_cast<const char*>(&le), 4);
}

// Overwrites four bytes that are already there. The caller makes sure that at + 4 does not pass
// the end.
void PutAt32(QByteArray& out, qsizetype at, uint32_t value)
{
    const uint32_t le = qToLittleEndian(value);
    std::memcpy(out.data() + at, &le, 4);
}

// The edges are widened to double before the subtraction, so a box that spans nearly the whole
// integer range does not overflow.
QRectF ToRectF(const Rect& r)
{
    const Rect n = r.Normalized();
    return QRectF(n.left, n.top, double(n.right) - n.left, double(n.bottom) - n.top);
}

} // namespace

// One record written at the end of the metafile; its size is filled in, padded to four bytes, when it
// ends. Records never nest: one ends before the next begins.
class EmfDc::Record {
public:
    // The start is kept as an offset and not as a pointer, because the byte array may move as it
    // grows. A record written as a temporary ends with its statement; a named one ends with its
    // scope, which is why some callers put it in a block of its own.
    Record(EmfDc& dc, uint32_t type) : m_dc(dc), m_bytes(dc.m_records), m_start(dc.m_records.size())
    {
        // The size is measured from m_start to the end of the array, so a second record begun
        // inside this one would be counted into it.
        Q_ASSERT(!m_dc.m_recordOpen);
        m_dc.m_recordOpen = true;
        U32(type);
        // Holds the place of the size, which the destructor writes at m_start + 4.
        U32(0);
    }
    ~Record()
    {
        // Padding comes before the size is taken, since the size of a record includes its padding:
        // 21 bytes of content are stored as 24.
        Align4();
        PutAt32(m_bytes, m_start + 4, uint32_t(m_bytes.size() - m_start));
        ++m_dc.m_recordCount;
        m_dc.m_recordOpen = false;
    }
    Record(const Record&) = delete;
    Record& operator=(const Record&) = delete;

    Record& U32(uint32_t value)
    {
        Put32(m_bytes, value);
        return *this;
    }
    Record& I32(int32_t value) { return U32(uint32_t(value)); }
    Record& F32(float value)
    {
        // The bits of the float are copied unchanged; a conversion to an integer would lose the
        // fraction.
        uint32_t bits = 0;
        std::memcpy(&bits, &value, 4);
        return U32(bits);
    }
    Record& Pt(Point p) { return I32(p.x).I32(p.y); }
    Record& Box(const Rect& r) { return I32(r.left).I32(r.top).I32(r.right).I32(r.bottom); }
    // The text's first units, filled with zeros to the count.
    Record& Utf16(const QString& text, qsizetype units)
    {
        for (qsizetype i = 0; i < units; ++i) {
            const uint16_t le = qToLittleEndian(uint16_t(i < text.size() ? text.at(i).unicode() : 0));
            m_bytes.append(reinterpret_cast<const char*>(&le), 2);
        }
        return *this;
    }
    Record& Zeros(qsizetype count)
    {
        m_bytes.append(count, '\0');
        return *this;
    }
    Record& Align4()
    {
        // Counts from the start of the record, so it can also align a part in the middle of one,
        // as WriteText does between the string and its spacing.
        while ((m_bytes.size() - m_start) % 4 != 0)
            m_bytes.append('\0');
        return *this;
    }

private:
    EmfDc& m_dc;
    QByteArray& m_bytes;
    qsizetype m_start;
};

// The description is the two names, each followed by a zero character. The fill mode goes out
// once, here, and no other method writes it, so it holds for all polygons.
EmfDc::EmfDc(const DeviceCaps& reference, const QString& application, const QString& title)
    : DeviceContext(reference),
      m_description(application + QChar(u'\0') + title + QChar(u'\0'))
{
    Record(*this, kSetPolyFillMode).U32(kFillAlternate);
}

EmfDc::~EmfDc() = default;

QByteArray EmfDc::Finish()
{
    // Later calls get the same bytes again; a second end record is not written.
    if (m_finished)
        return m_file;
    m_finished = true;
    {
        // The block closes this record before the header is made, so that its size and count are
        // included. The last value repeats the record's own length: 8 bytes of type and size and
        // three values of 4 make 20.
        Record eof(*this, kEof);
        eof.U32(0).U32(16).U32(20);
    }
    WriteHeader(m_file);
    m_file.append(m_records);
    m_records.clear();
    return m_file;
}

// m_bounds includes its last column and row, while the returned rectangle excludes its right and
// bottom edges, hence the added one. Columns 2 to 5 come back as 2 to 6. With nothing drawn the
// result is a default Rect.
Rect EmfDc::DrawnBounds() const
{
    return m_hasBounds ? Rect(m_bounds.left, m_bounds.top, m_bounds.right + 1, m_bounds.bottom + 1) : Rect();
}

// Must run after the last record, because it stores the total size, the record count, the highest
// handle count and the bounds.
void EmfDc::WriteHeader(QByteArray& out) const
{
    const DeviceCaps& caps = Caps();
    const Size pixels(std::max(1, caps.pagePixels.cx), std::max(1, caps.pagePixels.cy));
    // An inch is 25400 microns, so a page of 960 pixels at 96 dpi is 254000 microns wide and is
    // given as 254 millimetres further down. The lower limit of 1 keeps a player from dividing by
    // a zero page size.
    const int32_t micronsX = std::max(1, MulDiv(pixels.cx, 25400, caps.dpiX));
    const int32_t micronsY = std::max(1, MulDiv(pixels.cy, 25400, caps.dpiY));
    // Both rectangles include their last edge, so an empty picture needs right and bottom below
    // left and top; four zeros would mean one pixel.
    const Rect bounds = m_hasBounds ? m_bounds : Rect(0, 0, -1, -1);
    // The frame is the same area in hundredths of a millimetre, 2540 to the inch: pixel 48 at 96
    // dpi becomes 1270.
    const Rect frame = m_hasBounds ? Rect(MulDiv(bounds.left, 2540, caps.dpiX), MulDiv(bounds.top, 2540, caps.dpiY),
                                          MulDiv(bounds.right, 2540, caps.dpiX), MulDiv(bounds.bottom, 2540, caps.dpiY))
                                   : Rect(0, 0, -1, -1);
    // Two bytes for each character, rounded up to a multiple of four: 5 characters take 10 bytes
    // and are stored as 12. The loop at the end of the method writes the zeros.
    const qsizetype descriptionBytes = (m_description.size() * 2 + 3) / 4 * 4;
    const qsizetype headerBytes = kHeaderSize + descriptionBytes;
    for (uint32_t v : {uint32_t(kHeader), uint32_t(headerBytes)})
        Put32(out, v);
    for (const Rect& r : {bounds, frame}) {
        for (int32_t v : {r.left, r.top, r.right, r.bottom})
            Put32(out, uint32_t(v));
    }
    Put32(out, kSignature);
    Put32(out, kVersion);
    Put32(out, uint32_t(headerBytes + m_records.size()));
    // The header counts as a record too but is not written through Record, so it is added here.
    Put32(out, m_recordCount + 1);
    Put32(out, m_handleCount);  // handles (16 bits), then 16 reserved bits
    Put32(out, uint32_t(m_description.size()));
    Put32(out, kHeaderSize);
    Put32(out, 0);  // palette entries
    Put32(out, uint32_t(pixels.cx));
    Put32(out, uint32_t(pixels.cy));
    Put32(out, uint32_t(std::max(1, micronsX / 1000)));
    Put32(out, uint32_t(std::max(1, micronsY / 1000)));
    Put32(out, 0);  // pixel format size, offset, OpenGL
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, uint32_t(micronsX));
    Put32(out, uint32_t(micronsY));
    // The length stored above counts characters, zeros included, and not bytes.
    for (const QChar c : m_description) {
        const uint16_t le = qToLittleEndian(uint16_t(c.unicode()));
        out.append(reinterpret_cast<const char*>(&le), 2);
    }
    // Compares with the size of the whole array, so out has to be empty when the method is called.
    while (out.size() < headerBytes)
        out.append('\0');
}

// Takes the lowest free slot, so deleted handles are used again and the player's table stays
// small. The search starts at 1 because slot 0 is not given out; Release treats 0 as no object.
uint32_t EmfDc::NewHandle()
{
    const auto free = std::find(m_handleUsed.begin() + 1, m_handleUsed.end(), false);
    // Worked out before push_back, which may invalidate the iterator. If no slot is free, this is
    // the index that the new entry will get.
    const uint32_t handle = uint32_t(free - m_handleUsed.begin());
    if (free == m_handleUsed.end())
        m_handleUsed.push_back(true);
    else
        *free = true;
    // The table size a player needs, with slot 0 included: highest handle 3 gives 4. It does not
    // fall when handles are released.
    m_handleCount = std::max(m_handleCount, handle + 1);
    return handle;
}

// The saved states count as well, because a later restore record selects their objects again in
// the player.
bool EmfDc::IsSelected(uint32_t handle) const
{
    const auto selects = [handle](const Written& w) {
        return w.penHandle == handle || w.brushHandle == handle || w.fontHandle == handle;
    };
    return selects(m_written) || std::any_of(m_saved.begin(), m_saved.end(), selects);
}

// Deletes an object unless it is none, a stock object, marked by the high bit, or still referred
// to by m_written or a saved state. Callers update m_written first; otherwise the old handle would
// still look selected and would be kept.
void EmfDc::Release(uint32_t handle)
{
    if (handle == 0 || (handle & 0x80000000u) || IsSelected(handle))
        return;
    Record(*this, kDeleteObject).U32(handle);
    // From here on NewHandle may give the number to another object, which works because the delete
    // record comes before any later create record.
    m_handleUsed[handle] = false;
}

// Creates the new pen, selects it, and only then lets go of the old one, so the player never
// deletes an object that is selected. UseBrush and UseFont keep the same order.
void EmfDc::UsePen(const Pen& pen)
{
    if (m_written.pen == pen)
        return;
    const uint32_t previous = m_written.penHandle;
    uint32_t handle = kStockNullPen;
    if (pen.style != PenStyle::Null) {
        handle = NewHandle();
        const int32_t width = std::clamp(pen.width, 0, kCoordinateLimit);
        // Only the extended record can carry caps and joins. A dashed geometric pen with flat caps
        // and mitred joins gets 0x10000 | 1 | 0x200 | 0x2000 = 0x12201.
        if (pen.geometric) {
            Record r(*this, kCreateExtPen);
            r.U32(handle).U32(0).U32(0).U32(0).U32(0);
            r.U32(kPenGeometric | PenStyleBits(pen.style) | PenCapBits(pen.cap) | PenJoinBits(pen.join));
            r.I32(width).U32(kBrushSolid).U32(pen.color).U32(0).U32(0);
        } else {
            Record(*this, kCreatePen).U32(handle).U32(PenStyleBits(pen.style)).I32(width).I32(0).U32(pen.color);
        }
    }
    Record(*this, kSelectObject).U32(handle);
    m_written.pen = pen;
    m_written.penHandle = handle;
    Release(previous);
}

void EmfDc::UseBrush(const Brush& brush)
{
    if (m_written.brush == brush)
        return;
    const uint32_t previous = m_written.brushHandle;
    uint32_t handle = kStockNullBrush;
    // A hollow brush uses the stock object, so it takes no slot in the table and Release passes
    // over it later.
    if (brush.style != BrushStyle::Hollow) {
        handle = NewHandle();
        const bool hatched = brush.style == BrushStyle::Hatched;
        Record(*this, kCreateBrush)
            .U32(handle)
            .U32(hatched ? kBrushHatched : kBrushSolid)
            .U32(brush.color)
            .U32(hatched ? uint32_t(brush.hatch) : 0);
    }
    Record(*this, kSelectObject).U32(handle);
    m_written.brush = brush;
    m_written.brushHandle = handle;
    Release(previous);
}

// The font is written as logical values in the current mapping, so SyncMapping should have run
// before; the default height is worked out from that mapping.
void EmfDc::UseFont(const Font& font)
{
    if (m_written.font == font)
        return;
    const uint32_t previous = m_written.fontHandle;
    const uint32_t handle = NewHandle();
    int32_t height = font.height;
    if (height == 0) {
        // Our default of 12 points, which a player's default font would not give.
        const int32_t logical = GetMapping().LengthToLogicalY(MulDiv(12, DpiY(), 72));
        // A negative height asks for the size of the characters and not of the line cell. At 96
        // dpi, 12 points are 16 pixels, which gives -16 when one unit is one pixel. The limit of 1
        // avoids a zero, which would ask for the player's default again.
        height = -std::max(1, std::abs(logical));
    }
    const int32_t weight = font.weight <= 0 ? 400 : std::min(font.weight, 1000);
    // Four single-byte fields packed into one value, lowest byte first: italic, underline,
    // strikeout, which stays 0, and charset.
    const uint32_t flags = (font.italic ? 1u : 0u) | (font.underline ? 1u << 8 : 0u) | (1u << 24);  // default charset
    {
        Record r(*this, kCreateFont);
        r.U32(handle).I32(height).I32(0).I32(font.escapement).I32(font.escapement).I32(weight);
        r.U32(flags).U32(0);
        // At most 31 characters are taken, so the last of the 32 places is a zero that ends the
        // name.
        r.Utf16(font.faceName.left(kFaceNameChars - 1), kFaceNameChars);
        r.Zeros(kLogFontFullBytes - kLogFontBytes);
    }
    Record(*this, kSelectObject).U32(handle);
    m_written.font = font;
    m_written.fontHandle = handle;
    Release(previous);
}

void EmfDc::UseTextAlign(TextAlign align)
{
    if (m_written.textAlign == align)
        return;
    Record(*this, kSetTextAlign).U32(TextAlignBits(align));
    m_written.textAlign = align;
}

// Writes the parts of the mapping that differ from the last one written. Before the first call w
// is empty, so the mode and both origins go out in any case, and a world transform only if there
// is one.
void EmfDc::SyncMapping()
{
    const Mapping& m = GetMapping();
    std::optional<Mapping>& w = m_written.mapping;
    const bool extentsChanged = !w || w->WindowExtent() != m.WindowExtent() || w->ViewportExtent() != m.ViewportExtent();
    if (extentsChanged) {
        const bool unit = m.WindowExtent() == Size(1, 1) && m.ViewportExtent() == Size(1, 1);
        // The mode goes before the extents, since a player in text mode ignores them. Text mode
        // itself fixes both at one unit to one pixel, so they are left out for it.
        Record(*this, kSetMapMode).U32(unit ? kMapModeText : kMapModeAnisotropic);
        if (!unit) {
            Record(*this, kSetWindowExt).I32(m.WindowExtent().cx).I32(m.WindowExtent().cy);
            Record(*this, kSetViewportExt).I32(m.ViewportExtent().cx).I32(m.ViewportExtent().cy);
        }
    }
    if (!w || w->WindowOrigin() != m.WindowOrigin())
        Record(*this, kSetWindowOrg).Pt(m.WindowOrigin());
    if (!w || w->ViewportOrigin() != m.ViewportOrigin())
        Record(*this, kSetViewportOrg).Pt(m.ViewportOrigin());
    if ((!w && m.HasWorldTransform()) || (w && w->WorldTransform() != m.WorldTransform())) {
        const QTransform& t = m.WorldTransform();
        Record(*this, kSetWorldTransform)
            .F32(float(t.m11()))
            .F32(float(t.m12()))
            .F32(float(t.m21()))
            .F32(float(t.m22()))
            .F32(float(t.dx()))
            .F32(float(t.dy()));
    }
    w = m;
}

// The region is compared and written in device pixels, so a change of mapping alone does not call
// for a new record.
void EmfDc::SyncClip()
{
    const DeviceState& s = State();
    if (m_written.hasClip == s.hasClip && (!s.hasClip || m_written.clip == s.clip))
        return;
    Record r(*this, kSelectClipRegion);
    if (!s.hasClip) {
        // No region data together with the copy mode removes the clip. That differs from a clip
        // that is empty, which takes the other branch with a count of 0 and hides everything.
        r.U32(0).U32(kRegionCopy);
    } else {
        const uint32_t count = uint32_t(s.clip.rectCount());
        const QRect b = s.clip.boundingRect();
        // The region is a header of 32 bytes and 16 bytes for each rectangle, so two rectangles
        // make 64.
        r.U32(32 + 16 * count).U32(kRegionCopy);
        r.U32(32).U32(1).U32(count).U32(16 * count);
        r.Box(s.clip.isEmpty() ? Rect() : Rect(b.x(), b.y(), b.x() + b.width(), b.y() + b.height()));
        // The right and bottom edges are built from position and size, because QRect::right() and
        // bottom() name the last pixel and the record wants the edge after it.
        for (const QRect& q : s.clip)
            r.Box(Rect(q.x(), q.y(), q.x() + q.width(), q.y() + q.height()));
    }
    m_written.hasClip = s.hasClip;
    m_written.clip = s.clip;
}

// Brings the player's state up to the current one before a drawing record. The flags name the
// tools the drawing uses; a change to another tool stays unwritten until something needs it. Call
// it before opening a Record, because it writes records of its own.
void EmfDc::SyncState(bool pen, bool brush, bool text)
{
    const DeviceState& s = State();
    SyncMapping();
    SyncClip();
    if (pen)
        UsePen(s.pen);
    if (brush) {
        UseBrush(s.brush);
        if (m_written.brushOrigin != s.brushOrigin) {
            Record(*this, kSetBrushOrg).Pt(s.brushOrigin);
            m_written.brushOrigin = s.brushOrigin;
        }
    }
    // Hatches and dashes are backed by the background as text is.
    if (m_written.backgroundMode != s.backgroundMode) {
        Record(*this, kSetBkMode).U32(s.backgroundMode == BackgroundMode::Opaque ? kBkOpaque : kBkTransparent);
        m_written.backgroundMode = s.backgroundMode;
    }
    if (m_written.backgroundColor != s.backgroundColor) {
        Record(*this, kSetBkColor).U32(s.backgroundColor);
        m_written.backgroundColor = s.backgroundColor;
    }
    if (text) {
        if (m_written.textColor != s.textColor) {
            Record(*this, kSetTextColor).U32(s.textColor);
            m_written.textColor = s.textColor;
        }
        UseTextAlign(s.textAlign);
        UseFont(s.font);
    }
}

void EmfDc::DoSaveState()
{
    if (!Writable())
        return;
    Record(*this, kSaveDc);
    // Keeps a copy of what the player has just saved. A setting changed before the save but not
    // yet written is in neither, so the next SyncState after the restore still sees the
    // difference.
    m_saved.push_back(m_written);
}

void EmfDc::DoRestoreState()
{
    // With nothing saved no record is written, so the player's stack and m_saved stay equally
    // deep.
    if (!Writable() || m_saved.empty())
        return;
    // -1 means the state saved last, the one at the back of m_saved.
    Record(*this, kRestoreDc).I32(-1);
    // The player is back in its old state, so m_written has to follow before the handles are
    // released. Objects selected since the save are then free to go, while those shared with the
    // restored state are kept.
    const Written left = std::exchange(m_written, std::move(m_saved.back()));
    m_saved.pop_back();
    for (uint32_t handle : {left.penHandle, left.brushHandle, left.fontHandle})
        Release(handle);
}

// Adds an area in device pixels to the bounds of the picture, first cut to the box around the
// clip. It writes no record, so it may be called while one is open.
void EmfDc::NoteDeviceRect(const QRectF& device)
{
    QRectF area = device;
    if (State().hasClip)
        area = area.intersected(QRectF(State().clip.boundingRect()));
    // Leaves only if the area had a width and a height and the clip took it away. A box with no
    // width or no height does not end here.
    if (area.isEmpty() && !(device.width() == 0 || device.height() == 0))
        return;
    const Rect r(int32_t(std::floor(area.left())), int32_t(std::floor(area.top())),
                 int32_t(std::ceil(area.right())), int32_t(std::ceil(area.bottom())));
    // Turns the outer edges into the last pixels covered: 2.3 to 5.1 is widened to 2 and 6 and
    // kept as 2 to 5. The maximum keeps at least one pixel where both edges meet.
    const Rect inclusive(r.left, r.top, std::max(r.left, r.right - 1), std::max(r.top, r.bottom - 1));
    if (!m_hasBounds) {
        m_bounds = inclusive;
        m_hasBounds = true;
        return;
    }
    m_bounds = Rect(std::min(m_bounds.left, inclusive.left), std::min(m_bounds.top, inclusive.top),
                    std::max(m_bounds.right, inclusive.right), std::max(m_bounds.bottom, inclusive.bottom));
}

// Every point is converted before the box is formed, since the mapping may flip or turn the axes.
// No points give a default Rect.
Rect EmfDc::DeviceBoundsOf(std::span<const Point> points) const
{
    Rect r;
    bool first = true;
    for (const Point p : points) {
        const Point d = ToDevice(p);
        if (first)
            r = Rect(d.x, d.y, d.x, d.y);
        else
            r = Rect(std::min(r.left, d.x), std::min(r.top, d.y), std::max(r.right, d.x), std::max(r.bottom, d.y));
        first = false;
    }
    return r;
}

void EmfDc::NoteLogicalPoints(std::span<const Point> points, bool outlined)
{
    if (points.empty())
        return;
    const Rect d = DeviceBoundsOf(points);
    double reach = 0;
    if (outlined && State().pen.style != PenStyle::Null)
        reach = std::max<int32_t>(1, GetMapping().LengthToDeviceX(State().pen.width)) / 2.0 + 1;
    NoteDeviceRect(QRectF(d.left, d.top, double(d.right) - d.left, double(d.bottom) - d.top)
                       .adjusted(-reach, -reach, reach, reach));
}

void EmfDc::NoteLogicalBox(const Rect& box, bool outlined)
{
    // All four corners are needed: under a rotation two opposite ones do not span the area.
    const Point corners[] = {Point(box.left, box.top), Point(box.right, box.bottom), Point(box.left, box.bottom),
                             Point(box.right, box.top)};
    NoteLogicalPoints(corners, outlined);
}

bool EmfDc::DoLine(Point from, Point to)
{
    if (!Writable())
        return false;
    SyncState(true, false, false);
    // A line that starts where the last one ended needs no move record: A to B and then B to C
    // gives one move and two lines. The position is part of m_written, so a restore brings it back
    // too.
    if (m_written.position != from)
        Record(*this, kMoveTo).Pt(from);
    Record(*this, kLineTo).Pt(to);
    m_written.position = to;
    const Point ends[] = {from, to};
    NoteLogicalPoints(ends, true);
    return true;
}

bool EmfDc::WritePoly(uint32_t type, std::span<const Point> points, bool filled)
{
    if (!Writable())
        return false;
    // Open shapes pass filled as false, so a changed brush is not written for their sake.
    SyncState(true, filled, false);
    {
        Record r(*this, type);
        r.Box(DeviceBoundsOf(points)).U32(uint32_t(points.size()));
        for (const Point p : points)
            r.Pt(p);
    }
    NoteLogicalPoints(points, true);
    return true;
}

bool EmfDc::DoPolyline(std::span<const Point> points) { return WritePoly(kPolyline, points, false); }
bool EmfDc::DoPolygon(std::span<const Point> points) { return WritePoly(kPolygon, points, true); }
bool EmfDc::DoBezier(std::span<const Point> points) { return WritePoly(kPolyBezier, points, false); }

bool EmfDc::DoRectangle(const Rect& box)
{
    if (!Writable())
        return false;
    SyncState(true, true, false);
    Record(*this, kRectangle).Box(box);
    NoteLogicalBox(box, true);
    return true;
}

bool EmfDc::DoRoundRect(const Rect& box, Size corner)
{
    if (!Writable())
        return false;
    SyncState(true, true, false);
    Record(*this, kRoundRect).Box(box).I32(corner.cx).I32(corner.cy);
    NoteLogicalBox(box, true);
    return true;
}

bool EmfDc::DoEllipse(const Rect& box)
{
    if (!Writable())
        return false;
    SyncState(true, true, false);
    Record(*this, kEllipse).Box(box);
    NoteLogicalBox(box, true);
    return true;
}

bool EmfDc::DoArc(ArcShape shape, const Rect& box, Point from, Point to)
{
    if (!Writable())
        return false;
    // An open arc has no inside, so only the chord and the pie bring the brush up to date.
    const bool filled = shape != ArcShape::Arc;
    SyncState(true, filled, false);
    const uint32_t type = shape == ArcShape::Arc ? kArc : shape == ArcShape::Chord ? kChord : kPie;
    Record(*this, type).Box(box).Pt(from).Pt(to);
    NoteLogicalBox(box, true);
    return true;
}

// Fills with the given brush and not with the one in the state. Afterwards m_written differs from
// the state, and the next drawing that needs a pen or brush has SyncState write it again.
bool EmfDc::DoFillRect(const Rect& box, const Brush& brush)
{
    if (!Writable())
        return false;
    SyncState(false, false, false);
    // The box is settled in device pixels, where the extra pixel below has a definite size. For a
    // fill from 10 to 20 the rectangle is written as 10 to 21 and converted back to logical units.
    const Rect d = ClampedBox(ToDevice(box)).Normalized();
    if (d.IsEmpty())
        return true;
    UseBrush(brush);
    UsePen(Pen::NullPen());
    // Without an outline a rectangle leaves out its last row and column, which a fill covers.
    Record(*this, kRectangle).Box(ToLogical(Rect(d.left, d.top, d.right + 1, d.bottom + 1)));
    NoteDeviceRect(ToRectF(d));
    return true;
}

void EmfDc::WriteText(Point reference, const QString& text, const QFont& deviceFont, uint32_t options,
                      const Rect& clip, const QRectF& deviceBox)
{
    // Spacing in logical units along the baseline, so that a player sets the text as wide as we do.
    if (!m_metrics || m_metricsFont != deviceFont) {
        m_metricsFont = deviceFont;
        m_metrics.emplace(deviceFont);
        m_advances.clear();
    }
    std::vector<double> advances(size_t(text.size()), 0.0);
    double sum = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A pair of surrogates is one character: its first half gets the whole width and the
        // second stays at 0, so there is still one entry for each UTF-16 unit.
        if (c.isLowSurrogate())
            continue;
        double advance = 0;
        if (c.isHighSurrogate()) {
            advance = m_metrics->horizontalAdvance(text.mid(i, 2));
        } else if (const auto kept = m_advances.constFind(c.unicode()); kept != m_advances.constEnd()) {
            advance = *kept;
        } else {
            advance = m_metrics->horizontalAdvance(c);
            m_advances.insert(c.unicode(), advance);
        }
        advances[size_t(i)] = advance;
        sum += advance;
    }
    const double total = TextAdvance(deviceFont, text);
    // The text measured as a whole can differ from the sum of its characters, for example through
    // kerning. The difference is spread evenly: 95 against 100 scales each advance by 0.95. A sum
    // of 0 would divide by zero, so the factor is then 1.
    const double fit = sum > 0 ? total / sum : 1.0;
    const double scale = GetMapping().ScaleX();
    const Rect bounds(int32_t(std::floor(deviceBox.left())), int32_t(std::floor(deviceBox.top())),
                      int32_t(std::ceil(deviceBox.right())), int32_t(std::ceil(deviceBox.bottom())));
    // The bytes before the string, counted from the start of the record with its type and size. It
    // has to change with the fields written below.
    const qsizetype stringOffset = 76;
    // The string is padded to four bytes: 3 characters take 8 bytes, and the spacing starts at 76
    // + 8 = 84. Align4 adds the same padding.
    const qsizetype stringBytes = (text.size() * 2 + 3) / 4 * 4;
    Record r(*this, kTextOut);
    r.Box(bounds).U32(kGraphicsModeAdvanced).F32(0).F32(0);
    r.Pt(reference).U32(uint32_t(text.size())).U32(uint32_t(stringOffset)).U32(options).Box(clip);
    r.U32(uint32_t(stringOffset + stringBytes));
    r.Utf16(text, text.size()).Align4();
    double run = 0;
    int32_t placed = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        run += advances[size_t(i)] * fit;
        // The running total is rounded and not each step, so errors do not add up. Three advances
        // of 3.4 reach 3, 7 and 10 and are written as 3, 4 and 3; rounded singly they would end at
        // 9.
        const int32_t reached = int32_t(std::lround(run / scale));
        r.I32(reached - placed);
        placed = reached;
    }
}

bool EmfDc::DoTextAt(Point logical, const QString& text)
{
    if (!Writable())
        return false;
    SyncState(false, false, true);
    // The placement supplies the font for measuring and the box for the bounds. The record itself
    // gets the caller's point, and the player aligns the text around it by the alignment written
    // in SyncState.
    const TextPlacement t = PlaceText(text, State().font, State().textAlign, logical, GetMapping(), DpiY());
    QTransform frame;
    frame.translate(t.anchor.x(), t.anchor.y());
    // The box is first turned about the anchor and then moved there. QTransform turns clockwise
    // where y points down, so the minus sign makes positive angles run the other way.
    frame.rotate(-t.angleDeg);
    const QRectF box = frame.mapRect(QRectF(t.left, t.baseline - t.ascent, t.width, t.ascent + t.descent));
    WriteText(logical, text, t.font, 0, Rect(), box);
    NoteDeviceRect(box);
    return true;
}

bool EmfDc::DoTextBox(const QString&, const Rect& box, uint32_t flags, const TextBoxLayout& layout)
{
    if (!Writable())
        return false;
    SyncState(false, false, true);
    // The box turns with the world transform only: its runs go out unturned by the font.
    Font upright = State().font;
    // SyncState has just written the state's own font and alignment; these calls replace them for
    // the runs. The next text drawing finds them different from the state and sets them again.
    upright.escapement = 0;
    UseFont(upright);
    UseTextAlign(TextAlign{HorizontalAlign::Left, VerticalAlign::Baseline});
    QTransform frame;
    frame.rotate(-layout.angleDeg);
    const uint32_t options = (flags & TextBox::NoClip) ? 0 : kTextOptionClipped;
    const Rect clip = (flags & TextBox::NoClip) ? Rect() : box.Normalized();
    for (const TextBoxLine& line : layout.lines) {
        for (const TextRun& run : line.runs) {
            // The layout is in unturned device coordinates. Each run's start is turned, rounded to
            // a pixel and converted back to logical units, since the record holds a logical
            // reference point.
            const QPointF at = frame.map(QPointF(run.x, line.baseline));
            const Point reference = ToLogical(Point(int32_t(std::lround(at.x())), int32_t(std::lround(at.y()))));
            const QRectF runBox = frame.mapRect(QRectF(run.x, line.baseline - layout.ascent,
                                                       TextAdvance(layout.font, run.text), layout.ascent + layout.descent));
            WriteText(reference, run.text, layout.font, options, clip, runBox);
        }
    }
    // Clipped text cannot pass the frame, so the frame alone counts. Without clipping the text may
    // be larger, and its full width and height are added.
    QRectF covered = frame.mapRect(layout.frameBox);
    if (!(flags & TextBox::NoClip))
        NoteDeviceRect(covered);
    else
        NoteDeviceRect(covered.united(frame.mapRect(QRectF(layout.frameBox.left(), layout.frameBox.top(),
                                                           layout.textWidth, layout.textHeight))));
    return true;
}

bool EmfDc::WriteImage(const QImage& image, const Rect& box)
{
    if (image.isNull())
        return false;
    QImage pixels = image;
    const qint64 count = qint64(pixels.width()) * pixels.height();
    if (count > kMaxImagePixels) {
        // The root divides the reduction between both sides: 8192 by 8192 is four times the limit,
        // so each side is halved to 4096. The lower limit of 1 keeps a very thin picture from
        // losing a side.
        const double shrink = std::sqrt(double(kMaxImagePixels) / double(count));
        pixels = pixels.scaled(std::max(1, int(pixels.width() * shrink)), std::max(1, int(pixels.height() * shrink)),
                               Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    // A copy of pixels has no transparency: what shows through is the white of paper.
    QImage flat(pixels.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    {
        // The block ends the painter before the pixels of flat are read.
        QPainter painter(&flat);
        painter.drawImage(0, 0, pixels);
    }
    const int w = flat.width();
    const int h = flat.height();
    const qsizetype bitsBytes = qsizetype(w) * h * 4;
    // Has to come before the Record below, as it may write records itself.
    SyncState(false, false, false);
    // The fixed part of the record with its type and size. The picture's 40-byte header follows at
    // 80 and the pixels at 120; these offsets have to match the order of the fields.
    const qsizetype headerBytes = 80;
    const qsizetype infoBytes = 40;
    Record r(*this, kStretchDiBits);
    const Rect normal = box.Normalized();
    r.Box(DeviceBoundsOf(std::array<Point, 2>{Point(normal.left, normal.top), Point(normal.right, normal.bottom)}));
    // The destination keeps the box as given, with its own corner, Width() and Height(); the
    // normalised box serves only for the bounds.
    r.I32(box.left).I32(box.top).I32(0).I32(0).I32(w).I32(h);
    r.U32(uint32_t(headerBytes)).U32(uint32_t(infoBytes)).U32(uint32_t(headerBytes + infoBytes)).U32(uint32_t(bitsBytes));
    r.U32(0).U32(kSourceCopy).I32(box.Width()).I32(box.Height());
    // One plane and 32 bits for each pixel share a value. The positive height says that the rows
    // run from bottom to top, which the loop below follows.
    r.U32(40).I32(w).I32(h).U32(1 | (32u << 16)).U32(0).U32(uint32_t(bitsBytes)).U32(0).U32(0).U32(0).U32(0);
    // Rows bottom up, each pixel blue, green, red and a spare byte.
    for (int y = h - 1; y >= 0; --y) {
        const auto* line = reinterpret_cast<const uint32_t*>(flat.constScanLine(y));
        for (int x = 0; x < w; ++x)
            r.U32(line[x] | 0xFF000000u);
    }
    NoteLogicalBox(box, false);
    return true;
}

// Copies from a context that keeps its pixels in memory; any other gives false.
bool EmfDc::DoCopyPixels(Point destination, Size size, const DeviceContext& source, Point sourceOrigin)
{
    if (!Writable())
        return false;
    const QImage* pixels = source.Pixels();
    if (!pixels)
        return false;
    const Rect box(destination.x, destination.y, destination.x + size.cx, destination.y + size.cy);
    const Rect d = ClampedBox(ToDevice(box)).Normalized();
    if (d.IsEmpty())
        return true;
    const Point s = source.ToDevice(sourceOrigin);
    // The source is read at the size the destination has in device pixels, one for one. If the
    // mapping doubles, a width of 100 units reads 200 source pixels.
    return WriteImage(pixels->copy(QRect(s.x, s.y, d.Width(), d.Height())), box);
}

bool EmfDc::DoDrawImage(const QImage& image, const Rect& box)
{
    if (!Writable())
        return false;
    // A box that covers no device pixel counts as drawn and writes nothing. This is tested before
    // the image, so even a null image succeeds here, while with a visible box WriteImage returns
    // false for it.
    if (ClampedBox(ToDevice(box)).Normalized().IsEmpty())
        return true;
    return WriteImage(image, box);
}
