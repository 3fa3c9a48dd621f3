#pragma once

#include "common/LibraryPath.h"

#include <QDockWidget>
#include <QTreeWidget>

#include <functional>

// The trees of the library bar: one column, no header. Besides a change of the current item it reports
// every left press (after the press has made its item current, and also on the empty part of the tree)
// and every double click; while its signals are blocked it reports nothing.
class KLibTreeCtrl : public QTreeWidget {
public:
    KLibTreeCtrl(QWidget* parent, int controlId);

    int GetControlId() const { return m_controlId; }
    void SetSelectionHandler(std::function<void()> handler) { m_onSelection = std::move(handler); }
    void SetClickHandler(std::function<void()> handler) { m_onClick = std::move(handler); }
    void SetDoubleClickHandler(std::function<void()> handler) { m_onDoubleClick = std::move(handler); }
    // Reports a change of the current item, unless the signals are blocked.
    void ReportSelection();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    int m_controlId = 0;
    bool m_inPress = false;
    std::function<void()> m_onSelection;
    std::function<void()> m_onClick;
    std::function<void()> m_onDoubleClick;
};

// The library bar of one library window, docked at the left of its window (its size is not kept): the
// tree of the library's groups above the list of the selected group's part and IC description files.
// What a choice in it does is the window's (KLibraryCommands).
class KElemsBar : public QDockWidget {
public:
    static constexpr int kGroupTreeId = 1492;
    static constexpr int kItemTreeId = 1493;
    // An item of the item tree keeps its kind (SupItemType) and its real file name.
    static constexpr int kKindRole = Qt::UserRole;
    static constexpr int kFileNameRole = Qt::UserRole + 1;

    explicit KElemsBar(QWidget* parent = nullptr);

    // Empties both trees and fills the group tree from the library folder of every window.
    void FillLists();
    // Fills the item tree with the items of a group; the last listed becomes the current item, and no
    // choice is reported. Nothing while any bar fills its group tree.
    void FillPDs(const QString& groupPath);
    // Selects the group of the path (which reports the group's choice); when it is selected already its
    // items are listed again instead. A path the tree lacks changes nothing.
    void SelectGroup(const QString& path);
    // The texts of the item and its ancestors, from the top level down, joined by "\".
    static QString GetGroupPath(const QTreeWidgetItem* item);
    // Makes the item of this name and kind the current one and reports its choice; false when the list
    // has none.
    bool SelectItem(const QString& name, SupItemType kind);

    // Set while some library window's bar fills its group tree.
    static bool IsFillingGroups();

    KLibTreeCtrl* GetGroupTree() const { return m_groups; }
    KLibTreeCtrl* GetItemTree() const { return m_items; }

private:
    KLibTreeCtrl* m_groups = nullptr;
    KLibTreeCtrl* m_items = nullptr;
};
