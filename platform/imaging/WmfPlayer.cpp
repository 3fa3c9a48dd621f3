/*
 * Plays a Windows metafile into a white RGB image. PlayWmf checks the headers, FrameOf settles the
 * pixel size and the logical window, and a PainterDc maps that window onto the bitmap. Each record
 * then goes to Player::Play, which changes the device context, edits the object table or draws.
 * The records depend on their order, since select and delete records name objects by the slot that
 * earlier create records filled. When the drawing budget runs out, playing stops and what has been
 * drawn so far is returned.
 */
#include "platform/imaging/Decoders.h"

#include "platform/gdi/PainterDc.h"
#include "platform/gdi/Region.h"

#include <QtEndian>

#include <algorithm>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

// A player of the metafile records that pictures use, drawn on our own device context into a memory
// bitmap. Records it does not know are skipped; so is every record that reaches beyond the file.
namespace imaging::detail {
namespace {

constexpr quint32 kPlaceableKey = 0x9AC6CDD7;
// Sizes in bytes. The optional placeable header comes first, the standard header follows it, and
// the records start after both.
constexpr int kPlaceableSize = 22;
constexpr int kHeaderSize = 18;
// A metafile has no pixel size of its own: it is drawn at 96 pixels an inch, at most this large.
constexpr int kMaxPlayedSide = 2048;
// Used when the placeable header gives 0 units an inch, which would otherwise be a division by
// zero.
constexpr int kDefaultUnitsPerInch = 1440;
// Outside input may repeat a costly record without end: the drawing stops after this much.
constexpr int kMaxDrawingRecords = 100000;
// Enough to cover a full 2048 x 2048 bitmap 256 times.
constexpr qint64 kMaxFilledPixels = qint64(1) << 30;

enum Function : quint16 {
    kEof = 0x0000,
    kSaveDc = 0x001E,
    kSetBkMode = 0x0102,
    kSetTextAlign = 0x012E,
    kRestoreDc = 0x0127,
    kSelectObject = 0x012D,
    kDeleteObject = 0x01F0,
    kSetBkColor = 0x0201,
    kSetTextColor = 0x0209,
    kSetWindowOrg = 0x020B,
    kSetWindowExt = 0x020C,
    kLineTo = 0x0213,
    kMoveTo = 0x0214,
    kPolygon = 0x0324,
    kPolyline = 0x0325,
    kEllipse = 0x0418,
    kRectangle = 0x041B,
    kTextOut = 0x0521,
    kPolyPolygon = 0x0538,
    kRoundRect = 0x061C,
    kArc = 0x0817,
    kPie = 0x081A,
    kChord = 0x0830,
    kDibBitBlt = 0x0940,
    kExtTextOut = 0x0A32,
    kDibStretchBlt = 0x0B41,
    kStretchDib = 0x0F43,
    kCreatePenIndirect = 0x02FA,
    kCreateFontIndirect = 0x02FB,
    kCreateBrushIndirect = 0x02FC,
    // Records that take a place in the object table without anything we draw with.
    kCreatePalette = 0x00F7,
    kCreatePatternBrush = 0x01F9,
    kDibCreatePatternBrush = 0x0142,
    kCreateRegion = 0x06FF,
};

// Fills a slot for an object that is not supported. Without it, later objects would move down one
// slot and select records would pick the wrong ones; std::monostate, by contrast, marks a free
// slot.
struct Placeholder {};
using GdiObject = std::variant<std::monostate, Pen, Brush, Font, Placeholder>;

// One record's parameters: 16-bit words after the size and function. Reads past the record give 0.
class Params {
public:
    // Keeps a pointer into the file's bytes without owning them, so it must not outlive them.
    Params(const char* data, qsizetype bytes) : m_data(data), m_bytes(bytes) {}

    qsizetype Words() const { return m_bytes / 2; }
    qint16 Int(qsizetype word) const
    {
        // The range check lets the record handlers read fixed positions without first testing the
        // record's length.
        return word >= 0 && word < Words() ? qFromLittleEndian<qint16>(m_data + 2 * word) : qint16(0);
    }
    quint16 Word(qsizetype word) const { return quint16(Int(word)); }
    // The low word comes first: 0x5678 followed by 0x1234 gives 0x12345678.
    quint32 Dword(qsizetype word) const { return quint32(Word(word)) | quint32(Word(word + 1)) << 16; }
    // Not range-checked, unlike the readers above: use it together with BytesFrom, which gives 0
    // past the end.
    const char* At(qsizetype word) const { return m_data + 2 * word; }
    qsizetype BytesFrom(qsizetype word) const { return std::max<qsizetype>(0, m_bytes - 2 * word); }

private:
    const char* m_data;
    qsizetype m_bytes;
};

// Word 0 is the style, word 1 the width and words 3 and 4 the colour. Word 2, the unused y part of
// the width, is skipped.
Pen PenOf(const Params& p)
{
    static constexpr PenStyle kStyles[] = {PenStyle::Solid,      PenStyle::Dash, PenStyle::Dot,  PenStyle::DashDot,
                                           PenStyle::DashDotDot, PenStyle::Null, PenStyle::Solid};
    // The low four bits hold the line style, the higher ones caps and joins, which are ignored.
    // Numbers from 7 up fall back to a solid line.
    const int style = p.Word(0) & 0x0F;
    return Pen::Simple(style < 7 ? kStyles[style] : PenStyle::Solid, std::max<int>(p.Int(1), 0),
                       p.Dword(3) & 0xFFFFFF);
}

// Word 0 is the style, words 1 and 2 the colour, word 3 the hatch. A hatch number above 5 is cut
// to 5 before the cast, and styles other than hollow and hatched become solid.
Brush BrushOf(const Params& p)
{
    const ColorRef color = p.Dword(1) & 0xFFFFFF;
    switch (p.Word(0)) {
    case 1: return Brush::HollowBrush();
    case 2: return Brush::HatchBrush(HatchStyle(std::min<int>(p.Word(3), 5)), color);
    default: return Brush::SolidBrush(color);
    }
}

Font FontOf(const Params& p)
{
    Font font;
    font.height = p.Int(0);
    font.escapement = p.Int(2);
    font.weight = std::clamp<int>(p.Int(4), 0, 1000);
    // Two one-byte flags share word 5, italic in the low byte and underline in the high one.
    font.italic = (p.Word(5) & 0xFF) != 0;
    font.underline = (p.Word(5) >> 8) != 0;
    const char* face = p.At(9);
    // The name has at most 32 bytes and may lack a terminator, so the search for the zero is
    // bounded by both the field and the record.
    const qsizetype available = std::min<qsizetype>(32, p.BytesFrom(9));
    font.faceName = QString::fromLatin1(face, std::find(face, face + available, '\0') - face);
    return font;
}

// Height, width, y and x of a bitmap's destination, from the word given on.
Rect DestinationOf(const Params& p, qsizetype word)
{
    // The words run backwards: 100, 200, 10, 20 means height 100, width 200, y 10, x 20, hence
    // Rect(20, 10, 220, 110). A negative width or height is kept and gives a reversed rectangle.
    const int x = p.Int(word + 3), y = p.Int(word + 2);
    return Rect(x, y, x + p.Int(word + 1), y + p.Int(word));
}

TextAlign AlignOf(quint16 flags)
{
    TextAlign align;
    // The alignments are two-bit values, not separate flags: centre (6) contains the bit of right
    // (2), and baseline (0x18) that of bottom (0x08). So the masked value is compared whole.
    const int horizontal = flags & 0x06;
    align.horizontal = horizontal == 0x06 ? HorizontalAlign::Center
                       : horizontal == 0x02 ? HorizontalAlign::Right
                                            : HorizontalAlign::Left;
    const int vertical = flags & 0x18;
    align.vertical = vertical == 0x18 ? VerticalAlign::Baseline
                     : vertical == 0x08 ? VerticalAlign::Bottom
                                        : VerticalAlign::Top;
    return align;
}

// Carries out single records and keeps what must last between them: the object table and the spent
// budget. The device context and the limits are held by reference and must outlive it.
class Player {
public:
    Player(DeviceContext& dc, int objectCount, const DecodeLimits& limits)
        : m_dc(dc), m_objects(size_t(objectCount)), m_limits(limits)
    {
    }

    // False once the drawing has spent its budget.
    bool Play(quint16 function, const Params& p);

private:
    void AddObject(GdiObject object);
    bool Spend(const Rect& logical);
    std::vector<Point> Points(const Params& p, qsizetype firstWord, qsizetype count) const;
    void DrawText(Point at, const char* text, qsizetype length);
    void DrawDib(const Params& p, qsizetype dibWord, qsizetype destWord);

    DeviceContext& m_dc;
    std::vector<GdiObject> m_objects;
    const DecodeLimits& m_limits;
    int m_drawingRecords = 0;
    qint64 m_filledPixels = 0;
};

// The file never states an object's number; it follows from taking the lowest free slot. After
// objects 0, 1 and 2 are created and 1 is deleted, the next one becomes 1. A full table grows, so
// the count in the header is no hard limit.
void Player::AddObject(GdiObject object)
{
    const auto free = std::find_if(m_objects.begin(), m_objects.end(),
                                   [](const GdiObject& o) { return std::holds_alternative<std::monostate>(o); });
    if (free != m_objects.end())
        *free = std::move(object);
    else
        m_objects.push_back(std::move(object));
}

// Charges a drawing before it is made. The area counts in device pixels inside the bitmap, so a
// huge rectangle costs no more than the whole bitmap. The extra 1 makes empty drawings count too:
// 100 x 50 pixels cost 5001.
bool Player::Spend(const Rect& logical)
{
    const Rect device = Rect::Intersection(m_dc.ToDevice(ClampedBox(logical)).Normalized(), m_dc.DeviceBounds());
    m_filledPixels += qint64(device.Width()) * device.Height() + 1;
    return ++m_drawingRecords <= kMaxDrawingRecords && m_filledPixels <= kMaxFilledPixels;
}

std::vector<Point> Player::Points(const Params& p, qsizetype firstWord, qsizetype count) const
{
    std::vector<Point> points;
    // The claimed count is cut to the pairs the record holds: 9 words from word 1 on give at most
    // 4 points. For an empty record, (0 - 1) / 2 rounds to 0. Callers must keep firstWord at most
    // one past the record's words.
    count = std::clamp<qsizetype>(count, 0, (p.Words() - firstWord) / 2);
    points.reserve(size_t(count));
    for (qsizetype i = 0; i < count; ++i)
        points.emplace_back(p.Int(firstWord + 2 * i), p.Int(firstWord + 2 * i + 1));
    return points;
}

// The text ends at its first zero byte or after length bytes; callers have already cut length to
// the record.
void Player::DrawText(Point at, const char* text, qsizetype length)
{
    m_dc.DrawTextAt(at, QString::fromLatin1(text, std::find(text, text + length, '\0') - text));
}

// The bitmap's own size is not known here, so DecodeDib gets the rest of the record and checks the
// bitmap against the same limits as the metafile.
void Player::DrawDib(const Params& p, qsizetype dibWord, qsizetype destWord)
{
    m_dc.DrawImage(DecodeDib(p.At(dibWord), p.BytesFrom(dibWord), m_limits), DestinationOf(p, destWord));
}

bool Player::Play(quint16 function, const Params& p)
{
    // The corners are stored in the order bottom, right, top, left, the reverse of what Rect
    // takes.
    const auto box = [&](qsizetype word) { return Rect(p.Int(word + 3), p.Int(word + 2), p.Int(word + 1), p.Int(word)); };
    switch (function) {
    case kSaveDc: m_dc.SaveState(); return true;
    case kRestoreDc: {
        // A negative number is a count of levels, so -3 restores three; any other value restores
        // one. The loop ends early when no saved state is left, however large the count.
        const int count = p.Int(0) < 0 ? -p.Int(0) : 1;
        for (int i = 0; i < count && m_dc.RestoreState(); ++i) {
        }
        return true;
    }
    case kSetBkMode:
        m_dc.SetBackgroundMode(p.Word(0) == 1 ? BackgroundMode::Transparent : BackgroundMode::Opaque);
        return true;
    case kSetBkColor: m_dc.SetBackgroundColor(p.Dword(0) & 0xFFFFFF); return true;
    case kSetTextColor: m_dc.SetTextColor(p.Dword(0) & 0xFFFFFF); return true;
    case kSetTextAlign: m_dc.SetTextAlign(AlignOf(p.Word(0))); return true;
    // Point and size parameters are stored y first, hence word 1 before word 0 here and in the
    // cases below.
    case kSetWindowOrg: m_dc.SetWindowOrigin(Point(p.Int(1), p.Int(0))); return true;
    case kSetWindowExt: m_dc.SetWindowExtent(Size(p.Int(1), p.Int(0))); return true;
    case kCreatePenIndirect: AddObject(PenOf(p)); return true;
    case kCreateBrushIndirect: AddObject(BrushOf(p)); return true;
    case kCreateFontIndirect: AddObject(FontOf(p)); return true;
    case kCreatePalette:
    case kCreatePatternBrush:
    case kDibCreatePatternBrush:
    case kCreateRegion: AddObject(Placeholder()); return true;
    case kDeleteObject:
        // Emptying the slot frees it for the next create record; the slots after it keep their
        // numbers.
        if (p.Word(0) < m_objects.size())
            m_objects[p.Word(0)] = std::monostate();
        return true;
    case kSelectObject: {
        if (p.Word(0) >= m_objects.size())
            return true;
        // An empty slot or a Placeholder matches none of the branches, so the current selection
        // stays.
        const GdiObject& object = m_objects[p.Word(0)];
        if (const auto* pen = std::get_if<Pen>(&object))
            m_dc.SelectPen(*pen);
        else if (const auto* brush = std::get_if<Brush>(&object))
            m_dc.SelectBrush(*brush);
        else if (const auto* font = std::get_if<Font>(&object))
            m_dc.SelectFont(*font);
        return true;
    }
    case kMoveTo: m_dc.MoveTo(Point(p.Int(1), p.Int(0))); return true;
    case kLineTo: {
        const Point to(p.Int(1), p.Int(0));
        // Must come before LineTo, while the current position is still the line's start. A
        // diagonal is charged for its whole bounding box.
        if (!Spend(Rect(m_dc.CurrentPosition(), to)))
            return false;
        m_dc.LineTo(to);
        return true;
    }
    case kRectangle:
    case kEllipse:
        if (!Spend(box(0)))
            return false;
        function == kRectangle ? m_dc.DrawRectangle(box(0)) : m_dc.DrawEllipse(box(0));
        return true;
    case kRoundRect:
        // Words 0 and 1 hold the corner's height and width, so the box starts at word 2.
        if (!Spend(box(2)))
            return false;
        m_dc.DrawRoundRect(box(2), Size(p.Int(1), p.Int(0)));
        return true;
    case kArc:
    case kPie:
    case kChord: {
        // The end point comes first, then the start point, then the box from word 4.
        const Rect r = box(4);
        const Point from(p.Int(3), p.Int(2));
        const Point to(p.Int(1), p.Int(0));
        if (!Spend(r))
            return false;
        if (function == kArc)
            m_dc.DrawArc(r, from, to);
        else if (function == kPie)
            m_dc.DrawPie(r, from, to);
        else
            m_dc.DrawChord(r, from, to);
        return true;
    }
    case kPolygon:
    case kPolyline: {
        // The count is read as signed, so a negative one gives no points rather than a huge
        // number.
        const std::vector<Point> points = Points(p, 1, p.Int(0));
        if (!Spend(Region::BoundsOf(points)))
            return false;
        function == kPolygon ? m_dc.DrawPolygon(points) : m_dc.DrawPolyline(points);
        return true;
    }
    case kPolyPolygon: {
        const qsizetype polygons = std::clamp<qsizetype>(p.Word(0), 0, p.Words() - 1);
        qsizetype word = 1 + polygons;
        for (qsizetype i = 0; i < polygons && word < p.Words(); ++i) {
            // The points of all polygons follow the list of counts, one polygon after another, and
            // word advances by the points actually read. Each polygon is charged separately, so
            // one record cannot hide many of them from the budget.
            const std::vector<Point> points = Points(p, word, p.Word(1 + i));
            word += 2 * qsizetype(points.size());
            if (!Spend(Region::BoundsOf(points)))
                return false;
            m_dc.DrawPolygon(points);
        }
        return true;
    }
    case kTextOut: {
        const qsizetype length = std::clamp<qsizetype>(p.Int(0), 0, p.BytesFrom(1));
        // The text is padded to a whole word and the position follows it: 5 bytes fill words 1 to
        // 3, so y is word 4 and x word 5.
        const qsizetype after = 1 + (length + 1) / 2;
        // The empty rectangle makes text count as a record without measuring its area.
        if (!Spend(Rect()))
            return false;
        DrawText(Point(p.Int(after + 1), p.Int(after)), p.At(1), length);
        return true;
    }
    case kExtTextOut: {
        constexpr quint16 kOpaque = 0x0002;
        constexpr quint16 kClipped = 0x0004;
        // Four words of rectangle precede the text when either flag is set, moving it from word 4
        // to word 8. The rectangle is stepped over, neither filled nor used for clipping.
        const qsizetype textWord = 4 + (p.Word(3) & (kOpaque | kClipped) ? 4 : 0);
        const qsizetype length = std::clamp<qsizetype>(p.Int(2), 0, p.BytesFrom(textWord));
        if (!Spend(Rect()))
            return false;
        DrawText(Point(p.Int(1), p.Int(0)), p.At(textWord), length);
        return true;
    }
    case kStretchDib:
        // The destination is in words 7 to 10 and the bitmap starts at word 11. The source
        // rectangle and raster operation before them are not read, so the bitmap is drawn whole.
        if (!Spend(DestinationOf(p, 7)))
            return false;
        DrawDib(p, 11, 7);
        return true;
    case kDibStretchBlt:
    case kDibBitBlt: {
        // The destination takes four words and the bitmap follows. Without a bitmap, kDibBitBlt
        // has 9 words, which is not more than 4 + 5, so it is skipped without being charged.
        const qsizetype destWord = function == kDibStretchBlt ? 6 : 4;
        // The form without a bitmap has one word more before the destination and nothing after it.
        if (p.Words() <= destWord + 5)
            return true;
        if (!Spend(DestinationOf(p, destWord)))
            return false;
        DrawDib(p, destWord + 4, destWord);
        return true;
    }
    // Returning true keeps the playing going past an unsupported record.
    default: return true;
    }
}

// The picture's size in pixels and the logical box it shows, from the placeable header when there is
// one, else from the window the records set.
struct Frame {
    // Positive on both axes once FrameOf has returned it, even where the window runs backwards.
    Size pixels;
    Rect window;
};

std::optional<Frame> FrameOf(const QByteArray& bytes, qsizetype recordsStart, bool placeable)
{
    Frame frame;
    if (placeable) {
        const char* p = bytes.constData();
        const int left = qFromLittleEndian<qint16>(p + 6), top = qFromLittleEndian<qint16>(p + 8);
        const int right = qFromLittleEndian<qint16>(p + 10), bottom = qFromLittleEndian<qint16>(p + 12);
        const int inch = qFromLittleEndian<quint16>(p + 14);
        frame.window = Rect(left, top, right, bottom);
        // A box 2880 units wide at 1440 units an inch becomes 2880 * 96 / 1440 = 192 pixels. The
        // product is taken in 64 bits because the inputs may span the full 16-bit range.
        const int unitsPerInch = inch > 0 ? inch : kDefaultUnitsPerInch;
        frame.pixels = Size(int(qint64(std::abs(right - left)) * 96 / unitsPerInch),
                            int(qint64(std::abs(bottom - top)) * 96 / unitsPerInch));
    } else {
        Point origin;
        Size extent;
        // A first pass over the records with the same stopping rules as the one in PlayWmf, but
        // without drawing. It ends at the first non-empty window extent; an origin set later is
        // left to the playing itself.
        for (qsizetype at = recordsStart; at + 6 <= bytes.size();) {
            const quint32 words = qFromLittleEndian<quint32>(bytes.constData() + at);
            const quint16 function = qFromLittleEndian<quint16>(bytes.constData() + at + 4);
            if (words < 3 || qint64(words) * 2 > bytes.size() - at || function == kEof)
                break;
            const Params params(bytes.constData() + at + 6, qsizetype(words) * 2 - 6);
            if (function == kSetWindowOrg && origin == Point())
                origin = Point(params.Int(1), params.Int(0));
            if (function == kSetWindowExt && extent == Size()) {
                extent = Size(params.Int(1), params.Int(0));
                break;
            }
            at += qsizetype(words) * 2;
        }
        // Without a placeable header there is no physical scale, so one logical unit becomes one
        // pixel.
        frame.window = Rect(origin, extent);
        frame.pixels = Size(std::abs(extent.cx), std::abs(extent.cy));
    }
    // Covers a file that sets no extent and a box too small for one pixel: 10 units at 1440 an
    // inch round down to 0.
    if (frame.pixels.cx <= 0 || frame.pixels.cy <= 0)
        return std::nullopt;
    // Both sides shrink by the same factor: 4096 x 1000 becomes 2048 x 500. The lower bound of 1
    // keeps a thin picture from vanishing, as 10000 x 3 would.
    const int longer = std::max(frame.pixels.cx, frame.pixels.cy);
    if (longer > kMaxPlayedSide) {
        frame.pixels.cx = std::max(1, int(qint64(frame.pixels.cx) * kMaxPlayedSide / longer));
        frame.pixels.cy = std::max(1, int(qint64(frame.pixels.cy) * kMaxPlayedSide / longer));
    }
    return frame;
}

} // namespace

QImage PlayWmf(const QByteArray& bytes, const DecodeLimits& limits)
{
    // The size is tested first, so the key is not read from a shorter input.
    const bool placeable = bytes.size() >= kPlaceableSize &&
                           qFromLittleEndian<quint32>(bytes.constData()) == kPlaceableKey;
    const qsizetype headerStart = placeable ? kPlaceableSize : 0;
    if (bytes.size() < headerStart + kHeaderSize)
        return {};
    const char* header = bytes.constData() + headerStart;
    const quint16 type = qFromLittleEndian<quint16>(header);
    const quint16 headerWords = qFromLittleEndian<quint16>(header + 2);
    if ((type != 1 && type != 2) || headerWords != kHeaderSize / 2)
        return {};
    const int objectCount = qFromLittleEndian<quint16>(header + 10);
    const qsizetype recordsStart = headerStart + kHeaderSize;

    const std::optional<Frame> frame = FrameOf(bytes, recordsStart, placeable);
    // With the default limits a capped frame fits, but a caller may pass tighter ones.
    if (!frame || !limits.Allows(frame->pixels.cx, frame->pixels.cy))
        return {};
    QImage image(frame->pixels.cx, frame->pixels.cy, QImage::Format_RGB32);
    if (image.isNull())
        return {};
    image.fill(Qt::white);
    {
        // The inner scope ends the device context before the image it draws on is returned.
        PainterDc dc(image, 96, 96);
        dc.SetMapMode(MapMode::Anisotropic);
        // The logical window is stretched over the whole bitmap, each axis by its own factor: 2880
        // units on 192 pixels make 15 units a pixel. Window records in the file may later replace
        // the origin and extent, while the viewport stays.
        dc.SetWindowOrigin(frame->window.TopLeft());
        dc.SetWindowExtent(Size(frame->window.Width(), frame->window.Height()));
        dc.SetViewportExtent(frame->pixels);
        Player player(dc, objectCount, limits);
        for (qsizetype at = recordsStart; at + 6 <= bytes.size();) {
            const quint32 words = qFromLittleEndian<quint32>(bytes.constData() + at);
            const quint16 function = qFromLittleEndian<quint16>(bytes.constData() + at + 4);
            // The record's size counts its own three header words, so anything less would not move
            // past the header, and 0 would loop forever. Doubling in 64 bits matters: 0x80000000
            // words would wrap to 0 bytes in 32 bits.
            if (words < 3 || qint64(words) * 2 > bytes.size() - at || function == kEof)
                break;
            // A spent budget ends the loop but not the decoding: the partly drawn image is still
            // returned.
            if (!player.Play(function, Params(bytes.constData() + at + 6, qsizetype(words) * 2 - 6)))
                break;
            at += qsizetype(words) * 2;
        }
    }
    return image;
}

} // namespace imaging::detail
