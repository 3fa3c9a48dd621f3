/*
 * Builds the export dialog and holds its choices for the caller. The area is kept in m_type, which
 * both SetType and a click on a radio button write, while the border choice is read straight from
 * its check box. The colour is kept in m_color, and the canvas comes back to Paint to show it, so
 * a new colour has to go through SetColor, which also asks the canvas to repaint.
 */
#include "editor/view/KDlgExport.h"

#include "common/DialogButtons.h"
#include "common/KTranslator.h"
#include "platform/framework/ColorDialog.h"
#include "platform/gdi/DeviceContext.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr int kCanvasSize = 24;

} // namespace

KDlgExport::KDlgExport(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(Translated("ids_dlg_document_export"));

    auto* area = new QGroupBox(Translated("ids_dlg_export"), this);
    auto* areaLayout = new QVBoxLayout(area);
    auto* areas = new QButtonGroup(this);
    // The order matters: the index in this table is the area's type, the button's id in the group
    // and its place in m_areas.
    const char* const keys[kAreaCount] = {"ids_dlg_export_whole_frame", "ids_dlg_export_whole",
                                          "ids_dlg_export_visible", "ids_dlg_export_used"};
    for (int type = 0; type < kAreaCount; ++type) {
        m_areas[size_t(type)] = new QRadioButton(Translated(keys[type]), area);
        areas->addButton(m_areas[size_t(type)], type);
        areaLayout->addWidget(m_areas[size_t(type)]);
    }
    // The signal comes from clicks, not from setChecked, so SetType has to store m_type itself.
    connect(areas, &QButtonGroup::idClicked, this, [this](int type) { m_type = type; });

    auto* framing = new QGroupBox(Translated("ids_dlg_export_framing"), this);
    auto* framingLayout = new QHBoxLayout(framing);
    m_border = new QCheckBox(Translated("ids_dlg_export_do_framing"), framing);
    m_canvas = new KCanvas(framing);
    m_canvas->setFixedSize(kCanvasSize, kCanvasSize);
    m_canvas->SetPainter(this);
    m_colorButton = new QPushButton(Translated("ids_dlg_color"), framing);
    connect(m_colorButton, &QPushButton::clicked, this, [this] { OnColor(); });
    framingLayout->addWidget(m_border);
    framingLayout->addWidget(m_canvas);
    framingLayout->addWidget(m_colorButton);

    QDialogButtonBox* buttons = MakeOkCancelButtons(*this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(area);
    layout->addWidget(framing);
    layout->addWidget(buttons);
    // Comes after the loop that fills m_areas, because SetType walks all the buttons; m_type is
    // still 0 here, so the first area is ticked.
    SetType(m_type);
}

void KDlgExport::SetType(int type)
{
    m_type = type;
    for (int i = 0; i < kAreaCount; ++i) {
        // The group would keep one button checked: its exclusivity is off while they are set.
        m_areas[size_t(i)]->group()->setExclusive(false);
        m_areas[size_t(i)]->setChecked(i == type);
        m_areas[size_t(i)]->group()->setExclusive(true);
    }
}

int KDlgExport::GetType() const { return m_type; }

void KDlgExport::SetBorder(bool border) { m_border->setChecked(border); }

bool KDlgExport::GetBorder() const { return m_border->isChecked(); }

void KDlgExport::SetColor(ColorRef color)
{
    m_color = color;
    m_canvas->update();
}

QRadioButton* KDlgExport::GetAreaButton(int type) const
{
    // The range is tested before the cast, since -1 as size_t would be a huge index.
    return type >= 0 && type < kAreaCount ? m_areas[size_t(type)] : nullptr;
}

void KDlgExport::Paint(DeviceContext* dc, const Rect& rect)
{
    if (dc)
        dc->FillRect(rect, Brush::SolidBrush(m_color));
}

void KDlgExport::OnColor()
{
    // The colour dialog works on a copy, so m_color and the canvas stay as they are when the call
    // returns false.
    ColorRef color = m_color;
    if (seam::colorDialog(color))
        SetColor(color);
}
