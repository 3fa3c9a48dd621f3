#include "symbol_editor/app/KIcPropsBar.h"

#include "common/KTranslator.h"
#include "symbol_editor/document/TovalisCommands.h"
#include "symbol_editor/resources/TovalisResources.h"

KIcPropsBar::KIcPropsBar(QWidget* parent)
    : SizingBar(tovcmd::kIcPropsBar, Translated(tovres::IcPropsBarTitleKey()), parent)
    , m_dialog(new QWidget(this))
{
    setObjectName(QStringLiteral("KIcPropsBar"));
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    m_dialog->setObjectName(QStringLiteral("KIcPropsDlg"));
    setWidget(m_dialog);
}
