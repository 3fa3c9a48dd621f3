#pragma once

#include "editor/document/drawobj.h"
#include "platform/gdi/GdiTypes.h"

#include <QString>

#include <array>
#include <cstdint>

// One text placed on a sheet. Plain CText objects are the type and value labels of symbols: they stand
// in the document's list like any object, but their symbol writes them inside its own record and owns
// their content. Free texts (KFreeText) derive from it and bring a font of their own.
//
// The box is the measured text box placed by the alignment around the anchor, and turned by TurnRect
// for texts at turns 2 and 6. The text is kept in CDrawObj::m_text; labels keep it on one line.
class CText : public CDrawObj {
public:
    // Alignments: the box centred on the anchor, or its left edge on it, centred vertically.
    static constexpr int kAlignCentre = 0;
    static constexpr int kAlignLeft = 2;
    // One turn in radians, times 180, when drawn: 45 pi as the program has always rounded it.
    static constexpr double kTurnRadiansTimes180 = 141.3716;
    // The grey frame of a selected text.
    static constexpr int kSelectionPenWidth = 4;
    static constexpr ColorRef kSelectionColor = 0x00B6B6B6;

    CText();
    // A text of the given kind (0..3) on the box; the colour is kept as the line colour. A CText keeps no
    // font: one given with a label kind (2 or 3) is logged.
    CText(const Rect& position, const QString& text, int textKind, Turns turns, const EFont* font,
          ColorRef color);

    const QString& GetText() const { return m_text; }
    // Labels keep their text on one line: every CR LF, CR and LF becomes one blank.
    void SetText(const QString& text);
    Turns GetTurns() const { return m_turns; }
    void SetVisible(bool visible);
    bool IsVisible() const { return (m_flags & kVisibleBit) != 0; }
    // 0..3; anything else is a programming error.
    void SetKind(int textKind);
    void SetAlignment(int alignment);
    int GetAlignment() const { return m_flags & kAlignmentMask; }
    // The box collapses to the point; RecalcExtent measures it.
    void SetAnchor(Point anchor);
    // The centre of the unturned text box, or (left, centre y) of it for left alignment. Halves are
    // taken toward minus infinity, so a text measured round its anchor gives that anchor back wherever
    // it stands.
    Point GetAnchor() const;
    // The text dialog; on OK the text is taken, measured and the change recorded.
    void EditText();
    // The four lines of a label inside its symbol's record: text, left x, centre y, visible.
    void WriteLabel(IStringDocWrite& writer) const;
    // A label read from those lines, left-aligned on its anchor; the type label (kind 2) when typeLabel,
    // else the value label (kind 3). Not measured yet.
    static CText* ReadLabel(IStringDocRead& reader, bool typeLabel);

    int GetHandleCount() const override;
    // Invisible and empty texts are never hit.
    int HitTest(Point point, const IDrawView* pView, bool selected) const override;
    bool HitTestPoint(Point point) const override;
    // At odd turns the turned outline counts, elsewhere the box.
    bool Intersects(const Rect& rect) const override;
    // Only texts that can rotate take the turns (brought into 0..7) and are measured again.
    void SetTurns(Turns turns) override;
    // Collapses the box to the anchor, measures the text with the document's font and turns the box.
    void RecalcExtent() override;
    void OnEditProperties() override;
    TextKind GetTextKind() const override;
    // Covers the turned outline and the selection frame.
    Rect GetBoundRect() const override;
    Rect GetHitBounds() const override;
    // Labels are written by their symbol.
    bool WriteToString(IStringDocWrite& writer) override;

    // Draws the text turned about its centre, in its font (free texts) or the document's font of its
    // kind in black, and its grey frame when selected; a text whose box is still collapsed is measured
    // on this device first.
    void Render(DeviceContext* dc, bool selected) override;
    // A text shows its selection by the frame Render draws: no handles, only the flag follows the state.
    void DrawTracker(DeviceContext* dc, TrackerState state) override;
    virtual bool CanRotate() const;

private:
    static constexpr uint8_t kAlignmentMask = 0x03;
    static constexpr uint8_t kVisibleBit = 0x10;
    static constexpr int kKindShift = 5;
    static constexpr uint8_t kKindMask = 0x60;

    bool IsShown() const { return IsVisible() && !m_text.isEmpty(); }
    // The box of zero size at the anchor.
    void CollapseToAnchor();
    // The font to draw in and its colour; false (a failed check) when there is none.
    bool ChooseFont(Font& font, ColorRef& color);
    // Gives the collapsed box the text's extent and places it by the alignment.
    void MeasureInto(const Size& extent);
    bool HasTurnedOutline() const { return m_hasCorners && (m_turns & 1) != 0; }

    Turns m_turns = 0;
    uint8_t m_flags = 0;
    // At odd turns, the corners of the turned text box as offsets from its centre.
    std::array<Point, 4> m_corners{};
    bool m_hasCorners = false;
};
