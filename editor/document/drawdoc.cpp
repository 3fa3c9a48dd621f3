/*
 * Turns one sheet into text and back, and bases opening, saving and undo on that text.
 * StoreToStorage and LoadFromStorage go through the same sections in the same order: page
 * settings, summary, fonts, layer count, repository, objects; files use them directly, undo
 * snapshots through CUndo. The label index, the spatial index and the attachment holders depend on
 * the object list, so emptying the document clears them along with it. Once a text is read, the
 * page size is worked out from the restored settings and the views are told.
 */
#include "drawdoc.h"

#include "common/KLogger.h"
#include "common/KTranslator.h"
#include "common/RecordLines.h"
#include "common/StringStorage.h"
#include "common/TextFile.h"
#include "common/ValueText.h"
#include "editor/document/CElem.h"
#include "editor/document/CText.h"
#include "editor/document/drawobj.h"
#include "editor/document/drawpoly.h"
#include "editor/document/EditorSettings.h"
#include "editor/document/IDrawView.h"
#include "editor/document/LabelIndex.h"
#include "platform/framework/PrinterPage.h"
#include "platform/framework/StatusTextSeam.h"
#include "platform/framework/MessageBox.h"
#include "platform/framework/WaitCursor.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QLocale>

#include <algorithm>
#include <typeinfo>

namespace {

// ReadFileVersion tests this much of the first line and takes the number from what follows, so
// headers of different versions share it.
const QString kHeaderPrefix = QStringLiteral("Norvanta SXE version");
// Carries its own line end, so it is written without Line().
const QString kHeader = QStringLiteral("Norvanta SXE version 4.0\n");
const QString kLandscape = QStringLiteral("LANDSCAPE");
const QString kPortrait = QStringLiteral("PORTRAIT");
const QString kLayerTrailer = QStringLiteral("standard");
constexpr int kMaxDateLength = 200;
constexpr int kBoundsMargin = 20;

// Hands the text on in large pieces: an undo snapshot then holds a few hundred strings rather than
// one per line, which makes taking and reading it back on a big drawing much cheaper. The record lines
// go straight into the chunk (IStringDocWrite's buffer): every change writes the whole drawing so. A
// chunk reuses the target's spare memory where it has some (the snapshot undo let go), which spares
// the system a fresh page for every few lines.
class ChunkedWriter final : public IStringDocWrite {
public:
    // The first chunk must be in place before any write, because the base class writes straight
    // into it.
    explicit ChunkedWriter(IStringDocWrite& target) : m_target(target) { Renew(); }
    // The last, partly filled chunk reaches the target here, so the target must outlive this
    // writer and is complete only after the writer is gone.
    ~ChunkedWriter() override { Flush(); }
    ChunkedWriter(const ChunkedWriter&) = delete;
    ChunkedWriter& operator=(const ChunkedWriter&) = delete;

    void Write(const QString& text) override
    {
        // A large piece (a picture's Base64 text) goes on as it is: a snapshot then shares it with the
        // description instead of holding a copy.
        if (text.size() >= kChunkSize) {
            // Text already buffered was written earlier and must reach the target ahead of the
            // large piece.
            Flush();
            m_target.Write(text);
            return;
        }
        WritePiece(text);
    }
    void Flush()
    {
        // The base class moves its end pointer as it writes; the distance from the chunk's start
        // is the number of characters in use.
        const qsizetype used = BufferEnd() - m_data;
        if (used == 0)
            return;
        // Cuts off the unwritten tail, whose characters were never initialised.
        m_chunk.truncate(used);
        m_target.Write(m_chunk);
        // The target may now share the old chunk's memory, so writing continues in another one.
        Renew();
    }

protected:
    // After the flush the whole chunk is free, so a piece of exactly 32768 characters still fits
    // and a longer one goes directly to the target, in order.
    void WriteOverflow(QStringView text) override
    {
        Flush();
        if (text.size() > kChunkSize)
            m_target.Write(text.toString());
        else
            WritePiece(text);
    }
    // False means that even an empty chunk could not hold the count; nothing is flushed then.
    bool MakeRoom(qsizetype count) override
    {
        if (count > kChunkSize)
            return false;
        Flush();
        return true;
    }

private:
    // In UTF-16 units: 32768 characters, or 64 KB a chunk.
    static constexpr qsizetype kChunkSize = 1 << 15;

    void Renew()
    {
        m_chunk = m_target.TakeSpare(kChunkSize);
        // A spare of any other length is passed over, since the buffer is announced with exactly
        // kChunkSize characters.
        if (m_chunk.size() != kChunkSize)
            m_chunk = QString(kChunkSize, Qt::Uninitialized);
        // The non-const data() detaches a string that is still shared, so the pointer is to memory
        // of this chunk alone. It holds until m_chunk is replaced.
        m_data = reinterpret_cast<char16_t*>(m_chunk.data());
        SetBuffer(m_data, kChunkSize);
    }

    IStringDocWrite& m_target;
    QString m_chunk;
    char16_t* m_data = nullptr;
};

QString Line(const QString& value)
{
    return value + QLatin1Char('\n');
}

// The text behind the key needs a place for one argument, the path.
void ShowError(const char* formatKey, const QString& path)
{
    ShowMessageBox(KTranslator::FillFormat(Translated(formatKey), QDir::toNativeSeparators(path)),
                   MessageButtons::Ok, MessageIcon::Error);
}

// Read-only as the file's owner sees it, or not writable by us.
bool IsWritableFile(const QFileInfo& info)
{
    return info.isFile() && info.isWritable() && info.permissions().testFlag(QFileDevice::WriteOwner);
}

QString ComparablePath(const QString& path)
{
    const QFileInfo info(path);
    // Resolves links and relative parts but is empty for a file that does not exist; the cleaned
    // absolute path then stands in, so a new file can be compared too.
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

// Copies the file over the target; the older target is replaced only once the copy is complete.
bool CopyReplacing(const QString& source, const QString& target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    while (!in.atEnd()) {
        const QByteArray block = in.read(1 << 20);
        // An empty block before the end of the file means that reading failed. Like a short write,
        // it abandons the copy and leaves the older target in place.
        if (block.isEmpty() || out.write(block) != block.size()) {
            out.cancelWriting();
            return false;
        }
    }
    // Until this succeeds the data stands in a temporary file; a full disk may show up only here.
    return out.commit();
}

} // namespace

CDrawDoc::CDrawDoc() : CUndo(kUndoLevels)
{
    m_objects.SetDocument(this);
}

CDrawDoc::~CDrawDoc()
{
    // The list holds plain pointers, so the objects have to be deleted while the list, the indexes
    // and the repository still exist.
    CDrawDoc::DeleteContents();
}

bool CDrawDoc::OnNewDocument()
{
    m_fileVersion = kCurrentFileVersion;
    // When the base refuses, the summary, settings and contents of the document are still
    // untouched.
    if (!Document::OnNewDocument())
        return false;
    m_summary.m_date = QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat).left(kMaxDateLength);
    m_summary.m_author = ReadAuthorSetting();
    m_rasterStep = ReadRasterStepSetting();
    m_bShowTypes = true;
    m_bShowValues = true;
    DeleteContents();
    UpdatePageSetup();
    m_fonts.Init();
    return true;
}

bool CDrawDoc::OnOpenDocument(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return false;
    // The version picks the route: 3.0 and 4.0 are read, anything above 4.0 is refused as too new,
    // 0.0 may be an empty drawing, and any other number, such as 2.0 or 3.5, is refused as too
    // old.
    const double version = ReadFileVersion(path);
    bool result = false;
    bool loaded = false;
    if (version == 3.0 || version == kCurrentFileVersion) {
        KCommonStorageUnicodeFileRead reader;
        if (!reader.Init(path)) {
            ShowError("ids_opening_failed", path);
            return false;
        }
        // Objects can ask GetFileVersion while they are read; the value goes back to 4.0 at the
        // end of this method.
        m_fileVersion = version;
        seam::statusText(Translated("ids_opening_doc") + QLatin1Char(' ') + QDir::toNativeSeparators(path));
        result = LoadFromStorage(reader, version == kCurrentFileVersion);
        loaded = true;
        // LoadFromStorage reports damage by this count, not by its result, so a partly read
        // drawing still opens. The flag makes a save over the same file ask first and keeps
        // autosave away from it.
        if (result && m_unreadRecords > 0) {
            m_damagedOriginal = true;
            // The count first: the path is never read as a format.
            ShowMessageBox(KTranslator::FillFormat(KTranslator::FillFormat(Translated("ids_opening_damaged"),
                                                                           m_unreadRecords),
                                                   QDir::toNativeSeparators(path)),
                           MessageButtons::Ok, MessageIcon::Warning);
        }
    } else if (version > kCurrentFileVersion) {
        ShowMessageBox(Translated("ids_opening_future_version"), MessageButtons::Ok, MessageIcon::Warning);
        return false;
    } else if (version != 0.0) {
        ShowMessageBox(KTranslator::FillFormat(Translated("ids_opening_old_version"), QDir::toNativeSeparators(path)),
                       MessageButtons::Ok, MessageIcon::Warning);
        return false;
    } else {
        // An empty first line is a drawing only when nothing else is in the file: anything more is
        // refused rather than later saved over.
        if (!HoldsOnlyBlankLines(path))
            return false;
        result = OnNewDocument();
    }
    // LoadFromStorage measured every object already.
    if (!loaded)
        RecalcAllExtents();
    // Reading changed the orientation and page counts, so the printer settings, drawing size and
    // views have to follow.
    UpdatePageSetup();
    m_fileVersion = kCurrentFileVersion;
    return result;
}

bool CDrawDoc::HoldsOnlyBlankLines(const QString& path)
{
    KCommonStorageUnicodeFileRead reader;
    if (!reader.Init(path)) {
        ShowError("ids_opening_failed", path);
        return false;
    }
    QString line;
    while (reader.ReadLine(line)) {
        // Lines of spaces or tabs count as blank; the first line with anything else ends the
        // search.
        if (!line.trimmed().isEmpty()) {
            ShowError("ids_opening_not_a_drawing", path);
            return false;
        }
    }
    return true;
}

bool CDrawDoc::OnSaveDocument(const QString& path)
{
    if (m_damagedOriginal && IsSamePath(path)) {
        const MessageResult answer =
            ShowMessageBox(KTranslator::FillFormat(Translated("ids_saving_over_damaged"), QDir::toNativeSeparators(path)),
                           MessageButtons::YesNo, MessageIcon::Warning);
        if (answer != MessageResult::Yes)
            return false;
    }
    // Only a file that was there before can be said to be left as it was.
    const bool replacing = QFileInfo(path).isFile();
    KCommonStorageUnicodeFileWrite writer;
    if (!writer.Init(path)) {
        ReportSaveFailure(path, replacing, writer.GetErrorString());
        return false;
    }
    // The chunked writer inside has handed over its last piece when this returns, so Finish sees
    // the whole text. Write errors come to light in Finish, not here.
    StoreToStorage(writer);
    if (!writer.Finish()) {
        ReportSaveFailure(path, replacing, writer.GetErrorString());
        return false;
    }
    // Reached only when the file is complete, so a failed save leaves the drawing modified. The
    // success also lets the next autosave failure be reported again.
    SetModifiedFlag(false);
    m_autoSaveFailureReported = false;
    m_damagedOriginal = false;
    return true;
}

void CDrawDoc::ReportSaveFailure(const QString& path, bool replacing, const QString& reason)
{
    // The timer would otherwise bring up the same message again and again. A save the user asked
    // for skips this test and reports each failure.
    if (m_inAutoSave) {
        if (m_autoSaveFailureReported)
            return;
        m_autoSaveFailureReported = true;
    }
    QString text = KTranslator::FillFormat(Translated(replacing ? "ids_saving_failed" : "ids_saving_failed_new"),
                                           QDir::toNativeSeparators(path));
    if (!reason.isEmpty())
        text += QLatin1Char('\n') + reason;
    ShowMessageBox(text, MessageButtons::Ok, MessageIcon::Error);
}

void CDrawDoc::DeleteContents()
{
    // The index and both holder collections refer to the objects, so they are emptied before any
    // object is deleted.
    m_spatialIndex.Clear();
    m_attachmentHolders.clear();
    m_attachmentHolderSet.clear();
    // Sorted rather than hashed: no allocation per object, which a 100k-object undo felt.
    std::vector<CDrawObj*> owned(m_objects.begin(), m_objects.end());
    // The list is emptied before the deletions, so it never holds a pointer to a deleted object.
    m_objects.clear();
    std::sort(owned.begin(), owned.end());
    // std::unique drops only neighbouring repeats, hence the sort: places A, B, A become A, A, B
    // and then A, B, and A is deleted once.
    owned.erase(std::unique(owned.begin(), owned.end()), owned.end());
    for (CDrawObj* object : owned)
        delete object;
    DropLabelIndex();
    m_repository.Clear();
    Document::DeleteContents();
}

// True lets the caller go on, for instance with closing; false stops it. No goes on without
// saving, and after Yes the outcome of the save decides.
bool CDrawDoc::SaveModified()
{
    if (!IsModified())
        return true;
    QString name = QFileInfo(GetPathName()).fileName();
    if (GetPathName().isEmpty())
        name = GetTitle();
    if (name.isEmpty())
        name = UntitledName();
    const MessageResult answer = ShowMessageBox(KTranslator::FillFormat(Translated("ids_ask_to_save"), name),
                                                MessageButtons::YesNoCancel, MessageIcon::Question);
    switch (answer) {
    case MessageResult::Cancel: return false;
    case MessageResult::Yes: return DoFileSave();
    default: return true;
    }
}

int CDrawDoc::LowerLayerCountAsWritten() const
{
    // A symbol writes its labels inside its own record and the reader puts them right behind it, so the
    // count is taken in written order: labels count with their symbol, wherever they stand.
    int count = 0;
    // The stored count may exceed the list, so the loop stops at whichever is smaller.
    const qsizetype lower = std::min<qsizetype>(m_lowerLayerCount, m_objects.size());
    for (qsizetype i = 0; i < lower; ++i) {
        const CDrawObj* object = m_objects[i];
        // A symbol counts as itself and its two labels, and the labels' own places count nothing.
        // A wire, a symbol, its two labels and a free text in the lower layer give 1 + 3 + 0 + 0 +
        // 1 = 5; with one label standing in the upper layer the result is still 5.
        if (object->m_kind == kKindSymbol)
            count += 3;
        else if (object->m_kind != kKindText || !IsLabelKind(object->GetTextKind()))
            count += 1;
    }
    return count;
}

// LoadFromStorage takes these lines by position, without names, so a line added, removed or moved
// here needs the same change there.
bool CDrawDoc::StoreToStorage(IStringDocWrite& target)
{
    const WaitCursor wait;
    ChunkedWriter writer(target);
    writer.Write(kHeader);
    writer.Write(Line(Color2String(m_paperColor)));
    writer.Write(Line(Int2String(m_pagesAcross)));
    writer.Write(Line(Int2String(m_pagesDown)));
    writer.Write(Line(m_bLandscape ? kLandscape : kPortrait));
    writer.Write(Line(Quad2String(m_rectMargins)));
    writer.Write(Line(Int2String(m_zoomView)));
    writer.Write(Line(Bool2String(m_bPrintTitleBlock)));
    writer.Write(Line(Bool2String(m_bPrintFrame)));
    writer.Write(Line(Int2String(m_rasterStep)));
    writer.Write(Line(Bool2String(m_bShowTypes)));
    writer.Write(Line(Bool2String(m_bShowValues)));
    writer.Write(m_summary.ToString());
    writer.Write(m_fonts.ToString());
    writer.Write(Line(Int2String(LowerLayerCountAsWritten())));
    writer.Write(Line(kLayerTrailer));
    m_repository.WriteAll(writer);
    // Comes after the repository, so that on reading the descriptions are there before the objects
    // that refer to them.
    m_objects.WriteObjects(writer);
    return true;
}

// Expects an emptied document. Numbers from the text are brought into range instead of rejected,
// and the result is true even for damaged text; m_unreadRecords tells how much was lost.
bool CDrawDoc::LoadFromStorage(IStringDocRead& reader, bool is40)
{
    // Counts the lines, for the log of what could not be read.
    RecordSource source(reader);
    NextLine(source);  // the header: the version was settled before reading
    m_paperColor = String2Color(NextLine(source));
    // A count of 0 becomes 1 and 50 becomes 9, so the page size is never multiplied by nothing or
    // by a huge number.
    m_pagesAcross = std::clamp(String2Int(NextLine(source)), 1, kMaxPages);
    m_pagesDown = std::clamp(String2Int(NextLine(source)), 1, kMaxPages);
    // Any text other than the portrait word counts as landscape.
    m_bLandscape = NextLine(source) != kPortrait;
    const Rect margins = String2Quad(NextLine(source));
    m_rectMargins = Rect(std::clamp(margins.left, -kMaxMargin, kMaxMargin),
                         std::clamp(margins.top, -kMaxMargin, kMaxMargin),
                         std::clamp(margins.right, -kMaxMargin, kMaxMargin),
                         std::clamp(margins.bottom, -kMaxMargin, kMaxMargin));
    m_zoomView = std::clamp(String2Int(NextLine(source)), kMinZoom, kMaxZoom);
    m_bPrintTitleBlock = String2Bool(NextLine(source));
    m_bPrintFrame = String2Bool(NextLine(source));
    m_rasterStep = std::max(1, String2Int(NextLine(source)));
    m_bShowTypes = String2Bool(NextLine(source));
    m_bShowValues = String2Bool(NextLine(source));
    m_summary.FromTokens(source);
    m_fonts.FromTokens(source, is40);
    m_fonts.SetupFonts();
    // Only a 4.0 text has these two lines; in a 3.0 text the next line already belongs to the
    // repository.
    if (is40) {
        m_lowerLayerCount = String2Int(NextLine(source));
        NextLine(source);  // "standard", not examined
    }
    // A text that ends right behind the document section is a drawing without objects; one cut inside
    // that section or inside the repository section is not whole.
    const bool sectionCutShort = source.AtEnd();
    // Tells a text that simply stops here, with no line of the repository read, from one that
    // breaks off inside that section.
    const qint64 linesBefore = source.LineNumber();
    const Repository::SectionRead section = m_repository.ReadSection(source, is40);
    // Assigned, not added, so the count of an earlier reading is gone. With 2 descriptions
    // dropped, a section cut short and 3 objects unread the sum is 2 + 1 + 3 = 6.
    m_unreadRecords = section.dropped;
    if (sectionCutShort || (!section.whole && source.LineNumber() > linesBefore)) {
        ++m_unreadRecords;
        NV_LOG(KLogger::kWarning, QStringLiteral("the text ended at line %1 before the objects").arg(source.LineNumber()));
    }
    m_objects.SetDocument(this);
    m_unreadRecords += m_objects.ReadObjects(source, this);
    DropLabelIndex();
    // The limit is known only now that the objects are in the list: a negative count becomes 0,
    // and one beyond the end puts every object in the lower layer.
    m_lowerLayerCount = std::clamp(m_lowerLayerCount, 0, int(m_objects.size()));
    RecalcExtentsAfterReading();
    return true;
}

double CDrawDoc::ReadFileVersion(const QString& path)
{
    CTextFileRead file(path);
    QString line;
    file.ReadLine(line);
    // A file that yields no first line ends here as well; OnOpenDocument then opens it again and
    // reports it if it cannot be read.
    if (line.isEmpty())
        return 0.0;
    // Skips the prefix and one separator, leaving "4.0" for example. The minimum keeps the start
    // inside the line when the header ends right after the prefix.
    if (line.startsWith(kHeaderPrefix))
        return String2Double(QStringView(line).mid(std::min(line.size(), kHeaderPrefix.size() + 1)));
    return 2.0;
}

void CDrawDoc::SetChanged(const QString& description)
{
    // A recorded change may have renamed labels or changed pen widths behind the document's back.
    DropLabelIndex();
    // The spatial index answers from stored geometry, so after an edit it must not rely on what it
    // knew before.
    m_spatialIndex.InvalidateAll();
    SetModifiedFlag(true);
    if (GetEditorSettings().m_useUndo)
        CheckPoint(description);
    else
        ClearSnapshots();
}

void CDrawDoc::OnSnapshotLoading()
{
    // The selected objects are about to be deleted, so the views must let go of their pointers
    // before that happens.
    UpdateAllViews(nullptr, IDrawView::kHintEmptySelection, nullptr);
}

void CDrawDoc::OnSnapshotLoaded()
{
    // Set even when undo returns to the state last saved, since snapshots are not compared with
    // the file.
    SetModifiedFlag(true);
    // Done before the repaint, so the views draw with the restored page size.
    UpdatePageSetup();
    UpdateAllViews(nullptr, IDrawView::kHintAll, nullptr);
}

void CDrawDoc::OnAutoSave()
{
    // A drawing without a path is skipped, as saving it would need a question to the user.
    if (!IsModified() || GetPathName().isEmpty() || m_damagedOriginal)
        return;
    const QString path = GetPathName();
    if (!IsWritableFile(QFileInfo(path)))
        return;
    if (GetEditorSettings().m_autoSaveBak) {
        const QString backup = path + QStringLiteral(".bak");
        // The file on disk still holds the previous save, and that is what the backup keeps. A
        // failed copy is logged and does not hold up the save.
        if (!CopyReplacing(path, backup))
            NV_LOG(KLogger::kWarning, QStringLiteral("backup copy failed: ") + backup);
    }
    // While set, ReportSaveFailure shows no more than one message for a run of failures.
    m_inAutoSave = true;
    OnSaveDocument(path);
    m_inAutoSave = false;
}

bool CDrawDoc::IsSamePath(const QString& path) const
{
    // Two drawings that have never been saved both have empty paths and must not count as the same
    // file.
    if (path.isEmpty() || GetPathName().isEmpty())
        return false;
    return ComparablePath(path) == ComparablePath(GetPathName());
}

void CDrawDoc::UpdatePageSize()
{
    Size page = kDefaultPageSize;
    if (IPrinterPageProvider* provider = GetPrinterPageProvider()) {
        const std::optional<Size> mm = provider->GetPageSizeMm();
        // A size of zero or less from the printer is ignored and the default page stays.
        // Millimetres become tenths: 297 gives 2970.
        if (mm && mm->cx > 0 && mm->cy > 0)
            page = Size(SaturatedProduct(mm->cx, 10), SaturatedProduct(mm->cy, 10));
    }
    // Three default pages across give 3 x 2920 = 8760. The saturated product stops at the limit of
    // the type instead of overflowing.
    m_sizeDoc = Size(m_pagesAcross > 1 ? SaturatedProduct(page.cx, m_pagesAcross) : page.cx,
                     m_pagesDown > 1 ? SaturatedProduct(page.cy, m_pagesDown) : page.cy);
    for (View* view : GetViews()) {
        if (auto* drawView = dynamic_cast<IDrawView*>(view))
            drawView->SetDrawingSize(m_sizeDoc);
    }
}

void CDrawDoc::UpdatePageSetup()
{
    // The orientation goes first, because UpdatePageSize then asks the same provider for the page
    // size.
    if (IPrinterPageProvider* provider = GetPrinterPageProvider())
        provider->SetLandscape(m_bLandscape);
    UpdatePageSize();
}

void CDrawDoc::OnPrinterChanged()
{
    UpdatePageSize();
    // One page's shape, before the pages across and down stretch it.
    const Size page(m_pagesAcross > 1 ? m_sizeDoc.cx / m_pagesAcross : m_sizeDoc.cx,
                    m_pagesDown > 1 ? m_sizeDoc.cy / m_pagesDown : m_sizeDoc.cy);
    // Two upright pages of 2100 x 2970 side by side measure 4200 x 2970, yet one page is 2100
    // wide, so the drawing stays portrait. A square page counts as portrait too.
    m_bLandscape = page.cy < page.cx;
}

void CDrawDoc::GetPages(int& across, int& down) const
{
    across = m_pagesAcross;
    down = m_pagesDown;
}

int CDrawDoc::GetZoomView() const
{
    // SetZoomView stores its value unchecked, so the range is tested here on the way out.
    if (m_zoomView >= kMinZoom && m_zoomView <= kMaxZoom)
        return m_zoomView;
    NV_LOG(KLogger::kWarning, QStringLiteral("view zoom out of range: %1").arg(m_zoomView));
    return 100;
}

const Font& CDrawDoc::GetFont(int kind, int turns) const
{
    return m_fonts.GetFont(kind, turns);
}

EFont CDrawDoc::GetEfont(int kind) const
{
    return m_fonts.GetEfont(kind);
}

bool CDrawDoc::HasSymbols() const
{
    return std::any_of(m_objects.begin(), m_objects.end(),
                       [](const CDrawObj* object) { return object->m_kind == kKindSymbol; });
}

bool CDrawDoc::DrawsNothing(const CDrawObj& object) const
{
    if (object.m_kind == kKindText) {
        const auto* text = dynamic_cast<const CText*>(&object);
        if (!text || !text->IsVisible() || text->m_text.isEmpty())
            return true;
        const int kind = text->GetTextKind();
        // The two show flags hide type and value labels; texts of other kinds are not affected by
        // them.
        return (kind == kTextKindTypeLabel && !m_bShowTypes) || (kind == kTextKindValueLabel && !m_bShowValues);
    }
    const ObjProps& props = object.m_props;
    if (object.m_kind == kKindBox)
        return !props.m_lineOn && !props.m_fillOn && !props.m_hatchOn && object.m_text.isEmpty();
    if (object.m_kind == kKindPoly) {
        const auto* poly = dynamic_cast<const CDrawPoly*>(&object);
        // Filling and hatching count for a polygon alone; another poly shape without its line
        // draws nothing, even with a fill set.
        const bool filled = object.m_shape == kShapePolygon && (props.m_fillOn || props.m_hatchOn);
        return !poly || poly->GetPointsCount() < 2 || (!props.m_lineOn && !filled);
    }
    // Kinds not handled above, symbols among them, count as drawing something.
    return false;
}

Rect CDrawDoc::GetObjectsBounds() const
{
    // Without it the union would start from an empty rectangle and pull the point (0, 0) into the
    // bounds.
    bool any = false;
    Rect bounds;
    for (const CDrawObj* object : m_objects) {
        if (DrawsNothing(*object))
            continue;
        // Symbols of the built-in kinds draw beyond their box.
        const auto* symbol = object->m_kind == kKindSymbol ? dynamic_cast<const CElem*>(object) : nullptr;
        // Normalising puts swapped corners in order, which the union relies on.
        const Rect box = (symbol ? symbol->GetDrawnExtent() : object->GetPosition()).Normalized();
        bounds = any ? Rect::BoundsUnion(bounds, box) : box;
        any = true;
    }
    if (!any)
        return Rect();
    // Boxes (100, 100, 200, 150) and (300, 50, 400, 120) unite to (100, 50, 400, 150), and the
    // margin makes that (80, 30, 420, 170).
    return Rect(SaturatedSum(bounds.left, -kBoundsMargin), SaturatedSum(bounds.top, -kBoundsMargin),
                SaturatedSum(bounds.right, kBoundsMargin), SaturatedSum(bounds.bottom, kBoundsMargin));
}

void CDrawDoc::RecalcExtentsAfterReading()
{
    for (CDrawObj* object : m_objects) {
        // typeid matches CElem itself and not classes derived from it, so symbols with their own
        // RecalcExtent are still measured.
        if (object->m_kind == kKindText || typeid(*object) == typeid(CElem))
            continue;
        object->RecalcExtent();
    }
}

void CDrawDoc::RecalcAllExtents()
{
    // A symbol measures its labels; those standing right behind it (as read) are not measured twice.
    CDrawObj* lastSymbol = nullptr;
    for (CDrawObj* object : m_objects) {
        // For a symbol, its two labels and a wire, the labels are passed over and lastSymbol stays
        // set between them, so the second is recognised too. A label standing elsewhere in the
        // list is measured again.
        if (lastSymbol && object->m_kind == kKindText &&
            (object == lastSymbol->GetTypeLabel() || object == lastSymbol->GetValueLabel()))
            continue;
        object->RecalcExtent();
        // Any object that is not one of those labels ends the run, and a new symbol starts the
        // next.
        lastSymbol = object->m_kind == kKindSymbol ? object : nullptr;
    }
}
