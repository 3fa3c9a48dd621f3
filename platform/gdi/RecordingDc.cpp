/*
 * Keeps every drawing call as a RecordedCall and turns the list into text. Each Do... method gets
 * a new record from Add, which sets the call kind and the state, and then fills only the fields
 * which that kind uses. ToString picks its fields by the same kind, so the order of points written
 * by a Do... method has to match the order read there. Describe puts the pen and brush of the
 * stored state after each call.
 */
#include "platform/gdi/RecordingDc.h"

#include <QImage>

namespace {

QString PointText(Point p) { return QStringLiteral("(%1,%2)").arg(p.x).arg(p.y); }
QString RectText(const Rect& r) { return QStringLiteral("(%1,%2,%3,%4)").arg(r.left).arg(r.top).arg(r.right).arg(r.bottom); }
// Red goes to bits 16 to 23, green to 8 to 15 and blue to the lowest byte, so the text reads as
// rrggbb however ColorRef packs its parts. The width of six with '0' as fill keeps leading zeros:
// red 0, green 128, blue 255 gives "#0080ff".
QString ColorText(ColorRef c) { return QStringLiteral("#%1").arg(uint(RedOf(c)) << 16 | uint(GreenOf(c)) << 8 | BlueOf(c), 6, 16, QLatin1Char('0')); }

QString PenStyleText(PenStyle s)
{
    switch (s) {
    case PenStyle::Solid: return QStringLiteral("Solid");
    case PenStyle::Dash: return QStringLiteral("Dash");
    case PenStyle::Dot: return QStringLiteral("Dot");
    case PenStyle::DashDot: return QStringLiteral("DashDot");
    case PenStyle::DashDotDot: return QStringLiteral("DashDotDot");
    case PenStyle::Null: return QStringLiteral("Null");
    }
    // Reached only by a value that is none of the enumerators; it then prints as an empty string.
    return {};
}

QString BrushText(const Brush& b)
{
    switch (b.style) {
    case BrushStyle::Solid: return QStringLiteral("Solid %1").arg(ColorText(b.color));
    // The hatch is printed as the number of its enumerator, so reordering that enum changes the
    // recorded text.
    case BrushStyle::Hatched: return QStringLiteral("Hatch%1 %2").arg(int(b.hatch)).arg(ColorText(b.color));
    case BrushStyle::Hollow: return QStringLiteral("Hollow");
    }
    return {};
}

} // namespace

QString CallName(DcCall call)
{
    switch (call) {
    case DcCall::Line: return QStringLiteral("Line");
    case DcCall::Polyline: return QStringLiteral("Polyline");
    case DcCall::Polygon: return QStringLiteral("Polygon");
    case DcCall::Bezier: return QStringLiteral("Bezier");
    case DcCall::Rectangle: return QStringLiteral("Rectangle");
    case DcCall::RoundRect: return QStringLiteral("RoundRect");
    case DcCall::Ellipse: return QStringLiteral("Ellipse");
    case DcCall::Arc: return QStringLiteral("Arc");
    case DcCall::Chord: return QStringLiteral("Chord");
    case DcCall::Pie: return QStringLiteral("Pie");
    case DcCall::FillRect: return QStringLiteral("FillRect");
    case DcCall::TextAt: return QStringLiteral("TextAt");
    case DcCall::TextBox: return QStringLiteral("TextBox");
    case DcCall::CopyPixels: return QStringLiteral("CopyPixels");
    case DcCall::DrawImage: return QStringLiteral("DrawImage");
    }
    return {};
}

QString DescribeObjects(const DeviceState& state)
{
    // The last arg takes two strings at once and fills %3 and %4 in one pass.
    return QStringLiteral("pen %1 %2 %3, brush %4")
        .arg(PenStyleText(state.pen.style))
        .arg(state.pen.width)
        .arg(ColorText(state.pen.color), BrushText(state.brush));
}

QString RecordedCall::ToString() const
{
    QStringList args;
    // Arc shapes, text and copies read their points with at(), so a record built by hand with too
    // few points throws std::out_of_range here.
    switch (call) {
    case DcCall::Line:
    case DcCall::Polyline:
    case DcCall::Polygon:
    case DcCall::Bezier:
        for (const Point& p : points)
            args << PointText(p);
        break;
    case DcCall::Rectangle:
    case DcCall::Ellipse:
        args << RectText(box);
        break;
    case DcCall::RoundRect:
        args << RectText(box) << QStringLiteral("%1x%2").arg(size.cx).arg(size.cy);
        break;
    case DcCall::Arc:
    case DcCall::Chord:
    case DcCall::Pie:
        args << RectText(box) << PointText(points.at(0)) << PointText(points.at(1));
        break;
    case DcCall::FillRect:
        args << RectText(box) << BrushText(brush);
        break;
    case DcCall::TextAt:
        // + binds tighter than <<, so the quotes and the text form a single argument.
        args << PointText(points.at(0)) << QLatin1Char('"') + text + QLatin1Char('"');
        break;
    case DcCall::TextBox:
        // The flags are written in hexadecimal without padding: 37 becomes "0x25".
        args << RectText(box) << QLatin1Char('"') + text + QLatin1Char('"') << QStringLiteral("0x%1").arg(flags, 0, 16);
        break;
    case DcCall::CopyPixels:
        args << PointText(points.at(0)) << QStringLiteral("%1x%2").arg(size.cx).arg(size.cy) << PointText(points.at(1));
        break;
    case DcCall::DrawImage:
        args << RectText(box) << QStringLiteral("%1x%2").arg(size.cx).arg(size.cy);
        break;
    }
    // A line from 1,2 to 3,4 gives "Line (1,2) (3,4)". The space after the name stays even when a
    // point list is empty.
    return CallName(call) + QLatin1Char(' ') + args.join(QLatin1Char(' '));
}

RecordingDc::RecordingDc(const DeviceCaps& caps) : DeviceContext(caps) {}

QStringList RecordingDc::Describe() const
{
    QStringList lines;
    for (const RecordedCall& c : m_calls)
        lines << c.ToString() + QStringLiteral(" | ") + DescribeObjects(c.state);
    return lines;
}

// The returned reference points into m_calls and holds only until the next Add or Clear, since the
// vector may move its elements. The state is stored in the record, so selecting another pen later
// leaves earlier calls as they were.
RecordedCall& RecordingDc::Add(DcCall call)
{
    RecordedCall& c = m_calls.emplace_back();
    c.call = call;
    c.state = State();
    return c;
}

bool RecordingDc::DoLine(Point from, Point to)
{
    Add(DcCall::Line).points = {from, to};
    return true;
}

bool RecordingDc::DoPolyline(std::span<const Point> points)
{
    Add(DcCall::Polyline).points.assign(points.begin(), points.end());
    return true;
}

bool RecordingDc::DoPolygon(std::span<const Point> points)
{
    Add(DcCall::Polygon).points.assign(points.begin(), points.end());
    return true;
}

bool RecordingDc::DoBezier(std::span<const Point> points)
{
    Add(DcCall::Bezier).points.assign(points.begin(), points.end());
    return true;
}

bool RecordingDc::DoRectangle(const Rect& box)
{
    Add(DcCall::Rectangle).box = box;
    return true;
}

bool RecordingDc::DoRoundRect(const Rect& box, Size corner)
{
    RecordedCall& c = Add(DcCall::RoundRect);
    c.box = box;
    c.size = corner;
    return true;
}

bool RecordingDc::DoEllipse(const Rect& box)
{
    Add(DcCall::Ellipse).box = box;
    return true;
}

bool RecordingDc::DoArc(ArcShape shape, const Rect& box, Point from, Point to)
{
    // Whatever is neither Arc nor Chord is recorded as Pie.
    const DcCall call = shape == ArcShape::Arc ? DcCall::Arc : shape == ArcShape::Chord ? DcCall::Chord : DcCall::Pie;
    RecordedCall& c = Add(call);
    c.box = box;
    c.points = {from, to};
    return true;
}

bool RecordingDc::DoFillRect(const Rect& box, const Brush& brush)
{
    RecordedCall& c = Add(DcCall::FillRect);
    c.box = box;
    // This is the brush passed in, not the selected one, so a FillRect line from Describe can show
    // two different brushes.
    c.brush = brush;
    return true;
}

bool RecordingDc::DoTextAt(Point logical, const QString& text)
{
    RecordedCall& c = Add(DcCall::TextAt);
    c.points = {logical};
    c.text = text;
    return true;
}

// The layout is not recorded; two calls that differ only in it leave equal records.
bool RecordingDc::DoTextBox(const QString& text, const Rect& box, uint32_t flags, const TextBoxLayout&)
{
    RecordedCall& c = Add(DcCall::TextBox);
    c.box = box;
    c.text = text;
    c.flags = flags;
    return true;
}

// The call is recorded before the source is looked at, so a copy from a context without pixels
// returns false and still appears in the list.
bool RecordingDc::DoCopyPixels(Point destination, Size size, const DeviceContext& source, Point sourceOrigin)
{
    RecordedCall& c = Add(DcCall::CopyPixels);
    c.points = {destination, sourceOrigin};
    c.size = size;
    return source.Pixels() != nullptr;
}

bool RecordingDc::DoDrawImage(const QImage& image, const Rect& box)
{
    RecordedCall& c = Add(DcCall::DrawImage);
    c.box = box;
    // Only the picture's size is kept, so different pictures of equal size cannot be told apart in
    // the record.
    c.size = Size(image.width(), image.height());
    return true;
}
