// File Export of generated drawings: the whole sheet at 100 % as a colour and a black-and-white PNG, and
// the whole drawing as an enhanced metafile.
#include "bench/BenchDrawings.h"
#include "bench/BenchMain.h"

#include "editor/document/drawdoc.h"
#include "editor/view/drawvw.h"
#include "platform/framework/FileDialog.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fstream>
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

// Exports the drawing's whole sheet at 100 % to a file of the save dialog's entry, every iteration; the
// counters say how large the picture and the file are and how far the resident memory rose above what it
// was before the export.
void ExportWholeSheet(benchmark::State& state, int entry, const char* suffix)
{
    CDrawDoc& doc = GeneratedDrawing(int(state.range(0)));
    doc.SetZoomView(100);
    CDrawView view;
    ShowCentred(view, doc, kClientSize);
    static QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("export.") + QString::fromLatin1(suffix));
    auto previous = seam::fileDialog.Install([&](const FileDialogRequest& request) {
        if (request.filterIndex)
            *request.filterIndex = entry - 1;
        return path;
    });
    double peakKb = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(path);
        const double before = StatusKb("VmRSS");
        ResetPeak();
        state.ResumeTiming();
        view.ExportImage(kWholeSheet, true, 0);
        state.PauseTiming();
        peakKb = std::max(peakKb, StatusKb("VmHWM") - before);
        state.ResumeTiming();
    }
    seam::fileDialog.Install(std::move(previous));
    const Rect pixels = view.DocToClient(doc.GetDrawingRect());
    state.counters["objects"] = double(doc.GetObjects().size());
    state.counters["megapixels"] = double(pixels.Width()) * pixels.Height() / 1e6;
    state.counters["file_MB"] = double(QFileInfo(path).size()) / 1e6;
    state.counters["peak_MB"] = peakKb / 1024;
    doc.RemoveView(&view);
}

void BM_ExportPngColour(benchmark::State& state) { ExportWholeSheet(state, CDrawView::kExportPngColor, "png"); }
void BM_ExportPngMono(benchmark::State& state) { ExportWholeSheet(state, CDrawView::kExportPngMono, "png"); }
void BM_ExportEmf(benchmark::State& state) { ExportWholeSheet(state, CDrawView::kExportEmf, "emf"); }

BENCHMARK(BM_ExportPngColour)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ExportPngMono)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ExportEmf)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv);
}
