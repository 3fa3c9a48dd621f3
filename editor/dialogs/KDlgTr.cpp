/*
 * Edits the loop counts of two windings and the core type of a transformer while drawing the
 * result. The spin boxes hold the counts, and m_preview holds a transformer that follows them: a
 * changed box or a clicked core button leads to TakeValues, which copies all counts and asks for a
 * repaint. Store writes the result back to the request, taking the counts from the boxes and the
 * core type from m_preview.
 */
#include "editor/dialogs/KDlgTr.h"

#include "common/DialogButtons.h"
#include "common/KTranslator.h"
#include "editor/dialogs/DialogSupport.h"
#include "platform/gdi/PainterDc.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

std::array<QSpinBox*, KWinding::kSections> CountBoxes(const char* name, const std::array<int, 6>& counts,
                                                      QWidget* parent)
{
    std::array<QSpinBox*, KWinding::kSections> boxes{};
    for (int i = 0; i < KWinding::kSections; ++i) {
        boxes[i] = new QSpinBox(parent);
        boxes[i]->setObjectName(QLatin1String(name) + QString::number(i + 1));
        // The range must be set before the value, because a spin box forces a value into its
        // current range, which is 0 to 99 at first. A count from the request outside 0..kMaxLoops
        // is likewise pulled to the nearer limit.
        boxes[i]->setRange(0, KWinding::kMaxLoops);
        boxes[i]->setValue(counts[i]);
    }
    return boxes;
}

} // namespace

KDlgTr::KDlgTr(const TransformerDialogRequest& request, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("transformerDialog"));
    setWindowTitle(QStringLiteral("ids_dlg_trafo"));
    m_primary = CountBoxes("primary", request.primary, this);
    m_secondary = CountBoxes("secondary", request.secondary, this);

    auto* counts = new QGridLayout;
    counts->addWidget(new QLabel(QStringLiteral("ids_dlg_number_loops_primary"), this), 0, 0, 1, 6);
    counts->addWidget(new QLabel(QStringLiteral("ids_dlg_number_loops_secondary"), this), 2, 0, 1, 6);
    // Rows 0 and 2 hold the captions across six columns; the boxes of section i go below them in
    // column i of rows 1 and 3.
    for (int i = 0; i < KWinding::kSections; ++i) {
        counts->addWidget(m_primary[i], 1, i);
        counts->addWidget(m_secondary[i], 3, i);
    }

    auto* coreBox = new QGroupBox(QStringLiteral("ids_dlg_core"), this);
    auto* coreLayout = new QVBoxLayout(coreBox);
    m_cores = new QButtonGroup(coreBox);
    // The order must follow the core type constants, since a text is found by type minus
    // kCoreNone. A new core type needs its text at the matching place.
    const char* coreTexts[] = {"ids_dlg_core_no", "ids_dlg_line_solid", "ids_dlg_line_double", "ids_dlg_line_dash"};
    for (int type = KTrafo::kCoreNone; type <= KTrafo::kCoreDashed; ++type) {
        auto* radio = new QRadioButton(QLatin1String(coreTexts[type - KTrafo::kCoreNone]), coreBox);
        // The button's id is the core type itself, so button(coreType) finds it and idClicked
        // delivers the type without a lookup.
        m_cores->addButton(radio, type);
        coreLayout->addWidget(radio);
    }
    // A core type without a button leaves all of them unchecked. The value still goes into
    // m_preview below, so Store returns it unchanged unless the user picks another.
    if (QAbstractButton* current = m_cores->button(request.coreType))
        current->setChecked(true);

    // 27 by 82 mm at 96 pixels an inch, the transformer in 0.1 mm about its centre.
    m_previewFrame = new KPreviewFrame(QSize(102, 310),
                                       [this](QPainter& painter, const QFrame& frame) {
                                           PainterDc dc(painter, frame);
                                           dc.SetMapMode(MapMode::Anisotropic);
                                           // 254 units of 0.1 mm are one inch and map to one inch
                                           // of device pixels. At 96 dpi, 254 units cover 96
                                           // pixels, so the frame's 102 pixels show about 270
                                           // units, or 27 mm.
                                           dc.SetWindowExtent(Size(254, 254));
                                           dc.SetViewportExtent(Size(dc.Caps().dpiX, dc.Caps().dpiY));
                                           dc.SetViewportOrigin(Point(frame.width() / 2, frame.height() / 2));
                                           // Recomputed on each paint, as the constructor sets the
                                           // core type only after TakeValues has updated the
                                           // extents.
                                           m_preview.UpdateExtents();
                                           m_preview.Render(&dc, false);
                                       },
                                       this);
    // This must come after the frame is created, because TakeValues calls update() on it.
    TakeValues();
    m_preview.m_coreType = request.coreType;

    QDialogButtonBox* buttons = MakeOkCancelButtons(*this);

    auto* left = new QVBoxLayout;
    left->addLayout(counts);
    left->addWidget(coreBox);
    left->addStretch(1);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addWidget(m_previewFrame);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addWidget(buttons);

    // Connected only after the boxes are filled, so setting the starting values does not call
    // TakeValues while the frame pointer is still null.
    for (QSpinBox* box : m_primary)
        connect(box, &QSpinBox::valueChanged, this, [this] { TakeValues(); });
    for (QSpinBox* box : m_secondary)
        connect(box, &QSpinBox::valueChanged, this, [this] { TakeValues(); });
    // idClicked comes from user clicks and not from setChecked, which is why the constructor sets
    // the first core type in m_preview itself.
    connect(m_cores, &QButtonGroup::idClicked, this, [this](int type) {
        m_preview.m_coreType = type;
        TakeValues();
    });
    // Runs last, when all captions and buttons already hang below the dialog, so that the "ids_"
    // texts set above are reached.
    KTranslator::GetTranslator().TranslateWidgetTree(this);
}

void KDlgTr::TakeValues()
{
    for (int i = 0; i < KWinding::kSections; ++i) {
        m_preview.m_primary.counts[i] = m_primary[i]->value();
        m_preview.m_secondary.counts[i] = m_secondary[i]->value();
    }
    m_preview.UpdateExtents();
    m_previewFrame->update();
}

void KDlgTr::Store(TransformerDialogRequest& request) const
{
    for (int i = 0; i < KWinding::kSections; ++i) {
        request.primary[i] = m_primary[i]->value();
        request.secondary[i] = m_secondary[i]->value();
    }
    request.coreType = m_preview.m_coreType;
}

QAbstractButton* KDlgTr::CoreButton(int coreType) const { return m_cores->button(coreType); }

bool RunTransformerDialog(TransformerDialogRequest& request, QWidget* parent)
{
    return RunRequestDialog<KDlgTr>(request, parent);
}
