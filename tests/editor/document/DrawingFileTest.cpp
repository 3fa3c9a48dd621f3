/*
 * Checks that a CDrawDoc survives the trip to text and back: settings, fonts, repository parts and
 * pictures, and drawn objects. Helpers build a document, store it through a string writer and load
 * the text into a second document. Most tests then compare fields, or store the copy again and
 * compare the two texts, which also catches differences that no field check names. Other tests go
 * through real files in a temporary directory or fixtures, and cover version checks, out-of-range
 * values, undo, cut-off text and the questions asked about damaged files.
 */
#include "editor/document/drawdoc.h"

#include "common/KPartDescription.h"
#include "common/KTranslator.h"
#include "common/StringStorage.h"
#include "editor/document/CElem.h"
#include "editor/document/CSpoj.h"
#include "editor/document/CText.h"
#include "editor/document/EditorSettings.h"
#include "editor/document/KFreeText.h"
#include "editor/document/KImageDescription.h"
#include "editor/document/drawpoly.h"
#include "editor/document/drawrect.h"
#include "platform/framework/SettingsStore.h"
#include "tests/editor/document/TestLanguage.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using testsupport::ReadBytes;
using testsupport::WriteBytes;

// Line numbers (from 0) of the document section.
constexpr int kPaperLine = 1;
constexpr int kAcrossLine = 2;
constexpr int kDownLine = 3;
constexpr int kOrientationLine = 4;
constexpr int kMarginsLine = 5;
constexpr int kZoomLine = 6;
constexpr int kRasterLine = 9;
constexpr int kLayerLine = 27;
constexpr int kTrailerLine = 28;

QString Store(CDrawDoc& doc)
{
    KStringStringWrite writer;
    EXPECT_TRUE(doc.StoreToStorage(writer));
    return writer.GetString();
}

// Splits the stored text into lines that can be addressed by the constants above. The text ends
// with a line end, so the split yields one empty string too many. That one is dropped here, and
// DefaultTextWith puts the final line end back.
QStringList StoredLines(CDrawDoc& doc)
{
    QStringList lines = Store(doc).split('\n');
    lines.removeLast();  // behind the final line end
    return lines;
}

// The expectation inside means that reading must report success even for the empty and cut-off
// texts some tests pass in. Damage shows in what was read, not in this result.
void Load(CDrawDoc& doc, const QString& text, bool is40 = true)
{
    KStringStringRead reader(text);
    EXPECT_TRUE(doc.LoadFromStorage(reader, is40));
}

// The text of a default document with some lines replaced.
QString DefaultTextWith(const std::vector<std::pair<int, QString>>& replacements)
{
    CDrawDoc source;
    QStringList lines = StoredLines(source);
    for (const auto& [index, text] : replacements)
        lines[index] = text;
    return lines.join('\n') + '\n';
}

// Something in every section: a part and a picture in the repository, one shape of every record tag
// (the first two in the lower layer).
void FillDrawing(CDrawDoc& doc)
{
    // The picture record comes from a fixture file and is pasted unchanged into the section text
    // below. An ASSERT in this helper leaves only the helper, so the calling test carries on with
    // a partly filled document.
    QFile picture(testsupport::FixturePath("images/red-dot.record"));
    ASSERT_TRUE(picture.open(QIODevice::ReadOnly));
    const KPartDescription relay("Relays\\k1.npd", "coil", "K", "24 V", "");
    // The repository is filled by reading section text rather than by adding parts directly, so
    // the part and the picture take the same way in as they do from a file.
    KStringStringRead section("<repository>\n<npd>\n" + relay.WriteToString(false) + "</npd>\n" +
                              QString::fromUtf8(picture.readAll()) + "</repository>\n");
    ASSERT_TRUE(doc.GetRepository().Read(section, true));
    // Each shape gets its own 200 units of width. The seven boxes start at 0 to 1200, the three
    // polygons at 1400 to 1800, and the symbol, its labels and the free text are placed from 2000
    // on.
    int x = 0;
    for (int shape : {kShapeRectangle, kShapeEllipse, kShapeRoundRect, kShapeChord, kShapePie, kShapeArc,
                      kShapeLine}) {
        auto* box = new CDrawRect(Rect(x, 0, x + 100, -80), shape);
        // Only the ellipse has text, and that text holds a line break, so storing has to keep a
        // break inside a value apart from the end of a line.
        box->m_text = shape == kShapeEllipse ? "two\nlines" : "";
        doc.GetObjects().push_back(box);
        x += 200;
    }
    for (int shape : {kShapePolygon, kShapePolyline, kShapeBezier}) {
        auto* poly = new CDrawPoly(Rect());
        poly->m_shape = shape;
        for (const Point p : {Point(x, 0), Point(x + 50, 90), Point(x + 100, 10), Point(x + 150, 60)})
            poly->AddPoint(p);
        doc.GetObjects().push_back(poly);
        x += 200;
    }
    // The symbol refers to its part by GUID, so the repository must have been read before this
    // line: GetParts()[0] needs a part to exist.
    auto* symbol = new CElem(Rect(x, 40, x, 40), doc.GetRepository().GetParts()[0]->GetLastGuid());
    auto* type = new CText(Rect(x + 30, 20, x + 30, 20), "K1", kTextKindTypeLabel, 0, nullptr, 0);
    auto* value = new CText(Rect(x + 30, 60, x + 30, 60), "24 V", kTextKindValueLabel, 0, nullptr, 0);
    // The symbol points at its two labels, and all three are also objects of the document in their
    // own right. The labels are attached before the objects are added and before the bounds are
    // recalculated.
    symbol->SetTypeLabel(type);
    symbol->SetValueLabel(value);
    for (CDrawObj* object : std::initializer_list<CDrawObj*>{symbol, type, value})
        doc.GetObjects().AddReadObject(object);
    symbol->RecalcBounds();
    const EFont font;
    doc.GetObjects().AddReadObject(new KFreeText(Rect(x, 200, x, 200), "free\ntext", kTextKindText, 0, &font));
    doc.m_lowerLayerCount = 2;
}

// The drawing of FillDrawing with wires: a corner with a dot, and one far beyond the first page.
void FillWiredDrawing(CDrawDoc& doc)
{
    FillDrawing(doc);
    // With a page 2920 wide, x = 25000 lies in the ninth page width (8 × 2920 = 23360). The wire
    // ends at 26000, still inside the 26280 of the nine pages a drawing may have across.
    for (const std::vector<Point>& points : {std::vector<Point>{{0, 300}, {0, 500}, {400, 500}},
                                             std::vector<Point>{{25000, 300}, {26000, 300}}}) {
        // The wire starts as an empty rectangle at its first point. The loop then adds every
        // point, the first included.
        auto* wire = new CSpoj(Rect(points.front(), points.front()));
        for (const Point& p : points)
            wire->AddPoint(p);
        wire->m_dotAtLast = points.size() == 3;
        doc.GetObjects().AddReadObject(wire);
    }
}

// Lists the shape codes in the order of the object list, so one comparison checks the number, kind
// and order of the objects.
std::vector<int> ShapesOf(const CDrawDoc& doc)
{
    std::vector<int> shapes;
    for (const CDrawObj* object : doc.GetObjects())
        shapes.push_back(object->m_shape);
    return shapes;
}

TEST(DrawingFileTest, DocumentSectionReadsBackEveryField)
{
    CDrawDoc doc;
    doc.m_paperColor = Rgb(10, 200, 30);
    doc.m_pagesAcross = 3;
    doc.m_pagesDown = 2;
    doc.m_bLandscape = false;
    // -100 and 100 are the outermost margins that reading accepts, so they must come back
    // unchanged. OutOfRangeSettingsAreBroughtIntoRange covers the values beyond them.
    doc.m_rectMargins = Rect(-100, 7, 100, -3);
    doc.m_zoomView = 250;
    doc.m_zoomPrint = 230;
    doc.m_bPrintTitleBlock = false;
    doc.m_bPrintFrame = false;
    doc.m_rasterStep = 13;
    doc.m_bShowTypes = false;
    doc.m_bShowValues = false;
    // The strings hold what could upset a format made of lines and tags: commas, a line break, a
    // lone carriage return, something that looks like a tag, an ampersand and a letter outside
    // ASCII.
    doc.m_summary = {"Ann Author", "key, words", "two\nlines", "<Title>", "Subject & more", "Model",
                     "rev \r2", "IX-1", "01/02/03", "ž 1/1"};
    EFont font;
    // The comma in the face name must not be taken for a separator when the font is read back.
    font.m_faceName = "DejaVu Sans, Mono";
    font.m_size = 135;
    font.m_bold = true;
    font.m_underline = true;
    font.m_color = Rgb(1, 2, 3);
    doc.m_fonts.SetEfont(3, font);

    const QString text = Store(doc);
    EXPECT_TRUE(text.startsWith("Norvanta SXE version 4.0\n"));
    EXPECT_TRUE(text.endsWith("\n0\nstandard\n<repository>\n</repository>\n"));

    CDrawDoc copy;
    Load(copy, text);
    EXPECT_EQ(copy.m_paperColor, doc.m_paperColor);
    EXPECT_EQ(copy.m_pagesAcross, 3);
    EXPECT_EQ(copy.m_pagesDown, 2);
    EXPECT_FALSE(copy.m_bLandscape);
    EXPECT_EQ(copy.m_rectMargins, doc.m_rectMargins);
    EXPECT_EQ(copy.m_zoomView, 250);
    // The print zoom does not survive the file: 230 comes back as 100. The last check of this test
    // finds the same text for both documents, so the stored text does not depend on this value.
    EXPECT_EQ(copy.m_zoomPrint, 100);
    EXPECT_FALSE(copy.m_bPrintTitleBlock);
    EXPECT_FALSE(copy.m_bPrintFrame);
    EXPECT_EQ(copy.m_rasterStep, 13);
    EXPECT_FALSE(copy.m_bShowTypes);
    EXPECT_FALSE(copy.m_bShowValues);
    EXPECT_EQ(copy.m_summary, doc.m_summary);
    for (int kind = 0; kind < KFontCollection::kCount; ++kind)
        EXPECT_EQ(copy.GetEfont(kind), doc.GetEfont(kind)) << kind;
    EXPECT_EQ(copy.GetFileVersion(), 4.0);
    // Storing the copy must give the same text again. This catches a field that is read wrongly
    // but has no check of its own above.
    EXPECT_EQ(Store(copy), text);
}

TEST(DrawingFileTest, VersionProbeReadsTheFirstLineOnly)
{
    struct Row {
        const char* name;
        QByteArray bytes;
        double version;
    };
    // Three kinds of result are told apart. A number behind the exact prefix is returned as it is,
    // any other non-empty first line counts as 2.0, and a prefix without a number or an empty
    // first line gives 0.0. A byte order mark is skipped and letter case matters.
    const Row rows[] = {
        {"current", "Norvanta SXE version 4.0\n15794175\n", 4.0},
        {"word behind the number", "Norvanta SXE version 4.0 beta\n", 4.0},
        {"older", "Norvanta SXE version 3.0\n", 3.0},
        {"newer", "Norvanta SXE version 4.1\n", 4.1},
        {"with a BOM and CRLF", "\xEF\xBB\xBFNorvanta SXE version 4.0\r\n", 4.0},
        {"another header", "Some other program 4.0\n", 2.0},
        {"prefix alone", "Norvanta SXE version\n", 0.0},
        {"prefix and a blank", "Norvanta SXE version \n", 0.0},
        {"no number behind", "Norvanta SXE version x\n", 0.0},
        {"other letter case", "norvanta sxe version 4.0\n", 2.0},
        {"empty first line", "\nNorvanta SXE version 4.0\n", 0.0},
        {"empty file", "", 0.0},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString path = dir.filePath("probe.sxe");
        WriteBytes(path, row.bytes);
        EXPECT_DOUBLE_EQ(CDrawDoc::ReadFileVersion(path), row.version);
    }
    // A missing file gives the same 0.0 as an empty one, so a caller cannot tell the two apart by
    // this value.
    EXPECT_EQ(CDrawDoc::ReadFileVersion(dir.filePath("missing.sxe")), 0.0);
}

TEST(DrawingFileTest, OpenAcceptsTheTwoVersionsAndRefusesOthers)
{
    struct Row {
        const char* name;
        QByteArray bytes;
        bool opened;
        QString message;  // empty: none
    };
    // Store takes a non-const reference, which cannot bind to a temporary document. Dereferencing
    // the unique_ptr gives an lvalue, and the document lives until the end of this statement.
    const QByteArray current = Store(*std::make_unique<CDrawDoc>()).toUtf8();
    // A first line without a version is not decisive by itself. If the whole file is blank, it
    // opens as a new drawing, but if text follows the empty line, the file is refused as not being
    // a drawing.
    const Row rows[] = {
        {"current", current, true, {}},
        {"newer", "Norvanta SXE version 4.1\n", false, "Made by a newer version."},
        {"another header", "Schematic 2.0\n", false, "%1: made by an older version."},
        {"version 2.5", "Norvanta SXE version 2.5\n", false, "%1: made by an older version."},
        {"blank lines only", "\n   \n\t\n", true, {}},
        {"empty file", "", true, {}},
        {"empty first line, then text", "\nNorvanta SXE version 4.0\n", false, "%1 is not a drawing."},
        {"prefix alone", "Norvanta SXE version\n1\n", false, "%1 is not a drawing."},
    };
    const ScopedTestLanguage language;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString path = dir.filePath("open.sxe");
        WriteBytes(path, row.bytes);
        // One answer is prepared for a row that expects a message and none for a row that should
        // open silently.
        testsupport::ScopedMessageBoxAnswers answers(
            std::vector<MessageResult>(row.message.isEmpty() ? 0 : 1, MessageResult::Ok));
        CDrawDoc doc;
        EXPECT_EQ(doc.OnOpenDocument(path), row.opened);
        // This must be an ASSERT, because the next check reads Shown()[0], which exists only if a
        // message was shown.
        ASSERT_EQ(answers.Shown().size(), row.message.isEmpty() ? 0u : 1u);
        if (!row.message.isEmpty()) {
            EXPECT_EQ(answers.Shown()[0].text, QString(row.message).replace("%1", QDir::toNativeSeparators(path)));
        }
        // A refused file leaves no trace in the version: after the 4.1 and 2.5 rows the document
        // still reports 4.0.
        EXPECT_EQ(doc.GetFileVersion(), 4.0);
        EXPECT_EQ(ReadBytes(path), row.bytes) << "never written while opening";
    }
}

TEST(DrawingFileTest, OpenWithoutAFileSaysNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    CDrawDoc doc;
    EXPECT_FALSE(doc.OnOpenDocument(dir.filePath("missing.sxe")));
    // A directory is refused just like a missing file, with a plain false.
    EXPECT_FALSE(doc.OnOpenDocument(dir.path()));
}

TEST(DrawingFileTest, ABlankFileOpensAsANewDrawing)
{
    // The settings are cleared before and after, so that neither an earlier value nor the raster
    // step of 40 set here reaches another test.
    testsupport::ClearSettings();
    SettingsStore().setValue("Control/RastrSteps", 40);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("blank.sxe");
    WriteBytes(path, "\n\n");
    CDrawDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(path));
    // The raster step comes from the settings and the summary has a date, although the file holds
    // only two line ends. Filling these in does not count as a change, so the drawing is still
    // unmodified.
    EXPECT_EQ(doc.m_rasterStep, 40);
    EXPECT_FALSE(doc.m_summary.m_date.isEmpty());
    EXPECT_EQ(doc.GetDrawingSize(), Size(2920, 2030));
    EXPECT_FALSE(doc.IsModified());
    testsupport::ClearSettings();
}

TEST(DrawingFileTest, AVersion30DrawingHasNoLowerLayerAndTheOlderFontForm)
{
    CDrawDoc doc;
    doc.m_lowerLayerCount = 0;
    ASSERT_TRUE(doc.OnOpenDocument(testsupport::FixturePath("drawings/version30.sxe")));
    // The version describes the document in memory, not the file it came from: a 3.0 file reports
    // 4.0 once it is open.
    EXPECT_EQ(doc.GetFileVersion(), 4.0);
    EXPECT_EQ(doc.m_paperColor, 255u);
    EXPECT_EQ(doc.m_pagesAcross, 2);
    EXPECT_EQ(doc.m_pagesDown, 1);
    EXPECT_FALSE(doc.m_bLandscape);
    EXPECT_EQ(doc.m_rectMargins, Rect(-5, 10, 0, 3));
    EXPECT_EQ(doc.m_zoomView, 150);
    EXPECT_TRUE(doc.m_bPrintTitleBlock);
    EXPECT_FALSE(doc.m_bPrintFrame);
    EXPECT_EQ(doc.m_rasterStep, 25);
    EXPECT_FALSE(doc.m_bShowTypes);
    EXPECT_TRUE(doc.m_bShowValues);
    EXPECT_EQ(doc.m_summary.m_author, "W. Example");
    EXPECT_EQ(doc.m_summary.m_sheet, "2/3");
    EXPECT_EQ(doc.m_lowerLayerCount, 0);
    const EFont lettering = doc.GetEfont(0);
    EXPECT_EQ(lettering.m_faceName, "Times New Roman");
    EXPECT_EQ(lettering.m_size, 120);
    EXPECT_TRUE(lettering.m_bold);
    EXPECT_EQ(lettering.m_color, 0u);
    EXPECT_EQ(doc.GetEfont(2).m_faceName, "Courier New");
    EXPECT_TRUE(doc.GetEfont(2).m_underline);
    EXPECT_EQ(doc.GetEfont(4).m_size, 140);
    // A 3.0 page setting reaches the page size: two pages across.
    EXPECT_EQ(doc.GetDrawingSize(), Size(5840, 2030));
}

TEST(DrawingFileTest, TheFormatExampleReads)
{
    CDrawDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(testsupport::FixturePath("drawings/file-formats-example.sxe")));
    // 0xF0FFFF is 15794175 in decimal, the number that follows the header in the first row of the
    // version probe test.
    EXPECT_EQ(doc.m_paperColor, 0xF0FFFFu);
    EXPECT_EQ(doc.m_pagesAcross, 2);
    EXPECT_TRUE(doc.m_bLandscape);
    EXPECT_EQ(doc.m_rectMargins, Rect(0, -5, 0, 5));
    EXPECT_EQ(doc.m_zoomView, 150);
    EXPECT_EQ(doc.m_rasterStep, 25);
    EXPECT_TRUE(doc.m_bShowTypes);
    EXPECT_FALSE(doc.m_bShowValues);
    EXPECT_EQ(doc.m_summary.m_description, "Star-delta starter\nof the main pump");
    EXPECT_EQ(doc.m_summary.m_date, "12.03.2024");
    EXPECT_EQ(doc.GetEfont(1).m_faceName, "Times New Roman");
    EXPECT_TRUE(doc.GetEfont(1).m_italic);
    EXPECT_EQ(doc.GetEfont(2).m_color, Rgb(255, 0, 0));
    EXPECT_EQ(doc.GetEfont(3).m_color, Rgb(0, 0, 255));
    EXPECT_EQ(doc.GetEfont(4).m_size, 120);
    EXPECT_TRUE(doc.GetEfont(4).m_bold);
    EXPECT_EQ(doc.m_lowerLayerCount, 0);
}

TEST(DrawingFileTest, TheStoredShapesAndRepositoryDrawingReadsAndWritesBackUnchanged)
{
    const QString path = testsupport::FixturePath("drawings/shapes-and-repository.sxe");
    CDrawDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(path));
    EXPECT_EQ(ShapesOf(doc), (std::vector<int>{kShapeRectangle, kShapeEllipse, kShapeRoundRect, kShapeChord,
                                               kShapePie, kShapeArc, kShapeLine, kShapePolygon, kShapePolyline,
                                               kShapeBezier}));
    EXPECT_EQ(doc.m_lowerLayerCount, 2);
    EXPECT_EQ(doc.GetObjects()[1]->m_text, "two\nlines");
    const KPartDescription* part = doc.FindPartDescription("{17375FD7-FF93-46A1-B9BB-4CF2F1EEEE9A}");
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->GetName(), "Relays\\k1.npd");
    EXPECT_EQ(part->GetMemo(), "coil");
    const KImageDescription* picture = doc.FindImageDescription("{6F9619FF-8B86-D011-B42D-00C04FC964FF}");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GetType(), KImageDescription::kFormatPng);
    // The comparison is made on bytes, so a changed line end or encoding fails as surely as a lost
    // object.
    EXPECT_EQ(Store(doc).toUtf8(), ReadBytes(path));
}

// The undo snapshot is the file's text: the writer takes short cuts for the snapshot's speed, and
// every stored drawing pins what they write, to the byte, through both of its forms.
TEST(DrawingFileTest, TheSnapshotOfEveryStoredDrawingIsItsFileToTheByte)
{
    for (const char* name : {"drawings/shapes-and-repository.sxe", "drawings/file-formats-example.sxe",
                             "drawings/pictures.sxe", "drawings/gates-and-transformers.sxe", "drawings/ics.sxe"}) {
        SCOPED_TRACE(name);
        const QString path = testsupport::FixturePath(name);
        CDrawDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(path));
        // This writer collects the text as a list of strings. They are joined with nothing between
        // them, so the pieces must carry their own line ends for the result to equal the file.
        KCommonStorageWriteStringList snapshot;
        ASSERT_TRUE(doc.StoreToStorage(snapshot));
        EXPECT_EQ(snapshot.GetStringList().join(QString()).toUtf8(), ReadBytes(path));
        EXPECT_EQ(Store(doc).toUtf8(), ReadBytes(path));
    }
}

TEST(DrawingFileTest, OnlyExactlyPortraitMeansPortrait)
{
    struct Row {
        const char* line;
        bool landscape;
    };
    // The line is compared exactly. Another letter case, a trailing blank or an empty line all
    // mean landscape, so a damaged line falls back to landscape too.
    const Row rows[] = {{"PORTRAIT", false}, {"portrait", true}, {"Portrait", true}, {"PORTRAIT ", true},
                        {"LANDSCAPE", true}, {"", true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        CDrawDoc doc;
        Load(doc, DefaultTextWith({{kOrientationLine, row.line}}));
        EXPECT_EQ(doc.m_bLandscape, row.landscape);
    }
}

TEST(DrawingFileTest, OutOfRangeSettingsAreBroughtIntoRange)
{
    struct Row {
        const char* name;
        int line;
        QString text;
        // Each row brings its own check, because the rows look at different fields.
        std::function<bool(const CDrawDoc&)> check;
    };
    // The rows fix the limits: pages 1 to 9, margins -100 to 100, raster step at least 1, view
    // zoom 10 to 1000. Values outside go to the nearest limit, so a margin of -101 becomes -100.
    // Missing margins become 0. The default text has no objects, so the layer counts -3 and 5 both
    // end as 0.
    const Row rows[] = {
        {"no pages across", kAcrossLine, "0", [](const CDrawDoc& d) { return d.m_pagesAcross == 1; }},
        {"ten pages across", kAcrossLine, "10", [](const CDrawDoc& d) { return d.m_pagesAcross == 9; }},
        {"nine pages across", kAcrossLine, "9", [](const CDrawDoc& d) { return d.m_pagesAcross == 9; }},
        {"negative pages down", kDownLine, "-4", [](const CDrawDoc& d) { return d.m_pagesDown == 1; }},
        {"huge pages down", kDownLine, "99999999999", [](const CDrawDoc& d) { return d.m_pagesDown == 9; }},
        {"margins", kMarginsLine, "-101,100,101,-100000",
         [](const CDrawDoc& d) { return d.m_rectMargins == Rect(-100, 100, 100, -100); }},
        {"short margins", kMarginsLine, "7",
         [](const CDrawDoc& d) { return d.m_rectMargins == Rect(7, 0, 0, 0); }},
        {"no raster", kRasterLine, "0", [](const CDrawDoc& d) { return d.m_rasterStep == 1; }},
        {"negative raster", kRasterLine, "-20", [](const CDrawDoc& d) { return d.m_rasterStep == 1; }},
        {"small zoom", kZoomLine, "9", [](const CDrawDoc& d) { return d.m_zoomView == 10; }},
        {"smallest zoom", kZoomLine, "10", [](const CDrawDoc& d) { return d.m_zoomView == 10; }},
        {"large zoom", kZoomLine, "1001", [](const CDrawDoc& d) { return d.m_zoomView == 1000; }},
        {"negative layer count", kLayerLine, "-3", [](const CDrawDoc& d) { return d.m_lowerLayerCount == 0; }},
        {"layer count beyond the objects", kLayerLine, "5",
         [](const CDrawDoc& d) { return d.m_lowerLayerCount == 0; }},
        {"garbage paper colour", kPaperLine, "white", [](const CDrawDoc& d) { return d.m_paperColor == 0; }},
        {"any trailer", kTrailerLine, "<objects>", [](const CDrawDoc& d) { return d.m_pagesAcross == 1; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CDrawDoc doc;
        Load(doc, DefaultTextWith({{row.line, row.text}}));
        EXPECT_TRUE(row.check(doc));
    }
}

TEST(DrawingFileTest, TruncatedAndEmptyTextsReadHarmlessly)
{
    const QString full = Store(*std::make_unique<CDrawDoc>());
    // The last length takes 12 characters off the 14 of the closing repository line and its line
    // end, leaving just "</". The casts give all the values one type, which the braced list needs.
    for (qsizetype length : {qsizetype(0), qsizetype(1), full.size() / 3, full.size() / 2, full.size() - 12}) {
        SCOPED_TRACE(length);
        CDrawDoc doc;
        Load(doc, full.left(length));
        // The lower limits must hold even when the line with the setting was never reached, as
        // with the empty text.
        EXPECT_GE(doc.m_pagesAcross, 1);
        EXPECT_GE(doc.m_rasterStep, 1);
        EXPECT_GE(doc.m_zoomView, CDrawDoc::kMinZoom);
    }
}

TEST(DrawingFileTest, ASavedFileOpensWithTheSameText)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("saved.sxe");
    CDrawDoc doc;
    // Letters outside ASCII show that the file is written and read as UTF-8. The byte comparison
    // below would fail with another encoding.
    doc.m_summary.m_title = "Čerpadlo – ΔT";
    doc.m_pagesDown = 2;
    // The flag is set by hand because assigning the fields directly does not go through it.
    // Without this, the check that saving clears the flag could pass for nothing.
    doc.SetModifiedFlag(true);
    ASSERT_TRUE(doc.OnSaveDocument(path));
    EXPECT_FALSE(doc.IsModified());
    const QByteArray bytes = ReadBytes(path);
    EXPECT_EQ(bytes, Store(doc).toUtf8());

    // Saving without a change still writes the whole file.
    WriteBytes(path, "overwritten");
    ASSERT_TRUE(doc.OnSaveDocument(path));
    EXPECT_EQ(ReadBytes(path), bytes);

    CDrawDoc copy;
    ASSERT_TRUE(copy.OnOpenDocument(path));
    EXPECT_EQ(copy.m_summary.m_title, "Čerpadlo – ΔT");
    // Two pages down give 2 × 2030 = 4060, while the width stays that of one page.
    EXPECT_EQ(copy.GetDrawingSize(), Size(2920, 4060));
    EXPECT_EQ(Store(copy), Store(doc));
}

TEST(DrawingFileTest, RepositoryAndObjectsReadBackToTheSameText)
{
    CDrawDoc doc;
    FillDrawing(doc);
    const QString text = Store(doc);
    // The order of the sections is fixed: the repository follows the trailer line with its parts
    // first, the pictures close it, and the first object comes directly behind.
    EXPECT_TRUE(text.contains("\nstandard\n<repository>\n<npd>\n<partdesc>\nRelays\\k1.npd\n"));
    EXPECT_TRUE(text.contains("</KImageDesc>\n</repository>\n<rect>\n"));

    CDrawDoc copy;
    Load(copy, text);
    EXPECT_EQ(ShapesOf(copy), ShapesOf(doc));
    // Objects that were read must point to the document that read them, not to the one whose text
    // was used.
    for (const CDrawObj* object : copy.GetObjects())
        EXPECT_EQ(object->m_pDocument, &copy);
    EXPECT_EQ(copy.m_lowerLayerCount, 2);
    ASSERT_EQ(copy.GetRepository().GetParts().size(), 1u);
    // The GUID is taken from the source and looked up in the copy. It has to survive the file,
    // since symbols find their parts by it.
    EXPECT_NE(copy.FindPartDescription(doc.GetRepository().GetParts()[0]->GetLastGuid()), nullptr);
    EXPECT_NE(copy.FindImageDescription("{6F9619FF-8B86-D011-B42D-00C04FC964FF}"), nullptr);
    EXPECT_EQ(Store(copy), text);

    copy.DeleteContents();
    EXPECT_TRUE(copy.GetObjects().empty());
    EXPECT_TRUE(copy.GetRepository().GetParts().empty());
    EXPECT_TRUE(copy.GetRepository().GetImageDescriptions().empty());
}

TEST(DrawingFileTest, UndoAndRedoRestoreObjectsAndRepository)
{
    GetEditorSettings().m_useUndo = true;
    CDrawDoc doc;
    // SetChanged is called after each change and records the state just reached. This first call
    // is therefore needed as the state that the second Undo returns to.
    doc.SetChanged("empty");
    FillDrawing(doc);
    doc.SetChanged("filled");
    const QString filled = Store(doc);
    // The list holds plain pointers, so the object is deleted before its entry is erased. The last
    // object is the free text, which the symbol does not hold as a label, so no pointer to it
    // stays behind in the symbol.
    delete doc.GetObjects().back();
    doc.GetObjects().erase(doc.GetObjects().end() - 1);
    doc.GetRepository().Clear();
    doc.SetChanged("emptied the repository");
    const QString changed = Store(doc);

    // The recorded states are empty, filled and changed. Two Undo calls walk back through filled
    // to empty, and two Redo calls walk forward again, each giving the exact text of its state.
    doc.Undo();
    EXPECT_EQ(Store(doc), filled);
    EXPECT_EQ(doc.GetRepository().GetParts().size(), 1u);
    EXPECT_EQ(doc.GetRepository().GetImageDescriptions().size(), 1u);
    for (const CDrawObj* object : doc.GetObjects())
        EXPECT_EQ(object->m_pDocument, &doc);
    doc.Undo();
    EXPECT_TRUE(doc.GetObjects().empty());
    EXPECT_TRUE(doc.GetRepository().GetParts().empty());
    doc.Redo();
    EXPECT_EQ(Store(doc), filled);
    doc.Redo();
    EXPECT_EQ(Store(doc), changed);
}

// Every prefix of a drawing (a file cut short, a damaged snapshot) loads without harm: whatever was read
// is a drawing of its own that writes and reads back unchanged.
TEST(DrawingFileTest, EveryTruncatedPrefixLoadsCleanly)
{
    CDrawDoc source;
    FillWiredDrawing(source);
    const QString full = Store(source);
    testsupport::ScopedLogCapture quiet;
    // The range includes the full length, so the undamaged text is checked as well. The checks in
    // the loop are ASSERTs, which stop at the first bad length instead of reporting thousands.
    for (qsizetype length = 0; length <= full.size(); ++length) {
        SCOPED_TRACE(length);
        CDrawDoc doc;
        Load(doc, full.left(length));
        // A cut may lose objects but must not create any, and the lower layer must not claim more
        // objects than were read.
        ASSERT_LE(doc.GetObjects().size(), source.GetObjects().size());
        ASSERT_LE(doc.m_lowerLayerCount, int(doc.GetObjects().size()));
        const QString text = Store(doc);
        CDrawDoc again;
        Load(again, text);
        // The comparison is with the text stored after the first load, not with the prefix, since
        // the prefix itself may end in the middle of a record.
        ASSERT_EQ(Store(again), text);
    }
}

// A damaged drawing once opened as an ordinary one, without a word, and its first save kept only what
// was read. Now it opens with what could be read, says so once, and asks before the first save over it.
TEST(DrawingFileTest, ADamagedDrawingSaysSoAndAsksBeforeItsFirstSaveOverIt)
{
    CDrawDoc source;
    FillDrawing(source);
    const QByteArray whole = Store(source).toUtf8();
    const QByteArray header = Store(*std::make_unique<CDrawDoc>()).toUtf8();
    QByteArray noise;
    for (int i = 0; i < 4000; ++i)
        noise += char((i * 7919 + 13) % 251 + 1);
    struct Row {
        const char* name;
        QByteArray bytes;
    };
    // QByteArray::replace changes the array it is called on, so the last two rows work on copies.
    // The whole text is needed intact at the end of the test. The noise starts where the
    // repository would, behind complete settings.
    const Row rows[] = {
        {"cut in half", whole.left(whole.size() / 2)},
        {"cut inside the repository", whole.left(whole.indexOf("</npd>"))},
        {"a header and random bytes", header.left(header.indexOf("<repository>")) + noise},
        {"a GUID line that holds a tag", QByteArray(whole).replace("<elem>\n{", "<elem>\n<elem>\n{")},
        {"a GUID with a stray carriage return", QByteArray(whole).replace("}\n2", "}\r\r\n2")},
    };
    const ScopedTestLanguage language;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString path = dir.filePath("damaged.sxe");
        WriteBytes(path, row.bytes);
        CDrawDoc doc;
        // OnAutoSave is given no path further down, so the document has to know its own before
        // that check means anything.
        doc.SetPathName(path);
        {
            testsupport::ScopedLogCapture log(KLogger::kWarning);
            testsupport::ScopedMessageBoxAnswers answers({MessageResult::Ok});
            // Opening succeeds in spite of the damage. The loss is reported by one message and by
            // the count of unread records, and the two must agree.
            ASSERT_TRUE(doc.OnOpenDocument(path));
            ASSERT_EQ(answers.Shown().size(), 1u);
            const int unread = doc.GetUnreadRecordCount();
            EXPECT_GE(unread, 1);
            EXPECT_EQ(answers.Shown()[0].text, QDir::toNativeSeparators(path) + QStringLiteral(": %1 records lost.").arg(unread));
            EXPECT_FALSE(log.Entries().empty());
            // A record full of random bytes must not flood the log, so each message is limited to
            // 400 characters.
            for (const KLogger::Entry& entry : log.Entries())
                EXPECT_LE(entry.message.size(), 400);
        }
        EXPECT_FALSE(doc.IsModified());
        EXPECT_LE(doc.GetObjects().size(), source.GetObjects().size());

        // The autosave never replaces it, and the first save asks; No keeps the file.
        doc.SetModifiedFlag(true);
        doc.OnAutoSave();
        EXPECT_EQ(ReadBytes(path), row.bytes);
        {
            testsupport::ScopedMessageBoxAnswers answers({MessageResult::No});
            EXPECT_FALSE(doc.OnSaveDocument(path));
            ASSERT_EQ(answers.Shown().size(), 1u);
            EXPECT_EQ(answers.Shown()[0].text, "Overwrite damaged " + QDir::toNativeSeparators(path) + "?");
        }
        EXPECT_EQ(ReadBytes(path), row.bytes);
        // Answering No counts as a failed save, and the drawing stays modified so that the change
        // is still known to be unsaved.
        EXPECT_TRUE(doc.IsModified());
        {
            testsupport::ScopedMessageBoxAnswers answers({MessageResult::Yes});
            EXPECT_TRUE(doc.OnSaveDocument(path));
            EXPECT_EQ(answers.Shown().size(), 1u);
        }
        // Saved once, it is an ordinary drawing again.
        EXPECT_TRUE(doc.OnSaveDocument(path));
        CDrawDoc again;
        ASSERT_TRUE(again.OnOpenDocument(path));
        // The new file holds only what could be read, so it opens as complete with no unread
        // records. What was lost is not marked in it.
        EXPECT_EQ(again.GetUnreadRecordCount(), 0);
        EXPECT_EQ(Store(again), Store(doc));
    }

    // A whole drawing says nothing.
    const QString path = dir.filePath("whole.sxe");
    WriteBytes(path, whole);
    CDrawDoc doc;
    // The capture must be in place before opening, so that a warning raised while reading the
    // whole drawing would be seen.
    testsupport::ScopedLogCapture log(KLogger::kWarning);
    ASSERT_TRUE(doc.OnOpenDocument(path));
    EXPECT_EQ(doc.GetUnreadRecordCount(), 0);
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_EQ(doc.GetObjects().size(), source.GetObjects().size());
}

} // namespace
