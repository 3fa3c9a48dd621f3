/*
 * Checks how a drawing view copies, cuts and pastes objects through the clipboard, both as text
 * records in the view's own format and as a metafile with a raster picture beside it. A test fills
 * a document, selects something and runs an edit command; the payload is then inspected, altered,
 * or pasted into a second drawing with its own part repository. The clipboard and the editor
 * settings outlive a single test, so they are cleared or restored afterwards. The paste command
 * inserts its objects at the next mouse move, so those tests send a move before they count
 * objects.
 */
#include "tests/editor/view/ViewTestSupport.h"

#include "common/KPartDescription.h"
#include "common/KTranslator.h"
#include "editor/document/EditorCommands.h"
#include "editor/document/KFreeText.h"
#include "editor/view/pastetool.h"
#include "platform/framework/StatusTextSeam.h"
#include "platform/gdi/EmfDc.h"
#include "platform/gdi/RecordingDc.h"
#include "tests/support/EmfReading.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <algorithm>

using viewtest::Selection;
using viewtest::ToolViewTest;

namespace {

// Both text calls of the recorder count, and the text must match as a whole: "R1" is not found in
// a call that drew "R10".
bool DrewText(const RecordingDc& dc, const QString& text)
{
    return std::any_of(dc.Calls().begin(), dc.Calls().end(), [&text](const RecordedCall& call) {
        return (call.call == DcCall::TextAt || call.call == DcCall::TextBox) && call.text == text;
    });
}

// The copy settings for a scope.
class ScopedRenumbering {
public:
    // The initialisers read the old settings before the body overwrites them. Swapping the two
    // would save the new values and restore nothing.
    ScopedRenumbering(int option, int addValue)
        : m_option(GetEditorSettings().m_copyingRenumberingOption),
          m_addValue(GetEditorSettings().m_copyingRenumberingAddValue)
    {
        GetEditorSettings().m_copyingRenumberingOption = option;
        GetEditorSettings().m_copyingRenumberingAddValue = addValue;
    }
    ~ScopedRenumbering()
    {
        GetEditorSettings().m_copyingRenumberingOption = m_option;
        GetEditorSettings().m_copyingRenumberingAddValue = m_addValue;
    }
    // A copy would write the saved values back a second time when it is destroyed, possibly in the
    // middle of another scope.
    ScopedRenumbering(const ScopedRenumbering&) = delete;
    ScopedRenumbering& operator=(const ScopedRenumbering&) = delete;

private:
    int m_option;
    int m_addValue;
};

// Gives an empty string both when the clipboard holds nothing and when it lacks the view's format,
// because QMimeData returns an empty array for an unknown format.
QString ClipboardPayload()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data ? QString::fromUtf8(data->data(QString::fromLatin1(CDrawView::kClipboardFormat))) : QString();
}

void PutPayload(const QString& payload)
{
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(CDrawView::kClipboardFormat), payload.toUtf8());
    // The clipboard takes ownership of the data object, so it must not be deleted or reused here.
    QGuiApplication::clipboard()->setMimeData(data);
}

// The type labels of the document's symbols, in list order.
QStringList TypeLabels(CDrawDoc& doc)
{
    QStringList labels;
    for (CDrawObj* object : doc.GetObjects()) {
        // Free texts are left out, and a symbol without a type label adds no entry, so the list
        // can be shorter than the number of symbols.
        if (object->m_kind == kKindSymbol && object->GetTypeLabel())
            labels << object->GetTypeLabel()->GetText();
    }
    return labels;
}

// Every symbol of the list is followed by its two labels, and no label stands without its symbol.
::testing::AssertionResult SymbolsAreWhole(CDrawDoc& doc)
{
    // Two passes: the first checks the order symbol, type label, value label and collects the
    // labels it meets; the second looks for label objects that were not collected.
    const CSoucastky& list = doc.GetObjects();
    QSet<const CDrawObj*> labels;
    for (size_t i = 0; i < list.size(); ++i) {
        CDrawObj* object = list[i];
        if (object->m_kind != kKindSymbol)
            continue;
        // The bound is tested first, so the two reads behind it stay inside the list. With 3
        // objects and a symbol at 0, 0 + 2 is below 3 and passes; with 2 objects the symbol fails.
        if (i + 2 >= list.size() || list[i + 1] != object->GetTypeLabel() || list[i + 2] != object->GetValueLabel())
            return ::testing::AssertionFailure() << "the symbol at " << i << " lacks its labels behind it";
        labels << list[i + 1] << list[i + 2];
    }
    for (CDrawObj* object : list) {
        const TextKind kind = object->GetTextKind();
        if ((kind == kTextKindTypeLabel || kind == kTextKindValueLabel) && !labels.contains(object))
            return ::testing::AssertionFailure() << "a label without its symbol";
    }
    return ::testing::AssertionSuccess();
}

// A second drawing with its own view, as another window of the program.
struct OtherDrawing {
    OtherDrawing()
    {
        // The sheet size is set before the initial update, which sets the view up from its
        // document.
        doc.m_sizeDoc = viewtest::kA4Landscape;
        doc.AddView(&view);
        view.OnInitialUpdate();
    }
    // The document is declared before the view, so the view is destroyed first and does not
    // outlive the document it was added to.
    CDrawDoc doc;
    CDrawView view;
};

class ClipboardTest : public ToolViewTest {
protected:
    void TearDown() override
    {
        // The clipboard belongs to the application and not to the fixture, so a payload left here
        // would enable paste in the next test.
        QGuiApplication::clipboard()->clear();
        ToolViewTest::TearDown();
    }
    // The returned resistor stays in m_doc and stays selected. Together with its two labels it
    // makes the 3 objects that the paste tests start counting from.
    CElem* CopiedResistor(const QString& type)
    {
        CElem* resistor = AddResistor(Point(600, 400), type, QStringLiteral("10k"));
        m_view.Select(resistor, false);
        Command(editorcmd::kEditCopy);
        return resistor;
    }
    std::pair<bool, bool> Enabled(int id)
    {
        CommandUpdate update(id);
        const bool handled = m_view.OnUpdateCommand(update);
        // The first value tells whether the view answered for the command, the second whether it
        // enabled it. A handler that leaves the state unset counts as disabled.
        return {handled, update.GetEnabled().value_or(false)};
    }
};

TEST_F(ClipboardTest, TheWholeDrawingIsEveryObjectUnselectedWithHiddenLabelsAndNothingOfTheSheet)
{
    AddBox(Rect(100, 100, 300, 200));
    CElem* resistor = AddResistor(Point(600, 400), QStringLiteral("R1"), QStringLiteral("10k"));
    // Both label switches are off, yet the labels "R1" and "10k" are still expected in the
    // recorded calls.
    m_doc.m_bShowValues = false;
    m_doc.m_bShowTypes = false;
    m_view.Select(resistor, false);

    RecordingDc whole;
    m_view.DrawWholeDrawing(&whole);
    EXPECT_TRUE(DrewText(whole, QStringLiteral("R1")));
    EXPECT_TRUE(DrewText(whole, QStringLiteral("10k")));
    EXPECT_EQ(whole.GetMapMode(), MapMode::Text) << "document units stay the logical units";

    // The reference is made by rendering the objects one by one in list order. Equal descriptions
    // therefore prove both that nothing else was drawn and that the order is the same.
    RecordingDc objects;
    for (CDrawObj* object : m_doc.GetObjects())
        object->Render(&objects, false);
    EXPECT_EQ(whole.Describe(), objects.Describe()) << "no paper, grid, frame, title block, selection or handles";
}

TEST_F(ClipboardTest, ASymbolCopiedIntoAnotherDrawingBringsItsPart)
{
    CElem* resistor = CopiedResistor(QStringLiteral("R1"));
    const QString payload = ClipboardPayload();
    EXPECT_TRUE(payload.startsWith(QStringLiteral("<repository>\n"))) << payload.toStdString();

    OtherDrawing other;
    // With an empty repository at the start, the part found after the paste can only have come
    // from the payload.
    ASSERT_TRUE(other.doc.GetRepository().GetParts().empty());
    other.view.PasteFromClipboard();
    ASSERT_EQ(other.doc.GetObjects().size(), 3u) << "the symbol and its two labels";
    EXPECT_EQ(Selection(other.view).size(), 3u) << "the pasted objects are the selection";
    EXPECT_TRUE(SymbolsAreWhole(other.doc));
    auto* pasted = dynamic_cast<CElem*>(other.doc.GetObjects()[0]);
    ASSERT_TRUE(pasted);
    ASSERT_TRUE(pasted->GetPartDescription());
    // Names are compared, not pointers, because each document has its own repository and its own
    // part description.
    EXPECT_EQ(pasted->GetPartDescription()->GetName(), resistor->GetPartDescription()->GetName());
    EXPECT_EQ(pasted->GetPosition(), resistor->GetPosition()) << "pasted where it was; the paste tool moves it";
    EXPECT_EQ(TypeLabels(other.doc), QStringList{QStringLiteral("R1")});
}

TEST_F(ClipboardTest, PastedTypeLabelsAreRenumberedAsTheCopySettingsSay)
{
    struct Row {
        const char* name;
        int option;
        QStringList present;
        QString expected;
    };
    const Row rows[] = {
        {"next free, R1 not used: stays", CDrawDoc::kRenumberNextFree, {QStringLiteral("C1")}, QStringLiteral("R1")},
        {"next free, R1 used: the highest plus one", CDrawDoc::kRenumberNextFree,
         {QStringLiteral("R1"), QStringLiteral("R7")}, QStringLiteral("R8")},
        {"add a value", CDrawDoc::kRenumberAddValue, {QStringLiteral("R1")}, QStringLiteral("R101")},
        {"none", CDrawDoc::kRenumberNone, {QStringLiteral("R1")}, QStringLiteral("R1")},
    };
    // One copy serves all the rows: pasting leaves the clipboard as it is, and each row pastes
    // into a fresh drawing.
    CopiedResistor(QStringLiteral("R1"));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The 100 matters for the add-a-value row, where R1 becomes R101. The next-free row with
        // R1 and R7 present gives R8, not the gap at R2.
        const ScopedRenumbering renumbering(row.option, 100);
        OtherDrawing other;
        {
            const viewtest::ScopedLibrary library;
            const QString guid = other.doc.GetRepository().AddPartFromLibrary(QStringLiteral("Passive\\Resistor.npd"));
            int y = 100;
            // y grows before each use, so the symbols stand at 300, 500 and so on and do not lie
            // on top of each other.
            for (const QString& label : row.present)
                viewtest::InsertSymbol(other.doc, guid, Point(100, y += 200), label, QStringLiteral("1k"));
        }
        other.view.PasteFromClipboard();
        // Pasted objects go behind the existing ones, so the last label is the pasted one.
        EXPECT_EQ(TypeLabels(other.doc).last(), row.expected);
        EXPECT_TRUE(SymbolsAreWhole(other.doc));
    }
}

TEST_F(ClipboardTest, ACopyInPlaceLiesWhereTheSelectionLayAndRecordsNothing)
{
    const ScopedRenumbering renumbering(CDrawDoc::kRenumberNextFree, 100);
    CDrawRect* box = AddBox(Rect(100, 100, 300, 200));
    CElem* resistor = AddResistor(Point(600, 400), QStringLiteral("R1"), QStringLiteral("10k"));
    // History starts after the set-up, so whatever can be undone later comes from the copy itself.
    StartHistory();
    m_view.Select(box, false);
    m_view.Select(resistor, true);
    m_view.CopySelectionInPlace();

    // The box counts 1 and the resistor with its labels 3; the copy doubles these 4 to 8. The
    // copies become the selection in the order of the originals, box first, symbol second.
    ASSERT_EQ(m_doc.GetObjects().size(), 8u);
    const std::vector<const CDrawObj*> copies = Selection(m_view);
    ASSERT_EQ(copies.size(), 4u);
    EXPECT_EQ(copies[0]->GetPosition(), box->GetPosition());
    EXPECT_EQ(copies[1]->GetPosition(), resistor->GetPosition());
    EXPECT_EQ(std::count(copies.begin(), copies.end(), box), 0) << "new objects";
    EXPECT_EQ(TypeLabels(m_doc), (QStringList{QStringLiteral("R1"), QStringLiteral("R2")}));
    EXPECT_TRUE(SymbolsAreWhole(m_doc));
    EXPECT_FALSE(m_doc.CanUndo()) << "the select tool records the move that follows";
    EXPECT_FALSE(m_doc.IsModified());
}

TEST_F(ClipboardTest, MalformedPayloadsAddNoBrokenObject)
{
    CopiedResistor(QStringLiteral("R1"));
    const QString good = ClipboardPayload();
    // The payload splits at the first symbol record: everything before it is the repository
    // section. The assertion rejects -1 for a missing record as well as 0 for a missing
    // repository.
    const qsizetype elem = good.indexOf(QStringLiteral("<elem>\n"));
    ASSERT_GT(elem, 0);
    const QString repository = good.left(elem);
    const QString record = good.mid(elem);
    // The part record of the repository section, given twice under the same identity.
    const qsizetype npd = repository.indexOf(QStringLiteral("<npd>\n"));
    // The 7 is the length of the closing tag with its line break, so npdEnd points just behind the
    // record. That is also where the duplicate is inserted later.
    const qsizetype npdEnd = repository.indexOf(QStringLiteral("</npd>\n")) + 7;
    const QString partRecord = repository.mid(npd, npdEnd - npd);
    const QString box = QStringLiteral("<rect>\n10,10,50,50\n");
    QStringList lines = record.split(QLatin1Char('\n'));
    lines[1] = QStringLiteral("no identity");
    const QString noGuid = lines.join(QLatin1Char('\n'));
    struct Row {
        const char* name;
        QString payload;
        int symbols;
    };
    // The last column is the number of symbols that must survive. The huge number has 20 digits
    // and does not fit even 64 bits, so reading it overflows; the symbol is still expected, with
    // its coordinates inside the limit.
    const Row rows[] = {
        {"cut inside the symbol's record", repository + record.left(record.size() / 2), 0},
        {"cut inside the repository", good.left(npd + 20), 0},
        {"a symbol whose labels are missing", repository + record.left(record.indexOf(QStringLiteral("R1"))), 0},
        {"a symbol without a part identity dropped, the next one read", repository + noGuid + record, 1},
        {"huge numbers", QString(good).replace(QStringLiteral("\n600,"), QStringLiteral("\n99999999999999999999,")), 1},
        {"an unknown tag", repository + QStringLiteral("<spaceship>\n1\n2\n") + record, 1},
        {"a duplicate identity", QString(repository).insert(npdEnd, partRecord) + record, 1},
        {"a box without its properties", repository + box, 0},
        {"nothing but the repository", repository, 0},
        {"empty", QString(), 0},
        {"not ours", QStringLiteral("hello\nworld\n"), 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PutPayload(row.payload);
        OtherDrawing other;
        testsupport::ScopedLogCapture log;
        other.view.PasteFromClipboard();
        EXPECT_TRUE(SymbolsAreWhole(other.doc));
        EXPECT_EQ(TypeLabels(other.doc).size(), row.symbols);
        // At most one part may result, so the record given twice must end up as a single part.
        EXPECT_LE(other.doc.GetRepository().GetParts().size(), 1u);
        for (CDrawObj* object : other.doc.GetObjects()) {
            const Rect p = object->GetPosition();
            EXPECT_TRUE(std::abs(p.left) <= kCoordinateLimit && std::abs(p.right) <= kCoordinateLimit);
        }
        // What was pasted draws and copies again.
        RecordingDc dc;
        other.view.DrawWholeDrawing(&dc);
        other.view.OnEditCopy();
    }
}

TEST_F(ClipboardTest, OnlyOurFormatEnablesPaste)
{
    // Setting plain text replaces whatever the clipboard held, so the view's own format is absent
    // for the checks that follow.
    QGuiApplication::clipboard()->setText(QStringLiteral("R1 10k"));
    EXPECT_EQ(Enabled(editorcmd::kEditPaste), std::make_pair(true, false)) << "plain text cannot become objects";
    EXPECT_EQ(Enabled(editorcmd::kEditCopy), std::make_pair(true, false));
    EXPECT_EQ(Enabled(editorcmd::kEditCut), std::make_pair(true, false));
    EXPECT_EQ(Enabled(editorcmd::kEditCopyImage), std::make_pair(true, false)) << "an empty drawing";
    CopiedResistor(QStringLiteral("R1"));
    EXPECT_EQ(Enabled(editorcmd::kEditPaste), std::make_pair(true, true));
    EXPECT_EQ(Enabled(editorcmd::kEditCopy), std::make_pair(true, true));
    EXPECT_EQ(Enabled(editorcmd::kEditCut), std::make_pair(true, true));
    EXPECT_EQ(Enabled(editorcmd::kEditCopyImage), std::make_pair(true, true));
}

TEST_F(ClipboardTest, CutCopiesThenDeletesAsOneChange)
{
    CDrawRect* box = AddBox(Rect(100, 100, 300, 200));
    StartHistory();
    m_view.Select(box, false);
    // std::exchange switches the delete confirmation off and hands back the old value, which is
    // restored right after the command because the settings are shared by the whole program.
    const bool confirm = std::exchange(GetEditorSettings().m_confirmDel, false);
    Command(editorcmd::kEditCut);
    GetEditorSettings().m_confirmDel = confirm;
    EXPECT_TRUE(m_doc.GetObjects().empty());
    EXPECT_TRUE(ClipboardPayload().contains(QStringLiteral("<rect>\n100,100,300,200\n")));
    m_doc.Undo();
    // One undo brings the box back and leaves nothing more to undo, so the copying half of the cut
    // adds no step of its own.
    EXPECT_EQ(m_doc.GetObjects().size(), 1u);
    EXPECT_FALSE(m_doc.CanUndo());
}

TEST_F(ClipboardTest, PastedObjectsFollowTheMouseAndADropRecordsThePasteOnce)
{
    const ScopedRenumbering renumbering(CDrawDoc::kRenumberNextFree, 100);
    CopiedResistor(QStringLiteral("R1"));
    // Clearing the selection leaves the pasted objects as the only ones that GetSelectionRect
    // measures later on.
    m_view.Select(nullptr, false);
    StartHistory();
    Command(editorcmd::kEditPaste);
    EXPECT_EQ(CDrawTool::c_drawShape, drawshape::kPaste);
    EXPECT_EQ(m_doc.GetObjects().size(), 3u) << "nothing is read before the mouse moves";

    Move(At(Point(1000, 1000)), Qt::NoButton);
    ASSERT_EQ(m_doc.GetObjects().size(), 6u);
    // Index 3 is the first object behind the original symbol and its two labels, hence the pasted
    // symbol. R1 is taken in this document, so it is numbered R2.
    auto* pasted = dynamic_cast<CElem*>(m_doc.GetObjects()[3]);
    ASSERT_TRUE(pasted);
    EXPECT_EQ(pasted->GetTypeLabel()->GetText(), QStringLiteral("R2"));
    EXPECT_FALSE(m_doc.CanUndo()) << "nothing recorded before the drop";
    int count = 0;
    // The centre is read before the second move. Its tolerance of 400 accepts x from 600 to 1400,
    // as the objects still lie near the copied position; after the second move 20 units must do.
    const Point centre = m_view.GetSelectionRect(&count).Center();
    Move(At(Point(1400, 1200)), Qt::NoButton);
    const Point moved = m_view.GetSelectionRect(&count).Center();
    EXPECT_NEAR(centre.x, 1000, 400) << "pasted where it was copied";
    EXPECT_NEAR(moved.x, 1400, 20) << "the next move brings the centre to the mouse";
    EXPECT_NEAR(moved.y, 1200, 20);

    Press(At(moved));
    Release(At(moved));
    // Events posted during the drop are delivered before the tool and the objects are examined.
    QApplication::processEvents();
    EXPECT_EQ(CDrawTool::c_drawShape, drawshape::kSelect);
    for (CDrawObj* object : m_doc.GetObjects())
        EXPECT_FALSE(object->IsMoving()) << "the drop tidies what it took hold of";
    EXPECT_EQ(m_doc.GetObjects().size(), 6u);
    EXPECT_TRUE(m_doc.IsModified());
    m_doc.Undo();
    EXPECT_EQ(m_doc.GetObjects().size(), 3u) << "one undo step takes the paste away";
    EXPECT_FALSE(m_doc.CanUndo()) << "the drop was the one change";
}

TEST_F(ClipboardTest, ASecondPasteBeforeTheDropPastesAgainAndEscKeepsTheFloatingObjects)
{
    CopiedResistor(QStringLiteral("R1"));
    m_view.Select(nullptr, false);
    StartHistory();
    Command(editorcmd::kEditPaste);
    Move(At(Point(1000, 1000)), Qt::NoButton);
    ASSERT_EQ(m_doc.GetObjects().size(), 6u);
    // The command arrives while the first paste still floats. It resets the tool's pasted state,
    // so the next move inserts a second set: 3 objects become 6, then 9.
    Command(editorcmd::kEditPaste);
    EXPECT_FALSE(KPasteTool::IsPasted());
    Move(At(Point(1200, 1000)), Qt::NoButton);
    EXPECT_EQ(m_doc.GetObjects().size(), 9u);
    Command(editorcmd::kCancel);
    EXPECT_EQ(CDrawTool::c_drawShape, drawshape::kSelect);
    EXPECT_EQ(m_doc.GetObjects().size(), 9u) << "cancelled where they floated, not lost";
    for (CDrawObj* object : m_doc.GetObjects())
        EXPECT_FALSE(object->IsMoving());
    // The interrupted paste and the cancelled one each left their own step, so undoing goes from 9
    // to 6 and then to 3.
    m_doc.Undo();
    EXPECT_EQ(m_doc.GetObjects().size(), 6u);
    m_doc.Undo();
    EXPECT_EQ(m_doc.GetObjects().size(), 3u);
    EXPECT_FALSE(m_doc.CanUndo()) << "each paste one step";
}

TEST_F(ClipboardTest, TheCopiedPictureIsAMetafileOfTheDrawingWithAPictureBesideIt)
{
    AddBox(Rect(100, 100, 300, 200));
    AddResistor(Point(600, 400), QStringLiteral("R1"), QStringLiteral("10k"));
    auto* text = m_doc.AddFreeText(Rect(150, 600, 151, 601), kTextKindText, QStringLiteral("Mains input"),
                                   CDrawDoc::kUpperLayer);
    ASSERT_TRUE(text);
    m_doc.m_bShowValues = false;
    // The list is declared before the seam answer that refers to it, so it is still alive when the
    // answer is removed.
    QStringList status;
    const testsupport::ScopedSeamAnswer answer(seam::statusText, [&status](const QString& s) { status << s; });
    Command(editorcmd::kEditCopyImage);
    EXPECT_EQ(status, QStringList{Translated("ids_wmf_created")});

    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(data);
    const QByteArray emf = data->data(QStringLiteral("image/emf"));
    EXPECT_EQ(data->data(QStringLiteral("image/x-emf")), emf);
    const std::vector<emfreading::EmfRecord> records = emfreading::Records(emf);
    // Two records are the least a metafile can have, a header and an end record, so front and back
    // are different records.
    ASSERT_GE(records.size(), 2u);
    EXPECT_EQ(records.front().type, uint32_t(EmfDc::kHeader));
    // The format signature stands at byte 40 of the header. Offset 60 holds the length of the
    // description in characters and offset 64 its position.
    EXPECT_EQ(emf.mid(40, 4), QByteArray(" EMF"));
    const emfreading::EmfRecord& header = records.front();
    // The explicit length of 10 keeps the two closing zeros, 8 letters plus 2, which a
    // zero-terminated conversion would drop.
    EXPECT_EQ(emfreading::Utf16At(emf, header.U32(64), header.U32(60)), QString::fromUtf16(u"Norvanta\0\0", 10));
    EXPECT_EQ(records.back().type, uint32_t(EmfDc::kEof));

    const QString svg = emfreading::ToSvg(emf);
    for (const QString& shown : {QStringLiteral("R1"), QStringLiteral("10k"), QStringLiteral("Mains input")})
        EXPECT_TRUE(svg.contains(shown)) << shown.toStdString() << " in\n" << svg.toStdString();

    // The picture is the drawing rendered directly on the area the metafile's bounds give.
    const Rect area(header.I32(8), header.I32(12), header.I32(16) + 1, header.I32(20) + 1);
    EXPECT_LE(area.left, 100);
    EXPECT_LE(area.top, 100);
    // Metafile bounds include their last pixel, so right and bottom had one added: bounds from 0
    // to 9 make an area 10 wide. Without that the two images would differ in size.
    auto direct = PainterDc::CreateMemory(area.GetSize());
    ASSERT_TRUE(direct);
    // The window origin puts the area's top left corner on pixel 0,0, so both pictures start at
    // the same document point.
    direct->SetWindowOrigin(Point(area.left, area.top));
    m_view.DrawWholeDrawing(direct.get());
    const QImage picture = qvariant_cast<QImage>(data->imageData());
    ASSERT_FALSE(picture.isNull());
    // QImage compares the format as well as the pixels, so both images are brought to one format
    // without alpha first.
    EXPECT_EQ(picture.convertToFormat(QImage::Format_RGB32), direct->Pixels()->convertToFormat(QImage::Format_RGB32));
}

} // namespace
