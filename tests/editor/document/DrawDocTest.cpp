#include "editor/document/drawdoc.h"

#include "common/KTranslator.h"
#include "common/StringStorage.h"
#include "editor/document/CText.h"
#include "editor/document/drawobj.h"
#include "editor/document/drawpoly.h"
#include "editor/document/EditorSettings.h"
#include "editor/document/IDrawView.h"
#include "platform/framework/PrinterPage.h"
#include "editor/document/drawrect.h"
#include "platform/framework/SettingsStore.h"
#include "tests/editor/document/TestLanguage.h"
#include "tests/support/TestSupport.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace {

using testsupport::ReadBytes;
using testsupport::WriteBytes;

// An object that counts its deletions and extent updates.
class TestObject : public CDrawObj {
public:
    // The counter and the list belong to the test and must outlive the object, since the
    // destructor still writes through the counter. Null for either simply turns that recording
    // off.
    explicit TestObject(Rect position, int kind = kKindBox, int* deletions = nullptr,
                        std::vector<int>* recalcs = nullptr, int id = 0)
        : CDrawObj(position), m_deletions(deletions), m_recalcs(recalcs), m_id(id)
    {
        // The base constructor is given only the position, so the kind is set afterwards.
        m_kind = kind;
    }
    ~TestObject() override
    {
        if (m_deletions)
            ++*m_deletions;
    }
    // Pushes the id instead of counting, so a test can check the order of the calls as well as
    // their number.
    void RecalcExtent() override
    {
        if (m_recalcs)
            m_recalcs->push_back(m_id);
    }

private:
    int* m_deletions;
    std::vector<int>* m_recalcs;
    int m_id;
};

// A sheet view that records what the document tells it, with the paper colour at that moment.
class RecordingView : public View, public IDrawView {
public:
    void OnUpdate(View*, int hint, ObjectBase*) override
    {
        // The cast is unchecked, so this view may only be attached to a CDrawDoc. Reading the
        // colour during the call shows whether a hint came before or after a snapshot was loaded.
        const auto* doc = static_cast<const CDrawDoc*>(GetDocument());
        m_hints.push_back({hint, doc->m_paperColor});
    }
    void SetDrawingSize(Size size) override { m_sizes.push_back(size); }
    void RemoveFromSelection(CDrawObj*) override {}
    // Both conversions return the point unchanged, so client and document coordinates are the same
    // in these tests.
    Point DocToClient(Point point) const override { return point; }
    Point ClientToDoc(Point point) const override { return point; }

    std::vector<std::pair<int, ColorRef>> m_hints;
    std::vector<Size> m_sizes;
};

// Installs itself as the program's printer provider for as long as it lives and puts the previous
// one back at the end. Nested instances must therefore be destroyed in reverse order of creation.
class FakePrinter : public IPrinterPageProvider {
public:
    explicit FakePrinter(std::optional<Size> pageMm) : m_pageMm(pageMm) { m_previous = SetPrinterPageProvider(this); }
    ~FakePrinter() override { SetPrinterPageProvider(m_previous); }
    // A copy would run the destructor a second time and reinstall the old provider while the first
    // instance is still in use.
    FakePrinter(const FakePrinter&) = delete;
    FakePrinter& operator=(const FakePrinter&) = delete;

    std::optional<Size> GetPageSizeMm() override { return m_pageMm; }
    void SetLandscape(bool landscape) override { m_orientations.push_back(landscape); }

    std::optional<Size> m_pageMm;
    // Holds one entry per call in call order, so a repeated or missing call shows up as well as a
    // wrong value.
    std::vector<bool> m_orientations;

private:
    IPrinterPageProvider* m_previous = nullptr;
};

// Restores the program-wide settings a test changes.
class ScopedEditorSettings {
public:
    // Copies the whole settings object, so a test may change any field without naming it here.
    // Create the guard before the first change, or the changed value is what gets restored.
    ScopedEditorSettings() : m_saved(GetEditorSettings()) {}
    ~ScopedEditorSettings() { GetEditorSettings() = m_saved; }
    ScopedEditorSettings(const ScopedEditorSettings&) = delete;
    ScopedEditorSettings& operator=(const ScopedEditorSettings&) = delete;

private:
    EditorSettings m_saved;
};

// Returns the text the document would be stored as. Two documents with equal text count as equal
// here, but state left out of the text, such as the print scale, has to be checked separately.
QString Store(CDrawDoc& doc)
{
    KStringStringWrite writer;
    doc.StoreToStorage(writer);
    return writer.GetString();
}

TEST(DrawDocTest, ANewDocumentTakesItsDefaultsAndTheStoredSettings)
{
    struct Row {
        const char* name;
        std::optional<int> rasterSetting;
        std::optional<QString> authorSetting;
        int raster;
        QString author;
    };
    const Row rows[] = {
        {"empty store", {}, {}, 20, ""},
        {"stored values", 35, "Ada Lovelace", 35, "Ada Lovelace"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Clears what earlier tests or rows stored, otherwise the empty-store row could pick up an
        // old author or raster step.
        testsupport::ClearSettings();
        QSettings store = SettingsStore();
        if (row.rasterSetting)
            store.setValue("Control/RastrSteps", *row.rasterSetting);
        if (row.authorSetting)
            store.setValue("NV/author", *row.authorSetting);
        // Writes the pending values out before the document reads the store.
        store.sync();

        CDrawDoc doc;
        // Starts from a modified document, so the check below proves that OnNewDocument clears the
        // flag.
        doc.SetModifiedFlag(true);
        ASSERT_TRUE(doc.OnNewDocument());
        EXPECT_FALSE(doc.IsModified());
        EXPECT_EQ(doc.m_paperColor, 0xF0FFFFu);
        EXPECT_TRUE(doc.m_bLandscape);
        EXPECT_EQ(doc.GetPrintZoom(), 100);
        EXPECT_EQ(doc.GetZoomView(), 100);
        // Starts with non-zero margins, so the comparison passes only if GetMargins really writes
        // the zeros.
        Rect margins(1, 1, 1, 1);
        doc.GetMargins(margins);
        EXPECT_EQ(margins, Rect());
        EXPECT_TRUE(doc.GetPrintFrame());
        EXPECT_TRUE(doc.GetPrintTitleBlock());
        EXPECT_EQ(doc.GetRasterStep(), row.raster);
        EXPECT_TRUE(doc.m_bShowTypes);
        EXPECT_TRUE(doc.m_bShowValues);
        EXPECT_EQ(doc.m_summary.m_author, row.author);
        EXPECT_EQ(doc.m_summary.m_date, QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat));
        EXPECT_TRUE(doc.m_summary.m_title.isEmpty());
        EXPECT_EQ(doc.m_lowerLayerCount, 0);
        int across = 0;
        int down = 0;
        doc.GetPages(across, down);
        EXPECT_EQ(across, 1);
        EXPECT_EQ(down, 1);
        EXPECT_EQ(doc.GetFileVersion(), 4.0);
        EXPECT_TRUE(doc.m_outputLines.isEmpty());
        EXPECT_TRUE(doc.GetObjects().empty());
        EXPECT_FALSE(doc.CanUndo());
        // The size is in tenths of a millimetre: a 200 mm printer page gives 2000 in the page size
        // test. Without a printer one page is 2920 by 2030.
        EXPECT_EQ(doc.GetDrawingSize(), Size(2920, 2030));
        EXPECT_EQ(doc.GetDrawingRect(), Rect(0, 0, 2920, 2030));
        for (int kind = 0; kind < KFontCollection::kCount; ++kind)
            EXPECT_EQ(doc.GetEfont(kind), KFontCollection::GetBuiltInFont(kind)) << kind;
    }
    testsupport::ClearSettings();
}

// The drawing is one page times the pages across and down. A 200 by 287 mm page is 2000 by 2870
// units, so three across give 6000 by 2870. A printer page with a zero side is ignored in favour
// of the built-in 2920 by 2030, which two pages down turn into 2920 by 4060.
TEST(DrawDocTest, PageSizeFollowsThePrinterAndThePages)
{
    struct Row {
        const char* name;
        std::optional<Size> printerMm;  // no printer when unset
        int across;
        int down;
        Size size;
    };
    const Row rows[] = {
        {"no printer", {}, 1, 1, {2920, 2030}},
        {"no printer, two across", {}, 2, 1, {5840, 2030}},
        {"no printer, two by three", {}, 2, 3, {5840, 6090}},
        {"printer page", Size(200, 287), 1, 1, {2000, 2870}},
        {"printer page, three across", Size(200, 287), 3, 1, {6000, 2870}},
        {"printer without a page", Size(0, 287), 1, 2, {2920, 4060}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Stays empty for rows without a printer, so no provider is installed by the row.
        // Otherwise the provider is removed at the end of each pass, before the next row starts.
        std::optional<FakePrinter> printer;
        if (row.printerMm)
            printer.emplace(*row.printerMm);
        CDrawDoc doc;
        RecordingView view;
        doc.AddView(&view);
        doc.m_pagesAcross = row.across;
        doc.m_pagesDown = row.down;
        // Portrait is set even for the rows without a printer, and their size stays 2920 by 2030:
        // the flag does not swap the sides of the built-in page.
        doc.m_bLandscape = false;
        doc.UpdatePageSetup();
        EXPECT_EQ(doc.GetDrawingSize(), row.size);
        // Comparing the whole list also proves that the view is told exactly once.
        EXPECT_EQ(view.m_sizes, std::vector<Size>{row.size});
        if (printer) {
            EXPECT_EQ(printer->m_orientations, std::vector<bool>{false});
        }
    }
}

// Orientation is taken from a single page and is landscape only when that page is wider than high,
// so a square page counts as portrait. Without a printer the built-in 2920 by 2030 page makes it
// landscape.
TEST(DrawDocTest, PrinterChangeTakesTheOrientationOfOnePage)
{
    struct Row {
        const char* name;
        std::optional<Size> printerMm;
        int across;
        Size size;
        bool landscape;
    };
    const Row rows[] = {
        // Three portrait pages side by side are wider than high, yet the page is portrait.
        {"portrait page, three across", Size(200, 287), 3, {6000, 2870}, false},
        {"landscape page", Size(297, 210), 1, {2970, 2100}, true},
        {"square page", Size(200, 200), 1, {2000, 2000}, false},
        {"no printer", {}, 1, {2920, 2030}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::optional<FakePrinter> printer;
        if (row.printerMm)
            printer.emplace(*row.printerMm);
        CDrawDoc doc;
        doc.m_pagesAcross = row.across;
        // Starts with the opposite orientation, so the row passes only if the call sets the flag.
        doc.m_bLandscape = !row.landscape;
        doc.OnPrinterChanged();
        EXPECT_EQ(doc.GetDrawingSize(), row.size);
        EXPECT_EQ(doc.m_bLandscape, row.landscape);
    }
}

TEST(DrawDocTest, UndoAndRedoAcrossTheLevelLimit)
{
    ScopedEditorSettings settings;
    GetEditorSettings().m_useUndo = true;
    CDrawDoc doc;
    // SetChanged records the state after the change, so the colour is set first. The sixth
    // snapshot pushes out the one with colour 1, which leaves 2 to 6.
    for (ColorRef colour = 1; colour <= 6; ++colour) {
        doc.m_paperColor = colour;
        doc.SetChanged("changed paper color");
    }
    // Five snapshots are kept: the state after the sixth change and four before it.
    for (ColorRef expected : {5u, 4u, 3u, 2u}) {
        ASSERT_TRUE(doc.CanUndo());
        // Cleared before each step to show that undo itself marks the document as modified. Redo
        // is checked the same way below.
        doc.SetModifiedFlag(false);
        doc.Undo();
        EXPECT_EQ(doc.m_paperColor, expected);
        EXPECT_TRUE(doc.IsModified());
    }
    EXPECT_FALSE(doc.CanUndo());
    // With nothing left to undo the call must leave the document as it is, not fail or load
    // something older.
    doc.Undo();
    EXPECT_EQ(doc.m_paperColor, 2u);

    for (ColorRef expected : {3u, 4u, 5u, 6u}) {
        ASSERT_TRUE(doc.CanRedo());
        doc.SetModifiedFlag(false);
        doc.Redo();
        EXPECT_EQ(doc.m_paperColor, expected);
        EXPECT_TRUE(doc.IsModified());
    }
    EXPECT_FALSE(doc.CanRedo());

    // Two steps back from colour 6 lead to 4, with 5 and 6 still available for redo. The change to
    // 77 must discard those two, and the undo after it returns to 4, the state the change was made
    // from.
    doc.Undo();
    doc.Undo();
    ASSERT_TRUE(doc.CanRedo());
    doc.m_paperColor = 77;
    doc.SetChanged("changed paper color");
    EXPECT_FALSE(doc.CanRedo());
    doc.Undo();
    EXPECT_EQ(doc.m_paperColor, 4u);
}

TEST(DrawDocTest, SnapshotsWrittenIntoTheMemoryOfDroppedOnesReadBackWhole)
{
    // Drawings of several chunks that shrink and grow, so a new snapshot fills chunks an older, longer or
    // shorter one left behind.
    ScopedEditorSettings settings;
    GetEditorSettings().m_useUndo = true;
    CDrawDoc doc;
    std::vector<QString> texts;
    // Eight drawings are more than the undo history holds, so the later snapshots are written
    // after older ones have been dropped.
    for (const int count : {3000, 1000, 5000, 200, 4000, 2500, 6000, 100}) {
        // Deletes the previous boxes first; without this the counts would add up instead of
        // shrinking and growing.
        doc.DeleteContents();
        // The coordinates depend on both the index and the count, so text left over from another
        // snapshot would not match. The document takes ownership of the boxes.
        for (int i = 0; i < count; ++i)
            doc.GetObjects().push_back(new CDrawRect(Rect(i, 7 * count, i + 10 * count, 10), kShapeRectangle));
        doc.SetChanged("replaced the boxes");
        texts.push_back(Store(doc));
    }
    // The last text is the current state, so the first undo must give the one before it. With
    // eight texts, back = 2 picks index 6, the drawing of 6000 boxes, and back = 3 the one of
    // 2500.
    for (size_t back = 2; back <= 1 + size_t(CDrawDoc::kUndoLevels); ++back) {
        ASSERT_TRUE(doc.CanUndo());
        doc.Undo();
        EXPECT_EQ(Store(doc), texts[texts.size() - back]) << back;
    }
}

TEST(DrawDocTest, UndoRestoresTheDocumentSectionAndThePage)
{
    ScopedEditorSettings settings;
    GetEditorSettings().m_useUndo = true;
    CDrawDoc doc;
    // Brings the drawing size in line with the page count before the first snapshot, so there is a
    // known size to return to.
    doc.UpdatePageSize();
    doc.m_summary.m_title = "before";
    doc.SetChanged("changed the summary");
    doc.m_pagesAcross = 2;
    doc.m_summary.m_title = "after";
    doc.m_zoomPrint = 200;
    // The drawing size is derived from the page counts and does not follow a change to
    // m_pagesAcross by itself.
    doc.UpdatePageSize();
    doc.SetChanged("changed the pages");
    ASSERT_EQ(doc.GetDrawingSize(), Size(5840, 2030));

    // Undo has to work out the drawing size again after loading the page count: one page across
    // gives 2920, two give 5840.
    doc.Undo();
    EXPECT_EQ(doc.m_summary.m_title, "before");
    EXPECT_EQ(doc.m_pagesAcross, 1);
    EXPECT_EQ(doc.GetDrawingSize(), Size(2920, 2030));
    // The print scale is no part of the text.
    EXPECT_EQ(doc.m_zoomPrint, 200);
    doc.Redo();
    EXPECT_EQ(doc.m_summary.m_title, "after");
    EXPECT_EQ(doc.GetDrawingSize(), Size(5840, 2030));
}

// A selection refers to objects that loading a snapshot replaces, so views must let go of it while
// the old state is still in place. The recorded colours prove the order: the first hint sees the
// old colour, the second the new one.
TEST(DrawDocTest, ViewsDropTheirSelectionBeforeASnapshotIsLoaded)
{
    ScopedEditorSettings settings;
    GetEditorSettings().m_useUndo = true;
    CDrawDoc doc;
    RecordingView first;
    RecordingView second;
    doc.AddView(&first);
    doc.AddView(&second);
    doc.m_paperColor = 1;
    doc.SetChanged("changed paper color");
    doc.m_paperColor = 2;
    doc.SetChanged("changed paper color");

    doc.Undo();
    // The list is compared in full, so it also shows that the two SetChanged calls before the undo
    // sent no hints to the views.
    const std::vector<std::pair<int, ColorRef>> undone{{IDrawView::kHintEmptySelection, 2}, {IDrawView::kHintAll, 1}};
    EXPECT_EQ(first.m_hints, undone);
    EXPECT_EQ(second.m_hints, undone);

    first.m_hints.clear();
    doc.Redo();
    EXPECT_EQ(first.m_hints, (std::vector<std::pair<int, ColorRef>>{{IDrawView::kHintEmptySelection, 1}, {IDrawView::kHintAll, 2}}));

    // Refused operations tell nobody.
    first.m_hints.clear();
    doc.Redo();
    EXPECT_TRUE(first.m_hints.empty());
}

// A change made with undo off is not recorded, so older snapshots would no longer lead up to the
// current state. They are dropped in both directions, while the document is still marked as
// modified.
TEST(DrawDocTest, AChangeWithUndoOffDropsEverySnapshot)
{
    ScopedEditorSettings settings;
    GetEditorSettings().m_useUndo = true;
    CDrawDoc doc;
    for (ColorRef colour = 1; colour <= 3; ++colour) {
        doc.m_paperColor = colour;
        doc.SetChanged("changed paper color");
    }
    // One step back from colour 3 leaves 1 to undo to and 3 to redo to, so both directions have
    // something to lose.
    doc.Undo();
    ASSERT_TRUE(doc.CanUndo());
    ASSERT_TRUE(doc.CanRedo());

    GetEditorSettings().m_useUndo = false;
    doc.SetModifiedFlag(false);
    doc.m_paperColor = 9;
    doc.SetChanged("changed paper color");
    EXPECT_TRUE(doc.IsModified());
    EXPECT_FALSE(doc.CanUndo());
    EXPECT_FALSE(doc.CanRedo());

    // Recording again starts over: the first recorded change cannot be undone.
    GetEditorSettings().m_useUndo = true;
    // The first snapshot after a restart is only the base that later changes can return to.
    doc.SetChanged("changed paper color");
    EXPECT_FALSE(doc.CanUndo());
}

// The return value tells the caller whether it may go on. Yes saves and goes on, No goes on
// without saving, and Cancel stops. Only a save clears the modified flag, so it stays set after
// No.
TEST(DrawDocTest, SaveModifiedAsksWithTheDocumentName)
{
    struct Row {
        const char* name;
        MessageResult answer;
        bool result;
        bool saved;
    };
    const Row rows[] = {
        {"yes", MessageResult::Yes, true, true},
        {"no", MessageResult::No, true, false},
        {"cancel", MessageResult::Cancel, false, false},
    };
    // The message is compared word for word, so the language has to be fixed for the test.
    const ScopedTestLanguage language;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath("pump.sxe");
        CDrawDoc doc;
        doc.SetPathName(path);
        doc.SetModifiedFlag(true);
        testsupport::ScopedMessageBoxAnswers answers({row.answer});
        EXPECT_EQ(doc.SaveModified(), row.result);
        ASSERT_EQ(answers.Shown().size(), 1u);
        // The question shows the file name without its folder.
        EXPECT_EQ(answers.Shown()[0].text, "Save changes to pump.sxe?");
        EXPECT_EQ(answers.Shown()[0].buttons, MessageButtons::YesNoCancel);
        EXPECT_EQ(QFile::exists(path), row.saved);
        EXPECT_EQ(doc.IsModified(), !row.saved);
    }
}

TEST(DrawDocTest, SaveModifiedNamesUnsavedDocumentsByTitle)
{
    const ScopedTestLanguage language;
    CDrawDoc doc;
    {
        // No answer is prepared because an unmodified document must not ask at all.
        testsupport::ScopedMessageBoxAnswers answers;
        EXPECT_TRUE(doc.SaveModified()) << "not modified: no question";
    }
    doc.SetModifiedFlag(true);
    doc.SetTitle("Sheet 2");
    {
        testsupport::ScopedMessageBoxAnswers answers({MessageResult::No});
        EXPECT_TRUE(doc.SaveModified());
        EXPECT_EQ(answers.Shown().at(0).text, "Save changes to Sheet 2?");
    }
    // Without a path the title is used, and with an empty title the general name for untitled
    // documents, so the question never shows a blank name.
    doc.SetTitle(QString());
    {
        testsupport::ScopedMessageBoxAnswers answers({MessageResult::No});
        EXPECT_TRUE(doc.SaveModified());
        EXPECT_EQ(answers.Shown().at(0).text, "Save changes to " + Document::UntitledName() + "?");
    }
}

TEST(DrawDocTest, AFailedSaveKeepsTheOldFileAndTheModifiedFlag)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Root may write anywhere, so the failures are made by the file system's shape: a folder that is a
    // file, and a name too long for the temporary file written beside it.
    WriteBytes(dir.filePath("blocker"), "a file");
    // The name is 246 + 4 = 250 characters long. That fits the usual limit of 255 for a file name,
    // but leaves too little room for the longer name of a temporary file.
    const QString longName = dir.filePath(QString(246, 'n') + ".sxe");
    WriteBytes(longName, "old drawing");
    // The message gives the system's reason, and says the file was left as it was only where there
    // was one: it once claimed so for a file that never existed, and gave no reason.
    struct Row {
        const char* name;
        QString path;
        QString oldFile;  // what must stay as it was
        const char* message;
    };
    // In the first row the file to protect is the blocker itself, because the drawing's path runs
    // through it and can never exist. In the second row it is the drawing that is already there.
    const Row rows[] = {
        {"folder is a file", dir.filePath("blocker/drawing.sxe"), dir.filePath("blocker"), "Cannot create %1."},
        {"no room for the temporary file", longName, longName, "Cannot save %1."},
    };
    const ScopedTestLanguage language;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QByteArray before = ReadBytes(row.oldFile);
        CDrawDoc doc;
        doc.SetModifiedFlag(true);
        testsupport::ScopedMessageBoxAnswers answers({MessageResult::Ok});
        EXPECT_FALSE(doc.OnSaveDocument(row.path));
        EXPECT_TRUE(doc.IsModified());
        EXPECT_EQ(ReadBytes(row.oldFile), before);
        ASSERT_EQ(answers.Shown().size(), 1u);
        const QStringList lines = answers.Shown()[0].text.split('\n');
        // Stops here if the reason is missing, since the checks below index both lines.
        ASSERT_EQ(lines.size(), 2);
        EXPECT_EQ(lines[0], QString::fromLatin1(row.message).arg(QDir::toNativeSeparators(row.path)));
        EXPECT_FALSE(lines[1].trimmed().isEmpty()) << "the reason";
    }
    // The two files are the blocker and the long-named drawing made at the start; a third would be
    // a leftover of a failed save.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2) << "no temporary file left behind";
}

// Automatic saving only replaces a file that already exists and can be written. It must not pick a
// path for a new drawing, bring back a file that has gone, or overwrite a read-only one.
TEST(DrawDocTest, AutoSaveSavesOnlyAModifiedDrawingWithAWritableFile)
{
    struct Row {
        const char* name;
        bool modified;
        bool hasPath;
        bool fileExists;
        bool readOnly;
        bool backup;
        bool saved;
    };
    const Row rows[] = {
        {"not modified", false, true, true, false, true, false},
        {"never saved", true, false, false, false, true, false},
        {"file gone", true, true, false, false, true, false},
        {"read-only file", true, true, true, true, true, false},
        {"writable, with backup", true, true, true, false, true, true},
        {"writable, without backup", true, true, true, false, false, true},
    };
    ScopedEditorSettings settings;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath("auto.sxe");
        const QString backupPath = path + ".bak";
        // The drawing and its backup start with different contents, so it can be told whether each
        // was replaced, and by what.
        if (row.fileExists) {
            WriteBytes(path, "last saved");
            WriteBytes(backupPath, "older backup");
            if (row.readOnly)
                QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        }
        GetEditorSettings().m_autoSaveBak = row.backup;
        CDrawDoc doc;
        if (row.hasPath)
            doc.SetPathName(path);
        doc.SetModifiedFlag(row.modified);
        doc.OnAutoSave();
        // The flag may be cleared only by a real save; a skipped one must leave the drawing marked
        // as modified.
        EXPECT_EQ(doc.IsModified(), row.modified && !row.saved);
        if (row.saved) {
            EXPECT_EQ(ReadBytes(path), Store(doc).toUtf8());
            // The backup receives the contents the file had before this save. With backups off, an
            // existing backup is left alone and not deleted.
            EXPECT_EQ(ReadBytes(backupPath), row.backup ? "last saved" : "older backup");
        } else {
            EXPECT_EQ(QFile::exists(path), row.fileExists);
            if (row.fileExists) {
                EXPECT_EQ(ReadBytes(path), "last saved");
                EXPECT_EQ(ReadBytes(backupPath), "older backup");
            }
        }
        EXPECT_EQ(doc.GetPathName(), row.hasPath ? path : QString());
    }
}

// Automatic saving runs again and again, so a lasting failure must not bring up a message each
// time. Three attempts give one message, and an explicit save still reports its own failure.
TEST(DrawDocTest, AFailingAutoSaveIsReportedOnce)
{
    ScopedEditorSettings settings;
    GetEditorSettings().m_autoSaveBak = true;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The file exists and is writable, but no temporary file fits beside it.
    const QString path = dir.filePath(QString(246, 'n') + ".sxe");
    WriteBytes(path, "last saved");
    CDrawDoc doc;
    doc.SetPathName(path);
    doc.SetModifiedFlag(true);
    {
        testsupport::ScopedMessageBoxAnswers answers({MessageResult::Ok});
        doc.OnAutoSave();
        doc.OnAutoSave();
        doc.OnAutoSave();
        EXPECT_EQ(answers.Shown().size(), 1u);
    }
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(ReadBytes(path), "last saved");
    // The backup is written before the save is tried, so it exists although the save failed. Its
    // name has 254 characters and still fits where the temporary file does not.
    EXPECT_EQ(ReadBytes(path + ".bak"), "last saved");
    {
        // The user's own save is always answered.
        testsupport::ScopedMessageBoxAnswers answers({MessageResult::Ok});
        EXPECT_FALSE(doc.OnSaveDocument(path));
        EXPECT_EQ(answers.Shown().size(), 1u);
    }
}

TEST(DrawDocTest, SamePathComparesFilesNotSpellings)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("same.sxe");
    WriteBytes(path, "");
    ASSERT_TRUE(QFile::link(path, dir.filePath("link.sxe")));
    // The folder must exist, because a path through "sub/.." can only be followed on disk if "sub"
    // is there.
    QDir().mkpath(dir.filePath("sub"));
    CDrawDoc doc;
    EXPECT_FALSE(doc.IsSamePath(path)) << "a document without a path";
    doc.SetPathName(path);
    EXPECT_TRUE(doc.IsSamePath(path));
    EXPECT_TRUE(doc.IsSamePath(dir.path() + "/sub/../same.sxe"));
    EXPECT_TRUE(doc.IsSamePath(dir.filePath("link.sxe")));
    EXPECT_FALSE(doc.IsSamePath(dir.filePath("other.sxe")));
    // An empty path matches nothing, just as a document without a path matches no file.
    EXPECT_FALSE(doc.IsSamePath(QString()));

    CDrawDoc unsaved;
    // This file is never created, so there is nothing on disk to resolve. The two spellings must
    // be matched by cleaning up the path text alone.
    unsaved.SetPathName(dir.filePath("new.sxe"));
    EXPECT_TRUE(unsaved.IsSamePath(dir.path() + "/./sub/../new.sxe"));
}

// The valid range is 10 to 1000 with both ends included. A value outside it is replaced by 100
// when read, not moved to the nearest end: 1001 gives 100, not 1000.
TEST(DrawDocTest, ZoomOutsideTheRangeReadsAsHundredWithAWarning)
{
    struct Row {
        int stored;
        int read;
    };
    const Row rows[] = {{10, 10}, {1000, 1000}, {250, 250}, {9, 100}, {1001, 100}, {0, 100}, {-50, 100}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.stored);
        CDrawDoc doc;
        doc.SetZoomView(row.stored);
        // Capturing starts after the value is set, so the entries counted come from the read
        // alone.
        testsupport::ScopedLogCapture log(KLogger::kWarning);
        EXPECT_EQ(doc.GetZoomView(), row.read);
        EXPECT_EQ(log.Entries().size(), row.stored == row.read ? 0u : 1u);
        // Reading does not correct the stored value.
        EXPECT_EQ(doc.m_zoomView, row.stored);
    }
}

// The bounds enclose all the boxes, with 20 units added on each side. The box and line row joins
// to (100, 100, 900, 500) and grows to (80, 80, 920, 520). Lines and points have no width or
// height, so a union that skips empty rectangles would lose them. An empty document gives an empty
// rectangle without the margin.
TEST(DrawDocTest, ObjectsBoundsCountLinesByTheirCoordinates)
{
    struct Row {
        const char* name;
        std::vector<Rect> boxes;
        Rect bounds;
    };
    const Row rows[] = {
        {"no objects", {}, Rect()},
        {"one box", {Rect(100, 200, 300, 400)}, Rect(80, 180, 320, 420)},
        {"an inverted box", {Rect(300, 400, 100, 200)}, Rect(80, 180, 320, 420)},
        {"box and a horizontal line beyond it", {Rect(100, 100, 200, 200), Rect(150, 500, 900, 500)},
         Rect(80, 80, 920, 520)},
        {"a vertical wire alone", {Rect(50, 10, 50, -90)}, Rect(30, -110, 70, 30)},
        {"a point", {Rect(5, 5, 5, 5)}, Rect(-15, -15, 25, 25)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CDrawDoc doc;
        for (const Rect& box : row.boxes)
            doc.GetObjects().push_back(new TestObject(box));
        EXPECT_EQ(doc.GetObjectsBounds(), row.bounds);
    }
}

// Two hidden labels far away once stretched the used area from (-20,380,1020,620) to
// (-5020,-5020,9020,9020): what draws nothing adds nothing.
TEST(DrawDocTest, TheUsedAreaLeavesOutWhatDrawsNothing)
{
    // The first box alone gives the expected area: (0, 400, 1000, 600) plus 20 on each side. The
    // four objects after it lie far outside, so counting any of them would change the result
    // visibly.
    CDrawDoc doc;
    doc.GetObjects().push_back(new CDrawRect(Rect(0, 400, 1000, 600), kShapeRectangle));
    auto* hidden = new CText(Rect(-5000, -5000, -4990, -4990), "R1", kTextKindTypeLabel, 0, nullptr, 0);
    hidden->SetVisible(false);
    doc.GetObjects().push_back(hidden);
    // This label is switched on but has no text, so visibility alone is not enough to count.
    auto* empty = new CText(Rect(9000, 9000, 8990, 8990), "", kTextKindValueLabel, 0, nullptr, 0);
    empty->SetVisible(true);
    doc.GetObjects().push_back(empty);
    auto* nothingOn = new CDrawRect(Rect(20000, 0, 20100, 100), kShapeEllipse);
    nothingOn->m_props.m_lineOn = false;
    doc.GetObjects().push_back(nothingOn);
    // A single point gives no segment to draw.
    auto* onePoint = new CDrawPoly(Rect());
    onePoint->AddPoint({-30000, 0});
    doc.GetObjects().push_back(onePoint);
    EXPECT_EQ(doc.GetObjectsBounds(), Rect(-20, 380, 1020, 620));

    // A shown label counts, and hides with its kind's switch.
    auto* shown = new CText(Rect(2000, 500, 2100, 540), "10k", kTextKindValueLabel, 0, nullptr, 0);
    // The label reaches to 2100, which moves the right edge to 2120. Its height, 500 to 540, lies
    // inside the box, so the other edges stay.
    shown->SetVisible(true);
    doc.GetObjects().push_back(shown);
    EXPECT_EQ(doc.GetObjectsBounds(), Rect(-20, 380, 2120, 620));
    doc.m_bShowValues = false;
    EXPECT_EQ(doc.GetObjectsBounds(), Rect(-20, 380, 1020, 620));
}

TEST(DrawDocTest, SymbolsAndExtentsAreFoundInTheList)
{
    CDrawDoc doc;
    std::vector<int> recalcs;
    EXPECT_FALSE(doc.HasSymbols());
    doc.GetObjects().push_back(new TestObject(Rect(), kKindBox, nullptr, &recalcs, 1));
    doc.GetObjects().push_back(new TestObject(Rect(), kKindText, nullptr, &recalcs, 2));
    EXPECT_FALSE(doc.HasSymbols());
    doc.GetObjects().push_back(new TestObject(Rect(), kKindSymbol, nullptr, &recalcs, 3));
    EXPECT_TRUE(doc.HasSymbols());
    doc.RecalcAllExtents();
    // The ids show that each object is updated once, in list order.
    EXPECT_EQ(recalcs, (std::vector<int>{1, 2, 3}));
}

TEST(DrawDocTest, DeleteContentsDeletesEachObjectOnce)
{
    // Declared outside the block, so it is still there when the document's destructor deletes the
    // last object.
    int deletions = 0;
    {
        CDrawDoc doc;
        auto* twice = new TestObject(Rect(), kKindBox, &deletions);
        doc.GetObjects().push_back(twice);
        doc.GetObjects().push_back(new TestObject(Rect(), kKindBox, &deletions));
        // The same pointer is in the list twice. Deleting entry by entry would free it a second
        // time, so the expected count is 2 for three entries.
        doc.GetObjects().push_back(twice);
        doc.m_lowerLayerCount = 2;
        doc.DeleteContents();
        EXPECT_EQ(deletions, 2);
        EXPECT_TRUE(doc.GetObjects().empty());
        EXPECT_EQ(doc.m_lowerLayerCount, 2) << "kept for the text read next";
        doc.GetObjects().push_back(new TestObject(Rect(), kKindBox, &deletions));
    }
    EXPECT_EQ(deletions, 3) << "the document deletes what it holds";
}

// The count refers to objects in the list, so after loading it must lie between 0 and their
// number. With three objects a stored 4 reads as 3 and a stored -1 as 0.
TEST(DrawDocTest, LowerLayerCountReadsUpToTheNumberOfObjects)
{
    struct Row {
        int stored;
        int read;
    };
    const Row rows[] = {{0, 0}, {2, 2}, {3, 3}, {4, 3}, {-1, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.stored);
        CDrawDoc source;
        for (int i = 0; i < 3; ++i)
            source.GetObjects().push_back(new CDrawRect(Rect(0, 0, 10 * i, 10), kShapeRectangle));
        source.m_lowerLayerCount = row.stored;
        const QString text = Store(source);
        CDrawDoc doc;
        KStringStringRead reader(text);
        ASSERT_TRUE(doc.LoadFromStorage(reader, true));
        EXPECT_EQ(doc.GetObjects().size(), 3u);
        EXPECT_EQ(doc.m_lowerLayerCount, row.read);
    }
}

} // namespace
