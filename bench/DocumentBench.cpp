#include "bench/BenchMain.h"
#include "bench/BenchView.h"
#include "bench/DrawingGenerator.h"

#include "common/EFont.h"
#include "common/StringStorage.h"
#include "editor/document/CElem.h"
#include "editor/document/CSpoj.h"
#include "editor/document/CText.h"
#include "editor/document/EditorCommands.h"
#include "editor/document/EditorSettings.h"
#include "editor/document/IDrawView.h"
#include "editor/document/TextMeasure.h"
#include "editor/document/drawdoc.h"
#include "platform/framework/ColorDialog.h"
#include "platform/framework/Document.h"
#include "platform/gdi/Mapping.h"
#include "editor/view/drawtool.h"
#include "editor/view/drawvw.h"
#include "editor/view/wiretool.h"
#include "platform/gdi/PainterDc.h"

#include <QApplication>

#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace {

// The bitmap the whole sheet is drawn into, and the window of a repaint at 100 % zoom.
constexpr Size kBitmapSize{1600, 1100};
constexpr Size kRepaintArea{4200, 2900};
constexpr Size kClientSize{1200, 900};

QTemporaryDir& WorkFolder()
{
    static QTemporaryDir folder;
    return folder;
}

// One generated drawing per size, kept for every benchmark, and its saved file.
struct Fixture {
    std::unique_ptr<CDrawDoc> doc;
    QString path;
};

Fixture& FixtureOf(int objectCount)
{
    static std::map<int, Fixture> fixtures;
    Fixture& fixture = fixtures[objectCount];
    if (fixture.doc)
        return fixture;
    fixture.doc = std::make_unique<CDrawDoc>();
    const DrawingGenerator generator(DrawingGenerator::LibraryParts(GetEditorSettings().m_npdLibrary));
    if (!generator.Generate(*fixture.doc, objectCount)) {
        std::fprintf(stderr, "bench: the drawing of %d objects could not be generated\n", objectCount);
        std::abort();
    }
    fixture.path = WorkFolder().filePath(QStringLiteral("drawing-%1.sxe").arg(objectCount));
    if (!fixture.doc->OnSaveDocument(fixture.path)) {
        std::fprintf(stderr, "bench: %s could not be written\n", qPrintable(fixture.path));
        std::abort();
    }
    return fixture;
}

void SetCounters(benchmark::State& state)
{
    state.counters["objects"] = double(state.range(0));
    state.counters["file_bytes"] = double(QFileInfo(FixtureOf(int(state.range(0))).path).size());
}

void BM_Open(benchmark::State& state)
{
    const QString path = FixtureOf(int(state.range(0))).path;
    for (auto _ : state) {
        CDrawDoc doc;
        benchmark::DoNotOptimize(doc.OnOpenDocument(path));
        state.PauseTiming();
        doc.DeleteContents();
        state.ResumeTiming();
    }
    SetCounters(state);
}

void BM_Save(benchmark::State& state)
{
    Fixture& fixture = FixtureOf(int(state.range(0)));
    const QString path = WorkFolder().filePath(QStringLiteral("saved.sxe"));
    for (auto _ : state)
        benchmark::DoNotOptimize(fixture.doc->OnSaveDocument(path));
    SetCounters(state);
}

void BM_SetChanged(benchmark::State& state)
{
    Fixture& fixture = FixtureOf(int(state.range(0)));
    for (auto _ : state)
        fixture.doc->SetChanged(QStringLiteral("bench"));
    SetCounters(state);
}

void BM_Undo(benchmark::State& state)
{
    Fixture& fixture = FixtureOf(int(state.range(0)));
    CDrawDoc& doc = *fixture.doc;
    doc.ClearSnapshots();
    doc.SetChanged(QStringLiteral("first"));
    doc.SetChanged(QStringLiteral("second"));
    for (auto _ : state) {
        doc.Undo();
        state.PauseTiming();
        doc.Redo();
        state.ResumeTiming();
    }
    SetCounters(state);
}

void BM_ObjectAt(benchmark::State& state)
{
    Fixture& fixture = FixtureOf(int(state.range(0)));
    const Point middle = fixture.doc->GetDrawingRect().Center();
    for (auto _ : state)
        benchmark::DoNotOptimize(fixture.doc->ObjectAt(middle));
    SetCounters(state);
}

// The symbol whose centre lies nearest the point.
CElem* SymbolNear(const CDrawDoc& doc, Point point)
{
    CElem* nearest = nullptr;
    int64_t best = INT64_MAX;
    for (CDrawObj* object : doc.GetObjects()) {
        auto* symbol = dynamic_cast<CElem*>(object);
        if (!symbol)
            continue;
        const Point c = symbol->GetCenter();
        const int64_t d = (int64_t(c.x) - point.x) * (c.x - point.x) + (int64_t(c.y) - point.y) * (c.y - point.y);
        if (d < best) {
            best = d;
            nearest = symbol;
        }
    }
    return nearest;
}

// A click on a symbol: the centre of the symbol nearest the middle of the sheet, where labels, free texts
// and shapes of the crowded sheets stand over and under it.
void BM_ObjectAtSymbol(benchmark::State& state)
{
    Fixture& fixture = FixtureOf(int(state.range(0)));
    const CElem* symbol = SymbolNear(*fixture.doc, fixture.doc->GetDrawingRect().Center());
    if (!symbol) {
        state.SkipWithError("no symbol");
        return;
    }
    const Point centre = symbol->GetCenter();
    for (auto _ : state)
        benchmark::DoNotOptimize(fixture.doc->ObjectAt(centre));
    SetCounters(state);
}

// The first question after the list changed (an object added, removed or moved in the list, a reading):
// the spatial index walks the list once and takes every box again. A mutable iterator counts as a change.
void BM_ObjectAtAfterListChange(benchmark::State& state)
{
    Fixture& fixture = FixtureOf(int(state.range(0)));
    const Point middle = fixture.doc->GetDrawingRect().Center();
    for (auto _ : state) {
        benchmark::DoNotOptimize(fixture.doc->GetObjects().begin());
        benchmark::DoNotOptimize(fixture.doc->ObjectAt(middle));
    }
    SetCounters(state);
}

// A sheet view as the program shows one: 1200 x 900 pixels at 100 %, centred on a point, active.
class ShownView {
public:
    ShownView(CDrawDoc& doc, Point centre)
    {
        doc.SetZoomView(100);
        doc.AddView(&m_view);
        m_view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_view.setFrameShape(QFrame::NoFrame);
        m_view.resize(kClientSize.cx, kClientSize.cy);
        m_view.show();
        m_view.OnInitialUpdate();
        m_view.UpdateScrollSizes();
        m_view.CenterOnDocPoint(centre);
        m_view.OnActivateView(true, &m_view, nullptr);
        QApplication::processEvents();
    }

    CDrawView m_view;
};

// One step of dragging a selected symbol in the middle of the sheet, as the select tool moves it: the
// symbol and its labels invalidated where they stand, moved by a raster step (back and forth), invalidated
// where they stand now, and the view's paint of that area run.
void BM_DragStep(benchmark::State& state)
{
    CDrawDoc& doc = *FixtureOf(int(state.range(0))).doc;
    CElem* symbol = SymbolNear(doc, doc.GetDrawingRect().Center());
    if (!symbol) {
        state.SkipWithError("no symbol");
        return;
    }
    ShownView shown(doc, symbol->GetCenter());
    shown.m_view.Select(symbol, false);
    QApplication::processEvents();
    const std::vector<CDrawObj*> moving = {symbol, symbol->GetTypeLabel(), symbol->GetValueLabel()};
    int step = 0;
    for (auto _ : state) {
        const int dx = (step++ & 1) != 0 ? -doc.GetRasterStep() : doc.GetRasterStep();
        for (CDrawObj* object : moving) {
            object->Invalidate();
            object->Offset(Size(dx, 0));
            object->Invalidate();
        }
        QApplication::processEvents();
    }
    if (step & 1) {
        for (CDrawObj* object : moving)
            object->Offset(Size(-doc.GetRasterStep(), 0));
    }
    shown.m_view.Select(nullptr, false);
    SetCounters(state);
}

// The resistor grid of about n symbols (two wires each), one per size, for the wire benchmarks.
CDrawDoc& WiredDrawingOf(int symbolCount)
{
    static std::map<int, std::unique_ptr<CDrawDoc>> drawings;
    std::unique_ptr<CDrawDoc>& doc = drawings[symbolCount];
    if (doc)
        return *doc;
    doc = std::make_unique<CDrawDoc>();
    if (!DrawingGenerator::GenerateResistorGrid(*doc, symbolCount)) {
        std::fprintf(stderr, "bench: the resistor grid of %d symbols could not be generated\n", symbolCount);
        std::abort();
    }
    return *doc;
}

void SetWiredCounters(benchmark::State& state, const CDrawDoc& doc)
{
    int wires = 0;
    for (const CDrawObj* object : doc.GetObjects())
        wires += object->m_kind == kKindWire ? 1 : 0;
    state.counters["symbols"] = double(state.range(0));
    state.counters["wires"] = double(wires);
}

// The start of a drag of the symbol nearest the middle of the sheet (inside the grid, four wires on its
// pins, at every size; the larger grids reach beyond the sheet): the wire ends on its outlets found through
// the spatial index (and the wires on their end segments), then the drag's end letting go of them.
void BM_WireDragStart(benchmark::State& state)
{
    CDrawDoc& doc = WiredDrawingOf(int(state.range(0)));
    CElem* symbol = SymbolNear(doc, doc.GetDrawingRect().Center());
    if (!symbol) {
        state.SkipWithError("no symbol");
        return;
    }
    size_t attached = 0;
    for (auto _ : state) {
        symbol->SetMoving(true);
        attached = symbol->GetEnds().size();
        symbol->SetMoving(false);
    }
    state.counters["attached"] = double(attached);
    SetWiredCounters(state, doc);
}

// One step of dragging that symbol in a shown view: the symbol offset by a raster step (back and forth),
// its wires pulled as rubber bands (a jog at the first step), the index told of every changed box, and
// the view's paint of the touched area.
void BM_WireDragStep(benchmark::State& state)
{
    CDrawDoc& doc = WiredDrawingOf(int(state.range(0)));
    CElem* symbol = SymbolNear(doc, doc.GetDrawingRect().Center());
    if (!symbol) {
        state.SkipWithError("no symbol");
        return;
    }
    ShownView shown(doc, symbol->GetCenter());
    shown.m_view.Select(symbol, false);
    symbol->SetMoving(true);
    QApplication::processEvents();
    int step = 0;
    for (auto _ : state) {
        const int dy = (step++ & 1) != 0 ? -doc.GetRasterStep() : doc.GetRasterStep();
        symbol->Invalidate();
        symbol->Offset(Size(0, dy));
        symbol->Invalidate();
        QApplication::processEvents();
    }
    if (step & 1)
        symbol->Offset(Size(0, -doc.GetRasterStep()));
    for (CSpoj* wire : doc.ClearWireAttachments())
        wire->AfterEdit();
    symbol->SetMoving(false);
    shown.m_view.Select(nullptr, false);
    SetWiredCounters(state, doc);
}

// A wire-tool move in state 3 (a path with an elbow) on the grid: the snap against every outlet and wire
// point taken when the wire began, the elbow placed, the wire's last two points set and repainted.
void BM_WireToolMove(benchmark::State& state)
{
    CDrawDoc& doc = WiredDrawingOf(int(state.range(0)));
    const CElem* symbol = SymbolNear(doc, doc.GetDrawingRect().Center());
    if (!symbol) {
        state.SkipWithError("no symbol");
        return;
    }
    // Paper between the rows, away from every outlet and wire.
    const Point start = symbol->GetCenter() + Point(0, DrawingGenerator::kResistorPitchY / 2);
    ShownView shown(doc, start);
    CDrawView& view = shown.m_view;
    RegisterTools();
    CDrawTool::c_drawShape = drawshape::kWire;
    auto* tool = dynamic_cast<KWireTool*>(CDrawTool::FindTool(drawshape::kWire));
    if (!tool) {
        state.SkipWithError("no wire tool");
        return;
    }
    const Point client = view.DocToClient(start);
    tool->OnMouseMove(&view, 0, client);
    tool->OnRButtonDown(&view, 0, client);
    tool->OnMouseMove(&view, 0, client + Point(30, 0));
    tool->OnLButtonDown(&view, mk::kLButton, client + Point(30, 0));
    if (tool->GetState() != KWireTool::kWithElbow) {
        state.SkipWithError("the wire tool is not in state 3");
        tool->OnCancel(&view);
        return;
    }
    int step = 0;
    for (auto _ : state) {
        const Point at = client + Point(40 + (step & 7) * 2, 10 + (step & 3) * 3);
        ++step;
        tool->OnMouseMove(&view, 0, at);
        QApplication::processEvents();
    }
    tool->OnCancel(&view);
    CDrawTool::c_drawShape = drawshape::kSelect;
    SetWiredCounters(state, doc);
}

// A rubber band about the middle of the sheet that takes 100 objects of the view's layer, selected
// through the view (each selected object is invalidated; the previous selection is dropped first).
void BM_BandSelect100(benchmark::State& state)
{
    constexpr size_t kBandObjects = 100;
    CDrawDoc& doc = *FixtureOf(int(state.range(0))).doc;
    const Point middle = doc.GetDrawingRect().Center();
    ShownView shown(doc, middle);
    CDrawView& view = shown.m_view;
    int low = 0;
    int high = std::max(doc.GetDrawingSize().cx, doc.GetDrawingSize().cy);
    auto bandOf = [&](int half) { return Rect(middle.x - half, middle.y - half, middle.x + half, middle.y + half); };
    while (low < high) {
        const int half = (low + high) / 2;
        if (doc.ObjectsInRect(bandOf(half), view.GetLayer()).size() >= kBandObjects)
            high = half;
        else
            low = half + 1;
    }
    const Rect band = view.DocToClient(bandOf(low));
    for (auto _ : state)
        view.SelectWithinRect(band, false);
    state.counters["selected"] = double(view.GetSelection().size());
    view.Select(nullptr, false);
    QApplication::processEvents();
    SetCounters(state);
}

// The whole sheet scaled into one bitmap, a few objects selected.
void BM_DrawObjects(benchmark::State& state)
{
    Fixture& fixture = FixtureOf(int(state.range(0)));
    CDrawDoc& doc = *fixture.doc;
    BenchView view;
    for (size_t i = 0; i < doc.GetObjects().size(); i += 97)
        view.m_selection.insert(doc.GetObjects()[i]);
    const std::unique_ptr<PainterDc> dc = PainterDc::CreateMemory(kBitmapSize);
    dc->SetMapMode(MapMode::Anisotropic);
    dc->SetWindowExtent(doc.GetDrawingSize());
    dc->SetViewportExtent(kBitmapSize);
    const Rect sheet = doc.GetDrawingRect();
    for (auto _ : state)
        doc.DrawObjects(dc.get(), &view, sheet);
    SetCounters(state);
}

// A window's repaint at 100 % zoom in the middle of the sheet: the clip test over the whole list.
void BM_DrawObjectsRepaint(benchmark::State& state)
{
    Fixture& fixture = FixtureOf(int(state.range(0)));
    CDrawDoc& doc = *fixture.doc;
    BenchView view;
    const Size pixels(MulDiv(kRepaintArea.cx, 96, 254), MulDiv(kRepaintArea.cy, 96, 254));
    const std::unique_ptr<PainterDc> dc = PainterDc::CreateMemory(pixels);
    const Point middle = doc.GetDrawingRect().Center();
    const Rect area(middle.x - kRepaintArea.cx / 2, middle.y - kRepaintArea.cy / 2,
                    middle.x + kRepaintArea.cx / 2, middle.y + kRepaintArea.cy / 2);
    dc->SetMapMode(MapMode::Anisotropic);
    dc->SetWindowOrigin(Point(area.left, area.top));
    dc->SetWindowExtent(kRepaintArea);
    dc->SetViewportExtent(pixels);
    for (auto _ : state)
        doc.DrawObjects(dc.get(), &view, area);
    SetCounters(state);
}

// Where open and undo spend their time: the line reader alone over the file, measuring every object,
// and emptying the document.
void BM_ReadLinesOnly(benchmark::State& state)
{
    const QString path = FixtureOf(int(state.range(0))).path;
    for (auto _ : state) {
        KCommonStorageUnicodeFileRead reader;
        reader.Init(path);
        QString line;
        int lines = 0;
        while (reader.ReadLine(line))
            ++lines;
        benchmark::DoNotOptimize(lines);
    }
    SetCounters(state);
}

void BM_RecalcAllExtents(benchmark::State& state)
{
    Fixture& fixture = FixtureOf(int(state.range(0)));
    for (auto _ : state)
        fixture.doc->RecalcAllExtents();
    SetCounters(state);
}

void BM_DeleteContents(benchmark::State& state)
{
    const QString path = FixtureOf(int(state.range(0))).path;
    for (auto _ : state) {
        state.PauseTiming();
        CDrawDoc doc;
        doc.OnOpenDocument(path);
        state.ResumeTiming();
        doc.DeleteContents();
    }
    SetCounters(state);
}

// Every label and free text of the drawing with the font it is measured in.
std::vector<std::pair<QString, Font>> TextsOf(CDrawDoc& doc)
{
    std::vector<std::pair<QString, Font>> texts;
    for (size_t i = 0; i < doc.GetObjects().size(); ++i) {
        auto* text = dynamic_cast<CText*>(doc.GetObjects()[i]);
        if (!text || text->GetText().isEmpty())
            continue;
        const EFont* own = text->GetFont();
        texts.emplace_back(text->GetText(),
                           own ? own->GetLogFont() : doc.GetFont(text->GetTextKind(), text->GetTurns()));
    }
    return texts;
}

// Measuring every text as the first open of a session does: nothing kept yet.
void BM_TextExtentsCold(benchmark::State& state)
{
    const std::vector<std::pair<QString, Font>> texts = TextsOf(*FixtureOf(int(state.range(0))).doc);
    for (auto _ : state) {
        TextMeasure measure;
        for (const auto& [text, font] : texts)
            benchmark::DoNotOptimize(measure.Extent(text, font));
    }
    SetCounters(state);
}

// The same by laying every text out, as measuring did before the advances were kept.
void BM_TextExtentsLaidOut(benchmark::State& state)
{
    const std::vector<std::pair<QString, Font>> texts = TextsOf(*FixtureOf(int(state.range(0))).doc);
    for (auto _ : state) {
        for (const auto& [text, font] : texts)
            benchmark::DoNotOptimize(
                TextMeasure::LaidOutExtent(text, Rect(), font, Mapping(), TextMeasure::kDisplayDpi));
    }
    SetCounters(state);
}

// One label number by a scan of the list: what every insertion of a paste would cost without a
// LabelNumberingBatch.
void BM_HighestLabelNumberScan(benchmark::State& state)
{
    Fixture& fixture = FixtureOf(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(fixture.doc->HighestLabelNumber(QStringLiteral("R")));
    SetCounters(state);
}

// Select All, then one fill colour for everything selected through the colour dialog, the view painting
// what changed: the command records one change, whatever the count.
void BM_SelectAllFillColour(benchmark::State& state)
{
    CDrawDoc& doc = *FixtureOf(int(state.range(0))).doc;
    ShownView shown(doc, doc.GetDrawingRect().Center());
    CDrawView& view = shown.m_view;
    ColorRef colour = Rgb(200, 0, 0);
    auto previous = seam::colorDialog.Install([&colour](ColorRef& chosen) {
        chosen = colour;
        return true;
    });
    for (auto _ : state) {
        colour ^= 0x00FFFF;
        view.OnCommand(editorcmd::kEditSelectAll);
        view.OnCommand(editorcmd::kObjectColorFill);
        QApplication::processEvents();
    }
    // One step back undoes the whole command.
    doc.ClearSnapshots();
    doc.SetChanged(QStringLiteral("start"));
    view.OnCommand(editorcmd::kEditSelectAll);
    view.OnCommand(editorcmd::kObjectColorFill);
    view.OnCommand(editorcmd::kEditUndo);
    state.counters["undo_steps_left"] = doc.CanUndo() ? 1 : 0;
    seam::colorDialog.Install(std::move(previous));
    view.Select(nullptr, false);
    QApplication::processEvents();
    SetCounters(state);
}

void Sizes(benchmark::internal::Benchmark* bench)
{
    bench->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
}

BENCHMARK(BM_Open)->Apply(Sizes);
BENCHMARK(BM_Save)->Apply(Sizes);
BENCHMARK(BM_SetChanged)->Apply(Sizes);
BENCHMARK(BM_Undo)->Apply(Sizes);
BENCHMARK(BM_ObjectAt)->Apply(Sizes);
BENCHMARK(BM_ObjectAtSymbol)->Apply(Sizes);
BENCHMARK(BM_ObjectAtAfterListChange)->Apply(Sizes);
BENCHMARK(BM_DragStep)->Apply(Sizes);
BENCHMARK(BM_WireDragStart)->Apply(Sizes);
BENCHMARK(BM_WireDragStep)->Apply(Sizes);
BENCHMARK(BM_WireToolMove)->Apply(Sizes);
BENCHMARK(BM_BandSelect100)->Apply(Sizes);
BENCHMARK(BM_DrawObjects)->Apply(Sizes);
BENCHMARK(BM_DrawObjectsRepaint)->Apply(Sizes);
BENCHMARK(BM_ReadLinesOnly)->Apply(Sizes);
BENCHMARK(BM_RecalcAllExtents)->Apply(Sizes);
BENCHMARK(BM_DeleteContents)->Apply(Sizes);
BENCHMARK(BM_TextExtentsCold)->Apply(Sizes);
BENCHMARK(BM_TextExtentsLaidOut)->Apply(Sizes);
BENCHMARK(BM_HighestLabelNumberScan)->Apply(Sizes);
// Last: it gives the drawings their fill colour.
BENCHMARK(BM_SelectAllFillColour)->Apply(Sizes);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv, [] { return WorkFolder().isValid(); });
}
