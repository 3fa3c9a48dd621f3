/*
 * Compares CDrawDoc's ObjectAt, ObjectsNear, ObjectsInRect and ObjectsToPaint with plain loops
 * over GetObjects(). RandomDrawing owns the document and one seeded generator, from which the
 * edits, the query points and the query rectangles are drawn, so asking a question also shifts
 * whatever is drawn later. The tests alternate edits with AgreesWithWalks, which runs the Walk
 * functions and reports the first question answered differently. PaintView supplies the selection
 * that painting depends on. It holds bare addresses, so it has to be filled again after an edit
 * that may delete objects.
 */
#include "editor/document/drawdoc.h"

#include "editor/document/CElem.h"
#include "editor/document/CText.h"
#include "editor/document/EditorSettings.h"
#include "editor/document/IDrawView.h"
#include "editor/document/KFreeText.h"
#include "editor/document/SelectedSymbol.h"
#include "editor/document/drawpoly.h"
#include "editor/document/drawrect.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>

// The document's spatial index must answer exactly as walks of the whole list do: the same objects in
// the same order. These tests build random drawings, edit them the ways the mouse tools, the layer
// commands and undo do, and after every step compare each question with its walk.
namespace {

// Client and document coordinates are the same here, so a clip can be given directly in document
// units.
class PaintView : public IDrawView {
public:
    void SetDrawingSize(Size) override {}
    void RemoveFromSelection(CDrawObj* object) override { m_selection.remove(object); }
    Point DocToClient(Point point) const override { return point; }
    Point ClientToDoc(Point point) const override { return point; }
    bool IsSelected(const CDrawObj* object) const override { return m_selection.contains(object); }
    bool IsActive() const override { return true; }

    // Addresses only: the set keeps no object alive, and an entry stays behind when its object is
    // deleted.
    QSet<const CDrawObj*> m_selection;
};

// The walks the index replaces, each asking every object once and answering for every layer.

int LayerOfPlace(const CDrawDoc& doc, size_t place)
{
    // The lower layer takes the first m_lowerLayerCount places: with a count of 3, places 0 to 2
    // are lower and place 3 is upper. The max keeps a negative count from turning into a huge
    // unsigned number, which would make every place lower.
    return place >= size_t(std::max(doc.m_lowerLayerCount, 0)) ? CDrawDoc::kUpperLayer : CDrawDoc::kLowerLayer;
}

// One walk fills all three answers, so a point is tested against the list once and not once for
// each layer.
struct TopmostHits {
    CDrawObj* any = nullptr;
    CDrawObj* lower = nullptr;
    CDrawObj* upper = nullptr;
};

TopmostHits WalkObjectAt(const CDrawDoc& doc, Point point)
{
    TopmostHits hits;
    const CSoucastky& objects = doc.GetObjects();
    // Later places lie on top, so the walk runs backwards and the first hit is the topmost. The
    // counter stays one above the place because an unsigned index could not go below 0 to end the
    // loop.
    for (size_t i = objects.size(); i > 0; --i) {
        CDrawObj* object = objects[i - 1];
        // A reference to the slot itself, so the assignment below lands in hits.
        CDrawObj*& layerHit = LayerOfPlace(doc, i - 1) == CDrawDoc::kLowerLayer ? hits.lower : hits.upper;
        // Objects are asked only while an answer is open. If the topmost hit is an upper object,
        // any and upper are both filled by it; the upper objects below are then skipped, while
        // lower ones are still asked until one is hit.
        if ((!hits.any || !layerHit) && object->HitTestPoint(point)) {
            if (!hits.any)
                hits.any = object;
            if (!layerHit)
                layerHit = object;
        }
    }
    return hits;
}

// Each object once, with the layer of its first place.
template <typename Takes>
std::vector<std::pair<CDrawObj*, int>> WalkFirstPlaces(const CDrawDoc& doc, Takes takes)
{
    std::vector<std::pair<CDrawObj*, int>> found;
    QSet<const CDrawObj*> seen;
    const CSoucastky& objects = doc.GetObjects();
    for (size_t i = 0; i < objects.size(); ++i) {
        CDrawObj* object = objects[i];
        // A later place of the same object neither adds an entry nor changes the layer noted for
        // the first.
        if (seen.contains(object))
            continue;
        // Marked before it is asked, so an object that is refused is not asked again at its next
        // place.
        seen.insert(object);
        if (takes(*object))
            found.emplace_back(object, LayerOfPlace(doc, i));
    }
    return found;
}

// Keeps the order of the walk, since the callers compare whole vectors, order included.
std::vector<CDrawObj*> InLayer(const std::vector<std::pair<CDrawObj*, int>>& found, int layer)
{
    std::vector<CDrawObj*> objects;
    for (const auto& [object, objectLayer] : found) {
        if (layer == CDrawDoc::kAnyLayer || objectLayer == layer)
            objects.push_back(object);
    }
    return objects;
}

std::vector<std::pair<CDrawObj*, int>> WalkInRect(const CDrawDoc& doc, const Rect& rect)
{
    return WalkFirstPlaces(doc, [&](const CDrawObj& object) { return object.Intersects(rect); });
}

// Near means inside the object's box grown by radius on every side, edges included. A box from x
// 100 to 200 with radius 10 takes x from 90 to 210. The corners stay square, so it is not a round
// distance.
std::vector<std::pair<CDrawObj*, int>> WalkNear(const CDrawDoc& doc, Point point, int radius)
{
    return WalkFirstPlaces(doc, [&](const CDrawObj& object) {
        // Boxes may be stored with left beyond right or top beyond bottom, as SomeBox makes them;
        // the comparisons below need them in order.
        const Rect n = object.GetPosition().Normalized();
        return point.x >= n.left - radius && point.x <= n.right + radius && point.y >= n.top - radius &&
               point.y <= n.bottom + radius;
    });
}

// What meets the clip, and apart from it the selected objects whose handles do.
struct PaintWalk {
    std::vector<CDrawObj*> meeting;
    // Never shares an object with meeting, because the walk reaches the handles only when the
    // object itself misses the clip.
    std::vector<CDrawObj*> byHandles;

    // Goes through the document's list again and only asks whether an object was found. An object
    // standing twice is therefore given twice, at its own places, although the walk noted it twice
    // as well. With reach 0 the handles do not count.
    std::vector<CDrawObj*> Painted(const CDrawDoc& doc, int reach) const
    {
        std::vector<CDrawObj*> painted;
        for (CDrawObj* object : doc.GetObjects()) {
            if (std::count(meeting.begin(), meeting.end(), object) ||
                (reach > 0 && std::count(byHandles.begin(), byHandles.end(), object)))
                painted.push_back(object);
        }
        return painted;
    }
};

PaintWalk WalkToPaint(const CDrawDoc& doc, const Rect& clip, const PaintView& view, int reach)
{
    PaintWalk walk;
    // The handle test uses the ordered clip, while the objects are handed the clip just as it
    // came, drawn backwards or not.
    const Rect q = clip.Normalized();
    for (CDrawObj* object : doc.GetObjects()) {
        const int kind = object->GetTextKind();
        // Labels of a hidden kind drop out before the selection is looked at, so being selected
        // does not bring them back.
        if ((kind == kTextKindTypeLabel && !doc.m_bShowTypes) || (kind == kTextKindValueLabel && !doc.m_bShowValues))
            continue;
        if (object->Intersects(clip)) {
            walk.meeting.push_back(object);
            continue;
        }
        if (!view.IsSelected(object))
            continue;
        // Handles are numbered from 1, so the last one is GetHandleCount() itself.
        for (int i = 1; i <= object->GetHandleCount(); ++i) {
            const Point p = object->GetHandle(i);
            // With reach 40 a handle at x 100 gives a box from 60 to 141. The extra one keeps the
            // box from being empty even at reach 0.
            if (Rect(p.x - reach, p.y - reach, p.x + reach + 1, p.y + reach + 1).Intersects(q)) {
                walk.byHandles.push_back(object);
                // One handle is enough; going on would note the object again for its other
                // handles.
                break;
            }
        }
    }
    return walk;
}

// Changes the editor settings and the selected symbol, which live outside the document, and puts
// them right in its destructor. Copying is forbidden because a copy would write the settings back
// a second time.
class RandomDrawing {
public:
    explicit RandomDrawing(unsigned seed) : m_random(seed)
    {
        // Taken before the lines below change the shared settings, so that the destructor has the
        // old values to write back.
        m_saved = GetEditorSettings();
        GetEditorSettings().m_npdLibrary = DefaultLibraryFolder(QCoreApplication::applicationDirPath());
        // The edit test ends with Undo and Redo, which need recorded steps.
        GetEditorSettings().m_useUndo = true;
        m_doc.OnNewDocument();
    }
    ~RandomDrawing()
    {
        GetEditorSettings() = m_saved;
        SetSelectedSymbol(QString());
    }
    RandomDrawing(const RandomDrawing&) = delete;
    RandomDrawing& operator=(const RandomDrawing&) = delete;

    // Both ends can come up, so Int(0, 6) reaches all seven box shapes.
    int Int(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }
    // Goes 500 units past the sheet on every side, so objects and questions also fall outside it.
    Point SomePoint() { return Point(Int(-500, kSheet + 500), Int(-500, kSheet + 500)); }
    // Sides may come out negative, which gives boxes drawn backwards. A maxSide of 0 gives a
    // single point.
    Rect SomeBox(int maxSide)
    {
        const Point a = SomePoint();
        return Rect(a.x, a.y, a.x + Int(-maxSide, maxSide), a.y + Int(-maxSide, maxSide));
    }
    // One pick in four is lower, so both layers are filled but unevenly.
    int SomeLayer() { return Int(0, 3) == 0 ? CDrawDoc::kLowerLayer : CDrawDoc::kUpperLayer; }

    void AddObjects(int count)
    {
        static const int kBoxShapes[] = {kShapeRectangle, kShapeRoundRect, kShapeEllipse, kShapeLine,
                                         kShapeChord,     kShapePie,       kShapeArc};
        static const int kPolyShapes[] = {kShapePolygon, kShapePolyline, kShapeBezier};
        static const QStringList kParts = {QStringLiteral("Passive\\Resistor.npd"),
                                           QStringLiteral("Semiconductors\\Diode.npd"),
                                           QStringLiteral("Connectors\\Terminal.npd")};
        for (int i = 0; i < count; ++i) {
            // Of the six outcomes two make a box shape, one a poly, two a symbol and one a free
            // text.
            switch (Int(0, 5)) {
            case 0:
            case 1: {
                CDrawRect* shape = m_doc.AddRect(SomePoint(), SomeLayer(), kBoxShapes[Int(0, 6)]);
                shape->MoveTo(SomeBox(400));
                // One shape in four gets a stroke so wide that it reaches well beyond the box,
                // where looking at the box alone would miss it.
                shape->m_props.m_penWidthX = Int(0, 3) == 0 ? Int(50, 150) : Int(0, 20);
                shape->m_props.m_penWidthY = shape->m_props.m_penWidthX;
                shape->m_props.m_fillOn = Int(0, 1) == 1;
                break;
            }
            case 2: {
                auto* poly = new CDrawPoly(Rect());
                poly->m_shape = kPolyShapes[Int(0, 2)];
                poly->m_props.m_penWidthX = Int(0, 4) == 0 ? Int(60, 150) : Int(0, 10);
                // Points lie within 400 units of this start. A Bezier gets 4 or 7 of them, one to
                // begin with and three more for each curve; the other shapes get 1 to 6.
                const Point start = SomePoint();
                // Polygons of two points and polylines of one are the odd cases of the clip test.
                const int points = poly->m_shape == kShapeBezier ? 3 * Int(1, 2) + 1 : Int(1, 6);
                for (int k = 0; k < points; ++k)
                    poly->AddPoint(start + Point(Int(-400, 400), Int(-400, 400)));
                // Added only when its points are in place, so the document receives the finished
                // shape.
                m_doc.Add(poly, SomeLayer());
                break;
            }
            case 3:
            case 4: {
                // InsertSymbol is given no part name, so the part has to be selected before the
                // call.
                SetSelectedSymbol(kParts[Int(0, int(kParts.size()) - 1)]);
                const Point at = SomePoint();
                CDrawObj* symbol = m_doc.InsertSymbol(0, Rect(at.x, at.y, at.x + 200, at.y + 200), SomeLayer());
                // The insertion can yield no object, hence the test before turning. One symbol in
                // three gets random turns.
                if (symbol && Int(0, 2) == 0)
                    symbol->SetTurns(Int(0, 7));
                break;
            }
            default: {
                const Point at = SomePoint();
                KFreeText* text = m_doc.AddFreeText(Rect(at, at), Int(0, 1), QStringLiteral("note %1").arg(i),
                                                    SomeLayer());
                text->SetTurns(Int(0, 7));
                break;
            }
            }
        }
    }

    // Gives null only for an empty list. Most callers use the result unchecked, so they need a
    // drawing that still holds objects.
    CDrawObj* SomeObject()
    {
        const CSoucastky& objects = m_doc.GetObjects();
        return objects.empty() ? nullptr : objects[size_t(Int(0, int(objects.size()) - 1))];
    }

    // What a drag does: geometry changes that record nothing until the end.
    void MoveSome(int count)
    {
        for (int i = 0; i < count; ++i) {
            CDrawObj* object = SomeObject();
            const Size delta(Int(-800, 800), Int(-800, 800));
            // The same shift is made in two ways, so that both Offset and MoveTo have to keep the
            // index informed.
            if (Int(0, 1) == 0)
                object->Offset(delta);
            else
                object->MoveTo(object->GetPosition().Translated(delta.cx, delta.cy));
        }
    }

    void ResizeSome(int count)
    {
        for (int i = 0; i < count; ++i) {
            CDrawObj* object = SomeObject();
            if (object->GetHandleCount() > 0) {
                const int handle = Int(1, object->GetHandleCount());
                // A handle can be pulled past the opposite side, which leaves a box whose edges
                // are out of order.
                object->MoveHandleTo(handle, object->GetHandle(handle) + Point(Int(-300, 300), Int(-300, 300)));
            }
            // The flip axis may stand anywhere across the sheet, so a flip can carry a symbol far
            // from where it was.
            if (object->m_kind == kKindSymbol) {
                if (Int(0, 1) == 0)
                    object->SetTurns(Int(0, 7));
                else
                    object->FlipAboutVerticalAxis(Int(0, kSheet));
            }
            if (object->m_kind == kKindText) {
                // The cast rests on m_kind: CText objects carry kKindText.
                auto* text = static_cast<CText*>(object);
                text->SetText(text->GetText() + QStringLiteral(" longer"));
                // The longer text needs a new box, so it is measured again after the text is set.
                text->RecalcExtent();
                // Hiding a label leaves its box as it was but stops it from being hit, so the
                // index cannot answer from boxes alone.
                if (Int(0, 3) == 0)
                    text->SetVisible(!text->IsVisible());
            }
        }
    }

    // May remove fewer than count, because a pick that turns out to be a label is passed over and
    // not replaced.
    void RemoveSome(int count)
    {
        for (int i = 0; i < count; ++i) {
            CDrawObj* object = SomeObject();
            if (object && m_doc.IsNotLabel(object))
                m_doc.Remove(object);
        }
    }

    // Alters places and layers but no geometry, so a correct answer may hold the same objects in
    // another order.
    void ReorderSome(int count)
    {
        for (int i = 0; i < count; ++i) {
            CDrawObj* object = SomeObject();
            switch (Int(0, 5)) {
            case 0: m_doc.SetLayer(object, SomeLayer()); break;
            case 1: m_doc.MoveToTail(object); break;
            case 2: m_doc.MoveToHead(object); break;
            case 3: m_doc.MoveForward(object); break;
            case 4: m_doc.MoveBackward(object); break;
            // The three picks are independent, so the list handed over may name one object twice.
            default: m_doc.SetLayer({object, SomeObject(), SomeObject()}, SomeLayer()); break;
            }
        }
    }

    // Widths change nothing a mutator reports; the recorded change must make the index look again.
    void WidenSome(int count)
    {
        // The new width can also be smaller than the old one, so strokes shrink as well as grow.
        for (int i = 0; i < count; ++i)
            SomeObject()->m_props.m_penWidthX = Int(0, 3) == 0 ? Int(60, 150) : Int(0, 30);
        m_doc.SetChanged(QStringLiteral("widths"));
    }

    ::testing::AssertionResult AgreesWithWalks(const PaintView& view)
    {
        const int layers[] = {CDrawDoc::kAnyLayer, CDrawDoc::kLowerLayer, CDrawDoc::kUpperLayer};
        std::vector<Point> points;
        for (int i = 0; i < 50; ++i)
            points.push_back(SomePoint());
        // Points on and just beside objects, where the hit margins decide.
        for (int i = 0; i < 25; ++i) {
            // The picked object is used unchecked, so the drawing must not be empty here.
            const Rect n = SomeObject()->GetPosition().Normalized();
            points.push_back(n.TopLeft());
            points.push_back(n.Center());
            points.push_back(Point(n.right + Int(-20, 20), n.bottom + Int(-20, 20)));
        }
        for (const Point& p : points) {
            const TopmostHits hits = WalkObjectAt(m_doc, p);
            // Leaving out the layer asks for the topmost hit in either one.
            if (m_doc.ObjectAt(p) != hits.any || m_doc.ObjectAt(p, CDrawDoc::kLowerLayer) != hits.lower ||
                m_doc.ObjectAt(p, CDrawDoc::kUpperLayer) != hits.upper)
                return ::testing::AssertionFailure() << "ObjectAt(" << p.x << ", " << p.y << ")";
            // A radius of 0 can come up, which leaves just the box with its edges.
            const int radius = Int(0, 150);
            const auto near = WalkNear(m_doc, p, radius);
            for (int layer : layers) {
                // Comparing vectors checks the order and the number of entries as well as the
                // objects.
                if (m_doc.ObjectsNear(p, radius, layer) != InLayer(near, layer))
                    return ::testing::AssertionFailure() << "ObjectsNear(" << p.x << ", " << p.y << ")";
            }
        }
        // Bands and clips of every size, drawn either way, lines and points among them.
        std::vector<Rect> rects;
        // About one rectangle in four has no sides and is a single point. The others get a random
        // limit up to 3000 and then random sides within it, either of which may be 0.
        for (int i = 0; i < 15; ++i)
            rects.push_back(SomeBox(Int(0, 3) == 0 ? 0 : Int(1, 3000)));
        // Wide enough to take in the whole sheet and far around it, so nearly the full list has to
        // come back in order.
        rects.push_back(Rect(-100000, -100000, 100000, 100000));
        const int reach = 40;
        for (const Rect& rect : rects) {
            const auto band = WalkInRect(m_doc, rect);
            for (int layer : layers) {
                if (m_doc.ObjectsInRect(rect, layer) != InLayer(band, layer))
                    return ::testing::AssertionFailure() << "ObjectsInRect(" << rect.left << ", " << rect.top << ", "
                                                         << rect.right << ", " << rect.bottom << ")";
            }
            // Walked once with the larger reach. Painted leaves the handle finds out for reach 0,
            // so the same walk serves both questions below.
            const PaintWalk paint = WalkToPaint(m_doc, rect, view, reach);
            for (int r : {0, reach}) {
                if (m_doc.ObjectsToPaint(rect, view, r) != paint.Painted(m_doc, r))
                    return ::testing::AssertionFailure() << "ObjectsToPaint(" << rect.left << ", " << rect.top << ", "
                                                         << rect.right << ", " << rect.bottom << "), reach " << r;
            }
        }
        return ::testing::AssertionSuccess();
    }

    void SelectSome(PaintView& view)
    {
        // Old entries go first: the address of a deleted object must not stay, since a new object
        // may be given the same one.
        view.m_selection.clear();
        // Through the const list: a mutable walk would count as a change of the list.
        for (CDrawObj* object : std::as_const(m_doc.GetObjects())) {
            if (Int(0, 4) == 0)
                view.m_selection.insert(object);
        }
    }

    static constexpr int kSheet = 6000;
    CDrawDoc m_doc;

private:
    // Every random choice advances this one generator, so an added question or edit changes all
    // the later ones for the same seed.
    std::mt19937 m_random;
    EditorSettings m_saved;
};

// The parameter is the seed of the drawing.
class SpatialIndexEditTest : public ::testing::TestWithParam<unsigned> {};

TEST_P(SpatialIndexEditTest, AnswersAsTheWalksThroughEveryKindOfEdit)
{
    // Declared outside the block, so it still captures the log while the drawing is being
    // destroyed.
    const testsupport::ScopedLogCapture quiet;
    {
        RandomDrawing drawing(GetParam());
        PaintView view;
        drawing.AddObjects(250);
        // AddObjects writes pen widths straight into shapes that are already in the list;
        // recording a change covers those.
        drawing.m_doc.SetChanged(QStringLiteral("drawn"));
        drawing.SelectSome(view);
        // Stops at the first disagreement, because later steps would build on the same state and
        // fail for the same reason.
        ASSERT_TRUE(drawing.AgreesWithWalks(view)) << "drawn";

        struct Step {
            const char* name;
            void (*edit)(RandomDrawing&);
        };
        // Objects are removed before others are added, so new ones may sit at addresses the index
        // knew earlier. The last step flips m_bShowTypes, so round 0 switches it and round 1
        // switches it back.
        const Step steps[] = {
            {"moved", [](RandomDrawing& d) { d.MoveSome(40); }},
            {"resized", [](RandomDrawing& d) { d.ResizeSome(40); }},
            {"removed", [](RandomDrawing& d) { d.RemoveSome(20); }},
            {"reordered", [](RandomDrawing& d) { d.ReorderSome(30); }},
            {"added", [](RandomDrawing& d) { d.AddObjects(60); }},
            {"widened", [](RandomDrawing& d) { d.WidenSome(30); }},
            {"dragged far", [](RandomDrawing& d) { d.MoveSome(300); }},
            {"labels hidden", [](RandomDrawing& d) { d.m_doc.m_bShowTypes = !d.m_doc.m_bShowTypes; }},
        };
        for (int round = 0; round < 2; ++round) {
            for (const Step& step : steps) {
                step.edit(drawing);
                view.m_selection.clear();
                drawing.SelectSome(view);
                ASSERT_TRUE(drawing.AgreesWithWalks(view)) << step.name << ", round " << round;
            }
        }

        // Undo reads another text into the emptied document: every object is a new one.
        drawing.m_doc.SetChanged(QStringLiteral("before undo"));
        // These moves become an undo step only through the SetChanged that follows, so Undo has
        // exactly them to take back.
        drawing.MoveSome(50);
        drawing.m_doc.SetChanged(QStringLiteral("moved"));
        drawing.m_doc.Undo();
        drawing.SelectSome(view);
        ASSERT_TRUE(drawing.AgreesWithWalks(view)) << "undone";
        // No change is recorded for these moves, so the index has to follow them by itself, and
        // Redo comes next without a new step in between.
        drawing.MoveSome(20);
        ASSERT_TRUE(drawing.AgreesWithWalks(view)) << "moved after undo";
        drawing.m_doc.Redo();
        drawing.SelectSome(view);
        ASSERT_TRUE(drawing.AgreesWithWalks(view)) << "redone";
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, SpatialIndexEditTest, ::testing::Values(1u, 2u));

// An object may stand in the list more than once: it paints at each place, is hit at its topmost and
// is selected once, by its first place.
TEST(SpatialIndexTest, AnObjectStandingTwiceAnswersAsTheWalks)
{
    const testsupport::ScopedLogCapture quiet;
    RandomDrawing drawing(7);
    PaintView view;
    drawing.AddObjects(200);
    // The mutable list is edited directly here, past the document's own Add and layer functions.
    CSoucastky& objects = drawing.m_doc.GetObjects();
    CDrawObj* twice = objects[10];
    objects.push_back(twice);
    // Everything from place 3 on moves up by one while m_lowerLayerCount stays, so the last object
    // of a lower layer longer than 3 now counts as upper. The walks read the same count and must
    // agree.
    objects.insert(objects.begin() + 3, objects[150]);
    drawing.SelectSome(view);
    ASSERT_TRUE(drawing.AgreesWithWalks(view));
    // Moved once, it has moved at both of its places.
    twice->Offset(Size(300, -200));
    EXPECT_TRUE(drawing.AgreesWithWalks(view));
    const std::vector<CDrawObj*> painted = drawing.m_doc.ObjectsToPaint(Rect(-100000, -100000, 100000, 100000), view, 0);
    // Two paintings are expected for the two places, or none if the object does not meet even this
    // clip.
    EXPECT_EQ(std::count(painted.begin(), painted.end(), twice), twice->Intersects(Rect(-100000, -100000, 100000, 100000)) ? 2 : 0);
}

// Objects far off the sheet, as a damaged file or a long drag leaves them, and huge ones are found too.
TEST(SpatialIndexTest, FarAndHugeObjectsAreFound)
{
    const testsupport::ScopedLogCapture quiet;
    RandomDrawing drawing(11);
    PaintView view;
    drawing.AddObjects(300);
    const int limit = kCoordinateLimit;
    // The two added shapes overlap in this corner of the coordinate range, far in the upper layer
    // and huge in the lower one.
    auto* far = drawing.m_doc.AddRect(Point(limit - 100, limit - 100), CDrawDoc::kUpperLayer, kShapeRectangle);
    far->MoveTo(Rect(limit - 100, limit - 100, limit, limit));
    // Filled, so that a point well inside counts as a hit and not just one near the outline.
    far->m_props.m_fillOn = true;
    auto* huge = drawing.m_doc.AddRect(Point(-limit, -limit), CDrawDoc::kLowerLayer, kShapeRectangle);
    huge->MoveTo(Rect(-limit, -limit, limit, limit));
    huge->m_props.m_fillOn = true;
    // Both shapes cover this point; the upper layer wins.
    EXPECT_EQ(drawing.m_doc.ObjectAt(Point(limit - 50, limit - 50)), far);
    // Asks the lower layer alone, at a place near the left end of the range.
    EXPECT_EQ(drawing.m_doc.ObjectAt(Point(-limit + 50, 0), CDrawDoc::kLowerLayer), huge);
    ASSERT_TRUE(drawing.AgreesWithWalks(view));
    // Dragged back onto the sheet without a recorded change.
    far->MoveTo(Rect(100, 100, 200, 200));
    // With far gone from the corner, the same question must fall through to huge.
    EXPECT_EQ(drawing.m_doc.ObjectAt(Point(limit - 50, limit - 50)), huge);
    EXPECT_TRUE(drawing.AgreesWithWalks(view));
}

} // namespace
