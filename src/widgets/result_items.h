#pragma once

#include "item_code.h"

#include "brenlow/result_table.h"
#include "platform/picker.h"

#include <QList>
#include <QString>

// Items of the pickers and searchable lists, made from the rows of a back-office result.
namespace widgets {

namespace detail {

// The position of a column that a table with rows must have; a missing one throws what
// reading it by name throws, which names the column and those the result has.
inline int RequiredColumn(const brenlow::ResultTable &table, const QString &name)
{
    const int index = table.ColumnIndex(name);
    if (index < 0) {
        table.Text(0, name);
    }
    return index;
}

} // namespace detail

/// One `Item` per row of `table`, in the rows' order: its `Text` from `textColumn` and, when
/// the class has a `Code` and `codeColumn` is given, its `Code` from that column. Every other
/// property stays a null QString. Throws std::out_of_range when the table has rows but not
/// one of the columns.
template<class Item>
QList<Item> ItemsFromRows(const brenlow::ResultTable &table, const QString &textColumn,
                          const QString &codeColumn = {})
{
    QList<Item> items;
    if (table.IsEmpty()) {
        return items;
    }
    const int text = detail::RequiredColumn(table, textColumn);
    int code = -1;
    if constexpr (HasCode<Item>) {
        if (!codeColumn.isEmpty()) {
            code = detail::RequiredColumn(table, codeColumn);
        }
    }
    items.reserve(table.RowCount());
    for (int row = 0; row < table.RowCount(); ++row) {
        Item item {};
        item.Text = table.Text(row, text);
        if constexpr (HasCode<Item>) {
            if (code >= 0) {
                item.Code = table.Text(row, code);
            }
        }
        items.append(item);
    }
    return items;
}

/// Replaces the items of `picker` by `first` (its placeholder) and one item per row of
/// `table`, made as ItemsFromRows makes them; each shows its `Text`. Selects nothing.
template<class Item>
void FillPicker(platform::Picker *picker, Item first, const brenlow::ResultTable &table,
                const QString &textColumn, const QString &codeColumn = {})
{
    QList<Item> items;
    items.reserve(table.RowCount() + 1);
    items.append(std::move(first));
    items.append(ItemsFromRows<Item>(table, textColumn, codeColumn));
    picker->SetItemsSource(items, [](const Item &item) { return item.Text; });
}

} // namespace widgets
