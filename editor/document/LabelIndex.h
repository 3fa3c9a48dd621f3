#pragma once

#include <QHash>
#include <QSet>
#include <QString>

#include <optional>

class CSoucastky;

// The number a type label carries after a prefix: the label is exactly the prefix followed by a run of
// decimal digits, read as an integer (0 for an empty run). None when the label does not have that form,
// so a prefix that itself ends in a digit ("Q2") counts Q21, Q22, ... and never Q2 of "Q" + 2.
std::optional<int> LabelNumberAfterPrefix(const QString& label, const QString& prefix);

// The type label texts of a list's symbols, for numbering many labels in one go: it answers as the
// document's scans (IsLabelUsed, HighestLabelNumber) do, without a pass over the list per question.
class LabelIndex {
public:
    // Prefixes with a longer trailing digit run are not indexed (a damaged file's label could be a
    // line of digits); ask the list for them.
    static constexpr int kMaxPrefixDigits = 16;

    explicit LabelIndex(const CSoucastky& objects);

    static bool Covers(const QString& prefix);

    void Add(const QString& typeLabelText);
    bool IsUsed(const QString& text) const { return m_used.contains(text); }
    // The largest LabelNumberAfterPrefix over the labels; 0 when none has the form. Only for prefixes
    // the index covers.
    int HighestNumber(const QString& prefix) const { return m_highest.value(prefix, 0); }

private:
    QSet<QString> m_used;
    // Every covered prefix a label counts for (each cut inside its trailing digits), with the largest
    // number.
    QHash<QString, int> m_highest;
};
