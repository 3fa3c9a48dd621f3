/*
 * Wraps one view in an MDI window and ties the closing of that window to the document. A close
 * goes through closeEvent, which may ask about unsaved changes, and then Detach, which informs the
 * document, the template and the main frame. m_closed keeps a repeated close from doing this
 * twice, and CloseWithoutQuestion suppresses the question with a flag set only during its call of
 * close().
 */
#include "ChildFrame.h"

#include "platform/framework/Application.h"
#include "platform/framework/MainFrame.h"
#include "platform/framework/DocTemplate.h"
#include "platform/framework/ScrollView.h"
#include "platform/widgets/RulerFrame.h"

#include <QCloseEvent>
#include <QMainWindow>
#include <QMdiArea>

ChildFrame::ChildFrame(Document& document, ScrollView* view, bool withRulers, QWidget* parent)
    : QMdiSubWindow(parent)
    , m_view(view)
    , m_document(&document)
{
    setAttribute(Qt::WA_DeleteOnClose);
    if (withRulers) {
        m_rulerFrame = new RulerFrame;
        m_rulerFrame->SetView(view);
        setWidget(m_rulerFrame);
    } else {
        setWidget(view);
    }
    if (view)
        setFocusProxy(view);
}

ChildFrame::~ChildFrame() = default;

void ChildFrame::OnUpdateFrameTitle(bool addToTitle)
{
    const Document* document = GetDocument();
    if (!addToTitle || !document)
        return;
    QString caption = document->GetTitle().isEmpty() ? Document::UntitledName() : document->GetTitle();
    // Window 2 of a document titled "Plan" is captioned "Plan:2".
    if (m_windowNumber > 0)
        caption += QLatin1Char(':') + QString::number(m_windowNumber);
    if (windowTitle() != caption)
        setWindowTitle(caption);
}

void ChildFrame::ActivateFrame()
{
    if (m_alwaysMaximised)
        showMaximized();
    else
        show();
    if (QMdiArea* area = mdiArea())
        area->setActiveSubWindow(this);
}

QMainWindow* ChildFrame::GetDockHost()
{
    if (m_dockHost)
        return m_dockHost;
    QWidget* content = widget();
    // The content has to leave the frame before it gets a new parent; setWidget(nullptr) releases
    // it without deleting it.
    setWidget(nullptr);
    m_dockHost = new QMainWindow;
    // A QMainWindow is a top-level window by default; this flag lets it sit inside the frame as an
    // ordinary child.
    m_dockHost->setWindowFlags(Qt::Widget);
    if (content)
        m_dockHost->setCentralWidget(content);
    setWidget(m_dockHost);
    return m_dockHost;
}

void ChildFrame::CloseWithoutQuestion()
{
    m_noQuestion = true;
    close();
    m_noQuestion = false;
}

void ChildFrame::closeEvent(QCloseEvent* event)
{
    if (m_closed) {
        event->accept();
        return;
    }
    Document* document = GetDocument();
    // Only the last window of a document asks; closing one of several loses nothing.
    const bool last = document && m_view && document->GetViews().size() == 1 && document->GetViews().front() == m_view.data();
    if (!m_noQuestion && last) {
        Application* application = Application::Instance();
        if (!(application ? application->QuerySaveModified(*document) : document->SaveModified())) {
            event->ignore();
            return;
        }
    }
    // The base class can still refuse the close, so the frame is marked closed and detached only
    // once the event is accepted.
    QMdiSubWindow::closeEvent(event);
    if (!event->isAccepted())
        return;
    m_closed = true;
    Detach();
}

void ChildFrame::Detach()
{
    Document* document = GetDocument();
    if (!document)
        return;
    // The view leaves the document before the template and the main frame are told, so they are
    // notified after the removal.
    if (m_view)
        document->RemoveView(m_view);
    if (m_template)
        m_template->OnFrameClosed(document);
    if (Application* application = Application::Instance(); application && application->GetMainFrame())
        application->GetMainFrame()->OnChildFrameClosed(this);
}
