#pragma once

#include "common/StringStorage.h"
#include "platform/geometry/Geometry.h"

#include <QLatin1String>
#include <QString>
#include <QStringView>

// The readers of record lines. The strict ones know that a record line holding a value never begins with
// "<", so such a line is a tag: the record lost lines. It is consumed, the reader fails and tells the
// record source (below) that its record is damaged.

// Lax: the next line whatever it holds; an empty line at the end of the text.
QString NextLine(IStringDocRead& in);
// False at the end of the text or at a tag.
bool ReadValueLine(IStringDocRead& in, QString& line);
// The integer of the next value line (String2Int); 0 at the end of the text or at a tag.
int ReadIntLine(IStringDocRead& in);
// A multi-line text as WriteMultiLineString wrote it, through its kTextEndLine. False (with the text read
// so far) at the end of the text or at another tag.
bool ReadMultiLineText(IStringDocRead& in, QString& text);

// The writers of record lines: each writes one line, the atom in the form of ValueText.h followed by
// "\n", built on the stack rather than as a string of its own, since a drawing's text is written whole
// for every undo snapshot.
// Int2String and Color2String: decimal, "-" before a negative number.
void WriteIntLine(IStringDocWrite& out, qint64 value);
// Bool2String: "1" or "0".
void WriteBoolLine(IStringDocWrite& out, bool value);
// Quad2String: "left,top,right,bottom".
void WriteQuadLine(IStringDocWrite& out, const Rect& rect);
// The text as it is, then the line end.
void WriteTextLine(IStringDocWrite& out, QStringView text);
void WriteTextLine(IStringDocWrite& out, QLatin1String text);

// The lines of a whole drawing text, numbered from 1, which keeps whether the record being read was
// damaged: it ran into the end of the text, or its reader refused a line (MarkRecordDamaged).
class RecordSource final : public IStringDocRead {
public:
    explicit RecordSource(IStringDocRead& in) : m_in(in) {}

    bool ReadLine(QString& line) override;
    // The number of the line read last; 0 before the first.
    qint64 LineNumber() const { return m_lineNumber; }
    bool AtEnd() const { return m_atEnd; }

    void BeginRecord() { m_damaged = false; }
    void MarkDamaged() { m_damaged = true; }
    bool RecordDamaged() const { return m_damaged; }

private:
    IStringDocRead& m_in;
    qint64 m_lineNumber = 0;
    bool m_atEnd = false;
    bool m_damaged = false;
};

// Marks the record being read as damaged when the line source is a RecordSource; nothing otherwise.
void MarkRecordDamaged(IStringDocRead& in);
