/*
 * Builds the rotate dialog from three spin boxes, which are the only store of its angle and
 * centre: the setters write into them and the getters read them back.
 */
#include "symbol_editor/view/KDlgRotate.h"

#include "common/DialogButtons.h"
#include "common/KTranslator.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

QSpinBox* SpinBox(int limit, QWidget* parent)
{
    auto* box = new QSpinBox(parent);
    // The range is symmetric about zero, so the limit 359 admits -359 to 359. A spin box pulls a
    // value set outside its range to the nearer end.
    box->setRange(-limit, limit);
    box->setValue(0);
    return box;
}

} // namespace

KDlgRotate::KDlgRotate(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(Translated("ids_dlg_rotate"));
    m_angle = SpinBox(kMaxAngle, this);
    m_x = SpinBox(kMaxCentre, this);
    m_y = SpinBox(kMaxCentre, this);

    auto* angleRow = new QFormLayout;
    angleRow->addRow(Translated("ids_dlg_rotate_angle"), m_angle);
    auto* around = new QGroupBox(Translated("ids_dlg_turn_around_point"), this);
    auto* centreRows = new QFormLayout(around);
    centreRows->addRow(QStringLiteral("X:"), m_x);
    centreRows->addRow(QStringLiteral("Y:"), m_y);
    centreRows->addRow(new QLabel(QStringLiteral("[0,1mm]"), around));

    QDialogButtonBox* buttons = MakeOkCancelButtons(*this);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(angleRow);
    layout->addWidget(around);
    layout->addWidget(buttons);
}

int KDlgRotate::GetAngle() const { return m_angle->value(); }

void KDlgRotate::SetAngle(int angle) { m_angle->setValue(angle); }

Point KDlgRotate::GetCentre() const { return Point(m_x->value(), m_y->value()); }

void KDlgRotate::SetCentre(Point centre)
{
    // Each coordinate is limited on its own: a centre of (1500, -20) is read back by GetCentre as
    // (1000, -20).
    m_x->setValue(centre.x);
    m_y->setValue(centre.y);
}
