/*
 * Fills the shared property list with one element's rows and passes edits on to that element's
 * document. The bar owns neither of the two, so Clear has to run before either is destroyed.
 */
#include "symbol_editor/app/KPropsBar.h"

#include "common/ElementProperties.h"
#include "common/KTranslator.h"
#include "common/PropertyList.h"
#include "symbol_editor/document/TovalisCommands.h"
#include "symbol_editor/document/TovalisDoc.h"
#include "symbol_editor/resources/TovalisResources.h"

#include <QVBoxLayout>

namespace {

constexpr int kListMargin = 2;

} // namespace

KPropsBar::KPropsBar(QWidget* parent)
    : SizingBar(tovcmd::kPropsBar, Translated(tovres::PropsBarTitleKey()), parent)
{
    setObjectName(QStringLiteral("KPropsBar"));
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    auto* client = new QWidget(this);
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, kListMargin, 0, kListMargin);
    m_list = new CPropertyList(client);
    layout->addWidget(m_list);
    setWidget(client);
    m_list->SetChangeHandler([this] { OnPropertyChanged(); });
}

void KPropsBar::ShowProperties(KGEAncestor& element, CTovalisDoc& owner)
{
    // The pointers are null while the list is filled, so a change reported during the filling
    // finds no owner and does not mark the document modified.
    Clear();
    FillPropertyList(element, *m_list);
    m_element = &element;
    m_owner = &owner;
}

void KPropsBar::Clear()
{
    m_element = nullptr;
    m_owner = nullptr;
    m_list->Clear();
}

void KPropsBar::OnPropertyChanged()
{
    if (!m_owner)
        return;
    m_owner->SetModifiedFlag();
    m_owner->UpdateAllViews(nullptr);
}
