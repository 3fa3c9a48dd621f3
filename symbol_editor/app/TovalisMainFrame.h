#pragma once

#include "platform/framework/MainFrame.h"
#include "symbol_editor/app/KZoomToolBar.h"
#include "symbol_editor/view/ITovalisFrame.h"

class KDlgIcProps;
class KIcPropsBar;
class KPropsBar;

// Tovalis's MDI main window: the status bar of the message pane and the three lock panes, the toolbar
// with the zoom box, and the two property bars that every library window shares, docked at the right
// (the IC bar above the part bar). The bars' sizes are kept under "Norvanta-SCBar-124" and "-125". It
// carries the commands that are nobody else's: Cut, which does nothing, and Help.
class CMainFrame : public MainFrame, public ITovalisFrame {
public:
    // The prefix of the bars' sections in the settings.
    static constexpr const char* kProfilePrefix = "Norvanta";
    // The property bars' width until the user gives them another.
    static constexpr int kDefaultBarWidth = 220;

    CMainFrame();
    ~CMainFrame() override;

    // Menus, accelerators, the status bar, the toolbar, the property bars (the IC bar hidden) and the
    // caption; false when a bar could not be made.
    bool Create();

    void SetZoom(int zoom) override;
    int ZoomIn() override;
    int ZoomOut() override;
    int GetCurZoom() const override;
    void SetStatusText(const QString& text) override;
    void ShowPropsBar(bool show) override;
    void ShowIcPropsBar(bool show) override;
    void ShowElementProperties(KGEAncestor* element, CTovalisDoc* owner) override;
    void ShowIcProperties(KIcDescription* ic, CTovalisDoc* owner) override;
    void UpdateActions() override;
    void RunCommand(int id) override;
    void dropItemReferences(const CTovalisDoc* owner) override;

    // The dialog inside the IC property bar.
    KDlgIcProps* GetIcPropsDialog() const;
    KPropsBar* GetPropsBar() const { return m_propsBar; }
    KIcPropsBar* GetIcPropsBar() const { return m_icPropsBar; }
    const KZoomToolBar& GetZoomToolBar() const { return m_toolBar; }

    // The part property bar's sizes, then the IC property bar's.
    void SaveBarState() override;

protected:
    // A library window is maximised whenever it becomes the active one.
    void OnActiveChildChanged(ChildFrame* active) override;

private:
    // The help beside the program; a missing one is only logged.
    void OnHelpIndex();

    KZoomToolBar m_toolBar;
    KPropsBar* m_propsBar = nullptr;
    KIcPropsBar* m_icPropsBar = nullptr;
};
