#include "editor/document/drawdoc.h"

#include "common/KTranslator.h"
#include "common/StringStorage.h"
#include "editor/document/CElem.h"
#include "editor/document/CText.h"
#include "editor/document/DocumentCommandSeam.h"
#include "editor/document/EditorCommands.h"
#include "editor/document/EditorSettings.h"
#include "editor/document/IDrawView.h"
#include "editor/document/KFreeText.h"
#include "editor/document/SelectedSymbol.h"
#include "editor/document/drawrect.h"
#include "platform/gdi/PainterDc.h"
#include "platform/gdi/RecordingDc.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <random>

namespace {

// A box shape that says its name when it draws, so a recording shows what was painted in which order.
class NamedShape : public CDrawRect {
public:
    // The counter is optional and not owned. With the default null the shape's destruction goes
    // uncounted.
    NamedShape(const QString& name, const Rect& box, int* deletions = nullptr)
        : CDrawRect(box, kShapeRectangle), m_deletions(deletions)
    {
        // The name lives in the text field of the base, which is where LayerDoc::Layout() reads it
        // back.
        m_text = name;
    }
    ~NamedShape() override
    {
        if (m_deletions)
            ++*m_deletions;
    }
    // One text call per draw, so a recording holds exactly one entry for the shape whatever its
    // box looks like.
    void Draw(DeviceContext* dc) override { dc->DrawTextAt(GetPosition().Center(), m_text); }
    // The suffix keeps the handles apart from the shape itself, so a test can see both whether
    // they were drawn and in which place of the order.
    void DrawTracker(DeviceContext* dc, TrackerState) override
    {
        dc->DrawTextAt(GetPosition().Center(), m_text + QStringLiteral(" handles"));
    }

private:
    int* m_deletions;
};

// A sheet view that keeps a selection and notes, for every object it is told to forget, whether the
// object was still in the document's list at that moment.
class SelectionView : public View, public IDrawView {
public:
    // The view registers itself here and leaves in its destructor through the stored reference. It
    // must therefore be declared after its document, so that it is destroyed first.
    explicit SelectionView(CDrawDoc& doc) : m_doc(doc) { doc.AddView(this); }
    ~SelectionView() override { m_doc.RemoveView(this); }
    SelectionView(const SelectionView&) = delete;
    SelectionView& operator=(const SelectionView&) = delete;

    void OnUpdate(View*, int hint, ObjectBase*) override { m_hints.push_back(hint); }
    void SetDrawingSize(Size size) override { m_sizes.push_back(size); }
    // The lookup comes before the selection changes and uses the pointer value alone. An IndexOf
    // result of 0 or more means the document told the view while the object was still in its list.
    void RemoveFromSelection(CDrawObj* object) override
    {
        m_forgotten.push_back({object, m_doc.GetObjects().IndexOf(object) >= 0});
        m_selection.remove(object);
    }
    // Client and document coordinates are the same here, so handle positions in the painting tests
    // can be read directly in document units.
    Point DocToClient(Point point) const override { return point; }
    Point ClientToDoc(Point point) const override { return point; }
    bool IsSelected(const CDrawObj* object) const override { return m_selection.contains(object); }
    bool IsActive() const override { return m_active; }

    struct Forgotten {
        CDrawObj* object;
        bool stillListed;
    };
    CDrawDoc& m_doc;
    // The pointers are not owned. Tests fill the set directly, and the document empties it through
    // RemoveFromSelection().
    QSet<const CDrawObj*> m_selection;
    // Handles are painted for an active view alone, so tests clear this to see the shapes without
    // them.
    bool m_active = true;
    std::vector<Forgotten> m_forgotten;
    std::vector<int> m_hints;
    std::vector<Size> m_sizes;
};

// Puts the global editor settings into a known state for one test and restores them at the end of
// the scope, also when an ASSERT leaves the test early.
class ScopedEditorSettings {
public:
    // The copy is taken in the initializer, before the body changes the library folder, so it
    // holds the settings as they were.
    ScopedEditorSettings() : m_saved(GetEditorSettings())
    {
        GetEditorSettings().m_npdLibrary = DefaultLibraryFolder(QCoreApplication::applicationDirPath());
    }
    ~ScopedEditorSettings()
    {
        GetEditorSettings() = m_saved;
        // The chosen symbol is global state outside the settings. It is cleared rather than
        // restored, so no later test starts with a symbol chosen here.
        SetSelectedSymbol(QString());
    }
    // A copy would write the saved settings back a second time, possibly over changes made in
    // between.
    ScopedEditorSettings(const ScopedEditorSettings&) = delete;
    ScopedEditorSettings& operator=(const ScopedEditorSettings&) = delete;

private:
    EditorSettings m_saved;
};

// A document whose objects are named shapes, built from a picture of the list: "a b | c d" is a and b in
// the lower layer, c and d in the upper one; a name may stand twice.
class LayerDoc {
public:
    // Part 0 of the split is the lower layer and part 1 the upper. A layout without a bar has no
    // part 1, and value() then gives an empty string, so "" builds an empty document. Skipping
    // empty parts lets "| a b" leave the lower layer empty.
    explicit LayerDoc(const QString& layout)
    {
        m_doc.OnNewDocument();
        const QStringList parts = layout.split(QLatin1Char('|'));
        for (int layer = 0; layer < 2; ++layer) {
            for (const QString& name : parts.value(layer).split(QLatin1Char(' '), Qt::SkipEmptyParts))
                m_doc.Add(Shape(name), layer);
        }
        // Starts from a clear flag, so that IsModified() afterwards speaks for the call under test
        // alone.
        m_doc.SetModifiedFlag(false);
    }

    // The named shape; made on first use, not yet in the list.
    CDrawObj* Shape(const QString& name)
    {
        // The same name gives the same pointer, which is how "a x | x c" puts one object into the
        // list twice. The map is not told of deletions: once a shape has been removed or deleted,
        // its name must not be looked up for use again.
        if (!m_shapes.contains(name)) {
            const int n = int(m_shapes.size());
            // Boxes stand 10 apart and are 5 wide, so the first is 0 to 5 and the second 10 to 15,
            // and no two overlap.
            m_shapes.insert(name, new NamedShape(name, Rect(n * 10, 0, n * 10 + 5, 5), &m_deletions));
        }
        return m_shapes.value(name);
    }
    QString Layout() const
    {
        QStringList names;
        const CSoucastky& list = m_doc.GetObjects();
        // Runs one step past the last object, because the bar belongs there when the upper layer
        // is empty. With one object and a lower count of 1, step 0 gives "x" and step 1 the bar,
        // so the result is "x |". An empty list gives "|".
        for (size_t i = 0; i <= list.size(); ++i) {
            if (int(i) == m_doc.m_lowerLayerCount)
                names.append(QStringLiteral("|"));
            if (i < list.size())
                names.append(list[i]->m_text);
        }
        return names.join(QLatin1Char(' '));
    }

    CDrawDoc m_doc;
    // Raised by the destructor of each shape made here. An object that stood in the list twice
    // must still raise it by just one.
    int m_deletions = 0;

private:
    // Plain pointers, not owned. A shape that was never put into the list has to be deleted by the
    // test that asked for it.
    QHash<QString, CDrawObj*> m_shapes;
};

// A symbol with the given type label text and an empty value label, in no list yet, as the clipboard
// reads it: with the document it is going into.
CElem* MakeLabelledSymbol(CDrawDoc& doc, const QString& typeText)
{
    // The part name matches nothing in a library, so the symbol needs no library files. When
    // painted it shows a notice, which the painting tests filter out.
    auto* symbol = new CElem(Rect(0, 0, 200, 200), QStringLiteral("{no part}"));
    auto* type = new CText(Rect(), typeText, kTextKindTypeLabel, 0, nullptr, 0);
    auto* value = new CText(Rect(), QString(), kTextKindValueLabel, 0, nullptr, 0);
    symbol->SetTypeLabel(type);
    symbol->SetValueLabel(value);
    // The element type is spelled out because the three pointers have different classes and no
    // common type would be deduced from them.
    for (CDrawObj* object : std::initializer_list<CDrawObj*>{symbol, type, value})
        object->m_pDocument = &doc;
    return symbol;
}

// Leaves three neighbouring entries at the end of the upper layer: the symbol, its type label and
// its value label. Tests rely on both this order and the count of three per symbol.
CElem* AddLabelledSymbol(CDrawDoc& doc, const QString& typeText)
{
    CElem* symbol = MakeLabelledSymbol(doc, typeText);
    doc.Add(symbol, CDrawDoc::kUpperLayer);
    doc.Add(symbol->GetTypeLabel(), CDrawDoc::kUpperLayer);
    doc.Add(symbol->GetValueLabel(), CDrawDoc::kUpperLayer);
    return symbol;
}

QStringList TypeLabels(CDrawDoc& doc)
{
    QStringList texts;
    for (CDrawObj* object : doc.GetObjects()) {
        // The labels are list entries of their own. Taking symbols alone and asking them for their
        // label yields each type text once, in list order.
        if (object->m_kind == kKindSymbol)
            texts.append(object->GetTypeLabel()->GetText());
    }
    return texts;
}

// What the recording shows was painted: shape names and label texts, in order.
QStringList Painted(const RecordingDc& dc)
{
    QStringList painted;
    for (const RecordedCall& call : dc.Calls()) {
        // Lines, ellipses and other recorded calls are passed over, so the result does not depend
        // on how a symbol or frame is drawn.
        if (call.call == DcCall::TextAt || call.call == DcCall::TextBox)
            painted.append(call.text);
    }
    return painted;
}

// Add() takes the end of the chosen layer, not the end of the list: a lower object goes in at the
// border, in front of all upper ones, and the border moves up by one. The modified flag stays
// clear, so recording the change is left to the caller.
TEST(EditingTest, AddPutsTheObjectAtTheEndOfItsLayer)
{
    struct Row {
        const char* name;
        const char* before;
        int layer;
        const char* after;
    };
    const Row rows[] = {
        {"upper appends", "a | b", 1, "a | b x"},
        {"lower on three upper objects comes first", "| a b c", 0, "x | a b c"},
        {"lower goes behind the lower objects", "a b | c", 0, "a b x | c"},
        {"any other layer is the lower one", "a | b", 7, "a x | b"},
        {"empty list, lower", "", 0, "x |"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        LayerDoc layers(QString::fromLatin1(row.before));
        // No row has x in its starting layout, so this makes a new shape that is in no list and
        // has not been given the document by Add().
        CDrawObj* x = layers.Shape(QStringLiteral("x"));
        layers.m_doc.Add(x, row.layer);
        EXPECT_EQ(layers.Layout(), QString::fromLatin1(row.after));
        EXPECT_EQ(x->m_pDocument, &layers.m_doc);
        EXPECT_FALSE(layers.m_doc.IsModified());
    }
}

// One Remove() clears all places of an object. The lower count must drop by the places in front of
// the border: "x a x | b" loses two of its three lower entries and becomes "a | b".
TEST(EditingTest, RemoveTakesEveryPlaceAndKeepsTheLayers)
{
    struct Row {
        const char* name;
        const char* before;
        const char* removed;
        const char* after;
    };
    const Row rows[] = {
        {"lower object", "a b | c d", "b", "a | c d"},
        {"upper object", "a b | c d", "c", "a b | d"},
        {"last lower object", "a | b", "a", "| b"},
        {"standing in both layers", "a x | x c", "x", "a | c"},
        {"twice in the lower layer", "x a x | b", "x", "a | b"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        LayerDoc layers(QString::fromLatin1(row.before));
        SelectionView view(layers.m_doc);
        CDrawObj* removed = layers.Shape(QString::fromLatin1(row.removed));
        view.m_selection.insert(removed);
        // This destroys the shape. The pointer must not be followed afterwards, so the checks
        // below look at the list, the counter and the view instead.
        EXPECT_TRUE(layers.m_doc.Remove(removed));
        EXPECT_EQ(layers.Layout(), QString::fromLatin1(row.after));
        // One deletion even where the object stood in two places; a second would be a double
        // delete.
        EXPECT_EQ(layers.m_deletions, 1);
        // The view is told once per object, not once per place. The assertion also guards the
        // access to the first entry below.
        ASSERT_EQ(view.m_forgotten.size(), 1u);
        EXPECT_TRUE(view.m_forgotten[0].stillListed);
        EXPECT_TRUE(view.m_selection.isEmpty());
    }
}

// The document tells its views about the symbol first and then about both labels, all before any
// of them leaves the list. A view that selected none of them is told as well.
TEST(EditingTest, RemovingASymbolTakesItsLabelsAlong)
{
    CDrawDoc doc;
    doc.OnNewDocument();
    SelectionView first(doc);
    SelectionView second(doc);
    CElem* symbol = AddLabelledSymbol(doc, QStringLiteral("R1"));
    // The labels are fetched now because the symbol is gone after the removal.
    CText* type = symbol->GetTypeLabel();
    CText* value = symbol->GetValueLabel();
    first.m_selection = {symbol, type, value};

    ASSERT_TRUE(doc.Remove(symbol));

    EXPECT_TRUE(doc.GetObjects().empty());
    EXPECT_TRUE(first.m_selection.isEmpty());
    for (const SelectionView* view : {&first, &second}) {
        std::vector<CDrawObj*> forgotten;
        for (const SelectionView::Forgotten& entry : view->m_forgotten) {
            forgotten.push_back(entry.object);
            EXPECT_TRUE(entry.stillListed);
        }
        // Compares pointer values only; the three objects have been deleted by this point.
        EXPECT_EQ(forgotten, (std::vector<CDrawObj*>{symbol, type, value}));
    }
}

// A label belongs to its symbol, so removing it alone is refused with a message and the list keeps
// all three entries.
TEST(EditingTest, ALabelAloneIsNotRemoved)
{
    CDrawDoc doc;
    doc.OnNewDocument();
    CElem* symbol = AddLabelledSymbol(doc, QStringLiteral("R1"));
    // One answer is queued for the single message box that the refusal is expected to show.
    const testsupport::ScopedMessageBoxAnswers answers({MessageResult::Ok});

    EXPECT_FALSE(doc.Remove(symbol->GetValueLabel()));

    EXPECT_EQ(doc.GetObjects().size(), 3u);
    ASSERT_EQ(answers.Shown().size(), 1u);
    EXPECT_EQ(answers.Shown()[0].text,
              Translated("ids_cant_rem_text"));
    EXPECT_FALSE(doc.IsNotLabel(symbol->GetTypeLabel()));
    EXPECT_TRUE(doc.IsNotLabel(symbol));
}

// Null is an accepted argument: the call returns false and writes one log entry instead of
// following the pointer.
TEST(EditingTest, RemovingNothingIsLogged)
{
    CDrawDoc doc;
    const testsupport::ScopedLogCapture log;
    EXPECT_FALSE(doc.Remove(nullptr));
    EXPECT_EQ(log.Entries().size(), 1u);
}

// An object that changes layers goes to the end of the target layer, while one already there keeps
// its place and leaves the document unmodified. An object standing in both layers ends up with one
// place: "a x | x b" to the upper layer gives "a | b x", to the lower one "a x | b".
TEST(EditingTest, SetLayerMovesOnlyWhatStandsInTheOtherLayer)
{
    struct Row {
        const char* name;
        const char* before;
        const char* object;
        int layer;
        const char* after;
        bool moved;
    };
    const Row rows[] = {
        {"lower to upper", "a b | c", "a", 1, "b | c a", true},
        {"upper to lower", "a | b c", "b", 0, "a b | c", true},
        {"upper to lower, no lower yet", "| a b", "b", 0, "b | a", true},
        {"already upper stays in place", "a | b c", "b", 1, "a | b c", false},
        {"already lower stays in place", "a b | c", "a", 0, "a b | c", false},
        {"in both layers to upper", "a x | x b", "x", 1, "a | b x", true},
        {"in both layers to lower", "a x | x b", "x", 0, "a x | b", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        LayerDoc layers(QString::fromLatin1(row.before));
        // The return value says whether the list changed, and the modified flag must agree with
        // it.
        EXPECT_EQ(layers.m_doc.SetLayer(layers.Shape(QString::fromLatin1(row.object)), row.layer), row.moved);
        EXPECT_EQ(layers.Layout(), QString::fromLatin1(row.after));
        EXPECT_EQ(layers.m_doc.IsModified(), row.moved);
    }
}

// Unlike Add(), which takes any layer other than 1 as the lower one, SetLayer() refuses an unknown
// layer. It also refuses an object that is not in the list. Both refusals are logged and change
// nothing.
TEST(EditingTest, SetLayerRefusesWhatItCannotDo)
{
    LayerDoc layers(QStringLiteral("a | b"));
    const testsupport::ScopedLogCapture log;
    EXPECT_FALSE(layers.m_doc.SetLayer(layers.Shape(QStringLiteral("a")), 2));
    EXPECT_FALSE(layers.m_doc.SetLayer(layers.Shape(QStringLiteral("stranger")), 1));
    EXPECT_EQ(layers.Layout(), QStringLiteral("a | b"));
    EXPECT_EQ(log.Entries().size(), 2u);
    EXPECT_FALSE(layers.m_doc.IsModified());
    // The stranger never entered the list, so the document will not delete it.
    delete layers.Shape(QStringLiteral("stranger"));
}

// The view's layer command on a selection: one pass must leave the list exactly as one call per object.
TEST(EditingTest, SetLayerOfASelectionEqualsOneCallPerObject)
{
    // A fixed seed gives the same 200 drawings on each run, so the round number in a failure is
    // enough to find the case again.
    std::mt19937 random(20240611);
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        // Between 1 and 12 objects, named from a to l, each put into one layer at random.
        const int count = 1 + int(random() % 12);
        QStringList lower;
        QStringList upper;
        for (int i = 0; i < count; ++i)
            (random() % 2 ? lower : upper).append(QString(QChar(u'a' + i)));
        // Some objects stand twice.
        if (random() % 3 == 0)
            upper.append(lower.value(0, QStringLiteral("a")));
        // If the lower layer has objects, the extra name puts its first one into both layers. If
        // it has none, a went to the upper layer with all the others, and the fallback "a" then
        // stands there twice.
        const QString layout = lower.join(u' ') + QStringLiteral(" | ") + upper.join(u' ');
        // Each document has shapes of its own, so the same choice is collected by name as two
        // parallel pointer lists.
        LayerDoc oneByOne(layout);
        LayerDoc atOnce(layout);
        const int layer = int(random() % 2);
        std::vector<CDrawObj*> chosen;
        std::vector<CDrawObj*> chosenToo;
        for (int i = 0; i < count; ++i) {
            if (random() % 2 == 0)
                continue;
            // The name is drawn independently of i, so the selection comes in no particular order
            // and may hold the same object more than once. The single pass has to count such an
            // object once, as the repeated call does.
            const QString name(QChar(u'a' + int(random() % count)));
            chosen.push_back(oneByOne.Shape(name));
            chosenToo.push_back(atOnce.Shape(name));
        }
        // Counts the calls that changed the list. The overload for a whole selection must return
        // the same number, and a count of 0 must leave its document unmodified.
        int moved = 0;
        for (CDrawObj* object : chosen)
            moved += oneByOne.m_doc.SetLayer(object, layer) ? 1 : 0;
        EXPECT_EQ(atOnce.m_doc.SetLayer(chosenToo, layer), moved);
        EXPECT_EQ(atOnce.Layout(), oneByOne.Layout()) << layout.toStdString() << " to layer " << layer;
        EXPECT_EQ(atOnce.m_doc.IsModified(), moved > 0);
    }
}

// Tail and head are the end and start of the object's own layer, and forward and backward shift it
// by one place towards them. The border is never crossed: b in "a b | c" cannot go forward.
TEST(EditingTest, MovesStayInsideTheLayerAndAlwaysRecordAChange)
{
    enum Move { kTail, kHead, kForward, kBackward };
    struct Row {
        const char* name;
        const char* before;
        const char* object;
        Move move;
        const char* after;
    };
    const Row rows[] = {
        {"upper to tail", "a b | c d e", "c", kTail, "a b | d e c"},
        {"lower to tail", "a b c | d", "a", kTail, "b c a | d"},
        {"upper to head", "a b | c d e", "e", kHead, "a b | e c d"},
        {"lower to head", "a b c | d", "c", kHead, "c a b | d"},
        {"only upper object to head", "a b | c", "c", kHead, "a b | c"},
        {"upper forward", "a | b c", "b", kForward, "a | c b"},
        {"topmost forward does not move", "a | b c", "c", kForward, "a | b c"},
        {"last lower forward stays below the upper layer", "a b | c", "b", kForward, "a b | c"},
        {"lower forward", "a b | c", "a", kForward, "b a | c"},
        {"upper backward", "a | b c", "c", kBackward, "a | c b"},
        {"first upper backward stays above the lower layer", "a | b c", "b", kBackward, "a | b c"},
        {"first lower backward", "a b | c", "a", kBackward, "a b | c"},
        {"lower backward", "a b | c", "b", kBackward, "b a | c"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        LayerDoc layers(QString::fromLatin1(row.before));
        CDrawObj* object = layers.Shape(QString::fromLatin1(row.object));
        switch (row.move) {
        case kTail: layers.m_doc.MoveToTail(object); break;
        case kHead: layers.m_doc.MoveToHead(object); break;
        case kForward: layers.m_doc.MoveForward(object); break;
        case kBackward: layers.m_doc.MoveBackward(object); break;
        }
        EXPECT_EQ(layers.Layout(), QString::fromLatin1(row.after));
        // Holds for the rows without movement too. This differs from SetLayer(), which leaves the
        // flag clear when nothing changes.
        EXPECT_TRUE(layers.m_doc.IsModified());
    }
}

// With "a x | b x" the first place of x is index 1, below the lower count of 2, so x counts as
// lower although it also stands in the upper layer. An object outside the list is reported as
// upper, with one log entry.
TEST(EditingTest, UpperLayerIsDecidedByTheFirstPlace)
{
    LayerDoc layers(QStringLiteral("a x | b x"));
    EXPECT_FALSE(layers.m_doc.IsInUpperLayer(layers.Shape(QStringLiteral("a"))));
    EXPECT_FALSE(layers.m_doc.IsInUpperLayer(layers.Shape(QStringLiteral("x"))));
    EXPECT_TRUE(layers.m_doc.IsInUpperLayer(layers.Shape(QStringLiteral("b"))));
    const testsupport::ScopedLogCapture log;
    CDrawObj* stranger = layers.Shape(QStringLiteral("stranger"));
    EXPECT_TRUE(layers.m_doc.IsInUpperLayer(stranger));
    EXPECT_EQ(log.Entries().size(), 1u);
    delete stranger;
}

// Digits count only at the very end of the label: "Q2A" has none and stays whole. Leading zeros
// are lost in the number, so "R007" gives 7, and a number too big for an int is held at
// 2147483647.
TEST(EditingTest, SplitLabelTakesTheTrailingDigits)
{
    struct Row {
        const char* label;
        const char* prefix;
        int number;
    };
    const Row rows[] = {
        {"", "", 0},       {"R12", "R", 12},   {"R", "R", 0},
        {"12", "", 12},    {"Q2A", "Q2A", 0},  {"R007", "R", 7},
        {"TP3", "TP", 3},  {"R99999999999", "R", 2147483647},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        // Both outputs start with wrong values, so a case in which the function leaves one of them
        // untouched shows up.
        QString prefix = QStringLiteral("stale");
        int number = -1;
        CDrawDoc::SplitLabel(QString::fromLatin1(row.label), prefix, number);
        EXPECT_EQ(prefix, QString::fromLatin1(row.prefix));
        EXPECT_EQ(number, row.number);
    }
}

// A label counts when it is exactly the prefix followed by nothing but digits. For "Q2", the
// labels Q21 and Q22 read as 1 and 2, Q2 itself as 0, and Q3 does not match, so the highest is 2.
// For "Q" the same Q21 and Q22 read as 21 and 22. Case matters, as r9 shows.
TEST(EditingTest, HighestLabelNumberCountsExactlyThePrefixAndDigits)
{
    struct Row {
        const char* name;
        std::vector<const char*> labels;
        const char* prefix;
        int highest;
    };
    const Row rows[] = {
        {"empty drawing", {}, "R", 0},
        {"with gaps", {"R1", "R7", "R3"}, "R", 7},
        {"R7 and R12", {"R7", "R12"}, "R", 12},
        {"no digits count as 0", {"R"}, "R", 0},
        {"other prefixes do not count", {"RX5", "r9", "TR4", "R2"}, "R", 2},
        {"a prefix ending in a digit", {"Q21", "Q22", "Q3", "Q2"}, "Q2", 2},
        {"its neighbours are the plain prefix's", {"Q21", "Q22", "Q3"}, "Q", 22},
        {"leading zeros", {"C007"}, "C", 7},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CDrawDoc doc;
        for (const char* label : row.labels)
            AddLabelledSymbol(doc, QString::fromLatin1(label));
        // Asked outside a batch, this goes through the list; the same question is then asked while
        // a batch is alive and must get the same answer.
        EXPECT_EQ(doc.HighestLabelNumber(QString::fromLatin1(row.prefix)), row.highest);
        {
            // The batch works through its lifetime, so the inner block ends it again before the
            // document goes.
            const CDrawDoc::LabelNumberingBatch batch(doc);
            EXPECT_EQ(doc.HighestLabelNumber(QString::fromLatin1(row.prefix)), row.highest);
        }
    }
}

// A paste of many symbols asks the labels once per symbol: the batch's index must answer as the scan.
TEST(EditingTest, LabelIndexAnswersAsTheScanOfTheList)
{
    std::mt19937 random(7);
    // The prefixes include an empty one and two that end in a digit, since these are the labels
    // that can be split in more than one way.
    const QStringList prefixes = {"R", "Q", "Q2", "TP", "", "C1", "X"};
    CDrawDoc doc;
    for (int i = 0; i < 400; ++i) {
        QString label = prefixes.at(int(random() % prefixes.size()));
        // About one label in five gets 20 digits, far more than an int can hold. The rest get 0 to
        // 3, so plain prefixes and repeated labels occur as well.
        const int digits = int(random() % 5) == 0 ? 20 : int(random() % 4);
        for (int d = 0; d < digits; ++d)
            label += QChar(u'0' + int(random() % 10));
        AddLabelledSymbol(doc, label);
    }
    // The questions go beyond the plain prefixes: with a digit added, "Q2" also asks for "Q20" to
    // "Q29", which cuts existing labels in the middle of their number. The 20 zeros ask with a
    // prefix whose own digit run is as long as the longest in the drawing.
    QStringList questions = prefixes;
    for (const QString& prefix : prefixes) {
        for (int d = 0; d < 10; ++d)
            questions.append(prefix + QString::number(d));
        questions.append(prefix + QStringLiteral("00000000000000000000"));
    }
    QStringList used = TypeLabels(doc);
    used.append({"R", "Q2", "nowhere", "R1"});
    // These answers must be collected before the batch below starts, while they still come from
    // the scan of the list.
    std::vector<int> highest;
    std::vector<bool> isUsed;
    for (const QString& prefix : questions)
        highest.push_back(doc.HighestLabelNumber(prefix));
    for (const QString& text : used)
        isUsed.push_back(doc.IsLabelUsed(text));

    const CDrawDoc::LabelNumberingBatch batch(doc);
    for (size_t i = 0; i < size_t(questions.size()); ++i)
        EXPECT_EQ(doc.HighestLabelNumber(questions.at(qsizetype(i))), highest[i]) << questions.at(qsizetype(i)).toStdString();
    for (size_t i = 0; i < size_t(used.size()); ++i)
        EXPECT_EQ(doc.IsLabelUsed(used.at(qsizetype(i))), isUsed[i]) << used.at(qsizetype(i)).toStdString();
}

// The drawing holds R3 and R8. With the next-free option a used R3 becomes one more than the
// highest, R9, while R5 is not used and stays. With the add-value option 100 is added to both,
// giving R103 and R105. An option outside the known ones leaves the text as it is.
TEST(EditingTest, PastedSymbolsAreRenumberedByTheOption)
{
    struct Row {
        const char* name;
        int option;
        std::vector<const char*> pasted;
        std::vector<const char*> expected;
    };
    const Row rows[] = {
        {"none", CDrawDoc::kRenumberNone, {"R3", "R5"}, {"R3", "R5"}},
        {"next free when used", CDrawDoc::kRenumberNextFree, {"R3", "R5"}, {"R9", "R5"}},
        {"next free for a pair of the same label", CDrawDoc::kRenumberNextFree, {"R3", "R3"}, {"R9", "R10"}},
        {"next free of an unnumbered label", CDrawDoc::kRenumberNextFree, {"R", "C"}, {"R", "C"}},
        {"add value whether used or not", CDrawDoc::kRenumberAddValue, {"R3", "R5"}, {"R103", "R105"}},
        {"unknown option keeps the text", 9, {"R3", "R8"}, {"R3", "R8"}},
    };
    for (const Row& row : rows) {
        // Both ways must agree. The pair of R3 labels is the hard case for the index: the second
        // becomes R10 only if the R9 given to the first has already been entered.
        for (const bool batched : {false, true}) {
            SCOPED_TRACE(std::string(row.name) + (batched ? ", batched" : ""));
            CDrawDoc doc;
            doc.OnNewDocument();
            AddLabelledSymbol(doc, QStringLiteral("R3"));
            AddLabelledSymbol(doc, QStringLiteral("R8"));
            doc.SetModifiedFlag(false);
            // The optional lets one loop body run with and without a batch. It is declared after
            // the document, so the batch ends first.
            std::optional<CDrawDoc::LabelNumberingBatch> batch;
            if (batched)
                batch.emplace(doc);
            QStringList expected = {"R3", "R8"};
            for (size_t i = 0; i < row.pasted.size(); ++i) {
                CElem* pasted = MakeLabelledSymbol(doc, QString::fromLatin1(row.pasted[i]));
                // The symbol and its labels go in one by one, in the same order in which
                // AddLabelledSymbol() lists them.
                for (CDrawObj* object :
                     std::initializer_list<CDrawObj*>{pasted, pasted->GetTypeLabel(), pasted->GetValueLabel()})
                    doc.AddPasted(object, row.option, 100, CDrawDoc::kUpperLayer);
                expected.append(QString::fromLatin1(row.expected[i]));
            }
            EXPECT_EQ(TypeLabels(doc), expected);
            // Three entries per symbol: renumbering changes the label's text and neither adds nor
            // drops an object.
            EXPECT_EQ(doc.GetObjects().size(), 3 * size_t(expected.size()));
            EXPECT_FALSE(doc.IsModified());
        }
    }
}

// Numbering goes on from the highest label in the whole drawing, whichever layer the new symbol
// goes to: after R7 the lower symbol gets R8 and the upper one R9.
TEST(EditingTest, LibrarySymbolsGetNumberedLabelsBesideThem)
{
    const ScopedEditorSettings settings;
    CDrawDoc doc;
    doc.OnNewDocument();
    AddLabelledSymbol(doc, QStringLiteral("R7"));
    SetSelectedSymbol(QStringLiteral("Passive\\Resistor.npd"));
    const Rect box(1000, 1000, 1200, 1300);

    auto* first = dynamic_cast<CElem*>(doc.InsertSymbol(0, box, CDrawDoc::kLowerLayer));
    auto* second = dynamic_cast<CElem*>(doc.InsertSymbol(0, box, CDrawDoc::kUpperLayer));

    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->GetTypeLabel()->GetText(), QStringLiteral("R8"));
    EXPECT_EQ(second->GetTypeLabel()->GetText(), QStringLiteral("R9"));
    EXPECT_EQ(first->GetValueLabel()->GetText(), QStringLiteral("10k"));
    EXPECT_TRUE(first->GetTypeLabel()->IsVisible());
    EXPECT_TRUE(first->GetValueLabel()->IsVisible());
    // The given rectangle ends at x 1200 and its centre is at y 1150, so the labels stand 25 to
    // the right of it, one 20 above the centre and the other 20 below.
    EXPECT_EQ(first->GetTypeLabel()->GetAnchor(), Point(1225, 1130));
    EXPECT_EQ(first->GetValueLabel()->GetAnchor(), Point(1225, 1170));
    EXPECT_GT(first->GetTypeLabel()->GetPosition().Width(), 0);
    // The box follows the part about the centre of the given rectangle.
    EXPECT_EQ(first->GetCenter(), box.Center());
    // The symbol and its two labels all went to the lower layer, in front of the R7 group that was
    // there before.
    EXPECT_EQ(doc.m_lowerLayerCount, 3);
    EXPECT_EQ(doc.GetObjects()[0], first);
    EXPECT_EQ(doc.GetObjects()[1], first->GetTypeLabel());
    EXPECT_EQ(doc.GetObjects()[2], first->GetValueLabel());
    EXPECT_EQ(doc.GetObjects().back(), second->GetValueLabel());
    // Two symbols made from the same library file share a single part in the repository.
    EXPECT_EQ(doc.GetRepository().GetParts().size(), 1u);
    EXPECT_FALSE(doc.IsModified());
}

// A symbol writes its labels inside its own record, so the text cannot keep a label in another layer than
// its symbol; the stored lower-layer count once fell on other objects after a label changed layers alone.
TEST(EditingTest, ALabelMovedAloneComesBackInItsSymbolsLayer)
{
    const ScopedEditorSettings settings;
    CDrawDoc doc;
    doc.OnNewDocument();
    SetSelectedSymbol(QStringLiteral("Passive\\Resistor.npd"));
    auto* symbol = dynamic_cast<CElem*>(doc.InsertSymbol(0, Rect(1000, 1000, 1200, 1300), CDrawDoc::kLowerLayer));
    ASSERT_TRUE(symbol);
    auto* box = new CDrawRect(Rect(0, 0, 100, 100), kShapeRectangle);
    doc.Add(box, CDrawDoc::kUpperLayer);
    // Moves the label without its symbol: the lower count drops from 3 to 2, and the label now
    // stands behind the box in the upper layer.
    doc.SetLayer(symbol->GetTypeLabel(), CDrawDoc::kUpperLayer);
    ASSERT_EQ(doc.m_lowerLayerCount, 2);

    KStringStringWrite text;
    doc.StoreToStorage(text);
    CDrawDoc back;
    back.OnNewDocument();
    // The new document is emptied before the read, so the count of four below comes from the
    // stored text alone.
    back.DeleteContents();
    KStringStringRead reader(text.GetString());
    ASSERT_TRUE(back.LoadFromStorage(reader, true));

    ASSERT_EQ(back.GetObjects().size(), 4);
    // The lower count must be worked out from what was read, as 3, and not taken over as the 2 it
    // was when storing. With 2, the border would separate the symbol from one of its labels.
    EXPECT_EQ(back.m_lowerLayerCount, 3) << "the symbol and both its labels";
    EXPECT_EQ(back.GetObjects()[0]->m_kind, kKindSymbol);
    EXPECT_EQ(back.GetObjects()[3]->m_kind, kKindBox);
}

// Numbering works as for other parts and starts at X1 in an empty drawing, but both labels are
// created hidden. They still exist, so code may ask the symbol for them.
TEST(EditingTest, APartWithoutValueGetsHiddenLabels)
{
    const ScopedEditorSettings settings;
    CDrawDoc doc;
    doc.OnNewDocument();
    SetSelectedSymbol(QStringLiteral("Connectors\\Terminal.npd"));
    CDrawObj* symbol = doc.InsertSymbol(0, Rect(0, 0, 100, 100), CDrawDoc::kUpperLayer);
    ASSERT_TRUE(symbol);
    EXPECT_EQ(symbol->GetTypeLabel()->GetText(), QStringLiteral("X1"));
    EXPECT_FALSE(symbol->GetTypeLabel()->IsVisible());
    EXPECT_FALSE(symbol->GetValueLabel()->IsVisible());
}

// A type ending in a digit once numbered Q21 and then Q21 again: the split took "Q" as the prefix.
TEST(EditingTest, ATypeEndingInADigitNeverRepeatsALabel)
{
    const ScopedEditorSettings settings;
    QTemporaryDir library;
    ASSERT_TRUE(library.isValid());
    // Takes a part from the default library as a template, so this has to happen before the
    // library folder is switched to the temporary one.
    QFile resistor(QDir(GetEditorSettings().m_npdLibrary).filePath(QStringLiteral("Passive/Resistor.npd")));
    ASSERT_TRUE(resistor.open(QIODevice::ReadOnly));
    QList<QByteArray> lines = resistor.readAll().split('\n');
    // Guards the access to the fourth line below.
    ASSERT_GT(lines.size(), 4);
    lines[3] = "Q2";  // the type line
    QFile part(library.filePath(QStringLiteral("q2.npd")));
    ASSERT_TRUE(part.open(QIODevice::WriteOnly));
    part.write(lines.join('\n'));
    // Closing writes the buffered text out, so that InsertSymbol() can read the whole file.
    part.close();
    GetEditorSettings().m_npdLibrary = library.path();
    SetSelectedSymbol(QStringLiteral("q2.npd"));

    CDrawDoc doc;
    doc.OnNewDocument();
    QStringList labels;
    // Eleven symbols carry the number into two digits: Q21 to Q29, then Q210 and Q211. With "Q" as
    // the prefix, Q21 would have been read as number 21 instead of 1.
    for (int i = 0; i < 11; ++i) {
        CDrawObj* symbol = doc.InsertSymbol(0, Rect(0, 0, 100, 100), CDrawDoc::kUpperLayer);
        ASSERT_TRUE(symbol);
        labels.append(symbol->GetTypeLabel()->GetText());
    }
    EXPECT_EQ(labels.first(), QStringLiteral("Q21"));
    EXPECT_EQ(labels.at(1), QStringLiteral("Q22"));
    EXPECT_EQ(labels.last(), QStringLiteral("Q211"));
    // A set drops duplicates, so equal sizes mean that no label was given twice.
    EXPECT_EQ(QSet<QString>(labels.begin(), labels.end()).size(), labels.size());
}

// Each refusal returns null, adds nothing to the list and leaves at least one log entry. The last
// row names a file that exists by its path alone, above the library folder, and must be refused
// like the others.
TEST(EditingTest, InsertSymbolRefusesWhatItCannotMake)
{
    const ScopedEditorSettings settings;
    struct Row {
        const char* name;
        int kind;
        const char* symbol;
    };
    const Row rows[] = {
        {"nothing chosen", 0, ""},
        {"no library file", 0, "notes.txt"},
        {"IC description", 0, "Logic\\7400.nicd"},
        {"missing part", 0, "Passive\\none.npd"},
        {"outside the library", 0, "..\\lang\\english.npd"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CDrawDoc doc;
        SetSelectedSymbol(QString::fromLatin1(row.symbol));
        // The capture starts after the symbol is chosen, so its entries come from InsertSymbol().
        const testsupport::ScopedLogCapture log;
        EXPECT_EQ(doc.InsertSymbol(row.kind, Rect(0, 0, 100, 100), CDrawDoc::kUpperLayer), nullptr);
        EXPECT_TRUE(doc.GetObjects().empty());
        EXPECT_FALSE(log.Entries().empty());
    }
}

TEST(EditingTest, ShapesAndFreeTextsAreAddedUnrecorded)
{
    CDrawDoc doc;
    doc.OnNewDocument();
    CDrawRect* ellipse = doc.AddRect(Point(40, 60), CDrawDoc::kLowerLayer, kShapeEllipse);
    KFreeText* text = doc.AddFreeText(Rect(100, 100, 100, 100), kTextKindText, QStringLiteral("Hello"),
                                      CDrawDoc::kUpperLayer);

    EXPECT_EQ(ellipse->m_shape, kShapeEllipse);
    // The new shape has no extent yet; both corners lie on the given point.
    EXPECT_EQ(ellipse->GetPosition(), Rect(40, 60, 40, 60));
    EXPECT_EQ(text->GetText(), QStringLiteral("Hello"));
    EXPECT_EQ(*text->GetFont(), doc.GetEfont(kTextKindText));
    // The given rectangle was empty, so this width comes from measuring the text in the default
    // font of its kind.
    EXPECT_GT(text->GetPosition().Width(), 0);
    EXPECT_EQ(doc.m_lowerLayerCount, 1);
    EXPECT_EQ(doc.GetObjects().back(), text);
    EXPECT_FALSE(doc.IsModified());
}

// Within a layer the later object is on top, so lower hides under in the same box. Without a layer
// argument the upper layer is asked first and the lower one after it, which is why (60, 60) gives
// upper and (10, 10) gives lower.
TEST(EditingTest, ObjectAtFindsTheTopmostObjectOfALayer)
{
    CDrawDoc doc;
    auto* under = new NamedShape(QStringLiteral("under"), Rect(0, 0, 100, 100));
    auto* lower = new NamedShape(QStringLiteral("lower"), Rect(0, 0, 100, 100));
    auto* upper = new NamedShape(QStringLiteral("upper"), Rect(50, 50, 150, 150));
    auto* elsewhere = new NamedShape(QStringLiteral("elsewhere"), Rect(500, 500, 600, 600));
    doc.Add(under, CDrawDoc::kLowerLayer);
    doc.Add(lower, CDrawDoc::kLowerLayer);
    doc.Add(upper, CDrawDoc::kUpperLayer);
    doc.Add(elsewhere, CDrawDoc::kUpperLayer);

    EXPECT_EQ(doc.ObjectAt(Point(60, 60)), upper);
    EXPECT_EQ(doc.ObjectAt(Point(60, 60), CDrawDoc::kUpperLayer), upper);
    EXPECT_EQ(doc.ObjectAt(Point(60, 60), CDrawDoc::kLowerLayer), lower);
    EXPECT_EQ(doc.ObjectAt(Point(10, 10), CDrawDoc::kUpperLayer), nullptr);
    EXPECT_EQ(doc.ObjectAt(Point(10, 10)), lower);
    EXPECT_EQ(doc.ObjectAt(Point(300, 300)), nullptr);
}

// Sets up two overlapping shapes, one far away and a symbol with labels, watched by a view that
// has selected the two overlapping ones. The member initializers have made the shapes and the view
// before the constructor body runs.
class DrawObjectsTest : public ::testing::Test {
protected:
    DrawObjectsTest()
    {
        m_doc.OnNewDocument();
        // The upper shape is added before the lower one on purpose, so that the painting order can
        // come from the layers and not from the order of the calls.
        m_doc.Add(m_upper, CDrawDoc::kUpperLayer);
        m_doc.Add(m_lower, CDrawDoc::kLowerLayer);
        m_doc.Add(m_far, CDrawDoc::kUpperLayer);
        m_symbol = AddLabelledSymbol(m_doc, QStringLiteral("R1"));
        m_symbol->GetValueLabel()->SetText(QStringLiteral("10k"));
        m_symbol->GetTypeLabel()->SetAnchor(Point(300, 100));
        m_symbol->GetValueLabel()->SetAnchor(Point(300, 140));
        // Texts and anchors were changed directly, so the boxes are measured again. Otherwise the
        // clip tests would work with old label boxes.
        m_doc.RecalcAllExtents();
        m_view.m_selection = {m_upper, m_lower};
    }

    // Symbols of a missing part paint a notice; only the shapes and labels are of interest here.
    QStringList PaintedWithoutSymbols(const RecordingDc& dc) const
    {
        QStringList painted = Painted(dc);
        painted.removeIf([](const QString& text) { return text.startsWith(QStringLiteral("missing npd")); });
        return painted;
    }

    CDrawDoc m_doc;
    // The shapes pass to the document when the constructor adds them; the fixture does not delete
    // them.
    NamedShape* m_upper = new NamedShape(QStringLiteral("upper"), Rect(0, 0, 100, 100));
    NamedShape* m_lower = new NamedShape(QStringLiteral("lower"), Rect(0, 0, 100, 100));
    NamedShape* m_far = new NamedShape(QStringLiteral("far"), Rect(5000, 5000, 5100, 5100));
    CElem* m_symbol = nullptr;
    // Stands behind m_doc in the class, so it is destroyed earlier and can still unregister.
    SelectionView m_view{m_doc};
    testsupport::ScopedLogCapture m_quiet;
};

// Handles follow directly on their own shape instead of coming after all shapes, so an upper shape
// can cover the handles of a lower one. The shape at 5000 lies outside the clip and is left out.
TEST_F(DrawObjectsTest, LowerBeforeUpperAndOnlyWhatMeetsTheClip)
{
    RecordingDc dc;
    m_doc.DrawObjects(&dc, &m_view, Rect(0, 0, 1000, 1000));
    EXPECT_EQ(PaintedWithoutSymbols(dc),
              QStringList({"lower", "lower handles", "upper", "upper handles", "R1", "10k"}));
}

TEST_F(DrawObjectsTest, HiddenLabelKindsAreSkipped)
{
    struct Row {
        const char* name;
        bool types;
        bool values;
        QStringList labels;
    };
    const Row rows[] = {
        {"both", true, true, {"R1", "10k"}},
        {"no types", false, true, {"10k"}},
        {"no values", true, false, {"R1"}},
        {"neither", false, false, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        m_doc.m_bShowTypes = row.types;
        m_doc.m_bShowValues = row.values;
        RecordingDc dc;
        // The clip starts at x 200, clear of the shapes that end at 100 and of their handles, so
        // the labels at x 300 are all that remains to be seen.
        m_doc.DrawObjects(&dc, &m_view, Rect(200, 0, 1000, 1000));
        EXPECT_EQ(PaintedWithoutSymbols(dc), row.labels);
    }
}

// Two separate conditions suppress the handles: the view is not active, or the device reports that
// it prints. The selection itself stays as it is in both cases.
TEST_F(DrawObjectsTest, HandlesOnlyInTheActiveViewAndNotWhenPrinting)
{
    m_view.m_active = false;
    RecordingDc inactive;
    m_doc.DrawObjects(&inactive, &m_view, Rect(0, 0, 200, 200));
    EXPECT_EQ(PaintedWithoutSymbols(inactive), QStringList({"lower", "upper"}));

    m_view.m_active = true;
    // Ordinary device values with just the printing mark changed, so nothing else can account for
    // the missing handles.
    DeviceCaps printer = DeviceCaps::ForPixels(Size(800, 600));
    printer.printing = true;
    RecordingDc printing(printer);
    m_doc.DrawObjects(&printing, &m_view, Rect(0, 0, 200, 200));
    EXPECT_EQ(PaintedWithoutSymbols(printing), QStringList({"lower", "upper"}));
}

// A repaint beside a selected shape, clear of the shape itself but over a corner handle, must draw the
// handle again: the area it erased would otherwise lose a piece of it.
TEST_F(DrawObjectsTest, ARepaintOverAHandleAloneDrawsTheHandle)
{
    RecordingDc overHandle;
    // The shapes end at 100, so this area touches nothing but the corner handles. The shape is
    // then drawn along with its handles, not the handles alone.
    m_doc.DrawObjects(&overHandle, &m_view, Rect(105, 105, 110, 110));
    EXPECT_EQ(PaintedWithoutSymbols(overHandle), QStringList({"lower", "lower handles", "upper", "upper handles"}));

    RecordingDc beyond;
    // Two units further out the area misses the handles too, so clipping has to allow for their
    // real reach and no more.
    m_doc.DrawObjects(&beyond, &m_view, Rect(107, 107, 110, 110));
    EXPECT_EQ(PaintedWithoutSymbols(beyond), QStringList());

    // With no handles to restore, the area that met them before draws nothing.
    m_view.m_active = false;
    RecordingDc inactive;
    m_doc.DrawObjects(&inactive, &m_view, Rect(105, 105, 110, 110));
    EXPECT_EQ(PaintedWithoutSymbols(inactive), QStringList());
}

// Without a view the clip and the switches for label kinds are both ignored: the far shape is
// painted despite a clip of 10 by 10, and R1 appears although types are switched off. The shape's
// own selected flag gives no handles and must survive the call.
TEST_F(DrawObjectsTest, WithoutAViewEverythingIsDrawnUnselected)
{
    m_doc.m_bShowTypes = false;
    m_upper->Select(true);
    RecordingDc dc;
    m_doc.DrawObjects(&dc, nullptr, Rect(0, 0, 10, 10));
    EXPECT_EQ(PaintedWithoutSymbols(dc), QStringList({"lower", "upper", "far", "R1", "10k"}));
    EXPECT_TRUE(m_upper->IsSelected());
}

TEST_F(DrawObjectsTest, EachViewPaintsItsOwnSelection)
{
    // A selected arc shows guides; its own flag says selected because another view chose it.
    auto* arc = new CDrawRect(Rect(400, 400, 600, 600), kShapeArc);
    m_doc.Add(arc, CDrawDoc::kUpperLayer);
    // The flag belongs to the object and is shared by all views, so painting must go by the view's
    // own selection instead.
    arc->Select(true);
    SelectionView choosing{m_doc};
    choosing.m_selection = {arc};
    // Without handles, whose circles would count too.
    choosing.m_active = false;
    // A selected arc adds one full ellipse as its guide, so counting ellipses tells whether the
    // arc was painted as selected. The clip is the arc's own box, away from the other objects.
    const auto guideEllipses = [&](IDrawView* view) {
        RecordingDc dc;
        m_doc.DrawObjects(&dc, view, Rect(400, 400, 600, 600));
        return std::count_if(dc.Calls().begin(), dc.Calls().end(),
                             [](const RecordedCall& call) { return call.call == DcCall::Ellipse; });
    };
    EXPECT_EQ(guideEllipses(&m_view), 0);
    EXPECT_EQ(guideEllipses(&choosing), 1);
    EXPECT_EQ(guideEllipses(nullptr), 0);
    // Whatever a paint does with the flag for its view, it must be back in place afterwards.
    EXPECT_TRUE(arc->IsSelected());
}

// Painting keeps the device fonts, advances and glyphs of the texts it lays out; the pixels must be those
// of laying every text out afresh and drawing it as it stands, on the whole sheet at a small scale and
// on a window at 100 %.
TEST(EditingTest, KeptTextLayoutsPaintTheSamePixelsAsFreshOnes)
{
    const ScopedEditorSettings settings;
    CDrawDoc doc;
    doc.OnNewDocument();
    const QStringList parts = {QStringLiteral("Passive\\Resistor.npd"), QStringLiteral("Passive\\Capacitor.npd"),
                               QStringLiteral("Semiconductors\\Diode.npd")};
    // The texts cover tabs, line breaks, letter pairs that may join, runs of spaces, ampersands,
    // right-to-left text and combining marks, since these are the cases in which placing glyphs by
    // stored advances could differ from a fresh layout.
    const QStringList texts = {QStringLiteral("note 12"),      QStringLiteral("R12\t10k\tx"),
                               QStringLiteral("two\nlines"),   QStringLiteral("\u03a9 \u00c4\u00d6 \u0416"),
                               QStringLiteral("fi fl ffi"),     QStringLiteral("a  b   c words to break"),
                               QStringLiteral("&Amp && more"),  QStringLiteral("\u05e9\u05dc\u05d5\u05dd abc"),
                               QStringLiteral("e\u0301a\u0308 \u6f22\u5b57")};
    const int shapes[] = {kShapeRectangle, kShapeRoundRect, kShapeEllipse, kShapeLine,
                          kShapeChord,     kShapePie,       kShapeArc};
    for (int i = 0; i < 60; ++i) {
        // A grid of ten columns and six rows. Object 23, for example, is in column 3 and row 2 and
        // lands at (940, 740).
        const Point at(100 + (i % 10) * 280, 100 + (i / 10) * 320);
        SetSelectedSymbol(parts[i % parts.size()]);
        ASSERT_TRUE(doc.InsertSymbol(0, Rect(at.x, at.y, at.x + 200, at.y + 200), CDrawDoc::kUpperLayer));
        CDrawRect* shape = doc.AddRect(at, CDrawDoc::kLowerLayer, shapes[i % std::size(shapes)]);
        // The height is 200 + i, so frames that carry text differ in size and the text is not laid
        // out in the same box each time.
        shape->MoveTo(Rect(at.x - 20, at.y - 20, at.x + 220, at.y + 180 + i));
        if (i % 3 == 0)
            shape->m_text = texts[i % texts.size()];
        const Point textAt(at.x, at.y + 240);
        KFreeText* text = doc.AddFreeText(Rect(textAt, textAt), kTextKindText, texts[(i + 1) % texts.size()],
                                          CDrawDoc::kUpperLayer);
        // The condition leaves 1 and 5 as values of i % 8, so the turned texts get one of two
        // settings.
        if (i % 4 == 1)
            text->SetTurns(i % 8);
        // Up to glyphs that are drawn as outlines rather than from the glyph cache at 100 %.
        text->SetFontSize(i % 5 == 0 ? 600 : 60 + 20 * (i % 4));
        // Different divisors for size, bold, italic and underline mix the styles, so texts that
        // share some font properties differ in others and must not share a layout.
        text->SetFontBold(i % 2 == 0);
        text->SetFontItalic(i % 3 == 0);
        text->SetFontUnderline(i % 7 == 0);
        // The font was changed after the text was added, so its box has to be measured again
        // before clipping can rely on it.
        text->RecalcExtent();
    }
    SelectionView view{doc};
    // Selects every seventh object, so that handles are part of the compared pixels too.
    for (size_t i = 0; i < doc.GetObjects().size(); i += 7)
        view.m_selection.insert(doc.GetObjects()[i]);

    // Maps the given area onto the whole bitmap. The second case puts 1200 by 800 units on 600 by
    // 400 pixels, so two units share a pixel.
    const auto paint = [&](Size pixels, const Rect& area) {
        const std::unique_ptr<PainterDc> dc = PainterDc::CreateMemory(pixels);
        dc->SetMapMode(MapMode::Anisotropic);
        dc->SetWindowOrigin(area.TopLeft());
        dc->SetWindowExtent(Size(area.Width(), area.Height()));
        dc->SetViewportExtent(pixels);
        doc.DrawObjects(dc.get(), &view, area);
        // The copy is needed because the image belongs to the device context, which ends with this
        // function.
        return dc->Pixels()->copy();
    };
    const Rect sheet = doc.GetDrawingRect();
    const struct {
        const char* name;
        Size pixels;
        Rect area;
    } paints[] = {
        {"whole sheet", Size(800, 550), sheet},
        {"window at 100 %", Size(600, 400), Rect(600, 300, 1800, 1100)},
    };
    for (const auto& p : paints) {
        SCOPED_TRACE(p.name);
        SetTextAdvanceCaching(false);
        // Qt draws a big glyph from its outline the first time and from its glyph cache after that,
        // a pixel apart here and there: both ways start with the glyphs cached.
        paint(p.pixels, p.area);
        const QImage fresh = paint(p.pixels, p.area);
        SetTextAdvanceCaching(true);
        // The first paint with caching on fills the stored layouts and the second one uses them;
        // both have to match the fresh image.
        const QImage first = paint(p.pixels, p.area);
        const QImage kept = paint(p.pixels, p.area);
        // Two empty sheets would also be equal, so the fresh image is first shown to have
        // something on it.
        QImage blank(fresh.size(), fresh.format());
        blank.fill(Qt::white);
        ASSERT_NE(fresh, blank);
        EXPECT_TRUE(first == fresh);
        EXPECT_TRUE(kept == fresh);
    }
}

TEST(EditingTest, PaperColourComesFromTheDialog)
{
    // Empty stands for a cancelled dialog. The lambda holds a reference to it, so it is declared
    // before the dialog answer and outlives it.
    std::optional<ColorRef> chosen;
    testsupport::ScopedSeamAnswer colorDialog(seam::colorDialog, [&chosen](ColorRef& color) {
        if (chosen)
            color = *chosen;
        return chosen.has_value();
    });
    CDrawDoc doc;
    doc.OnNewDocument();
    SelectionView view(doc);
    const ColorRef before = doc.m_paperColor;

    // The command counts as handled even when the dialog is cancelled; colour and modified flag
    // stay as they were.
    EXPECT_TRUE(doc.OnCommand(editorcmd::kViewBackColor));
    EXPECT_EQ(doc.m_paperColor, before);
    EXPECT_FALSE(doc.IsModified());

    chosen = Rgb(1, 2, 3);
    doc.OnEditViewBackColor();
    EXPECT_EQ(doc.m_paperColor, Rgb(1, 2, 3));
    EXPECT_TRUE(doc.IsModified());
    // One update in total: the cancelled dialog sent none, and the confirmed one sent a single
    // hint 0.
    EXPECT_EQ(view.m_hints, std::vector<int>{0});
    EXPECT_EQ(colorDialog.Calls().size(), 2u);
}

TEST(EditingTest, CommandsThatNeedObjectsOrChanges)
{
    CDrawDoc doc;
    doc.OnNewDocument();
    // The answer is an optional, so it is compared with false or true itself. EXPECT_TRUE would
    // merely ask whether it holds a value.
    for (const int id : {editorcmd::kFileExport, editorcmd::kFileBill, editorcmd::kFileNetlist,
                         cmd::kFileSave})
        EXPECT_EQ(doc.IsCommandEnabled(id), false) << id;
    doc.AddRect(Point(1, 1), CDrawDoc::kUpperLayer, kShapeRectangle);
    for (const int id : {editorcmd::kFileExport, editorcmd::kFileBill, editorcmd::kFileNetlist})
        EXPECT_EQ(doc.IsCommandEnabled(id), true) << id;
    // AddRect() does not record a change, so there is an object to export but still nothing to
    // save.
    EXPECT_EQ(doc.IsCommandEnabled(cmd::kFileSave), false);
    doc.SetModifiedFlag(true);
    EXPECT_EQ(doc.IsCommandEnabled(cmd::kFileSave), true);
    // No value means that the document leaves the decision open, unlike a plain false.
    EXPECT_EQ(doc.IsCommandEnabled(editorcmd::kViewBackColor), std::nullopt);
    // The document decides whether export is enabled but does not carry it out, so the command is
    // reported as not handled.
    EXPECT_FALSE(doc.OnCommand(editorcmd::kFileExport));
}

TEST(EditingTest, SendMailAttachesTheCurrentDrawing)
{
    testsupport::ScopedSeamAnswer mail(seam::sendMail, [](const SendMailRequest&) { return true; });
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    CDrawDoc doc;
    doc.OnNewDocument();
    doc.AddRect(Point(10, 10), CDrawDoc::kUpperLayer, kShapeRectangle);
    const QString path = folder.filePath(QStringLiteral("sheet.sxe"));
    ASSERT_TRUE(doc.OnSaveDocument(path));
    // Gives the document the path of the file just saved. With no changes since, that very file is
    // attached and no copy is made.
    doc.SetPathName(path);

    doc.OnCommand(editorcmd::kFileSendMail);
    ASSERT_EQ(mail.Calls().size(), 1u);
    EXPECT_EQ(mail.Request(0).attachmentPath, path);
    EXPECT_EQ(mail.Request(0).title, QStringLiteral("sheet.sxe"));

    // Unsaved changes go out as a copy; the drawing stays modified.
    doc.AddRect(Point(20, 20), CDrawDoc::kUpperLayer, kShapeEllipse);
    // The flag is set by hand because AddRect() leaves it clear.
    doc.SetModifiedFlag(true);
    doc.OnFileSendMail();
    ASSERT_EQ(mail.Calls().size(), 2u);
    const QString copy = mail.Request(1).attachmentPath;
    EXPECT_NE(copy, path);
    EXPECT_TRUE(doc.IsModified());
    // Opening the attachment shows that the copy holds the unsaved ellipse as well as the saved
    // shape.
    CDrawDoc sent;
    ASSERT_TRUE(sent.OnOpenDocument(copy));
    EXPECT_EQ(sent.GetObjects().size(), 2u);
    // The copy is left in place for the mail program, so the test removes it together with its
    // folder.
    QDir(QFileInfo(copy).path()).removeRecursively();
}

// Without a mail handler the command did nothing and said nothing.
TEST(EditingTest, SendMailSaysWhenNoMailProgramCouldBeStarted)
{
    CDrawDoc doc;
    doc.OnNewDocument();
    for (const bool started : {true, false}) {
        SCOPED_TRACE(started);
        testsupport::ScopedSeamAnswer mail(seam::sendMail, [started](const SendMailRequest&) { return started; });
        // Queues no answer when the mail program starts and one when it does not, matching the
        // number of message boxes expected.
        testsupport::ScopedMessageBoxAnswers answers(std::vector<MessageResult>(started ? 0 : 1, MessageResult::Ok));
        // The document has no path yet, so in both rounds a copy has to be written and attached.
        doc.OnFileSendMail();
        ASSERT_EQ(answers.Shown().size(), started ? 0u : 1u);
        ASSERT_EQ(mail.Calls().size(), 1u);
        const QString copy = mail.Request(0).attachmentPath;
        EXPECT_EQ(QFileInfo::exists(copy), started) << "the copy of the drawing stays only for a mail program";
        if (!started) {
            EXPECT_EQ(answers.Shown()[0].text, Translated("ids_mail_failed"));
        }
        QDir(QFileInfo(copy).path()).removeRecursively();
    }
}

// A declined dialog must leave the views alone; a confirmed one passes the drawing size to the
// view once.
TEST(EditingTest, PrintSetupFollowsThePrinterWhenConfirmed)
{
    bool confirmed = false;
    testsupport::ScopedSeamAnswer printSetup(seam::printSetup, [&confirmed] { return confirmed; });
    CDrawDoc doc;
    doc.OnNewDocument();
    SelectionView view(doc);
    doc.OnCommand(editorcmd::kFilePrintSetup);
    EXPECT_TRUE(view.m_sizes.empty());
    confirmed = true;
    doc.OnFilePrintSetup();
    EXPECT_EQ(view.m_sizes.size(), 1u);
}

// Opening measures texts as they are read and leaves plain symbols' labels alone afterwards; the boxes
// must be those a full RecalcAllExtents gives.
TEST(EditingTest, OpenedDrawingHasTheBoxesOfAFullMeasure)
{
    const ScopedEditorSettings settings;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    CDrawDoc doc;
    doc.OnNewDocument();
    SetSelectedSymbol(QStringLiteral("Passive\\Resistor.npd"));
    // The symbols alternate between the lower and the upper layer, so the file has to restore
    // both.
    for (int i = 0; i < 5; ++i)
        doc.InsertSymbol(0, Rect(i * 300, 0, i * 300 + 200, 300), i % 2);
    doc.AddFreeText(Rect(40, 900, 40, 900), kTextKindLettering, QStringLiteral("Title"), CDrawDoc::kUpperLayer);
    const QString path = folder.filePath(QStringLiteral("boxes.sxe"));
    ASSERT_TRUE(doc.OnSaveDocument(path));

    CDrawDoc opened;
    ASSERT_TRUE(opened.OnOpenDocument(path));
    // The boxes are taken before the full measure, since RecalcAllExtents() overwrites them in
    // place.
    std::vector<Rect> boxes;
    for (CDrawObj* object : opened.GetObjects())
        boxes.push_back(object->GetPosition());
    opened.RecalcAllExtents();
    std::vector<Rect> measured;
    for (CDrawObj* object : opened.GetObjects())
        measured.push_back(object->GetPosition());
    EXPECT_EQ(boxes, measured);
    ASSERT_EQ(opened.GetObjects().size(), doc.GetObjects().size());
    // The same boxes must also match the saved document entry by entry, which checks the list
    // order along with the sizes.
    for (size_t i = 0; i < boxes.size(); ++i)
        EXPECT_EQ(boxes[i], doc.GetObjects()[i]->GetPosition()) << i;
}

} // namespace
