/*
 * Checks the font toolbar from its size arithmetic up to a real frame with a drawing open. Sizes
 * use two units: twips, twenty to a point, go into the list, while the toolbar reads and shows
 * tenths of a point. Most toolbar tests host the boxes in bare widgets and look at the entries and
 * the current text after each call. The last test builds frame, template, drawing and selection in
 * that order, because the toolbar shows the font of what is selected and sends a chosen face back
 * to it.
 */
#include "common/KComboBox.h"
#include "common/KFontsCache.h"
#include "editor/app/KFontToolBar.h"
#include "editor/app/childfrm.h"
#include "editor/app/mainfrm.h"
#include "editor/document/EditorCommands.h"
#include "editor/document/KFreeText.h"
#include "editor/document/drawdoc.h"
#include "editor/view/drawvw.h"
#include "platform/framework/Application.h"
#include "platform/framework/DocTemplate.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLineEdit>

namespace {

// The toolbar's boxes in two slots of their own, the face box filled with the given names.
class FontToolBarTest : public ::testing::Test {
protected:
    // The layouts are made first, so each slot has one when Create gets it. A fatal failure here
    // keeps the test body from running.
    void SetUp() override
    {
        for (QWidget* slot : {&m_faceSlot, &m_sizeSlot})
            new QHBoxLayout(slot);
        ASSERT_TRUE(m_bar.Create(&m_faceSlot, &m_sizeSlot));
    }
    // Reads the texts in list order, so one comparison checks the order, the number of entries and
    // repeats at once.
    QStringList Entries(const QComboBox& box) const
    {
        QStringList entries;
        for (int i = 0; i < box.count(); ++i)
            entries.append(box.itemText(i));
        return entries;
    }

    QWidget m_faceSlot;
    QWidget m_sizeSlot;
    // Declared after the slots, so it is destroyed before the widgets it was created on.
    KFontToolBar m_bar;
};

TEST(FontSizeText, TwipsShowAsWholeOrHalfPoints)
{
    // The text is rounded to half points: 195 twips are 9.75 points and show as 10, while 190 are
    // exactly 9.5. A negative size gives an empty text, but 0 gives "0".
    const struct {
        int twips;
        const char* text;
    } rows[] = {{240, "12"}, {250, "12.5"}, {190, "9.5"}, {195, "10"}, {200, "10"}, {0, "0"}, {-1, ""}, {1440, "72"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.twips);
        EXPECT_EQ(TwipsToSizeText(row.twips), QString::fromLatin1(row.text));
    }
}

TEST_F(FontToolBarTest, TheSizeIsReadInTenthsOfAPoint)
{
    // Refused text reads as 0. Point and comma both separate decimals, but two separators are
    // refused. 9.25 points would be 92.5 tenths and read as 92; 1000 points are still accepted,
    // 1001 are not.
    const struct {
        const char* typed;
        int size;
    } rows[] = {
        {"10", 100}, {"10,5", 105}, {"10.5", 105}, {"2.3", 23}, {" 12 ", 120}, {"9.25", 92}, {"1000", 10000},
        {"abc", 0}, {"", 0}, {"-5", 0}, {"0", 0}, {"1e12", 0}, {"99999999999", 0}, {"1001", 0}, {"1,2,3", 0},
    };
    KFontSizesCombo* box = m_bar.GetSizeBox();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.typed);
        // With no entry current, an empty edit field has nothing to fall back to, so the empty row
        // can expect 0. It comes before the text is set, because a change of index rewrites the
        // edit field.
        box->setCurrentIndex(-1);
        box->lineEdit()->setText(QString::fromLatin1(row.typed));
        EXPECT_EQ(m_bar.GetFontSize(true), row.size);
    }
    // A choice from the list reads the entry; an empty edit field falls back to it too.
    box->FillSizes(QStringLiteral("DejaVu Sans"));
    box->setCurrentIndex(box->findText(QStringLiteral("14")));
    EXPECT_EQ(m_bar.GetFontSize(false), 140);
    box->lineEdit()->clear();
    EXPECT_EQ(m_bar.GetFontSize(true), 140);
}

TEST_F(FontToolBarTest, SizesAreInsertedInOrderAndOnce)
{
    KFontSizesCombo* box = m_bar.GetSizeBox();
    box->clear();
    // The sizes come unsorted and with 240 twice; six insertions leave four entries.
    for (const int twips : {240, 195, 240, 500, 190, 200})
        box->InsertSize(twips);
    EXPECT_EQ(Entries(*box), (QStringList{"9.5", "10", "12", "25"})) << "195 and 200 both show 10";

    // A scalable face lists the sixteen sizes; no face lists nothing.
    box->FillSizes(QStringLiteral("DejaVu Sans"));
    // The sixteen sizes are expected of a scalable face, so a machine without this one stops here
    // and not at a puzzling list.
    ASSERT_TRUE(QFontDatabase::isScalable(QStringLiteral("DejaVu Sans")));
    EXPECT_EQ(Entries(*box), (QStringList{"8", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24", "26",
                                          "28", "36", "48", "72"}));
    box->FillSizes(QString());
    EXPECT_EQ(box->count(), 0);

    // In place before the call with size 0, so that the one assertion is recorded and counted.
    testsupport::ScopedAssertRecorder asserts;
    box->InsertSize(0);
    EXPECT_EQ(asserts.Assertions().size(), 1u);
    EXPECT_EQ(box->count(), 0);
}

TEST_F(FontToolBarTest, ShowFontSelectsTheExactFaceBeforeAPrefixAndTheEmptyEntryWhenMixed)
{
    KFontNamesCombo* faces = m_bar.GetFaceBox();
    // "Arial Black" stands before "Arial", so a search by prefix alone would stop at the wrong
    // entry for "Arial". FillNames keeps the order and adds the empty entry last, at index 4.
    faces->FillNames({"Arial Black", "Arial", "Courier New", "Times"});
    EXPECT_EQ(Entries(*faces), (QStringList{"Arial Black", "Arial", "Courier New", "Times", ""}));
    m_bar.GetSizeBox()->FillSizes(QStringLiteral("DejaVu Sans"));
    // Case does not matter, and "Courier" is completed by prefix. "Helvetica" has no match and
    // shows "Arial Black", which is both the first entry and the choice of the row before.
    const struct {
        const char* face;
        const char* selected;
    } rows[] = {
        {"Arial", "Arial"}, {"arial", "Arial"}, {"Courier", "Courier New"}, {"Arial Black", "Arial Black"},
        {"Helvetica", "Arial Black"}, {"", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.face);
        m_bar.ShowFont(120, 1, 0, 2, QString::fromLatin1(row.face), true);
        EXPECT_EQ(m_bar.GetFaceName(), QString::fromLatin1(row.selected));
        EXPECT_EQ(m_bar.GetSizeBox()->currentText(), QStringLiteral("12"));
    }
    EXPECT_EQ(m_bar.GetBoldState(), 1);
    EXPECT_EQ(m_bar.GetItalicState(), 0);
    EXPECT_EQ(m_bar.GetUnderlineState(), 2);
    EXPECT_TRUE(m_bar.HasFont());

    // The mixed state of a selection whose fonts differ: no size, the empty face.
    m_bar.ShowFont(0, 2, 2, 2, QString(), true);
    EXPECT_EQ(m_bar.GetFaceBox()->currentIndex(), 4);
    EXPECT_EQ(m_bar.GetSizeBox()->currentIndex(), -1);
    EXPECT_EQ(m_bar.GetFontSize(false), 0);
    // A size not in the list shows as typed.
    m_bar.ShowFont(105, 0, 0, 0, QStringLiteral("Times"), true);
    EXPECT_EQ(m_bar.GetSizeBox()->currentText(), QStringLiteral("10.5"));

    testsupport::ScopedLogCapture log;
    // The last argument comes back through HasFont: it was true in the calls above and is false
    // here.
    m_bar.ShowFont(100, 0, 3, 0, QStringLiteral("Times"), false);
    EXPECT_EQ(log.Entries().size(), 1u) << "an italic state above 2 is logged";
    EXPECT_FALSE(m_bar.HasFont());
}

TEST(FontsCache, VerticalVariantsAndRepeatsAreLeftOut)
{
    // The first occurrence keeps its place and nothing is sorted; "B" and "b" count as two names.
    EXPECT_EQ(KFontsCache::FromFamilies({"B", "@B", "A", "B", "b"}), (QStringList{"B", "A", "b"}));
    EXPECT_EQ(&GetFontNames(), &GetFontNames()) << "one list per process";
    EXPECT_TRUE(GetFontNames().contains(QStringLiteral("DejaVu Sans")));
}

TEST(ToggleValue, SwitchesOnFromOffOrMixed)
{
    EXPECT_TRUE(ToggleValue(0));
    EXPECT_TRUE(ToggleValue(2));
    EXPECT_FALSE(ToggleValue(1));
}

// The face box of the real frame reaches the active drawing's selected text.
TEST(FontToolBarFrame, AFaceChosenInTheBoxChangesTheSelectedText)
{
    testsupport::ClearSettings();
    // The QApplication is shared by the tests of the process, so closing this frame must not end
    // it.
    QApplication::setQuitOnLastWindowClosed(false);
    Application application(*qApp);
    CMainFrame frame;
    ASSERT_TRUE(frame.Create());
    application.SetMainFrame(&frame);
    application.AddDocTemplate(std::make_unique<DocTemplate>(
        DocTemplate::Strings{QStringLiteral("Norvanta"), QStringLiteral("Norvanta Files"), QStringLiteral("sxe")},
        []() -> std::unique_ptr<Document> { return std::make_unique<CDrawDoc>(); },
        []() -> ScrollView* { return new CDrawView; },
        [](Document& document, ScrollView* view) -> ChildFrame* { return new CChildFrame(document, view); }));
    frame.show();
    auto* doc = dynamic_cast<CDrawDoc*>(application.OpenDocumentFile(QString()));
    ASSERT_TRUE(doc);
    auto* view = dynamic_cast<CDrawView*>(frame.GetActiveView());
    ASSERT_TRUE(view);
    EFont font;
    font.m_faceName = QStringLiteral("DejaVu Sans");
    auto* text = new KFreeText(Rect(100, 100, 100, 100), QStringLiteral("text"), kTextKindText, 0, &font);
    doc->GetObjects().AddReadObject(text);
    view->Select(text, false);

    KFontToolBar* bar = frame.GetKFontToolBar();
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->GetFaceName(), QStringLiteral("DejaVu Sans")) << "the toolbar shows the selection";
    KFontNamesCombo* faces = bar->GetFaceBox();
    const int serif = faces->findText(QStringLiteral("DejaVu Serif"));
    ASSERT_GE(serif, 0);
    // Setting the index does not send activated, which Qt keeps for a choice by the user, so the
    // signal is emitted by hand.
    faces->setCurrentIndex(serif);
    emit faces->activated(serif);
    EXPECT_EQ(text->GetFont()->m_faceName, QStringLiteral("DejaVu Serif"));
    EXPECT_TRUE(doc->IsModified());
    // Cleared so that closing the documents meets no unsaved change.
    doc->SetModifiedFlag(false);
    application.CloseAllDocuments();
}

} // namespace
