/*
 * Lets the user set up a gate through radio groups and check boxes beside a live preview. The
 * widgets are the only state: the constructor fills them from the request, the preview reads them
 * through PreviewState() whenever it paints, and Store() reads them back at the end. Button ids
 * carry the values, so the order of the texts given to RadioGroup() matters. Click handlers
 * therefore only enable or disable inputs and ask for a repaint.
 */
#include "editor/dialogs/KDlgHr.h"

#include "common/DialogButtons.h"
#include "common/KTranslator.h"
#include "editor/dialogs/DialogSupport.h"
#include "editor/document/KHradlo.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Each button's id is its index in the texts. With 4 columns, index 5 lands in row 1, column 1.
// The layout handed back has no parent until the caller adds it to another one.
QButtonGroup* RadioGroup(const QString& title, const QStringList& texts, QWidget* parent, QLayout*& layout,
                         int columns)
{
    auto* box = new QGroupBox(title, parent);
    auto* grid = new QGridLayout(box);
    auto* group = new QButtonGroup(box);
    for (int i = 0; i < texts.size(); ++i) {
        auto* radio = new QRadioButton(texts[i], box);
        group->addButton(radio, i);
        grid->addWidget(radio, i / columns, i % columns);
    }
    layout = new QVBoxLayout;
    layout->addWidget(box);
    return group;
}

// An id without a button changes nothing, so the group can stay unchecked and report -1. Checking
// a button from code does not emit idClicked, so this never sets off the click handlers.
void CheckId(QButtonGroup* group, int id)
{
    if (QAbstractButton* button = group->button(id))
        button->setChecked(true);
}

} // namespace

KDlgHr::KDlgHr(const GateDialogRequest& request, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("gateDialog"));
    setWindowTitle(QStringLiteral("ids_dlg_gate"));
    QLayout* functionBox = nullptr;
    QLayout* styleBox = nullptr;
    QLayout* layoutBox = nullptr;
    QLayout* countBox = nullptr;
    // The order must match the gate type constants of KHradlo, as the ids are compared with them
    // and stored as the gate type.
    m_functions = RadioGroup(QStringLiteral("ids_dlg_gate_type"),
                             {QStringLiteral("AND"), QStringLiteral("NAND"), QStringLiteral("OR"), QStringLiteral("NOR"),
                              QStringLiteral("BUDIČ"), QStringLiteral("INVERTOR"), QStringLiteral("EX-OR"),
                              QStringLiteral("EX-NOR")},
                             this, functionBox, 2);
    m_styles = RadioGroup(QStringLiteral("ids_dlg_gate_shape"), {QStringLiteral("1"), QStringLiteral("2")}, this,
                          styleBox, 2);
    m_layouts = RadioGroup(QStringLiteral("ids_dlg_gate_layout"),
                           {QStringLiteral("ids_dlg_gate_serriedly"), QStringLiteral("ids_dlg_gate_normally")}, this,
                           layoutBox, 1);
    QStringList counts;
    // The text is the count but the id is one less: "8" has id 7, the form inputCountMinusOne
    // uses.
    for (int i = 1; i <= KHradlo::kMaxInputs; ++i)
        counts << QString::number(i);
    m_inputCounts = RadioGroup(QStringLiteral("ids_dlg_gate_input_number"), counts, this, countBox, 4);

    auto* invertedBox = new QGroupBox(QStringLiteral("ids_dlg_gate_inverted_inputs"), this);
    auto* invertedGrid = new QGridLayout(invertedBox);
    // m_inverted has 8 places, so KHradlo::kMaxInputs must not exceed 8.
    for (int i = 0; i < KHradlo::kMaxInputs; ++i) {
        m_inverted[i] = new QCheckBox(QString::number(i + 1), invertedBox);
        m_inverted[i]->setChecked(request.inverted[i] != 0);
        invertedGrid->addWidget(m_inverted[i], i / 4, i % 4);
    }
    // 55 by 100 dialog units.
    m_preview = new KPreviewFrame(QSize(96, 163),
                                  [this](QPainter& painter, const QFrame& frame) {
                                      painter.setPen(QPen(Qt::black, 1));
                                      painter.setBrush(Qt::white);
                                      PaintGatePreview(painter, Point(frame.width() / 2, frame.height() / 2),
                                                       PreviewState());
                                  },
                                  this);

    CheckId(m_functions, request.gateType);
    // Style and layout run opposite to their ids: a nonzero field selects button 0, zero selects
    // button 1. Store() and PreviewState() must use the same mapping.
    CheckId(m_styles, request.style != 0 ? 0 : 1);
    CheckId(m_layouts, request.serried != 0 ? 0 : 1);
    CheckId(m_inputCounts, request.inputCountMinusOne);

    QDialogButtonBox* buttons = MakeOkCancelButtons(*this);

    auto* left = new QVBoxLayout;
    left->addLayout(functionBox);
    left->addLayout(styleBox);
    left->addLayout(layoutBox);
    left->addLayout(countBox);
    left->addWidget(invertedBox);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addWidget(m_preview, 0, Qt::AlignTop);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addWidget(buttons);

    connect(m_functions, &QButtonGroup::idClicked, this, [this](int function) {
        if (function == KHradlo::kBuffer || function == KHradlo::kInverter)
            ChooseBufferFamily(function);
        else
            EnableInputs();
    });
    for (QButtonGroup* group : {m_styles, m_layouts, m_inputCounts})
        connect(group, &QButtonGroup::idClicked, this, [this] { EnableInputs(); });
    // A check changes nothing about what is enabled; it goes through EnableInputs() for the
    // repaint.
    for (QCheckBox* check : m_inverted)
        connect(check, &QCheckBox::clicked, this, [this] { EnableInputs(); });
    KTranslator::GetTranslator().TranslateWidgetTree(this);
}

void KDlgHr::ChooseBufferFamily(int function)
{
    CheckId(m_functions, function);
    CheckId(m_inputCounts, 0);
    for (QAbstractButton* button : m_inputCounts->buttons())
        button->setEnabled(m_inputCounts->id(button) == 0);
    // Disabling keeps the check marks, so they are back when the inputs are enabled again, and
    // Store() and the preview read them meanwhile.
    for (QCheckBox* check : m_inverted)
        check->setEnabled(false);
    m_preview->update();
}

void KDlgHr::EnableInputs()
{
    for (QAbstractButton* button : m_inputCounts->buttons())
        button->setEnabled(true);
    for (QCheckBox* check : m_inverted)
        check->setEnabled(true);
    m_preview->update();
}

void KDlgHr::Store(GateDialogRequest& request) const
{
    if (m_inputCounts->checkedId() >= 0)
        request.inputCountMinusOne = m_inputCounts->checkedId();
    // Turns the constructor's mapping round, which also normalises the field: a style of 5 selects
    // button 0 and is stored as 1.
    if (m_styles->checkedId() >= 0)
        request.style = m_styles->checkedId() == 0 ? 1 : 0;
    if (m_layouts->checkedId() >= 0)
        request.serried = m_layouts->checkedId() == 0 ? 1 : 0;
    if (m_functions->checkedId() >= 0)
        request.gateType = m_functions->checkedId();
    // A check box has no unset state to skip, so these are always written, including those beyond
    // the chosen input count.
    for (int i = 0; i < KHradlo::kMaxInputs; ++i)
        request.inverted[i] = m_inverted[i]->isChecked() ? 1 : 0;
}

GatePreviewState KDlgHr::PreviewState() const
{
    GatePreviewState state;
    state.function = m_functions->checkedId();
    state.rectangle = m_styles->checkedId() == 1;
    state.serried = m_layouts->checkedId() == 0;
    // With no count checked the id is -1, which makes the count 0, and inputMarks() then returns
    // no marks.
    state.inputCount = m_inputCounts->checkedId() + 1;
    for (int i = 0; i < KHradlo::kMaxInputs; ++i)
        state.inverted[i] = m_inverted[i]->isChecked();
    return state;
}

// These lookups return null for an id the group does not have.
QAbstractButton* KDlgHr::FunctionButton(int function) const { return m_functions->button(function); }
QAbstractButton* KDlgHr::StyleButton(int index) const { return m_styles->button(index); }
QAbstractButton* KDlgHr::LayoutButton(int index) const { return m_layouts->button(index); }
QAbstractButton* KDlgHr::InputCountButton(int countMinusOne) const { return m_inputCounts->button(countMinusOne); }
QWidget* KDlgHr::Preview() const { return m_preview; }

bool RunGateDialog(GateDialogRequest& request, QWidget* parent)
{
    return RunRequestDialog<KDlgHr>(request, parent);
}
