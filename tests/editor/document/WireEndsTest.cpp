#include "editor/document/Connectivity.h"

#include "common/KPartDescription.h"
#include "common/StringStorage.h"
#include "editor/document/CElem.h"
#include "editor/document/CSpoj.h"
#include "editor/document/CText.h"
#include "editor/document/EditorSettings.h"
#include "editor/document/drawdoc.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

namespace {

using Points = std::vector<Point>;

// A part with three outlets: 100 units left, right and below its centre.
QString AddTwoPinPart(CDrawDoc& doc)
{
    KPartDescription part("Passive\\r.npd", "", "R", "1k", "");
    const ObjProps props;
    part.AddGE(KGEAncestor::kRectangle, props, {{{-40, -10}, {40, 10}, {}, {}}});
    for (const Point outlet : {Point(-100, 0), Point(100, 0), Point(0, 100)})
        part.AddGE(KGEAncestor::kOutlet, props, {{outlet, Point(outlet.x / 2, outlet.y / 2), {}, {}}});
    KStringStringRead reader("<npd>\n" + part.WriteToString(false) + "</npd>\n</repository>\n");
    EXPECT_TRUE(doc.GetRepository().Read(reader, true));
    return part.GetLastGuid();
}

CElem* AddSymbol(CDrawDoc& doc, const QString& guid, Point centre)
{
    auto* symbol = new CElem(Rect(centre, centre), guid);
    auto* type = new CText(Rect(centre.x, centre.y - 30, centre.x, centre.y - 30), "R1", kTextKindTypeLabel, 0,
                           nullptr, 0);
    auto* value = new CText(Rect(centre.x, centre.y + 30, centre.x, centre.y + 30), "", kTextKindValueLabel, 0,
                            nullptr, 0);
    symbol->SetTypeLabel(type);
    symbol->SetValueLabel(value);
    doc.Add(symbol, CDrawDoc::kUpperLayer);
    doc.Add(type, CDrawDoc::kUpperLayer);
    doc.Add(value, CDrawDoc::kUpperLayer);
    symbol->RecalcBounds();
    return symbol;
}

CSpoj* AddWire(CDrawDoc& doc, const Points& points)
{
    auto* wire = new CSpoj(Rect(points.front(), points.front()));
    for (const Point& p : points)
        wire->AddPoint(p);
    doc.Add(wire, CDrawDoc::kUpperLayer);
    return wire;
}

// A symbol drag as the select tool runs it: moving on, offsets, the drag's end.
void Drag(CDrawDoc& doc, const std::vector<CElem*>& symbols, const std::vector<Size>& steps)
{
    for (CElem* symbol : symbols)
        symbol->SetMoving(true);
    for (const Size& step : steps) {
        for (CElem* symbol : symbols)
            symbol->Offset(step);
    }
    for (CSpoj* wire : doc.ClearWireAttachments())
        wire->AfterEdit();
    for (CElem* symbol : symbols)
        symbol->SetMoving(false);
}

Points Moved(const Points& points, int dx, int dy)
{
    Points moved = points;
    for (Point& p : moved)
        p += Point(dx, dy);
    return moved;
}

class WireEndsTest : public testing::Test {
protected:
    CDrawDoc m_doc;
    QString m_guid = AddTwoPinPart(m_doc);
};

TEST_F(WireEndsTest, EdgeCasesOfTheRubberBand)
{
    struct Row {
        const char* name;
        Points wire;
        Point centre;  // the symbol's
        Size offset;
        Points expected;
    };
    const Row rows[] = {
        {"a straight wire gets a jog at the grid midpoint", {{0, 0}, {200, 0}}, {300, 0}, {0, 60},
         {{0, 0}, {100, 0}, {100, 60}, {200, 60}}},
        {"along its own direction no jog", {{0, 0}, {200, 0}}, {300, 0}, {40, 0}, {{0, 0}, {240, 0}}},
        {"an L wire's neighbour slides along the next segment", {{300, 200}, {0, 200}, {0, 0}}, {-100, 0},
         {50, 30}, {{300, 200}, {50, 200}, {50, 30}}},
        {"2 units away attaches", {{0, 0}, {200, 2}}, {300, 0}, {40, 0}, {{0, 0}, {240, 2}}},
        {"no offset, no jog", {{0, 0}, {200, 0}}, {300, 0}, {0, 0}, {{0, 0}, {200, 0}}},
        {"a diagonal wire keeps its far end", {{0, 0}, {200, 200}}, {300, 200}, {0, 60},
         {{0, 0}, {100, 100}, {70, 130}, {200, 260}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CDrawDoc doc;
        CElem* symbol = AddSymbol(doc, AddTwoPinPart(doc), row.centre);
        CSpoj* wire = AddWire(doc, row.wire);
        symbol->SetMoving(true);
        symbol->Offset(row.offset);
        EXPECT_EQ(wire->GetPoints(), row.expected);
        doc.ClearWireAttachments();
        symbol->SetMoving(false);
    }

    // 3 units away (squared distance 9) stays; a selected wire moves with the selection, not by a band.
    CElem* symbol = AddSymbol(m_doc, m_guid, {100, 0});
    CSpoj* far = AddWire(m_doc, {{203, 0}, {400, 0}});
    CSpoj* selected = AddWire(m_doc, {{200, 0}, {200, 200}});
    selected->Select(true);
    Drag(m_doc, {symbol}, {{40, 0}});
    EXPECT_EQ(far->GetPoints(), (Points{{203, 0}, {400, 0}}));
    EXPECT_EQ(selected->GetPoints(), (Points{{200, 0}, {200, 200}}));
}

// Every cell of the table: an L wire whose end segment has direction d2 and whose next segment d1, its
// first end moved by (30, 10). The neighbour slides along d1 so that the end segment keeps d2.
TEST_F(WireEndsTest, EachCellOfTheDirectionTableMovesTheNeighbourAsGiven)
{
    // A unit step of each direction, pointing away from the end.
    const Point step[4] = {{100, 0}, {100, 100}, {0, 100}, {100, -100}};
    const int dx = 30;
    const int dy = 10;
    const Point shift[4][4] = {
        {{}, {dx - dy, 0}, {dx, 0}, {dx + dy, 0}},
        {{dy, dy}, {}, {dx, dx}, {(dx + dy) / 2, (dx + dy) / 2}},
        {{0, dy}, {0, dy - dx}, {}, {0, dx + dy}},
        {{-dy, dy}, {(dx - dy) / 2, (dy - dx) / 2}, {dx, -dx}, {}},
    };
    for (int d1 = 0; d1 < 4; ++d1) {
        for (int d2 = 0; d2 < 4; ++d2) {
            SCOPED_TRACE(testing::Message() << "d1 " << d1 << ", d2 " << d2);
            const Point p0(1000, 1000);
            const Point p1 = p0 + step[d2];
            const Point p2 = p1 + step[d1];
            CSpoj wire;
            for (const Point p : {p0, p1, p2})
                wire.AddPoint(p);
            smerycary next = kSmerNone, end = kSmerNone;
            wire.GetEndDirections(0, next, end);
            EXPECT_EQ(end, d2);
            EXPECT_EQ(next, d1);
            wire.MoveEnd(1, d1, d2, dx, dy);
            EXPECT_EQ(wire.GetPoints()[0], p0 + Point(dx, dy));
            EXPECT_EQ(wire.GetPoints()[1], p1 + shift[d1][d2]);
            EXPECT_EQ(wire.GetPoints()[2], p2);
        }
    }
}

TEST_F(WireEndsTest, AChainOfThreeTWiresFollowsEachEndOnce)
{
    CElem* symbol = AddSymbol(m_doc, m_guid, {0, 0});
    // From the right outlet a vertical wire down; a T from its side, and a T on that, and one on that.
    CSpoj* main = AddWire(m_doc, {{100, 0}, {100, 400}});
    CSpoj* t1 = AddWire(m_doc, {{300, 100}, {100, 100}});
    CSpoj* t2 = AddWire(m_doc, {{200, 300}, {200, 100}});
    CSpoj* t3 = AddWire(m_doc, {{500, 150}, {200, 150}});
    symbol->SetMoving(true);
    EXPECT_EQ(main->m_firstEndAttached, 1);
    for (CSpoj* wire : {t1, t2, t3})
        EXPECT_EQ(wire->m_lastEndAttached, 1);
    symbol->Offset({40, 0});
    // The first half of the vertical wire moves across, and the T on it with it.
    EXPECT_EQ(main->GetPoints(), (Points{{140, 0}, {140, 200}, {100, 200}, {100, 400}}));
    EXPECT_EQ(t1->GetPoints(), (Points{{300, 100}, {140, 100}}));
    EXPECT_EQ(t2->GetPoints(), (Points{{200, 300}, {200, 100}})) << "it ends on a horizontal segment moved along itself";
    EXPECT_EQ(t3->GetPoints(), (Points{{500, 150}, {200, 150}}));
    m_doc.ClearWireAttachments();
    symbol->SetMoving(false);
    for (CSpoj* wire : {main, t1, t2, t3}) {
        EXPECT_EQ(wire->m_firstEndAttached + wire->m_lastEndAttached, 0);
        EXPECT_TRUE(wire->GetEnds().empty());
    }
}

TEST_F(WireEndsTest, BothEndsOnTheDraggedSymbolMoveRigidly)
{
    struct Row { const char* name; Points wire; };
    // The symbol's outlets at (-100, 0), (100, 0) and (0, 100).
    const Row rows[] = {
        {"straight", {{-100, 0}, {100, 0}}},
        {"L", {{100, 0}, {100, 100}, {0, 100}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CDrawDoc doc;
        CElem* symbol = AddSymbol(doc, AddTwoPinPart(doc), {0, 0});
        CSpoj* wire = AddWire(doc, row.wire);
        Drag(doc, {symbol}, {{50, 30}, {-10, 20}});
        EXPECT_EQ(wire->GetPoints(), Moved(row.wire, 40, 50));
    }
}

// Three wires on one outlet: each is attached to the symbol before any collects along its end, so none
// is taken as a T of another and left to move along that one's segment only.
TEST_F(WireEndsTest, ThreeWiresOnOneOutletAllFollow)
{
    CElem* symbol = AddSymbol(m_doc, m_guid, {0, 0});
    CSpoj* right = AddWire(m_doc, {{100, 0}, {300, 0}});
    CSpoj* down = AddWire(m_doc, {{100, 0}, {100, 300}});
    CSpoj* up = AddWire(m_doc, {{100, -300}, {100, 0}});
    Drag(m_doc, {symbol}, {{40, 30}});
    for (CSpoj* wire : {right, down})
        EXPECT_EQ(wire->GetPoints().front(), Point(140, 30));
    EXPECT_EQ(up->GetPoints().back(), Point(140, 30));
    EXPECT_EQ(right->GetPoints().back(), Point(300, 0));
    EXPECT_EQ(down->GetPoints().back(), Point(100, 300));
    EXPECT_EQ(up->GetPoints().front(), Point(100, -300));
}

// A wire between two dragged symbols keeps what it collects at each end apart: each end's T-wires move
// with that end, once.
TEST_F(WireEndsTest, AWireBetweenTwoDraggedSymbolsMovesEachEndsTWiresOnce)
{
    CElem* left = AddSymbol(m_doc, m_guid, {0, 0});
    CElem* right = AddSymbol(m_doc, m_guid, {1000, 0});
    CSpoj* wire = AddWire(m_doc, {{100, 0}, {100, 200}, {900, 200}, {900, 0}});
    CSpoj* nearLeft = AddWire(m_doc, {{-100, 100}, {100, 100}});
    CSpoj* nearRight = AddWire(m_doc, {{1200, 100}, {900, 100}});
    Drag(m_doc, {left, right}, {{30, 0}});
    EXPECT_EQ(wire->GetPoints(), (Points{{130, 0}, {130, 200}, {930, 200}, {930, 0}}));
    EXPECT_EQ(nearLeft->GetPoints(), (Points{{-100, 100}, {130, 100}}));
    EXPECT_EQ(nearRight->GetPoints(), (Points{{1200, 100}, {930, 100}}));
}

TEST_F(WireEndsTest, TwoDraggedSymbolsBothPull)
{
    CElem* a = AddSymbol(m_doc, m_guid, {0, 0});
    CElem* b = AddSymbol(m_doc, m_guid, {0, 500});
    CSpoj* wa = AddWire(m_doc, {{100, 0}, {400, 0}});
    CSpoj* wb = AddWire(m_doc, {{400, 500}, {100, 500}});
    Drag(m_doc, {a, b}, {{60, 0}});
    EXPECT_EQ(wa->GetPoints(), (Points{{160, 0}, {400, 0}}));
    EXPECT_EQ(wb->GetPoints(), (Points{{400, 500}, {160, 500}}));
}

TEST_F(WireEndsTest, WithUseShapeWireOffNothingFollows)
{
    EditorSettings& settings = GetEditorSettings();
    const bool before = settings.m_useShapeWire;
    settings.m_useShapeWire = false;
    CElem* symbol = AddSymbol(m_doc, m_guid, {0, 0});
    CSpoj* wire = AddWire(m_doc, {{100, 0}, {400, 0}});
    Drag(m_doc, {symbol}, {{60, 60}});
    settings.m_useShapeWire = before;
    EXPECT_EQ(wire->GetPoints(), (Points{{100, 0}, {400, 0}}));
}

// No attachment outlives its drag: the drag's end empties every list, the symbols' too, and a later
// move pulls nothing; a removed wire leaves every list that held it.
TEST_F(WireEndsTest, AttachmentsLiveForOneDrag)
{
    CElem* symbol = AddSymbol(m_doc, m_guid, {0, 0});
    CSpoj* wire = AddWire(m_doc, {{100, 0}, {400, 0}});
    CSpoj* doomed = AddWire(m_doc, {{-100, 0}, {-400, 0}});
    symbol->SetMoving(true);
    ASSERT_EQ(symbol->GetEnds().size(), 2u);
    EXPECT_TRUE(m_doc.Remove(doomed));
    ASSERT_EQ(symbol->GetEnds().size(), 1u);
    EXPECT_EQ(symbol->GetEnds()[0].m_pSpoj, wire);
    symbol->Offset({0, 10});
    const std::vector<CSpoj*> pulled = m_doc.ClearWireAttachments();
    EXPECT_EQ(pulled, std::vector<CSpoj*>{wire});
    EXPECT_TRUE(symbol->GetEnds().empty());
    EXPECT_FALSE(wire->IsPulled());
    symbol->SetMoving(false);
    const Points after = wire->GetPoints();
    symbol->Offset({0, 50});
    EXPECT_EQ(wire->GetPoints(), after);
    symbol->Offset({0, -50});

    // Deselecting a symbol drops its list.
    symbol->Select(true);
    symbol->SetMoving(true);
    ASSERT_FALSE(symbol->GetEnds().empty());
    symbol->Select(false);
    EXPECT_TRUE(symbol->GetEnds().empty());
    m_doc.ClearWireAttachments();
    symbol->SetMoving(false);
}

TEST_F(WireEndsTest, ASecondSegmentDragCollectsAfresh)
{
    CSpoj* wire = AddWire(m_doc, {{0, 0}, {0, 100}, {200, 100}, {200, 300}});
    CSpoj* tee = AddWire(m_doc, {{80, 400}, {80, 100}});
    for (int y : {160, 220}) {
        SCOPED_TRACE(y);
        wire->BeginHandleDrag(true, 4);
        wire->MoveHandleTo(4, {100, y});
        wire->BeginHandleDrag(false, 4);
        wire->SetMoving(false);
        EXPECT_EQ(tee->GetPoints().back(), Point(80, y));
    }
}

// The last end of a straight stub on a dragged segment collects along its own half, never at an
// impossible handle, and follows; a handle that names no segment collects nothing, not the wires at (0, 0).
TEST_F(WireEndsTest, AStubOnADraggedSegmentFollowsAndNoHandleCollectsTheOrigin)
{
    CSpoj* wire = AddWire(m_doc, {{0, 500}, {0, 100}, {200, 100}, {200, 300}});
    CSpoj* stub = AddWire(m_doc, {{80, 400}, {80, 100}});
    CSpoj* onStub = AddWire(m_doc, {{-50, 200}, {80, 200}});
    CSpoj* straight = AddWire(m_doc, {{-300, -300}, {-100, -300}});
    CSpoj* atOrigin = AddWire(m_doc, {{0, 0}, {-100, 0}});
    wire->BeginHandleDrag(true, 4);
    wire->MoveHandleTo(4, {100, 130});
    EXPECT_EQ(stub->GetPoints(), (Points{{80, 400}, {80, 130}}));
    EXPECT_TRUE(onStub->IsPulled());
    EXPECT_EQ(onStub->GetPoints(), (Points{{-50, 200}, {80, 200}}));
    wire->BeginHandleDrag(false, 4);

    for (int handle : {3, 5}) {
        SCOPED_TRACE(handle);
        wire->CollectAttachedWires(handle);
        EXPECT_TRUE(wire->GetEnds().empty());
    }
    straight->CollectAttachedWires(2);
    EXPECT_TRUE(straight->GetEnds().empty());
    EXPECT_FALSE(atOrigin->IsPulled());
    m_doc.ClearWireAttachments();
}

TEST_F(WireEndsTest, GridMidpointUsesTheWiresOwnRaster)
{
    CSpoj lone;
    lone.m_kind = kKindWire;
    EXPECT_EQ(lone.GridMidpoint({0, 0}, {110, 0}), Point(55, 0)) << "no document: the plain midpoint";
    CSpoj* wire = AddWire(m_doc, {{0, 0}, {110, 0}});
    m_doc.m_rasterStep = 20;
    EXPECT_EQ(wire->GridMidpoint({0, 0}, {110, 0}), Point(60, 0));
    EXPECT_EQ(wire->GridMidpoint({0, 0}, {30, 10}), Point(15, 5)) << "snapped off the segment";
}

// The searches through the spatial index attach exactly the records a scan of every wire would, in the
// same order, on a random drawing and again after a drag.
TEST_F(WireEndsTest, RecordsCollectedThroughTheIndexEqualAFullScan)
{
    std::mt19937 random(13);
    std::uniform_int_distribution<int> grid(0, 30);
    std::vector<CElem*> symbols;
    for (int i = 0; i < 30; ++i)
        symbols.push_back(AddSymbol(m_doc, m_guid, {grid(random) * 100, grid(random) * 100}));
    std::vector<Point> outlets;
    for (CElem* symbol : symbols)
        symbol->GetOutletPoints(&outlets);
    std::uniform_int_distribution<size_t> pick(0, outlets.size() - 1);
    for (int i = 0; i < 150; ++i) {
        const Point a = outlets[pick(random)] + Point(grid(random) % 3 - 1, 0);
        const Point b = outlets[pick(random)];
        AddWire(m_doc, {a, Point(a.x, b.y), b});
    }
    const auto fullScan = [this](CElem* symbol) {
        std::vector<std::pair<CSpoj*, int>> expected;
        std::vector<Point> pins;
        symbol->GetOutletPoints(&pins);
        std::vector<std::pair<CSpoj*, int>> taken;
        for (const Point& pin : pins) {
            for (CDrawObj* object : m_doc.GetObjects()) {
                auto* wire = dynamic_cast<CSpoj*>(object);
                if (!wire || wire->IsSelected())
                    continue;
                const bool first = connectivity::EndOnOutlet(wire->GetPoints().front(), pin);
                const bool last = connectivity::EndOnOutlet(wire->GetPoints().back(), pin);
                const auto isTaken = [&](int end) {
                    return std::find(taken.begin(), taken.end(), std::make_pair(wire, end)) != taken.end();
                };
                int end = 0;
                if (first)
                    end = isTaken(1) ? 0 : 1;
                else if (last && !isTaken(2))
                    end = 2;
                if (end) {
                    taken.emplace_back(wire, end);
                    expected.emplace_back(wire, end == 1 ? 1 : wire->GetPointsCount());
                }
            }
        }
        return expected;
    };
    for (int round = 0; round < 2; ++round) {
        for (CElem* symbol : symbols) {
            const auto expected = fullScan(symbol);
            symbol->SetMoving(true);
            std::vector<std::pair<CSpoj*, int>> collected;
            for (const KEndPoint& end : symbol->GetEnds())
                collected.emplace_back(end.m_pSpoj, end.m_end);
            EXPECT_EQ(collected, expected);
            m_doc.ClearWireAttachments();
            symbol->SetMoving(false);
        }
        // A drag of a few symbols moves wires and their boxes; the index must follow.
        for (size_t i = 0; i < symbols.size(); i += 7)
            Drag(m_doc, {symbols[i]}, {{20, 40}});
    }
}

}
