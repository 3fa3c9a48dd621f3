/*
 * Runs the drag of a pane's item and answers the tab bar's events for it. OnBeginDrag publishes
 * its pane in g_activeDrag and then executes the drag; the events that arrive meanwhile reach the
 * static OnTabBarDragEvent, which finds the source pane through that pointer. DecideDrop turns
 * source and tab into an action, used both for the hint while moving and for the drop itself. The
 * handler reports a drop back through m_dropped, which OnBeginDrag reads once the drag has ended.
 */
#include "editor/app/KElementsContainer.h"

#include "common/AdvancedAssert.h"
#include "common/KLogger.h"
#include "common/KTranslator.h"
#include "editor/app/KTreeCtrl.h"
#include "editor/app/drawapp.h"
#include "editor/app/mainfrm.h"
#include "editor/view/drawvw.h"
#include "platform/framework/WindowSystem.h"

#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPointer>
#include <QTabBar>

namespace {

KElementsContainer* g_activeDrag = nullptr;

} // namespace

KElementsContainer::KElementsContainer(CMainFrame& frame, bool libraryPane, QWidget* parent)
    : QWidget(parent)
    , m_frame(frame)
    , m_libraryPane(libraryPane)
{
}

QString KElementsContainer::MimeType()
{
    return QStringLiteral("application/x-norvanta-side-bar-item");
}

// Only the other pane's tab counts: the library pane over tab 1 adds and the favourites pane over
// tab 0 removes, while a pane's own tab, or -1, gives None.
KElementsContainer::DropAction KElementsContainer::DecideDrop(bool fromLibraryPane, int tabIndex)
{
    if (fromLibraryPane && tabIndex == kFavouritesTab)
        return DropAction::AddFavourite;
    if (!fromLibraryPane && tabIndex == kLibraryTab)
        return DropAction::RemoveFavourite;
    return DropAction::None;
}

KElementsContainer* KElementsContainer::GetActiveDrag()
{
    return g_activeDrag;
}

void KElementsContainer::StartSymbolTool() const
{
    // The cast yields nullptr both when no view is active and when the active one is of another
    // kind.
    if (auto* view = dynamic_cast<CDrawView*>(m_frame.GetActiveView()))
        view->StartInsertSymbol();
}

void KElementsContainer::OnBeginDrag(KTreeCtrl& tree)
{
    QTreeWidgetItem* item = tree.currentItem();
    if (!item)
        return;
    NV_ASSERT(!m_dragging && !g_activeDrag, return);
    // Kept for the status messages, which name the item during the drag and after the drop. An
    // empty text is logged, but the drag goes on.
    m_draggedText = item->text(0);
    if (m_draggedText.isEmpty())
        NV_LOG_ERROR();

    auto* drag = new QDrag(this);
    auto* data = new QMimeData;
    data->setData(MimeType(), m_draggedText.toUtf8());
    drag->setMimeData(data);
    const QRect itemRect = tree.visualItemRect(item);
    if (itemRect.isValid())
        drag->setPixmap(tree.viewport()->grab(itemRect));
    drag->setHotSpot(QPoint(0, 0));

    // Events are handled while the drag runs, and the pane may be destroyed by one of them. The
    // guarded pointer is checked before any member is touched again.
    const QPointer<KElementsContainer> self(this);
    const QPointer<QDrag> running(drag);
    m_dragging = true;
    // Cleared so that an earlier drag's drop is not taken for this one's.
    m_dropped = false;
    // Has to be set before the drag is executed, because the tab bar's events arrive during that
    // call and are refused without a source.
    g_activeDrag = this;
    windowsystem::ExecDrag(*drag, Qt::CopyAction);
    // Qt deletes an executed drag later; one that a test answered is deleted here.
    delete running.data();
    if (!self)
        return;
    g_activeDrag = nullptr;
    m_dragging = false;
    // A drag that ended without an accepted drop leaves a hint behind, which is wiped here; after
    // a drop the message about it stays.
    if (!m_dropped)
        ShowDropStatus(DropAction::None, false);
}

void KElementsContainer::ShowDropStatus(DropAction action, bool done) const
{
    const char* key = nullptr;
    if (action == DropAction::AddFavourite)
        key = done ? "ids_add_elem_fav_done" : "ids_add_elem_fav";
    else if (action == DropAction::RemoveFavourite)
        key = done ? "ids_rem_elem_fav_done" : "ids_rem_elem_fav";
    // None has no key, so it empties the status text.
    m_frame.SetStatusText(key ? KTranslator::FillFormat(Translated(key), m_draggedText) : QString());
}

bool KElementsContainer::OnTabBarDragEvent(QTabBar& tabs, QEvent* event)
{
    KElementsContainer* source = g_activeDrag;
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: {
        // Enter and move events derive from QDropEvent in Qt, so one cast serves all three cases.
        auto* drag = static_cast<QDropEvent*>(event);
        if (!source || !drag->mimeData() || !drag->mimeData()->hasFormat(MimeType()))
            return false;
        const DropAction action = DecideDrop(source->m_libraryPane, tabs.tabAt(drag->position().toPoint()));
        if (event->type() == QEvent::Drop) {
            if (action != DropAction::None) {
                source->m_dropped = true;
                // Only the direction is passed, not the item: the application works on what
                // choosing the item has already set.
                if (CDrawApp* app = CDrawApp::GetApp())
                    app->AddRemoveFavourite(action == DropAction::AddFavourite);
                else
                    NV_LOG_ERROR();
                source->ShowDropStatus(action, true);
                drag->acceptProposedAction();
            } else {
                drag->ignore();
            }
            return true;
        }
        source->ShowDropStatus(action, false);
        // The enter is always taken, or no move over the other tab would follow.
        if (event->type() == QEvent::DragEnter || action != DropAction::None)
            drag->acceptProposedAction();
        else
            drag->ignore();
        return true;
    }
    case QEvent::DragLeave:
        // A leave event carries no MIME data, so a running drag is the only thing that can be
        // tested.
        if (!source)
            return false;
        source->ShowDropStatus(DropAction::None, false);
        return true;
    default:
        return false;
    }
}
