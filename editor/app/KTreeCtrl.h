#pragma once

#include <QTreeWidget>

#include <functional>

// The tree control of both side-bar panes: one column, no header. The pane hears of a choice once per
// change of the current item and, where it asks for it, once per left press on an item as well (so
// that choosing the current item again counts), and of the start of a drag of the current item. While
// its signals are blocked it reports nothing. It never takes the keyboard focus by itself.
class KTreeCtrl : public QTreeWidget {
public:
    // The item data of every tree lives in this role of column 0.
    static constexpr int kDataRole = Qt::UserRole;

    KTreeCtrl(QWidget* parent, int controlId, bool chooseOnEveryPress);

    void SetChoiceHandler(std::function<void(QTreeWidgetItem*)> handler) { m_onChoice = std::move(handler); }
    void SetBeginDragHandler(std::function<void()> handler) { m_onBeginDrag = std::move(handler); }
    int GetControlId() const { return m_controlId; }

    // Deletes every top-level item whose data is the value.
    void DeleteRootItemsWithData(int value);
    // Where a text goes among the top-level items so that they stay sorted (LibraryTextLess); after
    // equal texts.
    int SortedIndexOf(const QString& text) const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;

private:
    void Choose(QTreeWidgetItem* item);

    int m_controlId = 0;
    bool m_chooseOnEveryPress = false;
    bool m_inPress = false;
    std::function<void(QTreeWidgetItem*)> m_onChoice;
    std::function<void()> m_onBeginDrag;
};
