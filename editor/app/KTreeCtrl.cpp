/*
 * Reports choices and drag starts in the tree to two handlers. A choice comes through
 * currentItemChanged or, when left presses count too, from mousePressEvent() once the base class
 * has handled the press; m_inPress silences the first route meanwhile, so one press gives one
 * report.
 */
#include "editor/app/KTreeCtrl.h"

#include "common/LibraryWalk.h"

#include <QMouseEvent>

KTreeCtrl::KTreeCtrl(QWidget* parent, int controlId, bool chooseOnEveryPress)
    : QTreeWidget(parent)
    , m_controlId(controlId)
    , m_chooseOnEveryPress(chooseOnEveryPress)
{
    setHeaderHidden(true);
    setColumnCount(1);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current) {
        // A left press reports its item once, after the press.
        if (!m_inPress)
            Choose(current);
    });
}

void KTreeCtrl::Choose(QTreeWidgetItem* item)
{
    if (item && m_onChoice)
        m_onChoice(item);
}

void KTreeCtrl::mousePressEvent(QMouseEvent* event)
{
    const bool left = m_chooseOnEveryPress && event->button() == Qt::LeftButton;
    m_inPress = left;
    QTreeWidget::mousePressEvent(event);
    m_inPress = false;
    if (!left)
        return;
    QTreeWidgetItem* item = itemAt(event->position().toPoint());
    // Choose() is a plain call that blocked signals would not stop, hence the test here.
    if (item && item == currentItem() && !signalsBlocked())
        Choose(item);
}

void KTreeCtrl::startDrag(Qt::DropActions)
{
    // The base class is not called, so Qt starts no drag of its own.
    if (m_onBeginDrag)
        m_onBeginDrag();
}

void KTreeCtrl::DeleteRootItemsWithData(int value)
{
    // Backwards, since taking an item moves those after it down by one.
    for (int i = topLevelItemCount() - 1; i >= 0; --i) {
        QTreeWidgetItem* item = topLevelItem(i);
        bool ok = false;
        // Data that is no number converts to 0 and would match a value of 0 but for ok.
        if (item->data(0, kDataRole).toInt(&ok) == value && ok)
            delete takeTopLevelItem(i);
    }
}

int KTreeCtrl::SortedIndexOf(const QString& text) const
{
    int index = 0;
    while (index < topLevelItemCount() && !LibraryTextLess(text, topLevelItem(index)->text(0)))
        ++index;
    return index;
}
