#pragma once

#include "platform/geometry/Color.h"
#include "platform/widgets/KCanvas.h"

#include <QDialog>

#include <array>

class QAbstractButton;
class QCheckBox;
class QPushButton;
class QRadioButton;

// The export dialog: the area (0 whole sheet with frame and title block, 1 whole sheet, 2 visible
// part, 3 used part), the 1-pixel border and its colour, shown on a preview canvas. The widgets hold
// the choices, so a tick made before a click on an area stays.
class KDlgExport : public QDialog, public KCanvasPainter {
public:
    static constexpr int kAreaCount = 4;

    explicit KDlgExport(QWidget* parent = nullptr);

    // A type outside 0..3 selects no area; OK then gives the type as it was set.
    void SetType(int type);
    int GetType() const;
    void SetBorder(bool border);
    bool GetBorder() const;
    void SetColor(ColorRef color);
    ColorRef GetColor() const { return m_color; }

    QRadioButton* GetAreaButton(int type) const;
    QCheckBox* GetBorderBox() const { return m_border; }
    QPushButton* GetColorButton() const { return m_colorButton; }
    KCanvas* GetCanvas() const { return m_canvas; }

    // The canvas in the border colour.
    void Paint(DeviceContext* dc, const Rect& rect) override;

private:
    // The colour dialog on the border colour; the canvas shows a new choice at once.
    void OnColor();

    ColorRef m_color = 0;
    int m_type = 0;
    KCanvas* m_canvas = nullptr;
    QPushButton* m_colorButton = nullptr;
    QCheckBox* m_border = nullptr;
    std::array<QRadioButton*, kAreaCount> m_areas{};
};
