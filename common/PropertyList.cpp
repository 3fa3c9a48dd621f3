/*
 * Shows the owners' values in a two-column tree and takes edits back to them by one path. An
 * editor is filled from the value role and writes its result there; the item's change signal leads
 * to OnItemChanged, which finds the row by the number stored in the item and calls Apply. Apply
 * runs the row's setter, then Refresh reads the getter again and puts the value and its text into
 * the item. SetRowValue joins that path at Apply. While the list writes to an item itself,
 * m_refreshing is set, so its own writes are not taken for edits.
 */
#include "common/PropertyList.h"

#include "common/AdvancedAssert.h"
#include "platform/framework/ColorDialog.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QSpinBox>
#include <QStyledItemDelegate>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kNameColumn = 0;
constexpr int kValueColumn = 1;
// Multi-line texts show on one line, their line ends as this sign.
constexpr QChar kLineEndSign(0x21B5);

double Scale(int decimals) { return std::pow(10.0, decimals); }

} // namespace

// The editors of the value column by the kind of the row. A colour has no editor of its own: a double
// click, F2 or the space bar open the colour dialog, whose choice is written at once.
class CPropertyList::Delegate : public QStyledItemDelegate {
public:
    explicit Delegate(CPropertyList& list) : QStyledItemDelegate(&list), m_list(list) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        const Row* row = m_list.RowOf(index);
        if (!row || index.column() != kValueColumn)
            return nullptr;
        switch (row->kind) {
        case RowKind::Number:
            if (row->decimals > 0) {
                auto* box = new QDoubleSpinBox(parent);
                box->setDecimals(row->decimals);
                // The limits come in the owner's whole units: 0 to 1000 with one decimal lets the
                // box run from 0 to 100.0.
                box->setRange(row->low / Scale(row->decimals), row->high / Scale(row->decimals));
                return box;
            } else {
                auto* box = new QSpinBox(parent);
                box->setRange(row->low, row->high);
                return box;
            }
        case RowKind::Choice: {
            auto* box = new QComboBox(parent);
            box->addItems(row->choices);
            // A choice is taken as it is made, not when the editor loses the focus.
            auto* self = const_cast<Delegate*>(this);
            // The signal comes from the user's choice, not from setEditorData setting the index,
            // so filling the box commits nothing. The value is committed before the close, which
            // lets the view remove the box.
            QObject::connect(box, &QComboBox::activated, box, [self, box] {
                Q_EMIT self->commitData(box);
                Q_EMIT self->closeEditor(box);
            });
            return box;
        }
        case RowKind::Text:
            if (row->multiLine)
                return new QPlainTextEdit(parent);
            return new QLineEdit(parent);
        case RowKind::Colour: return nullptr;
        }
        return nullptr;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        const Row* row = m_list.RowOf(index);
        if (!row)
            return;
        // The value role is read and not the shown text, in which line ends are replaced and
        // numbers are formatted. A choice index past the end leaves the box with nothing selected,
        // and setModelData then writes nothing unless the user picks one.
        const QVariant value = index.data(kValueRole);
        if (auto* box = qobject_cast<QDoubleSpinBox*>(editor))
            box->setValue(value.toInt() / Scale(row->decimals));
        else if (auto* box = qobject_cast<QSpinBox*>(editor))
            box->setValue(value.toInt());
        else if (auto* box = qobject_cast<QComboBox*>(editor))
            box->setCurrentIndex(value.toInt() < box->count() ? value.toInt() : -1);
        else if (auto* edit = qobject_cast<QPlainTextEdit*>(editor))
            edit->setPlainText(value.toString());
        else if (auto* edit = qobject_cast<QLineEdit*>(editor))
            edit->setText(value.toString());
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        const Row* row = m_list.RowOf(index);
        if (!row)
            return;
        QVariant value;
        if (auto* box = qobject_cast<QDoubleSpinBox*>(editor)) {
            // Takes in typed text that the box has not yet turned into its value.
            box->interpretText();
            // Rounding matters because the product can fall just below the whole number: 0.29 *
            // 100 gives 28.999..., which a plain cast would cut to 28.
            value = int(std::lround(box->value() * Scale(row->decimals)));
        } else if (auto* box = qobject_cast<QSpinBox*>(editor)) {
            box->interpretText();
            value = box->value();
        } else if (auto* box = qobject_cast<QComboBox*>(editor)) {
            if (box->currentIndex() < 0)
                return;
            value = box->currentIndex();
        } else if (auto* edit = qobject_cast<QPlainTextEdit*>(editor)) {
            value = edit->toPlainText();
        } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
            value = edit->text();
        } else {
            return;
        }
        model->setData(index, value, kValueRole);
    }

    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override
    {
        const Row* row = m_list.RowOf(index);
        if (row && row->kind == RowKind::Colour && OpensColour(*event)) {
            // The event may belong to the name column, so the colour is taken from the sibling
            // cell; a colour row opens the dialog from either column.
            const QModelIndex valueIndex = index.siblingAtColumn(kValueColumn);
            auto color = ColorRef(valueIndex.data(kValueRole).toUInt());
            if (seam::colorDialog(color))
                model->setData(valueIndex, QVariant::fromValue(color), kValueRole);
            // The event counts as handled even when the dialog returns false, so the view does not
            // go on to start an edit.
            return true;
        }
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    }

protected:
    // A box of lines takes Enter as a line end, so Tab (back tab) takes its edit as in every other row.
    bool eventFilter(QObject* object, QEvent* event) override
    {
        auto* edit = qobject_cast<QPlainTextEdit*>(object);
        if (edit && event->type() == QEvent::KeyPress) {
            const int key = static_cast<const QKeyEvent*>(event)->key();
            if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
                // The text is committed first, as closing lets the view drop the editor; the hint
                // then moves the edit to the next or the previous item.
                Q_EMIT commitData(edit);
                Q_EMIT closeEditor(edit, key == Qt::Key_Tab ? EditNextItem : EditPreviousItem);
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    static bool OpensColour(const QEvent& event)
    {
        if (event.type() == QEvent::MouseButtonDblClick)
            return true;
        if (event.type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<const QKeyEvent&>(event).key();
        return key == Qt::Key_F2 || key == Qt::Key_Space;
    }

    CPropertyList& m_list;
};

// The list is the delegate's parent and so deletes it; setItemDelegate does not take ownership.
CPropertyList::CPropertyList(QWidget* parent) : QTreeWidget(parent), m_delegate(new Delegate(*this))
{
    setColumnCount(2);
    setHeaderHidden(true);
    setItemDelegate(m_delegate);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                    QAbstractItemView::EditKeyPressed);
    setAlternatingRowColors(true);
    header()->setStretchLastSection(true);
    header()->setSectionResizeMode(kNameColumn, QHeaderView::ResizeToContents);
    connect(this, &QTreeWidget::itemChanged, this,
            [this](QTreeWidgetItem* item, int column) { OnItemChanged(item, column); });
}

// Makes the heading the parent of the rows added next, until another AddGroup or Clear. It carries
// no row number, so RowOf finds no row for it, and its flags keep it from being selected or
// edited.
void CPropertyList::AddGroup(const QString& title)
{
    m_group = new QTreeWidgetItem(this, QStringList{title});
    m_group->setFlags(Qt::ItemIsEnabled);
    m_group->setFirstColumnSpanned(true);
    QFont font = m_group->font(kNameColumn);
    font.setBold(true);
    m_group->setFont(kNameColumn, font);
}

QTreeWidgetItem* CPropertyList::AddRow(Row row, const QString& label)
{
    // A second row of the same name is refused, as FindRow would never reach it.
    NV_ASSERT(FindRow(row.name) < 0, return nullptr);
    auto* item = m_group ? new QTreeWidgetItem(m_group, QStringList{label})
                         : new QTreeWidgetItem(this, QStringList{label});
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
    row.item = item;
    {
        const QScopedValueRollback<bool> refreshing(m_refreshing, true);
        // The number is the index the row is about to get from push_back: the first row stores 0.
        // It stays right because rows are only appended, or cleared together.
        item->setData(kValueColumn, kRowRole, int(m_rows.size()));
    }
    m_rows.push_back(std::move(row));
    Refresh(m_rows.back());
    if (m_group)
        m_group->setExpanded(true);
    return item;
}

void CPropertyList::AddColour(const QString& name, const QString& label, std::function<ColorRef()> get,
                              std::function<bool(ColorRef)> set)
{
    Row row{.kind = RowKind::Colour,
            .name = name,
            .get = [get] { return QVariant::fromValue(get()); },
            .set = [set](const QVariant& value) { return set(ColorRef(value.toUInt())); }};
    AddRow(std::move(row), label);
}

void CPropertyList::AddNumber(const QString& name, const QString& label, int low, int high, std::function<int()> get,
                              std::function<bool(int)> set, int decimals)
{
    Row row{.kind = RowKind::Number,
            .name = name,
            .get = [get] { return QVariant(get()); },
            .set =
                [set, low, high](const QVariant& value) {
                    // SetRowValue can bring a value that no spin box has limited, so the range is
                    // checked here too. With 0 to 100, a 101 or a text that is no number returns
                    // false and never reaches the owner.
                    bool ok = false;
                    const int number = value.toInt(&ok);
                    return ok && number >= low && number <= high && set(number);
                },
            .low = low,
            .high = high,
            .decimals = std::max(0, decimals)};
    AddRow(std::move(row), label);
}

void CPropertyList::AddChoice(const QString& name, const QString& label, const QStringList& choices,
                              std::function<int()> get, std::function<bool(int)> set)
{
    // The setter keeps the count, so a wrong index is refused before the owner sees it: with three
    // choices 0 to 2 pass, and an empty list refuses every index.
    const auto count = int(choices.size());
    Row row{.kind = RowKind::Choice,
            .name = name,
            .get = [get] { return QVariant(get()); },
            .set =
                [set, count](const QVariant& value) {
                    bool ok = false;
                    const int index = value.toInt(&ok);
                    return ok && index >= 0 && index < count && set(index);
                },
            .choices = choices};
    AddRow(std::move(row), label);
}

void CPropertyList::AddText(const QString& name, const QString& label, std::function<QString()> get,
                            std::function<bool(const QString&)> set, bool multiLine)
{
    Row row{.kind = RowKind::Text,
            .name = name,
            .get = [get] { return QVariant(get()); },
            .set = [set](const QVariant& value) { return set(value.toString()); },
            .multiLine = multiLine};
    AddRow(std::move(row), label);
}

void CPropertyList::Clear()
{
    // The rows go first: an editor that writes while it is taken down finds no owner to write to.
    m_rows.clear();
    // The call below deletes the heading item, so the pointer must not outlive it; rows added next
    // stand at the top level until a new AddGroup.
    m_group = nullptr;
    clear();
}

int CPropertyList::FindRow(const QString& name) const
{
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].name == name)
            return int(i);
    }
    return -1;
}

CPropertyList::RowKind CPropertyList::GetRowKind(int row) const
{
    NV_ASSERT(row >= 0 && row < GetRowCount(), return RowKind::Text);
    return m_rows[size_t(row)].kind;
}

QString CPropertyList::GetRowName(int row) const
{
    NV_ASSERT(row >= 0 && row < GetRowCount(), return QString());
    return m_rows[size_t(row)].name;
}

QString CPropertyList::GetRowText(int row) const
{
    NV_ASSERT(row >= 0 && row < GetRowCount(), return QString());
    return m_rows[size_t(row)].item->text(kValueColumn);
}

// Gives what the item held at its last Refresh; a change the owner made on its own is not seen
// until this row is written again.
QVariant CPropertyList::GetRowValue(int row) const
{
    NV_ASSERT(row >= 0 && row < GetRowCount(), return QVariant());
    return m_rows[size_t(row)].item->data(kValueColumn, kValueRole);
}

QTreeWidgetItem* CPropertyList::GetRowItem(int row) const
{
    NV_ASSERT(row >= 0 && row < GetRowCount(), return nullptr);
    return m_rows[size_t(row)].item;
}

bool CPropertyList::SetRowValue(int row, const QVariant& value)
{
    NV_ASSERT(row >= 0 && row < GetRowCount(), return false);
    return Apply(size_t(row), value);
}

// Works from either column, as the row number is read from the value cell. The pointer goes into
// m_rows and is good only until a row is added or the list is cleared.
const CPropertyList::Row* CPropertyList::RowOf(const QModelIndex& index) const
{
    bool ok = false;
    const int row = index.siblingAtColumn(kValueColumn).data(kRowRole).toInt(&ok);
    if (!ok || row < 0 || row >= GetRowCount())
        return nullptr;
    return &m_rows[size_t(row)];
}

void CPropertyList::OnItemChanged(QTreeWidgetItem* item, int column)
{
    if (m_refreshing || column != kValueColumn || !item)
        return;
    bool ok = false;
    const int row = item->data(kValueColumn, kRowRole).toInt(&ok);
    if (!ok || row < 0 || row >= GetRowCount() || m_rows[size_t(row)].item != item)
        return;
    Apply(size_t(row), item->data(kValueColumn, kValueRole));
}

// Refreshes even when the setter returns false: with a limit of 100, an entered 500 is refused and
// the owner's value comes back into the item. The change handler runs last, so it finds the row
// already showing what the owner holds.
bool CPropertyList::Apply(size_t row, const QVariant& value)
{
    const bool changed = m_rows[row].set(value);
    Refresh(m_rows[row]);
    if (changed && m_onChange)
        m_onChange();
    return changed;
}

void CPropertyList::Refresh(const Row& row)
{
    const QVariant value = row.get();
    // The writes below can signal a change of the value column; without the flag such a signal
    // would come back as an edit and run the setter again. The rollback restores the flag's former
    // value.
    const QScopedValueRollback<bool> refreshing(m_refreshing, true);
    row.item->setData(kValueColumn, kValueRole, value);
    row.item->setText(kValueColumn, TextOf(row, value));
    if (row.kind == RowKind::Colour)
        row.item->setData(kValueColumn, Qt::DecorationRole, ToQColor(ColorRef(value.toUInt())));
}

// Makes text for display, while the value role keeps the exact value for the editors. 101 with one
// decimal becomes 10.1 with the decimal sign of the default locale, and a choice index outside the
// list becomes an empty text.
QString CPropertyList::TextOf(const Row& row, const QVariant& value) const
{
    switch (row.kind) {
    case RowKind::Colour: {
        const auto color = ColorRef(value.toUInt());
        return QStringLiteral("%1, %2, %3").arg(RedOf(color)).arg(GreenOf(color)).arg(BlueOf(color));
    }
    case RowKind::Number:
        if (row.decimals > 0)
            return QLocale().toString(value.toInt() / Scale(row.decimals), 'f', row.decimals);
        return QString::number(value.toInt());
    case RowKind::Choice: {
        const int index = value.toInt();
        return index >= 0 && index < row.choices.size() ? row.choices[index] : QString();
    }
    case RowKind::Text: return value.toString().replace(QLatin1Char('\n'), kLineEndSign);
    }
    return QString();
}
