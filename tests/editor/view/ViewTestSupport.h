#pragma once

#include "editor/document/CElem.h"
#include "editor/document/CText.h"
#include "editor/document/EditorSettings.h"
#include "editor/document/drawdoc.h"
#include "editor/document/drawrect.h"
#include "editor/view/drawtool.h"
#include "editor/view/drawvw.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/PainterDc.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTest>

#include <memory>
#include <ostream>
#include <vector>

inline void PrintTo(const Point& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }
inline void PrintTo(const Size& s, std::ostream* os) { *os << s.cx << " x " << s.cy; }
inline void PrintTo(const Rect& r, std::ostream* os)
{
    *os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

namespace viewtest {

constexpr Size kA4Landscape{2970, 2100};

// A sheet view that keeps what each paint was asked to cover (client pixels) and the zoom it showed.
class RecordingView : public CDrawView {
public:
    struct Paint {
        Rect area;
        int zoom;
    };
    void OnDraw(DeviceContext* dc) override
    {
        // The paint event's clip is kept in device pixels, which here are client pixels.
        const QRect box = dc->State().clip.boundingRect();
        paints.push_back({Rect(box.x(), box.y(), box.x() + box.width(), box.y() + box.height()), GetRatio()});
        CDrawView::OnDraw(dc);
        testsupport::Clock().Advance(paintMs);
    }
    std::vector<Paint> paints;
    // How long each paint takes on the test clock.
    int paintMs = 0;
};

// A document with an A4 landscape sheet and a shown view on it whose client area has exactly the size
// asked for (no scroll bars, no frame), initialised as the program does.
class SheetViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_doc.m_sizeDoc = kA4Landscape;
        m_view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_view.setFrameShape(QFrame::NoFrame);
        m_doc.AddView(&m_view);
        Resize({1500, 1100});
        ASSERT_TRUE(testsupport::ShowExposed(m_view));
        m_view.OnInitialUpdate();
        Settle();
    }
    void Resize(Size client)
    {
        m_view.resize(client.cx, client.cy);
        QApplication::processEvents();
    }
    // Runs the pending paints and forgets them.
    void Settle()
    {
        QApplication::processEvents();
        m_view.paints.clear();
    }
    std::vector<RecordingView::Paint> PaintsAfterEvents()
    {
        QApplication::processEvents();
        return std::exchange(m_view.paints, {});
    }
    // The view painted onto a memory bitmap of its client size, as its paint event would with no
    // clip; the snap marker is left out there.
    QImage PaintToImage()
    {
        const Rect client = m_view.GetClientRect();
        auto dc = PainterDc::CreateMemory(client.GetSize());
        EXPECT_TRUE(dc);
        if (!dc)
            return QImage();
        m_view.OnPrepareDC(dc.get(), false);
        m_view.OnDraw(dc.get());
        return *dc->Pixels();
    }

    CDrawDoc m_doc;
    RecordingView m_view;
};

inline std::vector<const CDrawObj*> Selection(const CDrawView& view)
{
    return {view.GetSelection().begin(), view.GetSelection().end()};
}

// Points the library folder setting at the library of the source tree while it lives.
class ScopedLibrary {
public:
    ScopedLibrary() : m_previous(GetEditorSettings().m_npdLibrary)
    {
        GetEditorSettings().m_npdLibrary = QStringLiteral(NORVANTA_LIBRARY_DIR);
    }
    ~ScopedLibrary() { GetEditorSettings().m_npdLibrary = m_previous; }
    ScopedLibrary(const ScopedLibrary&) = delete;
    ScopedLibrary& operator=(const ScopedLibrary&) = delete;

private:
    QString m_previous;
};

// A symbol of the part with its two labels in the document's list, as the document inserts one.
inline CElem* InsertSymbol(CDrawDoc& doc, const QString& guid, Point centre, const QString& type,
                           const QString& value)
{
    auto* symbol = new CElem(Rect(centre.x, centre.y, centre.x, centre.y), guid);
    symbol->m_pDocument = &doc;
    auto* typeLabel = new CText(Rect(centre.x + 80, centre.y - 30, centre.x + 80, centre.y - 30), type,
                                kTextKindTypeLabel, 0, nullptr, 0);
    auto* valueLabel = new CText(Rect(centre.x + 80, centre.y + 30, centre.x + 80, centre.y + 30), value,
                                 kTextKindValueLabel, 0, nullptr, 0);
    typeLabel->SetAlignment(CText::kAlignLeft);
    valueLabel->SetAlignment(CText::kAlignLeft);
    symbol->SetTypeLabel(typeLabel);
    symbol->SetValueLabel(valueLabel);
    doc.GetObjects().AddReadObject(symbol);
    doc.GetObjects().AddReadObject(typeLabel);
    doc.GetObjects().AddReadObject(valueLabel);
    symbol->RecalcBounds();
    return symbol;
}

// The sheet view of SheetViewTest, active, with the tools registered and the select tool current; the
// document has a first snapshot, so that every recorded change can be undone.
class ToolViewTest : public SheetViewTest {
protected:
    void SetUp() override
    {
        SheetViewTest::SetUp();
        RegisterTools();
        CDrawTool::c_drawShape = drawshape::kSelect;
        CDrawTool::c_insertKind = 0;
        m_doc.m_rasterStep = 20;
        m_view.ActivateView(true);
        Settle();
    }
    void TearDown() override
    {
        // No tool may keep anything of this test's document.
        m_view.CancelTool();
        CDrawTool::c_drawShape = drawshape::kSelect;
        CDrawTool::c_insertKind = 0;
    }

    // A filled rectangle, so that a click anywhere inside hits it.
    CDrawRect* AddBox(const Rect& box)
    {
        auto* shape = new CDrawRect(box, kShapeRectangle);
        shape->m_props.m_fillOn = true;
        m_doc.GetObjects().AddReadObject(shape);
        return shape;
    }
    // A resistor of the shipped library with its labels.
    CElem* AddResistor(Point centre, const QString& type, const QString& value)
    {
        const ScopedLibrary library;
        const QString guid = m_doc.GetRepository().AddPartFromLibrary(QStringLiteral("Passive\\Resistor.npd"));
        EXPECT_FALSE(guid.isEmpty());
        return InsertSymbol(m_doc, guid, centre, type, value);
    }
    // Starts the undo history here: whatever the test records next is one step back from this.
    void StartHistory() { m_doc.CheckPoint(QStringLiteral("start")); }
    // An empty drawing, unmodified, with a new history started.
    void ClearDocument()
    {
        m_view.Select(nullptr, false);
        m_doc.DeleteContents();
        m_doc.SetModifiedFlag(false);
        m_doc.ClearSnapshots();
        StartHistory();
    }

    QPoint At(Point doc) const
    {
        const Point c = m_view.DocToClient(doc);
        return QPoint(c.x, c.y);
    }
    QWidget* Viewport() { return m_view.viewport(); }
    void Press(QPoint at, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mousePress(Viewport(), Qt::LeftButton, modifiers, at);
    }
    void Release(QPoint at, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mouseRelease(Viewport(), Qt::LeftButton, modifiers, at);
    }
    void Click(QPoint at) { QTest::mouseClick(Viewport(), Qt::LeftButton, {}, at); }
    void RightClick(QPoint at) { QTest::mouseClick(Viewport(), Qt::RightButton, {}, at); }
    // As Qt delivers a double click to a widget: a click, then the double click in place of the second
    // press, then its release.
    void DoubleClick(QPoint at)
    {
        Click(at);
        QTest::mouseDClick(Viewport(), Qt::LeftButton, {}, at);
        Release(at);
    }
    // QTest moves neither carry modifiers nor come without a button pressed.
    void Move(QPoint at, Qt::MouseButtons buttons = Qt::LeftButton, Qt::KeyboardModifiers modifiers = {})
    {
        QMouseEvent event(QEvent::MouseMove, at, Viewport()->mapToGlobal(at), Qt::NoButton, buttons, modifiers);
        QApplication::sendEvent(Viewport(), &event);
    }
    void Drag(QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = {})
    {
        Press(from, modifiers);
        Move(from + (to - from) / 2, Qt::LeftButton, modifiers);
        Move(to, Qt::LeftButton, modifiers);
        Release(to, modifiers);
    }
    void Command(int id) { EXPECT_TRUE(m_view.OnCommand(id)) << id; }
};

} // namespace viewtest
