#pragma once

#include <QString>

class IStringDocRead;

// The readers of record lines. The strict ones know that a record line holding a value never begins with
// "<", so such a line is a tag: the record lost lines. It is consumed, and the reader fails.

// Lax: the next line whatever it holds; an empty line at the end of the text.
QString NextLine(IStringDocRead& in);

// False at the end of the text or at a tag.
bool ReadValueLine(IStringDocRead& in, QString& line);
// A multi-line text as WriteMultiLineString wrote it, through its kTextEndLine. False (with the text read
// so far) at the end of the text or at another tag.
bool ReadMultiLineText(IStringDocRead& in, QString& text);
