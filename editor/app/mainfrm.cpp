/*
 * Builds the main window's toolbars, side bar and status panes and links their boxes to the active
 * drawing view. A choice in the zoom or font box goes to whichever CDrawView is active at that
 * moment, and views find the frame through the link the constructor sets. m_shownZoom remembers
 * the zoom even when the list has no entry for it, so stepping in and out starts from the true
 * value. Two timers drive autosave and scrolling at the window's edge. Changes to the side bar go
 * into the editor settings as they happen.
 */
#include "editor/app/mainfrm.h"

#include "common/KLogger.h"
#include "common/KTranslator.h"
#include "editor/app/KAllDocuments.h"
#include "editor/app/KElemsView.h"
#include "editor/app/KFavView.h"
#include "editor/app/KFontToolBar.h"
#include "editor/document/EditorCommands.h"
#include "editor/document/EditorSettings.h"
#include "editor/document/drawdoc.h"
#include "editor/resources/EditorResources.h"
#include "editor/view/drawvw.h"
#include "platform/framework/ChildFrame.h"
#include "platform/framework/CommandActions.h"
#include "platform/framework/MessageBox.h"
#include "platform/framework/WindowSystem.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QDockWidget>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLayout>
#include <QMenu>
#include <QPalette>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QUrl>

#include <algorithm>

using namespace editorcmd;

namespace {

// The order must stay ascending, because GetEntryAbove and GetEntryBelow take the first match. The
// leading space makes each number three characters wide, so that SetZoom's search by prefix does
// not take "100%" for 10.
const char* const kZoomEntries[] = {" 10%", " 25%", " 35%", " 50%", " 75%", "100%", "150%", "200%", "300%", "500%"};
constexpr int kInitialZoomEntry = 1;

} // namespace

CMainFrame::CMainFrame()
{
    CDrawView::SetMainFrameLink(this);
}

// Clears the link only if it is still this frame's, so a frame that has set its own link since
// keeps it.
CMainFrame::~CMainFrame()
{
    if (CDrawView::GetMainFrameLink() == this)
        CDrawView::SetMainFrameLink(nullptr);
}

// Stops with false at the first bar or box that cannot be made, and the application then gives up
// the start. The zoom and font boxes go into slots of their toolbars, so each toolbar comes first.
// The timers start last, when the parts they work with exist.
bool CMainFrame::Create()
{
    LoadResources(editorres::FrameResourceTables());

    CreateStatusBar(editorres::StatusPanes());
    SetPaneText(kPanePosition, QString());
    statusBar()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(statusBar(), &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // createPopupMenu gives the menu away, so it is set to delete itself on closing. popup
        // returns at once, which rules out a menu on the stack.
        if (QMenu* menu = createPopupMenu()) {
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->popup(statusBar()->mapToGlobal(at));
        }
    });

    QToolBar* mainBar = AddToolBar(editorres::MainToolBar());
    if (!mainBar || !CreateZoomBox())
        return false;
    // Each bar starts on a row of its own, except the font toolbar, which shares the graphics row.
    addToolBarBreak(Qt::TopToolBarArea);
    QToolBar* graphicsBar = AddToolBar(editorres::GraphicsToolBar());
    if (!graphicsBar)
        return false;
    CreateSideBar();
    QToolBar* fontBar = AddToolBar(editorres::FontToolBar());
    if (!fontBar || !CreateFontToolBar())
        return false;
    for (QToolBar* bar : {mainBar, graphicsBar, fontBar})
        bar->setAllowedAreas(Qt::AllToolBarAreas);

    AddBarToggle(kViewToolbarMain, kMainToolBar);
    AddBarToggle(kViewToolbarGraphics, kGraphicsToolBar);
    AddBarToggle(kViewToolbarFont, kFontToolBar);
    AddBarToggle(kViewSidebar, kSideBar);

    AddCommand(kHelpIndex, [this] { OnHelpIndex(); });

    StartTimer(kAutoScrollTimer, kAutoScrollIntervalMs);
    StartTimer(kAutoSaveTimer, kAutoSaveIntervalMs);
    return true;
}

bool CMainFrame::CreateZoomBox()
{
    QWidget* slot = GetToolBarSlot(kZoomBox);
    if (!slot || !slot->layout())
        return false;
    QStringList entries;
    for (const char* entry : kZoomEntries)
        entries.append(QString::fromLatin1(entry));
    m_zoomBox = new ZoomBox(entries, slot);
    m_zoomBox->setCurrentIndex(kInitialZoomEntry);
    // Takes the value of the entry just selected, " 25%", so stepping works before a view has
    // reported its zoom.
    m_shownZoom = GetCurZoom();
    // A zoom shown as text looks like an entry, not like a greyed hint.
    QPalette palette = m_zoomBox->palette();
    palette.setBrush(QPalette::PlaceholderText, palette.buttonText());
    m_zoomBox->setPalette(palette);
    slot->layout()->addWidget(m_zoomBox);
    // The zoom commands are the active view's; the box's choice reaches it the same way.
    m_zoomBox->SetOnChosen([this] {
        // Updated before the view is told, so whatever the view does in answer already finds the
        // new zoom.
        m_shownZoom = GetCurZoom();
        if (CDrawView* view = GetActiveDrawView())
            view->OnZoomSelChange();
    });
    return true;
}

// The callbacks look up the active view when a choice is made and keep no pointer to one, so they
// outlive the closing of views. Without a drawing view a choice has no effect here.
bool CMainFrame::CreateFontToolBar()
{
    m_fontToolBar = std::make_unique<KFontToolBar>();
    if (!m_fontToolBar->Create(GetToolBarSlot(kFontFaceBox), GetToolBarSlot(kFontSizeBox)))
        return false;
    m_fontToolBar->SetOnFaceChosen([this] {
        if (CDrawView* view = GetActiveDrawView())
            view->OnFontFaceChange();
    });
    m_fontToolBar->SetOnSizeChosen([this](bool typed) {
        if (CDrawView* view = GetActiveDrawView())
            view->OnFontSizeChange(typed);
    });
    return true;
}

IFontToolBar* CMainFrame::GetFontToolBar()
{
    return m_fontToolBar.get();
}

// Tab texts are picked by the KElementsContainer indices, so the addTab calls have to keep the
// order those indices give. The frame must be able to use both panes afterwards: ReloadSymbolTrees
// and the refresh command go through m_elemsView without a test.
void CMainFrame::CreateSideBar()
{
    EditorSettings& settings = GetEditorSettings();
    m_sideBar = new QDockWidget(this);
    m_sideBar->setWindowTitle(Translated(editorres::SideBarTitleKey()));
    m_sideBar->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    m_sideBarTabs = new QTabWidget(m_sideBar);
    // A narrow bar shortens the tab texts rather than growing to show them.
    m_sideBarTabs->setElideMode(Qt::ElideRight);
    m_sideBarTabs->setUsesScrollButtons(false);
    m_elemsView = new KElemsView(*this, m_sideBarTabs);
    m_favView = new KFavView(*this, m_sideBarTabs);
    const QStringList keys = editorres::SideBarTabKeys();
    m_sideBarTabs->addTab(m_elemsView, Translated(keys.value(KElementsContainer::kLibraryTab)));
    m_sideBarTabs->addTab(m_favView, Translated(keys.value(KElementsContainer::kFavouritesTab)));
    // The stored index may not fit: with two tabs, 5 becomes 1 and -1 becomes 0. It is set before
    // the signal is connected, so restoring the tab does not write to the settings.
    m_sideBarTabs->setCurrentIndex(std::clamp(settings.m_leftSizingBarTabIndex, 0, m_sideBarTabs->count() - 1));
    connect(m_sideBarTabs, &QTabWidget::currentChanged, this,
            [](int index) { GetEditorSettings().m_leftSizingBarTabIndex = index; });
    // A pane's item is dragged onto the other tab.
    m_sideBarTabs->tabBar()->setAcceptDrops(true);
    m_sideBarTabs->tabBar()->installEventFilter(this);
    m_sideBar->setWidget(m_sideBarTabs);
    addDockWidget(Qt::LeftDockWidgetArea, m_sideBar);
    // The stored width includes kSideBarEdge, which eventFilter adds when it records the width, so
    // it is taken off again here. The lower bound of 1 keeps the size positive for a very small
    // stored value.
    resizeDocks({m_sideBar}, {std::max(settings.m_leftSizingBarWidth - kSideBarEdge, 1)}, Qt::Horizontal);
    m_sideBarTabs->installEventFilter(this);
    RegisterBar(kSideBar, m_sideBar);
    AddCommand(kViewRefreshItems, [this] { m_elemsView->OnEditViewRefreshItems(); });
}

void CMainFrame::ReloadSymbolTrees()
{
    m_elemsView->ReloadTrees();
}

void CMainFrame::OnTimer(int id)
{
    if (id == kAutoSaveTimer)
        AutoSaveTick();
    else if (id == kAutoScrollTimer)
        AutoScrollTick();
    else
        MainFrame::OnTimer(id);
}

// A resize counts only while the bar is visible and docked, so layout work before the window is
// shown, or a floating bar, does not replace the stored width. The value is held between 20 and
// 900: a sum of 12 is stored as 20 and one of 1000 as 900.
bool CMainFrame::eventFilter(QObject* watched, QEvent* event)
{
    // The side bar's width is kept current, for the next start.
    if (watched == m_sideBarTabs && event->type() == QEvent::Resize && m_sideBar->isVisible() && !m_sideBar->isFloating())
        GetEditorSettings().m_leftSizingBarWidth = std::clamp(m_sideBarTabs->width() + kSideBarEdge, 20, 900);
    // Returning true ends the event here, so the tab bar itself does not see a drag event the
    // container has dealt with.
    if (m_sideBarTabs && watched == m_sideBarTabs->tabBar() &&
        KElementsContainer::OnTabBarDragEvent(*m_sideBarTabs->tabBar(), event))
        return true;
    return MainFrame::eventFilter(watched, event);
}

// The ids are captured by value because the handlers run long after this call. The check mark is
// read from the bar's visibility, so it also follows a bar that was hidden by other means.
void CMainFrame::AddBarToggle(int commandId, int barId)
{
    AddCommand(commandId, [this, barId] { ShowBar(barId, !IsBarVisible(barId)); });
    AddUpdate(commandId, [this, barId](CommandUpdate& update) {
        update.Enable(true);
        update.SetCheck(IsBarVisible(barId));
    });
}

// Replaces QMainWindow's own list of bars. The caller owns the menu returned; further menus built
// from the table would have no taker and are deleted here.
QMenu* CMainFrame::createPopupMenu()
{
    const QList<QMenu*> menus = GetCommandActions().BuildMenus(editorres::BarMenu(), this);
    if (menus.isEmpty())
        return nullptr;
    for (qsizetype i = 1; i < menus.size(); ++i)
        delete menus.at(i);
    return menus.first();
}

CDrawView* CMainFrame::GetActiveDrawView() const
{
    return dynamic_cast<CDrawView*>(GetActiveView());
}

// For 75 the search text is " 75", which finds " 75%". For 120 nothing matches: the box shows
// "120%" as placeholder with no entry selected, and m_shownZoom stays 120 for the next step.
void CMainFrame::SetZoom(int percent)
{
    if (!m_zoomBox)
        return;
    m_shownZoom = percent;
    QString text = QString::number(percent);
    if (text.size() < 3)
        text.prepend(QLatin1Char(' '));
    const int index = m_zoomBox->findText(text, Qt::MatchStartsWith);
    m_zoomBox->setEnabled(true);
    if (index >= 0) {
        m_zoomBox->setCurrentIndex(index);
        m_shownZoom = GetCurZoom();
        return;
    }
    // A zoom the list does not hold is shown as text, with no entry selected.
    m_zoomBox->setPlaceholderText(QString::number(percent) + QLatin1Char('%'));
    m_zoomBox->setCurrentIndex(-1);
}

// Looks for the first entry strictly larger than the zoom shown: 150 (index 6) for 120, and 200
// for exactly 150. The answer is -1 at the top of the list, without a box, or while no zoom is
// known.
int CMainFrame::GetEntryAbove() const
{
    if (!m_zoomBox || m_shownZoom <= 0)
        return -1;
    for (int i = 0; i < m_zoomBox->count(); ++i) {
        if (m_zoomBox->ZoomOfEntry(i) > m_shownZoom)
            return i;
    }
    return -1;
}

// Searches from the end for the first strictly smaller entry: 100 (index 5) for 120, and also for
// exactly 150.
int CMainFrame::GetEntryBelow() const
{
    if (!m_zoomBox || m_shownZoom <= 0)
        return -1;
    for (int i = m_zoomBox->count() - 1; i >= 0; --i) {
        if (m_zoomBox->ZoomOfEntry(i) < m_shownZoom)
            return i;
    }
    return -1;
}

bool CMainFrame::CanZoomIn() const
{
    return GetEntryAbove() >= 0;
}

bool CMainFrame::CanZoomOut() const
{
    return GetEntryBelow() >= 0;
}

int CMainFrame::ZoomIn()
{
    return SelectEntry(GetEntryAbove());
}

int CMainFrame::ZoomOut()
{
    return SelectEntry(GetEntryBelow());
}

// Returns the new zoom, or 0 when there was no entry to step to. A missing box needs no test of
// its own, because both searches give -1 then.
int CMainFrame::SelectEntry(int index)
{
    if (index < 0)
        return 0;
    m_zoomBox->setCurrentIndex(index);
    m_shownZoom = GetCurZoom();
    return m_shownZoom;
}

QString CMainFrame::GetZoomBoxText() const
{
    if (!m_zoomBox)
        return QString();
    return m_zoomBox->currentIndex() >= 0 ? m_zoomBox->currentText() : m_zoomBox->placeholderText();
}

int CMainFrame::GetCurZoom() const
{
    return m_zoomBox ? m_zoomBox->GetCurZoom() : 0;
}

void CMainFrame::SetStatusText(const QString& text)
{
    SetMessageText(text);
}

// The coordinates come in tenths of a millimetre: x = 1234 is shown as 123.4 and y = 5 as 0.5.
void CMainFrame::SetStatusPosition(int x, int y)
{
    SetPaneText(kPanePosition, QStringLiteral("x=%1  y=%2").arg(x / 10.0, 0, 'f', 1).arg(y / 10.0, 0, 'f', 1));
}

// Leaves the caption alone while a maximised child provides it. Otherwise the name is the path,
// then the title, then the untitled name, whichever is the first not empty, after the frame title
// and " - ".
void CMainFrame::OnUpdateFrameTitle(bool addToTitle)
{
    if (ShowsMaximisedChildCaption())
        return;
    const Document* document = GetActiveDocument();
    if (addToTitle && document) {
        const QString name = !document->GetPathName().isEmpty() ? document->GetPathName()
                             : !document->GetTitle().isEmpty()  ? document->GetTitle()
                                                                : Document::UntitledName();
        SetCaption(GetFrameTitle() + QStringLiteral(" - ") + name);
    } else {
        SetCaption(GetFrameTitle());
    }
}

// An interval of 0 or less turns autosave off. With 5, four ticks only count and the fifth saves
// and starts again from 0.
void CMainFrame::AutoSaveTick()
{
    const int interval = GetEditorSettings().m_autoSaveInt;
    if (interval <= 0 || m_inAutoSave)
        return;
    // Never while a dialog is open: the user may be answering whether the drawing is to be saved at all.
    // The count goes on, so the save follows at the next tick.
    if (++m_autoSaveMinutes < interval || IsModalOpen())
        return;
    m_autoSaveMinutes = 0;
    // Guards against a second pass, should a save let the timer fire before it has finished.
    m_inAutoSave = true;
    // Each drawing decides for itself whether and how it saves.
    for (KAllDocuments all; Document* document = all.GetCurrent(); ++all) {
        if (auto* target = dynamic_cast<CommandTarget*>(document))
            target->OnCommand(kAutoSave);
    }
    m_inAutoSave = false;
}

// The tests run left, top, right, bottom, and the first hit wins, so corners have one clear
// answer: for a window from (0,0) to (800,600), the point (0,0) scrolls left, (800,0) up and
// (800,600) right. A cursor outside the window counts as being at that edge.
CMainFrame::AutoScrollDirection CMainFrame::GetAutoScrollDirection(const Rect& window, Point cursor)
{
    Rect inner = window;
    inner.Deflate(kAutoScrollBand, kAutoScrollBand);
    if (cursor.x <= inner.left)
        return kScrollLeft;
    if (cursor.y <= inner.top)
        return kScrollUp;
    if (cursor.x >= inner.right)
        return kScrollRight;
    if (cursor.y >= inner.bottom)
        return kScrollDown;
    return kScrollNone;
}

CMainFrame::AutoScrollDirection CMainFrame::AutoScrollTick()
{
    if (!GetEditorSettings().m_useAutoScroll)
        return kScrollNone;
    // The pointer may rest at the edge while the user works in another window, a dialog or an open
    // menu; the drawing must not move then.
    if (!windowsystem::IsActiveWindow(*this) || IsModalOpen() || QApplication::activePopupWidget())
        return kScrollNone;
    ScrollView* view = GetActiveView();
    if (!view)
        return kScrollNone;
    const QPoint cursor = windowsystem::PointerPosition();
    // frameGeometry includes the title bar and borders. The right and bottom edges are computed
    // from the size, because QRect::right() and bottom() lie one less than that.
    const QRect frame = frameGeometry();
    const AutoScrollDirection direction = GetAutoScrollDirection(
        Rect(frame.x(), frame.y(), frame.x() + frame.width(), frame.y() + frame.height()), Point(cursor.x(), cursor.y()));
    if (direction == kScrollNone)
        return direction;
    if (auto* drawView = dynamic_cast<CDrawView*>(view)) {
        for (int i = 0; i < kAutoScrollLines; ++i)
            drawView->AutoScroll(direction);
    }
    return direction;
}

// The page is looked for beside the program, and the message names the full path that was tried.
void CMainFrame::OnHelpIndex()
{
    const QString path = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("help/index.html"));
    if (!QFileInfo(path).isFile()) {
        ShowMessageBox(KTranslator::FillFormat(Translated("ids_help_missing"), path), MessageButtons::Ok,
                       MessageIcon::Warning);
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}
