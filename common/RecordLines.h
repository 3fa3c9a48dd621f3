#pragma once

#include <QString>

class IStringDocRead;

// Strict readers for the lines of a record. A record line that should hold a value never begins with
// "<", so such a line is a tag: the record lost lines. It is consumed, and the reader fails.

// False at the end of the text or at a tag.
bool ReadValueLine(IStringDocRead& in, QString& line);
// A multi-line text as WriteMultiLineString wrote it, through its kTextEndLine. False (with the text read
// so far) at the end of the text or at another tag.
bool ReadMultiLineText(IStringDocRead& in, QString& text);
