/*
 * Sets up a drawing's child window, kept maximised and with its rulers scaled for the drawing
 * view, and builds its caption from the document's path, or from its title when there is no path.
 */
#include "editor/app/childfrm.h"

#include "editor/view/drawvw.h"
#include "platform/framework/Application.h"
#include "platform/framework/MainFrame.h"
#include "platform/widgets/RulerFrame.h"

CChildFrame::CChildFrame(Document& document, ScrollView* view, QWidget* parent)
    : ChildFrame(document, view, true, parent)
{
    SetAlwaysMaximised(true);
    if (RulerFrame* rulers = GetRulerFrame())
        rulers->SetCalibration(CDrawView::kRulerUnitsPerInch);
}

void CChildFrame::OnUpdateFrameTitle(bool addToTitle)
{
    // Comes before the early return, so the main frame's title is renewed even when this caption
    // is not.
    if (Application* application = Application::Instance(); application && application->GetMainFrame())
        application->GetMainFrame()->OnUpdateFrameTitle(true);
    const Document* document = GetDocument();
    if (!addToTitle || !document)
        return;
    QString caption = document->GetPathName().isEmpty() ? document->GetTitle() : document->GetPathName();
    // Window 2 of "plan" is shown as "plan:2"; number 0 adds nothing.
    if (GetWindowNumber() > 0)
        caption += QLatin1Char(':') + QString::number(GetWindowNumber());
    if (windowTitle() != caption)
        setWindowTitle(caption);
}
