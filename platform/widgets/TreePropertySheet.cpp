/*
 * Ties a tree of captions to a stack of pages. AddPage grows m_pages and m_pageItems together, so
 * one index finds a page and its node, and the node keeps that index under kPageRole. A choice in
 * the tree and a call from code both end in SetActivePage, which asks the shown page for leave
 * before it switches. m_selecting stops the tree's own signal from starting a second switch while
 * the selection is being moved to match.
 */
#include "platform/widgets/TreePropertySheet.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int kPageRole = Qt::UserRole;
const QString kSeparator = QStringLiteral("::");

} // namespace

PropertyPage::PropertyPage(QString captionPath, QWidget* parent) : QWidget(parent), m_captionPath(std::move(captionPath))
{
}

TreePropertySheet::TreePropertySheet(const QString& caption, Translate translate, QWidget* parent)
    : QDialog(parent), m_translate(std::move(translate))
{
    setWindowTitle(caption);
    m_tree = new QTreeWidget(this);
    m_tree->setHeaderHidden(true);
    m_tree->setColumnCount(1);
    m_tree->setMinimumWidth(160);
    m_tree->setMaximumWidth(220);
    m_stack = new QStackedWidget(this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &TreePropertySheet::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TreePropertySheet::reject);
    connect(m_tree, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem*) { OnTreeSelection(current); });

    auto* pages = new QHBoxLayout;
    pages->addWidget(m_tree);
    pages->addWidget(m_stack, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(pages, 1);
    layout->addWidget(buttons);
}

void TreePropertySheet::AddPage(PropertyPage* page)
{
    const int index = int(m_pages.size());
    page->setParent(m_stack);
    m_stack->addWidget(page);
    m_pages.push_back(page);
    QTreeWidgetItem* item = FindOrAddPageTreeItem(page->CaptionPath(), nullptr);
    item->setData(0, kPageRole, index);
    m_pageItems.push_back(item);
    m_tree->expandAll();
    // The first page added becomes the shown one. Its node must be in m_pageItems by now, because
    // SetActivePage goes on to select it.
    if (m_activeIndex < 0)
        SetActivePage(0);
}

PropertyPage* TreePropertySheet::GetPage(int index) const
{
    return index >= 0 && index < GetPageCount() ? m_pages[size_t(index)] : nullptr;
}

QTreeWidgetItem* TreePropertySheet::FindOrAddPageTreeItem(const QString& path, QTreeWidgetItem* parent)
{
    const qsizetype separator = path.indexOf(kSeparator);
    const QString part = separator < 0 ? path : path.left(separator);
    const QString text = m_translate ? m_translate(part) : part;
    QTreeWidgetItem* node = nullptr;
    const int count = parent ? parent->childCount() : m_tree->topLevelItemCount();
    for (int i = 0; i < count && !node; ++i) {
        QTreeWidgetItem* child = parent ? parent->child(i) : m_tree->topLevelItem(i);
        // The comparison is on translated text, so two keys with the same translation share one
        // node.
        if (child->text(0) == text)
            node = child;
    }
    if (!node) {
        node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_tree);
        node->setText(0, text);
        // Marks a branch without a page. With the role unset, toInt() would give 0 and the branch
        // would claim the first page.
        node->setData(0, kPageRole, -1);
    }
    // For "A::B::C" this call settles "A" and hands "B::C" down with A's node as the parent.
    return separator < 0 ? node : FindOrAddPageTreeItem(path.mid(separator + kSeparator.size()), node);
}

int TreePropertySheet::PageOfItem(const QTreeWidgetItem* item) const
{
    if (!item)
        return -1;
    const int own = item->data(0, kPageRole).toInt();
    if (own >= 0)
        return own;
    for (int i = 0; i < item->childCount(); ++i) {
        const int below = PageOfItem(item->child(i));
        if (below >= 0)
            return below;
    }
    return -1;
}

bool TreePropertySheet::SetActivePage(int index)
{
    if (m_pages.empty())
        return false;
    if (index < 0 || index >= GetPageCount())
        index = 0;
    // The page shown already is not asked for leave.
    if (index == m_activeIndex)
        return true;
    if (PropertyPage* shown = GetPage(m_activeIndex); shown && !shown->OnKillActive()) {
        // The tree may have moved to the clicked node already, so the selection goes back to the
        // page that refused.
        SelectItemOfPage(m_activeIndex);
        return false;
    }
    m_activeIndex = index;
    m_stack->setCurrentWidget(m_pages[size_t(index)]);
    SelectItemOfPage(index);
    return true;
}

void TreePropertySheet::SelectItemOfPage(int index)
{
    if (m_selecting)
        return;
    m_selecting = true;
    // A branch that stands for this page stays current instead of the selection jumping down to
    // the leaf.
    if (PageOfItem(m_tree->currentItem()) != index)
        m_tree->setCurrentItem(m_pageItems[size_t(index)]);
    m_selecting = false;
}

void TreePropertySheet::OnTreeSelection(QTreeWidgetItem* item)
{
    if (m_selecting)
        return;
    const int index = PageOfItem(item);
    if (index >= 0)
        SetActivePage(index);
}

void TreePropertySheet::accept()
{
    // Only the shown page is asked here; a page left earlier gave its consent in SetActivePage.
    if (PropertyPage* shown = GetPage(m_activeIndex); shown && !shown->OnKillActive())
        return;
    QDialog::accept();
}
