#pragma once

#include "editor/document/ObjectPropertiesSeam.h"

#include "platform/geometry/Geometry.h"

#include <QListWidget>
#include <QStyledItemDelegate>

#include <vector>

class PainterDc;

// The entries of the pages' picture lists: 20 pixels high, a black outline, the inside cyan when
// selected and white otherwise, and the entry's picture over it.
class KPictureListDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    // item is the entry's box, inner the box one pixel inside its outline.
    virtual void DrawPicture(PainterDc& dc, const Rect& item, const Rect& inner, const QModelIndex& index) const = 0;
};

// The border page's list of line types: each entry is a picture of a pen style (codes 0..4) or an arrow
// kind (5..11), drawn by the arrow drawing of the shapes, and keeps its code. The entries stand in the
// order they are added.
class CTypCaryListBox : public QListWidget {
public:
    static constexpr int kItemHeight = 20;

    explicit CTypCaryListBox(QWidget* parent = nullptr);

    // Lines offer every code, polylines the pen styles with the arrow kinds 5, 6 and 10, others the pen
    // styles only.
    static std::vector<int> CodesOf(BorderListMode mode);
    void Fill(BorderListMode mode);
    void AddLineType(int code);
    // Selects the entry of the code; none when no entry has it.
    void SelectCode(int code);
    // The selected entry's code, or -1.
    int SelectedCode() const;
    int CodeAt(int row) const;
};
