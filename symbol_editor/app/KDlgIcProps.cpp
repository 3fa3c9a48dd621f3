/*
 * Shows the fields of one IC description in a column of controls and writes them back as they
 * change. LoadFrom fills the controls from the description; a signal from a control leads to
 * OnChange, which copies all the controls back and then notifies the document. The numbering
 * buttons only set the text of a line edit, so their result reaches the description by the same
 * path. m_ic, m_owner and m_loading decide whether a signal counts as an edit.
 */
#include "symbol_editor/app/KDlgIcProps.h"

#include "common/KIcDescription.h"
#include "common/KTranslator.h"
#include "platform/framework/MessageBox.h"
#include "symbol_editor/document/TovalisDoc.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QStringList>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QLabel* Label(const char* key, QWidget* parent)
{
    return new QLabel(QString::fromLatin1(key), parent);
}

QLineEdit* LineEdit(const char* objectName, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(objectName));
    return edit;
}

QPushButton* NumberButton(const char* objectName, QWidget* parent)
{
    auto* button = new QPushButton(QStringLiteral("1,2,3..."), parent);
    button->setObjectName(QString::fromLatin1(objectName));
    return button;
}

} // namespace

KIcCountBox::KIcCountBox(int spinMin, int spinMax, QWidget* parent)
    : QSpinBox(parent), m_spinMin(spinMin), m_spinMax(spinMax)
{
    // The range is wider than the spin range so that a typed count is accepted: 60 stays 60 in a
    // box whose arrows stop at 50.
    setRange(0, kMaxTyped);
    setAlignment(Qt::AlignRight);
}

void KIcCountBox::stepBy(int steps)
{
    // A typed value outside the spin range comes back into it with one step: from 60 with a
    // maximum of 50, a step down gives 50, not 59.
    setValue(std::clamp(value() + steps, m_spinMin, m_spinMax));
}

QAbstractSpinBox::StepEnabled KIcCountBox::stepEnabled() const
{
    // Outside the spin range only the arrow leading back is enabled: a vertical count of 0, below
    // its minimum of 1, can only step up.
    StepEnabled enabled = StepNone;
    if (value() < m_spinMax)
        enabled |= StepUpEnabled;
    if (value() > m_spinMin)
        enabled |= StepDownEnabled;
    return enabled;
}

KDlgIcProps::KDlgIcProps(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("KDlgIcProps"));
    auto* layout = new QVBoxLayout(this);

    layout->addWidget(Label("ids_dlg_outlet_number", this));
    auto* counts = new QHBoxLayout;
    m_vertical = new KIcCountBox(kVerticalSpinMin, kVerticalSpinMax, this);
    m_vertical->setObjectName(QStringLiteral("vertical"));
    m_horizontal = new KIcCountBox(kHorizontalSpinMin, kHorizontalSpinMax, this);
    m_horizontal->setObjectName(QStringLiteral("horizontal"));
    counts->addWidget(m_vertical);
    counts->addWidget(m_horizontal);
    layout->addLayout(counts);

    m_leftDivider = new QCheckBox(QStringLiteral("ids_dlg_divider_vertical_left"), this);
    m_rightDivider = new QCheckBox(QStringLiteral("ids_dlg_divider_vertical_right"), this);
    m_mark = new QCheckBox(QStringLiteral("ids_dlg_mark"), this);
    for (QCheckBox* box : {m_leftDivider, m_rightDivider, m_mark})
        layout->addWidget(box);

    layout->addWidget(Label("ids_dlg_divider_horizontal", this));
    m_dividers = LineEdit("dividers", this);
    layout->addWidget(m_dividers);

    auto* innerRow = new QHBoxLayout;
    innerRow->addWidget(Label("ids_dlg_outlet_desc_inner", this), 1);
    m_numberInner = NumberButton("numberInner", this);
    innerRow->addWidget(m_numberInner);
    layout->addLayout(innerRow);
    m_inner = LineEdit("inner", this);
    layout->addWidget(m_inner);

    auto* outerRow = new QHBoxLayout;
    outerRow->addWidget(Label("ids_dlg_outlet_desc_outer", this), 1);
    m_numberOuter = NumberButton("numberOuter", this);
    outerRow->addWidget(m_numberOuter);
    layout->addLayout(outerRow);
    m_outer = LineEdit("outer", this);
    layout->addWidget(m_outer);

    layout->addWidget(Label("ids_dlg_inv_outlet_numbers", this));
    m_inverted = LineEdit("inverted", this);
    layout->addWidget(m_inverted);

    layout->addWidget(Label("ids_dlg_desc", this));
    m_description = new QPlainTextEdit(this);
    m_description->setObjectName(QStringLiteral("description"));
    layout->addWidget(m_description, 1);

    // The labels and check boxes carry translation keys as their texts until here, so this comes
    // after the last control is made.
    KTranslator::GetTranslator().TranslateWidgetTree(this);

    for (KIcCountBox* box : {m_vertical, m_horizontal})
        connect(box, &QSpinBox::valueChanged, this, [this] { OnChange(); });
    for (QCheckBox* box : {m_leftDivider, m_rightDivider, m_mark})
        connect(box, &QCheckBox::toggled, this, [this] { OnChange(); });
    for (QLineEdit* edit : {m_dividers, m_inner, m_outer, m_inverted})
        connect(edit, &QLineEdit::textChanged, this, [this] { OnChange(); });
    connect(m_description, &QPlainTextEdit::textChanged, this, [this] { OnChange(); });
    connect(m_numberInner, &QPushButton::clicked, this, [this] { OnNumberInner(); });
    connect(m_numberOuter, &QPushButton::clicked, this, [this] { OnNumberOuter(); });
    setEnabled(false);
}

void KDlgIcProps::LoadFrom(KIcDescription* ic, CTovalisDoc* owner)
{
    // The two pointers are set together or not at all, so OnChange needs to test only m_ic before
    // it uses m_owner.
    m_ic = ic && owner ? ic : nullptr;
    m_owner = m_ic ? owner : nullptr;
    setEnabled(m_ic != nullptr);
    // The controls keep the values shown last, but disabled.
    if (!m_ic)
        return;
    // Without this flag the first setValue that changes a control would run OnChange, which copies
    // every control: the values of the description shown before would overwrite fields of the new
    // one that are not read yet. The rollback restores the flag on leaving.
    const QScopedValueRollback<bool> loading(m_loading, true);
    m_horizontal->setValue(m_ic->GetHorizontal());
    m_vertical->setValue(m_ic->GetVertical());
    m_leftDivider->setChecked(m_ic->HasLeftSeparator());
    m_rightDivider->setChecked(m_ic->HasRightSeparator());
    m_mark->setChecked(m_ic->HasNotch());
    m_outer->setText(m_ic->GetOuterLabels());
    m_inner->setText(m_ic->GetInnerLabels());
    m_dividers->setText(m_ic->GetHorizontalSeparators());
    m_inverted->setText(m_ic->GetInvertedPins());
    m_description->setPlainText(m_ic->GetDescription());
}

void KDlgIcProps::OnChange()
{
    if (!m_ic || m_loading)
        return;
    // Every field is written whichever control changed, so all the controls must hold this
    // description's values before an edit is let through.
    m_ic->SetHorizontal(m_horizontal->value());
    m_ic->SetVertical(m_vertical->value());
    m_ic->SetLeftSeparator(m_leftDivider->isChecked());
    m_ic->SetRightSeparator(m_rightDivider->isChecked());
    m_ic->SetNotch(m_mark->isChecked());
    m_ic->SetInnerLabels(m_inner->text());
    m_ic->SetOuterLabels(m_outer->text());
    m_ic->SetHorizontalSeparators(m_dividers->text());
    m_ic->SetInvertedPins(m_inverted->text());
    m_ic->SetDescription(m_description->toPlainText());
    // The document is told last, when the description holds the complete new state for the views
    // to draw.
    m_owner->SetModifiedFlag();
    m_owner->UpdateAllViews(nullptr);
}

void KDlgIcProps::OnNumberInner() { NumberOutlets(*m_inner); }

void KDlgIcProps::OnNumberOuter() { NumberOutlets(*m_outer); }

// Replaces the text of the box with a running count of the pins on all four sides. The counts come
// from the controls, not from the description.
void KDlgIcProps::NumberOutlets(QLineEdit& box)
{
    const QString text = box.text();
    if (!text.isEmpty()) {
        MessageRequest request;
        request.text = KTranslator::FillFormat(Translated("ids_number_outlets_warning"), text);
        request.buttons = MessageButtons::YesNo;
        request.icon = MessageIcon::Warning;
        // No is the default, so confirming the question without choosing keeps the typed text.
        request.defaultButton = MessageResult::No;
        request.hasDefault = true;
        if (ShowMessageBox(request) != MessageResult::Yes)
            return;
    }
    // A box can hold up to kMaxTyped, so each count is capped at the pins a side can have. With 2
    // horizontal and 7 vertical the sum is 2 * 2 + 2 * 7 = 18, and the text runs from 1 to 18.
    const auto pins = [](const KIcCountBox* count) { return std::min(count->value(), KIcDescription::kMaxPinsPerSide); };
    const int count = 2 * pins(m_horizontal) + 2 * pins(m_vertical);
    QStringList numbers;
    numbers.reserve(count);
    for (int n = 1; n <= count; ++n)
        numbers.append(QString::number(n));
    // Setting a different text raises textChanged, and OnChange stores it. With both counts 0 the
    // list is empty and the box is cleared.
    box.setText(numbers.join(QLatin1Char(',')));
}
