#pragma once

#include "platform/framework/CommandTarget.h"
#include "platform/framework/FrameResources.h"

#include <QMainWindow>
#include <QPointer>

#include <map>
#include <memory>
#include <vector>

class ChildFrame;
class CommandActions;
class DocTemplate;
class Document;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolBar;
class ScrollView;

struct StatusPane {
    enum class Kind { Message, Text, CapsLock, NumLock, ScrollLock };
    int id = 0;
    Kind kind = Kind::Text;
    // Pixels; 0 sizes a lock pane to its text. The message pane stretches.
    int width = 0;
    // A lock pane's text while the lock is on (a translation key).
    QString textKey;
};

// The MDI main window: menus, toolbars and accelerators from the program's resource description,
// a status bar of panes, the MDI area of child frames, and the command routing
// active view → its document → child frame → main frame → application.
class MainFrame : public QMainWindow, public CommandTarget {
public:
    // The version of the bar layout kept under "barState".
    static constexpr int kBarStateVersion = 1;
    static constexpr int kIdleIntervalMs = 200;

    explicit MainFrame(QWidget* parent = nullptr);
    ~MainFrame() override;

    // The menu, accelerators, prompts and tooltips; may run again after the language changed (the
    // texts are translated anew).
    void LoadResources(const FrameResources& resources);
    QToolBar* AddToolBar(const ToolBarResource& bar, Qt::ToolBarArea area = Qt::TopToolBarArea);
    QToolBar* GetToolBar(int id) const;
    // The widget slot of a toolbar: put the widget into its layout.
    QWidget* GetToolBarSlot(int slotId) const;
    // Docking bars of the program's own, so the bar commands and the bar state find them.
    void RegisterBar(int id, QWidget* bar);
    void ShowBar(int id, bool show);
    bool IsBarVisible(int id) const;
    CommandActions& GetCommandActions() const { return *m_actions; }

    // Status bar. Lock panes are left out where the window system does not tell the lock state.
    void CreateStatusBar(const std::vector<StatusPane>& panes);
    void SetMessageText(const QString& text);
    void SetPaneText(int id, const QString& text);
    QString GetPaneText(int id) const;
    bool HasPane(int id) const;

    // MDI.
    QMdiArea* GetMdiArea() const { return m_mdiArea; }
    void AddChildFrame(ChildFrame* frame);
    // The active child even while the keyboard focus is on a bar; nullptr without one.
    ChildFrame* GetActiveChild() const;
    ScrollView* GetActiveView() const;
    Document* GetActiveDocument() const;
    // The open frames in window order, of one document or of all (nullptr).
    std::vector<QPointer<ChildFrame>> GetChildFrames(const Document* document = nullptr) const;
    // Activates the first window of the document; false when it has none.
    bool ActivateDocument(const Document* document);
    void OnChildFrameClosed(ChildFrame* frame);

    // Commands. Execute runs a command when its update finds it enabled (what menus, buttons and
    // accelerators do); Send routes it unconditionally; Post sends it from the event loop.
    bool ExecuteCommand(int id);
    bool SendCommand(int id);
    void PostCommand(int id);
    // Routes the update through the chain; true when the command is enabled.
    bool UpdateCommand(CommandUpdate& update);
    // The chain a command takes now.
    std::vector<CommandTarget*> GetCommandChain() const;
    // The idle pass: toolbar updates, lock panes and captions; RequestIdleUpdate runs it soon (after a
    // selection change, say).
    void OnIdleUpdate();
    void RequestIdleUpdate();

    // Timers of the frame by id: OnTimer(id) runs every interval until the timer is stopped or the frame
    // goes. They run on the window system's clock (WindowSystem.h), so a test decides when time passes.
    void StartTimer(int id, int intervalMs);
    void StopTimer(int id);

    // Caption. Base OnUpdateFrameTitle: the frame title, followed by " - " and the active document's
    // title when addToTitle is on and there is one (the document's title alone without a frame title).
    void SetFrameTitle(const QString& title);
    const QString& GetFrameTitle() const { return m_frameTitle; }
    virtual void OnUpdateFrameTitle(bool addToTitle);
    void SetCaption(const QString& caption);
    // With a maximised child the caption is the frame title, to which the MDI area adds the child's
    // caption; true when that is the case (the caption is then set).
    bool ShowsMaximisedChildCaption();
    // Every child's caption, then the frame's.
    void UpdateFrameTitles();

    // The bar layout under "barState" of the program's settings; the close of the frame saves it. A
    // program that keeps its bars otherwise overrides SaveBarState.
    virtual void SaveBarState();
    bool LoadBarState();

protected:
    // Called when the active child changed (after the views were told). Base: the menu follows.
    virtual void OnActiveChildChanged(ChildFrame* active);
    // A tick of a timer of StartTimer. Base: nothing.
    virtual void OnTimer(int id);

    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    class DocumentStage;

    void OnSubWindowActivated(QMdiSubWindow* window);
    void ShowMenuOf(const DocTemplate* docTemplate);
    void UpdateLockPanes();
    void TileWindows(bool horizontal);
    void CascadeWindows();
    // The window step places after the active one in the list, round from the end to the start.
    void ActivateNextChild(int step);

    QMdiArea* m_mdiArea = nullptr;
    std::unique_ptr<DocumentStage> m_documentStage;
    CommandActions* m_actions = nullptr;
    FrameResources m_resources;
    std::map<const DocTemplate*, QList<QMenu*>> m_menus;
    const DocTemplate* m_menuShown = nullptr;
    bool m_menuBuilt = false;
    std::map<int, QPointer<QWidget>> m_bars;
    std::map<int, QLabel*> m_panes;
    std::vector<std::pair<StatusPane, QLabel*>> m_lockPanes;
    QLabel* m_messagePane = nullptr;
    QPointer<ChildFrame> m_activeChild;
    QPointer<QObject> m_idleTimer;
    std::map<int, QPointer<QObject>> m_timers;
    bool m_idleRequested = false;
    QString m_frameTitle;
};
