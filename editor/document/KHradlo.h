#pragma once

#include "editor/document/CElem.h"

#include <array>

// A logic gate that the editor draws itself: one of eight functions with 1 to 8 inputs, each of which may
// be inverted, in distinctive shapes or as a rectangle with a function text, its inputs on the normal
// pitch or packed close together. Everything it draws goes through the symbol's transform.
//
// A gate type or input count outside 0..7 (from a file or the clipboard) is kept as read and written back
// unchanged; the gate then draws, and offers as outlets, nothing of what that value would choose.
class KHradlo : public CElem {
public:
    enum GateType : int {
        kAnd = 0,
        kNand = 1,
        kOr = 2,
        kNor = 3,
        kBuffer = 4,
        kInverter = 5,
        kExclusiveOr = 6,
        kExclusiveNor = 7,
    };
    static constexpr int kGateTypes = 8;
    static constexpr int kMaxInputs = 8;

    KHradlo();
    // The document gives it its labels and calls RecalcBounds.
    explicit KHradlo(const Rect& position);
    // The "<gate>" record behind its tag line.
    KHradlo(IStringDocRead& reader, CDrawDoc* pDoc);

    // The gate dialog, and after its OK the symbol dialog. A gate changed by the first is recorded also
    // when the second is cancelled.
    void OnEditProperties() override;
    // The "<gate>" record.
    bool WriteToString(IStringDocWrite& writer) override;
    // Half extents (66, 36) in distinctive shapes, (36, 72) as a rectangle.
    Size GetSize() const override;
    QString GetShortName() const override;
    // Gates and ICs are listed under the translation of "ids_ics".
    QString GetBillHeading() const override;
    void Render(DeviceContext* dc, bool selected) override;
    // The output first, then the inputs.
    bool GetOutletPoints(std::vector<Point>* points) const override;
    Rect GetDrawnExtent() const override;

    // The function text of the rectangle style ("&", ">1", "1", "=1"); empty outside 0..7.
    static QString FunctionText(int gateType);

    // Bit i set when input i + 1 is inverted.
    int GetInvertedMask() const;
    void SetInvertedMask(int mask);

    // 1 distinctive shapes, 0 rectangle with the function text.
    int m_style = 1;
    // Inputs packed close together; in effect only with distinctive shapes.
    int m_serried = 0;
    // 0..7 for 1..8 inputs.
    int m_inputCountMinusOne = 1;
    std::array<int, kMaxInputs> m_inverted{};
    int m_gateType = kNand;

private:
    // 1..8, or 0 for a count outside the range.
    int InputCount() const;
    bool HasValidType() const { return m_gateType >= 0 && m_gateType < kGateTypes; }
    bool IsDistinctive() const { return m_style != 0; }
    // The serried layout of the inputs (serried and distinctive shapes).
    bool IsSerriedLayout() const { return m_serried != 0 && IsDistinctive(); }
    // Where input i (0-based) starts, or false when the layout draws nothing for it.
    bool InputStart(int i, Point& start) const;
    void DrawBody(DeviceContext* dc) const;
    void DrawInputs(DeviceContext* dc) const;
    // The outlets from the centre of the unturned gate, in outlet order.
    std::vector<Point> OutletOffsets() const;
    // The box of the unturned drawing, relative to the centre.
    Rect UnturnedDrawing() const;
};
