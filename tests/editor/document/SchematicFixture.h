#pragma once

#include "common/KGEAncestor.h"
#include "common/KPartDescription.h"
#include "common/ObjProps.h"
#include "common/StringStorage.h"
#include "editor/document/CElem.h"
#include "editor/document/CText.h"
#include "editor/document/drawdoc.h"

#include <gtest/gtest.h>

#include <QString>

#include <initializer_list>

// Small schematics for the tests of reports and nets: parts in the document's repository and symbols of
// them with their labels in the document's list.

// A part named name ("Folder\\file.npd") with a small body and an outlet at each point (relative to the
// part's centre, in outlet order); returns its GUID.
inline QString AddTestPart(CDrawDoc& doc, const QString& name, std::initializer_list<Point> outlets = {})
{
    KPartDescription part(name, QString(), QStringLiteral("R"), QString(), QString());
    const ObjProps props;
    part.AddGE(KGEAncestor::kRectangle, props, {{{-20, -10}, {20, 10}, {}, {}}});
    for (const Point outlet : outlets)
        part.AddGE(KGEAncestor::kOutlet, props, {{outlet, Point(outlet.x / 2, outlet.y / 2), {}, {}}});
    KStringStringRead reader(QStringLiteral("<npd>\n") + part.WriteToString(false) +
                             QStringLiteral("</npd>\n</repository>\n"));
    EXPECT_TRUE(doc.GetRepository().Read(reader, true));
    return part.GetLastGuid();
}

// The symbol of the part centred on the point with its type and value labels, added to the upper layer
// as the document inserts one.
inline CElem* AddTestSymbol(CDrawDoc& doc, const QString& guid, Point centre, const QString& type,
                            const QString& value = QString())
{
    auto* symbol = new CElem(Rect(centre.x, centre.y, centre.x, centre.y), guid);
    auto* typeLabel = new CText(Rect(centre.x + 45, centre.y - 20, centre.x + 45, centre.y - 20), type,
                                kTextKindTypeLabel, 0, nullptr, 0);
    auto* valueLabel = new CText(Rect(centre.x + 45, centre.y + 20, centre.x + 45, centre.y + 20), value,
                                 kTextKindValueLabel, 0, nullptr, 0);
    symbol->SetTypeLabel(typeLabel);
    symbol->SetValueLabel(valueLabel);
    doc.Add(symbol, CDrawDoc::kUpperLayer);
    doc.Add(typeLabel, CDrawDoc::kUpperLayer);
    doc.Add(valueLabel, CDrawDoc::kUpperLayer);
    symbol->RecalcBounds();
    return symbol;
}
