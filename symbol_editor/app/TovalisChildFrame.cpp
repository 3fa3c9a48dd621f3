#include "symbol_editor/app/TovalisChildFrame.h"

#include "symbol_editor/app/KElemsBar.h"

#include <QMainWindow>

CChildFrame::CChildFrame(Document& document, ScrollView* view, QWidget* parent)
    : ChildFrame(document, view, true, parent)
{
    SetAlwaysMaximised(true);
    QMainWindow* host = GetDockHost();
    m_elemsBar = new KElemsBar(host);
    host->addDockWidget(Qt::LeftDockWidgetArea, m_elemsBar);
    host->resizeDocks({m_elemsBar}, {kElemsBarWidth}, Qt::Horizontal);
}

void CChildFrame::OnUpdateFrameTitle(bool addToTitle)
{
    const Document* document = GetDocument();
    if (addToTitle && document && windowTitle() != document->GetTitle())
        setWindowTitle(document->GetTitle());
}
