/*
 * Works the library bar and the library commands of Tovalis on a temporary folder tree, and
 * compares what the bar lists and the document holds with the files on disk. A test chooses a
 * group, clicks an item or sends a command to the main frame. The dialogs and message boxes that
 * follow are answered by objects from the test support, which must exist before the action, since
 * an unanswered one fails the test. Group and item names inside the program use backslashes, such
 * as "electro\Relays", while the tests reach the same folders on disk with forward slashes.
 */
#include "common/KIcDescription.h"
#include "common/KPartDescription.h"
#include "common/StringStorage.h"
#include "common/KTranslator.h"
#include "common/LibraryPath.h"
#include "editor/document/CElem.h"
#include "editor/document/CText.h"
#include "editor/document/EditorSettings.h"
#include "editor/document/SelectedSymbol.h"
#include "editor/document/drawdoc.h"
#include "platform/framework/MessageBox.h"
#include "platform/framework/SettingsStore.h"
#include "symbol_editor/app/KDlgIcProps.h"
#include "symbol_editor/app/KElemsBar.h"
#include "symbol_editor/app/KIcPropsBar.h"
#include "symbol_editor/app/KLibraryCommands.h"
#include "symbol_editor/app/LibraryDialogs.h"
#include "symbol_editor/app/TovalisApp.h"
#include "symbol_editor/app/TovalisChildFrame.h"
#include "symbol_editor/app/TovalisMainFrame.h"
#include "symbol_editor/document/TovalisCommands.h"
#include "symbol_editor/document/TovalisDoc.h"
#include "symbol_editor/view/TovalisView.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace tovcmd;

namespace {

// A part file with one outlet, so a test can tell parts apart by their type.
void WritePart(const QString& path, const QString& type)
{
    // The part takes its name from the file name without its extension, and of the other texts
    // only the type is filled.
    KPartDescription part(QFileInfo(path).completeBaseName(), QString(), type, QString(), QString());
    // AddGE takes four points for each kind of shape; an outlet is a single place, so all four are
    // the same.
    part.AddGE(KGEAncestor::kOutlet, ObjProps(), {Point(-100, 0), Point(-100, 0), Point(-100, 0), Point(-100, 0)});
    // Makes the missing parent folders too, so a test can name a group that does not exist yet. A
    // failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    ASSERT_TRUE(part.WriteToFile(path)) << path.toStdString();
}

QStringList Texts(const QTreeWidget& tree)
{
    QStringList texts;
    for (int i = 0; i < tree.topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = tree.topLevelItem(i);
        // Gives the text and the kind's number, in the order shown: "a:1" is a part and "b:2" an
        // IC. The kind is needed because a part and an IC may show the same text.
        texts.append(item->text(0) + ":" + item->data(0, KElemsBar::kKindRole).toString());
    }
    return texts;
}

// Each group and, in brackets, those below it.
QString Shape(const QTreeWidgetItem* parent, const QTreeWidget& tree)
{
    QStringList parts;
    // A null parent stands for the top level. The calls below it pass the item itself, so the tree
    // is read directly only at the start. "electro" holding "Relays" holding "Small" becomes
    // "electro[Relays[Small]]".
    const int count = parent ? parent->childCount() : tree.topLevelItemCount();
    for (int i = 0; i < count; ++i) {
        const QTreeWidgetItem* item = parent ? parent->child(i) : tree.topLevelItem(i);
        parts.append(item->childCount() ? item->text(0) + "[" + Shape(item, tree) + "]" : item->text(0));
    }
    return parts.join(',');
}

// Answers the dialog of that type by filling it in and pressing OK (its own check runs).
template <typename Dialog>
auto AnswerDialog(std::function<void(Dialog&)> fill)
{
    // The lambda keeps its own copy of the fill function, because the seam calls it after this
    // function has returned.
    return [fill](QDialog& dialog) -> int {
        auto* typed = dynamic_cast<Dialog*>(&dialog);
        EXPECT_TRUE(typed) << "another dialog: " << dialog.objectName().toStdString();
        // An unexpected dialog is cancelled, so the command ends without acting on fields that
        // nobody filled in.
        if (!typed)
            return QDialog::Rejected;
        fill(*typed);
        // The result is read from the dialog and not assumed: when its own check refuses the
        // input, accept() leaves it unaccepted and the command sees that.
        dialog.accept();
        return dialog.result();
    };
}

// Tovalis started on a temporary library of groups and parts.
class LibraryBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The settings, the files and the library path must be ready before InitInstance, which
        // opens the window whose bar the tests look at.
        testsupport::ClearSettings();
        QApplication::setQuitOnLastWindowClosed(false);
        ASSERT_TRUE(m_dir.isValid());
        m_lib = m_dir.path() + "/Library";
        WritePart(File("Passive/a.npd"), "A");
        // One IC description beside the part, then a text file that must not appear in the item
        // list.
        testsupport::WriteBytes(File("Passive/b.nicd"), "Norvanta IC Description version 3.1\n");
        testsupport::WriteBytes(File("Passive/c.txt"), "text\n");
        WritePart(File("electro/Relays/Small/k.npd"), "K");
        // A group without files, which must be listed all the same and is the one that can be
        // removed.
        ASSERT_TRUE(QDir().mkpath(File("Beta")));
        SettingsStore().setValue("Paths/NpdLibrary", m_lib);
        m_app = std::make_unique<CTovalisApp>(*qApp);
        ASSERT_TRUE(m_app->InitInstance({}));
        // A plain pointer to the window that InitInstance opened. The application owns it, so it
        // is of no use after TearDown has reset m_app.
        m_window = dynamic_cast<CChildFrame*>(m_app->GetTovalisFrame()->GetActiveChild());
        ASSERT_TRUE(m_window);
    }
    void TearDown() override
    {
        // m_app is null when SetUp failed early. The modified flag is not cleared here, so a test
        // should leave its document saved or reloaded, as no answer waits for a question at this
        // point.
        if (m_app)
            m_app->GetTovalisFrame()->close();
        m_app.reset();
        // The next test of this program starts untranslated.
        KTranslator::GetTranslator().Init(nullptr, QString());
    }

    QString File(const QString& relative) const { return m_lib + "/" + relative; }
    KElemsBar& Bar() const { return *m_window->GetElemsBar(); }
    KLibraryCommands& Library() const { return m_window->GetLibraryCommands(); }
    CTovalisDoc& Doc() const { return *dynamic_cast<CTovalisDoc*>(m_window->GetDocument()); }
    KLibTreeCtrl& Groups() const { return *Bar().GetGroupTree(); }
    KLibTreeCtrl& Items() const { return *Bar().GetItemTree(); }
    bool Enabled(int id) const
    {
        CommandUpdate update(id);
        return m_app->GetTovalisFrame()->UpdateCommand(update);
    }
    void ClickItem(const QString& text)
    {
        // The text must be unique in the list. Where a part and an IC share a name, this finds two
        // items and the check fails.
        const QList<QTreeWidgetItem*> found = Items().findItems(text, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        // An item outside the visible part has a rectangle outside the viewport, and the click
        // would miss it. The mouse events go to the viewport because that is the widget in which
        // an item view receives them.
        Items().scrollToItem(found[0]);
        QTest::mouseClick(Items().viewport(), Qt::LeftButton, {}, Items().visualItemRect(found[0]).center());
    }
    // Double clicks the current item, whose symbol dialog the answer fills in.
    void RenameCurrent(std::function<void(KDlgSymbol&)> fill)
    {
        // In place before the double click, since the dialog opens and is answered while the click
        // is still being handled. A current item is required.
        testsupport::ScopedSeamAnswer dialog(seam::modalDialog, AnswerDialog<KDlgSymbol>(std::move(fill)));
        QTest::mouseDClick(Items().viewport(), Qt::LeftButton, {},
                           Items().visualItemRect(Items().currentItem()).center());
        ASSERT_EQ(dialog.Calls().size(), 1u);
    }

    QTemporaryDir m_dir;
    QString m_lib;
    std::unique_ptr<CTovalisApp> m_app;
    CChildFrame* m_window = nullptr;
};

TEST_F(LibraryBarTest, GroupsAreNestedAndSortedAndAGroupListsItsItemsWithTheirKinds)
{
    // "electro" stands between "Beta" and "Passive", so the order ignores case; a plain comparison
    // of characters would put it last.
    EXPECT_EQ(Shape(nullptr, Groups()), "Beta,electro[Relays[Small]],Passive");
    EXPECT_TRUE(Items().topLevelItemCount() == 0);
    EXPECT_FALSE(Enabled(kInsertSymbol)) << "no group is chosen";
    EXPECT_FALSE(Enabled(kRemoveGroup));
    EXPECT_FALSE(Enabled(kRemoveSymbol));
    EXPECT_TRUE(Enabled(kInsertGroup));

    Bar().SelectGroup("electro\\Relays\\Small");
    EXPECT_EQ(KElemsBar::GetGroupPath(Groups().currentItem()), "electro\\Relays\\Small");
    EXPECT_EQ(Library().GetGroupPath(), "electro\\Relays\\Small");
    EXPECT_EQ(Texts(Items()), QStringList({"k:1"}));
    EXPECT_FALSE(Doc().GetPart()) << "listing a group loads nothing";
    EXPECT_TRUE(Enabled(kInsertSymbol));

    Bar().SelectGroup("Passive");
    // "c.txt" is left out, as it is neither a part nor an IC description.
    EXPECT_EQ(Texts(Items()), QStringList({"a:1", "b:2"}));
    EXPECT_EQ(Items().currentItem()->text(0), "b") << "the last listed is the current item";
    EXPECT_FALSE(Doc().GetPart());

    Bar().SelectGroup("Passive\\Nothing");
    EXPECT_EQ(Library().GetGroupPath(), "Passive") << "a path the tree lacks changes nothing";

    // Unlike SelectGroup, a click on an item loads its file into the document, and from then on
    // there is a symbol to remove.
    ClickItem("a");
    ASSERT_TRUE(Doc().GetPart());
    EXPECT_EQ(Doc().GetPart()->GetName(), "Passive\\a.npd");
    EXPECT_EQ(Doc().GetPart()->GetType(), "A");
    EXPECT_TRUE(Enabled(kRemoveSymbol));
}

TEST_F(LibraryBarTest, InsertGroupMakesTheFolderInsideTheChosenGroupAndSelectsIt)
{
    {
        // The spaces round the name must be dropped, as the folder expected below is "Top".
        testsupport::ScopedSeamAnswer dialog(seam::modalDialog,
                                             AnswerDialog<KDlgGroup>([](KDlgGroup& d) { d.SetName("  Top  "); }));
        m_app->GetTovalisFrame()->SendCommand(kInsertGroup);
        ASSERT_EQ(dialog.Calls().size(), 1u);
    }
    EXPECT_TRUE(QFileInfo(File("Top")).isDir()) << "without a chosen group, in the library folder";
    EXPECT_EQ(Library().GetGroupPath(), "Top");

    Bar().SelectGroup("electro\\Relays");
    {
        // One answer, for the message about the bad name. A second message would find none and
        // fail the test.
        testsupport::ScopedMessageBoxAnswers refused({MessageResult::Ok});
        testsupport::ScopedSeamAnswer dialog(seam::modalDialog, AnswerDialog<KDlgGroup>([](KDlgGroup& d) {
                                                 d.SetName("Bad:name");
                                                 // This first accept() is refused with a message.
                                                 // AnswerDialog calls accept() once more after the
                                                 // fill function returns, and by then the name is
                                                 // "Big".
                                                 d.accept();
                                                 EXPECT_TRUE(d.isVisible() || d.result() != QDialog::Accepted);
                                                 d.SetName("Big");
                                             }));
        m_app->GetTovalisFrame()->SendCommand(kInsertGroup);
        ASSERT_EQ(refused.Shown().size(), 1u) << "the invalid name is refused and the dialog stays";
        EXPECT_TRUE(refused.Shown()[0].text.contains("Bad:name"));
    }
    EXPECT_TRUE(QFileInfo(File("electro/Relays/Big")).isDir());
    EXPECT_FALSE(QFileInfo::exists(File("electro/Relays/Bad:name")));
    // "Big" comes before "Small", so a new group is sorted in and not added at the end.
    EXPECT_EQ(Shape(nullptr, Groups()), "Beta,electro[Relays[Big,Small]],Passive,Top");
    EXPECT_EQ(KElemsBar::GetGroupPath(Groups().currentItem()), "electro\\Relays\\Big");
}

TEST_F(LibraryBarTest, InsertSymbolWritesANewPartAndLoadsItButNeverOverAnExistingOne)
{
    Bar().SelectGroup("Beta");
    {
        testsupport::ScopedSeamAnswer dialog(seam::modalDialog, AnswerDialog<KDlgSymbol>([](KDlgSymbol& d) {
                                                 // The dialog opens with the group that is chosen in
                                                 // the bar.
                                                 EXPECT_EQ(d.GetGroupBox()->currentText(), "Beta");
                                                 d.SetName("Probe");
                                                 d.SetType("P");
                                                 d.SetValue("1k");
                                                 d.SetNumber("12-3");
                                                 d.SetMemo("two\nlines");
                                             }));
        m_app->GetTovalisFrame()->SendCommand(kInsertSymbol);
        ASSERT_EQ(dialog.Calls().size(), 1u);
    }
    // Read back from disk and not from the document, so the check covers what was really written.
    std::unique_ptr<KPartDescription> written = KPartDescription::FromPath(File("Beta/Probe.npd"));
    ASSERT_TRUE(written);
    EXPECT_EQ(written->GetType(), "P");
    EXPECT_EQ(written->GetValue(), "1k");
    EXPECT_EQ(written->GetNumber(), "12-3");
    EXPECT_EQ(written->GetMemo(), "two\nlines");
    // The test sets no GUIDs, so the new part must have been given both of them on the way.
    EXPECT_FALSE(written->GetFirstGuid().isEmpty());
    EXPECT_FALSE(written->GetLastGuid().isEmpty());
    EXPECT_EQ(Texts(Items()), QStringList({"Probe:1"}));
    EXPECT_EQ(Items().currentItem()->text(0), "Probe");
    ASSERT_TRUE(Doc().GetPart());
    EXPECT_EQ(Doc().GetPart()->GetName(), "Beta\\Probe.npd") << "loaded from its file";
    EXPECT_FALSE(Doc().IsModified());

    // The same name again, chosen in another group through the dialog's list.
    const QByteArray before = testsupport::ReadBytes(File("Passive/a.npd"));
    {
        testsupport::ScopedMessageBoxAnswers duplicate({MessageResult::Ok});
        testsupport::ScopedSeamAnswer dialog(seam::modalDialog, AnswerDialog<KDlgSymbol>([](KDlgSymbol& d) {
                                                 // The bar still has "Beta" chosen, where no "a"
                                                 // exists. The clash shows only when the group picked
                                                 // in the dialog is the one examined.
                                                 d.GetGroupBox()->setCurrentText("Passive");
                                                 d.SetName("a");
                                             }));
        m_app->GetTovalisFrame()->SendCommand(kInsertSymbol);
        ASSERT_EQ(duplicate.Shown().size(), 1u);
        EXPECT_TRUE(duplicate.Shown()[0].text.contains("a"));
    }
    EXPECT_EQ(testsupport::ReadBytes(File("Passive/a.npd")), before);
}

TEST_F(LibraryBarTest, InsertIcSavesTheDefaultsInTheGroupAndLoadsThemButNeverOverAnExistingOne)
{
    EXPECT_FALSE(Enabled(kInsertIc)) << "no group is chosen";
    Bar().SelectGroup("Passive");
    ASSERT_TRUE(Enabled(kInsertIc));
    // Runs the command once under the given name. An ASSERT that fails inside ends only this
    // lambda.
    const auto insert = [&](const QString& name) {
        testsupport::ScopedSeamAnswer dialog(seam::modalDialog,
                                             AnswerDialog<KDlgNewIc>([name](KDlgNewIc& d) { d.SetName(name); }));
        m_app->GetTovalisFrame()->SendCommand(kInsertIc);
        ASSERT_EQ(dialog.Calls().size(), 1u);
    };
    // "a" names a part already: an IC of that name is another item.
    insert(QStringLiteral(" a "));
    // The expected bytes come from writing a default description into a string, so the test holds
    // no copy of the file format.
    KStringStringWrite defaults;
    KIcDescription().Write(defaults);
    EXPECT_EQ(testsupport::ReadBytes(File("Passive/a.nicd")), defaults.GetString().toUtf8());
    // Both items show "a", so their file names decide: "a.nicd" comes before "a.npd" because "i"
    // comes before "p".
    EXPECT_EQ(Texts(Items()), QStringList({"a:2", "a:1", "b:2"})) << "one text: by file name";
    EXPECT_EQ(Items().currentItem()->data(0, KElemsBar::kKindRole).toInt(), int(kItemIc));
    EXPECT_FALSE(Doc().GetPart());
    ASSERT_TRUE(Doc().GetIc());
    // Equal to a default description although its name is set, so the comparison does not take the
    // name into account.
    EXPECT_EQ(*Doc().GetIc(), KIcDescription());
    EXPECT_EQ(Doc().GetIc()->GetName(), "Passive\\a.nicd") << "loaded from its file";
    EXPECT_FALSE(Doc().IsModified());
    EXPECT_EQ(m_app->GetTovalisFrame()->GetIcPropsDialog()->GetIc(), Doc().GetIc());
    EXPECT_FALSE(m_app->GetTovalisFrame()->GetIcPropsBar()->isHidden());

    // The added line makes the file differ from the defaults, so a second insert that wrote over
    // it could not go unnoticed.
    testsupport::WriteBytes(File("Passive/a.nicd"), "Norvanta IC Description version 3.1\nkept\n");
    {
        testsupport::ScopedMessageBoxAnswers duplicate({MessageResult::Ok});
        insert(QStringLiteral("a"));
        ASSERT_EQ(duplicate.Shown().size(), 1u);
        EXPECT_TRUE(duplicate.Shown()[0].text.contains("a"));
    }
    EXPECT_EQ(testsupport::ReadBytes(File("Passive/a.nicd")), "Norvanta IC Description version 3.1\nkept\n");

    // Remove Symbol takes the IC's file and leaves the part of the same name.
    ASSERT_TRUE(Doc().GetIc());
    {
        testsupport::ScopedMessageBoxAnswers yes({MessageResult::Yes});
        m_app->GetTovalisFrame()->SendCommand(kRemoveSymbol);
        ASSERT_EQ(yes.Shown().size(), 1u);
        // The question names the file with its extension, which is all that tells the IC from the
        // part "a.npd".
        EXPECT_TRUE(yes.Shown()[0].text.contains("Passive\\a.nicd"));
    }
    EXPECT_FALSE(QFileInfo::exists(File("Passive/a.nicd")));
    EXPECT_TRUE(QFileInfo::exists(File("Passive/a.npd")));
    EXPECT_FALSE(Doc().GetIc());
    EXPECT_EQ(m_app->GetTovalisFrame()->GetIcPropsDialog()->GetIc(), nullptr);
}

TEST_F(LibraryBarTest, TheSymbolDialogTakesOkOnlyWithAGroup)
{
    // Made directly and never shown, so neither the seam nor the library plays a part here.
    KDlgSymbol dialog({"A", "A\\B"}, "Missing");
    EXPECT_EQ(dialog.GetGroupBox()->currentIndex(), -1) << "a group the list lacks selects none";
    EXPECT_FALSE(dialog.GetOkButton()->isEnabled());
    dialog.SetName("x");
    // Called directly, this passes by the disabled OK button, so accept() itself has to refuse a
    // missing group even though the name is filled in.
    dialog.accept();
    EXPECT_NE(dialog.result(), QDialog::Accepted);

    dialog.GetGroupBox()->setCurrentIndex(1);
    EXPECT_TRUE(dialog.GetOkButton()->isEnabled());
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.GetGroup(), "A\\B");
    EXPECT_EQ(dialog.GetName(), "x");
    EXPECT_EQ(KDlgSymbol({"A"}, "A").GetGroupBox()->currentText(), "A");
    EXPECT_EQ(KDlgNewIc().GetNameEdit()->maxLength(), KDlgNewIc::kMaxName);
}

// "x.npd" and "x.nicd" are two items: the renamed part is selected and loaded, not the IC of its name.
TEST_F(LibraryBarTest, ARenameWithinAGroupIsShownAtOnceAndKeepsNoOldFile)
{
    // Written before the group is chosen, so the list already holds this IC when the part is
    // renamed to the same name.
    testsupport::WriteBytes(File("Passive/x.nicd"), "Norvanta IC Description version 3.1\n");
    Bar().SelectGroup("Passive");
    ClickItem("a");
    RenameCurrent([](KDlgSymbol& d) {
        EXPECT_EQ(d.GetNameEdit()->text(), "a");
        EXPECT_EQ(d.GetGroupBox()->currentText(), "Passive");
        d.SetName("x");
        d.SetType("X");
    });

    EXPECT_FALSE(QFileInfo::exists(File("Passive/a.npd")));
    std::unique_ptr<KPartDescription> renamed = KPartDescription::FromPath(File("Passive/x.npd"));
    ASSERT_TRUE(renamed);
    EXPECT_EQ(renamed->GetType(), "X");
    // "x.nicd" sorts before "x.npd", so the first item with the text "x" is the wrong one to
    // select after the rename.
    EXPECT_EQ(Texts(Items()), QStringList({"b:2", "x:2", "x:1"}));
    ASSERT_TRUE(Items().currentItem());
    // The text is "x" for both items; only the file name shows which of them is current.
    EXPECT_EQ(Items().currentItem()->data(0, KElemsBar::kFileNameRole).toString(), "x.npd");
    ASSERT_TRUE(Doc().GetPart());
    EXPECT_EQ(Doc().GetPart()->GetName(), "Passive\\x.npd");
    EXPECT_FALSE(Doc().IsModified());

    // Onto the other part of the group: refused, both files as they were.
    WritePart(File("Passive/y.npd"), "Y");
    // Both files are kept as bytes, so the comparison below notices even a rewrite with the same
    // meaning.
    const QByteArray x = testsupport::ReadBytes(File("Passive/x.npd"));
    const QByteArray y = testsupport::ReadBytes(File("Passive/y.npd"));
    testsupport::ScopedMessageBoxAnswers duplicate({MessageResult::Ok});
    // "y.npd" was written after the list was filled, so the clash has to be found on disk and not
    // among the listed items.
    RenameCurrent([](KDlgSymbol& d) { d.SetName("y"); });
    EXPECT_EQ(duplicate.Shown().size(), 1u);
    EXPECT_EQ(testsupport::ReadBytes(File("Passive/x.npd")), x);
    EXPECT_EQ(testsupport::ReadBytes(File("Passive/y.npd")), y);
}

TEST_F(LibraryBarTest, AMoveToAnotherGroupWritesTheNewFileThenDropsTheOld)
{
    Bar().SelectGroup("Passive");
    ClickItem("a");
    // Only the group changes; the name stays as the dialog filled it in.
    RenameCurrent([](KDlgSymbol& d) { d.GetGroupBox()->setCurrentText("electro\\Relays"); });

    EXPECT_FALSE(QFileInfo::exists(File("Passive/a.npd")));
    EXPECT_TRUE(QFileInfo::exists(File("electro/Relays/a.npd")));
    EXPECT_EQ(KElemsBar::GetGroupPath(Groups().currentItem()), "electro\\Relays");
    // The part "k" in the group "Small" below is not listed, as a group shows only its own items.
    EXPECT_EQ(Texts(Items()), QStringList({"a:1"}));
    ASSERT_TRUE(Doc().GetPart());
    EXPECT_EQ(Doc().GetPart()->GetName(), "electro\\Relays\\a.npd");
}

// The target group lies where nothing can be written, even by root: the write fails, so the part keeps its
// file, its name and its group.
TEST_F(LibraryBarTest, AMoveWhoseWriteFailsKeepsTheOriginal)
{
    // This folder of the proc file system exists only on Linux, so the test is skipped elsewhere.
    // No ordinary file can be made in it, whatever rights the user has.
    if (!QFileInfo("/proc/sys/kernel/random").isDir())
        GTEST_SKIP() << "no /proc/sys/kernel/random";
    // The link makes that folder look like a group of the library with the name "Locked".
    ASSERT_TRUE(QFile::link("/proc/sys/kernel/random", File("Locked")));
    // The link was made after the application started, so the lists are read again to offer
    // "Locked" in the dialog.
    Bar().FillLists();
    Bar().SelectGroup("Passive");
    ClickItem("a");
    const QByteArray before = testsupport::ReadBytes(File("Passive/a.npd"));
    testsupport::ScopedMessageBoxAnswers failed({MessageResult::Ok});
    RenameCurrent([](KDlgSymbol& d) {
        d.GetGroupBox()->setCurrentText("Locked");
        // The type is changed as well, so that a part altered in memory before its write succeeded
        // would show up in the checks below.
        d.SetType("changed");
    });

    ASSERT_EQ(failed.Shown().size(), 1u);
    EXPECT_TRUE(failed.Shown()[0].text.contains("a.npd"));
    EXPECT_EQ(testsupport::ReadBytes(File("Passive/a.npd")), before);
    ASSERT_TRUE(Doc().GetPart());
    EXPECT_EQ(Doc().GetPart()->GetName(), "Passive\\a.npd");
    EXPECT_EQ(Doc().GetPart()->GetType(), "A");
    EXPECT_EQ(Library().GetGroupPath(), "Passive");
}

TEST_F(LibraryBarTest, RemovingAGroupTakesOnlyAnEmptyOne)
{
    Bar().SelectGroup("Passive");
    {
        // The answers are used in order: Yes to the question whether to remove the group, then Ok
        // to the message that the folder is not empty.
        testsupport::ScopedMessageBoxAnswers answers({MessageResult::Yes, MessageResult::Ok});
        m_app->GetTovalisFrame()->SendCommand(kRemoveGroup);
        ASSERT_EQ(answers.Shown().size(), 2u);
        EXPECT_TRUE(answers.Shown()[0].text.contains("Passive"));
        EXPECT_EQ(answers.Shown()[0].defaultButton, MessageResult::No);
        // Compared with the translated text under its key, so the check does not depend on the
        // language in use.
        EXPECT_EQ(answers.Shown()[1].text, Translated("ids_deleting_non_empty_folder"));
    }
    EXPECT_TRUE(QFileInfo(File("Passive")).isDir());

    // "Beta" is empty, so here the answer alone decides: No keeps the folder and Yes removes it.
    Bar().SelectGroup("Beta");
    {
        testsupport::ScopedMessageBoxAnswers no({MessageResult::No});
        m_app->GetTovalisFrame()->SendCommand(kRemoveGroup);
    }
    EXPECT_TRUE(QFileInfo(File("Beta")).isDir());
    {
        testsupport::ScopedMessageBoxAnswers yes({MessageResult::Yes});
        m_app->GetTovalisFrame()->SendCommand(kRemoveGroup);
    }
    EXPECT_FALSE(QFileInfo::exists(File("Beta")));
    EXPECT_EQ(Shape(nullptr, Groups()), "electro[Relays[Small]],Passive");
    EXPECT_FALSE(Enabled(kRemoveGroup)) << "the removed group is no longer chosen";
}

TEST_F(LibraryBarTest, RemovingASymbolDeletesItsFileAndEmptiesTheWindow)
{
    Bar().SelectGroup("Passive");
    ClickItem("a");
    ASSERT_TRUE(Doc().GetPart());
    {
        testsupport::ScopedMessageBoxAnswers no({MessageResult::No});
        m_app->GetTovalisFrame()->SendCommand(kRemoveSymbol);
    }
    EXPECT_TRUE(QFileInfo::exists(File("Passive/a.npd")));
    {
        testsupport::ScopedMessageBoxAnswers yes({MessageResult::Yes});
        m_app->GetTovalisFrame()->SendCommand(kRemoveSymbol);
        ASSERT_EQ(yes.Shown().size(), 1u);
        // The question must name the item that goes, with its group and extension.
        EXPECT_TRUE(yes.Shown()[0].text.contains("Passive\\a.npd"));
    }
    EXPECT_FALSE(QFileInfo::exists(File("Passive/a.npd")));
    // The other item of the group stays on disk.
    EXPECT_TRUE(QFileInfo::exists(File("Passive/b.nicd")));
    EXPECT_FALSE(Doc().GetPart());
    EXPECT_EQ(Texts(Items()), QStringList({"b:2"}));
    // "b" is still listed, but the document is empty, so there is nothing for the command to
    // remove.
    EXPECT_FALSE(Enabled(kRemoveSymbol));
}

TEST_F(LibraryBarTest, AClickReloadsTheCurrentItemAfterTheSaveQuestion)
{
    Bar().SelectGroup("Passive");
    ClickItem("a");
    ASSERT_TRUE(Doc().GetPart());
    // The part from WritePart has one outlet. This adds a second, which is in memory only and
    // marks the document as modified.
    Doc().AddGE(KGEAncestor::kOutlet, ObjProps(), {Point(5, 5), Point(5, 5), Point(5, 5), Point(5, 5)});
    ASSERT_TRUE(Doc().IsModified());
    // No means the change is given up. The answer has to be ready before the click, as the
    // question comes while the click is handled.
    testsupport::ScopedMessageBoxAnswers no({MessageResult::No});
    // On the empty part of the list, below its items.
    QTest::mouseClick(Items().viewport(), Qt::LeftButton, {}, QPoint(5, Items().viewport()->height() - 3));
    ASSERT_EQ(no.Shown().size(), 1u);
    ASSERT_TRUE(Doc().GetPart());
    // One element means the file was read again; without the reload there would still be two.
    EXPECT_EQ(Doc().GetPart()->GetGraphElements().size(), 1u) << "read again from the file";
}

// A part made in Tovalis is at once a symbol of Norvanta's, with its outlets where Tovalis drew them.
TEST_F(LibraryBarTest, APartSavedHereIsPlacedInADrawingWithItsOutlets)
{
    Bar().SelectGroup("Beta");
    {
        testsupport::ScopedSeamAnswer dialog(seam::modalDialog, AnswerDialog<KDlgSymbol>([](KDlgSymbol& d) {
                                                 d.SetName("Probe");
                                                 d.SetType("P");
                                             }));
        m_app->GetTovalisFrame()->SendCommand(kInsertSymbol);
    }
    ASSERT_TRUE(Doc().GetPart());
    const ObjProps props;
    // The outlets and the rectangle lie evenly round the origin, so the centre of the placed
    // symbol corresponds to the point (0, 0) of the part.
    Doc().AddGE(KGEAncestor::kOutlet, props, {Point(-200, 40), Point(-200, 40), Point(-200, 40), Point(-200, 40)});
    Doc().AddGE(KGEAncestor::kOutlet, props, {Point(200, -40), Point(200, -40), Point(200, -40), Point(200, -40)});
    // A rectangle is given by two opposite corners, so the last two points stay at their defaults.
    Doc().AddGE(KGEAncestor::kRectangle, props, {Point(-150, -60), Point(150, 60), Point(), Point()});
    // The drawing below reads the part from the library by its name, so the shapes must be on disk
    // first.
    ASSERT_TRUE(Doc().Save());

    // The editor settings and the selected symbol are shared by the whole program. They are put
    // back right after the insertion and before the first ASSERT, which could otherwise end the
    // test with the changed values in place.
    const EditorSettings saved = GetEditorSettings();
    GetEditorSettings().m_npdLibrary = m_lib;
    // The path is relative to the library folder that was set on the line before.
    SetSelectedSymbol("Beta\\Probe.npd");
    CDrawDoc drawing;
    drawing.OnNewDocument();
    // The target is 400 by 200 units while the shapes span 400 by 120. The outlets are still
    // expected at the offsets they were drawn with, so the symbol must not be stretched to fit.
    auto* symbol = dynamic_cast<CElem*>(drawing.InsertSymbol(0, Rect(1000, 1000, 1400, 1200), CDrawDoc::kUpperLayer));
    GetEditorSettings() = saved;
    SetSelectedSymbol(QString());

    ASSERT_TRUE(symbol);
    std::vector<Point> outlets;
    ASSERT_TRUE(symbol->GetOutletPoints(&outlets));
    const Point centre = symbol->GetCenter();
    ASSERT_EQ(outlets.size(), 2u);
    // The outlets come in the order in which they were added. The first was drawn at (-200, 40)
    // and must lie exactly that far from the centre of the symbol.
    EXPECT_EQ(outlets[0], centre + Point(-200, 40));
    EXPECT_EQ(outlets[1], centre + Point(200, -40));
    // The label joins the type "P" and the number 1, for the first symbol in a new drawing.
    EXPECT_EQ(symbol->GetTypeLabel()->GetText(), "P1");
}

} // namespace
