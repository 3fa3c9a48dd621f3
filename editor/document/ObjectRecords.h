#pragma once

#include "platform/geometry/Geometry.h"

#include <QHash>
#include <QString>

#include <span>

class CDrawDoc;
class CSoucastky;
class IStringDocRead;
class KPartDescription;
class RecordSource;

// The record kinds of a drawing text: each kind's tag line and the reader of the record that follows it.
// Adding a kind is one row of the table in ObjectRecords.cpp; the object writes its record (tag line
// first) in its WriteToString, which stands beside its reading constructor.
struct RecordContext {
    CSoucastky& list;
    RecordSource& source;
    CDrawDoc* document;
    // Box shapes and free texts read their version 4.0 parts only then.
    bool is40;
    // The sizes of the parts the symbols read so far use: a part is walked once, not once a symbol.
    QHash<const KPartDescription*, Size>& partSizes;
};

// Reads the record behind its tag line and adds what it made to the list through AddReadObject. False,
// with nothing added, when the record is damaged (it lost lines or holds a value its reader refused).
using RecordReader = bool (*)(const RecordContext& context);

struct RecordKind {
    const char* tag;
    RecordReader read;
};

// Every row, in the order tags are tried.
std::span<const RecordKind> RecordKinds();
// The reader of the kind whose tag is exactly the line (whole line, case-sensitive); null for any other.
RecordReader FindRecordReader(const QString& line);

// The first unknown lines of one text that are logged each; the rest are only counted.
constexpr int kLoggedUnknownLines = 100;

// Reads object records to the end of the text into the list (CSoucastky::ReadObjects). Returns how many
// records could not be read: every damaged record (dropped and logged at level 20 with its tag and line
// number) and every run of unknown lines (each logged at level 10 as kSpareTokenPrefix and the line, up to
// kLoggedUnknownLines; then one entry with their count).
int ReadObjectRecords(IStringDocRead& reader, CSoucastky& list, CDrawDoc* pDoc);
