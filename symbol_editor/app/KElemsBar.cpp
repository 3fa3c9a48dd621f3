#include "symbol_editor/app/KElemsBar.h"

#include "common/KTranslator.h"
#include "symbol_editor/resources/TovalisResources.h"

KElemsBar::KElemsBar(QWidget* parent)
    : QDockWidget(Translated(tovres::ElemsBarTitleKey()), parent)
{
    setObjectName(QStringLiteral("KElemsBar"));
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    setWidget(new QWidget(this));
}
