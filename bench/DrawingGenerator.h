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

private:
    QStringList m_parts;
};
