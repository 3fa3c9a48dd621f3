/*
 * Builds the pages of the document properties dialog and carries the user's changes back. Each
 * page copies the values into its widgets when constructed and writes them out again only in
 * Store. KDocumentPropertiesSheet::Run creates the pages, shows them in one modal sheet and calls
 * Store on each only after the dialog is accepted, so cancelling leaves the caller's values as
 * they were. The constructor and Store of a page mirror each other, and a new property has to be
 * added to both.
 */
#include "editor/app/DocumentPages.h"

#include "common/KTranslator.h"
#include "editor/app/FontPage.h"
#include "editor/app/PageControls.h"
#include "common/ValueText.h"
#include "platform/framework/MessageBox.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Margins are corrections and may be negative, so this limit is used with both signs: -100 to 100.
constexpr int kMarginLimit = 100;
// Applies to each direction separately, so a drawing can spread over at most 9 x 9 = 81 sheets.
constexpr int kMaxPages = 9;
constexpr int kMinPrintScale = 30;
constexpr int kMaxPrintScale = 300;
// Only the usual upper end: CContentsPage raises it when the document already holds a larger
// raster.
constexpr double kMaxRaster = 10.0;

} // namespace

// Fills the widgets first and arranges them afterwards. The values are only read here, and no
// reference to them is kept.
CPrintPage::CPrintPage(const DocumentProperties& values) : PropertyPage(QStringLiteral("ids_opt_document::ids_dlg_page"))
{
    m_portrait = new QRadioButton(Translated("ids_dlg_page_ori_port"));
    m_landscape = new QRadioButton(Translated("ids_dlg_page_ori_land"));
    (values.landscape ? m_landscape : m_portrait)->setChecked(true);
    m_pagesAcross = PageSpinBox(1, kMaxPages, values.pagesAcross);
    m_pagesDown = PageSpinBox(1, kMaxPages, values.pagesDown);
    m_scale = PageSpinBox(kMinPrintScale, kMaxPrintScale, values.printScale);
    m_scale->setSuffix(QStringLiteral(" %"));
    m_frame = PageCheckBox("ids_dlg_frame", values.printFrame);
    m_titleBlock = PageCheckBox("ids_dlg_title_block", values.printTitleBlock);
    m_marginLeft = PageSpinBox(-kMarginLimit, kMarginLimit, values.marginLeft);
    m_marginRight = PageSpinBox(-kMarginLimit, kMarginLimit, values.marginRight);
    m_marginBottom = PageSpinBox(-kMarginLimit, kMarginLimit, values.marginBottom);
    m_marginTop = PageSpinBox(-kMarginLimit, kMarginLimit, values.marginTop);

    auto* orientation = new QVBoxLayout;
    orientation->addWidget(m_portrait);
    orientation->addWidget(m_landscape);
    auto* sheets = new QFormLayout;
    sheets->addRow(Translated("ids_dlg_sheets_across"), m_pagesAcross);
    sheets->addRow(Translated("ids_dlg_sheets_down"), m_pagesDown);
    auto* print = new QFormLayout;
    print->addRow(Translated("ids_dlg_zoom"), m_scale);
    print->addRow(m_frame);
    print->addRow(m_titleBlock);
    auto* margins = new QFormLayout;
    margins->addRow(Translated("ids_dlg_page_left"), m_marginLeft);
    margins->addRow(Translated("ids_dlg_page_right"), m_marginRight);
    margins->addRow(Translated("ids_dlg_page_botom"), m_marginBottom);
    margins->addRow(Translated("ids_dlg_page_top"), m_marginTop);
    auto* top = new QHBoxLayout;
    top->addWidget(PageGroup("ids_dlg_page_ori", orientation));
    top->addWidget(PageGroup("ids_dlg_sheets", sheets));
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(PageGroup("ids_dlg_print", print));
    bottom->addWidget(PageGroup("ids_dlg_size_corr", margins));
    // This layout is installed on the page, so the groups added through it become the page's
    // children and are deleted with it.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(bottom);
    // The stretch takes the spare height when another page makes the sheet taller, so the groups
    // stay together at the top.
    layout->addStretch();
}

void CPrintPage::Store(DocumentProperties& values) const
{
    // The two radio buttons share a parent, where Qt lets only one be checked at a time, so
    // looking at one of them is enough.
    values.landscape = m_landscape->isChecked();
    values.pagesAcross = m_pagesAcross->value();
    values.pagesDown = m_pagesDown->value();
    values.printScale = m_scale->value();
    values.printFrame = m_frame->isChecked();
    values.printTitleBlock = m_titleBlock->isChecked();
    values.marginLeft = m_marginLeft->value();
    values.marginRight = m_marginRight->value();
    values.marginBottom = m_marginBottom->value();
    values.marginTop = m_marginTop->value();
}

CContentsPage::CContentsPage(const DocumentProperties& values)
    : PropertyPage(QStringLiteral("ids_opt_document::ids_dlg_contents"))
{
    // The document keeps the raster as text. String2Double reads it independently of the locale
    // and gives 0 for text that is no number.
    const double raster = String2Double(values.rasterText);
    m_raster = new QDoubleSpinBox;
    m_raster->setDecimals(1);
    m_raster->setSingleStep(0.1);
    // A drawing made with a coarser raster keeps it; 0 is no raster.
    m_raster->setRange(0.1, std::max(kMaxRaster, raster));
    // Set after the decimals and the range, because a spin box fits a value to the limits it has
    // at that moment. With a raster of 25 the range already reaches max(10, 25) = 25, so 25 is not
    // cut to 10.
    m_raster->setValue(raster);
    m_showTypes = PageCheckBox("ids_dlg_show_types", values.showTypes);
    m_showValues = PageCheckBox("ids_dlg_show_values", values.showValues);

    auto* symbols = new QVBoxLayout;
    symbols->addWidget(m_showTypes);
    symbols->addWidget(m_showValues);
    auto* control = new QFormLayout;
    control->addRow(Translated("ids_dlg_raster"), m_raster);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageGroup("ids_dlg_symbols", symbols));
    layout->addWidget(PageGroup("ids_dlg_control", control));
    layout->addStretch();
}

void CContentsPage::Store(DocumentProperties& values) const
{
    // An untouched raster gives its own text back, so that OK changes nothing.
    const QString text = Double2String(m_raster->value());
    // Numbers are compared, not texts: for a stored "2.50" the box gives "2.5", both read as 2.5,
    // and the document keeps its own spelling.
    if (String2Double(values.rasterText) != String2Double(text))
        values.rasterText = text;
    values.showTypes = m_showTypes->isChecked();
    values.showValues = m_showValues->isChecked();
}

namespace {

// The summary's one-line texts, in the order of CSummPage::m_lines, with their labels.
struct SummaryLine {
    // The text key of the label, translated when the row is built.
    const char* label;
    // A pointer to member, so that the constructor and Store can use one table to reach the same
    // field of whichever summary they are given.
    QString KSummInfo::*field;
};
// The loops below run to m_lines.size() and index this table, so the two sizes must match. The row
// numbers in CSummPage's constructor are positions here as well: moving an entry keeps its label
// and field together but changes its place in the form.
const SummaryLine kSummaryLines[9] = {
    {"ids_dlg_author", &KSummInfo::m_author},     {"ids_dlg_keywords", &KSummInfo::m_keywords},
    {"ids_dlg_subject", &KSummInfo::m_subject},   {"ids_dlg_model", &KSummInfo::m_model},
    {"ids_dlg_title", &KSummInfo::m_title},       {"ids_dlg_revision", &KSummInfo::m_revision},
    {"ids_dlg_date", &KSummInfo::m_date},         {"ids_dlg_index", &KSummInfo::m_index},
    {"ids_dlg_sheet", &KSummInfo::m_sheet},
};

} // namespace

CSummPage::CSummPage(const DocumentProperties& values) : PropertyPage(QStringLiteral("ids_opt_document::ids_dlg_summary"))
{
    // All edits must exist before the first row is added, since the form takes them out of m_lines
    // in a different order.
    for (size_t i = 0; i < m_lines.size(); ++i)
        m_lines[i] = new QLineEdit(values.summary.*kSummaryLines[i].field);
    m_description = new QPlainTextEdit(values.summary.m_description);
    // Limits the box to about four lines of its own font: at a line height of 16 pixels it grows
    // to at most 64, frame included.
    m_description->setMaximumHeight(m_description->fontMetrics().height() * 4);
    auto* form = new QFormLayout(this);
    // Top to bottom as people fill a title block: author, keywords, description, title, subject, model,
    // revision, index, date, sheet.
    const auto row = [&](size_t line) { form->addRow(Translated(kSummaryLines[line].label), m_lines[line]); };
    // Each index from 0 to 8 has to appear exactly once. An edit left out would have no parent, so
    // it would neither be shown nor be deleted with the page, though Store would still read it.
    row(0);
    row(1);
    form->addRow(Translated("ids_dlg_desc"), m_description);
    row(4);
    row(2);
    row(3);
    row(5);
    row(7);
    row(6);
    row(8);
}

void CSummPage::Store(DocumentProperties& values) const
{
    // Writes every field back, changed or not, through the same table that filled the edits.
    for (size_t i = 0; i < m_lines.size(); ++i)
        values.summary.*kSummaryLines[i].field = m_lines[i]->text();
    // Line breaks come back as "\n", even if the description was loaded with "\r\n".
    values.summary.m_description = m_description->toPlainText();
}

// Returns true only when the values have been written. Each call adds four pages to m_sheet, so an
// object is meant for one Run.
bool KDocumentPropertiesSheet::Run(DocumentProperties& values)
{
    // The concrete pointers are kept because Store is called on them after the dialog has closed.
    // The pages must therefore live until then, which they can since m_sheet is a member and
    // outlasts the modal loop.
    auto* print = new CPrintPage(values);
    auto* fonts = new CFontPage(values);
    auto* contents = new CContentsPage(values);
    auto* summary = new CSummPage(values);
    m_sheet.AddPage(print);
    m_sheet.AddPage(fonts);
    m_sheet.AddPage(contents);
    m_sheet.AddPage(summary);
    // Chosen after the pages are added, so that the start page is already in the sheet.
    m_sheet.SetActivePage(m_startPage);
    if (RunModalDialog(m_sheet) != QDialog::Accepted)
        return false;
    // All pages write into the same object, one after another, so each should touch only the
    // properties it shows; otherwise a later page could overwrite an earlier one's changes.
    print->Store(values);
    fonts->Store(values);
    contents->Store(values);
    summary->Store(values);
    return true;
}
