/*
 * Runs the editor against a small library built in a temporary folder and checks the side bar's
 * folder tree, file list and favourites. Settings are written first, since the application is
 * started on them; the tests then act on the trees and compare the item texts, the chosen symbol,
 * the current tool and the status text. The second fixture adds favourites stored beforehand and
 * drags whose run is replaced by events sent straight to the tab bar. The chosen symbol and the
 * tool are globals shared with other tests, so the teardown resets them.
 */
#include "common/KTranslator.h"
#include "editor/app/KElemsView.h"
#include "editor/app/KFavView.h"
#include "editor/app/KTreeCtrl.h"
#include "editor/app/drawapp.h"
#include "editor/app/mainfrm.h"
#include "editor/document/EditorCommands.h"
#include "editor/document/EditorSettings.h"
#include "editor/document/SelectedSymbol.h"
#include "editor/document/drawdoc.h"
#include "editor/document/drawobj.h"
#include "editor/view/drawtool.h"
#include "editor/view/drawvw.h"
#include "platform/framework/SettingsStore.h"
#include "platform/framework/WindowSystem.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QDockWidget>
#include <QDrag>
#include <QDragMoveEvent>
#include <QFile>
#include <QMimeData>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Reads one level only: the children of the parent, or the top-level items when it is null. The
// order is the one shown, so comparing the result also checks the sorting. A leaf gives an empty
// list.
QStringList Texts(const QTreeWidget& tree, QTreeWidgetItem* parent = nullptr)
{
    QStringList texts;
    const int count = parent ? parent->childCount() : tree.topLevelItemCount();
    for (int i = 0; i < count; ++i)
        texts.append((parent ? parent->child(i) : tree.topLevelItem(i))->text(0));
    return texts;
}

// The number kept with each top-level item under KTreeCtrl::kDataRole. An item without one would
// count as 0.
QList<int> Kinds(const QTreeWidget& tree)
{
    QList<int> kinds;
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        kinds.append(tree.topLevelItem(i)->data(0, KTreeCtrl::kDataRole).toInt());
    return kinds;
}

// Searches all depths and gives the first match, or null. Click() checks for null itself, so a
// result can be passed straight on to it.
QTreeWidgetItem* Find(const QTreeWidget& tree, const QString& text)
{
    const QList<QTreeWidgetItem*> found = tree.findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

// A left press and release on an item, as the user picks it.
void Click(QTreeWidget& tree, QTreeWidgetItem* item)
{
    ASSERT_TRUE(item);
    tree.scrollToItem(item);
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(item).center());
}

// A library in a temporary folder:
//   Passive/      Resistor.npd, capacitor.npd, B.nicd, notes.txt
//     Special/    X.NPD
//       Back ->   the library folder (a loop)
//   Zeta/
//     Elsewhere -> Passive/Special (no loop: followed)
//   _Hidden/Inside/H.npd
//   root.npd
class SideBarTest : public ::testing::Test {
protected:
    // The settings are emptied before anything is stored, so a value left by an earlier test
    // cannot decide a result. Folders come before files and links, because neither can be created
    // in a folder that is not there yet.
    void SetUp() override
    {
        testsupport::ClearSettings();
        QApplication::setQuitOnLastWindowClosed(false);
        ASSERT_TRUE(m_dir.isValid());
        m_library = m_dir.filePath(QStringLiteral("library"));
        const QDir library(m_library);
        // mkpath creates the missing parents too: "Passive/Special" also makes "Passive" and the
        // library folder itself.
        for (const char* folder : {"Passive/Special", "Zeta", "_Hidden/Inside"})
            ASSERT_TRUE(QDir().mkpath(library.filePath(QString::fromLatin1(folder))));
        for (const char* file : {"Passive/Resistor.npd", "Passive/capacitor.npd", "Passive/Special/X.NPD",
                                 "_Hidden/Inside/H.npd", "root.npd"})
            AddPart(QString::fromLatin1(file));
        testsupport::WriteBytes(library.filePath(QStringLiteral("Passive/B.nicd")), "ic\n");
        // A file the list has to leave out: the tests expect only the .npd and .nicd files of this
        // folder.
        testsupport::WriteBytes(library.filePath(QStringLiteral("Passive/notes.txt")), "notes\n");
        // Back points at one of its own ancestors, so a walk that followed it would never end.
        // Elsewhere points sideways and can be followed, but it leads to the same Back again, this
        // time by way of Zeta.
        ASSERT_TRUE(QFile::link(m_library, library.filePath(QStringLiteral("Passive/Special/Back"))));
        ASSERT_TRUE(QFile::link(library.filePath(QStringLiteral("Passive/Special")),
                                library.filePath(QStringLiteral("Zeta/Elsewhere"))));
        SettingsStore().setValue(QStringLiteral("Paths/NpdLibrary"), m_library);
        SettingsStore().setValue(QStringLiteral("Others/update_auto"), 0);
    }

    // The application goes first, so that nothing it does while being destroyed can change the two
    // globals after they are reset.
    void TearDown() override
    {
        m_app.reset();
        SetSelectedSymbol(QString());
        CDrawTool::c_drawShape = drawshape::kSelect;
    }

    // A part description of the shipped library under a library-relative name.
    void AddPart(const QString& name)
    {
        const QString path = QDir(m_library).filePath(name);
        // QFile::copy refuses to overwrite, so an older file is removed first. The result is
        // ignored because usually there is none.
        QFile::remove(path);
        ASSERT_TRUE(QFile::copy(QStringLiteral(NORVANTA_SOURCE_DIR "/library/Passive/Resistor.npd"), path));
    }

    // Expects the settings to be stored already. The returned frame lives only as long as m_app. A
    // test that starts twice resets m_app in between; otherwise the second application would be
    // constructed while the first still exists. The prepared message box answers cover the start
    // alone and end with this function. The check is an EXPECT because a fatal assertion cannot be
    // used in a function that returns a value.
    CMainFrame& Start()
    {
        testsupport::ScopedMessageBoxAnswers noMessages;
        m_app = std::make_unique<CDrawApp>(*qApp);
        EXPECT_EQ(m_app->InitInstance({}), CDrawApp::StartResult::Running);
        return *m_app->GetDrawFrame();
    }

    // This and Favourites() go through m_app, so they may be called only after Start().
    KElemsView& Library() const { return *m_app->GetDrawFrame()->GetElemsView(); }
    KFavView& Favourites() const { return *m_app->GetDrawFrame()->GetFavView(); }

    // Makes the folder current without a mouse click, so what follows comes from the change of the
    // current item alone.
    void ChooseFolder(const QString& text)
    {
        QTreeWidgetItem* item = Find(Library().GetFolderTree(), text);
        ASSERT_TRUE(item) << text.toStdString();
        Library().GetFolderTree().setCurrentItem(item);
    }

    // Members are destroyed in reverse order, so the application is gone before the folder it
    // works in is deleted.
    QTemporaryDir m_dir;
    QString m_library;
    std::unique_ptr<CDrawApp> m_app;
};

TEST_F(SideBarTest, TheFolderTreeShowsTheLibrarysFoldersOnlyAndEndsAtLinksBackUp)
{
    CMainFrame& frame = Start();
    ASSERT_TRUE(frame.GetElemsView() && frame.GetFavView());
    // The tab numbers are used as drop targets and as a stored setting further on, so each has to
    // belong to the right pane.
    EXPECT_EQ(frame.GetSideBarTabs()->widget(KElementsContainer::kLibraryTab), frame.GetElemsView());
    EXPECT_EQ(frame.GetSideBarTabs()->widget(KElementsContainer::kFavouritesTab), frame.GetFavView());
    const KTreeCtrl& folders = Library().GetFolderTree();

    // Files in the root are never listed, and "_" hides a folder with everything below it.
    EXPECT_EQ(Texts(folders), QStringList({"Passive", "Zeta"}));
    QTreeWidgetItem* passive = Find(folders, QStringLiteral("Passive"));
    EXPECT_EQ(Texts(folders, passive), QStringList({"Special"}));
    // The link back to the library is not followed; the link to a folder off the path is.
    EXPECT_TRUE(Texts(folders, passive->child(0)).isEmpty());
    // The search finds the link by its own name, not by that of its target, and the parent shows
    // that it hangs where the link lies.
    QTreeWidgetItem* elsewhere = Find(folders, QStringLiteral("Elsewhere"));
    ASSERT_TRUE(elsewhere);
    EXPECT_EQ(elsewhere->parent()->text(0), QStringLiteral("Zeta"));
    EXPECT_EQ(Texts(folders, elsewhere), QStringList()) << "Back leads to the library, which is on the way";
    EXPECT_EQ(Library().GetFileList().topLevelItemCount(), 0) << "nothing is chosen at start-up";
    EXPECT_TRUE(Library().GetCurrentFolder().isEmpty());
}

// Filling the file list once started the symbol tool for every file on the way.
TEST_F(SideBarTest, AFolderListsItsSymbolsSortedAndTheLastBecomesTheSymbolWithoutTheTool)
{
    CMainFrame& frame = Start();
    CDrawTool::c_drawShape = drawshape::kSelect;
    ChooseFolder(QStringLiteral("Passive"));
    const KTreeCtrl& files = Library().GetFileList();
    EXPECT_EQ(Library().GetCurrentFolder(), QStringLiteral("Passive"));
    EXPECT_EQ(Texts(files), QStringList({"B", "capacitor", "Resistor"}));
    // One number per file in the sorted order: 2 for B.nicd, 1 for capacitor.npd and Resistor.npd.
    // The order ignores letter case; by character code "Resistor" would come before "capacitor".
    EXPECT_EQ(Kinds(files), QList<int>({2, 1, 1}));
    ASSERT_TRUE(files.currentItem());
    EXPECT_EQ(files.currentItem()->text(0), QStringLiteral("Resistor"));
    // The list shows the bare name, while the symbol keeps the path relative to the library, with
    // backslashes and the extension.
    EXPECT_EQ(GetSelectedSymbol(), QStringLiteral("Passive\\Resistor.npd"));
    EXPECT_EQ(CDrawTool::c_drawShape, drawshape::kSelect);

    ChooseFolder(QStringLiteral("Special"));
    // The tree shows only the last part of the name; the current folder is the whole path from the
    // library down.
    EXPECT_EQ(Library().GetCurrentFolder(), QStringLiteral("Passive\\Special"));
    EXPECT_EQ(Texts(files), QStringList({"X"}));
    EXPECT_EQ(CDrawTool::c_drawShape, drawshape::kSelect);

    // Picking a file, the chosen one again included, starts the symbol tool on the drawing.
    for (int pick = 0; pick < 2; ++pick) {
        // The second pass clicks an item that is already current, so no change of the current item
        // can start the tool; the click itself has to. Tool and status text are cleared in each
        // pass, so the second cannot succeed on what the first left behind.
        SCOPED_TRACE(pick);
        CDrawTool::c_drawShape = drawshape::kSelect;
        frame.SetStatusText(QString());
        Click(Library().GetFileList(), Find(files, QStringLiteral("X")));
        EXPECT_EQ(CDrawTool::c_drawShape, drawshape::kElem);
        EXPECT_EQ(frame.GetPaneText(editorcmd::kPaneMessage), Translated("ids_insert_elem_hint"));
    }
}

// On a file system that tells letter case apart, "X.NPD" was looked for as "X.npd".
TEST_F(SideBarTest, AFileKeepsItsOwnNameAndIsInserted)
{
    Start();
    ChooseFolder(QStringLiteral("Special"));
    Click(Library().GetFileList(), Find(Library().GetFileList(), QStringLiteral("X")));
    EXPECT_EQ(GetSelectedSymbol(), QStringLiteral("Passive\\Special\\X.NPD"));

    auto* drawing = dynamic_cast<CDrawDoc*>(m_app->GetActiveDocument());
    ASSERT_TRUE(drawing);
    // The call names no file, so it depends on the symbol chosen by the click above. The capital
    // extension has to survive up to here for the file to be found where letter case counts.
    CDrawObj* symbol = drawing->InsertSymbol(0, Rect(1000, 1000, 1200, 1100), 1);
    ASSERT_TRUE(symbol);
    EXPECT_EQ(symbol->m_kind, kKindSymbol);
}

// Two ways of reading the library again are compared: F5 keeps the user's place, ReloadSymbolTrees
// drops it. The new file and folder are created while the application runs, so they can appear
// only through the refresh.
TEST_F(SideBarTest, RefreshKeepsTheChosenFolderAndShowsNewFiles)
{
    CMainFrame& frame = Start();
    ChooseFolder(QStringLiteral("Special"));
    AddPart(QStringLiteral("Passive/Special/Added.npd"));
    ASSERT_TRUE(QDir().mkpath(QDir(m_library).filePath(QStringLiteral("New"))));

    {
        // The key press needs the frame to be the active window, and only for this block.
        const testsupport::ScopedActiveWindow active(&frame);
        QTest::keyClick(&frame, Qt::Key_F5);
    }
    const KTreeCtrl& folders = Library().GetFolderTree();
    EXPECT_EQ(Texts(folders), QStringList({"New", "Passive", "Zeta"}));
    // The current item is asked for again after the refresh. An item pointer taken before it might
    // no longer exist once the tree is filled anew.
    ASSERT_TRUE(folders.currentItem());
    EXPECT_EQ(folders.currentItem()->text(0), QStringLiteral("Special"));
    // Special lies one level down, so its parent has to be open for the kept choice to be visible.
    EXPECT_TRUE(folders.currentItem()->parent()->isExpanded());
    EXPECT_EQ(Library().GetCurrentFolder(), QStringLiteral("Passive\\Special"));
    EXPECT_EQ(Texts(Library().GetFileList()), QStringList({"Added", "X"}));

    // A new library folder starts without a choice.
    frame.ReloadSymbolTrees();
    EXPECT_FALSE(folders.currentItem());
    EXPECT_TRUE(Library().GetCurrentFolder().isEmpty());
    EXPECT_EQ(Library().GetFileList().topLevelItemCount(), 0);
}

TEST_F(SideBarTest, TheMouseOverTheTreesTakesNoFocus)
{
    CMainFrame& frame = Start();
    ChooseFolder(QStringLiteral("Passive"));
    CDrawView* view = dynamic_cast<CDrawView*>(frame.GetActiveView());
    ASSERT_TRUE(view);
    view->setFocus();
    // Checked beforehand, so that the loop shows the focus staying and not merely being somewhere.
    // The frame's own focusWidget() is used because it answers for a window that is not active as
    // well.
    ASSERT_EQ(frame.focusWidget(), view);
    for (KTreeCtrl* tree : {&Library().GetFolderTree(), &Library().GetFileList()}) {
        QTest::mouseMove(tree->viewport(), tree->visualItemRect(tree->topLevelItem(0)).center());
        EXPECT_EQ(frame.focusWidget(), view) << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none");
    }
}

// Every side-bar setting, kept as the user changes it and written at the exit.
TEST_F(SideBarTest, TheSideBarKeepsItsWidthAndTab)
{
    CMainFrame& frame = Start();
    // The width takes effect only once the layout has run, hence the processEvents() before it is
    // read.
    frame.resizeDocks({frame.GetSideBar()}, {300}, Qt::Horizontal);
    QApplication::processEvents();
    ASSERT_EQ(frame.GetSideBarTabs()->width(), 300);
    frame.GetSideBarTabs()->setCurrentIndex(KElementsContainer::kFavouritesTab);
    // The exit is played in full, and the application is gone before the settings are read, so the
    // values come from the store and not from a living window.
    frame.close();
    m_app->ExitInstance();
    m_app.reset();
    // The stored width is 6 more than that of the tabs: 300 is written as 306. After the restart
    // the tabs are 300 wide again, so the difference must not add up from one run to the next.
    EXPECT_EQ(SettingsStore().value(QStringLiteral("Layout/leftSizingBarWidth")).toInt(), 306);
    EXPECT_EQ(SettingsStore().value(QStringLiteral("Layout/leftSizingBarTabIndex")).toInt(), 1);

    CMainFrame& again = Start();
    QApplication::processEvents();
    EXPECT_EQ(again.GetSideBarTabs()->width(), 300);
    EXPECT_EQ(again.GetSideBarTabs()->currentIndex(), KElementsContainer::kFavouritesTab);
}

// Adds favourites stored before the start and drags that end on a chosen tab. A real drag would
// wait for the window system, so its run is answered by a function that plays the pointer's way
// over the tab bar.
class SideBarDragTest : public SideBarTest {
protected:
    // Drags the current item of a pane's tree with the mouse: the pointer enters the tab bar over a tab
    // (or, with -1, never reaches it) and lets go there.
    void DragTo(KElementsContainer& pane, KTreeCtrl& tree, int tab)
    {
        QTabBar* tabs = m_app->GetDrawFrame()->GetSideBarTabs()->tabBar();
        // Called in place of the drag's own run, while the mouse move further down is still being
        // handled. What it returns is the action the drag reports to the pane. It captures locals
        // by reference, which holds because the answer ends with this function.
        testsupport::ScopedSeamAnswer drag(seam::drag, [&](QDrag& running, Qt::DropActions actions) {
            // The tabs get no event at all here, and m_statusWhileOver keeps its earlier value.
            if (tab < 0)
                return Qt::IgnoreAction;
            const QPointF at = tabs->tabRect(tab).center();
            // Enter, move and drop come in the order Qt delivers them and carry the running drag's
            // own data, so the tabs see what they would see in a real drag.
            QDragEnterEvent enter(at.toPoint(), actions, running.mimeData(), Qt::LeftButton, {});
            QApplication::sendEvent(tabs, &enter);
            QDragMoveEvent move(at.toPoint(), actions, running.mimeData(), Qt::LeftButton, {});
            QApplication::sendEvent(tabs, &move);
            // Read between move and drop, since the drop replaces the hint with its own message.
            // sendEvent returns only after the event is handled, so the text is already there.
            m_statusWhileOver = m_app->GetDrawFrame()->GetPaneText(editorcmd::kPaneMessage);
            QDropEvent drop(at, actions, running.mimeData(), Qt::LeftButton, {});
            QApplication::sendEvent(tabs, &drop);
            // A drop the tabs did not accept has to count as no action, whatever action the event
            // still names.
            return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
        });
        // The caller has to make the item current first, by a click or by choosing its folder.
        ASSERT_TRUE(tree.currentItem());
        const QPoint from = tree.visualItemRect(tree.currentItem()).center();
        QTest::mousePress(tree.viewport(), Qt::LeftButton, {}, from);
        // The view takes the first move for the start of a drag, a later one far enough off for the drag.
        QTest::mouseMove(tree.viewport(), from + QPoint(1, 0));
        // Past the start distance by 5 pixels: with a distance of 10 the pointer ends 15 away from
        // the press.
        QTest::mouseMove(tree.viewport(), from + QPoint(QApplication::startDragDistance() + 5, 0));
        QTest::mouseRelease(tree.viewport(), Qt::LeftButton, {}, from);
        // Exactly one drag ran, and both the pane's own mark and the shared pointer to the active
        // drag are cleared again. This holds for a drag without effect as well.
        EXPECT_EQ(drag.Calls().size(), 1u);
        EXPECT_FALSE(pane.IsDragging());
        EXPECT_EQ(KElementsContainer::GetActiveDrag(), nullptr);
    }

    // The paths in the order of the list, which need not be the sorted order the tree shows.
    QStringList FavouritePaths() const
    {
        QStringList paths;
        for (const KFavourites::Entry& entry : m_app->GetFavourites().GetList())
            paths.append(entry.path);
        return paths;
    }

    // Has to be called before Start(), which reads the list. Each path becomes one array element
    // under the key "path", and endArray() completes the array with its size, without which a
    // reader would find no entries. The local QSettings is destroyed on return, which hands the
    // values over to the next store opened.
    static void StoreFavourites(const QStringList& paths)
    {
        QSettings store = SettingsStore();
        store.beginWriteArray(QStringLiteral("Favourites"));
        for (int i = 0; i < paths.size(); ++i) {
            store.setArrayIndex(i);
            store.setValue(QStringLiteral("path"), paths.at(i));
        }
        store.endArray();
    }

    QString m_statusWhileOver;
};

TEST_F(SideBarDragTest, TheFavouritesStartRelativeToTheLibraryAndShowTheirFileNames)
{
    // Three forms of entry: one already relative, one absolute inside the library, one without an
    // extension. The absolute one loses the library folder and gets backslashes, so
    // ".../library/Passive/B.nicd" becomes "Passive\B.nicd". The third stays in the list although
    // the tree does not show it.
    StoreFavourites({QStringLiteral("Passive\\Resistor.npd"), QDir(m_library).filePath(QStringLiteral("Passive/B.nicd")),
                     QStringLiteral("Passive\\noextension")});
    Start();
    EXPECT_EQ(FavouritePaths(), QStringList({"Passive\\Resistor.npd", "Passive\\B.nicd", "Passive\\noextension"}));
    EXPECT_EQ(Texts(Favourites().GetTree()), QStringList({"B", "Resistor"})) << "a name without extension has no item";
    // A second list loaded from the settings shows that the shortened path was also written back,
    // not just changed in memory.
    KFavourites stored;
    stored.Load();
    EXPECT_EQ(stored.GetList().at(1).path, QStringLiteral("Passive\\B.nicd"));

    CDrawTool::c_drawShape = drawshape::kSelect;
    Click(Favourites().GetTree(), Find(Favourites().GetTree(), QStringLiteral("B")));
    EXPECT_EQ(m_app->GetCurrentFavourite(), QStringLiteral("Passive\\B.nicd"));
    EXPECT_EQ(GetSelectedSymbol(), QStringLiteral("Passive\\B.nicd"));
    EXPECT_EQ(CDrawTool::c_drawShape, drawshape::kElem);
}

// A favourite naming a file outside the library became the symbol to insert.
TEST_F(SideBarDragTest, AFavouriteOutsideTheLibraryIsNotInserted)
{
    // Three ways out of the library: a step up, an absolute path and a drive letter. They are
    // still listed under their file names; only picking them has no effect.
    StoreFavourites({QStringLiteral("..\\outside.npd"), QStringLiteral("/etc/absolute.npd"), QStringLiteral("C:\\drive.npd")});
    Start();
    KTreeCtrl& tree = Favourites().GetTree();
    ASSERT_EQ(Texts(tree), QStringList({"absolute", "drive", "outside"}));
    // A known symbol is set beforehand, so that a refused pick can be told from one that clears
    // the choice.
    SetSelectedSymbol(QStringLiteral("Passive\\Resistor.npd"));
    CDrawTool::c_drawShape = drawshape::kSelect;
    for (int i = 0; i < tree.topLevelItemCount(); ++i) {
        SCOPED_TRACE(i);
        // A new capture for each click, so the count of one below means one warning per refused
        // favourite and not a running total.
        testsupport::ScopedLogCapture log(KLogger::kWarning);
        Click(tree, tree.topLevelItem(i));
        EXPECT_EQ(GetSelectedSymbol(), QStringLiteral("Passive\\Resistor.npd"));
        EXPECT_EQ(CDrawTool::c_drawShape, drawshape::kSelect);
        EXPECT_EQ(log.Entries().size(), 1u);
    }
}

// What a drop does by the pane it came from and the tab it ends on.
TEST_F(SideBarDragTest, TheDropDecidesByPaneAndTab)
{
    using Action = KElementsContainer::DropAction;
    // The decision is checked on its own first, for both panes and each tab. Tab 0 is the library,
    // 1 the favourites and -1 stands for a place off the tab bar. Only two of the six cases act,
    // each on the other pane's tab.
    const struct {
        bool library;
        int tab;
        Action action;
    } rows[] = {
        {true, -1, Action::None}, {true, 0, Action::None}, {true, 1, Action::AddFavourite},
        {false, -1, Action::None}, {false, 0, Action::RemoveFavourite}, {false, 1, Action::None},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.library << " " << row.tab);
        EXPECT_EQ(KElementsContainer::DecideDrop(row.library, row.tab), row.action);
    }

    StoreFavourites({QStringLiteral("Passive\\Resistor.npd")});
    CMainFrame& frame = Start();
    ChooseFolder(QStringLiteral("Passive"));
    KTreeCtrl& files = Library().GetFileList();
    // Makes capacitor the current item, which is the one DragTo() takes along.
    Click(files, Find(files, QStringLiteral("capacitor")));

    // The library's file over its own tab, or let go off the tab bar: nothing, and an empty status pane.
    for (int tab : {-1, 0}) {
        SCOPED_TRACE(tab);
        // A text is put there first, so that an empty pane afterwards shows the drag cleared it.
        // The run with -1 comes first, while m_statusWhileOver is still empty from the start.
        frame.SetStatusText(QStringLiteral("before"));
        DragTo(Library(), files, tab);
        EXPECT_EQ(FavouritePaths(), QStringList({"Passive\\Resistor.npd"}));
        EXPECT_TRUE(frame.GetPaneText(editorcmd::kPaneMessage).isEmpty());
        EXPECT_TRUE(m_statusWhileOver.isEmpty());
    }

    // On the favourites tab it is added once, in its sorted place.
    for (int repeat = 0; repeat < 2; ++repeat) {
        // The second drop of the same file gives the same messages but no second entry. The list
        // keeps the order of adding, Resistor then capacitor, while the tree sorts them the other
        // way round.
        DragTo(Library(), files, KElementsContainer::kFavouritesTab);
        EXPECT_EQ(m_statusWhileOver, QStringLiteral("Drop to add capacitor to the favourites"));
        EXPECT_EQ(frame.GetPaneText(editorcmd::kPaneMessage), QStringLiteral("capacitor added to the favourites"));
        EXPECT_EQ(FavouritePaths(), QStringList({"Passive\\Resistor.npd", "Passive\\capacitor.npd"}));
        EXPECT_EQ(Texts(Favourites().GetTree()), QStringList({"capacitor", "Resistor"}));
    }

    // A favourite over its own tab stays; over the library tab it goes.
    KTreeCtrl& favourites = Favourites().GetTree();
    // The tab is brought to the front, since the click and the drag need the tree's items to be
    // visible.
    frame.GetSideBarTabs()->setCurrentIndex(KElementsContainer::kFavouritesTab);
    Click(favourites, Find(favourites, QStringLiteral("Resistor")));
    DragTo(Favourites(), favourites, KElementsContainer::kFavouritesTab);
    EXPECT_EQ(FavouritePaths().size(), 2);
    EXPECT_TRUE(frame.GetPaneText(editorcmd::kPaneMessage).isEmpty());
    // Removal takes away the dragged entry alone: of the two favourites capacitor stays, both in
    // the list and in the tree.
    DragTo(Favourites(), favourites, KElementsContainer::kLibraryTab);
    EXPECT_EQ(m_statusWhileOver, QStringLiteral("Drop to remove Resistor from the favourites"));
    EXPECT_EQ(frame.GetPaneText(editorcmd::kPaneMessage), QStringLiteral("Resistor removed from the favourites"));
    EXPECT_EQ(FavouritePaths(), QStringList({"Passive\\capacitor.npd"}));
    EXPECT_EQ(Texts(favourites), QStringList({"capacitor"}));
}

// A drag that no pane runs (another program's, or one of ours that ended) is not taken by the tabs.
TEST_F(SideBarDragTest, TheTabsTakeOnlyAPanesDrag)
{
    CMainFrame& frame = Start();
    QTabBar* tabs = frame.GetSideBarTabs()->tabBar();
    QMimeData data;
    // The data has the type the panes use and the drop lands on the favourites tab, where a
    // library file would be added. All that is missing is a pane with a running drag, so the
    // refusal can come from nothing else.
    data.setData(KElementsContainer::MimeType(), "Resistor");
    QDropEvent drop(tabs->tabRect(1).center(), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(tabs, &drop);
    EXPECT_FALSE(drop.isAccepted());
    EXPECT_TRUE(FavouritePaths().isEmpty());
}

} // namespace
