/*
 * Checks ICs from their description to the placed symbol: outlet points, box and drawn extent, the
 * record in a drawing, the description file, and insertion from a library folder. A KIcDescription
 * holds the pins and texts, and a KIObvod places it at a centre with turns and two CText labels.
 * AddIc builds that group the way the reader leaves it in the document, and most geometry and
 * record tests start from it. Tests that insert from a library depend on the global editor
 * settings and the global selected symbol, which ScopedLibrary puts back afterwards.
 */
#include "editor/document/KIObvod.h"

#include "common/KGraphElement.h"
#include "common/LibraryPath.h"
#include "common/StringStorage.h"
#include "editor/document/CText.h"
#include "editor/document/EditorSettings.h"
#include "editor/document/SelectedSymbol.h"
#include "editor/document/drawdoc.h"
#include "editor/document/drawrect.h"
#include "platform/gdi/PainterDc.h"
#include "platform/gdi/RecordingDc.h"
#include "tests/editor/document/TestLanguage.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using testsupport::ReadBytes;

constexpr Point kCentre{2000, 1500};

// Points the global settings at another library folder for the length of a scope. It saves a copy
// of the whole settings before changing the folder and also clears the selected symbol at the end,
// so that a test's choice doesn't reach the next one. Copying is barred because each copy would
// restore the settings again.
class ScopedLibrary {
public:
    explicit ScopedLibrary(const QString& folder) : m_saved(GetEditorSettings())
    {
        GetEditorSettings().m_npdLibrary = folder;
    }
    ~ScopedLibrary()
    {
        GetEditorSettings() = m_saved;
        SetSelectedSymbol(QString());
    }
    ScopedLibrary(const ScopedLibrary&) = delete;
    ScopedLibrary& operator=(const ScopedLibrary&) = delete;

private:
    EditorSettings m_saved;
};

// Found from the folder of the test program, so the library has to be in place relative to it.
QString ShippedLibrary()
{
    return DefaultLibraryFolder(QCoreApplication::applicationDirPath());
}

// The numbers count pins on one side, and the opposite side has as many: vertical 2 and horizontal
// 1 give 2 * (2 + 1) = 6 outlets.
KIcDescription Described(int vertical, int horizontal)
{
    KIcDescription ic;
    ic.SetVertical(vertical);
    ic.SetHorizontal(horizontal);
    return ic;
}

// An IC with its two labels in the document's list, as the document reads one.
KIObvod* AddIc(CDrawDoc& doc, const KIcDescription& description, Point centre = kCentre, Turns turns = 0)
{
    auto* ic = new KIObvod();
    ic->SetIcDescription(description);
    // A rectangle without size is enough to set the centre; the real extents come from the
    // description in RecalcBounds below.
    ic->MoveTo(Rect(centre, centre));
    ic->AssignTurns(turns);
    auto* type = new CText(Rect(centre.x, centre.y - 20, centre.x, centre.y - 20), QStringLiteral("IC1"),
                           kTextKindTypeLabel, 0, nullptr, 0);
    auto* value = new CText(Rect(centre.x, centre.y + 20, centre.x, centre.y + 20), QStringLiteral("timer"),
                            kTextKindValueLabel, 0, nullptr, 0);
    ic->SetTypeLabel(type);
    ic->SetValueLabel(value);
    // The labels are objects of the list in their own right, besides being linked to the IC. The
    // IC goes first, so each one added takes three places in the list.
    for (CDrawObj* object : std::initializer_list<CDrawObj*>{ic, type, value})
        doc.GetObjects().AddReadObject(object);
    // Comes last because the box depends on the description and the turns set above.
    ic->RecalcBounds();
    return ic;
}

std::vector<Point> Outlets(const KIObvod& ic)
{
    std::vector<Point> points;
    // A failure here doesn't stop the test; the caller then compares whatever points were
    // collected.
    EXPECT_TRUE(ic.GetOutletPoints(&points));
    return points;
}

// Counter-clockwise on the sheet (y down) by 45 degrees a turn.
Point Turned(Point offset, int turns)
{
    // For the offset (-120, -120) and 2 turns, x becomes -120 and y becomes +120, so the upper
    // left corner goes to the lower left. With 1 turn it is (-170, 0), rounded from -169.7.
    // Rounding is needed because the sines and cosines aren't exact, and cutting off could lose a
    // whole unit.
    const double a = turns * std::numbers::pi / 4;
    return {kCentre.x + int(std::lround(offset.x * std::cos(a) + offset.y * std::sin(a))),
            kCentre.y + int(std::lround(offset.y * std::cos(a) - offset.x * std::sin(a)))};
}

TEST(IcTest, OutletsAtEveryTurn)
{
    // Pins are 40 units apart and numbered around the body: down the left side and up the right,
    // or along the bottom to the right and back along the top. The horizontal row runs from -80 to
    // 0, so it is not centred on the symbol.
    const struct {
        const char* name;
        int vertical;
        int horizontal;
        std::vector<Point> unturned;  // about the centre, in pin order
    } rows[] = {
        {"V 7, H 0", 7, 0, {{-120, -120}, {-120, -80}, {-120, -40}, {-120, 0}, {-120, 40}, {-120, 80}, {-120, 120},
                            {120, 120}, {120, 80}, {120, 40}, {120, 0}, {120, -40}, {120, -80}, {120, -120}}},
        {"V 0, H 3", 0, 3, {{-80, 60}, {-40, 60}, {0, 60}, {0, -60}, {-40, -60}, {-80, -60}}},
    };
    for (const auto& row : rows) {
        for (int turns = 0; turns < 8; ++turns) {
            SCOPED_TRACE(testing::Message() << row.name << ", turns " << turns);
            CDrawDoc doc;
            KIObvod* ic = AddIc(doc, Described(row.vertical, row.horizontal), kCentre, turns);
            ASSERT_EQ(ic->GetCenter(), kCentre);
            std::vector<Point> expected;
            for (const Point p : row.unturned)
                expected.push_back(Turned(p, turns));
            EXPECT_EQ(Outlets(*ic), expected);
        }
    }
}

TEST(IcTest, TheBoxIsTheSizeAndTheDrawnExtentCoversTheRest)
{
    CDrawDoc doc;
    KIObvod* plain = AddIc(doc, Described(7, 0));
    // GetSize gives half extents: the box reaches 128 to either side of the centre and 208 up and
    // down.
    EXPECT_EQ(plain->GetSize(), Size(128, 208));
    EXPECT_EQ(plain->GetPosition(), Rect(kCentre.x - 128, kCentre.y - 208, kCentre.x + 128, kCentre.y + 208));
    KIcDescription labelled = Described(7, 0);
    labelled.SetInvertedPins(QStringLiteral("1"));
    labelled.SetInnerLabels(QStringLiteral("a label far longer than the body is wide"));
    KIObvod* ic = AddIc(doc, labelled, Point(6000, 1500), 2);
    // Turned a quarter: the box exchanges its extents; the inner label reaches beyond the box.
    EXPECT_EQ(ic->GetPosition().Width(), 416);
    const Rect drawn = ic->GetDrawnExtent();
    // The drawn extent stays centred on the symbol even though the label may stick out unevenly.
    EXPECT_EQ(drawn.Center(), ic->GetCenter());
    EXPECT_GT(drawn.Height(), ic->GetPosition().Height());
    EXPECT_EQ(Rect::Union(drawn, ic->GetPosition()), drawn);
    // A strip between the top of the box and the top of the drawn extent. Hitting it shows that
    // Intersects goes by what is drawn, not by the box.
    const Rect outsideTheBox(ic->GetPosition().left, drawn.top + 1, ic->GetPosition().right, ic->GetPosition().top - 1);
    EXPECT_TRUE(ic->Intersects(outsideTheBox));
    EXPECT_EQ(ic->GetBoundRect(), drawn);
    // The document's bounds are expected to leave some room beyond the drawn extent, hence the
    // strict comparisons.
    const Rect used = doc.GetObjectsBounds();
    EXPECT_LT(used.top, drawn.top);
    EXPECT_GT(used.bottom, drawn.bottom);
}

TEST(IcTest, OutletNumbersRunFromOneInPinOrderWhenShown)
{
    CDrawDoc doc;
    KIObvod* ic = AddIc(doc, Described(2, 1), kCentre, 2);
    for (const bool shown : {false, true}) {
        SCOPED_TRACE(shown);
        const bool was = KGraphElement::m_bShowoutletnumbers;
        KGraphElement::m_bShowoutletnumbers = shown;
        // The counter is shared by all elements, so it is set to a wrong value first: the numbers
        // must still begin at 1, not go on from 40.
        CElem::c_outletNumber = 40;
        RecordingDc dc;
        ic->Render(&dc, false);
        // Put back before the checks, since the switch is global and other tests draw with it too.
        KGraphElement::m_bShowoutletnumbers = was;
        QStringList numbers;
        const Rect extent = ic->GetDrawnExtent();
        // Only the IC itself was rendered, not its two label objects, so the recorded texts are
        // just the outlet numbers.
        for (const RecordedCall& call : dc.Calls()) {
            if (call.call != DcCall::TextAt)
                continue;
            numbers.append(call.text);
            EXPECT_TRUE(extent.Contains(call.points[0])) << call.text.toStdString();
        }
        EXPECT_EQ(numbers.join(' '), shown ? "1 2 3 4 5 6" : "");
    }
}

TEST(IcTest, TheRecordRoundTripsWithAndWithoutItsPathLine)
{
    CDrawDoc doc;
    KIcDescription description = Described(3, 2);
    // A first label beginning with "<" stays a label and costs neither this record nor the next.
    description.SetOuterLabels(QStringLiteral("<CLK,2,3"));
    description.SetDescription(QStringLiteral("two\nlines"));
    description.SetNotch(true);
    KIObvod* ic = AddIc(doc, description, kCentre, 6);
    ic->SetPath(QStringLiteral("Logic\\timer.nicd"));
    KStringStringWrite writer;
    ASSERT_TRUE(ic->WriteToString(writer));
    const QString record = writer.GetString();
    // The path line comes before the element's own lines; 2000 and 1500 are the centre and the
    // final 6 is the turns. The description's body closes the record.
    ASSERT_TRUE(record.startsWith(QStringLiteral("<ic>\nLogic\\timer.nicd\n<elem>\n\n2000\n1500\n0\n0\n6\n")));
    KStringStringWrite body;
    description.WriteBody(body);
    ASSERT_TRUE(record.endsWith(body.GetString()));

    CDrawDoc copy;
    copy.GetObjects().ReadObjectsFromString(record);
    // One IC record brings back three objects, because the two labels travel inside it.
    ASSERT_EQ(copy.GetObjects().size(), 3u);
    auto* read = dynamic_cast<KIObvod*>(copy.GetObjects()[0]);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetPath(), "Logic\\timer.nicd");
    EXPECT_EQ(read->GetIcDescription(), description);
    EXPECT_EQ(read->GetPosition(), ic->GetPosition());
    // The whole document gives the same string as the one IC, so the labels are not written a
    // second time as texts of their own.
    EXPECT_EQ(copy.GetObjects().WriteObjectsToString(), record);

    // Without the path line the same IC reads, with an empty path.
    QString pathless = record;
    // The reader then meets the element's tag where a path could stand and must not take it for
    // one.
    pathless.remove(QStringLiteral("Logic\\timer.nicd\n"));
    CDrawDoc other;
    other.GetObjects().ReadObjectsFromString(pathless);
    ASSERT_EQ(other.GetObjects().size(), 3u);
    read = dynamic_cast<KIObvod*>(other.GetObjects()[0]);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetPath(), "");
    EXPECT_EQ(read->GetIcDescription(), description);
    EXPECT_EQ(read->GetTurns(), 6);
}

TEST(IcTest, ABodyWithoutItsTextEndCostsTheIcAndTheNextRecordOnly)
{
    CDrawDoc doc;
    KIObvod* ic = AddIc(doc, Described(7, 0));
    KStringStringWrite writer;
    ASSERT_TRUE(ic->WriteToString(writer));
    QString damaged = writer.GetString();
    // Cuts the record off just before its first text end, so whatever is read next belongs to the
    // following record.
    damaged = damaged.left(damaged.indexOf(QStringLiteral("</text>\n")));
    const auto rect = [](int x) {
        CDrawRect shape(Rect(x, 0, 100, -80), kShapeRectangle);
        KStringStringWrite record;
        shape.WriteToString(record);
        return record.GetString();
    };
    // The next record is a whole IC, so that losing its tag is seen.
    KStringStringWrite next;
    AddIc(doc, Described(2, 0), Point(500, 500))->WriteToString(next);
    const QString text = damaged + next.GetString() + rect(10) + rect(20);

    testsupport::ScopedLogCapture log;
    CDrawDoc read;
    read.GetObjects().ReadObjectsFromString(text);
    std::vector<Rect> boxes;
    for (const CDrawObj* object : read.GetObjects()) {
        EXPECT_NE(dynamic_cast<const CDrawRect*>(object), nullptr);
        boxes.push_back(object->GetPosition());
    }
    // Both ICs are gone, with no label left behind, since the unfinished text runs on into the
    // second one. Reading picks up again at the first rectangle; the different left edges show
    // that neither rectangle was lost.
    EXPECT_EQ(boxes, (std::vector<Rect>{Rect(10, 0, 100, -80), Rect(20, 0, 100, -80)}));
}

TEST(IcTest, SavingTheDescriptionWritesTheFileOrTellsTheUser)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    CDrawDoc doc;
    KIcDescription description = Described(4, 1);
    description.SetInnerLabels(QStringLiteral("A,B"));
    KIObvod* ic = AddIc(doc, description);
    EXPECT_EQ(ic->GetFileExtension(), "nicd");
    const QString path = dir.filePath(QStringLiteral("saved.nicd"));
    ASSERT_TRUE(ic->SaveToFile(path));
    KStringStringWrite file;
    // Written to a string the same way, the description has to match the saved file byte for byte
    // as UTF-8.
    ic->WriteDescription(file, true);
    EXPECT_EQ(ReadBytes(path), file.GetString().toUtf8());

    // /proc takes no new files, even from root.
    const QString unwritable = QStringLiteral("/proc/norvanta-ic/saved.nicd");
    testsupport::ScopedLogCapture log;
    EXPECT_FALSE(ic->SaveToFile(unwritable));
}

TEST(IcTest, EachProgramReadsTheOthersFileWithTheSameValuesAndOutlets)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    KIcDescription tovalis = Described(5, 3);
    // A leading "<", spaces around a name and an empty entry all have to survive, as each pin's
    // label depends on its place in the list.
    tovalis.SetOuterLabels(QStringLiteral("<R, Q ,,CLK"));
    tovalis.SetInvertedPins(QStringLiteral("2,9"));
    tovalis.SetDescription(QStringLiteral("a counter\nof three lines\n& <more>"));
    // Text that already looks escaped must come back as typed, not turned into "<D".
    tovalis.SetInnerLabels(QStringLiteral("&lt;D"));
    tovalis.SetHorizontalSeparators(QStringLiteral("1,12"));
    tovalis.SetLeftSeparator(true);
    tovalis.SetNotch(true);
    // Save takes no file name and writes to this path, so it has to be set first.
    tovalis.SetPath(dir.filePath(QStringLiteral("counter.nicd")));
    ASSERT_TRUE(tovalis.Save());

    KCommonStorageUnicodeFileRead file;
    ASSERT_TRUE(file.Init(tovalis.GetPath()));
    const std::unique_ptr<KIObvod> norvanta = KIObvod::FromTokens(file);
    ASSERT_NE(norvanta, nullptr);
    EXPECT_EQ(norvanta->GetIcDescription(), tovalis);
    CDrawDoc doc;
    KIObvod* placed = AddIc(doc, norvanta->GetIcDescription());
    // The description works out its pin points without a symbol; they must match the outlets of
    // the placed one, in the same order.
    EXPECT_EQ(Outlets(*placed), tovalis.PinPoints(kCentre));

    // And back: the file Norvanta's symbol dialog writes is the one Tovalis reads.
    const QString back = dir.filePath(QStringLiteral("back.nicd"));
    ASSERT_TRUE(placed->SaveToFile(back));
    // Equal bytes are a stricter check than equal values, as they also cover order and line ends.
    EXPECT_EQ(ReadBytes(back), ReadBytes(tovalis.GetPath()));
    KCommonStorageUnicodeFileRead backFile;
    ASSERT_TRUE(backFile.Init(back));
    KIcDescription reread;
    ASSERT_TRUE(reread.Read(backFile));
    EXPECT_EQ(reread, tovalis);
    EXPECT_EQ(reread.PinPoints(kCentre), Outlets(*placed));
}

TEST(IcTest, InsertingFromTheLibraryNumbersTheLabelsAndKeepsThePath)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Timers")));
    KIcDescription description = Described(4, 0);
    description.SetOuterLabels(QStringLiteral("GND,TRIG,OUT,RESET"));
    ASSERT_TRUE(description.SaveToFile(dir.filePath(QStringLiteral("Timers/dual.timer.nicd"))));
    testsupport::WriteBytes(dir.filePath(QStringLiteral("Timers/empty.nicd")), QByteArray());
    // Declared after the temporary folder, so the settings are restored before that folder is
    // deleted.
    const ScopedLibrary library(dir.path());
    const ScopedTestLanguage language;

    CDrawDoc doc;
    // Symbol paths use backslashes, while the file was created with a forward slash; inserting has
    // to bring the two together.
    SetSelectedSymbol(QStringLiteral("Timers\\dual.timer.nicd"));
    const Rect at(kCentre, kCentre);
    auto* first = dynamic_cast<KIObvod*>(doc.InsertSymbol(0, at, CDrawDoc::kUpperLayer));
    ASSERT_NE(first, nullptr);
    // Uses the symbol still selected above. Each insertion adds an IC and two labels, hence six
    // objects.
    auto* second = doc.InsertIC(at, CDrawDoc::kUpperLayer);
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(doc.IsModified());
    ASSERT_EQ(doc.GetObjects().size(), 6u);
    EXPECT_EQ(first->GetPath(), "Timers\\dual.timer.nicd");
    EXPECT_EQ(first->GetPartTitle(), "Timers\\dual.timer.nicd");
    EXPECT_EQ(first->GetIcDescription(), description);
    EXPECT_EQ(first->GetCenter(), kCentre);
    EXPECT_EQ(first->GetPosition(), Rect(kCentre, kCentre).Inflated(first->GetSize().cx, first->GetSize().cy));
    EXPECT_EQ(first->GetTypeLabel()->GetText(), "IC1");
    EXPECT_EQ(second->GetTypeLabel()->GetText(), "IC2");
    // Only the last extension is dropped, so a dot within the name stays.
    EXPECT_EQ(first->GetValueLabel()->GetText(), "dual.timer");
    EXPECT_EQ(first->GetTypeLabel()->GetAnchor(), kCentre + Point(0, -20));
    EXPECT_EQ(first->GetValueLabel()->GetAnchor(), kCentre + Point(0, 20));

    testsupport::ScopedLogCapture log;
    // A missing file, an empty one and a path leading out of the library folder each give null and
    // must add nothing to the document.
    for (const char* name : {"Timers\\missing.nicd", "Timers\\empty.nicd", "..\\outside.nicd"}) {
        SCOPED_TRACE(name);
        SetSelectedSymbol(QString::fromLatin1(name));
        EXPECT_EQ(doc.InsertSymbol(0, at, CDrawDoc::kUpperLayer), nullptr);
    }
    EXPECT_EQ(doc.GetObjects().size(), 6u);

    // Removing an IC takes its labels; a copy carries its description in its own record.
    const QString copied = [&] {
        // The selection lives only inside this lambda, so it is gone before an object is removed
        // from the document.
        CSoucastky selection;
        selection.SetDocument(&doc);
        selection.push_back(first);
        return selection.WriteToString();
    }();
    EXPECT_TRUE(copied.startsWith(QStringLiteral("<repository>\n</repository>\n<ic>\n")));
    EXPECT_TRUE(doc.Remove(second));
    EXPECT_EQ(doc.GetObjects().size(), 3u);
}

TEST(IcTest, TheShippedLibraryHasAnIcThatPlaces)
{
    const ScopedLibrary library(ShippedLibrary());
    SetSelectedSymbol(QStringLiteral("Logic\\Quad NAND gate.nicd"));
    CDrawDoc doc;
    auto* ic = dynamic_cast<KIObvod*>(doc.InsertSymbol(0, Rect(kCentre, kCentre), CDrawDoc::kUpperLayer));
    ASSERT_NE(ic, nullptr);
    EXPECT_EQ(ic->GetIcDescription().PinCount(), 14);
    EXPECT_TRUE(ic->GetIcDescription().HasNotch());
}

TEST(IcTest, TheIcDrawingOpensSavesBackUnchangedAndPaints)
{
    const QString path = testsupport::FixturePath("drawings/ics.sxe");
    CDrawDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(path));
    int ics = 0;
    Rect used;
    for (const CDrawObj* object : doc.GetObjects()) {
        if (const auto* ic = dynamic_cast<const KIObvod*>(object)) {
            ++ics;
            // The first extent is taken as it is, so the empty starting rectangle has no part in
            // the union.
            used = used.IsEmpty() ? ic->GetDrawnExtent() : Rect::Union(used, ic->GetDrawnExtent());
        }
    }
    EXPECT_EQ(ics, 5);
    KStringStringWrite writer;
    ASSERT_TRUE(doc.StoreToStorage(writer));
    EXPECT_EQ(writer.GetString().toUtf8(), ReadBytes(path));

    // Half a pixel a unit, white paper.
    auto dc = PainterDc::CreateMemory(Size(used.Width() / 2 + 40, used.Height() / 2 + 40));
    ASSERT_NE(dc, nullptr);
    // Filled before the mapping is set, while the rectangle still counts in pixels.
    dc->FillRect(Rect(0, 0, used.Width() / 2 + 40, used.Height() / 2 + 40), Brush::SolidBrush(Rgb(255, 255, 255)));
    dc->SetMapMode(MapMode::Anisotropic);
    dc->SetWindowExtent({2, 2});
    dc->SetViewportExtent({1, 1});
    dc->SetWindowOrigin(Point(used.left - 40, used.top - 40));
    doc.DrawObjects(dc.get(), nullptr, Rect());
    const QString picture = QDir(testsupport::ArtifactDir()).filePath(QStringLiteral("ics.png"));
    ASSERT_TRUE(dc->Pixels()->save(picture));
    EXPECT_FALSE(QImage(picture).isNull());
}

} // namespace
