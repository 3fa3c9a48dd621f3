#pragma once

#include <QString>

class IStringDocRead;

// The title-block summary of a drawing.
struct KSummInfo {
    QString m_author;
    QString m_keywords;
    QString m_description;
    QString m_title;
    QString m_subject;
    QString m_model;
    QString m_revision;
    QString m_index;
    QString m_date;
    QString m_sheet;

    bool operator==(const KSummInfo&) const = default;

    // Ten lines, each ended by "\n", in field order; each value is encoded by EncodeLineText, so line
    // breaks ("\r" kept as it is) never break the count and no line begins with "<".
    QString ToString() const;
    // Reads the ten lines. False at the end of the text or at a line beginning with "<" (consumed), which
    // no value line does; the fields read before stay, the others are emptied.
    bool FromTokens(IStringDocRead& in);
};
