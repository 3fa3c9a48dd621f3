/*
 * Houses the IC properties dialog in a dockable bar for the left and right sides.
 */
#include "symbol_editor/app/KIcPropsBar.h"

#include "common/KTranslator.h"
#include "symbol_editor/app/KDlgIcProps.h"
#include "symbol_editor/document/TovalisCommands.h"
#include "symbol_editor/resources/TovalisResources.h"

#include <QScrollArea>

KIcPropsBar::KIcPropsBar(QWidget* parent)
    : SizingBar(tovcmd::kIcPropsBar, Translated(tovres::IcPropsBarTitleKey()), parent)
{
    setObjectName(QStringLiteral("KIcPropsBar"));
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    auto* scroll = new QScrollArea(this);
    // The dialog follows the size of the bar, and scroll bars appear only when the bar is smaller
    // than the dialog's minimum.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_dialog = new KDlgIcProps(scroll);
    scroll->setWidget(m_dialog);
    setWidget(scroll);
}
