#pragma once

#include <QDialog>
#include <QString>

#include <functional>
#include <vector>

class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;

// A page of a TreePropertySheet. Its caption is a path of translation keys joined by "::": the sheet's
// tree shows each part, translated, as a branch and the last as the page's leaf.
class PropertyPage : public QWidget {
public:
    explicit PropertyPage(QString captionPath, QWidget* parent = nullptr);

    const QString& CaptionPath() const { return m_captionPath; }
    // Before the page is left, or the sheet's OK: false keeps the sheet on this page (it says why itself).
    virtual bool OnKillActive() { return true; }

private:
    QString m_captionPath;
};

// A property sheet whose pages are chosen in a tree at its left, with OK and Cancel and no Apply. A node
// without a page of its own shows the first page below it. The caller reads its pages' values after OK.
class TreePropertySheet : public QDialog {
public:
    using Translate = std::function<QString(const QString& key)>;

    TreePropertySheet(const QString& caption, Translate translate, QWidget* parent = nullptr);

    // Takes the page; its node goes into the tree by its caption path.
    void AddPage(PropertyPage* page);
    int GetPageCount() const { return int(m_pages.size()); }
    PropertyPage* GetPage(int index) const;
    // The page shown; an index outside the pages shows the first. False when the shown page refused to be
    // left.
    bool SetActivePage(int index);
    // The page last shown, counted in the order the pages were added.
    int GetActiveIndex() const { return m_activeIndex; }

    // The node of the first part of the path among the parent's children (the top level when null), by its
    // translated text, appended when there is none; the rest of the path goes below it the same way. The
    // last node is the page's.
    QTreeWidgetItem* FindOrAddPageTreeItem(const QString& path, QTreeWidgetItem* parent);
    QTreeWidget* GetTree() const { return m_tree; }

    void accept() override;

private:
    void OnTreeSelection(QTreeWidgetItem* item);
    // The page a node shows: its own, else the first below it; -1 when none.
    int PageOfItem(const QTreeWidgetItem* item) const;
    void SelectItemOfPage(int index);

    Translate m_translate;
    QTreeWidget* m_tree = nullptr;
    QStackedWidget* m_stack = nullptr;
    std::vector<PropertyPage*> m_pages;
    std::vector<QTreeWidgetItem*> m_pageItems;
    int m_activeIndex = -1;
    bool m_selecting = false;
};
