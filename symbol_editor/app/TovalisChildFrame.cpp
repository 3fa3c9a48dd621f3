/*
 * Builds a library window around its docked tree bar and routes the library commands to one helper
 * object. The helper takes the bar by reference, so the bar is made before it, and the lists are
 * filled last, once the helper exists to receive what the trees report. Commands that need a group
 * or a symbol also register an update handler under the same id.
 */
#include "symbol_editor/app/TovalisChildFrame.h"

#include "symbol_editor/app/KElemsBar.h"
#include "symbol_editor/app/KLibraryCommands.h"
#include "symbol_editor/document/TovalisCommands.h"

#include <QMainWindow>

CChildFrame::CChildFrame(Document& document, ScrollView* view, QWidget* parent)
    : ChildFrame(document, view, true, parent)
{
    SetAlwaysMaximised(true);
    QMainWindow* host = GetDockHost();
    m_elemsBar = new KElemsBar(host);
    host->addDockWidget(Qt::LeftDockWidgetArea, m_elemsBar);
    host->resizeDocks({m_elemsBar}, {kElemsBarWidth}, Qt::Horizontal);

    using namespace tovcmd;
    m_library = std::make_unique<KLibraryCommands>(*this, *m_elemsBar);
    // Capturing this reference by reference binds the handlers to the object itself, so they
    // outlive the constructor's local name.
    KLibraryCommands& library = *m_library;
    AddCommand(kInsertGroup, [&library] { library.OnInsertGroup(); });
    AddCommand(kInsertSymbol, [&library] { library.OnInsertSymbol(); });
    AddUpdate(kInsertSymbol, [&library](CommandUpdate& update) { library.UpdateNeedsGroup(update); });
    AddCommand(kInsertIc, [&library] { library.OnInsertIc(); });
    AddUpdate(kInsertIc, [&library](CommandUpdate& update) { library.UpdateNeedsGroup(update); });
    AddCommand(kRemoveGroup, [&library] { library.OnRemoveGroup(); });
    AddUpdate(kRemoveGroup, [&library](CommandUpdate& update) { library.UpdateNeedsGroup(update); });
    AddCommand(kRemoveSymbol, [&library] { library.OnRemoveSymbol(); });
    AddUpdate(kRemoveSymbol, [&library](CommandUpdate& update) { library.UpdateRemoveSymbol(update); });
    m_elemsBar->FillLists();
}

CChildFrame::~CChildFrame()
{
    // The bar's trees report to the library commands until they go.
    delete m_elemsBar;
}

// The title is set only when it differs from the caption, and addToTitle false leaves the caption
// alone.
void CChildFrame::OnUpdateFrameTitle(bool addToTitle)
{
    const Document* document = GetDocument();
    if (addToTitle && document && windowTitle() != document->GetTitle())
        setWindowTitle(document->GetTitle());
}
