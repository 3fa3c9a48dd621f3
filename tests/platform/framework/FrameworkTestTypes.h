/*
 * Test doubles that show which stage of the command route took a command. Document, view, child
 * frame, main frame and application each ask their own RecordingStage first, and the stages write
 * into one shared Journal, so the order of its entries is the order of handling. The document and
 * the view end at their stage, while the frames and the application pass an id their stage refuses
 * on to the base class. TestProgram wires it together: its template's factories hand the program's
 * journal to the objects they create, so the program must stay in place while they exist.
 */
#pragma once

#include "platform/framework/Application.h"
#include "platform/framework/ChildFrame.h"
#include "platform/framework/CommandTarget.h"
#include "platform/framework/DocTemplate.h"
#include "platform/framework/Document.h"
#include "platform/framework/MainFrame.h"
#include "platform/framework/ScrollView.h"

#include <QApplication>
#include <QFile>

#include <set>
#include <string>
#include <vector>

namespace frameworktest {

// Who handled which command, in order, across every stage of a test.
struct Journal {
    std::vector<std::string> entries;
};

// A stage that handles the ids in `handled` by writing its name into the journal.
class RecordingStage {
public:
    // The journal is borrowed and may be null; commands are then still handled, just not recorded.
    RecordingStage(std::string name, Journal* journal) : m_name(std::move(name)), m_journal(journal) {}

    std::set<int> handled;
    // Ids whose update this stage answers, and with what.
    std::map<int, std::function<void(CommandUpdate&)>> updates;

    // An id that is not in the set leaves no journal entry, and the false lets a caller's || go on
    // to its base class.
    bool Handle(int id)
    {
        if (!handled.count(id))
            return false;
        if (m_journal)
            m_journal->entries.push_back(m_name);
        return true;
    }
    // Looks only in the updates map, so an id can be answered here without being in handled and
    // the other way round. Updates are not journaled.
    bool Update(CommandUpdate& update) const
    {
        const auto it = updates.find(update.GetId());
        if (it == updates.end())
            return false;
        it->second(update);
        return true;
    }
    bool Has(int id) const { return handled.count(id) != 0; }

    void SetJournal(Journal* journal) { m_journal = journal; }

private:
    std::string m_name;
    // Not owned, so it has to outlive the stage's last handled command.
    Journal* m_journal;
};

// A file's existence is all it takes to open; saving writes "saved" into the file.
class TestDocument : public Document, public CommandTarget {
public:
    explicit TestDocument(Journal* journal) : stage("document", journal) {}

    bool OnOpenDocument(const QString& path) override
    {
        // Counted before the check, so an attempt on a missing file counts too; the base class is
        // then not called.
        ++opened;
        return QFile::exists(path) && Document::OnOpenDocument(path);
    }
    bool OnSaveDocument(const QString& path) override
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        file.write("saved");
        // Noted as soon as the file could be opened and written to, before the base class gives
        // its result; a path that cannot be opened is not noted.
        savedTo.push_back(path);
        return Document::OnSaveDocument(path);
    }
    bool OnCommand(int id) override { return stage.Handle(id); }
    bool OnUpdateCommand(CommandUpdate& update) override { return stage.Update(update); }
    bool HasCommandHandler(int id) const override { return stage.Has(id); }

    RecordingStage stage;
    int opened = 0;
    std::vector<QString> savedTo;
};

// Draws nothing and counts or notes the calls before passing them on, so a test sees a call even
// while the base class is still working on it.
class TestView : public ScrollView, public CommandTarget {
public:
    explicit TestView(Journal* journal) : stage("view", journal) {}

    void OnDraw(DeviceContext*) override {}
    void OnInitialUpdate() override
    {
        ++initialUpdates;
        ScrollView::OnInitialUpdate();
    }
    void OnActivateView(bool activate, ScrollView* activated, ScrollView* deactivated) override
    {
        activations.push_back(activate);
        ScrollView::OnActivateView(activate, activated, deactivated);
    }
    bool OnCommand(int id) override { return stage.Handle(id); }
    bool OnUpdateCommand(CommandUpdate& update) override { return stage.Update(update); }
    bool HasCommandHandler(int id) const override { return stage.Has(id); }

    RecordingStage stage;
    int initialUpdates = 0;
    std::vector<bool> activations;
};

// The stage comes first, so putting an id into its set takes that command away from the frame's
// own handling, and an empty stage leaves the frame as it is.
class TestChildFrame : public ChildFrame {
public:
    TestChildFrame(Document& document, ScrollView* view, Journal* journal)
        : ChildFrame(document, view, false), stage("child frame", journal) {}

    bool OnCommand(int id) override { return stage.Handle(id) || ChildFrame::OnCommand(id); }
    bool OnUpdateCommand(CommandUpdate& update) override
    {
        return stage.Update(update) || ChildFrame::OnUpdateCommand(update);
    }
    bool HasCommandHandler(int id) const override { return stage.Has(id) || ChildFrame::HasCommandHandler(id); }

    RecordingStage stage;
};

class TestMainFrame : public MainFrame {
public:
    explicit TestMainFrame(Journal* journal) : stage("main frame", journal) {}

    bool OnCommand(int id) override { return stage.Handle(id) || MainFrame::OnCommand(id); }
    bool OnUpdateCommand(CommandUpdate& update) override
    {
        return stage.Update(update) || MainFrame::OnUpdateCommand(update);
    }
    bool HasCommandHandler(int id) const override { return stage.Has(id) || MainFrame::HasCommandHandler(id); }

    RecordingStage stage;
};

class TestApplication : public Application {
public:
    // Dereferences qApp, so a QApplication has to exist before this object is made.
    explicit TestApplication(Journal* journal)
        : Application(*qApp), stage("application", journal) {}

    bool OnCommand(int id) override { return stage.Handle(id) || Application::OnCommand(id); }
    bool OnUpdateCommand(CommandUpdate& update) override
    {
        return stage.Update(update) || Application::OnUpdateCommand(update);
    }
    bool HasCommandHandler(int id) const override { return stage.Has(id) || Application::HasCommandHandler(id); }

    RecordingStage stage;
    // One list of paths for each call of OnCloseConfirmed, in call order.
    std::vector<QStringList> closeConfirmed;

protected:
    void OnCloseConfirmed(const QStringList& paths) override { closeConfirmed.push_back(paths); }
};

// An application with one template of test documents and views, and a shown main frame.
struct TestProgram {
    explicit TestProgram(const QString& documentName = QStringLiteral("Drawing"))
        : application(&journal), frame(&journal)
    {
        application.SetMainFrame(&frame);
        // The three factories capture this and use the journal whenever a document is opened
        // later, not just during construction.
        auto docTemplate = std::make_unique<DocTemplate>(
            DocTemplate::Strings{documentName, QStringLiteral("Test Files"), QStringLiteral("sxe")},
            [this] { return std::make_unique<TestDocument>(&journal); },
            [this]() -> ScrollView* { return new TestView(&journal); },
            [this](Document& document, ScrollView* view) -> ChildFrame* {
                return new TestChildFrame(document, view, &journal);
            });
        docTemplate->SetMenu({});
        // Ownership moves into the call; the raw pointer kept here only gives tests access to the
        // template.
        docTemplateRaw = application.AddDocTemplate(std::move(docTemplate));
        frame.resize(800, 600);
        frame.show();
    }
    // Runs before the members go away, so the documents close while the frame, the application and
    // the journal still exist.
    ~TestProgram() { application.CloseAllDocuments(); }

    TestDocument* Open(const QString& path)
    {
        // The unchecked cast holds because the only template added here makes TestDocument
        // objects; a null result stays null.
        return static_cast<TestDocument*>(application.OpenDocumentFile(path));
    }
    TestDocument* ActiveDocument() const { return static_cast<TestDocument*>(frame.GetActiveDocument()); }
    // Looks at the first view only. Gives null for a null document, for one without views and for
    // a view of another type.
    TestView* ViewOf(Document* document) const
    {
        return document && !document->GetViews().empty() ? dynamic_cast<TestView*>(document->GetViews().front()) : nullptr;
    }

    // Declared first: it is built before the application and the frame that get its address, and
    // destroyed after them.
    Journal journal;
    TestApplication application;
    TestMainFrame frame;
    DocTemplate* docTemplateRaw = nullptr;
};

// Replaces what the file held. A short write counts as failure, as the written count must equal
// the size.
inline bool WriteFile(const QString& path, const QByteArray& bytes = "drawing")
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace frameworktest
