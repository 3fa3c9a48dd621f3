#include "common/DrawHelpers.h"
#include "common/KTranslator.h"
#include "editor/document/KFreeText.h"
#include "editor/document/KImage.h"
#include "editor/view/KDlgExport.h"
#include "platform/framework/ColorDialog.h"
#include "platform/framework/FileDialog.h"
#include "platform/framework/SettingsStore.h"
#include "platform/gdi/EmfDc.h"
#include "tests/editor/view/ViewTestSupport.h"
#include "tests/support/EmfReading.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>

#include <unistd.h>

namespace {

using viewtest::SheetViewTest;

constexpr ColorRef kRed = Rgb(255, 0, 0);

// An unreadable or missing file gives the same empty array as an empty one, so callers assert that
// the result is not empty before they index into it.
QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool IsPng(const QByteArray& bytes) { return bytes.startsWith("\x89PNG\r\n\x1a\n"); }

// pngcheck, an independent reader, takes the file.
bool PngcheckAccepts(const QString& path)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("pngcheck"));
    // A missing tool fails the test instead of skipping it, so the check cannot drop out
    // unnoticed.
    if (program.isEmpty()) {
        ADD_FAILURE() << "pngcheck is missing: tools/install-deps installs it";
        return false;
    }
    QProcess process;
    process.start(program, {QStringLiteral("-q"), path});
    // A failed start, a run of over 30 seconds, a crash and a non-zero exit code all count as
    // rejection.
    return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

bool IsRed(QRgb c) { return qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60; }

// Fixture with a fresh temporary directory for each test; QTemporaryDir removes it when the
// fixture is destroyed, so tests cannot see one another's files.
class ExportTest : public SheetViewTest {
protected:
    void SetUp() override
    {
        // The base class goes first because it prepares the document and view that the helpers
        // use. A fatal failure in SetUp keeps the test body from running.
        SheetViewTest::SetUp();
        ASSERT_TRUE(m_dir.isValid());
    }

    QString PathOf(const QString& name) const { return m_dir.filePath(name); }
    // Adds a rectangle in document units. The test code does not delete it; the returned pointer
    // serves to change its properties before the export.
    CDrawRect* AddBox(const Rect& box)
    {
        auto* shape = new CDrawRect(box, kShapeRectangle);
        m_doc.GetObjects().AddReadObject(shape);
        return shape;
    }
    // ExportImage with the file dialog answered by the entry (from 1) and the name typed.
    void Export(int type, bool border, ColorRef color, int entry, const QString& typed)
    {
        // The answer holds references to the arguments and ends with this function, so it serves
        // this one export. The request counts filters from 0 and the entries count from 1: entry 1
        // becomes index 0.
        const testsupport::ScopedSeamAnswer files(seam::fileDialog, [&](const FileDialogRequest& request) {
            EXPECT_EQ(request.mode, FileDialogRequest::Mode::Save);
            EXPECT_TRUE(request.filterIndex);
            // EXPECT_TRUE does not stop the lambda, so a null pointer has to be kept from the
            // write here.
            if (request.filterIndex)
                *request.filterIndex = entry - 1;
            return typed;
        });
        m_view.ExportImage(type, border, color);
    }
    // Areas by type: 0 is the whole sheet with frame and title block, 1 the same without them, 2
    // the visible part and 3 the used area. RGB32 lets the tests compare pixels with qRgb values
    // directly.
    QImage ExportedImage(int type, bool border, ColorRef color = 0)
    {
        const QString path = PathOf(QStringLiteral("picture.png"));
        // Without this, a failed export would return the picture of an earlier call; now it gives
        // a null image and the size checks fail.
        QFile::remove(path);
        Export(type, border, color, CDrawView::kExportPngColor, path);
        return QImage(path).convertToFormat(QImage::Format_RGB32);
    }

    QTemporaryDir m_dir;
};

TEST_F(ExportTest, TheWholeSheetAtZoom100IsTwoUnitsAPixel)
{
    const QImage image = ExportedImage(1, false);
    // 2970 by 2100 units, halved.
    EXPECT_EQ(image.size(), QSize(1485, 1050));
    // The resolution of the zoom: 2 units of 0.1 mm a pixel.
    EXPECT_EQ(image.dotsPerMeterX(), 5000);
    // Two units are 0.2 mm, which makes 5 pixels a millimetre and 5000 a metre.
    EXPECT_EQ(image.dotsPerMeterY(), 5000);
}

TEST_F(ExportTest, TheVisiblePartIsTheClientAreaWithWhiteAroundTheSheet)
{
    // Blue paper tells the cases apart: if the export painted the paper, the centre pixel would
    // read blue.
    m_doc.m_paperColor = Rgb(0, 0, 255);
    const QImage image = ExportedImage(2, false);
    ASSERT_EQ(image.size(), QSize(1500, 1100));
    // Neither paper colour nor grid: white outside the sheet and on it.
    EXPECT_EQ(image.pixel(3, 3), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(750, 550), qRgb(255, 255, 255));
}

TEST_F(ExportTest, TheBorderIsOnePixelInItsColourOrWhite)
{
    AddBox(Rect(400, 400, 1000, 800));
    for (const bool border : {false, true}) {
        SCOPED_TRACE(border);
        // The colour is red in both rounds, so only the flag can decide whether the edge turns
        // red.
        const QImage image = ExportedImage(1, border, kRed);
        ASSERT_EQ(image.size(), QSize(1485, 1050));
        int redEdge = 0;
        int whiteEdge = 0;
        int redInside = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb c = image.pixel(x, y);
                const bool edge = x == 0 || y == 0 || x == image.width() - 1 || y == image.height() - 1;
                if (edge) {
                    redEdge += IsRed(c);
                    whiteEdge += c == qRgb(255, 255, 255);
                } else {
                    redInside += IsRed(c);
                }
            }
        }
        // The four corners belong to two sides each, hence the 4 taken off: 2 * (1485 + 1050) - 4
        // = 5066.
        const int edgePixels = 2 * (image.width() + image.height()) - 4;
        EXPECT_EQ(border ? redEdge : whiteEdge, edgePixels);
        // Red inside the outermost ring would mean a border thicker than one pixel, or one drawn
        // although it was switched off.
        EXPECT_EQ(redInside, 0);
        // The box spans 400 to 1000 units across and starts at 400 down, so its top edge runs
        // through pixel row 200, with its middle at column 350.
        EXPECT_EQ(image.pixel(350, 200), qRgb(0, 0, 0)) << "the box";
    }
}

TEST_F(ExportTest, OnlyTheWholeSheetWithFrameShowsTheTitleBlock)
{
    // The title block's top line, at the right margin of the sheet.
    const QPoint titleBlock((2970 - 600) / 2, (2100 - 240) / 2);
    // The division by 2 above has already turned units into pixels: the point is (1185, 930).
    EXPECT_EQ(ExportedImage(0, false).pixel(titleBlock), qRgb(0, 0, 0));
    EXPECT_EQ(ExportedImage(1, false).pixel(titleBlock), qRgb(255, 255, 255));
}

// The entry decides the format, the extension rule the name; the headers say what was written.
TEST_F(ExportTest, TheEntryChoosesTheFormatAndAMissingExtension)
{
    AddBox(Rect(400, 400, 1000, 800));
    // The typed extensions png, bmp and emf stay even when the entry writes another format, so
    // a.bmp can hold a PNG. The case of c.PNG is kept too. Others, such as d.jpg, count as part of
    // the name and get the entry's extension added.
    const struct {
        int entry;
        const char* typed;
        const char* written;
        bool png;
        int bits;
    } rows[] = {
        {CDrawView::kExportPngMono, "a.bmp", "a.bmp", true, 1},
        {CDrawView::kExportPngMono, "b", "b.png", true, 1},
        {CDrawView::kExportPngColor, "c.PNG", "c.PNG", true, 24},
        {CDrawView::kExportPngColor, "d.jpg", "d.jpg.png", true, 24},
        {CDrawView::kExportBmpMono, "e", "e.bmp", false, 1},
        {CDrawView::kExportBmpColor, "a", "a.bmp", false, 24},
        {CDrawView::kExportBmpColor, "f.emf", "f.emf", false, 24},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.typed);
        const QString written = PathOf(QString::fromLatin1(row.written));
        // Two rows write a.bmp, first as PNG and later as BMP; the old file must not be taken for
        // the new one.
        QFile::remove(written);
        Export(3, true, kRed, row.entry, PathOf(QString::fromLatin1(row.typed)));
        const QByteArray bytes = ReadBytes(written);
        ASSERT_FALSE(bytes.isEmpty());
        EXPECT_EQ(IsPng(bytes), row.png);
        if (row.png) {
            // IHDR: bit depth and colour type behind width and height.
            EXPECT_EQ(int(uchar(bytes[24])), row.bits == 1 ? 1 : 8);
            // Colour type 0 is greyscale and 2 is truecolour, whose three channels of 8 bits make
            // up the 24 in the table.
            EXPECT_EQ(int(uchar(bytes[25])), row.bits == 1 ? 0 : 2);
            EXPECT_TRUE(PngcheckAccepts(written));
        } else {
            ASSERT_TRUE(bytes.startsWith("BM"));
            // The bit count follows the 14-byte file header and 14 bytes of the info header: size,
            // width, height and planes. It is stored low byte first, so one byte is enough for 1
            // or 24.
            EXPECT_EQ(int(uchar(bytes[28])), row.bits);
        }
        // The format is named because the extension can mislead: f.emf holds a BMP here.
        const QImage image(written, row.png ? "png" : "bmp");
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.pixelColor(image.width() / 2, 0), row.bits == 1 ? QColor(Qt::black) : QColor(Qt::red))
            << "a red border turns black in black and white";
        EXPECT_EQ(image.dotsPerMeterX(), 5000);
    }
}

// The picture is drawn and written a band at a time: every format holds the pixels of the whole picture
// drawn at once, also where texts of many sizes and heights (large glyphs are filled as curves), a thick
// line with its arrows, a picture and hatches cross from one band into the next, and where a line's
// ink reaches into a band that its box stays out of.
TEST_F(ExportTest, TheBandsMakeTheWholePictureInEveryFormat)
{
    // Page count, document size and the view's drawing size are set together so that they agree;
    // two pages down give 1485 by 2100 pixels.
    m_doc.m_pagesDown = 2;
    m_doc.m_sizeDoc = Size(2970, 2 * 2100);
    m_view.SetDrawingSize(m_doc.m_sizeDoc);
    const Rect area = m_view.DocToClient(m_doc.GetDrawingRect());
    ASSERT_EQ(area.GetSize(), Size(1485, 2100));
    const int edge = CDrawView::ExportBandRows(area.Width());
    // With a single band the comparison below would prove nothing about the seams.
    ASSERT_LT(edge, area.Height()) << "the sheet has more than one band";
    // The first row of the second band, in document units: two a pixel at zoom 100.
    const int32_t y = 2 * edge;

    EFont font;
    font.m_faceName = QStringLiteral("DejaVu Sans");
    font.m_size = 400;
    font.m_italic = true;
    // Boxes collapsed onto their anchors, measured as they are first drawn.
    for (int32_t shift = -150; shift < 150; shift += 11) {
        // The anchors run from 150 units above the seam to 147 below it in 28 steps, while the
        // font size grows from 400 to 751.
        const Point anchor(100, y + shift);
        m_doc.GetObjects().AddReadObject(
            new KFreeText(Rect(anchor, anchor), QStringLiteral("Bands of Qjy"), kTextKindText, 0, &font));
        font.m_size += 13;
    }
    // The line's box has no height and lies 15 units above the seam, but half of its 40-unit pen
    // reaches 20 units down, 5 past the seam. Choosing objects for a band by box alone would lose
    // that ink.
    auto* line = new CDrawRect(Rect(1200, y - 15, 2000, y - 15), kShapeLine);
    line->m_props.m_penWidthX = line->m_props.m_penWidthY = 40;
    line->m_props.m_penStyle = kFirstArrowKind + 2;
    m_doc.GetObjects().AddReadObject(line);
    // The box lies across the seam, so the hatch has to continue in the second band where it
    // stopped in the first.
    CDrawRect* hatched = AddBox(Rect(2100, y - 101, 2700, y + 99));
    hatched->m_props.m_fillOn = true;
    hatched->m_props.m_brushStyle = ObjProps::kBrushHatched;
    hatched->m_props.m_brushHatch = 3;
    hatched->m_props.m_hatchOn = true;
    // Neighbouring pixels differ in colour, so a row shifted or sampled differently at the seam
    // shows up.
    QImage source(7, 5, QImage::Format_RGB32);
    for (int py = 0; py < source.height(); ++py)
        for (int px = 0; px < source.width(); ++px)
            source.setPixel(px, py, qRgb(40 * px, 50 * py, 255 - 30 * px));
    const QString sourcePath = PathOf(QStringLiteral("source.png"));
    ASSERT_TRUE(source.save(sourcePath));
    KImage* picture = m_doc.InsertPicture(Point(1500, y + 3), sourcePath, CDrawDoc::kUpperLayer);
    ASSERT_TRUE(picture);
    // Stretches the 7 by 5 picture over the seam to 235 by 87 pixels, so single source rows cover
    // many output rows.
    picture->MoveTo(Rect(1300, y - 83, 1770, y + 91));

    QImage whole(area.Width(), area.Height(), QImage::Format_RGB32);
    whole.fill(Qt::white);
    {
        // The reference needs the resolution of the client area to match the export's scale. The
        // inner scope destroys dc before the pixels are read.
        const std::unique_ptr<DeviceContext> client = m_view.CreateClientDc();
        PainterDc dc(whole, client->DpiX(), client->DpiY());
        // Draws all the rows in one call. Area type, border and colour have to match the Export
        // call further down, or the comparison fails for the wrong reason.
        m_view.DrawExportRows(dc, area, 0, area.Height(), 0, true, kRed);
    }
    // Probes in document units for the texts, the line, the picture and the hatched box; 1600, for
    // example, becomes column 800, searched from 650 to 950.
    for (const int x : {300, 1600, 1300, 2400}) {
        SCOPED_TRACE(x);
        const auto inked = [&](int row) {
            for (int dx = -150; dx <= 150; ++dx)
                if (whole.pixel(std::clamp(x / 2 + dx, 0, whole.width() - 1), row) != qRgb(255, 255, 255))
                    return true;
            return false;
        };
        EXPECT_TRUE(inked(edge - 1) && inked(edge)) << "ink on both sides of the band edge";
    }
    // Threshold dithering decides each pixel by itself. Error diffusion would carry values from
    // row to row and make the result depend on where a band starts.
    const QImage wholeMono =
        whole.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither).convertToFormat(QImage::Format_RGB32);

    const struct {
        int entry;
        const char* name;
    } rows[] = {
        {CDrawView::kExportPngColor, "colour.png"},
        {CDrawView::kExportPngMono, "mono.png"},
        {CDrawView::kExportBmpColor, "colour.bmp"},
        {CDrawView::kExportBmpMono, "mono.bmp"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const QString path = PathOf(QString::fromLatin1(row.name));
        Export(0, true, kRed, row.entry, path);
        if (row.entry == CDrawView::kExportPngColor || row.entry == CDrawView::kExportPngMono) {
            EXPECT_TRUE(PngcheckAccepts(path));
        }
        const QImage exported = QImage(path).convertToFormat(QImage::Format_RGB32);
        // The row comparison reads both images with the same index and length, so the sizes must
        // agree first.
        ASSERT_EQ(exported.size(), whole.size());
        const bool mono = row.entry == CDrawView::kExportPngMono || row.entry == CDrawView::kExportBmpMono;
        const QImage& expected = mono ? wholeMono : whole;
        // Counts differing rows, so a mismatch gives one message with its extent instead of
        // thousands.
        int differing = 0;
        for (int py = 0; py < exported.height(); ++py)
            differing += std::memcmp(exported.constScanLine(py), expected.constScanLine(py),
                                     size_t(exported.bytesPerLine())) != 0;
        EXPECT_EQ(differing, 0) << "rows differ";
    }
}

TEST_F(ExportTest, AnEmptyUsedAreaWritesNothingAndAFlatLineIsUsed)
{
    const QString path = PathOf(QStringLiteral("used.png"));
    testsupport::ScopedMessageBoxAnswers noMessages;
    Export(3, true, kRed, CDrawView::kExportPngColor, path);
    EXPECT_FALSE(QFile::exists(path));

    // A horizontal line has no height; the used area is the line grown by 20 units.
    m_doc.GetObjects().AddReadObject(new CDrawRect(Rect(400, 500, 1000, 500), kShapeLine));
    Export(3, true, kRed, CDrawView::kExportPngColor, path);
    // 600 + 2 * 20 = 640 units across and 0 + 2 * 20 = 40 down, halved to pixels.
    EXPECT_EQ(QImage(path).size(), QSize(320, 20));
}

// The export drew only what met a fixed square of 10000 units, so a wide sheet lost its right part.
TEST_F(ExportTest, ASheetOfSeveralPagesIsExportedWhole)
{
    m_doc.m_pagesAcross = 3;
    m_doc.m_sizeDoc = Size(3 * 4200, 2970);
    m_view.SetDrawingSize(m_doc.m_sizeDoc);
    // Lies wholly beyond 10000 units. Its top edge has its middle at (11300, 1000), which is the
    // pixel (5650, 500) read below.
    AddBox(Rect(11000, 1000, 11600, 1400));
    const QImage image = ExportedImage(1, false);
    ASSERT_EQ(image.size(), QSize(6300, 1485));
    EXPECT_EQ(image.pixel(5650, 500), qRgb(0, 0, 0));
}

TEST_F(ExportTest, ABitmapTooLargeToMakeShowsBothMessagesAndWritesNothing)
{
    m_doc.m_pagesAcross = 9;
    m_doc.m_pagesDown = 9;
    m_doc.m_sizeDoc = Size(9 * 2970, 9 * 2100);
    m_view.SetDrawingSize(m_doc.m_sizeDoc);
    // At five times the scale of zoom 100, the sheet of 26730 by 18900 units comes to 66825 by
    // 47250 pixels.
    m_view.ZoomTo(500);
    const QString path = PathOf(QStringLiteral("huge.png"));
    testsupport::ScopedMessageBoxAnswers answers({MessageResult::Ok, MessageResult::Ok});
    Export(1, false, 0, CDrawView::kExportPngColor, path);
    // A fatal check, because the next lines index both messages; their order matters too, the
    // failed bitmap before the failed save.
    ASSERT_EQ(answers.Shown().size(), 2u);
    EXPECT_EQ(answers.Shown()[0].text, Translated("ids_export_image_init_failed"));
    EXPECT_EQ(answers.Shown()[1].text, Translated("ids_export_image_save_failed"));
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(ExportTest, AFileThatCannotBeWrittenIsReported)
{
    const QString readOnly = PathOf(QStringLiteral("read-only"));
    ASSERT_TRUE(QDir().mkdir(readOnly));
    // A directory without write permission can be entered and listed, but no file can be created
    // in it.
    ASSERT_TRUE(QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ExeOwner));
    const QString aFile = PathOf(QStringLiteral("a-file"));
    // The temporary QFile creates an empty file and closes it at once. A path below a plain file
    // cannot be created, whoever runs the test.
    ASSERT_TRUE(QFile(aFile).open(QIODevice::WriteOnly));
    QStringList targets = {aFile + QStringLiteral("/a.png"), aFile + QStringLiteral("/a.bmp")};
    // Permissions do not hold the superuser back.
    if (geteuid() != 0)
        targets << readOnly + QStringLiteral("/a.png") << readOnly + QStringLiteral("/a.bmp");
    for (const QString& target : targets) {
        SCOPED_TRACE(target.toStdString());
        testsupport::ScopedMessageBoxAnswers answers({MessageResult::Ok});
        // The entry follows the extension, so both the PNG and the BMP writer meet the failure.
        Export(1, false, 0, target.endsWith(QLatin1String(".png")) ? CDrawView::kExportPngColor : CDrawView::kExportBmpMono,
               target);
        ASSERT_EQ(answers.Shown().size(), 1u);
        EXPECT_EQ(answers.Shown()[0].text, Translated("ids_export_image_save_failed"));
        EXPECT_FALSE(QFile::exists(target));
    }
    // Entries in a directory cannot be deleted without write permission on it, so the owner gets
    // it back before m_dir cleans up.
    QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// The metafile holds the whole drawing in document units, labels whatever the show flags say, and the
// frame and title block only for the first area; another reader takes it.
TEST_F(ExportTest, TheMetafileIsTheWholeDrawingAndReadsBack)
{
    const viewtest::ScopedLibrary library;
    const QString guid = m_doc.GetRepository().AddPartFromLibrary(QStringLiteral("Passive\\Resistor.npd"));
    // Placed far to the right of the 2970-unit sheet, so its labels appear only if the metafile is
    // not cut off at the sheet.
    viewtest::InsertSymbol(m_doc, guid, {11000, 1000}, QStringLiteral("R7"), QStringLiteral("4k7"));
    // The value 4k7 is expected in the output although this flag is off.
    m_doc.m_bShowValues = false;
    m_doc.m_summary.m_title = QStringLiteral("Amplifier");
    for (const int type : {0, 3}) {
        SCOPED_TRACE(type);
        const QString path = PathOf(QStringLiteral("drawing.emf"));
        // The name typed below has no extension and becomes drawing.emf in both rounds, so the
        // first round's file has to go.
        QFile::remove(path);
        Export(type, true, kRed, CDrawView::kExportEmf, PathOf(QStringLiteral("drawing")));
        const QByteArray bytes = ReadBytes(path);
        ASSERT_FALSE(bytes.isEmpty());
        ASSERT_FALSE(emfreading::Records(bytes).empty());
        EXPECT_EQ(emfreading::Records(bytes).front().type, uint32_t(EmfDc::kHeader));
        const QString svg = emfreading::ToSvg(bytes);
        EXPECT_TRUE(svg.contains(QStringLiteral("R7")));
        EXPECT_TRUE(svg.contains(QStringLiteral("4k7")));
        // The title stands for the title block: it must be there for type 0 and absent for type 3.
        EXPECT_EQ(svg.contains(QStringLiteral("Amplifier")), type == 0);
    }
    const QString aFile = PathOf(QStringLiteral("a-file"));
    ASSERT_TRUE(QFile(aFile).open(QIODevice::WriteOnly));
    testsupport::ScopedMessageBoxAnswers answers({MessageResult::Ok});
    Export(1, false, 0, CDrawView::kExportEmf, aFile + QStringLiteral("/a.emf"));
    ASSERT_EQ(answers.Shown().size(), 1u);
    EXPECT_EQ(answers.Shown()[0].text, Translated("ids_export_image_save_failed"));
}

// A border ticked before an area was clicked went back to the stored flag.
TEST_F(ExportTest, TheDialogKeepsItsChoicesAndStoresThemAtOk)
{
    // The stored values differ from what is chosen later (3 to 1, false to true, 0 to red), so
    // each check afterwards proves a change.
    GetEditorSettings().m_exportType = 3;
    GetEditorSettings().m_exportFrame = false;
    GetEditorSettings().m_exportColor = 0;
    QColor shown;
    const testsupport::ScopedSeamAnswer colours(seam::colorDialog, [](ColorRef& color) {
        color = kRed;
        return true;
    });
    const testsupport::ScopedSeamAnswer dialogs(seam::modalDialog, [&](QDialog& dialog) {
        auto* exportDialog = dynamic_cast<KDlgExport*>(&dialog);
        EXPECT_TRUE(exportDialog);
        // ASSERT macros need a function returning void, so the lambda guards the pointer itself
        // and rejects the dialog.
        if (!exportDialog)
            return int(QDialog::Rejected);
        EXPECT_TRUE(exportDialog->GetAreaButton(3)->isChecked());
        EXPECT_FALSE(exportDialog->GetBorderBox()->isChecked());
        // The order is the point: the border is ticked first, and the area click after it must
        // leave the tick alone.
        exportDialog->GetBorderBox()->click();
        exportDialog->GetAreaButton(1)->click();
        exportDialog->GetColorButton()->click();
        // The preview is captured while the dialog still exists and checked after the export
        // returns.
        shown = exportDialog->GetCanvas()->grab().toImage().pixelColor(2, 2);
        return int(QDialog::Accepted);
    });
    // Cancelled in the file dialog: the choices are stored all the same.
    const testsupport::ScopedSeamAnswer files(seam::fileDialog, [](const FileDialogRequest&) { return QString(); });
    m_view.OnFileExport();
    EXPECT_EQ(shown, QColor(Qt::red));
    EXPECT_EQ(GetEditorSettings().m_exportType, 1);
    EXPECT_TRUE(GetEditorSettings().m_exportFrame);
    EXPECT_EQ(GetEditorSettings().m_exportColor, kRed);
    // Reads the settings store itself, beyond the values in memory. A missing key would give 0,
    // which none of the three expected values is.
    QSettings store = SettingsStore();
    EXPECT_EQ(store.value(QStringLiteral("Export/ExportType")).toInt(), 1);
    EXPECT_EQ(store.value(QStringLiteral("Export/ExportFrame")).toInt(), 1);
    EXPECT_EQ(store.value(QStringLiteral("Export/ExportColor")).toInt(), int(kRed));
}

} // namespace
