/*
 * Shows line types as painted entries and finds them by the code stored under Qt::UserRole, not by
 * row. Fill rebuilds the entries for a mode, and SelectCode and SelectedCode translate between
 * codes and rows. The shared delegate paints outline and background first, then calls DrawPicture,
 * which a derived delegate supplies.
 */
#include "editor/dialogs/CTypCaryListBox.h"

#include "common/DrawHelpers.h"
#include "platform/gdi/PainterDc.h"

#include <QPainter>

namespace {

class LineTypeDelegate final : public KPictureListDelegate {
public:
    using KPictureListDelegate::KPictureListDelegate;

protected:
    void DrawPicture(PainterDc& dc, const Rect& item, const Rect& inner, const QModelIndex& index) const override
    {
        const int code = index.data(Qt::UserRole).toInt();
        const int middle = (item.top + item.bottom) / 2;
        // Arrow kinds start one pixel in, inside the outline, while plain pen styles run from the
        // entry's left edge.
        const Point from = code >= kFirstArrowKind ? Point(inner.left, middle) : Point(item.left, middle);
        Sipka(&dc, code, from, Point(item.right, middle), Rgb(0, 0, 0));
    }
};

} // namespace

QSize KPictureListDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    return QSize(option.rect.width(), CTypCaryListBox::kItemHeight);
}

void KPictureListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QRect& r = option.rect;
    // Right and bottom lie one past the last pixel, unlike QRect::right(). An entry at (0, 20) of
    // 100 by 20 gives item (0, 20, 100, 40) and inner (1, 21, 99, 39), with the outline on x = 99
    // and y = 39.
    const Rect item(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
    const Rect inner(item.left + 1, item.top + 1, item.right - 1, item.bottom - 1);
    // Dereferences option.widget, so the delegate has to be used by a view that sets it.
    PainterDc dc(*painter, *option.widget);
    dc.SelectPen(Pen::Simple(PenStyle::Solid, 0, Rgb(0, 0, 0)));
    const Point corners[] = {{item.left, item.top}, {item.left, item.bottom - 1}, {item.right - 1, item.bottom - 1},
                             {item.right - 1, item.top}, {item.left, item.top}};
    dc.DrawPolyline(corners);
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    dc.FillRect(inner, Brush::SolidBrush(selected ? Rgb(0, 255, 255) : Rgb(255, 255, 255)));
    DrawPicture(dc, item, inner, index);
}

CTypCaryListBox::CTypCaryListBox(QWidget* parent) : QListWidget(parent)
{
    setObjectName(QStringLiteral("lineTypes"));
    setItemDelegate(new LineTypeDelegate(this));
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

std::vector<int> CTypCaryListBox::CodesOf(BorderListMode mode)
{
    switch (mode) {
    case BorderListMode::Lines: return {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    // Rows and codes part here: code 10 stands in row 7. Callers must go through the code, not the
    // row.
    case BorderListMode::Polylines: return {0, 1, 2, 3, 4, 5, 6, 10};
    case BorderListMode::PenStyles: break;
    }
    return {0, 1, 2, 3, 4};
}

void CTypCaryListBox::Fill(BorderListMode mode)
{
    clear();
    for (const int code : CodesOf(mode))
        AddLineType(code);
}

void CTypCaryListBox::AddLineType(int code)
{
    auto* item = new QListWidgetItem(this);
    item->setData(Qt::UserRole, code);
    item->setSizeHint(QSize(0, kItemHeight));
}

void CTypCaryListBox::SelectCode(int code)
{
    // Clearing first means that an unknown code leaves no entry selected instead of the old one.
    // If a code was added twice, the first row wins.
    clearSelection();
    setCurrentRow(-1);
    for (int row = 0; row < count(); ++row) {
        if (CodeAt(row) == code) {
            setCurrentRow(row);
            return;
        }
    }
}

int CTypCaryListBox::SelectedCode() const
{
    const QList<QListWidgetItem*> selected = selectedItems();
    // Code 0 is a real line type, so no selection has to be reported as -1.
    return selected.isEmpty() ? -1 : selected.front()->data(Qt::UserRole).toInt();
}

int CTypCaryListBox::CodeAt(int row) const
{
    const QListWidgetItem* entry = item(row);
    return entry ? entry->data(Qt::UserRole).toInt() : -1;
}
