/*
 * Exercises the library document on a real temporary folder: loading parts and IC descriptions,
 * saving them, asking before a close, editing, and the framework's own open and save hooks. The
 * fixture stores one part and one text file, attaches a view that counts drop notices, and offers
 * helpers that load the part or load and change it. Message boxes and the status text are answered
 * by scoped objects that also record what they were asked. The tests then compare the modified
 * flag, the bytes on disk and those records, since a save must agree in all three.
 */
#include "symbol_editor/document/ITovalisView.h"
#include "symbol_editor/document/TovalisDoc.h"

#include "common/KTranslator.h"
#include "common/ObjProps.h"
#include "platform/framework/CommandIds.h"
#include "platform/framework/StatusTextSeam.h"
#include "platform/framework/SettingsStore.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

using testsupport::ReadBytes;
using testsupport::ScopedMessageBoxAnswers;
using testsupport::ScopedSeamAnswer;

// Shared by the stored rectangle and the lines that tests add. Only the first two points differ
// from the default Point().
const KGraphElement::Points kLinePoints{Point(-20, -20), Point(20, 20), Point(), Point()};

// A view that counts how often the document made it let go of the item.
class CountingView : public View, public ITovalisView {
public:
    void OnUpdate(View*, int, ObjectBase*) override {}
    // Tests read the count before and after a call, so a missing notice and a doubled one both
    // show as a difference other than 1.
    void dropItemReferences() override { ++drops; }
    int drops = 0;
};

// A library folder with the group "G": a part "a.npd" and a text file "c.txt".
class LibraryDocTest : public ::testing::Test {
protected:
    // A failed assertion here keeps the test body from running, though TearDown still runs. The
    // language is set because tests compare whole English texts such as the save question.
    void SetUp() override
    {
        ASSERT_TRUE(m_library.isValid());
        ASSERT_TRUE(QDir(m_library.path()).mkpath("G"));
        KPartDescription part(QStringLiteral("resistor"), QString(), QStringLiteral("R"), QStringLiteral("1k"),
                              QString());
        part.AddGE(KGEAncestor::kRectangle, ObjProps(), kLinePoints);
        ASSERT_TRUE(part.WriteToFile(PartPath()));
        testsupport::WriteBytes(m_library.filePath("G/c.txt"), "not a part\n");
        m_doc.AddView(&m_view);
        ASSERT_TRUE(KTranslator::GetTranslator().Init(nullptr, KTranslator::kDefaultLanguage));
    }
    void TearDown() override
    {
        // m_view is declared after m_doc and so is destroyed first. Removing it here keeps the
        // document from being left with a view that is gone.
        m_doc.RemoveView(&m_view);
        // The translator is shared by the whole process, so it is initialised again with empty
        // names instead of being left with the language of SetUp.
        KTranslator::GetTranslator().Init(nullptr, QString(), QString());
    }

    QString PartPath() const { return m_library.filePath("G/a.npd"); }
    // Item names are relative to the library folder and use a backslash, while PartPath() gives
    // the same file with slashes.
    void LoadPart() { m_doc.LoadItem(m_library.path(), QStringLiteral("G\\a.npd")); }
    // The loaded part with one more element, so that it has something to save.
    void LoadAndChange()
    {
        // The assertions return only from this helper. A test that calls it goes on after a
        // failure, already marked as failed.
        LoadPart();
        ASSERT_TRUE(m_doc.GetPart());
        ASSERT_TRUE(m_doc.AddGE(KGEAncestor::kLine, ObjProps(), kLinePoints));
        ASSERT_TRUE(m_doc.IsModified());
    }

    QTemporaryDir m_library;
    CTovalisDoc m_doc;
    CountingView m_view;
};

// Each row starts from a loaded, modified part. Whatever the new name leads to, the old part and
// its modified flag are gone afterwards, so a refused name leaves the document empty instead of
// keeping the old item.
TEST_F(LibraryDocTest, LoadItemKeepsOnlyAReadablePartAndDropsTheOldItemFirst)
{
    struct Row {
        const char* fileName;
        bool part;
    };
    // Only the first row names the stored part. The others are a file that holds no part, a
    // missing file, an IC name, a name leading out of the folder, and one with a slash and an
    // upper-case extension.
    const Row rows[] = {
        {"G\\a.npd", true},
        {"G\\c.txt", false},
        {"G\\missing.npd", false},
        {"G\\b.nicd", false},
        {"..\\a.npd", false},
        {"G/a.NPD", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.fileName);
        LoadPart();
        ASSERT_TRUE(m_doc.GetPart());
        // Loading leaves the flag clear, so without this line the check for an unmodified document
        // would pass even if the second load did not touch the flag.
        m_doc.SetModifiedFlag();
        // Read after LoadPart(), so that only the notice of the second load is counted.
        const int drops = m_view.drops;
        m_doc.LoadItem(m_library.path(), QString::fromUtf8(row.fileName));
        EXPECT_EQ(m_view.drops, drops + 1) << "the views let go before the old part goes";
        EXPECT_FALSE(m_doc.IsModified());
        ASSERT_EQ(m_doc.GetPart() != nullptr, row.part);
        if (row.part) {
            EXPECT_EQ(m_doc.GetPart()->GetName(), QString::fromUtf8(row.fileName));
            EXPECT_EQ(m_doc.GetPart()->GetFullPath(), PartPath());
            EXPECT_EQ(m_doc.GetPart()->GetType(), "R");
        }
    }
}

TEST_F(LibraryDocTest, AnIcItemLoadsAsTheOnlyItemAndSavesItselfOrSaysWhy)
{
    // The empty answer shows nothing, but the object still records the calls, which is how
    // finished saves are counted below.
    ScopedSeamAnswer status(seam::statusText, [](const QString&) {});
    KIcDescription stored;
    stored.SetVertical(4);
    stored.SetOuterLabels(QStringLiteral("<CLK,Q"));
    const QString path = m_library.filePath("G/b.nicd");
    ASSERT_TRUE(stored.SaveToFile(path));
    testsupport::WriteBytes(m_library.filePath("G/empty.nicd"), QByteArray());

    // A part is loaded first to show that the IC description takes its place and does not join it.
    LoadPart();
    m_doc.LoadItem(m_library.path(), QStringLiteral("G\\b.nicd"));
    EXPECT_FALSE(m_doc.GetPart()) << "one item at a time";
    ASSERT_TRUE(m_doc.GetIc());
    // Equality leaves the name out: `stored` was never given one, while the loaded description is
    // named after its item.
    EXPECT_EQ(*m_doc.GetIc(), stored);
    EXPECT_EQ(m_doc.GetIc()->GetName(), "G\\b.nicd");
    EXPECT_EQ(m_doc.GetIc()->GetPath(), path);
    // An empty file, a missing one and a name leading out of the library folder each give no
    // description.
    for (const char* unread : {"G\\empty.nicd", "G\\missing.nicd", "..\\b.nicd"}) {
        SCOPED_TRACE(unread);
        testsupport::ScopedLogCapture log;
        EXPECT_FALSE(LoadIc(m_library.path(), QString::fromUtf8(unread)));
    }

    // The change is made on the description itself, so the document's flag is set separately;
    // Save() goes by that flag.
    m_doc.GetIc()->SetVertical(6);
    m_doc.SetModifiedFlag();
    EXPECT_TRUE(m_doc.Save());
    EXPECT_FALSE(m_doc.IsModified());
    // Reads the file anew, so the check sees what was written and not the copy in memory.
    EXPECT_EQ(KIcDescription::FromPath(path)->GetVertical(), 6);
    ASSERT_EQ(status.Calls().size(), 1u);

    // An IC description that cannot be written keeps its changes and names its file.
    m_doc.GetIc()->SetPath(QStringLiteral("/proc/norvanta-test/b.nicd"));
    m_doc.SetModifiedFlag();
    {
        // The first answer goes to the save question, the second to the box that reports the
        // failed write. As nothing is closing, AskToSave() still returns true, and only the flag
        // tells that the changes are unsaved.
        ScopedMessageBoxAnswers boxes({MessageResult::Yes, MessageResult::Ok});
        testsupport::ScopedLogCapture log;
        EXPECT_TRUE(m_doc.AskToSave(false));
        ASSERT_EQ(boxes.Shown().size(), 2u);
        EXPECT_EQ(boxes.Shown()[0].text, "Save changes to G\\b.nicd?");
        EXPECT_TRUE(boxes.Shown()[1].text.contains("/proc/norvanta-test/b.nicd"));
    }
    EXPECT_TRUE(m_doc.IsModified());
    // Still the one call of the earlier good save: a failed write reports nothing in the status
    // text.
    EXPECT_EQ(status.Calls().size(), 1u);

    const int drops = m_view.drops;
    // Setting no part also removes a loaded IC description, as the document holds one item at a
    // time.
    m_doc.SetPart(nullptr);
    EXPECT_FALSE(m_doc.GetIc());
    EXPECT_EQ(m_view.drops, drops + 1) << "the views let go before the IC description goes";
}

TEST_F(LibraryDocTest, PdFromPathNamesThePartByItsRelativeName)
{
    // The leading backslash stays in the part's name, yet the path resolves to the same file as
    // without it.
    const std::unique_ptr<KPartDescription> part = PdFromPath(m_library.path(), QStringLiteral("\\G\\a.npd"));
    ASSERT_TRUE(part);
    EXPECT_EQ(part->GetName(), "\\G\\a.npd");
    EXPECT_EQ(part->GetFullPath(), PartPath());
    EXPECT_FALSE(PdFromPath(m_library.path(), QStringLiteral("G\\c.txt")));
}

TEST_F(LibraryDocTest, SavingWritesOnlyAModifiedPartAndSaysSoAfterTheWrite)
{
    ScopedSeamAnswer status(seam::statusText, [](const QString&) {});
    LoadPart();
    const QByteArray stored = ReadBytes(PartPath());
    EXPECT_TRUE(m_doc.Save());
    EXPECT_EQ(ReadBytes(PartPath()), stored);
    EXPECT_TRUE(status.Calls().empty());
    // Comparing bytes would miss a rewrite with the same content. With the file gone, any write
    // would bring it back.
    QFile::remove(PartPath());
    EXPECT_TRUE(m_doc.Save());
    EXPECT_FALSE(QFileInfo::exists(PartPath())) << "an unmodified part touches no file";
    // Put back because LoadAndChange() reads the part from this file again.
    testsupport::WriteBytes(PartPath(), stored);

    LoadAndChange();
    EXPECT_TRUE(m_doc.Save());
    EXPECT_FALSE(m_doc.IsModified());
    EXPECT_EQ(QString::fromUtf8(ReadBytes(PartPath())), m_doc.GetPart()->WriteToString(true));
    ASSERT_EQ(status.Calls().size(), 1u);
    EXPECT_EQ(status.Request(0), QStringLiteral("Saving ") + QDir::toNativeSeparators(PartPath())) << "with the path";
}

// Files nobody may create, whatever the user: the failed write is certain even for root.
QString UnwritablePath() { return QStringLiteral("/proc/norvanta-test/a.npd"); }

TEST_F(LibraryDocTest, AFailedSaveKeepsTheFlagAndNamesTheFile)
{
    ScopedSeamAnswer status(seam::statusText, [](const QString&) {});
    LoadAndChange();
    // Redirected only after loading, which sets the path to the library file. The write then fails
    // while the stored part stays as it was.
    m_doc.GetPart()->SetFullPath(UnwritablePath());
    ScopedMessageBoxAnswers boxes({MessageResult::Ok});
    EXPECT_FALSE(m_doc.Save());
    EXPECT_TRUE(m_doc.IsModified());
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_TRUE(boxes.Shown()[0].text.contains(UnwritablePath())) << boxes.Shown()[0].text.toStdString();
    EXPECT_EQ(boxes.Shown()[0].buttons, MessageButtons::Ok);
    EXPECT_TRUE(status.Calls().empty()) << "nothing was saved";
}

TEST_F(LibraryDocTest, AskToSaveFollowsTheAnswerAndOnlyAClosingCanBeStopped)
{
    // The answers go to the boxes in order: first the save question, then a failure box where the
    // write fails. `goOn` is the expected return value, and `written` says whether the library
    // file changed.
    struct Row {
        const char* name;
        bool closing;
        bool writable;
        std::vector<MessageResult> answers;
        bool goOn;
        bool modifiedAfter;
        bool written;
    };
    // No clears the flag although nothing is written, so the caller can go on without being asked
    // again. The result is false in one row only: closing, a failed write, and Cancel.
    const Row rows[] = {
        {"yes", false, true, {MessageResult::Yes}, true, false, true},
        {"no", false, true, {MessageResult::No}, true, false, false},
        {"yes, closing", true, true, {MessageResult::Yes}, true, false, true},
        {"no, closing", true, true, {MessageResult::No}, true, false, false},
        {"yes, failing", false, false, {MessageResult::Yes, MessageResult::Ok}, true, true, false},
        {"yes, failing, closing, cancel", true, false, {MessageResult::Yes, MessageResult::Cancel}, false, true, false},
        {"yes, failing, closing, close anyway", true, false, {MessageResult::Yes, MessageResult::Ok}, true, true, false},
    };
    ScopedSeamAnswer status(seam::statusText, [](const QString&) {});
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        LoadAndChange();
        if (!row.writable)
            m_doc.GetPart()->SetFullPath(UnwritablePath());
        // Rows build on each other through the file. The first loads one element, adds a line and
        // saves two; the second loads two, goes to three and saves nothing; the third again goes
        // from two to three. Bytes and element count are therefore read afresh for each row.
        const QByteArray stored = ReadBytes(PartPath());
        const size_t elements = m_doc.GetPart()->GetGraphElements().size();
        ScopedMessageBoxAnswers boxes(row.answers);
        EXPECT_EQ(m_doc.AskToSave(row.closing), row.goOn);
        EXPECT_EQ(m_doc.IsModified(), row.modifiedAfter);
        EXPECT_EQ(ReadBytes(PartPath()) != stored, row.written);
        ASSERT_TRUE(m_doc.GetPart()) << "the changed part stays in memory";
        EXPECT_EQ(m_doc.GetPart()->GetGraphElements().size(), elements);
        // Equal sizes mean that no scripted answer was left over and no further box came up. It is
        // asserted because the lines below index the boxes.
        ASSERT_EQ(boxes.Shown().size(), row.answers.size());
        EXPECT_EQ(boxes.Shown()[0].text, "Save changes to G\\a.npd?");
        EXPECT_EQ(boxes.Shown()[0].buttons, MessageButtons::YesNo);
        if (boxes.Shown().size() > 1) {
            EXPECT_TRUE(boxes.Shown()[1].text.contains(UnwritablePath()));
            EXPECT_EQ(boxes.Shown()[1].buttons, row.closing ? MessageButtons::OkCancel : MessageButtons::Ok);
        }
    }

    LoadPart();
    ScopedMessageBoxAnswers none;
    EXPECT_TRUE(m_doc.AskToSave(true)) << "an unchanged part asks nothing";
    EXPECT_TRUE(m_doc.SaveModified());
}

TEST_F(LibraryDocTest, TheCloseQuestionCanStopTheClose)
{
    LoadAndChange();
    m_doc.GetPart()->SetFullPath(UnwritablePath());
    ScopedMessageBoxAnswers boxes({MessageResult::Yes, MessageResult::Cancel});
    // SaveModified() behaves like AskToSave() with closing set: Cancel after the failed write
    // stops the close.
    EXPECT_FALSE(m_doc.SaveModified());
    EXPECT_TRUE(m_doc.IsModified());
}

TEST_F(LibraryDocTest, EditsMarkTheDocumentAndARemovedElementGoesAfterTheViewsLetGo)
{
    ASSERT_FALSE(m_doc.AddGE(KGEAncestor::kLine, ObjProps(), kLinePoints)) << "no part";
    ASSERT_FALSE(m_doc.AddText("A", QString(), Point()));
    LoadPart();
    KPartDescription* part = m_doc.GetPart();
    ASSERT_TRUE(part);
    KPDText* text = m_doc.AddText("A", QString(), Point(3, 4));
    ASSERT_TRUE(text);
    EXPECT_TRUE(m_doc.IsModified());
    EXPECT_EQ(part->GetTexts().size(), 1u);

    // Cleared after the adding above, so that a refused removal can be seen to leave the flag
    // alone.
    m_doc.SetModifiedFlag(false);
    KPartDescription other;
    // An element of another part must be refused by ownership, before any view is told to let go.
    KGraphElement* foreign = other.AddGE(KGEAncestor::kLine, ObjProps(), kLinePoints);
    const int drops = m_view.drops;
    EXPECT_FALSE(m_doc.RemoveElement(part, foreign));
    EXPECT_FALSE(m_doc.RemoveElement(nullptr, text));
    EXPECT_FALSE(m_doc.IsModified());
    EXPECT_EQ(m_view.drops, drops);

    // `text` must not be used after this call, as the part no longer holds it.
    EXPECT_TRUE(m_doc.RemoveElement(part, text));
    EXPECT_TRUE(m_doc.IsModified());
    EXPECT_EQ(m_view.drops, drops + 1);
    EXPECT_TRUE(part->GetTexts().empty());
    EXPECT_TRUE(m_doc.RemoveElement(part, part->GetGraphElements().front().get()));
    EXPECT_TRUE(part->GetGraphElements().empty());
}

TEST_F(LibraryDocTest, TheSaveCommandIsEnabledWhileTheItemIsModified)
{
    LoadPart();
    // The same object is asked twice, so the second query has to replace the first answer. The
    // return value says that the command was handled, not that it is enabled.
    CommandUpdate update(cmd::kFileSave);
    ASSERT_TRUE(m_doc.OnUpdateCommand(update));
    EXPECT_EQ(update.GetEnabled(), false);
    ASSERT_TRUE(m_doc.AddGE(KGEAncestor::kLine, ObjProps(), kLinePoints));
    ASSERT_TRUE(m_doc.OnUpdateCommand(update));
    EXPECT_EQ(update.GetEnabled(), true);
    ScopedSeamAnswer status(seam::statusText, [](const QString&) {});
    EXPECT_TRUE(m_doc.OnCommand(cmd::kFileSave));
    EXPECT_FALSE(m_doc.IsModified());
}

TEST_F(LibraryDocTest, NoFileIsEverOpenedOrWrittenByTheFramework)
{
    const QByteArray stored = ReadBytes(PartPath());
    // Refused even though the file holds a readable part, since items come in through LoadItem().
    EXPECT_FALSE(m_doc.OnOpenDocument(PartPath()));
    EXPECT_FALSE(m_doc.GetPart());
    const QString kpd = m_library.filePath("G/x.kpd");
    // Reports success without creating a file, so the framework treats the save as done and the
    // stored part stays untouched.
    EXPECT_TRUE(m_doc.OnSaveDocument(kpd));
    EXPECT_FALSE(QFileInfo::exists(kpd));
    EXPECT_EQ(ReadBytes(PartPath()), stored);
}

// The folder is static, one for the whole process, and is read from the settings by
// OnNewDocument(). Without a setting it lies beside the executable; once the setting exists, the
// next new document changes the folder for everyone. Settings are cleared on both sides because
// they outlive the test.
TEST(TovalisDocTest, EveryNewWindowReadsTheLibraryFolder)
{
    testsupport::ClearSettings();
    CTovalisDoc first;
    ASSERT_TRUE(first.OnNewDocument());
    EXPECT_EQ(CTovalisDoc::GetLibPath(), QDir(QCoreApplication::applicationDirPath()).filePath("Norvanta Library"));
    EXPECT_TRUE(first.GetTitle().isEmpty());

    SettingsStore().setValue("Paths/NpdLibrary", "/srv/symbols");
    CTovalisDoc second;
    ASSERT_TRUE(second.OnNewDocument());
    EXPECT_EQ(CTovalisDoc::GetLibPath(), "/srv/symbols");
    testsupport::ClearSettings();
}

} // namespace
