/*
 * Builds, finds, reorders and removes the objects of a drawing, which live in one list, m_objects.
 * Its first m_lowerLayerCount entries are the lower layer and the rest the upper one, and list
 * order is drawing order, so whatever changes the list must keep that count in step. The insert
 * methods make a symbol, hang its labels on it and pass all three to Add as separate entries;
 * Remove takes them out together. Hit tests and painting get candidates from m_spatialIndex and
 * then ask the objects themselves. New label numbers come from a scan of the list, or from an
 * index while a LabelNumberingBatch lives. The rest serves commands, wire attachments and
 * snapping.
 */
#include "editor/document/drawdoc.h"

#include "common/AdvancedAssert.h"
#include "common/KLogger.h"
#include "common/KPartDescription.h"
#include "common/KTranslator.h"
#include "common/LibraryPath.h"
#include "common/StringStorage.h"
#include "common/ValueText.h"
#include "editor/document/CElem.h"
#include "editor/document/CSpoj.h"
#include "editor/document/CText.h"
#include "editor/document/DocumentCommandSeam.h"
#include "editor/document/EditorCommands.h"
#include "editor/document/EditorSettings.h"
#include "editor/document/IDrawView.h"
#include "editor/document/KFreeText.h"
#include "editor/document/KHradlo.h"
#include "editor/document/KIObvod.h"
#include "editor/document/KImage.h"
#include "editor/document/KImageDescription.h"
#include "editor/document/KJunction.h"
#include "editor/document/KTrafo.h"
#include "editor/document/LabelIndex.h"
#include "editor/document/NetIndex.h"
#include "editor/document/SelectedSymbol.h"
#include "editor/document/drawobj.h"
#include "editor/document/drawrect.h"
#include "platform/framework/MessageBox.h"
#include "platform/gdi/DeviceContext.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QTemporaryDir>

#include <algorithm>
#include <optional>
#include <utility>

namespace {

// Where the labels of a new library symbol stand, from the middle of the symbol's right edge.
constexpr Size kTypeLabelOffset{25, -20};
// Added to the type label's box to place the value label. With the type label 20 above the anchor,
// the value label lands 20 below it, so the pair straddles the middle line.
constexpr int kValueLabelDown = 40;
// A gate is made on its point grown by this much, its labels beside the right edge of that.
constexpr int kGateGrowth = 100;
// A transformer's labels, from its point.
constexpr Size kTrafoTypeLabelOffset{75, -20};
constexpr Size kTrafoValueLabelOffset{75, 40};
// An IC's labels stand in the middle of its body.
constexpr Size kIcTypeLabelOffset{0, -20};

// Accepts the two real layers. kAnyLayer is a search value, not a place an object can be moved to,
// so SetLayer turns it down.
bool IsLayerNumber(int layer)
{
    return layer == CDrawDoc::kLowerLayer || layer == CDrawDoc::kUpperLayer;
}

// A label number as text; 64 bits, so a saturated number from a damaged file cannot overflow.
QString LabelText(const QString& prefix, qint64 number)
{
    return prefix + QString::number(number);
}

// Whether a handle square DrawTracker draws, reaching that far about its handle, meets the area.
bool HandlesMeet(const CDrawObj& object, const Rect& area, int32_t reach)
{
    // Handle numbers run from 1 to the count inclusive, not from 0.
    const int count = object.GetHandleCount();
    for (int i = 1; i <= count; ++i) {
        if (!object.IsHandleShown(i))
            continue;
        const Point p = object.GetHandle(i);
        // The far edges get one more than the reach: a reach of 3 about x = 10 spans 7 to 14, so
        // the square covers the handle's own unit and three on either side. The sums saturate
        // because a handle may lie near the ends of the 32-bit range.
        const Rect square(SaturatedSum(p.x, -reach), SaturatedSum(p.y, -reach), SaturatedSum(p.x, reach + 1),
                          SaturatedSum(p.y, reach + 1));
        if (square.Intersects(area))
            return true;
    }
    return false;
}

// Collects the views that implement IDrawView and skips the others. The pointers are borrowed from
// the document's view list.
std::vector<IDrawView*> DrawViews(const Document& doc)
{
    std::vector<IDrawView*> views;
    for (View* view : doc.GetViews()) {
        if (auto* drawView = dynamic_cast<IDrawView*>(view))
            views.push_back(drawView);
    }
    return views;
}

} // namespace

// Picks the way to build by insertKind first, then by the type of the selected library item. Gates
// and transformers need no selected symbol, which is why they branch off before the name is read.
// Returns null, with nothing added to the drawing, when the name is unsupported or the part cannot
// be loaded.
CDrawObj* CDrawDoc::InsertSymbol(int insertKind, const Rect& rect, int layer)
{
    if (insertKind == kInsertGate)
        return InsertGate(rect, layer);
    if (insertKind == kInsertTrafo)
        return InsertTrafo(rect, layer);
    const QString name = GetSelectedSymbol();
    if (!IsSupportedFile(name)) {
        NV_LOG(KLogger::kError, name);
        return nullptr;
    }
    if (GetItemType(name) == kItemIc)
        return InsertIC(rect, layer);
    // From here on the symbol refers to its part by this guid; the part's data stays in
    // m_repository.
    const QString guid = m_repository.AddPartFromLibrary(name);
    if (guid.isEmpty()) {
        NV_LOG(KLogger::kError, name);
        return nullptr;
    }
    const KPartDescription* part = m_repository.FindPart(guid);
    if (!part)
        return nullptr;

    const QString type = part->GetType();
    // A part without a value hides both of its labels, the type label too. The label objects are
    // still made, so the symbol is numbered like the others.
    const bool shown = !part->GetValue().isEmpty();
    auto* symbol = new CElem(rect, guid);
    const Point anchor(rect.right, rect.Center().y);
    const Rect typeBox = Rect(anchor, anchor).Translated(kTypeLabelOffset.cx, kTypeLabelOffset.cy);
    // The next number is one above the highest in use, not the first gap: with R1 and R7 in the
    // drawing the new label is R8. The sum is taken in 64 bits because the highest number may
    // already be the largest int.
    AddSymbolWithLabels(symbol, {typeBox, LabelText(type, qint64(HighestLabelNumber(type)) + 1)},
                        {typeBox.Translated(0, kValueLabelDown), part->GetValue()}, shown, layer);
    return symbol;
}

// Makes a gate with preset properties and an empty value label. Both labels are visible, unlike
// those of a library part without a value.
KHradlo* CDrawDoc::InsertGate(const Rect& rect, int layer)
{
    // Top grows upwards in value and bottom downwards, so a point at (500, 500) gives left 400,
    // top 600, right 600, bottom 400. Code that needs an ordered rectangle has to call
    // Normalized() on it.
    const Rect grown(rect.left - kGateGrowth, rect.top + kGateGrowth, rect.right + kGateGrowth,
                     rect.bottom - kGateGrowth);
    auto* gate = new KHradlo(grown);
    gate->m_style = 1;
    gate->m_serried = 1;
    gate->m_inputCountMinusOne = 1;
    gate->m_gateType = KHradlo::kNand;
    const QString prefix = gate->GetShortName();
    const Rect typeBox =
        Rect(grown.right, grown.top, grown.right, grown.bottom).Translated(kTypeLabelOffset.cx, kTypeLabelOffset.cy);
    AddSymbolWithLabels(gate, {typeBox, LabelText(prefix, qint64(HighestLabelNumber(prefix)) + 1)},
                        {typeBox.Translated(0, kValueLabelDown), QString()}, true, layer);
    return gate;
}

// Makes a transformer, numbered after the fixed prefix "Tr", so the first one in a drawing is Tr1.
// Its value label starts empty but visible.
KTrafo* CDrawDoc::InsertTrafo(const Rect& rect, int layer)
{
    auto* trafo = new KTrafo(rect);
    const QString prefix = QStringLiteral("Tr");
    const Rect typeBox = rect.Translated(kTrafoTypeLabelOffset.cx, kTrafoTypeLabelOffset.cy);
    AddSymbolWithLabels(trafo, {typeBox, LabelText(prefix, qint64(HighestLabelNumber(prefix)) + 1)},
                        {typeBox.Translated(kTrafoValueLabelOffset.cx, kTrafoValueLabelOffset.cy), QString()}, true,
                        layer);
    return trafo;
}

// Shared last step for library symbols, gates and transformers. The document's list takes over all
// three raw pointers, and Remove later deletes them together.
void CDrawDoc::AddSymbolWithLabels(CElem* symbol, const LabelPlace& type, const LabelPlace& value, bool shown,
                                   int layer)
{
    auto* typeLabel = new CText(type.box, type.text, kTextKindTypeLabel, 0, nullptr, 0);
    auto* valueLabel = new CText(value.box, value.text, kTextKindValueLabel, 0, nullptr, 0);
    for (CText* label : {typeLabel, valueLabel}) {
        label->SetVisible(shown);
        label->SetAlignment(CText::kAlignLeft);
    }
    // The labels must hang on the symbol before Add sees it, because Add reads the type label's
    // text from the symbol to keep a live label index up to date.
    symbol->SetTypeLabel(typeLabel);
    symbol->SetValueLabel(valueLabel);
    Add(symbol, layer);
    Add(typeLabel, layer);
    Add(valueLabel, layer);
    // The box first, so that the repaint the labels' measuring asks for covers the symbol.
    symbol->RecalcBounds();
    symbol->RecalcExtent();
}

// Reads an IC from its library file and adds it with centred labels. All steps that can fail come
// before the first label is made, so a null return leaves the drawing untouched.
KIObvod* CDrawDoc::InsertIC(const Rect& rect, int layer)
{
    // Stored names keep "\" whatever the system.
    const QString name = QString(GetSelectedSymbol()).replace(QLatin1Char('/'), QLatin1Char('\\'));
    const QString path = LibraryPathToFilePath(GetEditorSettings().m_npdLibrary, name);
    const QFileInfo info(path);
    KCommonStorageUnicodeFileRead file;
    // The order matters: the size limit is checked before the file is opened, and Init runs last,
    // once the path is known to name a regular file.
    if (path.isEmpty() || !info.isFile() || info.size() > KIObvod::kMaxFileBytes || !file.Init(path)) {
        NV_LOG(KLogger::kError, name);
        return nullptr;
    }
    std::unique_ptr<KIObvod> ic = KIObvod::FromTokens(file);
    if (!ic) {
        NV_LOG(KLogger::kError, name);
        return nullptr;
    }
    // The IC keeps the name relative to the library, with backslashes, rather than the path on
    // this machine.
    ic->SetPath(name);
    ic->MoveTo(rect);
    ic->AssignTurns(0);

    const QString prefix = ic->GetShortName();
    const Rect typeBox = rect.Translated(kIcTypeLabelOffset.cx, kIcTypeLabelOffset.cy);
    auto* typeLabel = new CText(typeBox, LabelText(prefix, qint64(HighestLabelNumber(prefix)) + 1),
                                kTextKindTypeLabel, 0, nullptr, 0);
    // The value label shows the file name without its last suffix, so a file "a.b.c" would show
    // "a.b".
    auto* valueLabel = new CText(typeBox.Translated(0, kValueLabelDown), info.completeBaseName(),
                                 kTextKindValueLabel, 0, nullptr, 0);
    for (CText* label : {typeLabel, valueLabel})
        label->SetAlignment(CText::kAlignCentre);
    ic->SetTypeLabel(typeLabel);
    ic->SetValueLabel(valueLabel);
    // Ownership passes to the document here. Until this point the unique_ptr would delete the IC
    // on an early return.
    KIObvod* added = ic.release();
    Add(added, layer);
    Add(typeLabel, layer);
    Add(valueLabel, layer);
    added->RecalcBounds();
    added->RecalcExtent();
    return added;
}

// Starts a shape with no size, both corners on the point. The document holds the object and the
// caller gets a borrowed pointer through which it can be given its size.
CDrawRect* CDrawDoc::AddRect(Point point, int layer, int shape)
{
    auto* shapeObject = new CDrawRect(Rect(point, point), shape);
    Add(shapeObject, layer);
    return shapeObject;
}

// Adds the text first and measures it afterwards, when Add has set its m_pDocument.
KFreeText* CDrawDoc::AddFreeText(const Rect& rect, int textKind, const QString& text, int layer)
{
    const EFont font = GetEfont(textKind);
    auto* freeText = new KFreeText(rect, text, textKind, 0, &font);
    Add(freeText, layer);
    freeText->RecalcExtent();
    return freeText;
}

KJunction* CDrawDoc::AddJunction(Point point, int layer)
{
    auto* junction = new KJunction(point);
    Add(junction, layer);
    return junction;
}

// The image data is held by m_repository as a description that several pictures may share, so
// ReleaseImageDescription has to be asked before it is dropped. Returns null and changes nothing
// in the list if no description can be made from the path.
KImage* CDrawDoc::InsertPicture(Point point, const QString& path, int layer)
{
    KImageDescription* description = m_repository.AddImageDescription(path);
    if (!description) {
        NV_LOG(KLogger::kError, QStringLiteral("no picture: ") + path);
        return nullptr;
    }
    auto* picture = new KImage(Rect(point, point), description);
    picture->InitSizeFromPicture();
    Add(picture, layer);
    SetChanged(QStringLiteral("inserted image"));
    return picture;
}

// Drops the image description unless another picture in the list still uses the same name. The
// picture itself is left out of the search, so the answer is the same whether or not it has been
// taken out of the list. It must still be alive, as its name is read here.
void CDrawDoc::ReleaseImageDescription(const CDrawObj* picture)
{
    const auto* image = dynamic_cast<const KImage*>(picture);
    if (!image) {
        NV_LOG_ERROR();
        return;
    }
    const QString& name = image->GetDescriptionName();
    const bool shownElsewhere = std::any_of(m_objects.begin(), m_objects.end(), [&](const CDrawObj* object) {
        const auto* other = object != picture && object->m_kind == kKindPicture ? dynamic_cast<const KImage*>(object)
                                                                                : nullptr;
        return other && other->GetDescriptionName() == name;
    });
    if (!shownElsewhere)
        m_repository.RemoveImageDescription(name);
}

// Puts the object at the end of its layer, where it is drawn on top of that layer's others. With 3
// lower objects out of 5, a new lower one goes in at index 3 and the count becomes 4. A layer
// other than kUpperLayer means the lower one. Marking the document as changed is left to the
// caller.
void CDrawDoc::Add(CDrawObj* object, int layer)
{
    if (!object)
        return;
    object->m_pDocument = this;
    if (layer == kUpperLayer) {
        m_objects.push_back(object);
    } else {
        // The count is used as an insert position below, and one outside the list would make that
        // position invalid, so it is logged and clamped first.
        if (m_lowerLayerCount < 0 || size_t(m_lowerLayerCount) > m_objects.size()) {
            NV_LOG(KLogger::kError, QStringLiteral("lower layer count %1").arg(m_lowerLayerCount));
            m_lowerLayerCount = std::clamp(m_lowerLayerCount, 0, int(m_objects.size()));
        }
        m_objects.insert(m_objects.begin() + m_lowerLayerCount, object);
        ++m_lowerLayerCount;
    }
    // Keeps an index built earlier in a batch valid, so that the next symbol of the same batch
    // sees this number as taken.
    if (m_labelIndex && object->m_kind == kKindSymbol) {
        if (const CText* label = object->GetTypeLabel())
            m_labelIndex->Add(label->GetText());
    }
}

// Takes out every occurrence of the object, as the list may hold it more than once, and returns
// how many there were. The others close up in their old order in a single pass. The object is not
// deleted, so callers can put it back elsewhere.
int CDrawDoc::TakeOut(const CDrawObj* object)
{
    int places = 0;
    int lowerPlaces = 0;
    size_t kept = 0;
    for (size_t i = 0; i < m_objects.size(); ++i) {
        CDrawObj* item = m_objects[i];
        if (item == object) {
            ++places;
            if (i < size_t(std::max(m_lowerLayerCount, 0)))
                ++lowerPlaces;
            continue;
        }
        *(m_objects.begin() + kept++) = item;
    }
    m_objects.erase(m_objects.begin() + kept, m_objects.end());
    // The places counted as lower cannot exceed a count of 0 or more, so this branch is reached
    // for a negative count, which is then reset to 0.
    if (lowerPlaces > m_lowerLayerCount) {
        NV_LOG(KLogger::kError, QStringLiteral("lower layer count %1").arg(m_lowerLayerCount));
        m_lowerLayerCount = 0;
    } else {
        m_lowerLayerCount -= lowerPlaces;
    }
    return places;
}

// Takes an object out of the drawing and deletes it, a symbol together with its labels. A label
// cannot go on its own, since its symbol would keep a pointer to it; the user gets a message
// instead. After true is returned, the caller's pointer is dead.
bool CDrawDoc::Remove(CDrawObj* object)
{
    if (!object) {
        NV_LOG_ERROR();
        return false;
    }
    if (object->m_kind == kKindText && !IsNotLabel(object)) {
        ShowMessageBox(Translated("ids_cant_rem_text"));
        return false;
    }
    std::vector<CDrawObj*> doomed{object};
    if (object->m_kind == kKindSymbol) {
        for (CDrawObj* label : {static_cast<CDrawObj*>(object->GetTypeLabel()),
                                static_cast<CDrawObj*>(object->GetValueLabel())}) {
            // Should both label slots hold the same object, it is listed once, otherwise it would
            // be deleted twice.
            if (label && label != object && std::find(doomed.begin(), doomed.end(), label) == doomed.end())
                doomed.push_back(label);
        }
    }
    // Views let go before anything is deleted, so no selection ever points at a deleted object.
    for (IDrawView* view : DrawViews(*this)) {
        for (CDrawObj* item : doomed)
            view->RemoveFromSelection(item);
    }
    for (CDrawObj* item : doomed)
        TakeOut(item);
    // This and the release of the image description inspect the object's type and data, so both
    // must come before the delete below.
    ForgetAttachmentsOf(object);
    if (object->m_kind == kKindPicture)
        ReleaseImageDescription(object);
    // The index may still hold the removed symbol's label. It is thrown away and built again from
    // the list at the next question in a batch.
    DropLabelIndex();
    for (CDrawObj* item : doomed)
        delete item;
    return true;
}

// Returns the topmost object under the point, or null. The index narrows the choice, and walking
// its places backwards tries what is drawn last first.
CDrawObj* CDrawDoc::ObjectAt(Point point) const
{
    const std::vector<SpatialIndex::Placed> places = m_spatialIndex.AllPlaces(Rect(point, point));
    for (auto it = places.rbegin(); it != places.rend(); ++it) {
        if (it->object->HitTestPoint(point))
            return it->object;
    }
    return nullptr;
}

CDrawObj* CDrawDoc::ObjectAt(Point point, int layer) const
{
    // The lower layer is places 0 up to this number, the upper one the rest. A count that is
    // negative or too large is brought into range for the search without being corrected in the
    // document.
    const size_t lower = std::min(size_t(std::max(m_lowerLayerCount, 0)), m_objects.size());
    const size_t first = layer == kLowerLayer ? 0 : lower;
    const size_t end = layer == kLowerLayer ? lower : m_objects.size();
    const std::vector<SpatialIndex::Placed> places = m_spatialIndex.AllPlaces(Rect(point, point));
    for (auto it = places.rbegin(); it != places.rend(); ++it) {
        if (it->place >= first && it->place < end && it->object->HitTestPoint(point))
            return it->object;
    }
    return nullptr;
}

// Finds what the rectangle really touches: the index supplies candidates and the object's own
// Intersects decides. ObjectsNear, in contrast, compares bounding boxes.
std::vector<CDrawObj*> CDrawDoc::ObjectsInRect(const Rect& rect, int layer) const
{
    std::vector<CDrawObj*> found;
    for (const SpatialIndex::Placed& placed : m_spatialIndex.FirstPlaces(rect.Normalized())) {
        if (IsInLayer(placed.place, layer) && placed.object->Intersects(rect))
            found.push_back(placed.object);
    }
    return found;
}

std::vector<CDrawObj*> CDrawDoc::ObjectsNear(Point point, int radius, int layer) const
{
    // A negative radius counts as 0, and the inflation saturates, so a point close to the
    // coordinate limits does not wrap round.
    return ObjectsNear(SaturatedInflated(Rect(point, point), std::max(radius, 0)), layer);
}

std::vector<CDrawObj*> CDrawDoc::ObjectsNear(const Rect& area, int layer) const
{
    const Rect q = area.Normalized();
    std::vector<CDrawObj*> found;
    for (const SpatialIndex::Placed& placed : m_spatialIndex.FirstPlaces(q)) {
        const Rect n = placed.object->GetPosition().Normalized();
        // The comparisons include the edges, so boxes that merely touch count as near: an area
        // ending at x = 10 meets an object starting at 10. This also lets an area or object
        // without width or height be found.
        if (IsInLayer(placed.place, layer) && q.left <= n.right && n.left <= q.right && q.top <= n.bottom &&
            n.top <= q.bottom)
            found.push_back(placed.object);
    }
    return found;
}

// Gives the objects to draw for a clip area, in drawing order. A handleReach of 0 means no handles
// are drawn, and then objects are chosen by their own shape alone.
std::vector<CDrawObj*> CDrawDoc::ObjectsToPaint(const Rect& clip, const IDrawView& view, int handleReach) const
{
    const Rect q = clip.Normalized();
    const int32_t reach = std::max(handleReach, 0);
    std::vector<CDrawObj*> painted;
    // Handles stick out past their object, so the search is widened by their reach. Without this,
    // a selected object just outside the clip would lose the part of its handles that lies inside
    // it.
    for (const SpatialIndex::Placed& placed : m_spatialIndex.AllPlaces(SaturatedInflated(q, reach))) {
        CDrawObj* object = placed.object;
        if (IsHiddenLabel(object->GetTextKind()))
            continue;
        if (object->Intersects(clip) || (reach > 0 && view.IsSelected(object) && HandlesMeet(*object, q, reach)))
            painted.push_back(object);
    }
    return painted;
}

void CDrawDoc::DrawObjects(DeviceContext* dc, IDrawView* view, const Rect& clip)
{
    NV_ASSERT(dc, return);
    // Without a view (pictures of the drawing) everything is drawn, unselected, labels included.
    if (!view) {
        for (CDrawObj* object : std::as_const(m_objects))
            object->Render(dc, false);
        return;
    }
    // Handles belong to the active view on screen. The same flag sets the reach passed below, so
    // objects are fetched for their handles just when handles are drawn.
    const bool showTrackers = view->IsActive() && !dc->IsPrinting();
    for (CDrawObj* object : ObjectsToPaint(clip, *view, showTrackers ? CDrawObj::TrackerReach(*dc) : 0)) {
        const bool selected = view->IsSelected(object);
        object->Render(dc, selected);
        if (showTrackers && selected)
            object->DrawTracker(dc, kTrackerSelected);
    }
}

// The count is also the first upper place: with a count of 3, places 0 to 2 are lower and 3 is
// upper.
bool CDrawDoc::IsInLayer(size_t place, int layer) const
{
    if (layer == kAnyLayer)
        return true;
    const bool upper = place >= size_t(std::max(m_lowerLayerCount, 0));
    return (upper ? kUpperLayer : kLowerLayer) == layer;
}

bool CDrawDoc::IsHiddenLabel(int textKind) const
{
    return (textKind == kTextKindTypeLabel && !m_bShowTypes) || (textKind == kTextKindValueLabel && !m_bShowValues);
}

// Goes by the object's first place in the list. An object not in the list is logged and reported
// as upper, so callers that must tell the difference check for it beforehand, as MoveToTail does.
bool CDrawDoc::IsInUpperLayer(const CDrawObj* object) const
{
    const qsizetype index = m_objects.IndexOf(object);
    if (index < 0) {
        NV_LOG_ERROR();
        return true;
    }
    return index >= m_lowerLayerCount;
}

// Moves an object to the end of the other layer and returns whether it moved. An object already
// wholly in the wanted layer keeps its place, and the document is not marked as changed.
bool CDrawDoc::SetLayer(CDrawObj* object, int layer)
{
    if (!IsLayerNumber(layer)) {
        NV_LOG(KLogger::kError, QStringLiteral("layer %1").arg(layer));
        return false;
    }
    NV_ASSERT(object, return false);
    const auto first = std::find(m_objects.begin(), m_objects.end(), object);
    if (first == m_objects.end()) {
        NV_LOG_ERROR();
        return false;
    }
    const auto lowerEnd = m_objects.begin() + std::clamp(m_lowerLayerCount, 0, int(m_objects.size()));
    // Both layers are searched because the object may be listed in each. In that case it still
    // moves, and TakeOut leaves it with a single place afterwards.
    const bool inLower = std::find(m_objects.begin(), lowerEnd, object) != lowerEnd;
    const bool inUpper = std::find(lowerEnd, m_objects.end(), object) != m_objects.end();
    if (layer == kUpperLayer ? !inLower : !inUpper)
        return false;
    TakeOut(object);
    if (layer == kUpperLayer)
        m_objects.push_back(object);
    else
        Add(object, kLowerLayer);
    SetChanged(QStringLiteral("switched layer"));
    return true;
}

// Moves many objects by rebuilding the list once, instead of shifting it for each object. With A B
// lower and C D upper, moving C to the lower layer gives A B C and D. Returns the number moved;
// repeats count once.
int CDrawDoc::SetLayer(const std::vector<CDrawObj*>& objects, int layer)
{
    if (!IsLayerNumber(layer)) {
        NV_LOG(KLogger::kError, QStringLiteral("layer %1").arg(layer));
        return 0;
    }
    struct Places {
        bool lower = false;
        bool upper = false;
    };
    // Records in which layers each asked object is found, filled by one pass over the list. An
    // object with neither flag set is not in the drawing and is logged and skipped below.
    QHash<const CDrawObj*, Places> places;
    places.reserve(qsizetype(objects.size()));
    for (const CDrawObj* object : objects)
        places.insert(object, Places());
    const size_t lowerCount = std::min(size_t(std::max(m_lowerLayerCount, 0)), m_objects.size());
    for (size_t i = 0; i < m_objects.size(); ++i) {
        const auto found = places.find(m_objects[i]);
        if (found != places.end())
            (i < lowerCount ? found->lower : found->upper) = true;
    }
    // In the order asked, each once: the order SetLayer one by one leaves them in.
    std::vector<CDrawObj*> moving;
    QSet<const CDrawObj*> movingSet;
    for (CDrawObj* object : objects) {
        const Places where = places.value(object);
        if (!where.lower && !where.upper) {
            NV_LOG_ERROR();
            continue;
        }
        const bool stays = layer == kUpperLayer ? !where.lower : !where.upper;
        if (!stays && !movingSet.contains(object)) {
            movingSet.insert(object);
            moving.push_back(object);
        }
    }
    if (moving.empty())
        return 0;

    CSoucastky::Items lowerKept;
    CSoucastky::Items upperKept;
    for (size_t i = 0; i < m_objects.size(); ++i) {
        CDrawObj* item = m_objects[i];
        if (!movingSet.contains(item))
            (i < lowerCount ? lowerKept : upperKept).push_back(item);
    }
    m_objects.clear();
    m_objects.reserve(lowerKept.size() + upperKept.size() + moving.size());
    for (CDrawObj* item : lowerKept)
        m_objects.push_back(item);
    if (layer == kLowerLayer) {
        for (CDrawObj* item : moving)
            m_objects.push_back(item);
    }
    // Everything pushed so far is the lower layer, including objects moved into it, so the size at
    // this moment is the new boundary. It must be read before the upper objects follow.
    m_lowerLayerCount = int(m_objects.size());
    for (CDrawObj* item : upperKept)
        m_objects.push_back(item);
    if (layer == kUpperLayer) {
        for (CDrawObj* item : moving)
            m_objects.push_back(item);
    }
    SetChanged(QStringLiteral("switched layer"));
    return int(moving.size());
}

// Puts the object last in its own layer, on top of the others there. The layer has to be read
// before TakeOut, as afterwards the object has no place to tell it from.
void CDrawDoc::MoveToTail(CDrawObj* object)
{
    if (m_objects.IndexOf(object) < 0) {
        NV_LOG_ERROR();
        return;
    }
    const int layer = IsInUpperLayer(object) ? kUpperLayer : kLowerLayer;
    TakeOut(object);
    Add(object, layer);
    SetChanged(QStringLiteral("moved obj to tail"));
}

// Puts the object first in its own layer, beneath the others there.
void CDrawDoc::MoveToHead(CDrawObj* object)
{
    if (m_objects.IndexOf(object) < 0) {
        NV_LOG_ERROR();
        return;
    }
    const bool upper = IsInUpperLayer(object);
    TakeOut(object);
    if (upper) {
        // TakeOut has left the count at 0 or above, so the cast holds, and the minimum guards
        // against a count beyond the end of the list.
        m_objects.insert(m_objects.begin() + std::min(size_t(m_lowerLayerCount), m_objects.size()), object);
    } else {
        m_objects.insert(m_objects.begin(), object);
        // TakeOut lowered the count when it removed the object from the lower layer; this gives
        // the place back.
        ++m_lowerLayerCount;
    }
    SetChanged(QStringLiteral("moved obj to head"));
}

// Swaps the object with the next one, one step up in drawing order. The last place is that of its
// own layer, so with a count of 3 an object at index 2 stays put rather than crossing into the
// upper layer.
void CDrawDoc::MoveForward(CDrawObj* object)
{
    const qsizetype index = m_objects.IndexOf(object);
    if (index < 0) {
        NV_LOG_ERROR();
        return;
    }
    const qsizetype size = qsizetype(m_objects.size());
    const qsizetype last = index >= m_lowerLayerCount ? size - 1 : std::min<qsizetype>(m_lowerLayerCount, size) - 1;
    if (index < last)
        std::iter_swap(m_objects.begin() + index, m_objects.begin() + index + 1);
    SetChanged(QStringLiteral("moved obj forward"));
}

// The mirror of MoveForward: the first place of the object's own layer is the limit, so the count
// needs no change here either.
void CDrawDoc::MoveBackward(CDrawObj* object)
{
    const qsizetype index = m_objects.IndexOf(object);
    if (index < 0) {
        NV_LOG_ERROR();
        return;
    }
    const qsizetype first = index >= m_lowerLayerCount ? m_lowerLayerCount : 0;
    if (index > first)
        std::iter_swap(m_objects.begin() + index, m_objects.begin() + index - 1);
    SetChanged(QStringLiteral("moved obj backwards"));
}

// Adds a pasted object, first renumbering its type label if asked. Suppose R5 is taken and R9 is
// the highest: kRenumberNextFree turns a pasted R5 into R10, but leaves an unused R6 alone.
// kRenumberAddValue with 100 turns R5 into R105. Other options keep the text. The object alone
// goes into the list; its labels are not added here.
void CDrawDoc::AddPasted(CDrawObj* object, int renumberingOption, int addValue, int layer)
{
    if (!object) {
        NV_LOG_ERROR();
        return;
    }
    if (CText* label = object->GetTypeLabel()) {
        QString prefix;
        int number = 0;
        SplitLabel(label->GetText(), prefix, number);
        QString text = label->GetText();
        if (renumberingOption == kRenumberNextFree) {
            if (IsLabelUsed(text))
                text = LabelText(prefix, qint64(HighestLabelNumber(prefix)) + 1);
        } else if (renumberingOption == kRenumberAddValue) {
            text = LabelText(prefix, qint64(number) + addValue);
        }
        // The text is settled before Add, so a live label index records the new label and not the
        // old one. A label without a document yet is not measured here.
        if (text != label->GetText()) {
            label->SetText(text);
            if (label->m_pDocument)
                label->RecalcExtent();
        }
    }
    Add(object, layer);
}

// Splits off the trailing ASCII digits: "R12" gives "R" and 12, "IC74LS00" gives "IC74LS" and 0. A
// label without trailing digits also yields 0. Leading zeros are not kept, so "R007" raised by 1
// becomes "R8".
void CDrawDoc::SplitLabel(const QString& label, QString& prefix, int& number)
{
    qsizetype digitsStart = label.size();
    while (digitsStart > 0 && label.at(digitsStart - 1) >= u'0' && label.at(digitsStart - 1) <= u'9')
        --digitsStart;
    prefix = label.left(digitsStart);
    number = digitsStart == label.size() ? 0 : String2Int(QStringView(label).mid(digitsStart));
}

// Compares the whole text, case included, with the type labels of symbols. Value labels and free
// texts do not make a label used.
bool CDrawDoc::IsLabelUsed(const QString& text) const
{
    if (const LabelIndex* index = BatchLabelIndex())
        return index->IsUsed(text);
    return std::any_of(m_objects.begin(), m_objects.end(), [&text](CDrawObj* object) {
        const CText* label = object->m_kind == kKindSymbol ? object->GetTypeLabel() : nullptr;
        return label && label->GetText() == text;
    });
}

// Returns 0 when no symbol carries the prefix, so the first one gets number 1. The index answers
// for prefixes it covers; for others the list is scanned even during a batch.
int CDrawDoc::HighestLabelNumber(const QString& prefix) const
{
    if (const LabelIndex* index = BatchLabelIndex(); index && LabelIndex::Covers(prefix))
        return index->HighestNumber(prefix);
    int highest = 0;
    for (CDrawObj* object : m_objects) {
        const CText* label = object->m_kind == kKindSymbol ? object->GetTypeLabel() : nullptr;
        if (!label)
            continue;
        if (const std::optional<int> number = LabelNumberAfterPrefix(label->GetText(), prefix))
            highest = std::max(highest, *number);
    }
    return highest;
}

// Searches the list for an owner that has this object as its type or value label. Remove needs
// this because labels and other texts can share the same kind.
bool CDrawDoc::IsNotLabel(const CDrawObj* object) const
{
    return std::none_of(m_objects.begin(), m_objects.end(), [object](CDrawObj* item) {
        return item != object && (item->GetTypeLabel() == object || item->GetValueLabel() == object);
    });
}

// Returns the index during a batch and null outside one, which sends callers to a plain scan. It
// is built at the first question, so a batch that asks nothing costs nothing. The pointer is good
// until DropLabelIndex runs, which a Remove also causes.
const LabelIndex* CDrawDoc::BatchLabelIndex() const
{
    if (m_labelBatchDepth == 0)
        return nullptr;
    if (!m_labelIndex)
        m_labelIndex = std::make_unique<LabelIndex>(m_objects);
    return m_labelIndex.get();
}

void CDrawDoc::DropLabelIndex()
{
    m_labelIndex.reset();
}

// Batches may nest; they are counted, and the index is shared between them.
CDrawDoc::LabelNumberingBatch::LabelNumberingBatch(CDrawDoc& doc) : m_doc(doc)
{
    ++m_doc.m_labelBatchDepth;
}

CDrawDoc::LabelNumberingBatch::~LabelNumberingBatch()
{
    // The index goes with the outermost batch, because outside a batch nothing would consult it.
    if (--m_doc.m_labelBatchDepth == 0)
        m_doc.DropLabelIndex();
}

// True means the command belongs to the document, even if the user then cancels its dialog.
// HasCommandHandler lists the same ids and has to be extended together with this switch.
bool CDrawDoc::OnCommand(int commandId)
{
    switch (commandId) {
    case editorcmd::kViewBackColor: OnEditViewBackColor(); return true;
    case editorcmd::kFileSendMail: OnFileSendMail(); return true;
    case editorcmd::kFilePrintSetup: OnFilePrintSetup(); return true;
    case editorcmd::kAutoSave: OnAutoSave(); return true;
    default: return false;
    }
}

bool CDrawDoc::HasCommandHandler(int commandId) const
{
    switch (commandId) {
    case editorcmd::kViewBackColor:
    case editorcmd::kFileSendMail:
    case editorcmd::kFilePrintSetup:
    case editorcmd::kAutoSave: return true;
    default: return false;
    }
}

// Returns true just when it has disabled the command. For an enabled or unknown command it returns
// false and leaves the update untouched.
bool CDrawDoc::OnUpdateCommand(CommandUpdate& update)
{
    const std::optional<bool> enabled = IsCommandEnabled(update.GetId());
    if (!enabled || *enabled)
        return false;
    update.Enable(false);
    return true;
}

// An empty result means the document has no say about the command, which is different from false,
// meaning it must be disabled.
std::optional<bool> CDrawDoc::IsCommandEnabled(int commandId) const
{
    switch (commandId) {
    case editorcmd::kFileExport:
    case editorcmd::kFileBill:
    case editorcmd::kFileNetlist: return !m_objects.empty();
    case cmd::kFileSave: return IsModified();
    default: return std::nullopt;
    }
}

void CDrawDoc::OnEditViewBackColor()
{
    // The dialog starts from the current paper colour and writes the choice back into this
    // variable, so a cancelled dialog leaves the document as it was.
    ColorRef color = m_paperColor;
    if (!seam::colorDialog(color))
        return;
    m_paperColor = color;
    SetChanged(QStringLiteral("changed paper color"));
    UpdateAllViews(nullptr, IDrawView::kHintAll);
}

// Mails the file on disk when it matches the drawing, otherwise a temporary copy of the current
// state. The user's own file is not written and the drawing stays modified.
void CDrawDoc::OnFileSendMail()
{
    SendMailRequest request;
    request.title = GetTitle().isEmpty() ? UntitledName() : GetTitle();
    // A copy of an unsaved state; it stays when a mail program started, which reads it after we return.
    std::optional<QTemporaryDir> copy;
    if (!IsModified() && QFileInfo(GetPathName()).isFile()) {
        request.attachmentPath = GetPathName();
    } else {
        copy.emplace(QDir::temp().filePath(QStringLiteral("norvanta-mail-XXXXXX")));
        if (!copy->isValid()) {
            NV_LOG(KLogger::kError, copy->errorString());
            return;
        }
        // The title may carry a suffix, which is dropped so that ".sxe" does not appear twice. A
        // title such as ".sxe" leaves nothing, hence the fallback name.
        QString fileName = QFileInfo(request.title).completeBaseName();
        if (fileName.isEmpty())
            fileName = QStringLiteral("drawing");
        request.attachmentPath = copy->filePath(fileName + QStringLiteral(".sxe"));
        KCommonStorageUnicodeFileWrite writer;
        // All three steps must succeed before the file is mailed. On failure the return destroys
        // the temporary directory together with the partial file.
        if (!writer.Init(request.attachmentPath) || !StoreToStorage(writer) || !writer.Finish()) {
            NV_LOG(KLogger::kError, request.attachmentPath);
            return;
        }
    }
    if (!seam::sendMail(request)) {
        ShowMessageBox(Translated("ids_mail_failed"), MessageButtons::Ok, MessageIcon::Warning);
        return;
    }
    if (copy)
        copy->setAutoRemove(false);
}

void CDrawDoc::OnFilePrintSetup()
{
    if (seam::printSetup())
        OnPrinterChanged();
}

// Collects symbol outlets and wire points in list order. Both vectors are emptied first, so
// earlier contents do not survive; if either pointer is null, neither is touched.
void CDrawDoc::GetVyvody(std::vector<Point>* outlets, std::vector<WirePoint>* wirePoints) const
{
    if (!outlets || !wirePoints) {
        NV_LOG_ERROR();
        return;
    }
    outlets->clear();
    wirePoints->clear();
    for (const CDrawObj* object : m_objects) {
        if (object->m_kind == kKindSymbol) {
            if (const auto* symbol = dynamic_cast<const CElem*>(object))
                symbol->GetOutletPoints(outlets);
        } else if (object->m_kind == kKindWire) {
            if (const auto* wire = dynamic_cast<const CSpoj*>(object))
                wire->AppendPoints(wirePoints);
            else
                NV_LOG_ERROR();
        }
    }
}

std::vector<Point> CDrawDoc::GetWireCrossings() const
{
    return NetIndex(m_objects).Crossings();
}

// Registers a holder once. The set answers whether it is known and the vector keeps the order of
// registration, so the two must change together.
void CDrawDoc::NoteAttachmentHolder(KWires* holder)
{
    if (holder && !m_attachmentHolderSet.contains(holder)) {
        m_attachmentHolderSet.insert(holder);
        m_attachmentHolders.push_back(holder);
    }
}

// Clears the attachments of all registered holders and returns the wires that were being pulled,
// in order of registration.
std::vector<CSpoj*> CDrawDoc::ClearWireAttachments()
{
    std::vector<CSpoj*> pulled;
    // Swapped out first: clearing reports nothing, but no holder may see the list change under it.
    const std::vector<KWires*> holders = std::exchange(m_attachmentHolders, {});
    m_attachmentHolderSet.clear();
    for (KWires* holder : holders) {
        // Whether a wire is pulled is read before its attachments are cleared.
        if (auto* wire = dynamic_cast<CSpoj*>(holder); wire && wire->IsPulled())
            pulled.push_back(wire);
        holder->ClearAttachments();
    }
    return pulled;
}

// Must run before the object is deleted. It strikes the object from the holder lists and, for a
// wire, makes the remaining holders let go of it, so that no dangling pointer stays behind.
void CDrawDoc::ForgetAttachmentsOf(CDrawObj* object)
{
    auto* holder = dynamic_cast<KWires*>(object);
    if (holder && m_attachmentHolderSet.remove(holder))
        std::erase(m_attachmentHolders, holder);
    if (auto* wire = dynamic_cast<CSpoj*>(object)) {
        for (KWires* other : m_attachmentHolders)
            other->ForgetWire(wire);
    }
}

// Moves both coordinates to the nearest multiple of the snap step, which must not be 0. With a
// step of 25, 37 leaves 12 and goes down to 25, while 38 leaves 13 and goes up to 50. For -10 the
// remainder is 15, so it goes up to 0.
Point CDrawDoc::SnapToRaster(Point point) const
{
    // The snapping remainder stays non-negative from this many raster steps below 0 upwards; below, it
    // takes the dividend's sign, as the program has always computed it.
    constexpr int64_t kSnapOffsetSteps = 100;
    const int64_t g = GetSnapStep();
    const auto snap = [g](int32_t v) {
        const int64_t r = (kSnapOffsetSteps * g + v) % g;
        // Half the step is rounded down by the division, so with an even step an exact middle goes
        // to the lower multiple. The sums are made in 64 bits and saturated, since rounding up
        // near the largest coordinate would overflow.
        return Saturated(r > g / 2 ? int64_t(v) + (g - r) : int64_t(v) - r);
    };
    return {snap(point.x), snap(point.y)};
}
