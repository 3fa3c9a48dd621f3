/*
 * Turns a document's objects into two text reports, a bill of materials and a netlist, and checks
 * the type labels of its symbols. Both reports replace m_outputLines with a header, append their
 * own lines and hand the result to the report dialog. The bill sorts a separate list of symbol
 * pointers, so the object list keeps its order. The netlist lists nets only when the label check
 * passes; otherwise the check's messages stand in their place.
 */
#include "editor/document/drawdoc.h"

#include "common/KLogger.h"
#include "common/KTranslator.h"
#include "editor/document/CElem.h"
#include "editor/document/CText.h"
#include "editor/document/IDrawView.h"
#include "editor/document/KUzel.h"
#include "editor/document/NetIndex.h"
#include "editor/document/ObjectTypes.h"
#include "editor/document/ReportDialogSeam.h"
#include "editor/document/TextHashSet.h"

#include <algorithm>
#include <new>
#include <span>
#include <vector>

namespace {

const QString kRule = QStringLiteral("=====================");
// No part folder is this, so the first symbol opens a group.
const QString kNoGroupYet = QStringLiteral("XXXXXXXXXX");

QString LabelTextOf(CText* label)
{
    return label ? label->GetText() : QString();
}

// The symbols of the list in list order.
std::vector<CElem*> SymbolsOf(const CSoucastky& objects)
{
    std::vector<CElem*> symbols;
    for (size_t i = 0; i < objects.size(); ++i) {
        objects.PrefetchAhead(i, 1);
        CDrawObj* object = objects[i];
        if (object->m_kind != kKindSymbol)
            continue;
        // The kind is tested first and the cast confirms it: an object marked as a symbol that is
        // not a CElem is logged and left out, so callers get no null pointers.
        if (auto* symbol = dynamic_cast<CElem*>(object))
            symbols.push_back(symbol);
        else
            NV_LOG_ERROR();
    }
    return symbols;
}

// The prefix decides first and the number breaks ties as a number: with equal prefixes 2 comes
// before 10, where comparing them as text would put 10 first.
int CompareSplitLabels(const QString& prefixA, int numberA, const QString& prefixB, int numberB)
{
    if (prefixA != prefixB)
        return prefixA < prefixB ? -1 : 1;
    return numberA < numberB ? -1 : (numberA > numberB ? 1 : 0);
}

// What the bill of materials sorts a symbol by, taken once.
struct BillEntry {
    CElem* symbol;
    QString partName;
    QString labelPrefix;
    int labelNumber;
};

// Text made only of spaces comes back empty, which Netlist relies on to leave such a node out.
QString WithoutTrailingSpace(QString text)
{
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    return text;
}

QStringList ReportHeader(const char* titleKey, const QString& documentTitle)
{
    return {Translated(titleKey), Translated("ids_file") + QStringLiteral(": ") + documentTitle, kRule};
}

// CheckLabels over the symbols of the list, in list order.
bool CheckTypeLabels(QStringList& lines, std::span<CElem* const> symbols)
{
    bool clean = true;
    // How many symbols before have each symbol's label, kept under the first of them.
    std::vector<int> counts(symbols.size(), 0);
    TextHashSet seen;
    auto typeOf = [&symbols](uint32_t s) {
        const CText* label = symbols[s]->GetTypeLabel();
        return label ? QStringView(label->GetText()) : QStringView();
    };
    for (size_t s = 0; s < symbols.size(); ++s) {
        NetIndex::PrefetchTypeLabels(symbols, s);
        CElem* symbol = symbols[s];
        const QStringView type = typeOf(uint32_t(s));
        // A symbol without a label is reported and skipped before the set sees it, so two
        // unlabelled symbols are not also reported as duplicates of each other.
        if (type.isEmpty()) {
            lines.append(Translated("ids_part_type_missing") + QStringLiteral(": ") + symbol->GetShortName() +
                         QStringLiteral(" - ") + LabelTextOf(symbol->GetValueLabel()));
            clean = false;
            continue;
        }
        // A negative result means the label is new, so its count lives under this symbol's own
        // index; otherwise it is the index of the first symbol with that label.
        const int64_t first = seen.FindOrAdd(type, uint32_t(s), typeOf);
        int& earlier = counts[size_t(first < 0 ? int64_t(s) : first)];
        if (earlier > 0) {
            const QString line = Translated("ids_part_type_duplicity") + QStringLiteral(": (") + type.toString() +
                                 QStringLiteral(") ") + symbol->GetShortName();
            // One line for each earlier symbol with the label, so one for each pair. With the same
            // label at indexes 0, 2 and 5, counts[0] is 0, 1 and 2 when they are reached: index 2
            // adds one line and index 5 adds two.
            for (int i = 0; i < earlier; ++i)
                lines.append(line);
            clean = false;
        }
        ++earlier;
    }
    if (!clean) {
        lines.append(QString());
        lines.append(Translated("ids_pls_fix"));
    }
    return clean;
}

} // namespace

int CDrawDoc::CompareLabels(const QString& a, const QString& b)
{
    QString prefixA;
    QString prefixB;
    int numberA = 0;
    int numberB = 0;
    SplitLabel(a, prefixA, numberA);
    SplitLabel(b, prefixB, numberB);
    return CompareSplitLabels(prefixA, numberA, prefixB, numberB);
}

bool CDrawDoc::CheckLabels(QStringList& lines) const
{
    return CheckTypeLabels(lines, SymbolsOf(m_objects));
}

void CDrawDoc::BillOfMaterials()
{
    std::vector<BillEntry> entries;
    // Collecting and sorting finish before m_outputLines is touched, so when memory runs out here
    // the lines of the last report stay and no dialog opens.
    try {
        for (CElem* symbol : SymbolsOf(m_objects)) {
            BillEntry entry{symbol, symbol->GetPartName(), {}, 0};
            SplitLabel(LabelTextOf(symbol->GetTypeLabel()), entry.labelPrefix, entry.labelNumber);
            entries.push_back(std::move(entry));
        }
        // Stable: symbols equal on both keys keep their list order, as inserting each in turn before the
        // first greater entry would.
        std::stable_sort(entries.begin(), entries.end(), [](const BillEntry& a, const BillEntry& b) {
            if (a.partName != b.partName)
                return a.partName < b.partName;
            return CompareSplitLabels(a.labelPrefix, a.labelNumber, b.labelPrefix, b.labelNumber) < 0;
        });
    } catch (const std::bad_alloc&) {
        NV_LOG(KLogger::kError, QStringLiteral("out of memory while sorting the bill of materials"));
        return;
    }

    m_outputLines = ReportHeader("ids_rozpis", GetTitle());
    QString group = kNoGroupYet;
    for (const BillEntry& entry : entries) {
        const QString folder = entry.symbol->GetPartFolder();
        if (folder != group) {
            group = folder;
            m_outputLines.append(QString());
            m_outputLines.append(entry.symbol->GetBillHeading());
        }
        const QString line = LabelTextOf(entry.symbol->GetTypeLabel()) + QLatin1Char('\t') +
                             LabelTextOf(entry.symbol->GetValueLabel());
        // The tab is always there, so a size of 1 means both labels are empty; such a symbol gets
        // no line, though its group heading may already be written.
        if (line.size() > 1)
            m_outputLines.append(line);
    }
    seam::reportDialog(ReportDialogRequest{this, m_outputLines, Translated("ids_rozpis"), nullptr});
}

void CDrawDoc::Netlist(QWidget* parent)
{
    m_outputLines = ReportHeader("ids_netlist", GetTitle());
    m_outputLines.append(QString());
    // Nets named by repeated or missing labels would mislead: the report asks to fix them first.
    // The index's walk over the list gives the symbols for the label check too.
    NetIndex index(m_objects);
    if (CheckTypeLabels(m_outputLines, index.Symbols())) {
        for (const KUzel& node : index.BuildNodes()) {
            const QString text = WithoutTrailingSpace(node.GetText());
            if (!text.isEmpty())
                m_outputLines.append(text);
        }
    }
    seam::reportDialog(ReportDialogRequest{this, m_outputLines, Translated("ids_netlist"), parent});
    UpdateAllViews(nullptr, IDrawView::kHintAll, nullptr);
}
