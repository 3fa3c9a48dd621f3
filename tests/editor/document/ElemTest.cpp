/*
 * Checks how a symbol placed on a drawing behaves: where turns and mirrors put its outlets, how it
 * is drawn, saved, read back, flipped and edited, and what happens when its part is absent.
 * Typically a test puts a part into a document's repository, then inserts a symbol that refers to
 * it by GUID, together with a type label and a value label. Part before symbol is the needed
 * order, because the symbol's size comes from the part. Results are then read from the symbol,
 * from a bitmap, from recorded drawing calls or from the record text.
 */
#include "editor/document/CElem.h"

#include "common/KPartDescription.h"
#include "common/StringStorage.h"
#include "editor/document/CText.h"
#include "editor/document/SymbolDialogSeam.h"
#include "editor/document/drawdoc.h"
#include "platform/gdi/PainterDc.h"
#include "platform/gdi/RecordingDc.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <utility>
#include <vector>

namespace {

// Expected values further down are written out as absolute sheet coordinates based on this centre,
// such as 960,600 for the left outlet at -40,0. Moving it means recalculating the placement table,
// the record text and the label anchors.
constexpr Point kCentre{1000, 600};
// The outlets' connection points relative to the part's centre: left, right, top.
constexpr std::array<Point, 3> kOutlets{{{-40, 0}, {40, 0}, {0, -30}}};

// Puts a part with a body and three outlets into the document's repository; returns its GUID.
QString AddTestPart(CDrawDoc& doc, const QString& name = QStringLiteral("Passive\\Resistors\\resistor.npd"))
{
    // This local part is just a source of text: it is written out and read into the repository,
    // and the symbol later finds that copy by the GUID returned at the end.
    KPartDescription part(name, QStringLiteral("memo"), QStringLiteral("R"), QStringLiteral("10k"), QString());
    const ObjProps props;
    part.AddGE(KGEAncestor::kRectangle, props, {{{-20, -10}, {20, 10}, {}, {}}});
    for (const Point outlet : kOutlets) {
        // The inner end lies halfway to the centre: the left outlet at -40,0 gets -20,0, on the
        // edge of the body, and the top one at 0,-30 gets 0,-15.
        const Point inner(outlet.x / 2, outlet.y / 2);
        part.AddGE(KGEAncestor::kOutlet, props, {{outlet, inner, {}, {}}});
    }
    KStringStringRead reader(QStringLiteral("<npd>\n") + part.WriteToString(false) +
                             QStringLiteral("</npd>\n</repository>\n"));
    // A non-fatal check, since the fatal ASSERT macros of GoogleTest cannot be used in a function
    // that returns a value.
    EXPECT_TRUE(doc.GetRepository().Read(reader, true));
    return part.GetLastGuid();
}

// A symbol with its two labels in the document's list, as the document inserts one.
CElem* InsertSymbol(CDrawDoc& doc, const QString& guid, Point centre = kCentre)
{
    // The box starts with no extent, as a bare centre point. RecalcBounds at the end gives it its
    // size, once the document and the labels are attached.
    auto* symbol = new CElem(Rect(centre.x, centre.y, centre.x, centre.y), guid);
    symbol->m_pDocument = &doc;
    // The labels sit 45 to the right of the centre and 20 above or below it. With the default
    // centre the anchors are 1045,580 and 1045,620, which the record and dialog tests expect.
    auto* type = new CText(Rect(centre.x + 45, centre.y - 20, centre.x + 45, centre.y - 20), QStringLiteral("R7"),
                           kTextKindTypeLabel, 0, nullptr, 0);
    auto* value = new CText(Rect(centre.x + 45, centre.y + 20, centre.x + 45, centre.y + 20), QStringLiteral("10k"),
                            kTextKindValueLabel, 0, nullptr, 0);
    type->SetAlignment(CText::kAlignLeft);
    value->SetAlignment(CText::kAlignLeft);
    symbol->SetTypeLabel(type);
    symbol->SetValueLabel(value);
    // The labels are entries in the list as well as being linked to the symbol. The order symbol,
    // type label, value label is the one the round trip test steps through in threes.
    doc.GetObjects().AddReadObject(symbol);
    doc.GetObjects().AddReadObject(type);
    doc.GetObjects().AddReadObject(value);
    symbol->RecalcBounds();
    return symbol;
}

std::vector<Point> OutletPoints(const CElem& symbol)
{
    std::vector<Point> points;
    EXPECT_TRUE(symbol.GetOutletPoints(&points));
    return points;
}

// The flips leave the turn count alone and set a mirror that acts on the part before the turn,
// although they are called after SetTurns. With one turn and a left-right mirror, the left outlet
// goes from -40,0 to 40,0 and then to 28,-28, so it lands on 1028,572. The axes run through the
// symbol's own centre, so it stays in place.
void SetPlacement(CElem& symbol, int turns, bool mirrorTopBottom, bool mirrorLeftRight)
{
    symbol.SetTurns(turns);
    if (mirrorTopBottom)
        symbol.FlipAboutHorizontalAxis(symbol.GetCenter().y);
    if (mirrorLeftRight)
        symbol.FlipAboutVerticalAxis(symbol.GetCenter().x);
}

struct PlacementRow {
    // Counted in steps of 45 degrees, so 2 is a quarter turn and 8 would be a full one.
    int turns;
    bool mirrorTopBottom;
    bool mirrorLeftRight;
    std::array<Point, 3> outlets;  // left, right, top outlet on the sheet
};

// Mirrored first, then turned counter-clockwise on the sheet; the diagonals round 28.28 to 28.
const PlacementRow kPlacements[] = {
    {0, false, false, {{{960, 600}, {1040, 600}, {1000, 570}}}},
    {0, false, true, {{{1040, 600}, {960, 600}, {1000, 570}}}},
    {0, true, false, {{{960, 600}, {1040, 600}, {1000, 630}}}},
    {0, true, true, {{{1040, 600}, {960, 600}, {1000, 630}}}},
    {1, false, false, {{{972, 628}, {1028, 572}, {979, 579}}}},
    {1, false, true, {{{1028, 572}, {972, 628}, {979, 579}}}},
    {1, true, false, {{{972, 628}, {1028, 572}, {1021, 621}}}},
    {1, true, true, {{{1028, 572}, {972, 628}, {1021, 621}}}},
    {2, false, false, {{{1000, 640}, {1000, 560}, {970, 600}}}},
    {2, false, true, {{{1000, 560}, {1000, 640}, {970, 600}}}},
    {2, true, false, {{{1000, 640}, {1000, 560}, {1030, 600}}}},
    {2, true, true, {{{1000, 560}, {1000, 640}, {1030, 600}}}},
    {3, false, false, {{{1028, 628}, {972, 572}, {979, 621}}}},
    {3, false, true, {{{972, 572}, {1028, 628}, {979, 621}}}},
    {3, true, false, {{{1028, 628}, {972, 572}, {1021, 579}}}},
    {3, true, true, {{{972, 572}, {1028, 628}, {1021, 579}}}},
    {4, false, false, {{{1040, 600}, {960, 600}, {1000, 630}}}},
    {4, false, true, {{{960, 600}, {1040, 600}, {1000, 630}}}},
    {4, true, false, {{{1040, 600}, {960, 600}, {1000, 570}}}},
    {4, true, true, {{{960, 600}, {1040, 600}, {1000, 570}}}},
    {5, false, false, {{{1028, 572}, {972, 628}, {1021, 621}}}},
    {5, false, true, {{{972, 628}, {1028, 572}, {1021, 621}}}},
    {5, true, false, {{{1028, 572}, {972, 628}, {979, 579}}}},
    {5, true, true, {{{972, 628}, {1028, 572}, {979, 579}}}},
    {6, false, false, {{{1000, 560}, {1000, 640}, {1030, 600}}}},
    {6, false, true, {{{1000, 640}, {1000, 560}, {1030, 600}}}},
    {6, true, false, {{{1000, 560}, {1000, 640}, {970, 600}}}},
    {6, true, true, {{{1000, 640}, {1000, 560}, {970, 600}}}},
    {7, false, false, {{{972, 572}, {1028, 628}, {1021, 579}}}},
    {7, false, true, {{{1028, 628}, {972, 572}, {1021, 579}}}},
    {7, true, false, {{{972, 572}, {1028, 628}, {979, 621}}}},
    {7, true, true, {{{1028, 628}, {972, 572}, {979, 621}}}},
};

std::string Describe(const PlacementRow& row)
{
    return "turns " + std::to_string(row.turns) + (row.mirrorTopBottom ? " top-bottom" : "") +
           (row.mirrorLeftRight ? " left-right" : "");
}

TEST(ElemTest, OutletPointsAtEveryTurnAndMirror)
{
    for (const PlacementRow& row : kPlacements) {
        SCOPED_TRACE(Describe(row));
        // A new document for each row, because turns and mirrors stay on a symbol and a second
        // flip would undo the first.
        CDrawDoc doc;
        CElem* symbol = InsertSymbol(doc, AddTestPart(doc));
        SetPlacement(*symbol, row.turns, row.mirrorTopBottom, row.mirrorLeftRight);
        // The table holds absolute points, so they mean something only while the centre has not
        // moved.
        ASSERT_EQ(symbol->GetCenter(), kCentre);
        EXPECT_EQ(OutletPoints(*symbol), std::vector<Point>(row.outlets.begin(), row.outlets.end()));
    }
}

TEST(ElemTest, DrawnOutletsLieOnTheirPoints)
{
    for (const PlacementRow& row : kPlacements) {
        SCOPED_TRACE(Describe(row));
        CDrawDoc doc;
        CElem* symbol = InsertSymbol(doc, AddTestPart(doc));
        SetPlacement(*symbol, row.turns, row.mirrorTopBottom, row.mirrorLeftRight);
        // One unit a pixel, the symbol in the middle of the bitmap.
        const auto dc = PainterDc::CreateMemory(Size(200, 200));
        ASSERT_NE(dc, nullptr);
        // The origin becomes 900,500, which puts the centre on pixel 100,100. The outlet at
        // 960,600 is then looked up at pixel 60,100, and the farthest outlets, 40 units out, stay
        // well inside the bitmap.
        dc->SetWindowOrigin(Point(kCentre.x - 100, kCentre.y - 100));
        symbol->Render(dc.get(), false);
        const QImage& image = *dc->Pixels();
        for (const Point outlet : row.outlets) {
            const Point pixel = dc->ToDevice(outlet);
            // QImage::pixel returns alpha in the top byte. The mask drops it, so the comparison
            // with white looks at colour alone.
            EXPECT_NE(image.pixel(pixel.x, pixel.y) & 0xFFFFFF, 0xFFFFFFu) << outlet.x << "," << outlet.y;
        }
    }
}

TEST(ElemTest, TurnsOnlyTwoAndSixExchangeTheBox)
{
    CDrawDoc doc;
    CElem* symbol = InsertSymbol(doc, AddTestPart(doc));
    // GetSize gives half extents: the box reaches this far from the centre on both sides. It is
    // taken before any turn, as the baseline for the loop.
    const Size half = symbol->GetSize();
    ASSERT_EQ(symbol->GetPosition(),
              Rect(kCentre.x - half.cx, kCentre.y - half.cy, kCentre.x + half.cx, kCentre.y + half.cy));
    // SetTurns sets an absolute count and does not add to the last one, so a single symbol serves
    // the whole loop. The range goes past a full turn in both directions.
    for (int turns = -9; turns <= 17; ++turns) {
        SCOPED_TRACE(turns);
        symbol->SetTurns(turns);
        // The remainder keeps the sign of the dividend in C++, so 8 is added before the second
        // one: -9 gives -1, then 7, while 17 gives 1.
        const int folded = ((turns % 8) + 8) % 8;
        EXPECT_EQ(symbol->GetTurns(), folded);
        // At the diagonal turns 1, 3, 5 and 7 the box keeps its unturned extents, although the
        // drawing inside it is rotated.
        const bool exchanged = folded == 2 || folded == 6;
        const Size extent = exchanged ? Size(half.cy, half.cx) : half;
        EXPECT_EQ(symbol->GetPosition(), Rect(kCentre.x - extent.cx, kCentre.y - extent.cy, kCentre.x + extent.cx,
                                              kCentre.y + extent.cy));
    }
}

// The lines of every object's record, in list order.
QString Records(const CDrawDoc& doc)
{
    return doc.GetObjects().WriteObjectsToString();
}

TEST(ElemTest, ElemRecordRoundTripsWithBothLabels)
{
    CDrawDoc source;
    const QString guid = AddTestPart(source);
    CElem* first = InsertSymbol(source, guid);
    first->SetTurns(3);
    // The axis passes through the centre, so the symbol gets its mirror without moving and its
    // labels keep their anchors.
    first->FlipAboutVerticalAxis(kCentre.x);
    first->SetLineColor(Rgb(200, 0, 10));
    first->GetValueLabel()->SetVisible(false);
    first->RecalcExtent();
    CElem* second = InsertSymbol(source, guid, Point(2001, 1203));
    second->GetTypeLabel()->SetText(QStringLiteral("R8"));
    // Only a 3.0 drawing showed the top-bottom mirror before: a 4.0 symbol carries it through too.
    second->FlipAboutHorizontalAxis(1203);
    ASSERT_TRUE(second->IsMirroredV());

    const QString text = source.GetObjects().WriteToString();
    const QString records = Records(source);
    // After the GUID come the centre, the top-bottom mirror, the left-right mirror, the turns and
    // the colour. The colour has red in the lowest byte: 200 + 10 * 65536 = 655560. Then each
    // label follows with its text, anchor and visibility. The next <elem> comes straight after the
    // value label, so labels have no records of their own.
    EXPECT_TRUE(records.startsWith(QStringLiteral("<elem>\n") + guid + QStringLiteral("\n1000\n600\n0\n1\n3\n655560") +
                                   QStringLiteral("\nR7\n1045\n580\n1\n10k\n1045\n620\n0\n<elem>\n")))
        << records.toStdString();

    CDrawDoc target;
    // No part was added to the target document, so the part description found below must have come
    // in with this text.
    ASSERT_TRUE(target.GetObjects().ReadFromString(text));
    const CSoucastky& objects = target.GetObjects();
    // Fatal on a mismatch, because the loop reads two entries beyond each symbol without checking
    // the size again.
    ASSERT_EQ(objects.size(), 6u);
    for (size_t i = 0; i < objects.size(); i += 3) {
        SCOPED_TRACE(i);
        auto* symbol = dynamic_cast<CElem*>(objects[i]);
        ASSERT_NE(symbol, nullptr);
        // Compares pointers: the label linked to the symbol must be the same object as the list
        // entry, not a second copy with equal text.
        EXPECT_EQ(symbol->GetTypeLabel(), objects[i + 1]);
        EXPECT_EQ(symbol->GetValueLabel(), objects[i + 2]);
        EXPECT_EQ(symbol->GetTypeLabel()->GetTextKind(), kTextKindTypeLabel);
        EXPECT_EQ(symbol->GetValueLabel()->GetTextKind(), kTextKindValueLabel);
        const auto* original = static_cast<CElem*>(source.GetObjects()[i]);
        EXPECT_EQ(symbol->GetPosition(), original->GetPosition());
        EXPECT_EQ(symbol->GetTurns(), original->GetTurns());
        EXPECT_EQ(symbol->IsMirroredH(), original->IsMirroredH());
        EXPECT_EQ(symbol->IsMirroredV(), original->IsMirroredV());
        EXPECT_EQ(symbol->m_props.m_penColor, original->m_props.m_penColor);
        EXPECT_EQ(symbol->GetPartGuid(), guid);
        EXPECT_NE(symbol->GetPartDescription(), nullptr);
        for (int label = 1; label <= 2; ++label) {
            const auto* read = static_cast<CText*>(objects[i + size_t(label)]);
            const auto* was = static_cast<CText*>(source.GetObjects()[i + size_t(label)]);
            EXPECT_EQ(read->GetText(), was->GetText());
            EXPECT_EQ(read->IsVisible(), was->IsVisible());
            EXPECT_EQ(read->GetPosition(), was->GetPosition());
        }
    }
    // Writing the target again must give identical lines, which also covers record fields that
    // have no check of their own above.
    EXPECT_EQ(Records(target), records);
}

TEST(ElemTest, Version30SymbolsReadBlack)
{
    CDrawDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(testsupport::FixturePath(QStringLiteral("drawings/symbols30.sxe"))));
    std::vector<CElem*> symbols;
    for (CDrawObj* object : doc.GetObjects()) {
        if (auto* symbol = dynamic_cast<CElem*>(object))
            symbols.push_back(symbol);
    }
    // Has to stop the test on failure, since symbols[0] and symbols[1] are indexed below.
    ASSERT_EQ(symbols.size(), 2u);
    const CSoucastky& objects = doc.GetObjects();
    for (CElem* symbol : symbols) {
        EXPECT_EQ(symbol->m_props.m_penColor, 0u);
        ASSERT_NE(symbol->GetPartDescription(), nullptr);
        // Labels are expected directly behind their symbol in a drawing read from a file too, as
        // InsertSymbol places them.
        const qsizetype at = objects.IndexOf(symbol);
        EXPECT_EQ(objects[size_t(at + 1)], symbol->GetTypeLabel());
        EXPECT_EQ(objects[size_t(at + 2)], symbol->GetValueLabel());
    }
    EXPECT_EQ(symbols[0]->GetTurns(), 2);
    EXPECT_EQ(symbols[0]->IsMirroredH(), 1);
    EXPECT_EQ(symbols[0]->GetTypeLabel()->GetText(), QStringLiteral("R1"));
    EXPECT_EQ(symbols[0]->GetValueLabel()->GetAnchor(), Point(1125, 620));
    EXPECT_EQ(symbols[1]->IsMirroredV(), 1);
    EXPECT_EQ(symbols[1]->GetValueLabel()->GetText(), QStringLiteral("4k7"));
    EXPECT_FALSE(symbols[1]->GetValueLabel()->IsVisible());

    // Saved again, every symbol writes its colour line.
    KStringStringWrite writer;
    symbols[1]->WriteToString(writer);
    // The four numbers after the centre are the top-bottom mirror, which is 1 here, the left-right
    // mirror, the turns and the colour, where 0 is black.
    EXPECT_TRUE(writer.GetString().startsWith(
        QStringLiteral("<elem>\n{7C9E6679-7425-40DE-944B-E07FC1F90AE7}\n2000\n600\n1\n0\n0\n0\nR2\n")));
}

TEST(ElemTest, FlippingTwiceRestores)
{
    struct Row {
        const char* name;
        bool vertical;  // about a vertical axis, else a horizontal one
        int axis;
    };
    // Both axes lie away from the centre, so a flip moves the symbol as well as mirroring it.
    for (const Row& row : {Row{"vertical axis", true, 1300}, Row{"horizontal axis", false, 351}}) {
        SCOPED_TRACE(row.name);
        CDrawDoc doc;
        CElem* symbol = InsertSymbol(doc, AddTestPart(doc));
        symbol->SetTurns(1);
        const Rect box = symbol->GetPosition();
        const Rect type = symbol->GetTypeLabel()->GetPosition();
        const Rect value = symbol->GetValueLabel()->GetPosition();
        const auto flip = [&] {
            if (row.vertical)
                symbol->FlipAboutVerticalAxis(row.axis);
            else
                symbol->FlipAboutHorizontalAxis(row.axis);
        };
        flip();
        // A centre at distance d from the axis lands at distance d on the other side, a shift of
        // 2d: 2 * (1300 - 1000) = 600 to the right, or 2 * (351 - 600) = -498, which is upwards.
        const int d = row.vertical ? 2 * (row.axis - kCentre.x) : 2 * (row.axis - kCentre.y);
        const int dx = row.vertical ? d : 0;
        const int dy = row.vertical ? 0 : d;
        EXPECT_EQ(symbol->GetPosition(), box.Translated(dx, dy));
        // Labels are carried along by the symbol's shift and are not reflected themselves. The
        // type label's anchor goes from 1045 to 1645, still 45 to the right of the centre, where a
        // reflection would put it at 1555.
        EXPECT_EQ(symbol->GetTypeLabel()->GetPosition(), type.Translated(dx, dy));
        EXPECT_EQ(symbol->GetValueLabel()->GetPosition(), value.Translated(dx, dy));
        EXPECT_EQ(symbol->IsMirroredH(), row.vertical ? 1 : 0);
        EXPECT_EQ(symbol->IsMirroredV(), row.vertical ? 0 : 1);
        // A flip does not alter the turn count, even for a symbol standing at a diagonal.
        EXPECT_EQ(symbol->GetTurns(), 1);
        flip();
        EXPECT_EQ(symbol->GetPosition(), box);
        EXPECT_EQ(symbol->GetTypeLabel()->GetPosition(), type);
        EXPECT_EQ(symbol->GetValueLabel()->GetPosition(), value);
        EXPECT_EQ(symbol->IsMirroredH(), 0);
        EXPECT_EQ(symbol->IsMirroredV(), 0);
    }
}

TEST(ElemTest, MissingPartDrawsItsNoticeWithTheGuid)
{
    // Capturing starts before the symbol exists, so messages from inserting, measuring and drawing
    // it would all be caught.
    testsupport::ScopedLogCapture log;
    CDrawDoc doc;
    const QString guid = QStringLiteral("{11111111-2222-3333-4444-555555555555}");
    CElem* symbol = InsertSymbol(doc, guid);
    EXPECT_EQ(symbol->GetSize(), CElem::kMissingPartSize);
    // The placeholder size is a half extent as well, 100 to each side of the centre.
    EXPECT_EQ(symbol->GetPosition(), Rect(900, 500, 1100, 700));

    RecordingDc dc;
    symbol->Render(&dc, false);
    // The notice is the whole drawing: one text call filling the symbol's box, with no outline or
    // outlets.
    ASSERT_EQ(dc.Calls().size(), 1u);
    EXPECT_EQ(dc.Calls()[0].call, DcCall::TextBox);
    EXPECT_EQ(dc.Calls()[0].text, QStringLiteral("missing npd with id ") + guid);
    EXPECT_EQ(dc.Calls()[0].box, symbol->GetPosition());
    EXPECT_EQ(dc.Calls()[0].flags, uint32_t(TextBox::NoClip | TextBox::ExpandTabs));

    std::vector<Point> points;
    EXPECT_FALSE(symbol->GetOutletPoints(&points));
    EXPECT_TRUE(points.empty());
    EXPECT_TRUE(symbol->GetPartTitle().isEmpty());
    EXPECT_TRUE(symbol->GetPartFolder().isEmpty());
    EXPECT_TRUE(symbol->GetShortName().isEmpty());
    testsupport::ScopedSeamAnswer answer(seam::symbolDialog, [](SymbolDialogRequest&) { return true; });
    symbol->OnEditProperties();
    EXPECT_TRUE(answer.Calls().empty());
    // Painted over and over, it does not fill the log.
    EXPECT_TRUE(log.Entries().empty());
}

TEST(ElemTest, SymbolDialogEditsTheLabels)
{
    for (const bool ok : {true, false}) {
        SCOPED_TRACE(ok);
        CDrawDoc doc;
        const QString guid = AddTestPart(doc);
        CElem* symbol = InsertSymbol(doc, guid);
        // Cleared after the setup, so that IsModified below reflects just what the dialog did.
        doc.SetModifiedFlag(false);
        CText* type = symbol->GetTypeLabel();
        CText* value = symbol->GetValueLabel();
        const Rect typeBox = type->GetPosition();
        // The edits are made in both runs and only the return value differs. With false, the
        // symbol has to ignore a request that was already changed.
        testsupport::ScopedSeamAnswer answer(seam::symbolDialog, [ok](SymbolDialogRequest& request) {
            request.typeText = QStringLiteral("R99");
            request.typeOffset = Point(-60, 35);
            request.typeVisible = false;
            request.valueText = QStringLiteral("4k7");
            request.valueOffset = Point(60, -35);
            return ok;
        });
        symbol->OnEditProperties();
        ASSERT_EQ(answer.Calls().size(), 1u);
        // The recorded request holds what the symbol asked with, before the callback changed it,
        // which is why R7 is expected here and not R99.
        const SymbolDialogRequest& asked = answer.Request(0);
        EXPECT_EQ(asked.typeText, QStringLiteral("R7"));
        EXPECT_EQ(asked.valueText, QStringLiteral("10k"));
        // The dialog works with offsets from the symbol's centre: 1045 - 1000 = 45 and 580 - 600 =
        // -20.
        EXPECT_EQ(asked.typeOffset, Point(45, -20));
        EXPECT_EQ(asked.valueOffset, Point(45, 20));
        EXPECT_TRUE(asked.typeVisible);
        EXPECT_TRUE(asked.valueVisible);
        EXPECT_EQ(asked.name, QStringLiteral("Passive\\Resistors\\resistor.npd"));
        // The Save button gets a copy of the part, never the document's own.
        ASSERT_NE(asked.part, nullptr);
        // The cast brings both sides to the same base type, so the comparison is between addresses
        // of the same kind.
        EXPECT_NE(asked.part, static_cast<ISupportedType*>(symbol->GetPartDescription()));
        if (ok) {
            EXPECT_EQ(type->GetText(), QStringLiteral("R99"));
            EXPECT_FALSE(type->IsVisible());
            // The new offset is added back to the centre: 1000 - 60 = 940 and 600 + 35 = 635.
            EXPECT_EQ(type->GetAnchor(), Point(940, 635));
            EXPECT_EQ(value->GetText(), QStringLiteral("4k7"));
            // The callback left valueVisible alone, so the value label stays shown while the type
            // label is hidden.
            EXPECT_TRUE(value->IsVisible());
            EXPECT_EQ(value->GetAnchor(), Point(1060, 565));
            EXPECT_GT(value->GetPosition().Width(), 0);
            EXPECT_TRUE(doc.IsModified());
        } else {
            EXPECT_EQ(type->GetText(), QStringLiteral("R7"));
            EXPECT_EQ(type->GetPosition(), typeBox);
            EXPECT_FALSE(doc.IsModified());
        }
    }
}

TEST(ElemTest, PartFolderIsTheNameUpToItsLastBackslash)
{
    struct Row {
        QString name;
        QString folder;
    };
    // The name is cut at its last backslash only if something stands before it. With no backslash,
    // or with a single one at the very start, the whole name comes back instead of an empty
    // folder.
    const Row rows[] = {
        {QStringLiteral("Electro\\Relays\\relay.npd"), QStringLiteral("Electro\\Relays")},
        {QStringLiteral("relay.npd"), QStringLiteral("relay.npd")},
        {QStringLiteral("\\relay.npd"), QStringLiteral("\\relay.npd")},
        {QStringLiteral("\\Electro\\relay.npd"), QStringLiteral("\\Electro")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name.toStdString());
        CDrawDoc doc;
        CElem* symbol = InsertSymbol(doc, AddTestPart(doc, row.name));
        EXPECT_EQ(symbol->GetPartFolder(), row.folder);
        EXPECT_EQ(symbol->GetShortName(), row.name);
        EXPECT_EQ(symbol->GetPartName(), row.name);
    }
}

TEST(ElemTest, TransformedDrawingFollowsTheSymbol)
{
    CDrawDoc doc;
    CElem* symbol = InsertSymbol(doc, AddTestPart(doc));
    symbol->SetTurns(2);
    RecordingDc dc;
    // A rectangle is drawn as four separate lines, starting along its top edge. The top right
    // corner at 20,-10 from the centre goes to -10,-20, which is 990,580, and the last line
    // returns to the first corner at 990,620.
    symbol->TransformedRectangle(&dc, kCentre.x - 20, kCentre.y - 10, kCentre.x + 20, kCentre.y + 10);
    ASSERT_EQ(dc.Calls().size(), 4u);
    // Turned a quarter counter-clockwise: the top-left corner goes to the bottom left.
    EXPECT_EQ(dc.Calls()[0].points, (std::vector<Point>{{990, 620}, {990, 580}}));
    EXPECT_EQ(dc.Calls()[3].points, (std::vector<Point>{{1010, 620}, {990, 620}}));

    // A mirror reverses the direction of an arc.
    for (const bool mirrored : {false, true}) {
        SCOPED_TRACE(mirrored);
        if (mirrored)
            symbol->FlipAboutHorizontalAxis(kCentre.y);
        // Recorded calls accumulate, and the checks look at entry 0. The symbol itself is not
        // reset: the second pass adds the mirror to the same quarter turn.
        dc.Clear();
        const Point a(kCentre.x + 10, kCentre.y);
        const Point b(kCentre.x, kCentre.y - 10);
        symbol->TransformedArc(&dc, kCentre, Size(10, 10), a, b);
        ASSERT_EQ(dc.Calls().size(), 1u);
        const Point ta = symbol->TransformPoint(a);
        const Point tb = symbol->TransformPoint(b);
        // Unmirrored, the transformed ends are passed on swapped: 990,600 and then 1000,590. With
        // the mirror they keep the caller's order: 1000,590 and then 1010,600.
        const std::vector<Point> expected = mirrored ? std::vector<Point>{ta, tb} : std::vector<Point>{tb, ta};
        EXPECT_EQ(dc.Calls()[0].points, expected);
        // The size passed in is a radius in each direction, so 10 gives a box 20 wide and 20 high
        // around the centre.
        EXPECT_EQ(dc.Calls()[0].box, Rect(990, 590, 1010, 610));
    }
}

} // namespace
