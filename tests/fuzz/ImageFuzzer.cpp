// The picture decoders: the first byte is the format code, the rest the picture file. Whatever the bytes,
// a decoded picture stays within the limits and the same bytes decode the same way twice.

#include "FuzzSupport.h"

#include "platform/imaging/ImageDecoder.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzzsupport::Init(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const int type = data[0] % 10;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const imaging::DecodeLimits limits;
    const QImage image = imaging::DecodeImage(bytes, type, limits);
    if (!image.isNull())
        FUZZ_CHECK(limits.Allows(image.width(), image.height()), "a picture beyond the limits");
    FUZZ_CHECK(imaging::DecodeImage(bytes, type, limits) == image, "the same bytes decode differently");
    return 0;
}
