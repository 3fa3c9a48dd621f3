/*
 * Lets the user edit the drawing's fonts, one editor for each, under a shared preview. Each editor
 * reports a change through its callback, and CFontPage::OnFontChanged then reads all the editors
 * back into m_fonts, the page's working copy. Paint draws from that copy and Store hands it over,
 * so neither looks at the widgets. The same index means the same font in the group titles, the
 * editors, m_fonts and the preview's samples.
 */
#include "editor/app/FontPage.h"

#include "common/KComboBox.h"
#include "common/KFontsCache.h"
#include "common/KLogger.h"
#include "common/KTranslator.h"
#include "platform/gdi/DcStateSaver.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/geometry/Geometry.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kPreviewWidth = 380;
constexpr int kPreviewHeight = 210;
// The order is that of the collection: 0 letterings, 1 texts, 2 types, 3 values, 4 title block.
// Paint picks its fonts by these numbers, so a reordering here has to be made there too.
const char* const kGroupKeys[KFontCollection::kCount] = {"ids_dlg_font_letterings", "ids_dlg_font_texts",
                                                          "ids_dlg_font_types", "ids_dlg_font_values",
                                                          "ids_dlg_font_title_block"};

QPushButton* Toggle(const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setCheckable(true);
    button->setFixedWidth(button->fontMetrics().horizontalAdvance(QStringLiteral("WW")) + 8);
    return button;
}

} // namespace

KDlgFont::KDlgFont(std::function<void()> changed, QWidget* parent) : QWidget(parent), m_changed(std::move(changed))
{
    m_face = new QComboBox(this);
    QStringList faces = GetFontNames();
    faces.sort(Qt::CaseInsensitive);
    // The name is stored as item data besides being shown, because SetFont and GetFont work with
    // the data; the shown text can carry an addition.
    for (const QString& face : faces)
        m_face->addItem(face, face);
    m_size = new QComboBox(this);
    m_size->setEditable(true);
    // The item data is the size in twentieths of a point: 12 points are kept as 240.
    for (int points : KFontSizesCombo::kScalableSizes)
        m_size->addItem(QString::number(points), points * 20);
    m_bold = Toggle(QStringLiteral("B"), this);
    m_italic = Toggle(QStringLiteral("I"), this);
    m_underline = Toggle(QStringLiteral("U"), this);

    // The signals are connected after both lists have been filled, so filling them calls nobody.
    // Later changes made by SetFont are held back by m_showing.
    const auto notify = [this] {
        if (!m_showing && m_changed)
            m_changed();
    };
    connect(m_face, &QComboBox::currentIndexChanged, this, notify);
    connect(m_size, &QComboBox::currentIndexChanged, this, notify);
    // A typed size need not change the index, so the text is watched as well. A pick from the list
    // may therefore notify twice, which only makes the page read its editors again.
    connect(m_size, &QComboBox::editTextChanged, this, notify);
    for (QPushButton* toggle : {m_bold, m_italic, m_underline})
        connect(toggle, &QPushButton::toggled, this, notify);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_face, 1);
    layout->addWidget(m_size);
    layout->addWidget(m_bold);
    layout->addWidget(m_italic);
    layout->addWidget(m_underline);
}

void KDlgFont::SetFont(const EFont& font)
{
    // Each setter below can emit a signal, and the page would then read back a half-shown font.
    // During the page's constructor it would even reach editors that do not exist yet.
    m_showing = true;
    int face = -1;
    for (int i = 0; i < m_face->count() && face < 0; ++i) {
        if (m_face->itemData(i).toString().compare(font.m_faceName, Qt::CaseInsensitive) == 0)
            face = i;
    }
    // The addition goes into the text only and the data keeps the plain name. GetFont thus returns
    // the real face, and a second SetFont with this face finds the item instead of adding another.
    if (face < 0 && !font.m_faceName.isEmpty()) {
        m_face->addItem(KTranslator::FillFormat(Translated("ids_font_not_installed"), font.m_faceName), font.m_faceName);
        face = m_face->count() - 1;
    }
    // An empty face name that matches no item leaves -1 here, which clears the selection and makes
    // GetFont fail until a face is picked.
    m_face->setCurrentIndex(face);
    SelectFontSize(*m_size, font.m_size);
    m_bold->setChecked(font.m_bold);
    m_italic->setChecked(font.m_italic);
    m_underline->setChecked(font.m_underline);
    m_showing = false;
}

bool KDlgFont::GetFont(EFont& font) const
{
    // All checks come before the first assignment; that is what leaves the caller's font untouched
    // on failure.
    if (m_face->currentIndex() < 0)
        return false;
    const QString size = m_size->currentText();
    if (size.isEmpty() || !IsValidFontSize(size))
        return false;
    font.m_faceName = m_face->currentData().toString();
    font.m_size = FontSizeFromText(size);
    font.m_italic = m_italic->isChecked();
    font.m_bold = m_bold->isChecked();
    font.m_underline = m_underline->isChecked();
    return true;
}

CFontPage::CFontPage(const DocumentProperties& values)
    : PropertyPage(QStringLiteral("ids_opt_document::ids_dlg_fonts"))
    , m_fonts(values.fonts)
    , m_letteringSample(Translated("ids_lettering"))
    , m_titleBlockSample(Translated("ids_title_block"))
{
    m_preview = new KCanvas(this);
    m_preview->setMinimumSize(kPreviewWidth, kPreviewHeight);
    m_preview->SetPainter(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_preview);
    for (size_t i = 0; i < m_editors.size(); ++i) {
        auto* group = new QGroupBox(Translated(kGroupKeys[i]), this);
        m_editors[i] = new KDlgFont([this] { OnFontChanged(); }, group);
        auto* inside = new QVBoxLayout(group);
        inside->addWidget(m_editors[i]);
        layout->addWidget(group);
        // SetFont sends no notification, so m_valid keeps its initial true until the user first
        // changes something.
        m_editors[i]->SetFont(m_fonts[i]);
    }
    layout->addStretch();
}

void CFontPage::OnFontChanged()
{
    m_valid = true;
    // The loop does not stop at an unusable editor, since the fonts and flags of the later ones
    // must be brought up to date too. An unusable editor leaves its entry in m_fonts at the last
    // usable value.
    for (size_t i = 0; i < m_editors.size(); ++i) {
        const bool usable = m_editors[i]->GetFont(m_fonts[i]);
        if (!usable && !m_invalid[i])
            KLogger::Log(KLogger::kError, QString(), "FontPage", __LINE__, KLogger::GetProductVersion());
        m_invalid[i] = !usable;
        m_valid = m_valid && usable;
    }
    if (m_valid)
        m_preview->update();
}

void CFontPage::Store(DocumentProperties& values) const
{
    values.fonts = m_fonts;
}

void CFontPage::Paint(DeviceContext* dc, const Rect& rect)
{
    const DcStateSaver saved(*dc);
    dc->DrawRectangle(rect);
    dc->SetBackgroundMode(BackgroundMode::Transparent);
    // Each sample names its font by index and its place as an offset from the rectangle's top left
    // corner.
    const struct {
        int font;
        Point at;
        QString text;
    } samples[] = {
        {0, {20, 20}, m_letteringSample},   {1, {20, 100}, QStringLiteral("text")},
        {2, {200, 80}, QStringLiteral("R10")}, {3, {200, 100}, QStringLiteral("150k")},
        {4, {20, 180}, m_titleBlockSample},
    };
    for (const auto& sample : samples) {
        Font font = m_fonts[size_t(sample.font)].GetLogFont();
        // Heights are scaled by 100/254 for the preview: 508 becomes 200.
        font.height = MulDiv(font.height, 100, 254);
        const Font previous = dc->SelectFont(font);
        // The box has no width or height and only marks where the text starts; NoClip lets the
        // text run beyond it.
        Rect box(rect.left + sample.at.x, rect.top + sample.at.y, rect.left + sample.at.x, rect.top + sample.at.y);
        dc->DrawTextBox(sample.text, box, TextBox::NoClip | TextBox::ExpandTabs);
        dc->SelectFont(previous);
    }
    const Point origin(rect.left, rect.top);
    // A small upright symbol beside the type and value samples: a lead from 70 to 82, a body 6
    // wide and 26 high, and a lead from 108 to 120, all centred on x = 180.
    dc->MoveTo(origin + Point(180, 70));
    dc->LineTo(origin + Point(180, 82));
    // The first corner is repeated at the end because a polyline does not close itself.
    const Point outline[] = {origin + Point(177, 82), origin + Point(183, 82), origin + Point(183, 108),
                             origin + Point(177, 108), origin + Point(177, 82)};
    dc->DrawPolyline(outline);
    dc->MoveTo(origin + Point(180, 108));
    dc->LineTo(origin + Point(180, 120));
}
