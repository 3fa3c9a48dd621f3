/*
 * Fills a tree of library groups and a list of one group's items, and turns mouse and selection
 * events in them into handler calls. A group's place is written as a path of names joined by
 * backslashes, which GetGroupPath builds from a node and SelectGroup follows back to one.
 * Refilling blocks the trees' signals, so the handlers run for choices and not for the rebuilding
 * of a list. g_fillingGroups is shared by all bars.
 */
#include "symbol_editor/app/KElemsBar.h"

#include "common/KTranslator.h"
#include "common/LibraryWalk.h"
#include "symbol_editor/document/TovalisDoc.h"
#include "symbol_editor/resources/TovalisResources.h"

#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

bool g_fillingGroups = false;

// Adds the group's node before those of its children, which hang below it in the order the library
// lists them.
void AddGroup(QTreeWidget& tree, QTreeWidgetItem* parent, const LibraryGroup& group)
{
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(&tree);
    item->setText(0, group.name);
    for (const LibraryGroup& child : group.children)
        AddGroup(tree, item, child);
}

} // namespace

KLibTreeCtrl::KLibTreeCtrl(QWidget* parent, int controlId) : QTreeWidget(parent), m_controlId(controlId)
{
    setHeaderHidden(true);
    setColumnCount(1);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);
    connect(this, &QTreeWidget::currentItemChanged, this, [this] {
        // A press reports once, after its own change of the current item.
        if (!m_inPress && m_onSelection)
            m_onSelection();
    });
}

// Calls the handler directly, for cases where Qt raises no signal because the current item stays
// the same.
void KLibTreeCtrl::ReportSelection()
{
    if (!signalsBlocked() && m_onSelection)
        m_onSelection();
}

// A left press makes one report at most. The base class moves the current item during its call,
// and m_inPress holds back the signal this raises. Afterwards the click handler runs if there is
// one; otherwise the selection handler runs, and only if the current item changed. Presses of
// other buttons report a change through the signal as usual.
void KLibTreeCtrl::mousePressEvent(QMouseEvent* event)
{
    const bool left = event->button() == Qt::LeftButton;
    // Taken before the base class handles the press, which may change the current item.
    QTreeWidgetItem* before = currentItem();
    m_inPress = left;
    QTreeWidget::mousePressEvent(event);
    m_inPress = false;
    if (!left || signalsBlocked())
        return;
    if (m_onClick)
        m_onClick();
    else if (currentItem() != before && m_onSelection)
        m_onSelection();
}

void KLibTreeCtrl::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTreeWidget::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton && !signalsBlocked() && m_onDoubleClick)
        m_onDoubleClick();
}

KElemsBar::KElemsBar(QWidget* parent)
    : QDockWidget(Translated(tovres::ElemsBarTitleKey()), parent)
{
    setObjectName(QStringLiteral("KElemsBar"));
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    auto* content = new QWidget(this);
    m_groups = new KLibTreeCtrl(content, kGroupTreeId);
    m_groups->setObjectName(QStringLiteral("groupTree"));
    m_groups->setRootIsDecorated(true);
    m_items = new KLibTreeCtrl(content, kItemTreeId);
    m_items->setObjectName(QStringLiteral("itemTree"));
    m_items->setRootIsDecorated(false);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 2, 0, 2);
    layout->setSpacing(4);
    layout->addWidget(m_groups, 1);
    layout->addWidget(m_items, 1);
    setWidget(content);
}

bool KElemsBar::IsFillingGroups() { return g_fillingGroups; }

void KElemsBar::FillLists()
{
    // While this is set, FillPDs returns at once in every bar, so a handler that runs meanwhile
    // cannot list items of a half-built tree.
    const QScopedValueRollback<bool> guard(g_fillingGroups, true);
    // Clearing a tree can change its current item, which would otherwise be reported as a choice.
    const QSignalBlocker blockGroups(m_groups);
    const QSignalBlocker blockItems(m_items);
    m_groups->setUpdatesEnabled(false);
    m_items->clear();
    m_groups->clear();
    for (const LibraryGroup& group : LibraryGroups(CTovalisDoc::GetLibPath()))
        AddGroup(*m_groups, nullptr, group);
    m_groups->setUpdatesEnabled(true);
}

void KElemsBar::FillPDs(const QString& groupPath)
{
    if (g_fillingGroups)
        return;
    const QSignalBlocker block(m_items);
    m_items->setUpdatesEnabled(false);
    m_items->clear();
    QTreeWidgetItem* last = nullptr;
    for (const LibraryItem& file : LibraryItems(CTovalisDoc::GetLibPath(), groupPath)) {
        last = new QTreeWidgetItem(m_items);
        last->setText(0, file.text);
        last->setData(0, kKindRole, int(file.kind));
        last->setData(0, kFileNameRole, file.fileName);
    }
    // An empty group leaves the list without a current item.
    if (last)
        m_items->setCurrentItem(last);
    m_items->setUpdatesEnabled(true);
}

void KElemsBar::SelectGroup(const QString& path)
{
    QTreeWidgetItem* current = m_groups->currentItem();
    // Setting the current item again would raise no signal, so the list is refilled directly.
    if (current && GetGroupPath(current) == path) {
        FillPDs(path);
        return;
    }
    QTreeWidgetItem* found = nullptr;
    // Goes down one level for each name: for "A\B" it looks for A at the top level, then for B
    // among A's children.
    for (const QString& name : path.split(QLatin1Char('\\'))) {
        const int count = found ? found->childCount() : m_groups->topLevelItemCount();
        QTreeWidgetItem* next = nullptr;
        for (int i = 0; i < count && !next; ++i) {
            QTreeWidgetItem* candidate = found ? found->child(i) : m_groups->topLevelItem(i);
            if (candidate->text(0) == name)
                next = candidate;
        }
        if (!next)
            break;
        found = next;
    }
    // After a break, found is the deepest node that matched. For "A\X" without an X it is A, whose
    // path "A" differs from the one wanted, so the selection stays.
    if (!found || GetGroupPath(found) != path)
        return;
    for (QTreeWidgetItem* parent = found->parent(); parent; parent = parent->parent())
        parent->setExpanded(true);
    // Raises currentItemChanged, through which the selection handler learns of the group.
    m_groups->setCurrentItem(found);
    m_groups->scrollToItem(found);
}

QString KElemsBar::GetGroupPath(const QTreeWidgetItem* item)
{
    if (!item)
        return {};
    // Built from the node upwards, each ancestor's name going in front. A null item gives an empty
    // path.
    QString path = item->text(0);
    for (const QTreeWidgetItem* parent = item->parent(); parent; parent = parent->parent())
        path = parent->text(0) + QLatin1Char('\\') + path;
    return path;
}

bool KElemsBar::SelectItem(const QString& name, SupItemType kind)
{
    for (int i = 0; i < m_items->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_items->topLevelItem(i);
        // Items of different kinds can bear the same name, so both must match.
        if (item->text(0) != name || item->data(0, kKindRole).toInt() != int(kind))
            continue;
        // Must be read before the next call, which makes the item current in either case.
        const bool wasCurrent = m_items->currentItem() == item;
        m_items->setCurrentItem(item);
        m_items->scrollToItem(item);
        // Choosing the current item again loads it again, as a click on it does.
        if (wasCurrent)
            m_items->ReportSelection();
        return true;
    }
    return false;
}
