/*
 * Builds the face and size boxes and keeps the font state shown beside them. ShowFont() takes the
 * state in from outside, while a user's pick or typing only calls a handler. That call carries no
 * value, so the new one is read back through GetFaceName() or GetFontSize(). ShowFont() and the
 * getters also work before Create() has made the boxes.
 */
#include "editor/app/KFontToolBar.h"

#include "common/KComboBox.h"
#include "common/KFontsCache.h"
#include "common/KLogger.h"

#include <QLayout>
#include <QLineEdit>

bool KFontToolBar::Create(QWidget* faceSlot, QWidget* sizeSlot)
{
    // Both slots are checked before anything is made, so a failed call leaves the box pointers as
    // they were.
    if (!faceSlot || !faceSlot->layout() || !sizeSlot || !sizeSlot->layout())
        return false;
    m_faceBox = new KFontNamesCombo(faceSlot);
    m_faceBox->setMaxVisibleItems(20);
    faceSlot->layout()->addWidget(m_faceBox);
    m_sizeBox = new KFontSizesCombo(sizeSlot);
    m_sizeBox->setEditable(true);
    // Typed sizes are the view's to take; the box never adds them to its list.
    m_sizeBox->setInsertPolicy(QComboBox::NoInsert);
    m_sizeBox->SetFaceBox(m_faceBox);
    sizeSlot->layout()->addWidget(m_sizeBox);
    m_faceBox->FillNames(GetFontNames());

    // Only what the user does reaches the view, never what ShowFont selects.
    QObject::connect(m_faceBox, &QComboBox::activated, m_faceBox, [this] {
        if (m_onFaceChosen)
            m_onFaceChosen();
    });
    QObject::connect(m_sizeBox, &QComboBox::activated, m_sizeBox, [this] {
        if (m_onSizeChosen)
            m_onSizeChosen(false);
    });
    // lineEdit() is null until setEditable(true) has run, so this connection must come after it.
    QObject::connect(m_sizeBox->lineEdit(), &QLineEdit::textEdited, m_sizeBox, [this] {
        if (m_onSizeChosen)
            m_onSizeChosen(true);
    });
    return true;
}

void KFontToolBar::ShowFont(int size, int bold, int italic, int underline, const QString& face, bool present)
{
    if (m_sizeBox)
        SelectFontSize(*m_sizeBox, size);
    if (m_faceBox)
        m_faceBox->SelectFace(face);
    m_bold = bold;
    if (italic > 2)
        NV_LOG(KLogger::kError, QString::number(italic));
    m_italic = italic;
    m_underline = underline;
    m_present = present;
}

QString KFontToolBar::GetFaceName() const
{
    // An index of -1 means that no entry is selected.
    if (!m_faceBox || m_faceBox->currentIndex() < 0)
        return QString();
    return m_faceBox->itemText(m_faceBox->currentIndex());
}

int KFontToolBar::GetFontSize(bool fromEditField) const
{
    if (!m_sizeBox)
        return 0;
    QString text = fromEditField && m_sizeBox->lineEdit() ? m_sizeBox->lineEdit()->text() : QString();
    if (text.isEmpty()) {
        if (m_sizeBox->currentIndex() < 0)
            return 0;
        text = m_sizeBox->itemText(m_sizeBox->currentIndex());
    }
    return FontSizeFromText(text);
}
