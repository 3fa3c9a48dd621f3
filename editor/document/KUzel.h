#pragma once

#include "editor/document/TextHashSet.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

class CElem;

// A net of one netlist run: the symbol outlets that its wires end on, each entry once, in the order they
// were added. The entries are kept as a list, so a label holding "#" stays one entry.
class KUzel {
public:
    // The entry is the symbol's type label text, a blank and the outlet's number from 1; an entry the node
    // holds already is not added again. Without a symbol an error is logged and nothing is added.
    void AddPin(CElem* symbol, int outletIndex);
    // The entry AddPin makes for a symbol whose type label has this text.
    void AddEntry(QStringView typeLabel, int outletIndex);
    // Every entry followed by a blank, then one blank more: "R1 1 R2 2  "; a node without entries is " ".
    QString GetText() const;
    QStringList GetEntries() const;

private:
    QStringView EntryAt(size_t entry) const;

    // The entries in one text, each followed by a blank, and where each ends.
    QString m_text;
    std::vector<qsizetype> m_ends;
    TextHashSet m_held;
};
