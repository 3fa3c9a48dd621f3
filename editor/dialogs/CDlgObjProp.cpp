/*
 * Edits the fill settings of a shape in widgets that work on a copy of the caller's values. Load
 * puts a FillPageValues into the widgets, the user changes them, Validate checks the typed numbers
 * and Store writes everything back. The hatch type is kept in m_hatchType beside the list, because
 * the list may have no row selected. Validate belongs before Store, since a half-typed number has
 * not yet become a spin box's value.
 */
#include "editor/dialogs/CDlgObjProp.h"

#include "common/KTranslator.h"
#include "editor/dialogs/CHatchTypesListBox.h"
#include "editor/dialogs/DialogSupport.h"
#include "editor/dialogs/KColorSwatch.h"
#include "platform/framework/ColorDialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

namespace {

// The range set here is also the one CheckSpinBox tests against and names in its message. The page
// labels its numbers in units of 0.1 mm, so a spacing of 10..500 means 1 to 50 mm.
QSpinBox* SpinBox(const char* name, int min, int max, QWidget* parent)
{
    auto* box = new QSpinBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setRange(min, max);
    return box;
}

} // namespace

CDlgObjProp::CDlgObjProp(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("fillPage"));
    m_transparent = new QCheckBox(QStringLiteral("ids_dlg_transparent"), this);
    m_transparent->setObjectName(QStringLiteral("transparent"));
    auto* color = new QPushButton(QStringLiteral("ids_dlg_color"), this);
    color->setObjectName(QStringLiteral("color"));
    m_swatch = new KColorSwatch(this);
    m_hatching = new QCheckBox(QStringLiteral("ids_dlg_shading"), this);
    m_hatching->setObjectName(QStringLiteral("hatching"));
    m_lineWidth = SpinBox("hatchLineWidth", 1, 50, this);
    m_spacing = SpinBox("hatchSpacing", 10, 500, this);
    m_offsetX = SpinBox("offsetX", -50, 50, this);
    m_offsetY = SpinBox("offsetY", -50, 50, this);
    m_hatchtypes = new CHatchTypesListBox(this);

    auto* grid = new QGridLayout(this);
    grid->addWidget(m_transparent, 0, 0, 1, 3);
    grid->addWidget(color, 1, 0);
    grid->addWidget(m_swatch, 1, 1);
    grid->addWidget(m_hatching, 2, 0, 1, 3);
    int row = 3;
    // The four number rows take grid rows 3 to 6, so row ends at 7 for the hatch type label and
    // the list goes into row 8.
    for (const auto& [label, box] : {std::pair{QStringLiteral("ids_dlg_line_thickness"), m_lineWidth},
                                     std::pair{QStringLiteral("ids_dlg_line_spacing"), m_spacing},
                                     std::pair{QStringLiteral("Offset x:"), m_offsetX},
                                     std::pair{QStringLiteral("Offset y:"), m_offsetY}}) {
        grid->addWidget(new QLabel(label, this), row, 0);
        grid->addWidget(box, row, 1);
        grid->addWidget(new QLabel(QStringLiteral("[0,1mm]"), this), row, 2);
        ++row;
    }
    grid->addWidget(new QLabel(QStringLiteral("ids_dlg_shading_type"), this), row, 0, 1, 3);
    grid->addWidget(m_hatchtypes, row + 1, 0, 1, 3);

    connect(color, &QPushButton::clicked, this, [this] { ChooseColor(); });
    connect(m_hatchtypes, &QListWidget::itemSelectionChanged, this, [this] {
        const int type = m_hatchtypes->currentRow();
        // The signal also comes when the selection is cleared. Leaving early then keeps the last
        // hatch type and does not tick hatching.
        if (type < 0 || m_hatchtypes->selectedItems().isEmpty())
            return;
        m_hatchType = type;
        m_hatching->setChecked(true);
    });
    // The ids_ texts set above are keys, so translation runs last, when all the labels and buttons
    // exist under this page.
    KTranslator::GetTranslator().TranslateWidgetTree(this);
}

void CDlgObjProp::Load(const FillPageValues& values)
{
    m_swatch->SetColor(values.fillColor);
    m_transparent->setChecked(values.transparent);
    // setValue clamps to the box's range: a spacing of 5 is shown as 10, and Store then writes 10.
    m_lineWidth->setValue(values.hatchLineWidth);
    m_spacing->setValue(values.hatchSpacing);
    m_offsetX->setValue(values.offsetX);
    m_offsetY->setValue(values.offsetY);
    m_hatchType = values.hatchType;
    // Selecting the shape's own type must not tick hatching on a shape that has none.
    const QSignalBlocker quiet(m_hatchtypes);
    // A type without a row selects nothing: 6 fails the test against six types and gives -1.
    // m_hatchType still holds 6, so Store returns it unchanged unless the user picks a row.
    m_hatchtypes->setCurrentRow(values.hatchType >= 0 && values.hatchType < CHatchTypesListBox::kHatchTypes
                                    ? values.hatchType
                                    : -1);
    m_hatching->setChecked(values.hatching);
}

bool CDlgObjProp::Validate()
{
    // Stops at the first box that fails, so the user gets one message at a time and the focus
    // stays on that field.
    for (QSpinBox* box : {m_lineWidth, m_spacing, m_offsetX, m_offsetY}) {
        if (!CheckSpinBox(box))
            return false;
    }
    return true;
}

void CDlgObjProp::Store(FillPageValues& values) const
{
    values.fillColor = m_swatch->GetColor();
    values.transparent = m_transparent->isChecked();
    values.hatchType = m_hatchType;
    values.hatching = m_hatching->isChecked();
    values.hatchSpacing = m_spacing->value();
    values.hatchLineWidth = m_lineWidth->value();
    values.offsetX = m_offsetX->value();
    values.offsetY = m_offsetY->value();
}

void CDlgObjProp::ChooseColor()
{
    // The variable carries the present colour into the dialog and the chosen one out. On cancel
    // neither the swatch nor the transparent box changes.
    ColorRef color = m_swatch->GetColor();
    if (!seam::colorDialog(color))
        return;
    m_swatch->SetColor(color);
    // A colour chosen is a fill wanted.
    m_transparent->setChecked(false);
}
