// The value texts of records: every atom reader on the same text, and each writer's text read back as the
// value it was written from.

#include "FuzzSupport.h"

#include "common/RecordLines.h"
#include "common/StringStorage.h"
#include "common/ValueText.h"

#include <cmath>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzzsupport::Init(argc, argv);
    return 0;
}

namespace {

void CheckAtoms(const QString& text)
{
    // Arbitrary text has no expected value, so what is tested is the second trip: the value read
    // is written, and must come back equal from its own text.
    const int number = String2Int(text);
    FUZZ_CHECK(String2Int(Int2String(number)) == number, "an integer does not read back");
    FormatPositionDecimal(number);
    String2Bool(text);
    const ColorRef colour = String2Color(text);
    FUZZ_CHECK(String2Color(Color2String(colour)) == colour, "a colour does not read back");
    const double value = String2Double(text);
    // Comes before the comparison below, which is exact: Double2String has to write enough digits
    // to restore the same double.
    FUZZ_CHECK(std::isfinite(value), "a double read as not finite");
    FUZZ_CHECK(String2Double(Double2String(value)) == value, "a double does not read back");
    const Rect quad = String2Quad(text);
    FUZZ_CHECK(String2Quad(Quad2String(quad)) == quad, "a rectangle does not read back");
}

void CheckTokens(const QString& text)
{
    for (const QString& separators : {QStringLiteral(","), QStringLiteral(" ;")}) {
        QString line = text;
        while (!line.isEmpty()) {
            const qsizetype before = line.size();
            GetToken(line, separators);
            // Each call must shorten the line, even when it starts with a separator; otherwise the
            // loop would not end.
            FUZZ_CHECK(line.size() < before, "a token was read without taking anything from the line");
        }
        // The loop has used up the line here, so this tests the call on empty input.
        FUZZ_CHECK(GetToken(line, separators).isEmpty(), "an empty line gave a token");
    }
}

void CheckTexts(const QString& text)
{
    DecodeLineText(text);
    const QString line = EncodeLineText(text);
    // The text may hold line breaks or begin with "<". The encoded form must not, or it could be
    // taken for a tag or for several lines.
    FUZZ_CHECK(!line.startsWith('<') && !line.contains('\n') && !line.contains('\r'),
               "an encoded text is no single record line");
    FUZZ_CHECK(DecodeLineText(line) == text, "a one-line text does not read back");

    KStringStringWrite writer;
    WriteMultiLineString(writer, text);
    KStringStringRead reader(writer.GetString());
    FUZZ_CHECK(MultiLineStringFromTokens(reader) == text, "a multi-line text does not read back");
    // Reading uses up a reader, so the strict variant gets a new one over the same written text.
    KStringStringRead strict(writer.GetString());
    QString read;
    FUZZ_CHECK(ReadMultiLineText(strict, read) && read == text, "a multi-line text does not read back strictly");

    // From here the readers get the raw input instead of written text, so there is no expected
    // value to compare.
    KStringStringRead raw(text);
    MultiLineStringFromTokens(raw);
    KStringStringRead lines(text);
    QString value;
    while (ReadValueLine(lines, value))
        String2Quad(value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    CheckAtoms(text);
    CheckTokens(text);
    CheckTexts(text);
    return 0;
}
