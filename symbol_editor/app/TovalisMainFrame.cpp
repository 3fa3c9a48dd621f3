/*
 * Assembles the main window and answers the view layer's calls by forwarding them to the zoom
 * toolbar, the two property bars or the dialog inside the IC bar. The bars are shared by the
 * library windows, so each call that shows an element also names the owning document, and that
 * owner later decides whose references are dropped. Until Create has made the bars their pointers
 * are null, and the calls that show or clear properties do nothing.
 */
#include "symbol_editor/app/TovalisMainFrame.h"

#include "common/KLogger.h"
#include "symbol_editor/app/KDlgIcProps.h"
#include "symbol_editor/app/KIcPropsBar.h"
#include "symbol_editor/app/KPropsBar.h"
#include "symbol_editor/document/TovalisCommands.h"
#include "symbol_editor/resources/TovalisResources.h"
#include "platform/framework/ChildFrame.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

using namespace tovcmd;

CMainFrame::CMainFrame() = default;

CMainFrame::~CMainFrame() = default;

// A toolbar failure returns before the property bars are made, leaving both of their pointers
// null.
bool CMainFrame::Create()
{
    LoadResources(tovres::FrameResourceTables());
    CreateStatusBar(tovres::StatusPanes());
    if (!m_toolBar.Create(*this))
        return false;

    m_icPropsBar = new KIcPropsBar(this);
    m_propsBar = new KPropsBar(this);
    addDockWidget(Qt::RightDockWidgetArea, m_icPropsBar);
    addDockWidget(Qt::RightDockWidgetArea, m_propsBar);
    RegisterBar(kIcPropsBar, m_icPropsBar);
    RegisterBar(kPropsBar, m_propsBar);
    // A bar whose vertical size is still invalid after loading its state gets the default width of
    // 220; one with a valid size is not resized here.
    for (SizingBar* bar : {static_cast<SizingBar*>(m_icPropsBar), static_cast<SizingBar*>(m_propsBar)}) {
        bar->LoadState(QString::fromLatin1(kProfilePrefix));
        if (!bar->GetVertSize().isValid())
            resizeDocks({bar}, {kDefaultBarWidth}, Qt::Horizontal);
    }
    // Hiding follows LoadState, so the IC bar starts hidden whatever state was loaded.
    m_icPropsBar->hide();

    // Cut has a handler that does nothing: the command stays enabled and has no effect.
    AddCommand(kEditCut, [] {});
    AddCommand(kHelpIndex, [this] { OnHelpIndex(); });
    SetFrameTitle(QStringLiteral("Norvanta"));
    return true;
}

void CMainFrame::SetZoom(int zoom)
{
    m_toolBar.SetZoom(zoom);
}

int CMainFrame::ZoomIn()
{
    return m_toolBar.ZoomIn();
}

int CMainFrame::ZoomOut()
{
    return m_toolBar.ZoomOut();
}

int CMainFrame::GetCurZoom() const
{
    return m_toolBar.GetCurZoom();
}

void CMainFrame::SetStatusText(const QString& text)
{
    SetMessageText(text);
}

void CMainFrame::ShowPropsBar(bool show)
{
    if (!m_propsBar)
        return;
    // Hidden, the bar is of no item: it lets go of the element it showed.
    if (!show)
        m_propsBar->Clear();
    m_propsBar->setVisible(show);
}

void CMainFrame::ShowIcPropsBar(bool show)
{
    if (m_icPropsBar)
        m_icPropsBar->setVisible(show);
}

// Element and owner must both be given; if either is null the bar is cleared.
void CMainFrame::ShowElementProperties(KGEAncestor* element, CTovalisDoc* owner)
{
    if (!m_propsBar)
        return;
    if (element && owner)
        m_propsBar->ShowProperties(*element, *owner);
    else
        m_propsBar->Clear();
}

void CMainFrame::ShowIcProperties(KIcDescription* ic, CTovalisDoc* owner)
{
    if (KDlgIcProps* dialog = GetIcPropsDialog())
        dialog->LoadFrom(ic, owner);
}

void CMainFrame::UpdateActions()
{
    RequestIdleUpdate();
}

void CMainFrame::RunCommand(int id)
{
    SendCommand(id);
}

// A null owner clears both bars whatever they show. Otherwise a bar is cleared only when its owner
// is this document, so closing one window leaves another window's properties on display.
void CMainFrame::dropItemReferences(const CTovalisDoc* owner)
{
    if (m_propsBar && (!owner || m_propsBar->GetOwner() == owner))
        m_propsBar->Clear();
    KDlgIcProps* dialog = GetIcPropsDialog();
    if (dialog && (!owner || dialog->GetOwner() == owner))
        dialog->LoadFrom(nullptr, nullptr);
}

KDlgIcProps* CMainFrame::GetIcPropsDialog() const
{
    return m_icPropsBar ? m_icPropsBar->GetDialog() : nullptr;
}

void CMainFrame::SaveBarState()
{
    if (m_propsBar)
        m_propsBar->SaveState(QString::fromLatin1(kProfilePrefix));
    if (m_icPropsBar)
        m_icPropsBar->SaveState(QString::fromLatin1(kProfilePrefix));
}

void CMainFrame::OnActiveChildChanged(ChildFrame* active)
{
    MainFrame::OnActiveChildChanged(active);
    if (active && !active->isMaximized())
        active->showMaximized();
}

// The file check comes first, so openUrl is tried only on an existing file. A failed opening is
// logged with the same message as a missing file.
void CMainFrame::OnHelpIndex()
{
    const QString path = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("help/index.html"));
    if (!QFileInfo(path).isFile() || !QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        NV_LOG(KLogger::kInformation, QStringLiteral("no help at ") + path);
}
