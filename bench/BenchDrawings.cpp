/*
 * Builds drawings on demand and puts views on them. A static map holds the documents, so callers
 * asking for the same count share one document and see each other's changes to it. ShowCentred
 * attaches a view to such a document and leaves it laid out and scrolled into place.
 */
#include "bench/BenchDrawings.h"

#include "bench/DrawingGenerator.h"
#include "editor/document/EditorSettings.h"
#include "editor/document/drawdoc.h"
#include "editor/view/drawvw.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

CDrawDoc& GeneratedDrawing(int objectCount)
{
    static std::map<int, std::unique_ptr<CDrawDoc>> docs;
    // A reference to the map's own slot: filling it below is what stores the document.
    std::unique_ptr<CDrawDoc>& doc = docs[objectCount];
    if (!doc) {
        doc = std::make_unique<CDrawDoc>();
        const DrawingGenerator generator(DrawingGenerator::LibraryParts(GetEditorSettings().m_npdLibrary));
        if (!generator.Generate(*doc, objectCount)) {
            std::fprintf(stderr, "bench: the drawing of %d objects could not be generated\n", objectCount);
            std::abort();
        }
    }
    return *doc;
}

void ShowCentred(CDrawView& view, CDrawDoc& doc, Size client)
{
    doc.AddView(&view);
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setFrameShape(QFrame::NoFrame);
    view.resize(client.cx, client.cy);
    view.show();
    view.OnInitialUpdate();
    view.UpdateScrollSizes();
    view.CenterOnDocPoint(doc.GetDrawingRect().Center());
    QApplication::processEvents();
}
