// File Export of generated drawings: the whole sheet at 100 % as a colour and a black-and-white PNG, and
// the whole drawing as an enhanced metafile; the resistor grid opened from its file and exported.
#include "bench/BenchDrawings.h"
#include "bench/BenchMain.h"
#include "bench/DrawingGenerator.h"

#include "editor/document/drawdoc.h"
#include "editor/view/drawvw.h"
#include "platform/framework/FileDialog.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <malloc.h>
#include <map>
#include <memory>
#include <string>

namespace {

constexpr Size kClientSize{1200, 900};
constexpr int kWholeSheet = 1;

// A field of /proc/self/status in kB ("VmRSS", "VmHWM"); 0 when it cannot be read.
double StatusKb(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field + ":", 0) == 0)
            return std::stod(line.substr(field.size() + 1));
    }
    return 0;
}

// The peak of the resident memory starts again from what is resident now.
void ResetPeak()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
}

QTemporaryDir& WorkFolder()
{
    static QTemporaryDir folder;
    return folder;
}

// The save dialog answers with the path and the entry while it lives.
class AnsweredSaveDialog {
public:
    AnsweredSaveDialog(const QString& path, int entry)
    {
        m_previous = seam::fileDialog.Install([path, entry](const FileDialogRequest& request) {
            if (request.filterIndex)
                *request.filterIndex = entry - 1;
            return path;
        });
    }
    ~AnsweredSaveDialog() { seam::fileDialog.Install(std::move(m_previous)); }
    AnsweredSaveDialog(const AnsweredSaveDialog&) = delete;
    AnsweredSaveDialog& operator=(const AnsweredSaveDialog&) = delete;

private:
    decltype(seam::fileDialog)::Answer m_previous;
};

// How far the resident memory rose above what it was when this began, at its highest; memory freed
// before goes back to the system first, so what the export takes again counts.
class PeakMeter {
public:
    PeakMeter()
    {
        malloc_trim(0);
        m_before = StatusKb("VmRSS");
        ResetPeak();
    }
    double RiseKb() const { return StatusKb("VmHWM") - m_before; }

private:
    double m_before = 0;
};

// The counters of an exported sheet: how large the picture and the file are, and the peak.
void SetExportCounters(benchmark::State& state, const CDrawView& view, const CDrawDoc& doc, const QString& path,
                       double peakKb)
{
    const Rect pixels = view.DocToClient(doc.GetDrawingRect());
    state.counters["objects"] = double(doc.GetObjects().size());
    state.counters["megapixels"] = double(pixels.Width()) * pixels.Height() / 1e6;
    state.counters["file_MB"] = double(QFileInfo(path).size()) / 1e6;
    state.counters["peak_MB"] = peakKb / 1024;
}

// One timed step with the exported file removed before it and the peak of the memory it took kept, both
// outside the timing; `after` runs outside it too.
template <typename Step, typename After = void (*)()>
void MeasuredStep(benchmark::State& state, const QString& path, double& peakKb, Step step, After after = [] {})
{
    state.PauseTiming();
    QFile::remove(path);
    const PeakMeter meter;
    state.ResumeTiming();
    step();
    state.PauseTiming();
    peakKb = std::max(peakKb, meter.RiseKb());
    after();
    state.ResumeTiming();
}

// Exports the drawing's whole sheet at its zoom to a file of the save dialog's entry, every iteration.
void ExportWholeSheet(benchmark::State& state, CDrawDoc& doc, int entry, const char* suffix)
{
    CDrawView view;
    ShowCentred(view, doc, kClientSize);
    const QString path = WorkFolder().filePath(QStringLiteral("export.") + QString::fromLatin1(suffix));
    const AnsweredSaveDialog answered(path, entry);
    double peakKb = 0;
    for (auto _ : state)
        MeasuredStep(state, path, peakKb, [&] { view.ExportImage(kWholeSheet, true, 0); });
    SetExportCounters(state, view, doc, path, peakKb);
    doc.RemoveView(&view);
}

// The generated drawing of the object count at 100 %.
CDrawDoc& DrawingAt100(benchmark::State& state)
{
    CDrawDoc& doc = GeneratedDrawing(int(state.range(0)));
    doc.SetZoomView(100);
    return doc;
}

void BM_ExportPngColour(benchmark::State& state)
{
    ExportWholeSheet(state, DrawingAt100(state), CDrawView::kExportPngColor, "png");
}
void BM_ExportPngMono(benchmark::State& state)
{
    ExportWholeSheet(state, DrawingAt100(state), CDrawView::kExportPngMono, "png");
}
void BM_ExportEmf(benchmark::State& state) { ExportWholeSheet(state, DrawingAt100(state), CDrawView::kExportEmf, "emf"); }

// The resistor grid of about that many symbols at 100 %, saved once; the path of its file.
const QString& GridFile(int symbols)
{
    static std::map<int, QString> paths;
    QString& path = paths[symbols];
    if (!path.isEmpty())
        return path;
    CDrawDoc doc;
    if (!DrawingGenerator::GenerateResistorGrid(doc, symbols)) {
        std::fprintf(stderr, "bench: the grid of %d symbols could not be generated\n", symbols);
        std::abort();
    }
    doc.SetZoomView(100);
    path = WorkFolder().filePath(QStringLiteral("grid-%1.sxe").arg(symbols));
    if (!doc.OnSaveDocument(path)) {
        std::fprintf(stderr, "bench: %s could not be written\n", qPrintable(path));
        std::abort();
    }
    doc.DeleteContents();
    return path;
}

// File Open of the grid (a new document and its view) and the whole sheet exported as a colour PNG, as
// one; the document and its view end outside the timing.
void BM_OpenAndExportGrid(benchmark::State& state)
{
    const QString& grid = GridFile(int(state.range(0)));
    const QString path = WorkFolder().filePath(QStringLiteral("grid.png"));
    const AnsweredSaveDialog answered(path, CDrawView::kExportPngColor);
    double peakKb = 0;
    for (auto _ : state) {
        std::unique_ptr<CDrawDoc> doc;
        std::unique_ptr<CDrawView> view;
        bool opened = false;
        MeasuredStep(
            state, path, peakKb,
            [&] {
                doc = std::make_unique<CDrawDoc>();
                opened = doc->OnOpenDocument(grid);
                if (!opened)
                    return;
                view = std::make_unique<CDrawView>();
                ShowCentred(*view, *doc, kClientSize);
                view->ExportImage(kWholeSheet, true, 0);
            },
            [&] {
                if (opened) {
                    SetExportCounters(state, *view, *doc, path, peakKb);
                    doc->RemoveView(view.get());
                }
                view.reset();
                doc.reset();
            });
        if (!opened) {
            state.SkipWithError("the grid could not be opened");
            break;
        }
    }
}

// The export alone of the grid opened from its file.
void BM_ExportGrid(benchmark::State& state)
{
    CDrawDoc doc;
    if (!doc.OnOpenDocument(GridFile(int(state.range(0))))) {
        state.SkipWithError("the grid could not be opened");
        return;
    }
    ExportWholeSheet(state, doc, CDrawView::kExportPngColor, "png");
}

BENCHMARK(BM_ExportPngColour)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ExportPngMono)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ExportEmf)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenAndExportGrid)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ExportGrid)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv);
}
