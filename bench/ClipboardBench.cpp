// The clipboard on generated drawings: pasting 1000 symbols with their labels into drawings of 1k, 10k
// and 100k objects (every pasted type label is in use there, so each is renumbered to the next free
// number), the in-place copy of the same selection, and the copy as picture of the whole drawing.
#include "bench/BenchMain.h"
#include "bench/DrawingGenerator.h"

#include "editor/document/EditorSettings.h"
#include "editor/document/drawdoc.h"
#include "editor/document/drawobj.h"
#include "editor/view/drawvw.h"
#include "platform/framework/StatusTextSeam.h"
#include "platform/gdi/EmfDc.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

namespace {

constexpr int kPastedSymbols = 1000;

std::unique_ptr<CDrawDoc> Generated(int objectCount)
{
    auto doc = std::make_unique<CDrawDoc>();
    const DrawingGenerator generator(DrawingGenerator::LibraryParts(GetEditorSettings().m_npdLibrary));
    if (!generator.Generate(*doc, objectCount)) {
        std::fprintf(stderr, "bench: the drawing of %d objects could not be generated\n", objectCount);
        std::abort();
    }
    return doc;
}

// A drawing with its view, as a window of the program holds it.
struct Window {
    explicit Window(int objectCount) : doc(Generated(objectCount))
    {
        doc->AddView(&view);
        view.OnInitialUpdate();
    }
    ~Window() { doc->RemoveView(&view); }
    std::unique_ptr<CDrawDoc> doc;
    CDrawView view;
};

Window& WindowOf(int objectCount)
{
    static std::map<int, std::unique_ptr<Window>> windows;
    std::unique_ptr<Window>& window = windows[objectCount];
    if (!window)
        window = std::make_unique<Window>(objectCount);
    return *window;
}

// The symbols of a generated drawing with their labels, selected in their view.
void SelectSymbols(CDrawView& view, int count)
{
    view.Select(nullptr, false);
    int selected = 0;
    for (CDrawObj* object : view.GetDocument()->GetObjects()) {
        if (object->m_kind != kKindSymbol)
            continue;
        view.Select(object, true);
        if (++selected == count)
            return;
    }
}

// The clipboard holding 1000 symbols of another drawing.
void CopySymbols()
{
    static bool copied = false;
    if (copied)
        return;
    Window& source = WindowOf(kPastedSymbols * DrawingGenerator::kObjectsPerCell);
    SelectSymbols(source.view, kPastedSymbols);
    source.view.OnEditCopy();
    copied = true;
}

void SetCounters(benchmark::State& state, const CDrawDoc& doc)
{
    state.counters["objects"] = double(doc.GetObjects().size());
}

// The paste itself, up to the objects standing selected in the drawing; the drop and its snapshot are
// the undo benchmarks' figures. Each paste is taken away again by an undo, untimed.
void BM_Paste1000Symbols(benchmark::State& state)
{
    CopySymbols();
    Window& target = WindowOf(int(state.range(0)));
    target.doc->CheckPoint(QStringLiteral("before"));
    for (auto _ : state) {
        target.view.PasteFromClipboard();
        state.PauseTiming();
        target.view.Select(nullptr, false);
        target.doc->SetChanged(QStringLiteral("clipboard pasted"));
        target.doc->Undo();
        state.ResumeTiming();
    }
    SetCounters(state, *target.doc);
}

// The Ctrl-drag's copy of 1000 selected symbols in the drawing.
void BM_CopyInPlace1000Symbols(benchmark::State& state)
{
    Window& window = WindowOf(int(state.range(0)));
    window.doc->CheckPoint(QStringLiteral("before"));
    for (auto _ : state) {
        state.PauseTiming();
        SelectSymbols(window.view, kPastedSymbols);
        state.ResumeTiming();
        window.view.CopySelectionInPlace();
        state.PauseTiming();
        window.view.Select(nullptr, false);
        window.doc->SetChanged(QStringLiteral("resized or moved"));
        window.doc->Undo();
        state.ResumeTiming();
    }
    SetCounters(state, *window.doc);
}

// The metafile of the whole drawing and its picture, onto the clipboard.
void BM_CopyImage(benchmark::State& state)
{
    Window& window = WindowOf(int(state.range(0)));
    qsizetype bytes = 0;
    for (auto _ : state) {
        window.view.OnEditCopyImage();
        bytes = QGuiApplication::clipboard()->mimeData()->data(QStringLiteral("image/emf")).size();
    }
    SetCounters(state, *window.doc);
    state.counters["emf_bytes"] = double(bytes);
}

void Sizes(benchmark::internal::Benchmark* bench)
{
    bench->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
}

BENCHMARK(BM_Paste1000Symbols)->Apply(Sizes);
BENCHMARK(BM_CopyInPlace1000Symbols)->Apply(Sizes);
BENCHMARK(BM_CopyImage)->Apply(Sizes);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv, [] {
        seam::statusText.Install([](const QString&) {});
        return true;
    });
}
