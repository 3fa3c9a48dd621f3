#include "editor/document/NetIndex.h"

#include "editor/document/CSpoj.h"
#include "editor/document/KJunction.h"
#include "editor/document/KUzel.h"
#include "editor/document/ReportDialogSeam.h"
#include "tests/editor/document/SchematicFixture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <random>

namespace {

CSpoj* AddWire(CDrawDoc& doc, const std::vector<Point>& points)
{
    auto* wire = new CSpoj(Rect(points.front(), points.front()));
    for (const Point p : points)
        wire->AddPoint(p);
    wire->RecalcBounds();
    doc.Add(wire, CDrawDoc::kUpperLayer);
    return wire;
}

std::vector<CSpoj*> WiresOf(const CDrawDoc& doc)
{
    std::vector<CSpoj*> wires;
    for (CDrawObj* object : doc.GetObjects()) {
        if (object->m_kind == kKindWire)
            wires.push_back(dynamic_cast<CSpoj*>(object));
    }
    return wires;
}

// The netlist run pair by pair over the wire operations, as the nets were always built: the oracle of
// the index. Every node's entries, in the order the nodes were made.
std::vector<QStringList> PairwiseNodes(const CDrawDoc& doc)
{
    const CSoucastky& objects = doc.GetObjects();
    const std::vector<CSpoj*> wires = WiresOf(doc);
    for (CSpoj* wire : wires)
        wire->SetNode(&objects, nullptr);
    std::vector<std::unique_ptr<KUzel>> nodes;
    for (CSpoj* wire : wires) {
        if (wire->HasNode())
            continue;
        nodes.push_back(std::make_unique<KUzel>());
        wire->SetNode(&objects, nodes.back().get());
    }
    for (CSpoj* wire : wires)
        wire->AddPinsToNode(&objects);
    for (CSpoj* wire : wires)
        wire->SetNode(&objects, nullptr);
    std::vector<QStringList> entries;
    for (const auto& node : nodes)
        entries.push_back(node->GetEntries());
    return entries;
}

std::vector<QStringList> IndexNodes(const CDrawDoc& doc)
{
    std::vector<QStringList> entries;
    for (const KUzel& node : NetIndex(doc.GetObjects()).BuildNodes())
        entries.push_back(node.GetEntries());
    return entries;
}

std::vector<Point> PairwiseCrossings(const CDrawDoc& doc)
{
    const std::vector<CSpoj*> wires = WiresOf(doc);
    std::vector<Point> crossings;
    for (size_t i = 0; i < wires.size(); ++i) {
        for (size_t j = i + 1; j < wires.size(); ++j) {
            Point crossing;
            if (wires[i]->FindCrossing(wires[j], crossing))
                crossings.push_back(crossing);
        }
    }
    return crossings;
}

// The netlist's lines below its header, as the report dialog gets them.
QStringList NetLines(CDrawDoc& doc)
{
    testsupport::ScopedSeamAnswer dialog(seam::reportDialog, [](const ReportDialogRequest&) {});
    doc.Netlist(nullptr);
    EXPECT_EQ(dialog.Calls().size(), 1u);
    EXPECT_EQ(dialog.Request(0).caption, "ids_netlist");
    return doc.m_outputLines.mid(4);
}

class NetsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        doc.OnNewDocument();
        pin = AddTestPart(doc, "pin.npd", {Point(0, 0)});
        twoPins = AddTestPart(doc, "Passive\\r.npd", {Point(-40, 0), Point(40, 0)});
    }

    CDrawDoc doc;
    QString pin;      // one outlet, on the symbol's centre
    QString twoPins;  // outlets 40 left and right of the centre
};

TEST_F(NetsTest, NodeEntriesAndText)
{
    KUzel empty;
    EXPECT_EQ(empty.GetText(), " ");
    CElem* r1 = AddTestSymbol(doc, twoPins, Point(0, 0), "R1");
    CElem* hash = AddTestSymbol(doc, twoPins, Point(0, 200), "X#2");
    KUzel node;
    node.AddPin(r1, 0);
    node.AddPin(hash, 1);
    node.AddPin(r1, 0);
    node.AddPin(r1, 1);
    EXPECT_EQ(node.GetEntries(), QStringList({"R1 1", "X#2 2", "R1 2"}));
    EXPECT_EQ(node.GetText(), "R1 1 X#2 2 R1 2  ") << "the # stays inside its entry";
    testsupport::ScopedLogCapture log;
    node.AddPin(nullptr, 0);
    EXPECT_EQ(node.GetEntries().size(), 3);
    EXPECT_EQ(log.Entries().size(), 1u);
}

TEST_F(NetsTest, ANodeKeepsEachEntryOnceAsItGrows)
{
    KUzel node;
    QStringList expected;
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 300; ++i) {
            node.AddEntry(QStringLiteral("R%1").arg(i % 100), i / 100);
            if (round == 0)
                expected.append(QStringLiteral("R%1 %2").arg(i % 100).arg(i / 100 + 1));
        }
    }
    node.AddEntry(QStringLiteral("R1 1"), 0);
    expected.append("R1 1 1");
    EXPECT_EQ(node.GetEntries(), expected);
    EXPECT_EQ(node.GetText(), expected.join(' ') + "  ");
}

// One wire layout per row, each asked three ways: does the netlist join the second wire to the first (or
// to the outlet beside its end), does that end follow when the first wire's middle segment or the
// outlet's symbol is dragged, and which crossings are offered for junctions.
TEST_F(NetsTest, ConnectionTable)
{
    // The first wire's middle segment runs from (0, 100) to (400, 100).
    const std::vector<Point> bent = {{0, 0}, {0, 100}, {400, 100}, {400, 200}};
    const std::vector<Point> diagonal = {{0, 0}, {0, 100}, {200, 300}, {400, 300}};
    struct Row {
        const char* name;
        std::vector<Point> first;  // empty: the second wire's first end lies near an outlet instead
        std::vector<Point> second;
        std::optional<Point> junction;
        Point outlet;
        bool joined;
        bool follows;
        std::vector<Point> candidates;
    };
    const Row rows[] = {
        {"crossing", bent, {{200, 0}, {200, 300}}, {}, {}, false, false, {{200, 100}}},
        {"crossing with a junction", bent, {{200, 0}, {200, 300}}, Point(200, 100), {}, true, false, {{200, 100}}},
        {"T", bent, {{200, 100}, {200, 300}}, {}, {}, true, true, {{200, 100}}},
        {"L", bent, {{400, 100}, {600, 100}}, {}, {}, true, true, {{400, 100}}},
        {"end on an outlet", {}, {{1000, 0}, {1000, 200}}, {}, {1000, 0}, true, true, {}},
        {"end 1 unit off an outlet", {}, {{1000, 0}, {1000, 200}}, {}, {1001, 0}, false, true, {}},
        {"end 2 units off an outlet", {}, {{1000, 0}, {1000, 200}}, {}, {1000, 2}, false, true, {}},
        {"end 3 units off an outlet", {}, {{1000, 0}, {1000, 200}}, {}, {1003, 0}, false, false, {}},
        {"end 2 units beside a corner", bent, {{402, 100}, {402, -100}}, {}, {}, true, false, {}},
        {"end 3 units beside a corner", bent, {{403, 100}, {403, -100}}, {}, {}, false, false, {}},
        {"end 1 unit above a horizontal segment", bent, {{200, 99}, {200, -100}}, {}, {}, false, false, {}},
        {"end on the middle of a diagonal segment", diagonal, {{100, 200}, {100, 400}}, {}, {}, false, false, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        doc.OnNewDocument();
        pin = AddTestPart(doc, "pin.npd", {Point(0, 0)});
        const bool nearOutlet = row.first.empty();
        // Outlets on the first wire's first point and the second wire's last point show the nets.
        if (!nearOutlet)
            AddTestSymbol(doc, pin, row.first.front(), "P1");
        AddTestSymbol(doc, pin, row.second.back(), "Q1");
        CElem* beside = nearOutlet ? AddTestSymbol(doc, pin, row.outlet, "X1") : nullptr;
        CSpoj* first = nearOutlet ? nullptr : AddWire(doc, row.first);
        CSpoj* second = AddWire(doc, row.second);
        if (row.junction)
            doc.AddJunction(*row.junction, CDrawDoc::kUpperLayer);

        QStringList expected;
        if (nearOutlet)
            expected = row.joined ? QStringList{"Q1 1 X1 1"} : QStringList{"Q1 1"};
        else
            expected = row.joined ? QStringList{"P1 1 Q1 1"} : QStringList{"P1 1", "Q1 1"};
        EXPECT_EQ(NetLines(doc), expected);
        EXPECT_EQ(PairwiseNodes(doc), IndexNodes(doc));
        EXPECT_EQ(doc.GetWireCrossings(), row.candidates);
        EXPECT_EQ(PairwiseCrossings(doc), row.candidates);

        const Point end = second->GetPoints().front();
        if (nearOutlet) {
            beside->SetMoving(true);
            beside->Offset(Size(0, 40));
            beside->SetMoving(false);
        } else {
            first->BeginHandleDrag(true, 4);
            first->MoveHandleTo(4, first->GetHandle(4) + Point(0, 40));
            first->BeginHandleDrag(false, 4);
        }
        EXPECT_EQ(second->GetPoints().front() != end, row.follows);
    }
}

TEST_F(NetsTest, AnOutletReachedThroughTwoWiresIsListedOnce)
{
    AddTestSymbol(doc, twoPins, Point(0, 0), "R1");
    AddTestSymbol(doc, twoPins, Point(400, 0), "R2");
    AddWire(doc, {{40, 0}, {360, 0}});
    AddWire(doc, {{40, 0}, {40, 200}, {360, 200}, {360, 0}});
    AddWire(doc, {{-200, 0}, {-200, 300}});  // a net of no outlets
    AddWire(doc, {{-40, 0}, {-40, -100}});
    EXPECT_EQ(NetLines(doc), QStringList({"R1 2 R2 1", "R1 1"}));
    EXPECT_EQ(PairwiseNodes(doc), IndexNodes(doc));
}

TEST_F(NetsTest, NetlistWithoutWiresOrWithBadLabelsIsTheHeaderAndReport)
{
    doc.SetTitle("sheet");
    AddTestSymbol(doc, twoPins, Point(0, 0), "R1");
    EXPECT_EQ(NetLines(doc), QStringList());
    EXPECT_EQ(doc.m_outputLines, QStringList({"ids_netlist", "ids_file: sheet", "=====================", ""}));

    AddTestSymbol(doc, twoPins, Point(400, 0), "");
    AddWire(doc, {{40, 0}, {360, 0}});
    EXPECT_EQ(NetLines(doc), QStringList({"ids_part_type_missing: Passive\\r.npd - ", "", "ids_pls_fix"}));
}

// A wire of fewer than two points and a symbol whose description is missing are nobody's neighbours;
// the rest of the drawing gives its nets as before.
TEST_F(NetsTest, BrokenWiresAndSymbolsLeaveTheRestIntact)
{
    AddTestSymbol(doc, twoPins, Point(0, 0), "R1");
    AddTestSymbol(doc, twoPins, Point(400, 0), "R2");
    AddWire(doc, {{40, 0}, {360, 0}});
    const QStringList intact = NetLines(doc);
    ASSERT_EQ(intact, QStringList({"R1 2 R2 1"}));

    auto* onePoint = new CSpoj(Rect(40, 0, 40, 0));
    onePoint->AddPoint({40, 0});
    doc.Add(onePoint, CDrawDoc::kUpperLayer);
    doc.Add(new CSpoj(), CDrawDoc::kUpperLayer);
    AddTestSymbol(doc, "{00000000-0000-0000-0000-00000000dead}", Point(360, 0), "R3");
    testsupport::ScopedLogCapture log;
    EXPECT_EQ(NetLines(doc), intact);
    EXPECT_EQ(doc.GetWireCrossings(), std::vector<Point>());
}

TEST_F(NetsTest, AChainOfAHundredThousandWiresIsOneNet)
{
    constexpr int kWires = 100000;
    AddTestSymbol(doc, pin, Point(0, 0), "A1");
    AddTestSymbol(doc, pin, Point(kWires * 10, 0), "B1");
    for (int i = 0; i < kWires; ++i)
        AddWire(doc, {{i * 10, 0}, {(i + 1) * 10, 0}});
    EXPECT_EQ(NetLines(doc), QStringList({"A1 1 B1 1"}));
}

// Random drawings on a coarse raster, so that ends meet corners, segments, outlets and one another, with
// near misses of one to three units, T's, crossings, junctions and diagonals: the index gives the nodes
// and crossings of the pairwise walks, in the same order.
TEST_F(NetsTest, IndexAgreesWithThePairwiseRun)
{
    size_t crossingCount = 0;
    size_t joinedNodes = 0;
    size_t nodeCount = 0;
    for (unsigned seed = 1; seed <= 150; ++seed) {
        SCOPED_TRACE(seed);
        doc.OnNewDocument();
        twoPins = AddTestPart(doc, "Passive\\r.npd", {Point(-40, 0), Point(40, 0)});
        std::mt19937 random(seed);
        auto pick = [&](int n) { return int(random() % unsigned(n)); };
        auto onRaster = [&] { return Point(pick(8) * 40, pick(8) * 40); };
        auto nudged = [&](Point p) {
            if (pick(4) == 0)
                return Point(p.x + pick(7) - 3, p.y + pick(7) - 3);
            return p;
        };
        std::vector<Point> outlets;
        for (int s = 0; s < 6; ++s) {
            const Point centre = onRaster();
            // Every third drawing repeats its labels, so a node meets entries it holds already.
            AddTestSymbol(doc, twoPins, centre, "R" + QString::number((seed % 3 == 0 ? s % 2 : s) + 1));
            outlets.push_back(centre + Point(-40, 0));
            outlets.push_back(centre + Point(40, 0));
        }
        std::vector<Point> placed = outlets;
        for (int w = 0; w < 14; ++w) {
            Point p = nudged(pick(3) == 0 ? placed[size_t(pick(int(placed.size())))] : onRaster());
            std::vector<Point> points{p};
            for (int k = 1 + pick(3); k > 0; --k) {
                const int step = (1 + pick(4)) * 40 * (pick(2) ? 1 : -1);
                switch (pick(5)) {
                case 0: p.x += step; p.y += step; break;
                case 1: case 2: p.x += step; break;
                default: p.y += step; break;
                }
                points.push_back(nudged(p));
            }
            if (pick(3) == 0)
                points.back() = nudged(outlets[size_t(pick(int(outlets.size())))]);
            for (const Point q : points)
                placed.push_back(q);
            AddWire(doc, points);
        }
        if (seed % 2 == 0) {
            // A symbol and its wire far off leave the index's cells too sparse for a dense table.
            const Point far(1 << 28, 1 << 27);
            AddTestSymbol(doc, twoPins, far, "F1");
            AddWire(doc, {far + Point(40, 0), far + Point(40, 40 * (1 + pick(3)))});
        }
        for (int j = pick(4); j > 0; --j)
            doc.AddJunction(pick(2) ? onRaster() : placed[size_t(pick(int(placed.size())))], CDrawDoc::kUpperLayer);

        const std::vector<QStringList> nodes = PairwiseNodes(doc);
        const std::vector<Point> crossings = PairwiseCrossings(doc);
        EXPECT_EQ(IndexNodes(doc), nodes);
        EXPECT_EQ(doc.GetWireCrossings(), crossings);
        crossingCount += crossings.size();
        joinedNodes += size_t(std::count_if(nodes.begin(), nodes.end(), [](const QStringList& n) { return n.size() > 1; }));
        nodeCount += nodes.size();
    }
    // The drawings hold what they are meant to try.
    EXPECT_GT(crossingCount, 300u);
    EXPECT_GT(joinedNodes, 150u);
    EXPECT_LT(nodeCount, 150u * 14) << "wires meet";
}

} // namespace

// Segments far longer than the mean are asked on every question instead of being filed under cells:
// they cross, meet and end on the short ones as the pairwise walks say.
TEST_F(NetsTest, LongSegmentsAgreeWithThePairwiseRun)
{
    AddTestSymbol(doc, pin, Point(-3000, 20), "A1");
    AddWire(doc, {{-3000, 20}, {9000, 20}});
    for (int i = 0; i < 300; ++i) {
        // Every other one ends on the long wire, the rest cross it.
        AddWire(doc, {{20 * i, i % 2 == 0 ? 20 : 15}, {20 * i, 25}});
        if (i % 50 == 0)
            AddWire(doc, {{90, 200 + i}, {110, 200 + i}});
    }
    AddWire(doc, {{100, -5000}, {100, 5000}, {4000, 5000}});
    AddTestSymbol(doc, pin, Point(4000, 5000), "B1");
    doc.AddJunction(Point(100, 20), CDrawDoc::kUpperLayer);

    const std::vector<Point> crossings = PairwiseCrossings(doc);
    EXPECT_EQ(IndexNodes(doc), PairwiseNodes(doc));
    EXPECT_EQ(doc.GetWireCrossings(), crossings);
    EXPECT_GT(crossings.size(), 150u);
    EXPECT_EQ(NetLines(doc), QStringList({"A1 1 B1 1"}));
}
