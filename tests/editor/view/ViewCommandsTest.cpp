/*
 * Sends commands, keys and pointer events to a drawing view and checks what changes in the
 * document, the selection, the scroll position and the undo history. Menu states are read through
 * a helper that asks the view as a menu would. The tests share static tool state and global
 * settings, so those that change them directly also put them back or set them anew before the next
 * step. Objects are added before the history starts, which keeps them out of the undo steps that
 * are counted.
 */
#include "tests/editor/view/ViewTestSupport.h"

#include "editor/document/EditorCommands.h"
#include "editor/document/EditorSettings.h"
#include "editor/document/SelectedSymbol.h"
#include "editor/view/elemtool.h"
#include "platform/framework/FileDialog.h"
#include "platform/framework/StatusTextSeam.h"
#include "platform/widgets/RulerFrame.h"
#include "tests/support/TestSupport.h"

#include <QTest>

using viewtest::Selection;
using viewtest::ToolViewTest;

namespace {

// Sets the delete confirmation for one scope. The settings object is shared by the program, so the
// old value has to come back even when a failed assertion leaves the test early. Copying is ruled
// out because a second destructor would restore the value at the wrong time.
class ScopedConfirmDel {
public:
    // The old value is read in the initializer list, before the body overwrites it.
    explicit ScopedConfirmDel(bool confirm) : m_previous(GetEditorSettings().m_confirmDel)
    {
        GetEditorSettings().m_confirmDel = confirm;
    }
    ~ScopedConfirmDel() { GetEditorSettings().m_confirmDel = m_previous; }
    ScopedConfirmDel(const ScopedConfirmDel&) = delete;
    ScopedConfirmDel& operator=(const ScopedConfirmDel&) = delete;

private:
    bool m_previous;
};

// Asks the view for a command's state and gives enabled and check mark as a pair. A command that
// the view does not handle, or whose enabling it does not set, counts as disabled; a check mark
// that is not set counts as unchecked. The result does not tell these cases from an explicit
// answer.
std::pair<bool, CheckState> State(CDrawView& view, int id)
{
    CommandUpdate update(id);
    const bool handled = view.OnUpdateCommand(update);
    return {handled && update.GetEnabled().value_or(false), update.GetCheck().value_or(CheckState::Unchecked)};
}

TEST_F(ToolViewTest, ToolCommandsChooseTheShapeAndTheInsertKindAndShowTheirRadioMark)
{
    struct Row {
        int id;
        int shape;
        int insertKind;
        bool radio;
    };
    // The insert kind matters where several commands share a tool: lettering and text both use the
    // text shape and differ only by 100 and 101.
    const Row rows[] = {
        {editorcmd::kDrawLine, drawshape::kLine, 0, true},
        {editorcmd::kDrawRect, drawshape::kRect, 0, true},
        {editorcmd::kDrawRoundRect, drawshape::kRoundRect, 0, true},
        {editorcmd::kDrawEllipse, drawshape::kEllipse, 0, true},
        {editorcmd::kDrawPolygon, drawshape::kPolygon, 0, true},
        {editorcmd::kDrawPolyline, drawshape::kPolyline, 0, true},
        {editorcmd::kDrawBezier, drawshape::kBezier, 0, true},
        {editorcmd::kDrawChord, drawshape::kChord, 0, true},
        {editorcmd::kDrawPie, drawshape::kPie, 0, true},
        {editorcmd::kDrawArc, drawshape::kArc, 0, true},
        {editorcmd::kInsertLettering, drawshape::kText, 100, false},
        {editorcmd::kInsertText, drawshape::kText, 101, false},
        {editorcmd::kInsertGate, drawshape::kElem, CDrawDoc::kInsertGate, false},
        {editorcmd::kInsertTrafo, drawshape::kTrafo, CDrawDoc::kInsertTrafo, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        // Each row starts from the select tool with kind 0, so a mark or a kind left over from the
        // row before cannot satisfy the checks.
        m_view.OnCommand(editorcmd::kDrawSelect);
        EXPECT_EQ(State(m_view, editorcmd::kDrawSelect), std::make_pair(true, CheckState::Checked));
        EXPECT_TRUE(m_view.OnCommand(row.id));
        EXPECT_EQ(CDrawTool::c_drawShape, row.shape);
        EXPECT_EQ(CDrawTool::c_insertKind, row.insertKind) << "the select command sets kind 0; a drawing command keeps it";
        // A command whose tool is not there yet cannot be chosen.
        EXPECT_EQ(State(m_view, row.id).first, CDrawTool::FindTool(row.shape) != nullptr);
        // The insert commands show no mark even while their tool is current.
        EXPECT_EQ(State(m_view, row.id).second, row.radio ? CheckState::Checked : CheckState::Unchecked);
        EXPECT_EQ(State(m_view, editorcmd::kDrawSelect).second, CheckState::Unchecked);
    }
    EXPECT_FALSE(State(m_view, editorcmd::kInsertWire).first) << "no symbols, no wire tool";
    EXPECT_FALSE(State(m_view, editorcmd::kInsertJunction).first) << "no symbols, no junctions";

    // The last row left the transformer's kind behind, so the 0 expected below is a real reset.
    m_view.OnCommand(editorcmd::kCancel);
    EXPECT_EQ(CDrawTool::c_drawShape, drawshape::kSelect);
    EXPECT_EQ(CDrawTool::c_insertKind, 0);
}

TEST_F(ToolViewTest, UndoWithTwoViewsEmptiesBothSelections)
{
    // The symbol brings two labels, so with the box the document has four objects, the symbol
    // first and the box last. The selections below rely on this order.
    AddResistor({1000, 600}, "R1", "10k");
    AddBox({200, 200, 400, 400});
    std::unique_ptr<RulerFrame> second = CDrawView::CreateFramedView(m_doc);
    CDrawView* other = CDrawView::FromFrame(second.get());
    ASSERT_TRUE(other);
    second->resize(800, 600);
    ASSERT_TRUE(testsupport::ShowExposed(*second));
    StartHistory();
    // Starts in the middle of the box and moves 50 pixels to the right, which gives the one step
    // that is undone and then redone.
    Drag(At({300, 300}), At({300, 300}) + QPoint(50, 0));
    ASSERT_TRUE(m_doc.CanUndo());

    for (const int id : {editorcmd::kEditUndo, editorcmd::kEditRedo}) {
        SCOPED_TRACE(id);
        // The objects of the list as it stands: each reload makes new ones.
        m_view.Select(m_doc.GetObjects().back(), false);
        other->Select(m_doc.GetObjects().front(), false);
        ASSERT_EQ(other->GetSelection().size(), 3u) << "the symbol and its labels";
        // Runs through the first view only. The reload replaces objects that the second view has
        // selected too, so both selections have to be emptied, or painting would follow pointers
        // to objects that are gone.
        Command(id);
        EXPECT_TRUE(m_view.GetSelection().empty());
        EXPECT_TRUE(other->GetSelection().empty());
        // Both views paint the reloaded objects only.
        QApplication::processEvents();
        // Paints at once and does not wait for the event loop, so a stale pointer would show here,
        // inside the loop pass that caused it.
        other->viewport()->repaint();
        EXPECT_EQ(m_doc.GetObjects().size(), 4u);
    }
}

// A symbol floating in a drawing whose window closed was left to the symbol tool, which removed it
// from the freed document at the next cancel.
TEST_F(ToolViewTest, ClosingTheWindowOfAFloatingSymbolCancelsItInItsOwnDrawing)
{
    const viewtest::ScopedLibrary library;
    SetSelectedSymbol(QStringLiteral("Passive\\Resistor.npd"));
    testsupport::ScopedSeamAnswer status(seam::statusText, [](const QString&) {});
    // Held by a pointer so that the order can be chosen: the window goes first, the document is
    // inspected, and then it is freed too.
    auto other = std::make_unique<CDrawDoc>();
    other->m_sizeDoc = viewtest::kA4Landscape;
    std::unique_ptr<RulerFrame> frame = CDrawView::CreateFramedView(*other);
    CDrawView* view = CDrawView::FromFrame(frame.get());
    ASSERT_TRUE(view);
    frame->resize(800, 600);
    ASSERT_TRUE(testsupport::ShowExposed(*frame));
    m_view.ActivateView(false);
    view->ActivateView(true);
    view->StartInsertSymbol();

    const Point at = view->DocToClient(Point(400, 400));
    // Built by hand for this window's viewport, with coordinates from its own conversion, and
    // without a button since the symbol floats.
    QMouseEvent move(QEvent::MouseMove, QPoint(at.x, at.y), view->viewport()->mapToGlobal(QPoint(at.x, at.y)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &move);
    ASSERT_NE(KElemTool::c_pElem, nullptr);
    ASSERT_EQ(other->GetObjects().size(), 3u);

    // Closing has to cancel the symbol while its document still exists. After the document is
    // freed below, a pointer left in the symbol tool would lead into released memory.
    frame.reset();
    EXPECT_EQ(KElemTool::c_pElem, nullptr);
    EXPECT_TRUE(other->GetObjects().empty()) << "the symbol and its labels went from their own drawing";
    EXPECT_FALSE(other->IsModified());
    other.reset();
    SetSelectedSymbol(QString());
    // The tool is static and would still be the symbol tool when the first view becomes active
    // again.
    CDrawTool::c_drawShape = drawshape::kSelect;
    m_view.ActivateView(true);
    EXPECT_TRUE(m_doc.GetObjects().empty());
}

TEST_F(ToolViewTest, AFloatingTextLeavingOverTheLeftOrTopEdgeIsCancelled)
{
    const Rect client = m_view.GetClientRect();
    struct Row {
        const char* name;
        QPoint pointer;
        bool cancels;
    };
    // The points lie 3 pixels outside, each at the middle of its edge, so no corner is involved.
    // Left and top cancel; right and bottom let the text go on floating, as a user may be
    // scrolling that way or coming back.
    const Row rows[] = {
        {"left", {-3, client.Height() / 2}, true},
        {"top", {client.Width() / 2, -3}, true},
        {"right", {client.Width() + 3, client.Height() / 2}, false},
        {"bottom", {client.Width() / 2, client.Height() + 3}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Command(editorcmd::kInsertText);
        Move(At({1000, 1000}), Qt::NoButton);
        ASSERT_EQ(m_doc.GetObjects().size(), 1u) << "the text floats";
        ASSERT_TRUE(m_view.HasCapture());

        // Must stay in force until the queued events have run, because the view looks up the
        // pointer position when it handles the leave event.
        const testsupport::ScopedPointerPosition pointer(Viewport()->mapToGlobal(row.pointer));
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(Viewport(), &leave);
        QApplication::processEvents();
        EXPECT_EQ(m_doc.GetObjects().empty(), row.cancels);
        EXPECT_EQ(CDrawTool::c_drawShape, row.cancels ? drawshape::kSelect : drawshape::kText);
        // Rows that already cancelled have nothing left to remove; the other two lose their text
        // here. Either way the next row begins with an empty document.
        Command(editorcmd::kCancel);
        EXPECT_TRUE(m_doc.GetObjects().empty()) << "Esc removes a floating text";
    }
}

TEST_F(ToolViewTest, DeleteRemovesTheSelectionWithASymbolsLabelsAsOneChange)
{
    CElem* symbol = AddResistor({1000, 600}, "R1", "10k");
    CDrawRect* box = AddBox({200, 200, 400, 400});
    StartHistory();

    {
        // The block ends the confirmation setting and the prepared answer together, before the
        // deletions without a question follow.
        const ScopedConfirmDel confirm(true);
        testsupport::ScopedMessageBoxAnswers answers({MessageResult::Cancel});
        m_view.Select(symbol, false);
        QTest::keyClick(&m_view, Qt::Key_Delete);
        ASSERT_EQ(answers.Shown().size(), 1u);
        EXPECT_EQ(answers.Shown()[0].buttons, MessageButtons::OkCancel);
        EXPECT_EQ(answers.Shown()[0].defaultButton, MessageResult::Cancel);
        EXPECT_EQ(m_doc.GetObjects().size(), 4u) << "Cancel keeps everything";
    }

    const ScopedConfirmDel confirm(false);
    // Set directly and not by a command, so the selection stays as it is and only the current tool
    // can be what blocks the deletion.
    CDrawTool::c_drawShape = drawshape::kRect;
    Command(editorcmd::kEditDelete);
    EXPECT_EQ(m_doc.GetObjects().size(), 4u) << "only with the select tool current";

    CDrawTool::c_drawShape = drawshape::kSelect;
    // Adds the box to the symbol that is still selected from the cancelled deletion, so one key
    // press has to remove all four objects.
    m_view.Select(box, true);
    // The labels follow their symbol in the selection; removing the symbol deletes them first.
    QTest::keyClick(&m_view, Qt::Key_Delete);
    EXPECT_TRUE(m_doc.GetObjects().empty());
    EXPECT_TRUE(m_view.GetSelection().empty());
    EXPECT_EQ(State(m_view, editorcmd::kEditDelete).first, false);
    // A single undo brings back all four objects, and no further step is left: the deletion was
    // recorded as one change.
    m_view.OnEditUndo();
    EXPECT_EQ(m_doc.GetObjects().size(), 4u);
    EXPECT_FALSE(m_doc.CanUndo());
}

TEST_F(ToolViewTest, SelectAllTakesBothLayersInListOrder)
{
    CDrawRect* lower = AddBox({200, 200, 400, 400});
    CElem* symbol = AddResistor({1000, 600}, "R1", "10k");
    // The lower layer is the front part of the list, counted by this number. With 1, the box
    // belongs to it and the symbol with its labels to the upper layer.
    m_doc.m_lowerLayerCount = 1;
    EXPECT_EQ(State(m_view, editorcmd::kEditSelectAll).first, true);

    QTest::keyClick(&m_view, Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(m_view.GetSelection().empty()) << "Ctrl+A is the main frame's accelerator, not the view's key";
    Command(editorcmd::kEditSelectAll);
    EXPECT_EQ(Selection(m_view), (std::vector<const CDrawObj*>{lower, symbol, symbol->GetTypeLabel(), symbol->GetValueLabel()}));
    EXPECT_TRUE(lower->IsSelected());

    m_doc.DeleteContents();
    // The deleted objects may still be in the view's selection, so the hint empties it before the
    // view is asked for its state again.
    m_view.OnUpdate(nullptr, IDrawView::kHintEmptySelection, nullptr);
    EXPECT_EQ(State(m_view, editorcmd::kEditSelectAll).first, false) << "nothing to select";
}

TEST_F(ToolViewTest, ArrowKeysNudgeTheSelectionOrScrollWithout)
{
    CDrawRect* box = AddBox({200, 200, 400, 400});
    // A small view leaves room to scroll, and the start at 200, 200 lies far enough from the
    // sheet's corner for steps to the left and up.
    Resize({600, 400});
    m_view.ScrollToPosition({200, 200});
    StartHistory();
    m_view.Select(box, false);
    struct Row {
        Qt::Key key;
        Size move;
        Point scroll;
    };
    const Size line = m_view.GetLineDeviceSize();
    // With a selection a key moves it by 1 unit, regardless of the raster. Without one it scrolls
    // by 5 lines, in the device size that the view reports.
    const Row rows[] = {
        {Qt::Key_Left, {-1, 0}, {200 - 5 * line.cx, 200}},
        {Qt::Key_Up, {0, -1}, {200, 200 - 5 * line.cy}},
        {Qt::Key_Right, {1, 0}, {200 + 5 * line.cx, 200}},
        {Qt::Key_Down, {0, 1}, {200, 200 + 5 * line.cy}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.key);
        // Selected again in each pass, because the second half of the pass empties the selection
        // to test scrolling.
        m_view.Select(box, false);
        const Rect before = box->GetPosition();
        QTest::keyClick(&m_view, row.key);
        EXPECT_EQ(box->GetPosition(), before.Translated(row.move.cx, row.move.cy));
        EXPECT_EQ(m_view.GetScrollPosition(), Point(200, 200)) << "the selection moves, the sheet stays";

        m_view.Select(nullptr, false);
        QTest::keyClick(&m_view, row.key);
        EXPECT_EQ(m_view.GetScrollPosition(), row.scroll);
        m_view.ScrollToPosition({200, 200});
    }
    // Left and right cancel out, and so do up and down, so the box is back where it began although
    // four changes were recorded.
    EXPECT_EQ(box->GetPosition(), Rect(200, 200, 400, 400));
    for (int i = 0; i < 4; ++i)
        m_view.OnEditUndo();
    EXPECT_FALSE(m_doc.CanUndo()) << "one change per key press";
}

TEST_F(ToolViewTest, AutoScrollGoesOneLineInItsDirection)
{
    Resize({600, 400});
    const Size line = m_view.GetLineDeviceSize();
    // Directions 1 to 4 stand for left, up, right and down. The values just outside that range, 0
    // and 5, must leave the position as it is.
    const struct {
        int direction;
        Point at;
    } rows[] = {{1, {200 - line.cx, 200}}, {2, {200, 200 - line.cy}}, {3, {200 + line.cx, 200}},
                {4, {200, 200 + line.cy}}, {0, {200, 200}},           {5, {200, 200}}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.direction);
        m_view.ScrollToPosition({200, 200});
        m_view.AutoScroll(row.direction);
        EXPECT_EQ(m_view.GetScrollPosition(), row.at);
    }
}

} // namespace

namespace {

TEST_F(ToolViewTest, InsertPictureAsksForAFileAndPutsThePictureInTheMiddleOfTheView)
{
    EXPECT_TRUE(State(m_view, editorcmd::kInsertImage).first);
    // The picture goes to the layer that is current in the view, which the count of lower objects
    // confirms below.
    m_view.SetLayer(CDrawDoc::kLowerLayer);
    QString path = testsupport::FixturePath("images/two-colours.png");
    // The path is captured by reference, so clearing the variable later changes what the same
    // replacement answers: an empty path, as from a cancelled dialog.
    testsupport::ScopedSeamAnswer dialog(seam::fileDialog, [&](const FileDialogRequest&) { return path; });
    ASSERT_TRUE(m_view.OnCommand(editorcmd::kInsertImage));
    ASSERT_EQ(dialog.Calls().size(), 1u);
    const FileDialogRequest& request = dialog.Request(0);
    EXPECT_EQ(request.mode, FileDialogRequest::Mode::Open);
    EXPECT_EQ(request.filter, "images (*.png *.jpg *.bmp *.gif *.wmf)");
    ASSERT_EQ(m_doc.GetObjects().size(), 1u);
    const CDrawObj* picture = m_doc.GetObjects().front();
    EXPECT_EQ(picture->m_kind, kKindPicture);
    // The middle is that of the visible area converted to document units, so it depends on the
    // scroll position and not on the sheet's size.
    EXPECT_EQ(picture->GetCenter(), m_view.ClientToDoc(m_view.GetClientRect()).Center());
    EXPECT_EQ(m_doc.m_lowerLayerCount, 1);
    EXPECT_TRUE(m_doc.IsModified());

    // Cancelled, nothing happens.
    path.clear();
    // The command still counts as handled when the dialog is cancelled; only the document stays as
    // it was, with the one picture from before.
    ASSERT_TRUE(m_view.OnCommand(editorcmd::kInsertImage));
    EXPECT_EQ(m_doc.GetObjects().size(), 1u);
}

} // namespace
