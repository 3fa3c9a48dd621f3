#pragma once

#include <QString>

#include <span>

class CDrawDoc;
class CSoucastky;
class IStringDocRead;

// The record kinds of a drawing text: each kind's tag line and the reader of the record that follows it.
// Adding a kind is one row of the table in ObjectRecords.cpp; the object writes its record (tag line
// first) in its WriteToString, which stands beside its reading constructor.
struct RecordContext {
    CSoucastky& list;
    IStringDocRead& reader;
    CDrawDoc* document;
    // Box shapes and free texts read their version 4.0 parts only then.
    bool is40;
};

// Reads the record behind its tag line and adds what it made to the list through AddReadObject.
using RecordReader = void (*)(const RecordContext& context);

struct RecordKind {
    const char* tag;
    RecordReader read;
};

// Every row, in the order tags are tried.
std::span<const RecordKind> RecordKinds();
// The reader of the kind whose tag is exactly the line (whole line, case-sensitive); null for any other.
RecordReader FindRecordReader(const QString& line);
