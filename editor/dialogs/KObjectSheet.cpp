/*
 * Gathers up to three property pages in a tab widget and moves their values between the request
 * and the pages. The constructor loads each page it creates, and Store reads the same pages back.
 * A null page pointer means that the request did not ask for the page, and the other methods rely
 * on that.
 */
#include "editor/dialogs/KObjectSheet.h"

#include "common/DialogButtons.h"
#include "common/KTranslator.h"
#include "editor/dialogs/CDlgObjProp.h"
#include "editor/dialogs/CRectDlg.h"
#include "editor/dialogs/DialogSupport.h"
#include "editor/dialogs/KDlgObjText.h"

#include <QDialogButtonBox>
#include <QTabWidget>
#include <QVBoxLayout>

KObjectSheet::KObjectSheet(const ObjectPropertiesRequest& request, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(request.caption);
    m_tabs = new QTabWidget(this);
    m_border = new CRectDlg(m_tabs);
    m_border->Load(request.border);
    m_tabs->addTab(m_border, Translated("ids_border"));
    if (request.showFillPage) {
        m_fill = new CDlgObjProp(m_tabs);
        m_fill->Load(request.fill);
        m_tabs->addTab(m_fill, Translated("ids_filling"));
    }
    if (request.showTextPage) {
        m_text = new KDlgObjText(m_tabs);
        m_text->Load(request.text);
        m_tabs->addTab(m_text, QStringLiteral("Text"));
    }

    QDialogButtonBox* buttons = MakeOkCancelButtons(*this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addWidget(buttons);
}

void KObjectSheet::Store(ObjectPropertiesRequest& request) const
{
    m_border->Store(request.border);
    // A page that was not shown leaves its part of the request as it was.
    if (m_fill)
        m_fill->Store(request.fill);
    if (m_text)
        request.text = m_text->GetText();
}

void KObjectSheet::accept()
{
    // The border page is checked first, and the fill page only if that passes. Returning without
    // calling the base method keeps the dialog open with the entered values; the text page has no
    // check.
    if (!m_border->Validate() || (m_fill && !m_fill->Validate()))
        return;
    QDialog::accept();
}

bool RunObjectSheet(ObjectPropertiesRequest& request, QWidget* parent)
{
    return RunRequestDialog<KObjectSheet>(request, parent);
}
