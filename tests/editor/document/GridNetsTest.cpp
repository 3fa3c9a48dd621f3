#include "bench/DrawingGenerator.h"

#include "editor/document/EditorSettings.h"
#include "editor/document/ReportDialogSeam.h"
#include "editor/document/drawdoc.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

QStringList NetLines(CDrawDoc& doc)
{
    testsupport::ScopedSeamAnswer dialog(seam::reportDialog, [](const ReportDialogRequest&) {});
    doc.Netlist(nullptr);
    return doc.m_outputLines.mid(4);
}

// The benchmarks' resistor grid: every pin 2 is wired to pin 1 of its right neighbour and to pin 2 of
// its lower neighbour. So each column but the last shares one net with the pins 1 of the next column,
// and the last column's pins 2 make one net: one line a column, in the order of the wires, which the
// generator adds row by row.
TEST(GridNetsTest, EachColumnIsOneNetInTheOrderOfItsFirstWire)
{
    constexpr int kRows = 7;
    constexpr int kColumns = 9;
    const QString previousLibrary = GetEditorSettings().m_npdLibrary;
    GetEditorSettings().m_npdLibrary = QStringLiteral(NORVANTA_LIBRARY_DIR);
    CDrawDoc doc;
    ASSERT_TRUE(DrawingGenerator::GenerateResistorGrid(doc, kRows, kColumns));
    GetEditorSettings().m_npdLibrary = previousLibrary;

    // The type labels number the resistors row by row from R1.
    const auto pin = [](int row, int column, int number) {
        return QStringLiteral("R%1 %2").arg(row * kColumns + column + 1).arg(number);
    };
    QStringList expected;
    for (int c = 0; c < kColumns; ++c) {
        QStringList entries{pin(0, c, 2)};
        for (int r = 0; r < kRows; ++r) {
            if (c + 1 < kColumns)
                entries.append(pin(r, c + 1, 1));
            if (r + 1 < kRows)
                entries.append(pin(r + 1, c, 2));
        }
        expected.append(entries.join(' '));
    }
    ASSERT_EQ(expected.size(), 9);
    EXPECT_EQ(NetLines(doc), expected);

    QTemporaryDir folder;
    const QString path = folder.filePath("grid.sxe");
    ASSERT_TRUE(doc.OnSaveDocument(path));
    CDrawDoc opened;
    ASSERT_TRUE(opened.OnOpenDocument(path));
    EXPECT_EQ(NetLines(opened), expected);
}

} // namespace
