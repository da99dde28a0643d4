#pragma once

#include "item_code.h"

#include "platform/entry.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QStringMatcher>
#include <QVariant>

#include <functional>
#include <optional>

class QListView;
class QWidget;
class DropdownTextModel;

/// How one searchable dropdown filters, what a tap keeps and how leaving its entry tidies up.
struct DropdownOptions
{
    /// What the list shows of the matches: the source items themselves (all of them), or new
    /// items of the same class for the first maxCopies matches.
    enum class Shown { SourceItems, FirstCopies };
    Shown shown = Shown::FirstCopies;
    /// With Shown::FirstCopies: the most matches the list shows.
    int maxCopies = 10;
    /// The copies carry the second property as well as the text.
    bool copySecond = false;
    /// A text equal to an item's text (case-sensitive) chooses that source item.
    bool exactMatch = false;
    /// With exactMatch: when no item's text equals the entry's text, an item whose second
    /// property equals it is chosen.
    bool exactMatchOnSecond = false;
    /// A text that matches nothing leaves the list as it was, open (now empty) or closed.
    bool keepVisibilityWhenNoMatch = false;
    /// Whether a tap makes the tapped item the entry's binding context, and whether before or
    /// after the entry's text is set.
    enum class TapContext { None, AfterText, BeforeText };
    TapContext tapContext = TapContext::AfterText;
    /// After a tap: hide the list once more after this many milliseconds. On leaving: wait this
    /// long before closing the list.
    int settleDelayMs = 0;
    /// On leaving: every replacedText in the entry's text becomes replacement (when not empty).
    QString replacedText, replacement;
};

/// The part of a searchable dropdown that does not depend on the item class: the result list
/// over the form (placing, showing, hiding), its model of shown texts, the tap and the leaving
/// of the entry. SearchableDropdown adds the typed source and shown items.
///
/// The list becomes a child of the overlay host, outside any layout, and is drawn just below
/// its entry and above everything else in the host. It never takes the keyboard focus, so a
/// click on a row leaves the focus in the entry. Escape in the entry closes an open list.
class DropdownOverlay : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DropdownOverlay)

public:
    /// The most rows the list is tall; more scroll.
    static constexpr int MaxVisibleRows = 8;
    /// The narrowest the list is, however narrow its entry.
    static constexpr int MinimumWidth = 200;
    /// The widest the list grows to show long texts whole.
    static constexpr int MaximumWidth = 520;
    /// How many of the first rows the width is measured on.
    static constexpr int MeasuredRows = 50;

    DropdownOverlay(platform::Entry *entry, QListView *list, QWidget *overlayHost,
                    DropdownOptions options);
    ~DropdownOverlay() override;

    /// Runs after a tap has filled the entry and hidden the list.
    std::function<void()> onTapped;
    /// Runs after leaving the entry has tidied its text and done the closing step; `closed`
    /// says whether the list was closed (false when the entry had the focus back by then).
    std::function<void(bool closed)> onLeft;
    /// Runs after the filter chose an item because the text equals it exactly.
    std::function<void()> onExactMatch;

    /// Hides the list.
    void Hide();
    /// Forgets the items the list shows and hides it; the entry's text and chosen item stay.
    void ClearShownItems();
    /// Whether the list is shown.
    bool IsOpen() const;

    const DropdownOptions &Options() const { return options; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

    // Typed steps of the filter and the tap, given by SearchableDropdown.
    /// Clears the entry's binding context when `text` no longer names the chosen item.
    virtual void ForgetStaleChoice(const QString &text) = 0;
    /// Rebuilds the shown items for the non-empty `text`; returns their texts.
    virtual QStringList FilterShown(const QString &text) = 0;
    /// Makes the source item that `text` names exactly the binding context; returns whether
    /// one was found.
    virtual bool ChooseExactMatch(const QString &text) = 0;
    /// The shown item at `row` as a binding context.
    virtual QVariant ShownContext(int row) const = 0;
    /// Forgets the typed shown items.
    virtual void ClearShown() = 0;

    /// The text of the row the list highlights, or a null string when it highlights none.
    QString HighlightedText() const;

    QPointer<platform::Entry> entry;

private:
    void OnTextChanged(const QString &text);
    void Present(const QStringList &texts);
    void Place();
    QCoro::Task<> TapRow(int row);
    QCoro::Task<> Leave();

    QPointer<QListView> list;
    QPointer<QWidget> host;
    DropdownOptions options;
    DropdownTextModel *model = nullptr;
    // While leaving tidies the text, the filter updates the list but does not open a closed
    // one: the form's focus handler completes open lists, and a choice the user already
    // tapped must not be completed into another item.
    bool holdVisibility = false;
};

/// A searchable dropdown over a source list of `Item` (a catalogue item class with `Text` and
/// optionally `Code`): typing in the entry filters the source into the list; tapping a row
/// copies its text into the entry and keeps the item as the entry's binding context; leaving
/// the entry trims its text and closes the list.
///
/// `source` points at the page's list, which loaders replace at any time; it is read on each
/// filter and never kept. A source that no loader has filled yet counts as empty.
template<class Item> class SearchableDropdown : public DropdownOverlay
{
    static_assert(
        requires(Item item) { item.Text; }, "a dropdown's items show their Text property");

public:
    SearchableDropdown(platform::Entry *entry, QListView *list, QWidget *overlayHost,
                       const std::optional<QList<Item>> *source, DropdownOptions options)
        : DropdownOverlay(entry, list, overlayHost, std::move(options))
        , source(source)
    {
    }

    /// When the list is open and the entry holds text, completes the entry's text to the row
    /// the list highlights, the one the user sees; with no row highlighted, to the text of the
    /// first source item that starts with it (ignoring case). Returns whether it changed the
    /// text.
    bool CompleteOpenList()
    {
        if (!IsOpen() || !entry) {
            return false;
        }
        const QString text = entry->text();
        if (text.isEmpty()) {
            return false;
        }
        QString completed = HighlightedText();
        if (completed.isNull() && Source()) {
            for (const Item &item : *Source()) {
                if (item.Text.startsWith(text, Qt::CaseInsensitive)) {
                    completed = item.Text;
                    break;
                }
            }
        }
        if (completed.isNull() || completed == text) {
            return false;
        }
        entry->setText(completed);
        return true;
    }

    /// The items the list shows, in its order.
    const QList<Item> &ShownItems() const { return shown; }

    /// The entry's binding context as an `Item`, or nothing when it holds none.
    std::optional<Item> ChosenItem() const
    {
        if (!entry || !entry->template HoldsContext<Item>()) {
            return std::nullopt;
        }
        return entry->BindingContext().template value<Item>();
    }

protected:
    void ForgetStaleChoice(const QString &text) override
    {
        const std::optional<Item> chosen = ChosenItem();
        if (!chosen) {
            return;
        }
        if (chosen->Text == text) {
            return;
        }
        if constexpr (widgets::HasCode<Item>) {
            if (Options().exactMatchOnSecond && !text.isEmpty() && chosen->Code == text) {
                return;
            }
        }
        entry->SetBindingContext(QVariant());
    }

    QStringList FilterShown(const QString &text) override
    {
        shown.clear();
        QStringList texts;
        const QList<Item> *items = Source();
        if (!items) {
            return texts;
        }
        const bool copies = Options().shown == DropdownOptions::Shown::FirstCopies;
        // The needle's tables are built once per keystroke, not once per item.
        const QStringMatcher matcher(text, Qt::CaseInsensitive);
        for (const Item &item : *items) {
            const QString &itemText = item.Text;
            if (matcher.indexIn(itemText) < 0) {
                continue;
            }
            if (copies) {
                Item copy {};
                copy.Text = item.Text;
                if constexpr (widgets::HasCode<Item>) {
                    if (Options().copySecond) {
                        copy.Code = item.Code;
                    }
                }
                shown.append(copy);
            } else {
                shown.append(item);
            }
            texts.append(itemText);
            if (copies && shown.size() >= Options().maxCopies) {
                break;
            }
        }
        return texts;
    }

    bool ChooseExactMatch(const QString &text) override
    {
        const QList<Item> *items = Source();
        if (!items) {
            return false;
        }
        const Item *match = nullptr;
        for (const Item &item : *items) {
            if (item.Text == text) {
                match = &item;
                break;
            }
        }
        if constexpr (widgets::HasCode<Item>) {
            if (!match && Options().exactMatchOnSecond) {
                for (const Item &item : *items) {
                    if (item.Code == text) {
                        match = &item;
                        break;
                    }
                }
            }
        }
        if (!match) {
            return false;
        }
        entry->SetBindingContext(QVariant::fromValue(*match));
        return true;
    }

    void ClearShown() override { shown.clear(); }

    QVariant ShownContext(int row) const override
    {
        if (row < 0 || row >= shown.size()) {
            return QVariant();
        }
        return QVariant::fromValue(shown.at(row));
    }

private:
    const QList<Item> *Source() const
    {
        return source && source->has_value() ? &source->value() : nullptr;
    }

    const std::optional<QList<Item>> *source = nullptr;
    QList<Item> shown;
};
