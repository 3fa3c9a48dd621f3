#include "symbol_editor/app/KPropsBar.h"

#include "common/KTranslator.h"
#include "symbol_editor/document/TovalisCommands.h"
#include "symbol_editor/resources/TovalisResources.h"

KPropsBar::KPropsBar(QWidget* parent)
    : SizingBar(tovcmd::kPropsBar, Translated(tovres::PropsBarTitleKey()), parent)
{
    setObjectName(QStringLiteral("KPropsBar"));
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    setWidget(new QWidget(this));
}
