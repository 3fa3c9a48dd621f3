/*
 * Turns the text records of a drawing into objects appended to a list. ReadObjectRecords takes a
 * line as a tag, looks up its reader in a map built from kRecordKinds, and hands that reader a
 * context shared by the whole run. Readers build their object from the source, then pass it
 * through AddWhole or AddSymbol, which append only when the record was not damaged. A record that
 * fails is dropped and counted, and reading goes on, so one bad record does not end the run.
 */
#include "editor/document/ObjectRecords.h"

#include "common/KLogger.h"
#include "common/RecordLines.h"
#include "editor/document/CElem.h"
#include "editor/document/CSpoj.h"
#include "editor/document/CText.h"
#include "editor/document/KFreeText.h"
#include "editor/document/KHradlo.h"
#include "editor/document/KIObvod.h"
#include "editor/document/KImage.h"
#include "editor/document/KJunction.h"
#include "editor/document/KTrafo.h"
#include "editor/document/Soucastky.h"
#include "editor/document/drawdoc.h"
#include "editor/document/drawpoly.h"
#include "editor/document/drawrect.h"

#include <QHash>

#include <memory>
#include <optional>

namespace {

// Unknown lines may be anything, as long as the file allows.
constexpr qsizetype kLoggedLineLength = 200;

// Damage is checked after the object has been built, since building it is what reads the record.
// On refusal the unique_ptr frees the object; on success the list receives the released pointer.
bool AddWhole(const RecordContext& context, std::unique_ptr<CDrawObj> object)
{
    if (!object || context.source.RecordDamaged())
        return false;
    context.list.AddReadObject(object.release());
    return true;
}

// The shape is a template argument so that each instance is a plain function with the signature
// the table of tags needs.
template <int kShape>
bool ReadBoxShape(const RecordContext& context)
{
    return AddWhole(context, std::make_unique<CDrawRect>(context.source, kShape, context.is40));
}

template <int kShape>
bool ReadPolyShape(const RecordContext& context)
{
    return AddWhole(context, std::make_unique<CDrawPoly>(context.source, kShape));
}

// The symbol and its two labels, which follow it in the list; the box from the symbol's size.
bool AddSymbol(const RecordContext& context, std::unique_ptr<CElem> symbol, std::optional<Size> size)
{
    // Both labels are held here before the check, so a refused record frees them along with the
    // symbol.
    std::unique_ptr<CText> typeLabel(symbol->GetTypeLabel());
    std::unique_ptr<CText> valueLabel(symbol->GetValueLabel());
    if (context.source.RecordDamaged() || !typeLabel || !valueLabel)
        return false;
    if (size)
        symbol->RecalcBounds(*size);
    else
        symbol->RecalcBounds();
    // All three are added or none, always as symbol, type label, value label.
    context.list.AddReadObject(symbol.release());
    context.list.AddReadObject(typeLabel.release());
    context.list.AddReadObject(valueLabel.release());
    return true;
}

bool ReadSymbol(const RecordContext& context)
{
    auto symbol = std::make_unique<CElem>(context.source, context.document);
    // AddSymbol refuses the damaged record, so this size is never applied; the call is made to
    // dispose of the symbol and its labels, and the part lookup is skipped.
    if (context.source.RecordDamaged())
        return AddSymbol(context, std::move(symbol), CElem::kMissingPartSize);
    const KPartDescription* part = symbol->GetPartDescription();
    // Sizes are remembered per part for one run: 500 symbols of one part call GetSize once.
    auto size = context.partSizes.constFind(part);
    if (size == context.partSizes.constEnd())
        size = context.partSizes.insert(part, symbol->GetSize());
    return AddSymbol(context, std::move(symbol), *size);
}

// The kinds the editor draws itself; their size comes from their own fields.
template <class Kind>
bool ReadBuiltInSymbol(const RecordContext& context)
{
    return AddSymbol(context, std::make_unique<Kind>(context.source, context.document), std::nullopt);
}

bool ReadFreeText(const RecordContext& context)
{
    return AddWhole(context,
                    std::unique_ptr<CDrawObj>(KFreeText::FromTokens(context.source, context.is40, context.document)));
}

bool ReadWire(const RecordContext& context)
{
    auto wire = std::make_unique<CSpoj>();
    // A wire reports failure itself; AddWhole still checks the source for damage.
    if (!wire->ReadFromTokens(context.source))
        return false;
    return AddWhole(context, std::move(wire));
}

bool ReadPicture(const RecordContext& context)
{
    return AddWhole(context, std::unique_ptr<CDrawObj>(KImage::FromTokens(context.source, context.document)));
}

bool ReadJunction(const RecordContext& context)
{
    return AddWhole(context, std::unique_ptr<CDrawObj>(KJunction::FromTokens(context.source)));
}

// The tags are names of the file format, do not change them.
constexpr RecordKind kRecordKinds[] = {
    {"<elem>", ReadSymbol},
    {"<text>", ReadFreeText},
    {"<trafo>", ReadBuiltInSymbol<KTrafo>},
    {"<gate>", ReadBuiltInSymbol<KHradlo>},
    {"<ic>", ReadBuiltInSymbol<KIObvod>},
    {"<rect>", ReadBoxShape<kShapeRectangle>},
    {"<ellipse>", ReadBoxShape<kShapeEllipse>},
    {"<roundrect>", ReadBoxShape<kShapeRoundRect>},
    {"<chord>", ReadBoxShape<kShapeChord>},
    {"<pie>", ReadBoxShape<kShapePie>},
    {"<arc>", ReadBoxShape<kShapeArc>},
    {"<line>", ReadBoxShape<kShapeLine>},
    {"<polygon>", ReadPolyShape<kShapePolygon>},
    {"<polyline>", ReadPolyShape<kShapePolyline>},
    {"<polybezier>", ReadPolyShape<kShapeBezier>},
    {"<image>", ReadPicture},
    {"<junction>", ReadJunction},
    {"<wire>", ReadWire},
};

QString Shortened(const QString& line)
{
    // A line of 200 characters stays as it is; one of 201 becomes its first 200 and three dots.
    return line.size() <= kLoggedLineLength ? line : line.left(kLoggedLineLength) + QStringLiteral("...");
}

} // namespace

std::span<const RecordKind> RecordKinds()
{
    return kRecordKinds;
}

RecordReader FindRecordReader(const QString& line)
{
    // Built once, on the first call. The whole line must equal the tag, so a tag with a trailing
    // space finds nothing.
    static const QHash<QString, RecordReader> readers = [] {
        QHash<QString, RecordReader> byTag;
        for (const RecordKind& row : kRecordKinds)
            byTag.insert(QString::fromLatin1(row.tag), row.read);
        return byTag;
    }();
    return readers.value(line, nullptr);
}

// Returns the number of failed records plus the number of runs of unknown lines. Two unknown
// lines, a good wire and another unknown line give 2. The document must not be null, as its
// version is read without a check.
int ReadObjectRecords(IStringDocRead& reader, CSoucastky& list, CDrawDoc* pDoc)
{
    // Declared outside the branch because source may point into it until the loop ends.
    std::optional<RecordSource> own;
    auto* source = dynamic_cast<RecordSource*>(&reader);
    if (!source)
        source = &own.emplace(reader);
    QHash<const KPartDescription*, Size> partSizes;
    const RecordContext context{list, *source, pDoc, pDoc->GetFileVersion() == 4.0, partSizes};
    int unread = 0;
    qint64 unknownLines = 0;
    bool inUnknownRun = false;
    QString line;
    while (source->ReadLine(line)) {
        // Empty lines leave inUnknownRun alone, so unknown lines separated only by blanks count as
        // one run.
        if (line.isEmpty())
            continue;
        const RecordReader read = FindRecordReader(line);
        if (!read) {
            if (!inUnknownRun)
                ++unread;
            inUnknownRun = true;
            // Counting goes on past the logging limit, because the summary after the loop reports
            // the total.
            if (++unknownLines <= kLoggedUnknownLines)
                NV_LOG(KLogger::kError, QLatin1String(CSoucastky::kSpareTokenPrefix) + Shortened(line));
            continue;
        }
        inUnknownRun = false;
        // Taken before the reader moves the source on, so the warning names the tag's line.
        const qint64 tagLine = source->LineNumber();
        source->BeginRecord();
        // Nothing is skipped after a failure: the loop resumes wherever the reader left the
        // source.
        if (!read(context)) {
            ++unread;
            NV_LOG(KLogger::kWarning, QStringLiteral("record %1 of line %2 could not be read, dropped")
                                          .arg(line)
                                          .arg(tagLine));
        }
    }
    if (unknownLines > kLoggedUnknownLines)
        NV_LOG(KLogger::kError, QStringLiteral("%1 unknown lines in all, the first %2 logged")
                                    .arg(unknownLines)
                                    .arg(kLoggedUnknownLines));
    return unread;
}
