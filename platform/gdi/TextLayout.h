#pragma once

#include "platform/gdi/GdiTypes.h"

#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <vector>

class Mapping;

// Text is laid out in a device-pixel frame whose x axis is the baseline direction: the frame is the
// device turned counter-clockwise by angleDeg about the device origin, so glyphs stay upright-readable
// whatever the mapping's orientation. Shared by every back end so that measuring and drawing agree.

// The font at its device pixel size: the logical height converted along the y axis (world transform
// included); a positive (cell) height is turned into the em size the face gives for that cell.
QFont DeviceFont(const Font& font, const Mapping& mapping, int32_t dpiY);

// The turn (degrees counter-clockwise on the device) that the world transform gives a baseline.
double WorldTurnDeg(const Mapping& mapping);

// One text out: frame turn, the anchor in device pixels and, in the frame, where the text's left end
// and baseline lie relative to the anchor.
struct TextPlacement {
    QFont font;
    double angleDeg = 0;
    QPointF anchor;
    double left = 0;
    double baseline = 0;
    double width = 0;
    double ascent = 0;
    double descent = 0;
};
TextPlacement PlaceText(const QString& text, const Font& font, TextAlign align, Point logical,
                        const Mapping& mapping, int32_t dpiY);

// The advance of the text in the device font, as QFontMetricsF gives it. Every paint lays out the same
// texts in the same fonts again, so the device fonts made (at most 256) and the advances measured (at
// most 16 fonts of 65,536 texts each; the least recently used font makes room) are kept per thread.
// SetTextAdvanceCaching(false) makes and measures everything afresh, for tests that compare the two.
double TextAdvance(const QFont& deviceFont, const QString& text);
void SetTextAdvanceCaching(bool on);
// The glyphs of a text as drawing it at a baseline point (0, 0) in the device font places them, kept
// with the advances; none for texts with control characters, for decorated fonts or while nothing is
// kept (then the text is drawn as it stands).
const QList<QGlyphRun>* LaidOutGlyphs(const QFont& deviceFont, const QString& text);

// Text extent in whole device pixels: advance width (no tab expansion) and cell height.
QSize DeviceTextExtent(const QFont& deviceFont, const QString& text);

struct TextRun {
    double x = 0; // frame x of the run's left end
    QString text;
};

struct TextBoxLine {
    std::vector<TextRun> runs;
    double baseline = 0;                   // frame y
    std::vector<std::pair<double, double>> underlines; // frame x ranges of mnemonic underlines
};

struct TextBoxLayout {
    QFont font;
    double angleDeg = 0;
    QRectF frameBox;                // the box in frame coordinates (normalised)
    std::vector<TextBoxLine> lines;
    double ascent = 0;
    double descent = 0;
    int32_t textWidth = 0;          // device pixels, widest line
    int32_t textHeight = 0;         // device pixels, all lines
    int32_t result = 0;             // logical: height, or offset from the top to the text's bottom
    Rect neededBox;                 // logical: the box the text needs (left and top kept)
};
TextBoxLayout LayoutTextBox(const QString& text, const Rect& box, uint32_t flags, const Font& font,
                            const Mapping& mapping, int32_t dpiY);
