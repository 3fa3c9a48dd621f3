#pragma once

#include "platform/framework/CommandTarget.h"
#include "platform/framework/DocumentWalk.h"
#include "platform/framework/ScrollView.h"

#include <QMdiSubWindow>
#include <QPointer>

class DocTemplate;
class QMainWindow;
class RulerFrame;

// An MDI child window holding one view of a document, optionally between rulers. Closing the last
// window of a document asks the document's SaveModified first.
class ChildFrame : public QMdiSubWindow, public CommandTarget {
public:
    // The frame takes the view (already added to the document).
    ChildFrame(Document& document, ScrollView* view, bool withRulers, QWidget* parent = nullptr);
    ~ChildFrame() override;

    ScrollView* GetView() const { return m_view; }
    // nullptr once the document is closed.
    Document* GetDocument() const { return m_document.Get(); }
    RulerFrame* GetRulerFrame() const { return m_rulerFrame; }
    DocTemplate* GetTemplate() const { return m_template; }
    void SetTemplate(DocTemplate* docTemplate) { m_template = docTemplate; }
    // True from the moment the close went ahead.
    bool IsClosed() const { return m_closed; }

    // 0 when this is the document's only window, else its number among them.
    int GetWindowNumber() const { return m_windowNumber; }
    void SetWindowNumber(int number) { m_windowNumber = number; }

    // Sets the caption. Base: the document's title (the untitled name when it has none), followed by
    // ":" and the window number when that is above 0; nothing when addToTitle is false.
    virtual void OnUpdateFrameTitle(bool addToTitle);
    // Shows the frame and makes it the active child: maximised when the frame is always maximised, else
    // in its normal state.
    virtual void ActivateFrame();
    void SetAlwaysMaximised(bool always) { m_alwaysMaximised = always; }
    bool IsAlwaysMaximised() const { return m_alwaysMaximised; }
    // A main window inside the frame whose central widget is the view (between its rulers), for docking
    // bars of the frame's own; made on first use.
    QMainWindow* GetDockHost();
    // Closes without asking about the document (its closing was decided elsewhere).
    void CloseWithoutQuestion();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Detach();

    QPointer<ScrollView> m_view;
    RulerFrame* m_rulerFrame = nullptr;
    QMainWindow* m_dockHost = nullptr;
    GuardedDocument m_document;
    DocTemplate* m_template = nullptr;
    int m_windowNumber = 0;
    bool m_closed = false;
    bool m_noQuestion = false;
    bool m_alwaysMaximised = false;
};
