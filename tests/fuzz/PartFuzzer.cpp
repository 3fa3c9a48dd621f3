// A part file (.npd); a part that reads is written, read again and written again, and the two texts must
// be the same.

#include "FuzzSupport.h"

#include "common/KPartDescription.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzzsupport::Init(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString dir = fuzzsupport::WorkDir();
    const QString input = dir + "/input.npd";
    fuzzsupport::WriteFile(input, data, size);
    const std::unique_ptr<KPartDescription> part = KPartDescription::FromPath(input);
    if (!part)
        return 0;
    part->GetSize();
    const QString written = dir + "/written.npd";
    FUZZ_CHECK(part->WriteToFile(written), "a part that was read cannot be written");
    const std::unique_ptr<KPartDescription> reread = KPartDescription::FromPath(written);
    FUZZ_CHECK(reread, "a written part does not read");
    const QString first = part->WriteToString(true);
    const QString second = reread->WriteToString(true);
    if (first != second)
        fuzzsupport::Fail("writing the reread part changed it", "written:\n" + first + "\nwritten again:\n" + second);
    return 0;
}
