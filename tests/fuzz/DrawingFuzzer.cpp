// A drawing file through the open path; a drawing that opens is saved, reopened and saved again, and the
// two saved files must be the same (nothing read is lost or changed by a save) but for the order of the
// repository's parts, which every reading reverses.

#include "FuzzSupport.h"

#include "editor/document/Repository.h"
#include "editor/document/drawdoc.h"

#include <QStringList>

#include <algorithm>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzzsupport::Init(argc, argv);
    return 0;
}

namespace {

// The text with the part records of its repository section in reverse order. Record lines that hold
// texts never begin with "<", so the tag lines are found as they stand.
QString WithPartsReversed(const QString& text)
{
    QStringList lines = text.split('\n');
    const qsizetype begin = lines.indexOf(Repository::kTag);
    const qsizetype end = begin < 0 ? -1 : lines.indexOf(Repository::kEndTag, begin);
    if (end < 0)
        return text;
    std::vector<QStringList> parts;
    qsizetype afterParts = begin + 1;
    while (afterParts < end && lines[afterParts] == Repository::kPartTag) {
        const qsizetype partEnd = lines.indexOf(Repository::kPartEndTag, afterParts);
        if (partEnd < 0 || partEnd > end)
            return text;
        parts.push_back(lines.mid(afterParts, partEnd + 1 - afterParts));
        afterParts = partEnd + 1;
    }
    std::reverse(parts.begin(), parts.end());
    QStringList reordered = lines.mid(0, begin + 1);
    for (const QStringList& part : parts)
        reordered += part;
    reordered += lines.mid(afterParts);
    return reordered.join('\n');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString dir = fuzzsupport::WorkDir();
    const QString input = dir + "/input.sxe";
    fuzzsupport::WriteFile(input, data, size);
    CDrawDoc doc;
    if (!doc.OnOpenDocument(input))
        return 0;
    const QString saved = dir + "/saved.sxe";
    FUZZ_CHECK(doc.OnSaveDocument(saved), "a drawing that opened cannot be saved");
    CDrawDoc reopened;
    FUZZ_CHECK(reopened.OnOpenDocument(saved), "a saved drawing does not open");
    const QString resaved = dir + "/resaved.sxe";
    FUZZ_CHECK(reopened.OnSaveDocument(resaved), "a reopened drawing cannot be saved");
    const QString first = QString::fromUtf8(fuzzsupport::ReadFile(saved));
    const QString second = WithPartsReversed(QString::fromUtf8(fuzzsupport::ReadFile(resaved)));
    if (first != second)
        fuzzsupport::Fail("saving the reopened drawing changed it", "saved:\n" + first + "\nsaved again:\n" + second);
    return 0;
}
