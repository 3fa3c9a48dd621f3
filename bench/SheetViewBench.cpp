#include "bench/BenchDrawings.h"
#include "bench/BenchMain.h"

#include "editor/document/drawdoc.h"
#include "editor/view/drawvw.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

constexpr int kObjectCount = 10000;
constexpr int kBigObjectCount = 100000;
constexpr Size kClientSize{1200, 900};

CDrawDoc& Drawing(int objectCount = kObjectCount) { return GeneratedDrawing(objectCount); }

void ShowCentred(CDrawView& view, CDrawDoc& doc) { ::ShowCentred(view, doc, kClientSize); }

// The zoom at which the whole sheet fits into the client area (2 units a pixel at 100 %).
int FitZoom(const CDrawDoc& doc)
{
    const Size sheet = doc.GetDrawingSize();
    const int zoom = std::min(MulDiv(200, kClientSize.cx, std::max(1, sheet.cx)),
                              MulDiv(200, kClientSize.cy, std::max(1, sheet.cy)));
    return std::clamp(zoom, CDrawDoc::kMinZoom, CDrawDoc::kMaxZoom);
}

// A shown view on the drawing at the zoom, centred on the middle of the sheet; every iteration paints
// its whole client area through the paint event, as a window repaint does.
void RepaintAt(benchmark::State& state, int zoom)
{
    CDrawDoc& doc = Drawing();
    doc.SetZoomView(zoom);
    CDrawView view;
    ShowCentred(view, doc);
    for (auto _ : state)
        view.viewport()->repaint();
    state.counters["objects"] = double(doc.GetObjects().size());
    state.counters["zoom"] = double(view.GetRatio());
}

void BM_SheetRepaintFit(benchmark::State& state) { RepaintAt(state, FitZoom(Drawing())); }

// Only a small part of the sheet is visible: objects outside the clip box are skipped.
void BM_SheetRepaint400(benchmark::State& state) { RepaintAt(state, 400); }

// The user's zoom from 25 % to 10 % on a big drawing, with the default zoom steps: each step paints
// the whole sheet, and a step over the frame budget ends the animation. Must stay within a second.
void BM_SheetZoom25To10(benchmark::State& state)
{
    CDrawDoc& doc = Drawing(kBigObjectCount);
    CDrawView view;
    doc.SetZoomView(25);
    ShowCentred(view, doc);
    for (auto _ : state) {
        view.ZoomTo(10);
        state.PauseTiming();
        doc.SetZoomView(25);
        view.OnInitialUpdate();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["objects"] = double(doc.GetObjects().size());
}

BENCHMARK(BM_SheetRepaintFit)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SheetRepaint400)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SheetZoom25To10)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv);
}
