/*
 * Checks the property bar in both directions: an edit in its list must reach the element, the
 * document and the view, and a change of selection, edit mode or content must reach the bar. The
 * fixture registers the frame with the view class, which is how a view finds the bar, and gives
 * the document a part with a rectangle and a text. The bar only points at an element that the
 * document's part owns, so it has to let go before that element is deleted.
 */
#include "symbol_editor/app/KPropsBar.h"

#include "common/KTranslator.h"
#include "common/PropertyList.h"
#include "symbol_editor/app/TovalisMainFrame.h"
#include "symbol_editor/document/TovalisDoc.h"
#include "symbol_editor/view/TovalisView.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QSpinBox>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// The first two points are opposite corners of a 40 by 40 box around the origin; the other two
// keep their default value.
const KGraphElement::Points kBox{Point(-20, -20), Point(20, 20), Point(), Point()};

// Counts every update whatever its sender or hint, then passes it on so the canvas still reacts as
// usual.
class CountingView : public CTovalisView {
public:
    void OnUpdate(View* sender, int hint, ObjectBase* object) override
    {
        ++updates;
        CTovalisView::OnUpdate(sender, hint, object);
    }
    int updates = 0;
};

// The main frame with its property bar, and a library window's document and canvas holding a part of a
// rectangle and a text, the canvas telling the frame as the program's do.
class PropsBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::ClearSettings();
        QApplication::setQuitOnLastWindowClosed(false);
        ASSERT_TRUE(m_frame.Create());
        // One frame is kept for the whole view class, so it is set before Load creates a view and
        // changes its edit mode.
        CTovalisView::SetMainFrame(&m_frame);
        m_frame.resize(1000, 700);
        ASSERT_TRUE(testsupport::ShowExposed(m_frame));
        Load();
    }
    void TearDown() override
    {
        // The view goes while the frame and document still exist. Only then is the class-wide
        // pointer cleared, as the frame it names dies with the fixture.
        m_view.reset();
        CTovalisView::SetMainFrame(nullptr);
    }

    // Also called by the last test to start again with a new view and part. The element pointers
    // lead into the part now owned by the document and are good only until that part is replaced
    // or the element removed.
    void Load()
    {
        m_view = std::make_unique<CountingView>();
        m_doc.AddView(m_view.get());
        auto part = std::make_unique<KPartDescription>();
        m_rect = part->AddGE(KGEAncestor::kRectangle, ObjProps(), kBox);
        m_text = part->AddText(QStringLiteral("A"), QString(), Point());
        m_doc.SetPart(std::move(part));
        m_view->SetEditMode(1);
    }

    KPropsBar& Bar() const { return *m_frame.GetPropsBar(); }
    CPropertyList& List() const { return Bar().GetPropertyList(); }

    // Members are destroyed from the last to the first, so the document and its elements go while
    // the frame with its bar is still there.
    CMainFrame m_frame;
    CTovalisDoc m_doc;
    std::unique_ptr<CountingView> m_view;
    KGraphElement* m_rect = nullptr;
    KPDText* m_text = nullptr;
};

TEST_F(PropsBarTest, ANumberEditedTo5IsTheLineWidthAndMarksTheDocumentAndRepaintsItsView)
{
    m_frame.ShowElementProperties(m_rect, &m_doc);
    EXPECT_EQ(Bar().GetElement(), m_rect);
    const int row = List().FindRow(QStringLiteral("ids_prop_line_width"));
    ASSERT_GE(row, 0);
    // Column 1 holds the value. Opening its editor puts a spin box into the list's viewport, where
    // the next line finds it.
    List().editItem(List().GetRowItem(row), 1);
    auto* box = List().viewport()->findChild<QSpinBox*>();
    ASSERT_TRUE(box);
    box->setValue(5);
    // setValue changes only the editor. Tab is what makes the list commit the 5 to the element.
    QTest::keyClick(box, Qt::Key_Tab);

    EXPECT_EQ(m_rect->GetProps().m_penWidthX, 5);
    EXPECT_TRUE(m_doc.IsModified());
    // Loading must not count as an update either: the total is exactly the one caused by the edit.
    EXPECT_EQ(m_view->updates, 1);
    EXPECT_EQ(List().GetRowText(row), QStringLiteral("5"));

    // The same value again is no change.
    m_doc.SetModifiedFlag(false);
    EXPECT_FALSE(List().SetRowValue(row, 5));
    EXPECT_FALSE(m_doc.IsModified());
    EXPECT_EQ(m_view->updates, 1);
}

TEST_F(PropsBarTest, AnIcDescriptionHidesTheBarAndAPartShowsItAgainEmpty)
{
    m_frame.ShowElementProperties(m_text, &m_doc);
    EXPECT_FALSE(Bar().isHidden());
    EXPECT_GT(List().GetRowCount(), 0);

    // Mode 2 is the IC description and mode 1 the part. Going back shows the bar again but does
    // not bring the text's rows back.
    m_view->SetEditMode(2);
    EXPECT_TRUE(Bar().isHidden());
    EXPECT_EQ(Bar().GetElement(), nullptr);
    EXPECT_EQ(List().GetRowCount(), 0);

    m_view->SetEditMode(1);
    EXPECT_FALSE(Bar().isHidden());
    EXPECT_EQ(List().GetRowCount(), 0);
}

// The canvas's selection decides what the bar shows: the one selected element, else nothing; Remove
// Graphics empties it before the elements go.
TEST_F(PropsBarTest, TheBarShowsTheOneSelectedElementOfTheCanvas)
{
    m_view->SelectElement(m_rect, false);
    EXPECT_EQ(Bar().GetElement(), m_rect);
    EXPECT_GE(List().FindRow(QStringLiteral("ids_prop_line_width")), 0);
    // Passing true adds the text to the selected rectangle. With two elements selected the bar
    // shows neither.
    m_view->SelectElement(m_text, true);
    EXPECT_EQ(Bar().GetElement(), nullptr);
    EXPECT_EQ(List().GetRowCount(), 0);
    m_view->SelectElement(nullptr, false);
    m_view->SelectElement(m_text, false);
    EXPECT_EQ(Bar().GetElement(), m_text);
    EXPECT_GE(List().FindRow(QStringLiteral("ids_prop_text")), 0);
    m_view->SelectElement(nullptr, false);
    EXPECT_EQ(List().GetRowCount(), 0);

    m_view->SelectElement(m_rect, false);
    m_view->OnRemoveGraf();
    EXPECT_EQ(Bar().GetElement(), nullptr);
    EXPECT_EQ(List().GetRowCount(), 0);
    EXPECT_FALSE(Bar().grab().isNull());
}

// Each way the shown element can go lets the bar go of it first, also with its editor open; under the
// address sanitizer a row left pointing at the deleted element would fail the edit or the repaint after.
TEST_F(PropsBarTest, AnElementThatGoesWhileShownLeavesNothingPointingAtIt)
{
    // The functions capture the fixture and not the element, so each one acts on the rectangle
    // that the latest Load made.
    const struct {
        const char* name;
        std::function<void()> remove;
    } ways[] = {
        {"removed from the part", [this] { EXPECT_TRUE(m_doc.RemoveElement(m_doc.GetPart(), m_rect)); }},
        {"its item replaced", [this] { m_doc.SetPart(std::make_unique<KPartDescription>()); }},
        {"its window closed",
         [this] {
             m_view.reset();
             m_doc.SetPart(nullptr);
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        m_view.reset();
        Load();
        m_frame.ShowElementProperties(m_rect, &m_doc);
        const int row = List().FindRow(QStringLiteral("ids_prop_line_width"));
        List().editItem(List().GetRowItem(row), 1);
        auto* box = List().viewport()->findChild<QSpinBox*>();
        ASSERT_TRUE(box);
        // The 9 is left uncommitted on purpose, so the element goes while an editor for it is
        // still open.
        box->setValue(9);

        way.remove();
        // The key goes to the viewport and not to the spin box, which may already be gone.
        QTest::keyClick(List().viewport(), Qt::Key_Tab);
        // Objects given to deleteLater are freed only by an event loop or by this call, so a late
        // deletion happens before the checks.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(Bar().GetElement(), nullptr);
        EXPECT_EQ(List().GetRowCount(), 0);
        EXPECT_FALSE(Bar().grab().isNull());
    }
}

} // namespace
