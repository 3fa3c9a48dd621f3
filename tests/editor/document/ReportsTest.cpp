/*
 * Tests the bill of materials and the label check on drawings filled with test parts. Bill
 * replaces the report dialog for the length of one call, runs the report, and returns the lines
 * below the header, so the tests compare plain text. The order of that text rests on the part name
 * first and on CompareLabels second, which has its own table here. CheckLabels is called directly
 * and adds its findings to a list given by the caller.
 */
#include "editor/document/ReportDialogSeam.h"

#include "editor/document/KHradlo.h"
#include "editor/document/KTrafo.h"
#include "tests/editor/document/SchematicFixture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Bill cuts off as many lines as this list holds, so it must match the report's header line for
// line.
const QStringList kBillHeader = {"ids_rozpis", "ids_file: sheet", "====================="};

class ReportsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        doc.OnNewDocument();
        doc.SetTitle("sheet");
    }

    // The bill of materials as the dialog is given it; the dialog runs once, on no parent.
    QStringList Bill()
    {
        // The replacement lasts until Bill returns, so a test may call it again and still count
        // one dialog.
        testsupport::ScopedSeamAnswer dialog(seam::reportDialog, [](const ReportDialogRequest&) {});
        doc.BillOfMaterials();
        EXPECT_EQ(dialog.Calls().size(), 1u);
        // EXPECT does not stop the function, and ASSERT cannot be used in one that returns a
        // value; leaving here avoids asking for a request that was never made.
        if (dialog.Calls().size() != 1)
            return {};
        const ReportDialogRequest& request = dialog.Request(0);
        EXPECT_EQ(request.document, &doc);
        EXPECT_EQ(request.caption, "ids_rozpis");
        EXPECT_EQ(request.parent, nullptr);
        EXPECT_EQ(request.lines, doc.m_outputLines);
        return request.lines.mid(kBillHeader.size());
    }

    CDrawDoc doc;
};

TEST_F(ReportsTest, CompareLabelsGoesByPrefixThenNumber)
{
    struct Row {
        const char* a;
        const char* b;
        int sign;
    };
    // The digits compare as a number, so R2 comes before R10 and R01 equals R1. A bare prefix goes
    // before a numbered one, and case counts: r1 follows R1.
    const Row rows[] = {
        {"R2", "R10", -1}, {"C5", "R1", -1}, {"R", "R1", -1}, {"R10", "R2", 1},
        {"R01", "R1", 0},  {"r1", "R1", 1},  {"", "A", -1},   {"R1", "R1", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.a) + " vs " + row.b);
        const int result = CDrawDoc::CompareLabels(row.a, row.b);
        // Just the sign is compared, because the size of the result is not part of the promise.
        EXPECT_EQ((result > 0) - (result < 0), row.sign);
    }
}

TEST_F(ReportsTest, BillSortsByPartThenLabelAndHeadsEachFolderRun)
{
    const QString resistor = AddTestPart(doc, "Passive\\r.npd");
    const QString inSubFolder = AddTestPart(doc, "Passive\\q\\relay.npd");
    const QString capacitor = AddTestPart(doc, "Passive\\s.npd");
    AddTestSymbol(doc, resistor, Point(0, 0), "R1", "1k");
    AddTestSymbol(doc, capacitor, Point(200, 0), "C1", "10n");
    AddTestSymbol(doc, resistor, Point(400, 0), "R10", "10k");
    AddTestSymbol(doc, inSubFolder, Point(600, 0), "K1", "24 V");
    AddTestSymbol(doc, resistor, Point(800, 0), "R2", "");
    // With label and value both empty this symbol leaves no line, while R2 above, lacking only its
    // value, keeps its own.
    AddTestSymbol(doc, resistor, Point(1000, 0), "", "");

    // Part name outranks label, so C1 follows R10. It gets no heading of its own because its part
    // lies in the same folder as the resistor's.
    EXPECT_EQ(Bill(), QStringList({"", "Passive\\q:", "K1\t24 V", "", "Passive:", "R1\t1k", "R2\t", "R10\t10k",
                                   "C1\t10n"}))
        << "R\\q sorts between the parent's parts; both empty labels give no line";
    EXPECT_EQ(doc.m_outputLines.mid(0, kBillHeader.size()), kBillHeader);
}

// Gates and transformers have no part name, so they sort first by their labels; each kind heads its
// groups by its own class.
TEST_F(ReportsTest, BuiltInKindsSortFirstUnderTheirOwnHeadings)
{
    const QString resistor = AddTestPart(doc, "r.npd");
    AddTestSymbol(doc, resistor, Point(0, 0), "R1", "1k");
    // The insert calls take no label, so the text is set on the type label afterwards.
    const auto label = [](CDrawObj* symbol, const QString& text) { symbol->GetTypeLabel()->SetText(text); };
    label(doc.InsertGate(Rect(400, 0, 400, 0), CDrawDoc::kUpperLayer), "A1");
    label(doc.InsertTrafo(Rect(800, 0, 800, 0), CDrawDoc::kUpperLayer), "B1");
    label(doc.InsertGate(Rect(1200, 0, 1200, 0), CDrawDoc::kUpperLayer), "C1");

    // A heading is written whenever the group changes, not once per group: B1 stands between A1
    // and C1, so the gates are headed twice. A part outside any folder is headed by its own name.
    EXPECT_EQ(Bill(), QStringList({"", "ids_ics:", "A1\t", "", "ids_trafa:", "B1\t", "", "ids_ics:", "C1\t", "",
                                   "r.npd:", "R1\t1k"}));
}

TEST_F(ReportsTest, BillOfAnEmptyDrawingIsItsHeader)
{
    EXPECT_EQ(Bill(), QStringList());
    EXPECT_EQ(doc.m_outputLines, kBillHeader);
}

// The sort gives what inserting each symbol in list order before the first entry greater on part name
// or label would give, so symbols equal on both keep their order.
TEST_F(ReportsTest, BillOrderIsTheInsertionWalk)
{
    // A fixed seed gives the same drawing on each run, so a failure can be repeated.
    std::mt19937 random(14);
    QStringList parts;
    for (const char* name : {"B\\x.npd", "A\\y.npd", "A\\x.npd"})
        parts.append(AddTestPart(doc, name));
    // Sixty symbols share 3 parts and 6 labels, 18 pairs at most, so ties are certain; R1 and R01
    // tie as well.
    const QStringList labels = {"R1", "R01", "R10", "C2", "R", "R2"};
    struct Placed {
        QString part;
        QString label;
        QString value;
    };
    std::vector<Placed> walk;
    for (int i = 0; i < 60; ++i) {
        const QString guid = parts[random() % parts.size()];
        // The walk keeps the part's name, not its GUID, because the bill sorts by name. The
        // running number as value tells equal symbols apart.
        const Placed placed{doc.GetRepository().FindPart(guid)->GetName(), labels[random() % labels.size()],
                            QString::number(i)};
        AddTestSymbol(doc, guid, Point(i * 200, 0), placed.label, placed.value);
        // The strict comparison passes over equal entries, so a newcomer goes behind them: R01
        // placed after R1 of the same part stays after it.
        auto before = std::find_if(walk.begin(), walk.end(), [&](const Placed& entry) {
            return entry.part > placed.part ||
                   (entry.part == placed.part && CDrawDoc::CompareLabels(entry.label, placed.label) > 0);
        });
        walk.insert(before, placed);
    }
    QStringList expected;
    for (const Placed& placed : walk)
        expected.append(placed.label + '\t' + placed.value);
    QStringList symbolLines = Bill();
    // Symbol lines hold a tab between label and value; headings and blank lines have none and drop
    // out.
    symbolLines.removeIf([](const QString& line) { return !line.contains('\t'); });
    EXPECT_EQ(symbolLines, expected);
}

TEST_F(ReportsTest, CheckLabelsReportsRepeatsAndMissingLabels)
{
    const QString resistor = AddTestPart(doc, "Passive\\r.npd");
    // The line already in the list shows that a clean check leaves the caller's text alone.
    QStringList lines{"before"};
    EXPECT_TRUE(doc.CheckLabels(lines));
    EXPECT_EQ(lines, QStringList({"before"})) << "nothing to report about no symbols";

    AddTestSymbol(doc, resistor, Point(0, 0), "R1");
    AddTestSymbol(doc, resistor, Point(200, 0), "R2");
    EXPECT_TRUE(doc.CheckLabels(lines));
    EXPECT_EQ(lines, QStringList({"before"}));

    AddTestSymbol(doc, resistor, Point(400, 0), "R1");
    AddTestSymbol(doc, resistor, Point(600, 0), "", "4k7");
    AddTestSymbol(doc, resistor, Point(800, 0), "R1");
    // Findings are appended, so the list is emptied before the failing run.
    lines.clear();
    EXPECT_FALSE(doc.CheckLabels(lines));
    const QString repeated = "ids_part_type_duplicity: (R1) Passive\\r.npd";
    // Three symbols share R1 and the repeat is reported three times, not just for the later two.
    // The unlabelled symbol is named by its part and value, and a blank line and the request to
    // fix close the report.
    EXPECT_EQ(lines, QStringList({repeated, "ids_part_type_missing: Passive\\r.npd - 4k7", repeated, repeated, "",
                                  "ids_pls_fix"}));
}

} // namespace
