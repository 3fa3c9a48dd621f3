/*
 * Fills a document with repeatable test content, the same for the same arguments and part list.
 * Generate spreads shapes, library symbols and notes over a grid of cells and checks that the
 * object total comes out exactly. GenerateResistorGrid works in two passes, placing the symbols
 * and recording their pins, then joining neighbours with wires. Both start from a new document and
 * choose the part to insert through the shared selected symbol, which they clear once the symbols
 * are placed.
 */
#include "bench/DrawingGenerator.h"

#include "editor/document/CElem.h"
#include "editor/document/CSpoj.h"
#include "editor/document/CText.h"
#include "editor/document/KFreeText.h"
#include "editor/document/SelectedSymbol.h"
#include "editor/document/drawdoc.h"
#include "editor/document/drawrect.h"

#include <QDir>
#include <QDirIterator>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// A cell of the grid, 0.1 mm: room for the largest shipped symbol and its labels.
constexpr int kCellWidth = 600;
constexpr int kCellHeight = 400;
constexpr int kSymbolHalf = 100;
constexpr int kShapes[] = {kShapeRectangle, kShapeEllipse, kShapeLine, kShapeRoundRect};

} // namespace

DrawingGenerator::DrawingGenerator(QStringList parts) : m_parts(std::move(parts))
{
}

QStringList DrawingGenerator::LibraryParts(const QString& libraryFolder)
{
    const QDir root(libraryFolder);
    QStringList names;
    QDirIterator it(libraryFolder, {QStringLiteral("*.npd")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        names.append(root.relativeFilePath(it.next()).replace(QLatin1Char('/'), QLatin1Char('\\')));
    // Directory order is not fixed; sorting keeps the part in each cell the same from run to run.
    names.sort();
    return names;
}

bool DrawingGenerator::Generate(CDrawDoc& doc, int objectCount) const
{
    if (!doc.OnNewDocument())
        return false;
    // Each full cell accounts for kObjectsPerCell objects, one of them its shape, and the
    // remainder is made up with extra shapes. Without parts there are no cells and every object is
    // a shape.
    const int cells = m_parts.isEmpty() ? 0 : objectCount / kObjectsPerCell;
    const int extraShapes = objectCount - cells * kObjectsPerCell;
    const int shapeCount = cells + extraShapes;
    // At least 1, since it is a divisor below even when no objects are asked for.
    const int gridCells = std::max(cells > 0 ? cells : shapeCount, 1);
    // Wider than high, as the sheet is.
    const int columns = std::max(1, int(std::ceil(std::sqrt(double(gridCells) * 1.5))));
    // Rounded up so that the last, partly filled row counts. For 200 cells, the root of 300 is
    // 17.3, giving 18 columns, and 217 / 18 gives 12 rows.
    const int rows = (gridCells + columns - 1) / columns;
    const Size page = CDrawDoc::kDefaultPageSize;
    doc.m_pagesAcross = std::clamp((columns * kCellWidth + page.cx - 1) / page.cx, 1, CDrawDoc::kMaxPages);
    doc.m_pagesDown = std::clamp((rows * kCellHeight + page.cy - 1) / page.cy, 1, CDrawDoc::kMaxPages);
    doc.UpdatePageSize();
    const Size sheet = doc.GetDrawingSize();
    // Past nine pages a side the cells shrink to stay on the sheet; symbols then overlap their
    // neighbours, which is what a crowded sheet looks like anyway.
    const int cellWidth = std::min(kCellWidth, sheet.cx / columns);
    const int cellHeight = std::min(kCellHeight, sheet.cy / rows);
    auto cellOrigin = [&](int cell) {
        return Point((cell % columns) * cellWidth + cellWidth / 4, (cell / columns) * cellHeight + cellHeight / 4);
    };

    // Shapes first: while the upper layer is empty each lower insertion is an append.
    for (int i = 0; i < shapeCount; ++i) {
        // Extra shapes wrap round to the first cells. Each round grows the box by 10 more on every
        // side, so a later shape encloses the earlier one instead of covering it exactly: 240 wide
        // in the first round, 260 in the second.
        const Point origin = cellOrigin(i % gridCells);
        CDrawRect* shape = doc.AddRect(origin, CDrawDoc::kLowerLayer, kShapes[i % std::size(kShapes)]);
        const int grow = 20 + (i / gridCells) * 10;
        shape->MoveTo(Rect(origin.x - grow, origin.y - grow, origin.x + 2 * kSymbolHalf + grow,
                           origin.y + 2 * kSymbolHalf + grow));
        shape->m_props.m_penColor = Rgb(i % 200, 40, 90);
    }

    // Spares each insertion a scan of the whole object list for the next free label number.
    const CDrawDoc::LabelNumberingBatch numbering(doc);
    for (int i = 0; i < cells; ++i) {
        const Point origin = cellOrigin(i);
        // Parts are used in turn. An empty list gives no cells, so the modulo never divides by
        // zero.
        SetSelectedSymbol(m_parts.at(i % m_parts.size()));
        const Rect box(origin.x, origin.y, origin.x + 2 * kSymbolHalf, origin.y + 2 * kSymbolHalf);
        if (!doc.InsertSymbol(0, box, CDrawDoc::kUpperLayer))
            return false;
        const Point textAt(origin.x + 2 * kSymbolHalf + 20, origin.y + 2 * kSymbolHalf);
        doc.AddFreeText(Rect(textAt, textAt), kTextKindText, QStringLiteral("note %1").arg(i), CDrawDoc::kUpperLayer);
    }
    SetSelectedSymbol(QString());
    // Fails when the insertions added more or fewer objects than kObjectsPerCell assumes.
    return int(doc.GetObjects().size()) == objectCount;
}

bool DrawingGenerator::GenerateResistorGrid(CDrawDoc& doc, int symbolCount)
{
    // Aims at 1.5 columns per row and fills the last row, so the grid may exceed the request: 1000
    // symbols give 26 rows and 39 columns, 1014 in all.
    const int rows = std::max(1, int(std::lround(std::sqrt(std::max(symbolCount, 1) / 1.5))));
    const int columns = std::max(1, (symbolCount + rows - 1) / rows);
    return GenerateResistorGrid(doc, rows, columns);
}

bool DrawingGenerator::GenerateResistorGrid(CDrawDoc& doc, int rows, int columns)
{
    if (!doc.OnNewDocument() || rows < 1 || columns < 1)
        return false;
    doc.m_pagesAcross = CDrawDoc::kMaxPages;
    doc.m_pagesDown = CDrawDoc::kMaxPages;
    doc.UpdatePageSize();
    std::vector<std::pair<Point, Point>> pins;  // pin 1 and pin 2 of each resistor, row by row
    pins.reserve(size_t(rows) * size_t(columns));
    {
        const CDrawDoc::LabelNumberingBatch numbering(doc);
        SetSelectedSymbol(QStringLiteral("Passive\\Resistor.npd"));
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c) {
                const Point centre(kResistorPitchX / 2 + c * kResistorPitchX, kResistorPitchY / 2 + r * kResistorPitchY);
                auto* symbol = dynamic_cast<CElem*>(doc.InsertSymbol(0, Rect(centre, centre), CDrawDoc::kUpperLayer));
                if (!symbol)
                    return false;
                symbol->SetTurns(2);
                std::vector<Point> outlets;
                if (!symbol->GetOutletPoints(&outlets) || outlets.size() < 2)
                    return false;
                // Pin 2 to the right, whichever way the quarter turn went.
                if (outlets[1].x < outlets[0].x) {
                    symbol->SetTurns(6);
                    // The turn moved the outlets, so the points read before it no longer hold.
                    outlets.clear();
                    symbol->GetOutletPoints(&outlets);
                }
                pins.emplace_back(outlets[0], outlets[1]);
            }
        }
        SetSelectedSymbol(QString());
    }
    const auto wire = [&doc](Point from, Point to) {
        auto* spoj = new CSpoj(Rect(from, from));
        spoj->AddPoint(from);
        spoj->AddPoint(to);
        doc.Add(spoj, CDrawDoc::kUpperLayer);
    };
    // A separate pass, because a wire needs the pins of the neighbours to the right and below,
    // which are placed later than the symbol itself.
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            // The row-by-row index of pins. With 3 columns, row 1 and column 0 give 3; its right
            // neighbour is 4 and the one below is 6.
            const size_t i = size_t(r) * size_t(columns) + size_t(c);
            // Pin 2 goes to pin 1 of the right neighbour and to pin 2 of the one below. A resistor
            // inside the grid thus has one wire on pin 1 and three on pin 2; the last column and
            // row leave out the wires that would have no neighbour.
            if (c + 1 < columns)
                wire(pins[i].second, pins[i + 1].first);
            if (r + 1 < rows)
                wire(pins[i].second, pins[i + size_t(columns)].second);
        }
    }
    return true;
}
