#pragma once

#include <QComboBox>
#include <QList>
#include <QVariant>

#include <optional>

namespace platform {

/// A drop-down choice among typed items. The items are replaced as a whole; each one is kept
/// as its own QVariant, so code reads the chosen item back as the class it put in. Filling the
/// items selects nothing (SelectedIndex -1); SelectedIndexChanged follows every change of the
/// selection, by the user or by code.
class Picker : public QComboBox
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Picker)

public:
    explicit Picker(QWidget *parent = nullptr);

    /// Replaces the items by `items`, showing `display(item)` for each, and selects nothing.
    template<class Item, class Display>
    void SetItemsSource(const QList<Item> &items, Display display)
    {
        QList<QPair<QString, QVariant>> entries;
        entries.reserve(items.size());
        for (const Item &item : items) {
            entries.append({ display(item), QVariant::fromValue(item) });
        }
        ReplaceItems(entries);
    }

    /// The items as the class they were put in (the placeholder included).
    template<class Item> QList<Item> ItemsAs() const
    {
        QList<Item> items;
        for (int index = 0; index < count(); ++index) {
            items.append(itemData(index).template value<Item>());
        }
        return items;
    }

    int SelectedIndex() const { return currentIndex(); }
    void SetSelectedIndex(int index) { setCurrentIndex(index); }

    /// The chosen item, or an invalid QVariant when nothing is chosen.
    QVariant SelectedItem() const { return currentIndex() < 0 ? QVariant() : currentData(); }

    /// The chosen item as an `Item`, or nothing when none is chosen or it is of another class.
    template<class Item> std::optional<Item> SelectedAs() const
    {
        const QVariant item = SelectedItem();
        if (item.metaType() != QMetaType::fromType<Item>()) {
            return std::nullopt;
        }
        return item.template value<Item>();
    }

Q_SIGNALS:
    void SelectedIndexChanged(int index);

protected:
    void wheelEvent(QWheelEvent *event) override;

private:
    void ReplaceItems(const QList<QPair<QString, QVariant>> &entries);
};

} // namespace platform
