// The clipboard payload pasted into a drawing; what was pasted, copied again and pasted into another
// drawing must copy as the same text.

#include "FuzzSupport.h"

#include "editor/document/drawdoc.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzzsupport::Init(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CDrawDoc doc;
    doc.GetObjects().ReadFromString(QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)));
    const QString copied = doc.GetObjects().WriteToString();
    CDrawDoc other;
    FUZZ_CHECK(other.GetObjects().ReadFromString(copied), "a copied payload lacks its repository section");
    const QString copiedAgain = other.GetObjects().WriteToString();
    if (copied != copiedAgain)
        fuzzsupport::Fail("pasting a copied payload changed it", "copied:\n" + copied + "\ncopied again:\n" + copiedAgain);
    return 0;
}
