#include "bench/BenchMain.h"
#include "bench/DrawingGenerator.h"

#include "editor/document/EditorSettings.h"
#include "editor/document/drawdoc.h"

#include <QString>

#include <cstdio>

// Writes the generated drawing of the benchmarks, with the given number of objects, to a file, for
// trying big drawings in the program itself:
//     norvanta_make_drawing <objects> <file.sxe>
namespace {

// About 250 MB of memory while it is built; the drawings of the benchmarks go to 100,000.
constexpr int kMaxObjects = 1000000;

int Usage()
{
    std::fprintf(stderr, "usage: norvanta_make_drawing <objects 1..%d> <file.sxe>\n", kMaxObjects);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return Usage();
    bool ok = false;
    const int objects = QString::fromLocal8Bit(argv[1]).toInt(&ok);
    const QString path = QString::fromLocal8Bit(argv[2]);
    if (!ok || objects < 1 || objects > kMaxObjects || path.isEmpty())
        return Usage();
    return RunInBenchApplication(argc, argv, [&] {
        CDrawDoc doc;
        const DrawingGenerator generator(DrawingGenerator::LibraryParts(GetEditorSettings().m_npdLibrary));
        if (!generator.Generate(doc, objects)) {
            std::fprintf(stderr, "norvanta_make_drawing: the drawing of %d objects could not be generated\n", objects);
            return 1;
        }
        if (!doc.OnSaveDocument(path)) {
            std::fprintf(stderr, "norvanta_make_drawing: %s could not be written\n", qPrintable(path));
            return 1;
        }
        std::printf("%s: %d objects\n", qPrintable(path), int(doc.GetObjects().size()));
        return 0;
    });
}
