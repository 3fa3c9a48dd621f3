#pragma once

#include "editor/document/IDrawView.h"
#include "platform/framework/Document.h"

#include <QSet>

// A view of a drawing for painting it without a window; it keeps its selection as a hash set, as the
// sheet view does.
class BenchView : public View, public IDrawView {
public:
    void OnUpdate(View*, int, ObjectBase*) override {}
    void SetDrawingSize(Size) override {}
    void RemoveFromSelection(CDrawObj* object) override { m_selection.remove(object); }
    Point DocToClient(Point point) const override { return point; }
    Point ClientToDoc(Point point) const override { return point; }
    bool IsSelected(const CDrawObj* object) const override { return m_selection.contains(object); }
    bool IsActive() const override { return true; }

    QSet<const CDrawObj*> m_selection;
};
