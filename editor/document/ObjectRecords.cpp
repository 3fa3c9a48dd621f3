#include "editor/document/ObjectRecords.h"

#include "editor/document/CElem.h"
#include "editor/document/CText.h"
#include "editor/document/KFreeText.h"
#include "editor/document/Soucastky.h"
#include "editor/document/drawpoly.h"
#include "editor/document/drawrect.h"

#include <QHash>

namespace {

template <int kShape>
void ReadBoxShape(const RecordContext& context)
{
    context.list.AddReadObject(new CDrawRect(context.reader, kShape, context.is40));
}

template <int kShape>
void ReadPolyShape(const RecordContext& context)
{
    context.list.AddReadObject(new CDrawPoly(context.reader, kShape));
}

// The symbol's box first, then the symbol and its two labels, which follow it in the list.
void ReadSymbol(const RecordContext& context)
{
    auto* symbol = new CElem(context.reader, context.document);
    symbol->RecalcBounds();
    context.list.AddReadObject(symbol);
    context.list.AddReadObject(symbol->GetTypeLabel());
    context.list.AddReadObject(symbol->GetValueLabel());
}

void ReadFreeText(const RecordContext& context)
{
    context.list.AddReadObject(KFreeText::FromTokens(context.reader, context.is40, context.document));
}

// The tags are names of the file format, do not change them.
constexpr RecordKind kRecordKinds[] = {
    {"<elem>", ReadSymbol},
    {"<text>", ReadFreeText},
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
};

} // namespace

std::span<const RecordKind> RecordKinds()
{
    return kRecordKinds;
}

RecordReader FindRecordReader(const QString& line)
{
    static const QHash<QString, RecordReader> readers = [] {
        QHash<QString, RecordReader> byTag;
        for (const RecordKind& row : kRecordKinds)
            byTag.insert(QString::fromLatin1(row.tag), row.read);
        return byTag;
    }();
    return readers.value(line, nullptr);
}
