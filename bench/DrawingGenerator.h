#pragma once

#include <QString>
#include <QStringList>

class CDrawDoc;

// Builds the same drawing for the same arguments, through the document's own editing operations: a
// grid of cells, each a library symbol with its two labels, a free text beside it and a shape under it
// in the lower layer (five objects a cell), filled up with shapes to the exact object count. The
// pages across and down grow with the count so the grid stays on the sheet.
class DrawingGenerator {
public:
    static constexpr int kObjectsPerCell = 5;

    // Library-relative names of the symbols to cycle through; none makes a drawing without symbols.
    explicit DrawingGenerator(QStringList parts);

    // Every part file (.npd) below the library folder, sorted, as library-relative names.
    static QStringList LibraryParts(const QString& libraryFolder);

    // Empties the document (a new drawing) and fills it with objectCount objects.
    bool Generate(CDrawDoc& doc, int objectCount) const;

    // Empties the document and fills it with rows x columns horizontal resistors (the library's
    // "Passive\Resistor.npd", turned a quarter) far enough apart that none overlaps another, each wired
    // by one straight two-point wire from its pin 2 to pin 1 of its right neighbour and one from its pin 2
    // to pin 2 of its lower neighbour. The grid may reach beyond the sheet.
    static bool GenerateResistorGrid(CDrawDoc& doc, int rows, int columns);
    // The grid of about symbolCount resistors, half again as many columns as rows.
    static bool GenerateResistorGrid(CDrawDoc& doc, int symbolCount);
    // Its pitch: a resistor is 200 long with its pins, so the wires to the right are 200 long too.
    static constexpr int kResistorPitchX = 400;
    static constexpr int kResistorPitchY = 200;

private:
    QStringList m_parts;
};
