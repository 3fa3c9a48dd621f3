/*
 * Paints the toolbar icons, the program icon and the wire tool's cursor at run time instead of
 * loading image files. ToolBarIcon looks a command name up in the table of Painters, and Render
 * runs the painter found on a transparent pixmap once for each icon size. The painters share one
 * coordinate grid and a few helpers for pages, arrows, letters and signs; helpers leave their pen
 * and brush set, so the order of calls inside a painter matters. ProgramIcon passes a painter of
 * its own through Render, while WireToolCursor draws directly in pixels.
 */
#include "common/ToolBarIcons.h"

#include <QFont>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <functional>
#include <utility>

namespace {

// Icons are drawn on a 24 x 24 grid and scaled to the sizes a toolbar asks for.
constexpr int kGrid = 24;
// InkPen and Letters fall back to kInk and Arrow to kAccent, so a change here also reaches
// pictures that name no colour.
const QColor kInk(48, 48, 64);
const QColor kAccent(32, 96, 192);
const QColor kPaper(250, 250, 255);
const QColor kFill(200, 216, 240);

using Painter = std::function<void(QPainter&)>;

// The width is in grid units and grows with the icon: 1.6 becomes 3.2 pixels at size 48. The
// cursor is not scaled, so there it is in pixels.
QPen InkPen(qreal width = 1.6, const QColor& colour = kInk)
{
    QPen pen(colour, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

// A sheet with its upper right corner folded over. The fold takes 5 units, so the box has to be
// wider and higher than that. The paper brush stays set afterwards; a caller that wants another
// fill sets it after this call.
void Page(QPainter& p, const QRectF& r)
{
    p.setPen(InkPen(1.4));
    p.setBrush(kPaper);
    QPainterPath path;
    // For the box (5, 2, 14, 20) the cut corner runs from (14, 2) to (19, 7).
    path.moveTo(r.left(), r.top());
    path.lineTo(r.right() - 5, r.top());
    path.lineTo(r.right(), r.top() + 5);
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    p.drawPath(path);
    p.drawPolyline(QPolygonF({QPointF(r.right() - 5, r.top()), QPointF(r.right() - 5, r.top() + 5),
                              QPointF(r.right(), r.top() + 5)}));
}

// An AND gate's body filling the box: straight to the middle, round from there.
void Gate(QPainter& p, const QRectF& box)
{
    // Only the brush is set here; the outline takes whatever pen the caller has set.
    p.setBrush(kFill);
    QPainterPath gate(box.topLeft());
    gate.lineTo(box.center().x(), box.top());
    // Angles count counter-clockwise from three o'clock, so 90 with a sweep of -180 goes from the
    // top over the right side to the bottom. In the box (6, 4, 12, 16) that is from (12, 4)
    // through (18, 12) to (12, 20).
    gate.arcTo(box, 90, -180);
    gate.lineTo(box.bottomLeft());
    gate.closeSubpath();
    p.drawPath(gate);
}

void Arrow(QPainter& p, const QPointF& from, const QPointF& to, const QColor& colour = kAccent)
{
    p.setPen(InkPen(2.0, colour));
    p.drawLine(from, to);
    // The line runs back from the tip, and setLength and setAngle move only a line's end point, so
    // both wings stay fixed to the tip and open 35 degrees to either side of the shaft. For an
    // arrow from (9, 14) to (22, 14) the angle is 180 and the wings end near (17.9, 16.9) and
    // (17.9, 11.1).
    const QLineF line(to, from);
    QLineF wing1 = line;
    wing1.setLength(5);
    wing1.setAngle(line.angle() + 35);
    QLineF wing2 = line;
    wing2.setLength(5);
    wing2.setAngle(line.angle() - 35);
    p.drawLine(wing1);
    p.drawLine(wing2);
}

// A curved arrow about the centre from one angle to another (degrees, counter-clockwise).
void TurnArrow(QPainter& p, int startDeg, int spanDeg)
{
    // The arc has radius 7 about (12, 12). Undo passes 0 and 180, redo 180 and -180: the same
    // upper half circle, with the tip at (5, 12) for the one and at (19, 12) for the other.
    const QRectF box(5, 5, 14, 14);
    p.setPen(InkPen(2.0, kAccent));
    p.setBrush(Qt::NoBrush);
    // drawArc counts in sixteenths of a degree, while QPainterPath and QLineF below take degrees.
    p.drawArc(box, startDeg * 16, spanDeg * 16);
    QPainterPath path;
    // The path is never drawn; it only works out the point where the arc ends.
    path.arcMoveTo(box, startDeg + spanDeg);
    const QPointF end = path.currentPosition();
    // The direction of travel at the tip is a quarter turn on from the end angle, to the side the
    // span turns to. For start 0 and span 180 it is 270, straight down, and the wings point back
    // at 485 and 415 degrees, that is 125 and 55, upwards from the tip.
    const qreal tangent = startDeg + spanDeg + (spanDeg > 0 ? 90 : -90);
    // The wing needs some length to begin with, since setLength has no effect on a null line.
    QLineF wing(end, end + QPointF(1, 0));
    wing.setLength(5);
    wing.setAngle(tangent + 180 + 35);
    p.drawLine(wing);
    wing.setAngle(tangent + 180 - 35);
    p.drawLine(wing);
}

void Letters(QPainter& p, const QString& text, int pixelSize, const QRectF& box, const QColor& colour = kInk)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    // A pixel size follows the painter's scale and not the screen's resolution: 18 becomes 36
    // pixels in an icon of size 48.
    font.setPixelSize(pixelSize);
    font.setBold(true);
    p.setFont(font);
    // This replaces the whole pen, width and caps included, so a painter that draws lines after
    // its letters sets a pen again.
    p.setPen(colour);
    p.drawText(box, Qt::AlignCenter, text);
}

void Magnifier(QPainter& p, bool plus)
{
    p.setPen(InkPen(2.0));
    p.setBrush(kPaper);
    p.drawEllipse(QRectF(3, 3, 13, 13));
    // The lens has its centre at (9.5, 9.5) and radius 6.5, so its rim meets the diagonal near
    // 14.1, where the handle begins.
    p.drawLine(QPointF(14.5, 14.5), QPointF(21, 21));
    p.setPen(InkPen(1.8, kAccent));
    // The level bar belongs to both signs; the plus only adds the upright one.
    p.drawLine(QPointF(6.5, 9.5), QPointF(12.5, 9.5));
    if (plus)
        p.drawLine(QPointF(9.5, 6.5), QPointF(9.5, 12.5));
}

// Sets the pen and fill that the filled shapes have in common and draws nothing itself.
void Shape(QPainter& p)
{
    p.setPen(InkPen(1.8));
    p.setBrush(kFill);
}

// A plus or a minus at the lower right, for the insert and remove commands.
void Sign(QPainter& p, bool plus)
{
    // The strokes cross at (19, 18). Callers draw the sign last, so that it lies on top of their
    // picture.
    p.setPen(InkPen(2.4, plus ? QColor(40, 150, 60) : QColor(200, 40, 40)));
    p.drawLine(QPointF(15, 18), QPointF(23, 18));
    if (plus)
        p.drawLine(QPointF(19, 14), QPointF(19, 22));
}

// A library group: a folder with a plus or a minus.
void Folder(QPainter& p, bool plus)
{
    p.setPen(InkPen(1.4));
    p.setBrush(QColor(240, 208, 120));
    p.drawPolygon(QPolygonF({QPointF(2, 5), QPointF(8, 5), QPointF(10, 7), QPointF(20, 7), QPointF(20, 19),
                             QPointF(2, 19)}));
    // The sign overlaps the folder's lower right corner at (20, 19), so it has to follow the
    // folder.
    Sign(p, plus);
}

const QHash<QString, Painter>& Painters()
{
    // Built once, on the first call. A key has to equal the name given to ToolBarIcon exactly, or
    // the button gets the plain square instead. Each painter starts with a fresh QPainter and sets
    // the pens and brushes it relies on.
    static const QHash<QString, Painter> painters = {
        {QStringLiteral("menu_file_new"), [](QPainter& p) { Page(p, QRectF(5, 2, 14, 20)); }},
        {QStringLiteral("menu_file_open"),
         [](QPainter& p) {
             p.setPen(InkPen(1.4));
             p.setBrush(QColor(240, 208, 120));
             p.drawPolygon(QPolygonF({QPointF(2, 6), QPointF(9, 6), QPointF(11, 8), QPointF(20, 8),
                                      QPointF(20, 20), QPointF(2, 20)}));
             // The front flap shares the folder's bottom edge and leans out to (23, 11), so it has
             // to cover the darker back drawn before it.
             p.setBrush(QColor(250, 226, 150));
             p.drawPolygon(QPolygonF({QPointF(5, 11), QPointF(23, 11), QPointF(20, 20), QPointF(2, 20)}));
         }},
        {QStringLiteral("menu_file_save"),
         [](QPainter& p) {
             p.setPen(InkPen(1.4));
             p.setBrush(kAccent);
             p.drawRect(QRectF(3, 3, 18, 18));
             p.setBrush(kPaper);
             p.drawRect(QRectF(7, 3, 10, 7));
             p.drawRect(QRectF(6, 14, 12, 7));
         }},
        {QStringLiteral("menu_edit_undo"), [](QPainter& p) { TurnArrow(p, 0, 180); }},
        {QStringLiteral("menu_edit_redo"), [](QPainter& p) { TurnArrow(p, 180, -180); }},
        {QStringLiteral("menu_file_print"),
         [](QPainter& p) {
             // The sheet reaches down to 10 and the printer's body starts at 9, so the body, drawn
             // later, hides the sheet's lower edge.
             Page(p, QRectF(7, 2, 10, 8));
             p.setPen(InkPen(1.4));
             p.setBrush(QColor(180, 184, 196));
             p.drawRoundedRect(QRectF(2, 9, 20, 9), 2, 2);
             p.setBrush(kPaper);
             p.drawRect(QRectF(6, 15, 12, 6));
         }},
        {QStringLiteral("menu_file_print_preview"),
         [](QPainter& p) {
             Page(p, QRectF(3, 2, 13, 18));
             p.setPen(InkPen(2.0, kAccent));
             // Page left the paper brush set; without this the lens would cover the sheet beneath
             // it.
             p.setBrush(Qt::NoBrush);
             p.drawEllipse(QRectF(10, 10, 8, 8));
             p.drawLine(QPointF(17, 17), QPointF(22, 22));
         }},
        {QStringLiteral("menu_edit_cut"),
         [](QPainter& p) {
             p.setPen(InkPen(1.6));
             // The blades mirror each other about x = 12 and cross near y = 10. Their lower ends
             // just meet the rings: (15, 15) lies about 3.5 from the centre (17.5, 17.5), which is
             // the ring's radius.
             p.drawLine(QPointF(7, 2), QPointF(15, 15));
             p.drawLine(QPointF(17, 2), QPointF(9, 15));
             p.setBrush(kPaper);
             p.setPen(InkPen(1.8, kAccent));
             p.drawEllipse(QRectF(3, 14, 7, 7));
             p.drawEllipse(QRectF(14, 14, 7, 7));
         }},
        {QStringLiteral("menu_edit_copy"),
         [](QPainter& p) {
             Page(p, QRectF(3, 2, 11, 14));
             // The second sheet is filled and hides the first one's corner from (10, 8) to (14,
             // 16), which sets the two apart.
             Page(p, QRectF(10, 8, 11, 14));
         }},
        {QStringLiteral("menu_edit_paste"),
         [](QPainter& p) {
             // Painted from back to front: the board, the clip that stands 2 units above its upper
             // edge, then the sheet over its lower right part.
             p.setPen(InkPen(1.4));
             p.setBrush(QColor(200, 160, 100));
             p.drawRoundedRect(QRectF(3, 4, 14, 17), 2, 2);
             p.setBrush(QColor(180, 184, 196));
             p.drawRect(QRectF(7, 2, 6, 4));
             Page(p, QRectF(10, 9, 11, 13));
         }},
        {QStringLiteral("menu_file_export"),
         [](QPainter& p) {
             Page(p, QRectF(2, 2, 13, 18));
             // The shaft starts inside the page, whose right edge is at 15, and ends outside it.
             Arrow(p, QPointF(9, 14), QPointF(22, 14));
         }},
        {QStringLiteral("menu_edit_copy_image"),
         [](QPainter& p) {
             p.setPen(InkPen(1.4));
             p.setBrush(QColor(220, 236, 250));
             p.drawRect(QRectF(2, 4, 20, 16));
             p.setBrush(QColor(90, 160, 90));
             // The green polygon's base at 19 stays one unit inside the frame, whose lower edge is
             // at 20.
             p.drawPolygon(QPolygonF({QPointF(3, 19), QPointF(9, 10), QPointF(14, 16), QPointF(17, 13),
                                      QPointF(21, 19)}));
             p.setBrush(QColor(240, 200, 60));
             p.drawEllipse(QRectF(15, 6, 4, 4));
         }},
        {QStringLiteral("menu_object_turn_90"),
         [](QPainter& p) {
             // From the bottom at (12, 19) counter-clockwise to the right, with the tip at (19,
             // 12).
             TurnArrow(p, 270, 90);
             Letters(p, QStringLiteral("90"), 8, QRectF(4, 4, 16, 16));
         }},
        {QStringLiteral("menu_object_turn_0"), [](QPainter& p) { Letters(p, QStringLiteral("0°"), 11, QRectF(0, 0, 24, 24)); }},
        {QStringLiteral("menu_object_turn_-90"),
         [](QPainter& p) {
             // The same start, but clockwise to the tip at (5, 12). Both pictures show the number
             // 90, so only the arrow tells the directions apart.
             TurnArrow(p, 270, -90);
             Letters(p, QStringLiteral("90"), 8, QRectF(4, 4, 16, 16));
         }},
        {QStringLiteral("menu_object_turn_180"),
         [](QPainter& p) {
             TurnArrow(p, 0, 180);
             // The arc fills the upper half, so the digits are smaller and their box is centred
             // lower, at y = 15.
             Letters(p, QStringLiteral("180"), 7, QRectF(2, 8, 20, 14));
         }},
        {QStringLiteral("menu_object_flip_ver"),
         [](QPainter& p) {
             p.setPen(InkPen(1.0, kInk));
             // The mirror axis is x = 12: the filled triangle's corners at x = 10 and 3 return at
             // 14 and 21 in the outlined one. A change to one triangle needs the mirrored change
             // in the other.
             p.drawLine(QPointF(12, 1), QPointF(12, 23));
             Shape(p);
             p.drawPolygon(QPolygonF({QPointF(10, 5), QPointF(10, 19), QPointF(3, 19)}));
             // Shape set a fill, which would otherwise fill the mirror image too.
             p.setBrush(Qt::NoBrush);
             p.setPen(InkPen(1.4, kAccent));
             p.drawPolygon(QPolygonF({QPointF(14, 5), QPointF(14, 19), QPointF(21, 19)}));
         }},
        {QStringLiteral("menu_object_flip_hor"),
         [](QPainter& p) {
             p.setPen(InkPen(1.0, kInk));
             // Here the axis is y = 12, so the heights 10 and 3 return as 14 and 21.
             p.drawLine(QPointF(1, 12), QPointF(23, 12));
             Shape(p);
             p.drawPolygon(QPolygonF({QPointF(5, 10), QPointF(19, 10), QPointF(19, 3)}));
             p.setBrush(Qt::NoBrush);
             p.setPen(InkPen(1.4, kAccent));
             p.drawPolygon(QPolygonF({QPointF(5, 14), QPointF(19, 14), QPointF(19, 21)}));
         }},
        {QStringLiteral("menu_edit_view_layer_background"),
         [](QPainter& p) {
             p.setPen(InkPen(1.4));
             p.setBrush(kFill);
             // The lower sheet goes first; the upper one is the same rhombus 6 units higher and
             // covers part of it.
             p.drawPolygon(QPolygonF({QPointF(2, 15), QPointF(12, 20), QPointF(22, 15), QPointF(12, 10)}));
             p.setBrush(kPaper);
             p.drawPolygon(QPolygonF({QPointF(2, 9), QPointF(12, 14), QPointF(22, 9), QPointF(12, 4)}));
         }},
        {QStringLiteral("menu_edit_view_zoom_in"), [](QPainter& p) { Magnifier(p, true); }},
        {QStringLiteral("menu_edit_view_zoom_out"), [](QPainter& p) { Magnifier(p, false); }},
        {QStringLiteral("menu_window_tile_hor"),
         [](QPainter& p) {
             p.setPen(InkPen(1.4));
             p.setBrush(kPaper);
             // Two windows with a gap of 2 units between them, from y = 11 to 13.
             p.drawRect(QRectF(3, 3, 18, 8));
             p.drawRect(QRectF(3, 13, 18, 8));
         }},
        {QStringLiteral("menu_window_tile_ver"),
         [](QPainter& p) {
             p.setPen(InkPen(1.4));
             p.setBrush(kPaper);
             p.drawRect(QRectF(3, 3, 8, 18));
             p.drawRect(QRectF(13, 3, 8, 18));
         }},
        {QStringLiteral("menu_file_app_setup"),
         [](QPainter& p) {
             p.setPen(InkPen(3.0, kInk));
             // Eight spokes, 45 degrees apart, run 9.5 units out from the centre. The disc of
             // radius 7 drawn over them leaves about 2.5 units of each showing as teeth, and the
             // small paper disc makes the hole.
             for (int i = 0; i < 8; ++i) {
                 // The end point given here only gives the line a length; its angle and length are
                 // replaced next.
                 QLineF tooth(QPointF(12, 12), QPointF(12, 2));
                 tooth.setAngle(i * 45.0);
                 tooth.setLength(9.5);
                 p.drawLine(tooth);
             }
             p.setPen(InkPen(1.4));
             p.setBrush(QColor(180, 184, 196));
             p.drawEllipse(QRectF(5, 5, 14, 14));
             p.setBrush(kPaper);
             p.drawEllipse(QRectF(9, 9, 6, 6));
         }},
        {QStringLiteral("menu_draw_line"),
         [](QPainter& p) {
             p.setPen(InkPen(2.0));
             p.drawLine(QPointF(3, 20), QPointF(21, 4));
         }},
        {QStringLiteral("menu_draw_polyline"),
         [](QPainter& p) {
             p.setPen(InkPen(2.0));
             p.drawPolyline(QPolygonF({QPointF(2, 19), QPointF(8, 6), QPointF(15, 16), QPointF(22, 4)}));
         }},
        {QStringLiteral("menu_draw_arc"),
         [](QPainter& p) {
             p.setPen(InkPen(2.0));
             // The box reaches down to y = 31, below the grid, but only the part from 20 to 160
             // degrees is drawn: its top is at (12, 5) and its ends lie near y = 13.6.
             p.drawArc(QRectF(3, 5, 18, 26), 20 * 16, 140 * 16);
         }},
        {QStringLiteral("menu_draw_bezier"),
         [](QPainter& p) {
             QPainterPath path(QPointF(2, 19));
             // The curve is only pulled towards its control points, so one at y = 26 may lie
             // outside the grid while the curve stays between its ends at 19 and 5. No brush is
             // set, since drawPath would fill the open curve with it.
             path.cubicTo(QPointF(6, 0), QPointF(17, 26), QPointF(22, 5));
             p.setPen(InkPen(2.0));
             p.drawPath(path);
         }},
        {QStringLiteral("menu_draw_rect"),
         [](QPainter& p) {
             Shape(p);
             p.drawRect(QRectF(3, 5, 18, 14));
         }},
        {QStringLiteral("menu_draw_rect_round"),
         [](QPainter& p) {
             Shape(p);
             p.drawRoundedRect(QRectF(3, 5, 18, 14), 5, 5);
         }},
        {QStringLiteral("menu_draw_ellipse"),
         [](QPainter& p) {
             Shape(p);
             p.drawEllipse(QRectF(2, 5, 20, 14));
         }},
        {QStringLiteral("menu_draw_polygon"),
         [](QPainter& p) {
             Shape(p);
             p.drawPolygon(QPolygonF({QPointF(4, 20), QPointF(2, 9), QPointF(11, 3), QPointF(22, 8), QPointF(18, 20)}));
         }},
        {QStringLiteral("menu_draw_chord"),
         [](QPainter& p) {
             Shape(p);
             // From 30 degrees on to 270, closed by a straight line between the two ends.
             p.drawChord(QRectF(2, 3, 20, 20), 30 * 16, 240 * 16);
         }},
        {QStringLiteral("menu_draw_pie"),
         [](QPainter& p) {
             Shape(p);
             // From 30 degrees on to 300, with both ends joined to the centre, which leaves a
             // quarter open towards the lower right.
             p.drawPie(QRectF(2, 2, 20, 20), 30 * 16, 270 * 16);
         }},
        {QStringLiteral("menu_insert_lettering"), [](QPainter& p) { Letters(p, QStringLiteral("A"), 18, QRectF(0, 0, 24, 24)); }},
        {QStringLiteral("menu_insert_text"),
         [](QPainter& p) {
             Letters(p, QStringLiteral("T"), 12, QRectF(0, 0, 24, 12), kAccent);
             p.setPen(InkPen(1.4));
             // Gives three text lines, at 14, 17 and 20, below the letter's box, which ends at 12.
             for (int y = 14; y <= 21; y += 3)
                 p.drawLine(QPointF(4, y), QPointF(20, y));
         }},
        {QStringLiteral("menu_insert_cond"),
         [](QPainter& p) {
             p.setPen(InkPen(2.0, kAccent));
             p.drawPolyline(QPolygonF({QPointF(2, 6), QPointF(12, 6), QPointF(12, 18), QPointF(22, 18)}));
             p.setBrush(kInk);
             // Without a pen the dots keep their radius of 2; the wire's pen would add a rim one
             // unit wide outside it. They come after the wire to cover its ends.
             p.setPen(Qt::NoPen);
             p.drawEllipse(QPointF(2.5, 6), 2, 2);
             p.drawEllipse(QPointF(21.5, 18), 2, 2);
         }},
        {QStringLiteral("menu_insert_junk"),
         [](QPainter& p) {
             p.setPen(InkPen(2.0, kAccent));
             p.drawLine(QPointF(2, 12), QPointF(22, 12));
             p.drawLine(QPointF(12, 12), QPointF(12, 22));
             p.setBrush(kInk);
             p.setPen(Qt::NoPen);
             // Drawn last, over the point where the branch leaves the wire; 7 units across, it
             // stands out from the 2-unit lines.
             p.drawEllipse(QPointF(12, 12), 3.5, 3.5);
         }},
        {QStringLiteral("menu_insert_gate"),
         [](QPainter& p) {
             p.setPen(InkPen(1.6));
             // The leads end at x = 6 and 18, the edges of the gate's box. The body follows so
             // that it covers their round caps, and it is outlined with the same pen.
             p.drawLine(QPointF(1, 8), QPointF(6, 8));
             p.drawLine(QPointF(1, 16), QPointF(6, 16));
             p.drawLine(QPointF(18, 12), QPointF(23, 12));
             Gate(p, QRectF(6, 4, 12, 16));
         }},
        {QStringLiteral("menu_insert_trafo"),
         [](QPainter& p) {
             p.setPen(InkPen(1.6));
             p.setBrush(Qt::NoBrush);
             for (int i = 0; i < 3; ++i) {
                 // Three half circles are stacked from y = 3 to 21. From -90 the left winding
                 // bulges to the right as far as x = 9, from 90 the right one bulges to the left
                 // as far as x = 15, and the two core lines stand between them.
                 p.drawArc(QRectF(3, 3 + i * 6, 6, 6), -90 * 16, 180 * 16);
                 p.drawArc(QRectF(15, 3 + i * 6, 6, 6), 90 * 16, 180 * 16);
             }
             p.setPen(InkPen(1.2, kAccent));
             p.drawLine(QPointF(11, 2), QPointF(11, 22));
             p.drawLine(QPointF(13, 2), QPointF(13, 22));
         }},
        {QStringLiteral("menu_font_bold"), [](QPainter& p) { Letters(p, QStringLiteral("B"), 17, QRectF(0, 0, 24, 24)); }},
        {QStringLiteral("menu_font_italic"),
         [](QPainter& p) {
             // Letters is no help here, as it fixes an upright bold sans font.
             QFont font(QStringLiteral("DejaVu Serif"));
             font.setPixelSize(18);
             font.setItalic(true);
             p.setFont(font);
             p.setPen(kInk);
             p.drawText(QRectF(0, 0, 24, 24), Qt::AlignCenter, QStringLiteral("I"));
         }},
        {QStringLiteral("menu_font_underline"),
         [](QPainter& p) {
             // The box ends at 20, which moves the letter up and leaves room for the line at 21.
             Letters(p, QStringLiteral("U"), 15, QRectF(0, 0, 24, 20));
             p.setPen(InkPen(1.8));
             p.drawLine(QPointF(6, 21), QPointF(18, 21));
         }},
        {QStringLiteral("menu_font_color"),
         [](QPainter& p) {
             Letters(p, QStringLiteral("A"), 15, QRectF(0, 0, 24, 19));
             p.setPen(Qt::NoPen);
             // A fixed red: the picture does not follow the colour chosen in the program.
             p.setBrush(QColor(208, 40, 40));
             p.drawRect(QRectF(4, 19, 16, 4));
         }},
        {QStringLiteral("menu_draw_triangle"),
         [](QPainter& p) {
             Shape(p);
             p.drawPolygon(QPolygonF({QPointF(3, 20), QPointF(12, 4), QPointF(21, 20)}));
         }},
        {QStringLiteral("menu_draw_tetragon"),
         [](QPainter& p) {
             Shape(p);
             p.drawPolygon(QPolygonF({QPointF(2, 19), QPointF(6, 5), QPointF(21, 7), QPointF(17, 20)}));
         }},
        {QStringLiteral("menu_draw_outlet"),
         [](QPainter& p) {
             p.setPen(InkPen(2.0));
             p.drawLine(QPointF(2, 12), QPointF(15, 12));
             p.setPen(InkPen(1.8, kAccent));
             p.setBrush(kPaper);
             // The ring's left edge is at 14.5, so its paper fill covers the wire's end at 15.
             p.drawEllipse(QPointF(18, 12), 3.5, 3.5);
         }},
        {QStringLiteral("menu_insert_group"), [](QPainter& p) { Folder(p, true); }},
        {QStringLiteral("menu_remove_group"), [](QPainter& p) { Folder(p, false); }},
        {QStringLiteral("menu_insert_symbol"),
         [](QPainter& p) {
             Page(p, QRectF(3, 2, 14, 20));
             Sign(p, true);
         }},
        {QStringLiteral("menu_remove_symbol"),
         [](QPainter& p) {
             // The same page as for inserting a symbol, so that only the sign differs; keep the
             // two boxes equal.
             Page(p, QRectF(3, 2, 14, 20));
             Sign(p, false);
         }},
        {QStringLiteral("menu_insert_ic"),
         [](QPainter& p) {
             p.setPen(InkPen(1.4));
             // Pins at 7, 12 and 17 on both sides. The body is drawn after them and covers the
             // caps that reach into it.
             for (int y = 7; y <= 17; y += 5) {
                 p.drawLine(QPointF(2, y), QPointF(6, y));
                 p.drawLine(QPointF(18, y), QPointF(22, y));
             }
             p.setBrush(QColor(64, 64, 80));
             p.drawRect(QRectF(6, 3, 12, 18));
         }},
        {QStringLiteral("menu_remove_active"),
         [](QPainter& p) {
             Shape(p);
             p.drawRect(QRectF(3, 3, 13, 13));
             p.setPen(InkPen(2.4, QColor(200, 40, 40)));
             // The cross is centred on (16.5, 16.5), next to the square's corner at (16, 16), so
             // most of the square stays visible.
             p.drawLine(QPointF(12, 12), QPointF(21, 21));
             p.drawLine(QPointF(21, 12), QPointF(12, 21));
         }},
        {QStringLiteral("menu_edit_view_center"),
         [](QPainter& p) {
             p.setPen(InkPen(1.4));
             p.drawLine(QPointF(12, 2), QPointF(12, 22));
             p.drawLine(QPointF(2, 12), QPointF(22, 12));
             p.setPen(InkPen(2.0, kAccent));
             // The ring has to stay unfilled, since the crossing lines lie beneath it.
             p.setBrush(Qt::NoBrush);
             p.drawEllipse(QPointF(12, 12), 5, 5);
         }},
        {QStringLiteral("menu_draw_select"),
         [](QPainter& p) {
             p.setPen(InkPen(1.4));
             p.setBrush(kPaper);
             // The pointer's tip is at (6, 2); the polygon closes itself from (19, 14) back to it.
             p.drawPolygon(QPolygonF({QPointF(6, 2), QPointF(6, 19), QPointF(10, 15), QPointF(13, 22),
                                      QPointF(16, 21), QPointF(13, 14), QPointF(19, 14)}));
         }},
    };
    return painters;
}

// Runs one painter on a square pixmap. QPixmap needs a running QGuiApplication, so icons cannot be
// made before it exists.
QPixmap Render(const Painter& painter, int size)
{
    QPixmap pixmap(size, size);
    // A new pixmap's pixels are undefined, so they are cleared before painting.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Maps the grid to the whole pixmap: size 48 doubles everything, size 16 shrinks it to two
    // thirds, so a pen of 1.5 units becomes one pixel wide.
    p.scale(qreal(size) / kGrid, qreal(size) / kGrid);
    painter(p);
    return pixmap;
}

} // namespace

QIcon ProgramIcon()
{
    // A sheet with a gate wired to a junction: the toolbar's own pictures, on the program's page.
    const Painter painter = [](QPainter& p) {
        Page(p, QRectF(2.5, 1.5, 19, 21));
        p.setPen(InkPen(1.3));
        p.drawLine(QPointF(5, 9), QPointF(8, 9));
        p.drawLine(QPointF(5, 14), QPointF(8, 14));
        // The box's middle is at y = 11.5 and its right edge at x = 16, which is where the output
        // wire below begins; moving the gate means moving that wire and the input leads as well.
        Gate(p, QRectF(8, 6.5, 8, 10));
        p.setPen(InkPen(1.6, kAccent));
        p.drawPolyline(QPolygonF({QPointF(16, 11.5), QPointF(18.5, 11.5), QPointF(18.5, 19.5)}));
        // Both wire runs meet at (18.5, 19.5), and the dot drawn last marks that junction.
        p.drawLine(QPointF(18.5, 19.5), QPointF(6, 19.5));
        p.setPen(Qt::NoPen);
        p.setBrush(kAccent);
        p.drawEllipse(QPointF(18.5, 19.5), 1.6, 1.6);
    };
    QIcon icon;
    // Each size is painted afresh from the shapes, so the large ones are not enlarged copies of a
    // small one.
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addPixmap(Render(painter, size));
    return icon;
}

QIcon ToolBarIcon(const QString& name)
{
    const auto found = Painters().constFind(name);
    // An unknown name is no error: it gives a plain filled square, so the button still shows
    // something.
    const Painter painter = found != Painters().constEnd() ? *found : Painter([](QPainter& p) {
        p.setPen(InkPen(1.4));
        p.setBrush(kFill);
        p.drawRect(QRectF(4, 4, 16, 16));
    });
    QIcon icon;
    // Painted anew on each call, as only the table of painters is kept; a caller that needs an
    // icon often should hold on to it.
    for (int size : {16, 24, 32, 48})
        icon.addPixmap(Render(painter, size));
    return icon;
}

QCursor WireToolCursor()
{
    // A cursor is drawn at its own pixels: scaling would blur the cross.
    static const QCursor cursor = [] {
        // This runs on the first call only; later calls return the same cursor.
        constexpr int kSize = 32;
        constexpr int kHot = 10;
        QPixmap pixmap(kSize, kSize);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        // A white rim keeps the black cross visible on dark symbols and the grid alike.
        for (const auto& [colour, width] : {std::pair{QColor(Qt::white), 3.0}, std::pair{QColor(Qt::black), 1.0}}) {
            // The white pass, 3 pixels wide, comes first, and the black one covers its middle
            // pixel, leaving a rim of one pixel on each side.
            QPen pen(colour, width);
            pen.setCapStyle(Qt::SquareCap);
            p.setPen(pen);
            // The halves place the lines on pixel centres. With kHot = 10 the arms run from 1.5 to
            // 6.5 and from 14.5 to 19.5, so the middle stays open and the spot being pointed at
            // can be seen.
            p.drawLine(QPointF(kHot + 0.5, 1.5), QPointF(kHot + 0.5, kHot - 3.5));
            p.drawLine(QPointF(kHot + 0.5, kHot + 4.5), QPointF(kHot + 0.5, 2 * kHot - 0.5));
            p.drawLine(QPointF(1.5, kHot + 0.5), QPointF(kHot - 3.5, kHot + 0.5));
            p.drawLine(QPointF(kHot + 4.5, kHot + 0.5), QPointF(2 * kHot - 0.5, kHot + 0.5));
        }
        // Switched on only after the cross, whose straight lines keep hard edges that way; the
        // wire sign and its round dot are smoothed.
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(InkPen(2.0, kAccent));
        // The wire sign stays below y = 20, where the cross ends, so the two do not touch.
        p.drawPolyline(QPolygonF({QPointF(17, 30), QPointF(17, 23), QPointF(30, 23)}));
        p.setPen(Qt::NoPen);
        p.setBrush(kAccent);
        p.drawEllipse(QPointF(17, 23), 2.2, 2.2);
        // The painter is still alive here, so it has to let go of the pixmap before the cursor is
        // made from it.
        p.end();
        return QCursor(pixmap, kHot, kHot);
    }();
    return cursor;
}
