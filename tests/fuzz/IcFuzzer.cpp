// An IC description file (.nicd); a description that reads is drawn and measured, written, read again and
// written again, and the two texts must be the same.

#include "FuzzSupport.h"

#include "common/IcDrawing.h"
#include "common/KFontCollection.h"
#include "common/KIcDescription.h"
#include "common/StringStorage.h"
#include "platform/gdi/RecordingDc.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzzsupport::Init(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString dir = fuzzsupport::WorkDir();
    const QString input = dir + "/input.nicd";
    fuzzsupport::WriteFile(input, data, size);
    KCommonStorageUnicodeFileRead file;
    // An input that cannot be opened as a text file is no finding, so the run just ends.
    if (!file.Init(input))
        return 0;
    KIcDescription ic;
    // The result is not tested, so whatever state Read leaves behind, even after stopping early,
    // has to pass the range check, the drawing and the round trip below.
    ic.Read(file);
    FUZZ_CHECK(ic.GetVertical() >= 0 && ic.GetVertical() <= KIcDescription::kMaxPinsPerSide &&
                   ic.GetHorizontal() >= 0 && ic.GetHorizontal() <= KIcDescription::kMaxPinsPerSide,
               "a pin count out of range");
    const KFontCollection fonts;
    const KFontCollectionIcFonts labelFonts(fonts);
    const KIcRenderer renderer(ic, KPivot(Point(1000, 1000), 3, true, false), labelFonts);
    RecordingDc dc;
    // The recorded output and the two measurements are dropped. These calls are made for the
    // asserts they may trip, which abort through the handler that Init installs.
    renderer.Draw(dc, 0);
    renderer.DrawnBounds();
    renderer.LabelledHalfSize();

    const QString written = dir + "/written.nicd";
    FUZZ_CHECK(ic.SaveToFile(written), "a description that was read cannot be written");
    KCommonStorageUnicodeFileRead again;
    FUZZ_CHECK(again.Init(written), "a written description cannot be opened");
    KIcDescription reread;
    FUZZ_CHECK(reread.Read(again), "a written description does not read");
    // Unlike the first Read, this one must succeed, since its input came from SaveToFile.
    KStringStringWrite first;
    ic.Write(first);
    KStringStringWrite second;
    reread.Write(second);
    // Both texts are written from memory, so a difference means that a value was lost or altered
    // on the way through the file.
    if (first.GetString() != second.GetString())
        fuzzsupport::Fail("writing the reread description changed it",
                          "written:\n" + first.GetString() + "\nwritten again:\n" + second.GetString());
    return 0;
}
