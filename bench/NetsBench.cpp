/*
 * Times netlist, bill of materials, wire crossing, file open and net index runs over resistor
 * grids of three sizes. GridOf builds, counts and saves a grid the first time its size is
 * requested and then hands out the same one, so the benchmarks share its document and pay for the
 * setup outside their timed loops. The replaced global new and delete keep a running total of held
 * bytes, from which the net index benchmark derives its peak.
 */
#include "bench/BenchMain.h"
#include "bench/DrawingGenerator.h"

#include "editor/document/CSpoj.h"
#include "editor/document/NetIndex.h"
#include "editor/document/ReportDialogSeam.h"
#include "editor/document/drawdoc.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <map>
#include <memory>
#include <new>

// Every allocation of this program is counted, so a benchmark can tell how much memory a run held at
// its peak. The program runs on one thread.
namespace {

// Plain counters with constant initial values: they are ready before the first static object
// allocates, and they need no lock on one thread.
size_t g_heldBytes = 0;
size_t g_peakBytes = 0;

void* Allocate(size_t size)
{
    // malloc(0) may return null, which would look like exhausted memory here, while new must give
    // a real pointer even for size 0.
    void* p = std::malloc(size == 0 ? 1 : size);
    if (!p)
        throw std::bad_alloc();
    // Counts the block's usable size, which can exceed the request, because Release can ask a
    // pointer only for that; both sides must measure alike or the total drifts.
    g_heldBytes += malloc_usable_size(p);
    if (g_heldBytes > g_peakBytes)
        g_peakBytes = g_heldBytes;
    return p;
}

void Release(void* p)
{
    if (!p)
        return;
    // The size has to be read before the block is freed.
    g_heldBytes -= malloc_usable_size(p);
    std::free(p);
}

} // namespace

void* operator new(size_t size) { return Allocate(size); }
void* operator new[](size_t size) { return Allocate(size); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
// The sized forms ignore the size passed in, since it is the requested one and not the one that
// was counted.
void operator delete(void* p, size_t) noexcept { Release(p); }
void operator delete[](void* p, size_t) noexcept { Release(p); }

namespace {

QTemporaryDir& WorkFolder()
{
    static QTemporaryDir folder;
    return folder;
}

// The resistor grid of about that many symbols, kept for every benchmark, and its saved file.
struct Grid {
    std::unique_ptr<CDrawDoc> doc;
    QString path;
    int wires = 0;
};

Grid& GridOf(int symbols)
{
    static std::map<int, Grid> grids;
    // A new size gets an empty entry whose null doc marks it as not built yet. References into a
    // std::map survive later insertions, so callers may keep theirs.
    Grid& grid = grids[symbols];
    if (grid.doc)
        return grid;
    grid.doc = std::make_unique<CDrawDoc>();
    if (!DrawingGenerator::GenerateResistorGrid(*grid.doc, symbols)) {
        std::fprintf(stderr, "bench: the grid of %d symbols could not be generated\n", symbols);
        std::abort();
    }
    grid.doc->SetTitle(QStringLiteral("grid"));
    for (const CDrawObj* object : grid.doc->GetObjects())
        grid.wires += object->m_kind == kKindWire ? 1 : 0;
    grid.path = WorkFolder().filePath(QStringLiteral("grid-%1.sxe").arg(symbols));
    if (!grid.doc->OnSaveDocument(grid.path)) {
        std::fprintf(stderr, "bench: %s could not be written\n", qPrintable(grid.path));
        std::abort();
    }
    return grid;
}

void SetCounters(benchmark::State& state, const Grid& grid)
{
    state.counters["symbols"] = double(state.range(0));
    state.counters["wires"] = double(grid.wires);
    // Reads what the document holds now, so call this after the timed loop.
    state.counters["lines"] = double(grid.doc->m_outputLines.size());
}

void BM_Netlist(benchmark::State& state)
{
    Grid& grid = GridOf(int(state.range(0)));
    for (auto _ : state)
        grid.doc->Netlist(nullptr);
    SetCounters(state, grid);
}

void BM_BillOfMaterials(benchmark::State& state)
{
    Grid& grid = GridOf(int(state.range(0)));
    for (auto _ : state)
        grid.doc->BillOfMaterials();
    SetCounters(state, grid);
}

void BM_WireCrossings(benchmark::State& state)
{
    Grid& grid = GridOf(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(grid.doc->GetWireCrossings());
    SetCounters(state, grid);
}

void BM_OpenGrid(benchmark::State& state)
{
    const Grid& grid = GridOf(int(state.range(0)));
    for (auto _ : state) {
        CDrawDoc doc;
        benchmark::DoNotOptimize(doc.OnOpenDocument(grid.path));
        // Emptying the document stays outside the timing; its destructor runs after the clock
        // resumes.
        state.PauseTiming();
        doc.DeleteContents();
        state.ResumeTiming();
    }
    state.counters["symbols"] = double(state.range(0));
    state.counters["wires"] = double(grid.wires);
}

// The nets of the grid through the index alone, with the most memory the run held beyond what the
// drawing holds, per wire.
void BM_NetIndexNodes(benchmark::State& state)
{
    Grid& grid = GridOf(int(state.range(0)));
    size_t peak = 0;
    for (auto _ : state) {
        const size_t before = g_heldBytes;
        // Restarting the peak at the current total leaves out earlier highs and keeps the unsigned
        // difference from wrapping: 50 MB held before and 58 MB at the highest gives 8 MB.
        g_peakBytes = before;
        benchmark::DoNotOptimize(NetIndex(grid.doc->GetObjects()).BuildNodes());
        peak = std::max(peak, g_peakBytes - before);
    }
    state.counters["symbols"] = double(state.range(0));
    state.counters["wires"] = double(grid.wires);
    // The divisor is at least 1, so a grid without wires does not divide by zero.
    state.counters["peak_bytes_per_wire"] = double(peak) / double(std::max(grid.wires, 1));
}

constexpr int kSizes[] = {1000, 10000, 100000};

void Sizes(benchmark::internal::Benchmark* benchmark)
{
    for (const int size : kSizes)
        benchmark->Arg(size);
    benchmark->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_Netlist)->Apply(Sizes);
BENCHMARK(BM_BillOfMaterials)->Apply(Sizes);
BENCHMARK(BM_WireCrossings)->Apply(Sizes);
BENCHMARK(BM_OpenGrid)->Apply(Sizes);
BENCHMARK(BM_NetIndexNodes)->Apply(Sizes);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv, [] {
        // The report dialog has nothing to show here.
        seam::reportDialog.Install([](const ReportDialogRequest&) {});
        return true;
    });
}
