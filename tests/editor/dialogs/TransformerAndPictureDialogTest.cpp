/*
 * Checks the transformer and picture dialogs from their fields down to the document's undo steps.
 * The preview test works on a bare KDlgTr; the others open the dialogs through the symbol or
 * picture, answer them with a lambda and compare document text taken before the edit with the text
 * after one Undo. That comparison needs the insertion settled first, so that Undo takes back the
 * edit alone.
 */
#include "editor/dialogs/EditorDialogs.h"
#include "editor/dialogs/KDlgImage.h"
#include "editor/dialogs/KDlgTr.h"
#include "editor/document/KImage.h"
#include "editor/document/KTrafo.h"
#include "tests/editor/dialogs/DialogTestSupport.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QImage>
#include <QSpinBox>

namespace {

// Holds a document with one default transformer and its text before any edit, for tests that
// change the transformer through its dialogs.
class TransformerPropertiesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_doc.OnNewDocument();
        const Point s(1000, 500);
        m_trafo = dynamic_cast<KTrafo*>(m_doc.InsertSymbol(CDrawDoc::kInsertTrafo, Rect(s, s), CDrawDoc::kUpperLayer));
        ASSERT_NE(m_trafo, nullptr);
        // Closes the insertion as a step of its own; without it a single Undo in a test could not
        // be expected to stop at m_before.
        m_doc.SetChanged(QStringLiteral("dropped"));
        m_before = DocumentText(m_doc);
    }

    // Runs the transformer's dialog with the given lambda and then the symbol dialog, which
    // symbolOk accepts or cancels. m_shown receives the dialogs in the order they appeared.
    void Edit(std::function<void(KDlgTr&)> trafo, bool symbolOk)
    {
        m_shown = EditWithSymbolDialog(*m_trafo, std::move(trafo), symbolOk);
    }

    CDrawDoc m_doc;
    KTrafo* m_trafo = nullptr;
    QString m_before;
    QStringList m_shown;
};

} // namespace

TEST(TransformerDialogTest, ThePreviewFollowsTheFields)
{
    TransformerDialogRequest request;
    request.primary = {5, 0, 0, 0, 0, 0};
    request.secondary = {3, 3, 0, 0, 0, 0};
    request.coreType = KTrafo::kCoreLine;
    KDlgTr dialog(request);
    EXPECT_TRUE(dialog.CoreButton(KTrafo::kCoreLine)->isChecked());
    // GetSize gives half the width and height. The secondary is the longer winding: 3 loops, a gap
    // of one loop and 3 loops make 7 steps of 20 units, 140 in all, half of which is 70.
    EXPECT_EQ(dialog.PreviewTrafo().GetSize(), Size(25, 70));
    dialog.PrimaryCount(1)->setValue(4);
    dialog.CoreButton(KTrafo::kCoreDashed)->click();
    EXPECT_EQ(dialog.PreviewTrafo().m_primary.counts[1], 4);
    EXPECT_EQ(dialog.PreviewTrafo().m_coreType, KTrafo::kCoreDashed);
    // Now the primary is longer: 5 + 1 + 4 = 10 steps of 20 units make 200, so the half height is
    // 100.
    EXPECT_EQ(dialog.PreviewTrafo().GetSize(), Size(25, 100)) << "5 + gap + 4 loops";
    EXPECT_EQ(dialog.PrimaryCount(0)->maximum(), KWinding::kMaxLoops);

    // The windings 25 units (9 pixels) to both sides of the centre, nothing far below them.
    QWidget* preview = dialog.findChild<QWidget*>(QStringLiteral("preview"));
    ASSERT_NE(preview, nullptr);
    const QImage image = preview->grab().toImage();
    const QPoint c(preview->width() / 2, preview->height() / 2);
    // Tells whether a rectangle of the grabbed image, edges included, has a purely black pixel;
    // blended grey ones do not count.
    const auto inkIn = [&image](int left, int top, int right, int bottom) {
        for (int y = top; y <= bottom; ++y) {
            for (int x = left; x <= right; ++x) {
                if (image.pixelColor(x, y) == QColor(Qt::black))
                    return true;
            }
        }
        return false;
    };
    // The strips start 4 pixels off the centre, so the core line in the middle cannot pass for a
    // winding.
    EXPECT_TRUE(inkIn(c.x() - 14, c.y() - 30, c.x() - 4, c.y() + 30)) << "the primary";
    EXPECT_TRUE(inkIn(c.x() + 4, c.y() - 30, c.x() + 14, c.y() + 30)) << "the secondary";
    EXPECT_FALSE(inkIn(2, c.y() + 60, preview->width() - 3, c.y() + 100)) << "nothing far below";
}

TEST_F(TransformerPropertiesTest, TheFieldsAreWrittenBackAsOneStep)
{
    Edit(
        [](KDlgTr& d) {
            d.SecondaryCount(2)->setValue(2);
            d.CoreButton(KTrafo::kCoreDoubleLine)->click();
            d.accept();
        },
        true);
    EXPECT_EQ(m_shown, QStringList({"own", "symbol"}));
    EXPECT_EQ(m_trafo->m_secondary.counts, (std::array<int, 6>{3, 3, 2, 0, 0, 0}));
    EXPECT_EQ(m_trafo->m_coreType, KTrafo::kCoreDoubleLine);
    // Sections of 3, 3 and 2 loops with two gaps make 10 steps of 20 units, which is the full
    // height of 200.
    EXPECT_EQ(m_trafo->GetPosition().Height(), 200) << "the box follows the windings";
    m_doc.Undo();
    EXPECT_EQ(DocumentText(m_doc), m_before);
}

// A transformer changed by its dialog was left without an undo step when the symbol dialog after it was
// cancelled.
TEST_F(TransformerPropertiesTest, AChangeIsRecordedAlsoWhenTheSymbolDialogIsCancelled)
{
    Edit(
        [](KDlgTr& d) {
            d.PrimaryCount(0)->setValue(7);
            d.accept();
        },
        false);
    EXPECT_EQ(m_trafo->m_primary.counts[0], 7);
    ASSERT_TRUE(m_doc.IsModified());
    m_doc.Undo();
    EXPECT_EQ(DocumentText(m_doc), m_before);
}

TEST_F(TransformerPropertiesTest, ACancelledDialogStillLeadsToTheSymbolDialog)
{
    // SetUp recorded a change; the flag is cleared so that the last check speaks of this edit
    // alone.
    m_doc.SetModifiedFlag(false);
    Edit(
        [](KDlgTr& d) {
            d.PrimaryCount(0)->setValue(9);
            d.reject();
        },
        false);
    EXPECT_EQ(m_shown, QStringList({"own", "symbol"}));
    // Five is the default count of the first section, so the 9 typed before the cancel went
    // nowhere.
    EXPECT_EQ(m_trafo->m_primary.counts[0], 5);
    EXPECT_FALSE(m_doc.IsModified());
}

TEST(PictureDialogTest, KeepAspectIsWrittenBackAsOneStep)
{
    CDrawDoc doc;
    doc.OnNewDocument();
    KImage* picture =
        doc.InsertPicture(Point(500, 500), testsupport::FixturePath(QStringLiteral("images/palette.bmp")), CDrawDoc::kUpperLayer);
    ASSERT_NE(picture, nullptr);
    ASSERT_TRUE(picture->GetKeepAspect());
    const QString before = DocumentText(doc);
    const KEditorDialogs dialogs([] { return nullptr; });
    {
        SCOPED_TRACE("cancel");
        // This action ends with its block, before the next one for the same dialog class is made.
        ScopedDialogAction<KDlgImage> action([](KDlgImage& d) {
            d.KeepAspect()->setChecked(false);
            d.reject();
        });
        picture->OnEditProperties();
        EXPECT_TRUE(picture->GetKeepAspect());
        EXPECT_EQ(DocumentText(doc), before);
    }
    ScopedDialogAction<KDlgImage> action([](KDlgImage& d) {
        // Still checked when opened again: the cancelled pass left nothing behind in the picture.
        EXPECT_TRUE(d.KeepAspect()->isChecked());
        d.KeepAspect()->setChecked(false);
        d.accept();
    });
    picture->OnEditProperties();
    EXPECT_EQ(action.Count(), 1u);
    EXPECT_FALSE(picture->GetKeepAspect());
    doc.Undo();
    EXPECT_EQ(DocumentText(doc), before);
}
