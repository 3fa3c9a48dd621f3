#pragma once

#include "platform/gdi/GdiTypes.h"
#include "platform/geometry/Color.h"

#include <QString>
#include <QStringView>

class IStringDocWrite;

// A font as the documents keep it: the size in tenths of a point (100 is 10 pt).
struct EFont {
    // The forms of the one-line text that String2Efont reads.
    static constexpr int kForm30 = 0;
    static constexpr int kFormCurrent = 1;
    // Sizes read from text are brought into 1..kMaxSize (1000 pt).
    static constexpr int kMaxSize = 10000;

    QString m_faceName = QStringLiteral("Arial");
    int m_size = 100;
    bool m_bold = false;
    bool m_italic = false;
    bool m_underline = false;
    ColorRef m_color = 0;

    bool operator==(const EFont&) const = default;

    // "size,bold,italic,underline,colour,face" without a line end; the face is the rest of the line,
    // encoded by EncodeLineText. It always holds commas, so it is never the "0" that records write for
    // "the default font".
    QString ToString() const;
    // The same text and a line end, written straight to the writer.
    void WriteLine(IStringDocWrite& out) const;
    // Reads a line of ToString (form kFormCurrent, or any non-zero form) or of the version 3.0 form
    // "size,bold,italic,underline,face" (kForm30, colour black). False, leaving the font as it was, when
    // a field is missing, the size is not above 0 or the face is empty.
    bool FromString(const QString& line, int form);
    // The font of a line, or the default font when the line is not one.
    static EFont String2Efont(const QString& line, int form);

    // The device font in document units (0.1 mm): height -MulDiv(size, 254, 720), the character height,
    // but at least 1 unit; weight 700 or 400; no escapement.
    Font GetLogFont() const;
};
