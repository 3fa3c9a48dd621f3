#pragma once

#include "platform/geometry/Color.h"

#include <QString>
#include <QStringList>
#include <QTreeWidget>
#include <QVariant>

#include <functional>
#include <vector>

class QTreeWidgetItem;

// A two-column grid of named values under headings: the name, and the value the user edits in place
// (a spin box for a number, a drop-down list for a choice, a line or a box of lines for a text, the
// colour dialog for a colour). The list owns no values: every row reads its owner's value through its
// getter and writes an edit through its setter, then shows the value the owner holds (the owner may
// bring it into its range or refuse it), and the change handler runs when the owner's value changed.
class CPropertyList : public QTreeWidget {
public:
    enum class RowKind { Colour, Number, Choice, Text };

    // The item data roles of the value column.
    static constexpr int kValueRole = Qt::UserRole;
    static constexpr int kRowRole = Qt::UserRole + 1;

    explicit CPropertyList(QWidget* parent = nullptr);

    // A heading; the rows added after it stand below it.
    void AddGroup(const QString& title);
    // Each row has a name for the program (unique in the list) and a label for the user. A setter
    // returns true when the owner's value changed.
    void AddColour(const QString& name, const QString& label, std::function<ColorRef()> get,
                   std::function<bool(ColorRef)> set);
    // A number from low to high in steps of 1; with decimals, the value is held in units of
    // 10^-decimals and shown with that many decimals (101 with one decimal is "10.1").
    void AddNumber(const QString& name, const QString& label, int low, int high, std::function<int()> get,
                   std::function<bool(int)> set, int decimals = 0);
    // The index of one of the choices; a value outside them shows as nothing.
    void AddChoice(const QString& name, const QString& label, const QStringList& choices, std::function<int()> get,
                   std::function<bool(int)> set);
    void AddText(const QString& name, const QString& label, std::function<QString()> get,
                 std::function<bool(const QString&)> set, bool multiLine = false);

    // No rows and no headings; an editor still open is closed without writing anything.
    void Clear();

    // Runs after every edit that changed an owner's value.
    void SetChangeHandler(std::function<void()> handler) { m_onChange = std::move(handler); }

    int GetRowCount() const { return int(m_rows.size()); }
    // The row of the name, -1 when there is none.
    int FindRow(const QString& name) const;
    RowKind GetRowKind(int row) const;
    QString GetRowName(int row) const;
    // The value as the row shows it.
    QString GetRowText(int row) const;
    QVariant GetRowValue(int row) const;
    QTreeWidgetItem* GetRowItem(int row) const;
    // Writes the value into the owner as the row's editor does; true when the owner's value changed.
    bool SetRowValue(int row, const QVariant& value);

private:
    struct Row {
        RowKind kind = RowKind::Text;
        QString name{};
        QTreeWidgetItem* item = nullptr;
        std::function<QVariant()> get{};
        std::function<bool(const QVariant&)> set{};
        QStringList choices{};
        int low = 0;
        int high = 0;
        int decimals = 0;
        bool multiLine = false;
    };

    QTreeWidgetItem* AddRow(Row row, const QString& label);
    void OnItemChanged(QTreeWidgetItem* item, int column);
    // The owner's value into the row's value and text.
    void Refresh(const Row& row);
    QString TextOf(const Row& row, const QVariant& value) const;
    const Row* RowOf(const QModelIndex& index) const;

    // Writes the value into the row's owner, shows what the owner holds and tells of a change.
    bool Apply(size_t row, const QVariant& value);

    class Delegate;
    Delegate* m_delegate;
    std::vector<Row> m_rows;
    QTreeWidgetItem* m_group = nullptr;
    std::function<void()> m_onChange;
    // Set while the list writes a value of its own into an item.
    bool m_refreshing = false;
};
