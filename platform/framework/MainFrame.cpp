/*
 * Runs the main window of an MDI program: it routes commands, keeps menus, toolbars, status panes
 * and titles in step with the active child, and arranges the child windows. The area's activation
 * signal reaches OnSubWindowActivated, which moves m_activeChild; the active view, the active
 * document and the command chain are derived from that pointer. Executed commands and focus
 * changes ask for an idle update, and a timer runs one regularly, so state shown in bars and
 * titles is pulled rather than pushed. LoadResources can run again later and renews the texts of
 * what was built before.
 */
#include "MainFrame.h"

#include "platform/framework/Application.h"
#include "platform/framework/ChildFrame.h"
#include "platform/framework/CommandActions.h"
#include "platform/framework/CommandIds.h"
#include "platform/framework/DocTemplate.h"
#include "platform/framework/LockKeys.h"
#include "platform/framework/ScrollView.h"
#include "platform/framework/SettingsStore.h"
#include "platform/framework/WindowSystem.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QMimeData>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>

#include <algorithm>

namespace {

// The largest saved layout that LoadBarState hands to restoreState, in bytes.
constexpr qsizetype kMaxBarState = 1024 * 1024;
const char* const kBarStateKey = "barState";

// Qt finds bars in a saved layout by object name, so changing this form makes layouts saved
// earlier lose their bars.
QString BarName(int id)
{
    return QStringLiteral("Bar%1").arg(id);
}

} // namespace

// The document's place in the chain: the framework's save, save-as and close of the active document,
// after the document's own handlers.
class MainFrame::DocumentStage : public CommandTarget {
public:
    explicit DocumentStage(const MainFrame& frame)
        : m_frame(frame)
    {
        AddCommand(cmd::kFileSave, [this] { Run([](Application& app, Document& doc) { app.SaveDocument(doc); }); });
        AddCommand(cmd::kFileSaveAs, [this] { Run([](Application& app, Document& doc) { app.SaveDocumentAs(doc); }); });
        AddCommand(cmd::kFileClose, [this] { Run([](Application& app, Document& doc) { app.CloseDocument(doc); }); });
    }

    // Without an application or an active document the stage declines, so it neither handles nor
    // enables its commands.
    bool OnCommand(int id) override { return Ready() && CommandTarget::OnCommand(id); }
    bool OnUpdateCommand(CommandUpdate& update) override { return Ready() && CommandTarget::OnUpdateCommand(update); }
    bool HasCommandHandler(int id) const override { return Ready() && CommandTarget::HasCommandHandler(id); }

private:
    bool Ready() const { return Application::Instance() && m_frame.GetActiveDocument(); }

    template <typename Action>
    void Run(Action action)
    {
        // Both are looked up when the command runs, not when it is registered, so the action meets
        // the document active at that moment.
        if (Document* document = m_frame.GetActiveDocument(); document && Application::Instance())
            action(*Application::Instance(), *document);
    }

    const MainFrame& m_frame;
};

MainFrame::MainFrame(QWidget* parent)
    : QMainWindow(parent)
    , m_mdiArea(new QMdiArea(this))
    , m_documentStage(std::make_unique<DocumentStage>(*this))
{
    // The two callbacks lead back into this frame: one fetches the state of a command from the
    // chain, the other sends the command along it.
    m_actions = new CommandActions(
        this, [this](CommandUpdate& update) { UpdateCommand(update); }, [this](int id) { SendCommand(id); });
    m_actions->SetRecentFileTexts([] {
        // Asked for at each call, so a missing application gives an empty list.
        Application* application = Application::Instance();
        return application ? application->GetRecentFiles().GetMenuTexts() : QStringList();
    });
    m_mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_mdiArea);
    setAcceptDrops(true);
    connect(m_mdiArea, &QMdiArea::subWindowActivated, this, &MainFrame::OnSubWindowActivated);

    AddCommand(cmd::kWindowNew, [this] {
        ChildFrame* child = GetActiveChild();
        Document* document = GetActiveDocument();
        // The second window comes from the template that made the active one, so it gets the same
        // kind of view and frame.
        if (child && document && child->GetTemplate())
            child->GetTemplate()->CreateNewFrame(*document);
    });
    AddUpdate(cmd::kWindowNew, [this](CommandUpdate& update) {
        // An active document implies an active child, so the child needs no test of its own.
        update.Enable(GetActiveDocument() != nullptr && GetActiveChild()->GetTemplate() != nullptr);
    });
    AddCommand(cmd::kWindowCascade, [this] { CascadeWindows(); });
    AddCommand(cmd::kWindowTileHorizontal, [this] { TileWindows(true); });
    AddCommand(cmd::kWindowTileVertical, [this] { TileWindows(false); });
    // One update serves the whole id range; the tile commands share it because their ids lie
    // between these two.
    AddUpdateRange(cmd::kWindowCascade, cmd::kWindowTileVertical,
                   [this](CommandUpdate& update) { update.Enable(!GetChildFrames().empty()); });
    AddCommand(cmd::kWindowNext, [this] { ActivateNextChild(1); });
    AddCommand(cmd::kWindowPrevious, [this] { ActivateNextChild(-1); });
    AddUpdateRange(cmd::kWindowNext, cmd::kWindowPrevious,
                   [this](CommandUpdate& update) { update.Enable(!GetChildFrames().empty()); });
    m_actions->SetWindowListTexts([this] {
        QStringList captions;
        // The captions follow the order of GetChildFrames, and the handlers below index the same
        // list, so the third caption belongs to kWindowListFirst + 2.
        for (const QPointer<ChildFrame>& frame : GetChildFrames())
            captions.append(frame->windowTitle());
        return captions;
    });
    AddCommandRange(cmd::kWindowListFirst, cmd::kWindowListLast, [this](int id) {
        const std::vector<QPointer<ChildFrame>> frames = GetChildFrames();
        const auto index = static_cast<std::size_t>(id - cmd::kWindowListFirst);
        // A window may have closed since the menu was filled; an index past the end does nothing.
        if (index < frames.size())
            m_mdiArea->setActiveSubWindow(frames[index]);
    });
    AddUpdateRange(cmd::kWindowListFirst, cmd::kWindowListLast, [this](CommandUpdate& update) {
        const std::vector<QPointer<ChildFrame>> frames = GetChildFrames();
        const auto index = static_cast<std::size_t>(update.GetId() - cmd::kWindowListFirst);
        update.Enable(index < frames.size());
        update.SetCheck(index < frames.size() && frames[index] == GetActiveChild());
    });

    // The regular run catches changes that no command or focus change announces, such as a lock
    // key pressed in another program.
    m_idleTimer = windowsystem::StartTimer(*this, kIdleIntervalMs, [this] { OnIdleUpdate(); });
    connect(qApp, &QApplication::focusChanged, this, [this] { RequestIdleUpdate(); });
}

MainFrame::~MainFrame()
{
    // The children are destroyed after this destructor; nothing they signal on the way (activation,
    // focus) may reach the half-destroyed frame.
    disconnect(qApp, nullptr, this, nullptr);
    disconnect(m_mdiArea, nullptr, this, nullptr);
    // The timers go while the frame is still whole, so none can fire into it during destruction.
    delete m_idleTimer.data();
    for (auto& [id, timer] : m_timers)
        delete timer.data();
}

void MainFrame::StartTimer(int id, int intervalMs)
{
    // An id has at most one timer; starting it again replaces the old one together with its
    // interval.
    StopTimer(id);
    m_timers[id] = windowsystem::StartTimer(*this, intervalMs, [this, id] { OnTimer(id); });
}

void MainFrame::StopTimer(int id)
{
    const auto it = m_timers.find(id);
    if (it == m_timers.end())
        return;
    delete it->second.data();
    m_timers.erase(it);
}

void MainFrame::OnTimer(int)
{
}

void MainFrame::LoadResources(const FrameResources& resources)
{
    m_resources = resources;
    // The texts must be set before the menus and titles below are made, as those are translated
    // through m_actions.
    m_actions->SetTexts(resources.commandStrings, resources.translate, resources.icon);
    m_actions->SetAccelerators(resources.accelerators);
    // The MDI frame's own keys, whatever the program's table holds.
    m_actions->SetAccelerators({Accelerator::Key(cmd::kWindowNext, QKeySequence(Qt::CTRL | Qt::Key_F6)),
                                Accelerator::Key(cmd::kWindowPrevious, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F6))});
    for (auto& [docTemplate, menus] : m_menus)
        qDeleteAll(menus);
    m_menus.clear();
    // Makes ShowMenuOf build anew even if the same template is active; otherwise it would return
    // early and leave the menu bar without the menus deleted above.
    m_menuBuilt = false;
    ShowMenuOf(GetActiveChild() ? GetActiveChild()->GetTemplate() : nullptr);
    for (auto& [id, bar] : m_bars) {
        // Only bars from AddToolBar carry a title key; bars given to RegisterBar keep the title
        // they have.
        if (auto* toolBar = qobject_cast<QToolBar*>(bar.data()); toolBar && toolBar->property("titleKey").isValid())
            toolBar->setWindowTitle(m_actions->Translate(toolBar->property("titleKey").toString()));
    }
    for (auto& [pane, label] : m_lockPanes)
        label->setProperty("lockText", m_actions->Translate(pane.textKey));
    UpdateLockPanes();
}

void MainFrame::ShowMenuOf(const DocTemplate* docTemplate)
{
    // A template without a menu counts as null, so such templates share the frame's own menu and
    // its single entry in m_menus.
    if (docTemplate && docTemplate->GetMenu().empty())
        docTemplate = nullptr;
    // The flag is needed beside the pointer, since null stands both for the frame's own menu and
    // for the state before a menu was shown.
    if (m_menuBuilt && docTemplate == m_menuShown)
        return;
    auto menus = m_menus.find(docTemplate);
    // Menus are built once for each template and then reused. A template's menu that changes
    // afterwards is not seen until LoadResources empties the cache.
    if (menus == m_menus.end()) {
        const std::vector<MenuEntry>& entries = docTemplate ? docTemplate->GetMenu() : m_resources.menu;
        menus = m_menus.emplace(docTemplate, m_actions->BuildMenus(entries, this)).first;
    }
    // Takes the menus off the bar without deleting them; they stay in m_menus for the next switch.
    menuBar()->clear();
    for (QMenu* menu : menus->second)
        menuBar()->addMenu(menu);
    m_menuShown = docTemplate;
    m_menuBuilt = true;
}

QToolBar* MainFrame::AddToolBar(const ToolBarResource& bar, Qt::ToolBarArea area)
{
    auto* toolBar = new QToolBar(m_actions->Translate(bar.titleKey), this);
    toolBar->setObjectName(BarName(bar.id));
    // Kept so that LoadResources can translate the title again.
    toolBar->setProperty("titleKey", bar.titleKey);
    m_actions->BuildToolBar(toolBar, bar.entries);
    QMainWindow::addToolBar(area, toolBar);
    m_bars[bar.id] = toolBar;
    return toolBar;
}

QToolBar* MainFrame::GetToolBar(int id) const
{
    const auto it = m_bars.find(id);
    // Null as well for a registered bar that is no toolbar and for one that has been destroyed.
    return it == m_bars.end() ? nullptr : qobject_cast<QToolBar*>(it->second.data());
}

QWidget* MainFrame::GetToolBarSlot(int slotId) const
{
    return m_actions->GetSlot(slotId);
}

void MainFrame::RegisterBar(int id, QWidget* bar)
{
    if (!bar)
        return;
    // A name the program has set is kept, since the saved layout may refer to it.
    if (bar->objectName().isEmpty())
        bar->setObjectName(BarName(id));
    m_bars[id] = bar;
}

void MainFrame::ShowBar(int id, bool show)
{
    const auto it = m_bars.find(id);
    if (it != m_bars.end() && it->second)
        it->second->setVisible(show);
}

bool MainFrame::IsBarVisible(int id) const
{
    const auto it = m_bars.find(id);
    // Asks whether the bar itself is hidden, not whether it is on screen, so a shown bar still
    // counts while the main window is minimised or not yet visible.
    return it != m_bars.end() && it->second && !it->second->isHidden();
}

void MainFrame::CreateStatusBar(const std::vector<StatusPane>& panes)
{
    QStatusBar* bar = statusBar();
    const bool locksKnown = lockkeys::IsAvailable();
    for (const StatusPane& pane : panes) {
        const bool lock = pane.kind == StatusPane::Kind::CapsLock || pane.kind == StatusPane::Kind::NumLock
            || pane.kind == StatusPane::Kind::ScrollLock;
        // No label is made, so HasPane answers false and SetPaneText has no effect for this id.
        if (lock && !locksKnown)
            continue;
        auto* label = new QLabel(bar);
        if (pane.kind == StatusPane::Kind::Message) {
            m_messagePane = label;
            // The stretch gives the message the room the other panes leave; its width field is not
            // used.
            bar->addWidget(label, 1);
        } else {
            label->setFrameShape(QFrame::StyledPanel);
            label->setFrameShadow(QFrame::Sunken);
            int width = pane.width;
            if (lock) {
                const QString text = m_actions->Translate(pane.textKey);
                label->setProperty("lockText", text);
                label->setAlignment(Qt::AlignCenter);
                // The label is empty while the key is off, so its width comes from the text it
                // will show: 30 pixels of text and an average character of 6 give 42. Without a
                // fixed width the panes would shift at each key press.
                if (width <= 0)
                    width = label->fontMetrics().horizontalAdvance(text) + 2 * label->fontMetrics().averageCharWidth();
                m_lockPanes.emplace_back(pane, label);
            }
            if (width > 0)
                label->setFixedWidth(width);
            bar->addPermanentWidget(label);
        }
        m_panes[pane.id] = label;
    }
    UpdateLockPanes();
}

void MainFrame::SetMessageText(const QString& text)
{
    if (!m_messagePane)
        return;
    m_messagePane->setText(text);
    // At once: the text may tell of work that keeps the event loop busy, such as a big drawing opening.
    if (m_messagePane->isVisible())
        m_messagePane->repaint();
}

void MainFrame::SetPaneText(int id, const QString& text)
{
    const auto it = m_panes.find(id);
    if (it != m_panes.end())
        it->second->setText(text);
}

QString MainFrame::GetPaneText(int id) const
{
    const auto it = m_panes.find(id);
    return it == m_panes.end() ? QString() : it->second->text();
}

bool MainFrame::HasPane(int id) const
{
    return m_panes.count(id) != 0;
}

void MainFrame::UpdateLockPanes()
{
    if (m_lockPanes.empty())
        return;
    // One reading serves the whole row of panes. With no answer they are left blank.
    const std::optional<LockKeyStates> states = lockkeys::Read();
    for (auto& [pane, label] : m_lockPanes) {
        bool on = false;
        if (states) {
            on = pane.kind == StatusPane::Kind::CapsLock ? states->capsLock
                : pane.kind == StatusPane::Kind::NumLock ? states->numLock
                                                         : states->scrollLock;
        }
        const QString text = on ? label->property("lockText").toString() : QString();
        // This runs at each idle update, so the label is touched only when its text differs.
        if (label->text() != text)
            label->setText(text);
    }
}

void MainFrame::AddChildFrame(ChildFrame* frame)
{
    m_mdiArea->addSubWindow(frame);
}

ChildFrame* MainFrame::GetActiveChild() const
{
    ChildFrame* child = m_activeChild.data();
    // A closed frame can exist for a while before it is deleted; from here on it counts as gone.
    return child && !child->IsClosed() ? child : nullptr;
}

ScrollView* MainFrame::GetActiveView() const
{
    ChildFrame* child = GetActiveChild();
    return child ? child->GetView() : nullptr;
}

Document* MainFrame::GetActiveDocument() const
{
    ChildFrame* child = GetActiveChild();
    return child ? child->GetDocument() : nullptr;
}

std::vector<QPointer<ChildFrame>> MainFrame::GetChildFrames(const Document* document) const
{
    std::vector<QPointer<ChildFrame>> frames;
    // Creation order is steady, unlike stacking order, so window numbers and the window list do
    // not change when another window is activated.
    for (QMdiSubWindow* window : m_mdiArea->subWindowList(QMdiArea::CreationOrder)) {
        auto* child = dynamic_cast<ChildFrame*>(window);
        // A null document selects the windows of all documents. The result holds guarded pointers
        // because callers may close windows while they walk it.
        if (child && !child->IsClosed() && (!document || child->GetDocument() == document))
            frames.emplace_back(child);
    }
    return frames;
}

bool MainFrame::ActivateDocument(const Document* document)
{
    if (!document)
        return false;
    const std::vector<QPointer<ChildFrame>> frames = GetChildFrames(document);
    if (frames.empty())
        return false;
    ChildFrame* active = GetActiveChild();
    // With several windows on the document the active one stays in front, instead of giving way to
    // the first.
    if (active && active->GetDocument() == document)
        return true;
    frames.front()->ActivateFrame();
    return true;
}

void MainFrame::OnSubWindowActivated(QMdiSubWindow* window)
{
    auto* child = dynamic_cast<ChildFrame*>(window);
    if (!child || child->IsClosed()) {
        // Focus on a bar leaves no child active in the MDI area; the last one stays ours until it
        // closes.
        if (GetActiveChild())
            return;
        child = nullptr;
    }
    ChildFrame* previous = m_activeChild.data();
    if (child == previous)
        return;
    // Changed before the views are told, so code they run already finds the new active child. The
    // old view is then deactivated before the new one is activated.
    m_activeChild = child;
    if (previous && !previous->IsClosed() && previous->GetView())
        previous->GetView()->ActivateView(false);
    if (child && child->GetView())
        child->GetView()->ActivateView(true);
    OnActiveChildChanged(child);
    UpdateFrameTitles();
    RequestIdleUpdate();
}

void MainFrame::OnChildFrameClosed(ChildFrame* frame)
{
    // Closing a window in the background leaves the active child as it is.
    if (frame != m_activeChild.data())
        return;
    // The area activates the next window itself; with none left the frame has no active child.
    QMetaObject::invokeMethod(this, [this] {
        // This runs after the closing has ended; by then the activation signal may have chosen a
        // successor.
        if (GetActiveChild())
            return;
        QMdiSubWindow* next = m_mdiArea->activeSubWindow();
        if (!next) {
            // The window activated last stands at the end, so walking backwards finds the most
            // recently used one that is still open.
            const QList<QMdiSubWindow*> history = m_mdiArea->subWindowList(QMdiArea::ActivationHistoryOrder);
            for (auto it = history.rbegin(); it != history.rend() && !next; ++it) {
                auto* child = dynamic_cast<ChildFrame*>(*it);
                if (child && !child->IsClosed())
                    next = child;
            }
        }
        // Takes the same path as the area's signal; a null window stands for no active child.
        OnSubWindowActivated(next);
    }, Qt::QueuedConnection);
}

void MainFrame::OnActiveChildChanged(ChildFrame* active)
{
    ShowMenuOf(active ? active->GetTemplate() : nullptr);
}

std::vector<CommandTarget*> MainFrame::GetCommandChain() const
{
    ChildFrame* child = GetActiveChild();
    ScrollView* view = child ? child->GetView() : nullptr;
    Document* document = child ? child->GetDocument() : nullptr;
    // From the innermost target to the outermost: the view is asked first, the application last. A
    // place is null when there is no active child or the view or document is no CommandTarget, and
    // the router receives these nulls too.
    return {dynamic_cast<CommandTarget*>(view),
            dynamic_cast<CommandTarget*>(document),
            m_documentStage.get(),
            child,
            const_cast<MainFrame*>(this),
            Application::Instance()};
}

bool MainFrame::ExecuteCommand(int id)
{
    // Goes by way of the command's action, while SendCommand hands the id straight to the chain.
    return m_actions->Trigger(id);
}

bool MainFrame::SendCommand(int id)
{
    const std::vector<CommandTarget*> chain = GetCommandChain();
    const bool handled = RouteCommand(chain, id);
    // A command can change the state of other commands, so the bars are refreshed whether it was
    // handled or not.
    RequestIdleUpdate();
    return handled;
}

void MainFrame::PostCommand(int id)
{
    // The chain is put together when the call runs, so the command goes to the window active then,
    // not to the one active now.
    QMetaObject::invokeMethod(this, [this, id] { SendCommand(id); }, Qt::QueuedConnection);
}

bool MainFrame::UpdateCommand(CommandUpdate& update)
{
    const std::vector<CommandTarget*> chain = GetCommandChain();
    return RouteUpdate(chain, update);
}

void MainFrame::OnIdleUpdate()
{
    // Cleared first, so a request made during this update queues another run, and a queued call
    // that the timer has overtaken finds nothing to do.
    m_idleRequested = false;
    m_actions->UpdateToolBars();
    UpdateLockPanes();
    UpdateFrameTitles();
}

void MainFrame::RequestIdleUpdate()
{
    // Many requests in one turn of the event loop are folded into a single queued update.
    if (m_idleRequested)
        return;
    m_idleRequested = true;
    QMetaObject::invokeMethod(this, [this] {
        // The timer may have done the update since the request was queued.
        if (m_idleRequested)
            OnIdleUpdate();
    }, Qt::QueuedConnection);
}

void MainFrame::SetFrameTitle(const QString& title)
{
    m_frameTitle = title;
    OnUpdateFrameTitle(true);
}

// True while the active child is maximised, which tells OnUpdateFrameTitle to keep away from the
// title. With the frame title "Editor" and the child "plan" the window must read "Editor -
// [plan]"; if it does not, the bare title is set and the area adds the rest.
bool MainFrame::ShowsMaximisedChildCaption()
{
    const ChildFrame* child = GetActiveChild();
    if (!child || !child->isMaximized())
        return false;
    // The MDI area adds " - [child caption]" to the frame title of a window with a maximised child; setting
    // the title again only makes it add that once more.
    if (windowTitle() != m_frameTitle + QStringLiteral(" - [") + child->windowTitle() + QLatin1Char(']'))
        SetCaption(m_frameTitle);
    return true;
}

void MainFrame::OnUpdateFrameTitle(bool addToTitle)
{
    if (ShowsMaximisedChildCaption())
        return;
    const Document* document = GetActiveDocument();
    if (addToTitle && document) {
        const QString name = document->GetTitle().isEmpty() ? Document::UntitledName() : document->GetTitle();
        // Gives "Editor - plan", or just "plan" when the frame has no title of its own.
        SetCaption(m_frameTitle.isEmpty() ? name : m_frameTitle + QLatin1String(" - ") + name);
    } else {
        SetCaption(m_frameTitle);
    }
}

void MainFrame::SetCaption(const QString& caption)
{
    // While a child is maximised the MDI area shows "caption - [child caption]" itself.
    if (windowTitle() != caption)
        setWindowTitle(caption);
}

void MainFrame::UpdateFrameTitles()
{
    // The children go first, since the frame's title is compared with the caption of a maximised
    // child.
    for (const QPointer<ChildFrame>& frame : GetChildFrames())
        frame->OnUpdateFrameTitle(true);
    OnUpdateFrameTitle(true);
}

void MainFrame::SaveBarState()
{
    SettingsStore().setValue(QLatin1String(kBarStateKey), saveState(kBarStateVersion));
}

bool MainFrame::LoadBarState()
{
    const QVariant value = SettingsStore().value(QLatin1String(kBarStateKey));
    // Another type could still be converted to bytes, so it is turned away before the conversion.
    if (value.typeId() != QMetaType::QByteArray)
        return false;
    const QByteArray state = value.toByteArray();
    // restoreState also returns false for a layout saved under another version number, so raising
    // kBarStateVersion discards old layouts.
    return state.size() <= kMaxBarState && restoreState(state, kBarStateVersion);
}

void MainFrame::TileWindows(bool horizontal)
{
    const std::vector<QPointer<ChildFrame>> frames = GetChildFrames();
    if (frames.empty())
        return;
    const QRect area = m_mdiArea->viewport()->rect();
    const int count = static_cast<int>(frames.size());
    for (int i = 0; i < count; ++i) {
        ChildFrame* frame = frames[static_cast<std::size_t>(i)];
        // A maximised or minimised window has to return to its normal state before it is given a
        // place.
        frame->showNormal();
        if (horizontal) {
            // Both edges are computed from the full height, so rounding leaves neither gap nor
            // overlap: 100 pixels for three windows give the tops 0, 33 and 66 and the heights 33,
            // 33 and 34.
            const int top = area.height() * i / count;
            frame->setGeometry(0, top, area.width(), area.height() * (i + 1) / count - top);
        } else {
            const int left = area.width() * i / count;
            frame->setGeometry(left, 0, area.width() * (i + 1) / count - left, area.height());
        }
    }
}

void MainFrame::CascadeWindows()
{
    std::vector<QPointer<ChildFrame>> frames = GetChildFrames();
    if (frames.empty())
        return;
    // The active window goes last, at the front.
    const auto active = std::find(frames.begin(), frames.end(), QPointer<ChildFrame>(GetActiveChild()));
    // The others keep their order: A B C D with B active becomes A C D B.
    if (active != frames.end())
        std::rotate(active, active + 1, frames.end());
    const QRect area = m_mdiArea->viewport()->rect();
    const int count = static_cast<int>(frames.size());
    // At least 1, because the number of places is found by dividing by it.
    const int step = std::max(1, style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, frames.front()));
    // Each window a title bar below and right of the one before, and never smaller than two thirds of
    // the area: once the next would reach beyond it the cascade starts at the top left again.
    const int width = std::max(area.width() - (count - 1) * step, area.width() * 2 / 3);
    const int height = std::max(area.height() - (count - 1) * step, area.height() * 2 / 3);
    // In an area of 900 by 600 with a step of 30, four windows measure 810 by 510 and have 4
    // places. Twelve would shrink below two thirds, so they stay at 600 by 400; the height leaves
    // 200 pixels, which gives 7 places, and the eighth window starts at the top left again.
    const int places = std::min(area.width() - width, area.height() - height) / step + 1;
    for (int i = 0; i < count; ++i) {
        ChildFrame* frame = frames[static_cast<std::size_t>(i)];
        frame->showNormal();
        const int offset = (i % places) * step;
        frame->setGeometry(offset, offset, width, height);
        // Raised in turn, so each window lies over the one before it.
        frame->raise();
    }
    // The window that was active before, or the one created last if none was.
    m_mdiArea->setActiveSubWindow(frames.back());
}

void MainFrame::ActivateNextChild(int step)
{
    const std::vector<QPointer<ChildFrame>> frames = GetChildFrames();
    if (frames.empty())
        return;
    const auto count = static_cast<int>(frames.size());
    const auto active = std::find(frames.begin(), frames.end(), QPointer<ChildFrame>(GetActiveChild()));
    // The remainder of a negative step is negative in C++, so count is added before the last
    // division: from the first of three windows, a step of -1 gives (0 - 1 + 3) % 3 = 2, the last
    // one. With no active child the first window is chosen.
    const int index = active == frames.end() ? 0 : (static_cast<int>(active - frames.begin()) + step % count + count) % count;
    m_mdiArea->setActiveSubWindow(frames[static_cast<std::size_t>(index)]);
}

void MainFrame::closeEvent(QCloseEvent* event)
{
    // The bar layout is kept even when the close is then cancelled.
    SaveBarState();
    Application* application = Application::Instance();
    if (application && !application->CloseAllForExit()) {
        // An ignored close event keeps the window open.
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

void MainFrame::dragEnterEvent(QDragEnterEvent* event)
{
    const QMimeData* data = event->mimeData();
    if (data && data->hasUrls()) {
        for (const QUrl& url : data->urls()) {
            // One local file is enough to accept the drag; dropEvent leaves out the other
            // addresses.
            if (url.isLocalFile()) {
                event->acceptProposedAction();
                return;
            }
        }
    }
    QMainWindow::dragEnterEvent(event);
}

void MainFrame::dropEvent(QDropEvent* event)
{
    const QMimeData* data = event->mimeData();
    Application* application = Application::Instance();
    if (!data || !data->hasUrls() || !application) {
        QMainWindow::dropEvent(event);
        return;
    }
    // The paths are copied now, since the event's data cannot be relied on once the drop has
    // ended.
    QStringList paths;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    }
    event->acceptProposedAction();
    activateWindow();
    // After the drop has ended: opening may ask questions in message boxes.
    QMetaObject::invokeMethod(application, [paths] {
        // The queued call is bound to the application object and dropped if that is destroyed
        // first. The files open one after another in the order of the drop.
        if (Application* app = Application::Instance())
            for (const QString& path : paths)
                app->OpenDocumentFile(path);
    }, Qt::QueuedConnection);
}
