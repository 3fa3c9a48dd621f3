// A drawing of the object kinds that draw themselves or carry large embedded data: 1000 logic gates,
// 1000 transformers and 1000 ICs with their labels, and 20 pictures of about 1 MB each (half PNG, half
// JPEG).
// Opening, painting, an undo snapshot and an undo step, with the memory a snapshot takes.
#include "bench/BenchMain.h"
#include "bench/BenchView.h"

#include "common/StringStorage.h"
#include "editor/document/KImage.h"
#include "editor/document/KImageDescription.h"
#include "editor/document/SelectedSymbol.h"
#include "editor/document/drawdoc.h"
#include "platform/framework/Document.h"
#include "platform/gdi/PainterDc.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

constexpr int kPictures = 20;
constexpr int kSymbolsPerKind = 1000;
constexpr Size kBitmapSize{1600, 1100};

QTemporaryDir& WorkFolder()
{
    static QTemporaryDir folder;
    return folder;
}

// Noise does not compress: about 1 MB as a PNG of 590 x 590 pixels or a JPEG of 1000 x 1000 at quality 90.
QByteArray NoisePicture(int seed, bool png)
{
    const int side = png ? 590 : 1000;
    QImage image(side, side, QImage::Format_RGB32);
    quint32 state = quint32(seed) * 2654435761u + 1;
    for (int y = 0; y < side; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < side; ++x) {
            state = state * 1664525u + 1013904223u;
            line[x] = 0xFF000000u | (state >> 8);
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, png ? "PNG" : "JPG", png ? -1 : 90);
    return bytes;
}

// Gates, transformers and ICs (the library's quad NAND), each with its two labels, in rows below the
// pictures: a row of gates, one of transformers, one of ICs, over and over.
void AddSymbols(CDrawDoc& doc, int perKind)
{
    constexpr int kColumns = 75;
    constexpr int kColumnWidth = 350;
    // The rows of a gate, a transformer and an IC, from the top of a group.
    constexpr int kTrafoRow = 250;
    constexpr int kIcRow = 500;
    constexpr int kGroupHeight = 950;
    const CDrawDoc::LabelNumberingBatch batch(doc);
    SetSelectedSymbol(QStringLiteral("Logic\\Quad NAND gate.nicd"));
    const int top = doc.GetDrawingSize().cy / 4 - 300;
    for (int i = 0; i < perKind; ++i) {
        const int x = kColumnWidth / 2 + (i % kColumns) * kColumnWidth;
        const int y = top + (i / kColumns) * kGroupHeight;
        const bool made = doc.InsertGate(Rect(x, y, x, y), CDrawDoc::kUpperLayer) &&
                          doc.InsertTrafo(Rect(x, y + kTrafoRow, x, y + kTrafoRow), CDrawDoc::kUpperLayer) &&
                          doc.InsertIC(Rect(x, y + kIcRow, x, y + kIcRow), CDrawDoc::kUpperLayer);
        if (!made) {
            std::fprintf(stderr, "bench: symbol %d could not be inserted\n", i);
            std::abort();
        }
    }
}

struct Fixture {
    std::unique_ptr<CDrawDoc> doc;
    QString path;
    qint64 pictureBytes = 0;
};

Fixture& TheFixture()
{
    static Fixture fixture;
    if (fixture.doc)
        return fixture;
    fixture.doc = std::make_unique<CDrawDoc>();
    CDrawDoc& doc = *fixture.doc;
    doc.OnNewDocument();
    doc.EnableUndo(false);
    // The largest sheet: the pictures in two rows at the top, the symbols below them.
    doc.m_pagesAcross = CDrawDoc::kMaxPages;
    doc.m_pagesDown = CDrawDoc::kMaxPages;
    doc.UpdatePageSize();
    const Size sheet = doc.GetDrawingSize();
    for (int i = 0; i < kPictures; ++i) {
        const bool png = i % 2 == 0;
        const QString file = WorkFolder().filePath(QStringLiteral("picture-%1.%2").arg(i).arg(png ? "png" : "jpg"));
        QFile out(file);
        const QByteArray bytes = NoisePicture(i, png);
        fixture.pictureBytes += bytes.size();
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size()) {
            std::fprintf(stderr, "bench: %s could not be written\n", qPrintable(file));
            std::abort();
        }
        out.close();
        const Point at(sheet.cx * (1 + i % 10) / 11, sheet.cy * (1 + 2 * (i / 10)) / 16);
        if (!doc.InsertPicture(at, file, CDrawDoc::kUpperLayer)) {
            std::fprintf(stderr, "bench: picture %d could not be inserted\n", i);
            std::abort();
        }
    }
    AddSymbols(doc, kSymbolsPerKind);
    doc.EnableUndo(true);
    fixture.path = WorkFolder().filePath(QStringLiteral("mixed.sxe"));
    if (!doc.OnSaveDocument(fixture.path)) {
        std::fprintf(stderr, "bench: %s could not be written\n", qPrintable(fixture.path));
        std::abort();
    }
    return fixture;
}

std::unique_ptr<PainterDc> SheetBitmap(const CDrawDoc& doc)
{
    std::unique_ptr<PainterDc> dc = PainterDc::CreateMemory(kBitmapSize);
    dc->SetMapMode(MapMode::Anisotropic);
    dc->SetWindowExtent(doc.GetDrawingSize());
    dc->SetViewportExtent(kBitmapSize);
    return dc;
}

void PaintSheet(CDrawDoc& doc, DeviceContext& dc)
{
    BenchView view;
    doc.DrawObjects(&dc, &view, doc.GetDrawingRect());
}

void SetCounters(benchmark::State& state)
{
    const Fixture& fixture = TheFixture();
    state.counters["objects"] = double(fixture.doc->GetObjects().size());
    state.counters["picture_MB"] = double(fixture.pictureBytes) / (1 << 20);
    state.counters["file_MB"] = double(QFileInfo(fixture.path).size()) / (1 << 20);
}

// The bytes the snapshot's strings hold and those it shares with the document's descriptions.
void SetSnapshotCounters(benchmark::State& state, const QStringList& snapshot, const CDrawDoc& doc)
{
    qint64 total = 0;
    qint64 shared = 0;
    for (const QString& item : snapshot) {
        total += item.size() * qint64(sizeof(QChar));
        for (const auto& picture : doc.GetRepository().GetImageDescriptions()) {
            if (item.constData() == picture->GetBase64().constData())
                shared += item.size() * qint64(sizeof(QChar));
        }
    }
    state.counters["snapshot_MB"] = double(total) / (1 << 20);
    state.counters["snapshot_own_MB"] = double(total - shared) / (1 << 20);
}

void BM_MixedOpen(benchmark::State& state)
{
    const QString path = TheFixture().path;
    for (auto _ : state) {
        CDrawDoc doc;
        benchmark::DoNotOptimize(doc.OnOpenDocument(path));
        state.PauseTiming();
        doc.DeleteContents();
        state.ResumeTiming();
    }
    SetCounters(state);
}

// The first paint after opening decodes every picture; opened again in the same session, it finds them
// decoded.
void BM_MixedOpenAndFirstPaint(benchmark::State& state)
{
    const QString path = TheFixture().path;
    const bool cold = state.range(0) != 0;
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            KImageDescription::ForgetRecentPictures();
            state.ResumeTiming();
        }
        CDrawDoc doc;
        doc.OnOpenDocument(path);
        const std::unique_ptr<PainterDc> dc = SheetBitmap(doc);
        PaintSheet(doc, *dc);
        state.PauseTiming();
        doc.DeleteContents();
        state.ResumeTiming();
    }
    SetCounters(state);
}

void BM_MixedRepaint(benchmark::State& state)
{
    CDrawDoc& doc = *TheFixture().doc;
    const std::unique_ptr<PainterDc> dc = SheetBitmap(doc);
    PaintSheet(doc, *dc);
    for (auto _ : state)
        PaintSheet(doc, *dc);
    SetCounters(state);
}

// One change's snapshot: the whole text, pictures' Base64 included.
void BM_MixedSnapshot(benchmark::State& state)
{
    CDrawDoc& doc = *TheFixture().doc;
    for (auto _ : state) {
        KCommonStorageWriteStringList writer;
        doc.StoreToStorage(writer);
        benchmark::DoNotOptimize(writer.GetStringList().size());
    }
    KCommonStorageWriteStringList writer;
    doc.StoreToStorage(writer);
    SetCounters(state);
    SetSnapshotCounters(state, writer.GetStringList(), doc);
}

// Undo of one change: the snapshot read back into the emptied document, then the sheet painted again
// (which decodes the pictures of the new descriptions).
// Range 1: followed by the paint.
void BM_MixedUndo(benchmark::State& state)
{
    CDrawDoc doc;
    doc.OnOpenDocument(TheFixture().path);
    doc.ClearSnapshots();
    doc.SetChanged(QStringLiteral("first"));
    doc.SetChanged(QStringLiteral("second"));
    const std::unique_ptr<PainterDc> dc = SheetBitmap(doc);
    const bool paint = state.range(0) != 0;
    for (auto _ : state) {
        doc.Undo();
        if (paint)
            PaintSheet(doc, *dc);
        state.PauseTiming();
        doc.Redo();
        state.ResumeTiming();
    }
    SetCounters(state);
}

// Resident memory, from the kernel's count of pages.
double ResidentMegabytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * 4096 / (1 << 20) : 0;
}

// What a full undo list costs: as many changes as it keeps, each a snapshot of the whole text.
void BM_MixedSnapshotMemory(benchmark::State& state)
{
    double grown = 0;
    for (auto _ : state) {
        CDrawDoc doc;
        doc.OnOpenDocument(TheFixture().path);
        doc.ClearSnapshots();
        const double before = ResidentMegabytes();
        for (int i = 0; i <= CDrawDoc::kUndoLevels; ++i)
            doc.SetChanged(QStringLiteral("change"));
        grown = ResidentMegabytes() - before;
    }
    SetCounters(state);
    state.counters["snapshots"] = CDrawDoc::kUndoLevels + 1;
    state.counters["resident_MB_grown"] = grown;
}

// Where the first paint's time goes: a picture's Base64 text decoded, and its bytes decoded.
void BM_MixedBase64(benchmark::State& state)
{
    const KImageDescription& picture = *TheFixture().doc->GetRepository().GetImageDescriptions()[size_t(state.range(0))];
    for (auto _ : state) {
        QByteArray bytes;
        benchmark::DoNotOptimize(DecodeBase64Strictly(picture.GetBase64(), bytes));
    }
}

void BM_MixedDecode(benchmark::State& state)
{
    const KImageDescription& picture = *TheFixture().doc->GetRepository().GetImageDescriptions()[size_t(state.range(0))];
    const QByteArray bytes = picture.GetBytes();
    for (auto _ : state)
        benchmark::DoNotOptimize(imaging::DecodeImage(bytes, picture.GetType()));
    state.SetLabel(picture.GetType() == imaging::kTypePng ? "PNG" : "JPEG");
}

} // namespace

BENCHMARK(BM_MixedBase64)->Unit(benchmark::kMillisecond)->Arg(0)->Arg(1);
BENCHMARK(BM_MixedDecode)->Unit(benchmark::kMillisecond)->Arg(0)->Arg(1);
BENCHMARK(BM_MixedSnapshotMemory)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_MixedOpen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MixedOpenAndFirstPaint)->Unit(benchmark::kMillisecond)->ArgName("cold")->Arg(1)->Arg(0);
BENCHMARK(BM_MixedRepaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MixedSnapshot)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MixedUndo)->Unit(benchmark::kMillisecond)->ArgName("paint")->Arg(0)->Arg(1);

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv);
}
