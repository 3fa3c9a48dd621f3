// A language file: loaded, then every key it names translated and filled in as the program does.

#include "FuzzSupport.h"

#include "common/KTranslator.h"

#include <QDir>
#include <QStringList>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzzsupport::Init(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString dir = fuzzsupport::WorkDir() + "/lang";
    // Being static, this runs once per process; later inputs reuse the folder and overwrite
    // fuzz.ini in it.
    static const bool made = QDir().mkpath(dir);
    FUZZ_CHECK(made, "cannot make the language folder");
    fuzzsupport::WriteFile(dir + "/fuzz.ini", data, size);
    KTranslator translator;
    if (!translator.Init(nullptr, "fuzz", dir))
        return 0;
    QString previous = "ids_missing";
    for (const QString& line : QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)).split('\n')) {
        // A line "a = b" gives the key "a". A line without "=" is looked up whole, so keys the
        // file does not define are tried too.
        const QString key = line.section('=', 0, 0).trimmed();
        const QString text = translator.TranslateString(key);
        KTranslator::FillFormat(text, QStringLiteral("value"));
        KTranslator::FillFormat(text, -42);
        // Joins two neighbouring keys into one two-line text; the first round has no neighbour and
        // uses "ids_missing".
        translator.TranslateMenuString(previous + '\n' + key);
        translator.TranslatePrompt(key);
        previous = key;
    }
    return 0;
}
