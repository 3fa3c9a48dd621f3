/*
 * Types into the IC properties dialog of a running Tovalis application and checks that each edit
 * reaches the right description. Every test starts the application on a new temporary library,
 * loads an item through the library bar of a child window, changes the dialog's boxes and reads
 * the result from the KIcDescription that the window's document holds. The dialog belongs to the
 * main frame and serves all child windows, so the tests also follow which document owns the
 * description on show, and what happens when that description goes away.
 */
#include "symbol_editor/app/KDlgIcProps.h"

#include "common/KIcDescription.h"
#include "common/KTranslator.h"
#include "common/LibraryPath.h"
#include "platform/framework/MessageBox.h"
#include "platform/framework/SettingsStore.h"
#include "platform/gdi/PainterDc.h"
#include "symbol_editor/app/KElemsBar.h"
#include "symbol_editor/app/KIcPropsBar.h"
#include "symbol_editor/app/TovalisApp.h"
#include "symbol_editor/app/TovalisChildFrame.h"
#include "symbol_editor/app/TovalisMainFrame.h"
#include "symbol_editor/document/TovalisCommands.h"
#include "symbol_editor/document/TovalisDoc.h"
#include "symbol_editor/view/TovalisView.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Tovalis on a library whose group "G" holds two IC descriptions, the first with V 7, H 0.
class IcPropsBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::ClearSettings();
        // TearDown closes the main frame. With Qt's default, closing the last window asks the
        // QApplication to quit, and the later tests share that object.
        QApplication::setQuitOnLastWindowClosed(false);
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(QDir(m_dir.path()).mkpath("G"));
        KIcDescription first;
        first.SetOuterLabels(QStringLiteral("VCC"));
        ASSERT_TRUE(first.SaveToFile(m_dir.filePath("G/first.nicd")));
        KIcDescription second;
        second.SetVertical(3);
        ASSERT_TRUE(second.SaveToFile(m_dir.filePath("G/second.nicd")));
        // Stored before InitInstance, so that the library bar finds group "G" when the application
        // starts.
        SettingsStore().setValue("Paths/NpdLibrary", m_dir.path());
        m_app = std::make_unique<CTovalisApp>(*qApp);
        ASSERT_TRUE(m_app->InitInstance({}));
    }
    void TearDown() override
    {
        // gtest runs TearDown even when an assertion stopped SetUp, so m_app may still be null.
        // The modified flags are cleared before the close, because a message box that no test
        // object answers fails the test.
        if (m_app) {
            // What a test changed is not to be saved.
            for (const QPointer<ChildFrame>& window : Frame().GetChildFrames())
                window->GetDocument()->SetModifiedFlag(false);
            Frame().close();
        }
        m_app.reset();
        KTranslator::GetTranslator().Init(nullptr, QString());
    }

    CMainFrame& Frame() const { return *m_app->GetTovalisFrame(); }
    KDlgIcProps& Dialog() const { return *Frame().GetIcPropsDialog(); }
    // Needs an active child window, as the result of the cast is used without a check.
    CChildFrame& Active() const { return *dynamic_cast<CChildFrame*>(Frame().GetActiveChild()); }
    static CTovalisDoc& DocOf(CChildFrame& window) { return *dynamic_cast<CTovalisDoc*>(window.GetDocument()); }
    static CTovalisView& ViewOf(CChildFrame& window) { return *dynamic_cast<CTovalisView*>(window.GetView()); }
    // Loads the item into the window as a choice in its library bar does.
    static KIcDescription& Load(CChildFrame& window, const char* name)
    {
        // The group comes first, since the item list shows the items of the chosen group. The
        // checks are EXPECT and not ASSERT because gtest's ASSERT macros return without a value.
        // The reference returned points into the window's document.
        window.GetElemsBar()->SelectGroup(QStringLiteral("G"));
        EXPECT_TRUE(window.GetElemsBar()->SelectItem(QString::fromLatin1(name), kItemIc));
        EXPECT_TRUE(DocOf(window).GetIc());
        return *DocOf(window).GetIc();
    }
    static void Type(QWidget* box, const QString& text)
    {
        box->setFocus();
        // Ctrl+A selects the old text, so the first key replaces it. The text arrives key by key,
        // so the box passes through partial values: "60" is "6" for a moment.
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, text);
    }
    CChildFrame& NewWindow()
    {
        Frame().SendCommand(cmd::kFileNew);
        return Active();
    }

    QTemporaryDir m_dir;
    std::unique_ptr<CTovalisApp> m_app;
};

TEST_F(IcPropsBarTest, ACountTypedIsDrawnAtOnceAndMarksTheDocumentWithoutThePointer)
{
    CChildFrame& window = Active();
    KIcDescription& ic = Load(window, "first");
    EXPECT_EQ(Dialog().GetIc(), &ic);
    EXPECT_EQ(Dialog().GetVerticalBox()->value(), 7);
    EXPECT_EQ(Dialog().GetOuterBox()->text(), "VCC");
    EXPECT_FALSE(DocOf(window).IsModified()) << "showing the values is no edit";

    // 60 lies above what the arrows reach and is still taken as typed; 300 has to end at
    // kMaxPinsPerSide.
    const struct {
        const char* typed;
        int vertical;
    } rows[] = {{"9", 9}, {"60", 60}, {"300", KIcDescription::kMaxPinsPerSide}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.typed);
        // Cleared for each row, so that the check below speaks of this row's typing and not of the
        // one before.
        DocOf(window).SetModifiedFlag(false);
        testsupport::ScopedLogCapture log;
        Type(Dialog().GetVerticalBox(), QString::fromLatin1(row.typed));
        EXPECT_EQ(ic.GetVertical(), row.vertical);
        EXPECT_TRUE(DocOf(window).IsModified());
    }

    // The canvas draws the new body: V 9 reaches 240 units below the centre.
    Type(Dialog().GetVerticalBox(), QStringLiteral("9"));
    CTovalisView& view = ViewOf(window);
    // The bitmap is as large as the view's client area, so a client position from CanvasToClient
    // is also a pixel position in it.
    auto dc = PainterDc::CreateMemory(view.GetClientRect().GetSize());
    ASSERT_TRUE(dc);
    view.OnPrepareDC(dc.get(), false);
    view.OnDraw(dc.get());
    // Body(Point()) is the body placed with its centre at the origin. The pixel at the middle of
    // its lower edge must be dark, which a body still drawn for another count would miss.
    const Point bottom = view.CanvasToClient(Point(0, ic.Body(Point()).bottom));
    EXPECT_EQ(ic.Body(Point()).bottom, 240);
    EXPECT_LT(dc->Pixels()->pixelColor(bottom.x, bottom.y).red(), 128);

    // The arrows step within 1..50 only.
    Dialog().GetVerticalBox()->setValue(50);
    Dialog().GetVerticalBox()->stepUp();
    EXPECT_EQ(ic.GetVertical(), 50);

    Dialog().GetMarkBox()->click();
    EXPECT_TRUE(ic.HasNotch());
    Type(Dialog().GetDescriptionBox(), QStringLiteral("a timer"));
    EXPECT_EQ(ic.GetDescription(), "a timer");
}

TEST_F(IcPropsBarTest, NumberingTheOuterDescriptionsAsksFirstWhenTheBoxHoldsText)
{
    KIcDescription& ic = Load(Active(), "first");
    {
        testsupport::ScopedMessageBoxAnswers no({MessageResult::No});
        QTest::mouseClick(Dialog().GetNumberOuterButton(), Qt::LeftButton);
        ASSERT_EQ(no.Shown().size(), 1u);
        EXPECT_TRUE(no.Shown()[0].text.contains("VCC"));
        EXPECT_EQ(no.Shown()[0].buttons, MessageButtons::YesNo);
        EXPECT_EQ(no.Shown()[0].defaultButton, MessageResult::No);
    }
    EXPECT_EQ(Dialog().GetOuterBox()->text(), "VCC");
    EXPECT_EQ(ic.GetOuterLabels(), "VCC");
    {
        testsupport::ScopedMessageBoxAnswers yes({MessageResult::Yes});
        QTest::mouseClick(Dialog().GetNumberOuterButton(), Qt::LeftButton);
    }
    // V 7 gives seven pins on each of two sides and H 0 adds none, so the numbers run to 14.
    const QString numbers = QStringLiteral("1,2,3,4,5,6,7,8,9,10,11,12,13,14");
    EXPECT_EQ(Dialog().GetOuterBox()->text(), numbers);
    EXPECT_EQ(ic.GetOuterLabels(), numbers);
    {
        // It holds no answers, so a question here would fail the test.
        testsupport::ScopedMessageBoxAnswers none;
        QTest::mouseClick(Dialog().GetNumberInnerButton(), Qt::LeftButton);
    }
    EXPECT_EQ(ic.GetInnerLabels(), numbers) << "an empty box is numbered without a question";
}

TEST_F(IcPropsBarTest, EditsMarkTheDocumentThatOwnsTheDescriptionWhicheverWindowIsActive)
{
    CChildFrame& first = Active();
    Load(first, "first");
    CChildFrame& second = NewWindow();
    ASSERT_NE(&first, &second);
    KIcDescription& ic = Load(second, "second");
    ASSERT_EQ(Dialog().GetOwner(), &DocOf(second));
    // Activating the first window leaves the dialog on the second window's description; the typing
    // below must therefore reach the second document.
    Frame().ActivateDocument(&DocOf(first));
    Type(Dialog().GetInvertedBox(), QStringLiteral("2"));
    EXPECT_EQ(ic.GetInvertedPins(), "2");
    EXPECT_TRUE(DocOf(second).IsModified());
    EXPECT_FALSE(DocOf(first).IsModified());
}

TEST_F(IcPropsBarTest, RemovingOrClosingTheShownItemLeavesTheBarEditingNothing)
{
    CChildFrame& first = Active();
    // A copy, not a reference, so the comparison further down is with the values as they were
    // loaded.
    const KIcDescription stored = Load(first, "first");
    CChildFrame& second = NewWindow();
    Load(second, "second");
    {
        testsupport::ScopedMessageBoxAnswers yes({MessageResult::Yes});
        Frame().SendCommand(tovcmd::kRemoveSymbol);
    }
    EXPECT_FALSE(DocOf(second).GetIc());
    EXPECT_EQ(Dialog().GetIc(), nullptr);
    Type(Dialog().GetDividersBox(), QStringLiteral("1"));
    Dialog().GetLeftDividerBox()->setChecked(true);
    EXPECT_FALSE(DocOf(second).IsModified());
    EXPECT_EQ(*DocOf(first).GetIc(), stored) << "no other document changes";
    EXPECT_FALSE(DocOf(first).IsModified());

    // The first window's IC in the bar, then that window closes.
    Frame().ActivateDocument(&DocOf(first));
    // Activating a window does not change what the dialog shows, so the item is chosen again to
    // bring it there.
    first.GetElemsBar()->SelectItem(QStringLiteral("first"), kItemIc);
    ASSERT_EQ(Dialog().GetOwner(), &DocOf(first));
    QPointer<CChildFrame> closing(&first);
    closing->close();
    // No event loop runs in the test, so the deferred delete of the closed window is carried out
    // here. The QPointer turns null only when the window is really destroyed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(closing.isNull());
    EXPECT_EQ(Dialog().GetIc(), nullptr);
    // The description went with its document. An edit now must find no target, neither the
    // destroyed one nor the document of the window that is left.
    Type(Dialog().GetOuterBox(), QStringLiteral("X"));
    Dialog().GetVerticalBox()->setValue(3);
    EXPECT_FALSE(DocOf(second).IsModified());
}

} // namespace
