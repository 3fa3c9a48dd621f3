#pragma once

#include "common/EFont.h"
#include "common/KGEAncestor.h"
#include "platform/geometry/Geometry.h"

#include <memory>

// A text of a part description (kind 30): its font, the point it stands at in part units and the text,
// which may have several lines.
class KPDText : public KGEAncestor {
public:
    KPDText(const QString& text, const EFont& font, Point point);

    int GetKind() const override { return kText; }
    QString WriteToString() const override;
    // In the painter's colour, not the font's, like every element (PartPainter::DrawText).
    void Draw(PartPainter& painter) const override;
    // The measured box of the lines from the point (MeasurePartText), kept until text or font change.
    Size GetHalfExtents() const override;

    // The box of the lines from the point (MeasurePartText); a text has no handles.
    Rect GetBox() const;
    int GetHandleCount() const override { return 0; }
    Point GetHandle(int) const override { return {}; }
    bool HitTest(Point point) const override;
    bool Touches(const Rect& rect) const override;
    void MoveBy(int dx, int dy) override;
    void MoveHandleTo(int, Point) override {}
    // The point turns; the glyphs stay upright.
    void Rotate(Point centre, int angle) override;

    const QString& GetText() const { return m_text; }
    void SetText(const QString& text) { m_text = text; }
    const EFont& GetFont() const { return m_font; }
    void SetFont(const EFont& font) { m_font = font; }
    Point GetPoint() const { return m_point; }
    void SetPoint(Point point) { m_point = point; }

    bool operator==(const KPDText& other) const;

    // Reads the record after its tag line (see KGEAncestor::FromTokens).
    static std::unique_ptr<KPDText> BodyFromTokens(IStringDocRead& in, bool is40);

private:
    Size Extent() const;

    QString m_text;
    EFont m_font;
    Point m_point;
    // The measured extent and what it was measured for.
    mutable Size m_extent;
    mutable QString m_extentText;
    mutable EFont m_extentFont;
    mutable bool m_extentValid = false;
};
