/*
 * Edits a border's width, colour and line type on a copy of the caller's values, which Load takes
 * in and Store gives back after Validate. The list mode decides which line types are offered and
 * passes through unchanged. The line type is held in m_lineType as well as in the list, so a style
 * the list does not offer survives the round trip.
 */
#include "editor/dialogs/CRectDlg.h"

#include "common/KTranslator.h"
#include "editor/dialogs/CTypCaryListBox.h"
#include "editor/dialogs/DialogSupport.h"
#include "editor/dialogs/KColorSwatch.h"
#include "platform/framework/ColorDialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

CRectDlg::CRectDlg(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("borderPage"));
    auto* group = new QGroupBox(QStringLiteral("ids_dlg_border"), this);
    m_width = new QSpinBox(group);
    m_width->setObjectName(QStringLiteral("width"));
    m_width->setRange(0, kMaxWidth);
    auto* color = new QPushButton(QStringLiteral("ids_dlg_color"), group);
    color->setObjectName(QStringLiteral("color"));
    m_swatch = new KColorSwatch(group);
    m_typycary = new CTypCaryListBox(group);

    auto* grid = new QGridLayout(group);
    grid->addWidget(new QLabel(QStringLiteral("ids_dlg_thickness"), group), 0, 0);
    grid->addWidget(m_width, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("[0,1mm]"), group), 0, 2);
    grid->addWidget(color, 1, 0);
    grid->addWidget(m_swatch, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("ids_dlg_line_type"), group), 2, 0, 1, 3);
    grid->addWidget(m_typycary, 3, 0, 1, 3);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);

    connect(color, &QPushButton::clicked, this, [this] { ChooseColor(); });
    connect(m_typycary, &QListWidget::itemSelectionChanged, this, [this] {
        const int code = m_typycary->SelectedCode();
        // A cleared selection reports -1, which must not replace the line type held.
        if (code != -1)
            m_lineType = code;
    });
    KTranslator::GetTranslator().TranslateWidgetTree(this);
}

void CRectDlg::Load(const BorderPageValues& values)
{
    m_width->setValue(values.width);
    m_swatch->SetColor(values.color);
    m_lineType = values.lineStyle;
    m_listMode = values.listMode;
    // Fill empties the list, so it has to run before SelectCode. With pen styles only, codes 0 to
    // 4, a line style of 7 finds no entry; nothing is selected and Store still returns 7.
    m_typycary->Fill(values.listMode);
    m_typycary->SelectCode(values.lineStyle);
}

bool CRectDlg::Validate()
{
    // The width is the one value typed as text; the colour and the line type come from choices and
    // need no check.
    return CheckSpinBox(m_width);
}

void CRectDlg::Store(BorderPageValues& values) const
{
    values.width = m_width->value();
    values.color = m_swatch->GetColor();
    values.lineStyle = m_lineType;
    values.listMode = m_listMode;
}

void CRectDlg::ChooseColor()
{
    // The swatch changes only when the dialog is accepted.
    ColorRef color = m_swatch->GetColor();
    if (seam::colorDialog(color))
        m_swatch->SetColor(color);
}
