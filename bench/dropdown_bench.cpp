// One keystroke in a searchable dropdown over 10,000 catalogue items, measured until the list
// shows the new matches (model replaced, pending events processed, the list painted). Goal:
// below 10 ms, for a list that shows every match and for one that shows the first ten copies.

#include "platform/entry.h"
#include "record_form/catalog_items.h"
#include "widgets/searchable_dropdown.h"

#include <QApplication>
#include <QListView>
#include <QWidget>

#include <benchmark/benchmark.h>
#include <memory>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int ItemCount = 10000;

std::optional<QList<CatalogItem>> Catalogue()
{
    QList<CatalogItem> items;
    items.reserve(ItemCount);
    for (int number = 0; number < ItemCount; ++number) {
        items.append(CatalogItem { u"CATALOGUE ITEM %1"_s.arg(number, 5, 10, QLatin1Char('0')),
                                   u"K%1"_s.arg(number) });
    }
    return items;
}

struct Form
{
    explicit Form(DropdownOptions options)
    {
        host.resize(800, 600);
        entry = new platform::Entry(&host);
        entry->setGeometry(20, 20, 300, 30);
        list = new QListView(&host);
        dropdown = std::make_unique<SearchableDropdown<CatalogItem>>(entry, list, &host, &source,
                                                                     std::move(options));
        host.show();
        QCoreApplication::processEvents();
    }

    // One text change, as a keystroke makes it, until the list shows the result.
    void Keystroke(const QString &text)
    {
        entry->setText(text);
        QCoreApplication::processEvents();
        list->viewport()->repaint();
    }

    QWidget host;
    platform::Entry *entry = nullptr;
    QListView *list = nullptr;
    std::optional<QList<CatalogItem>> source = Catalogue();
    std::unique_ptr<SearchableDropdown<CatalogItem>> dropdown;
};

// Alternates between two texts with the same matches, so every iteration is a real change.
void Run(benchmark::State &state, Form &form, const QString &first, const QString &second)
{
    bool flip = false;
    for (auto _ : state) {
        form.Keystroke(flip ? first : second);
        flip = !flip;
    }
    state.SetLabel(std::to_string(form.dropdown->ShownItems().size()) + " shown of "
                   + std::to_string(ItemCount));
}

// Like the catalogue item dropdown: every match shown, exact match on text and second property.
void BM_AllMatchesShown(benchmark::State &state)
{
    DropdownOptions options;
    options.shown = DropdownOptions::Shown::SourceItems;
    options.exactMatch = true;
    options.exactMatchOnSecond = true;
    Form form(options);
    Run(state, form, u"C"_s, u"CA"_s);
}
BENCHMARK(BM_AllMatchesShown)->Unit(benchmark::kMillisecond);

// The first ten copies; a text that many items hold ends the scan early, a rare one scans all.
void BM_FirstTenCopies(benchmark::State &state)
{
    DropdownOptions options;
    options.copySecond = true;
    options.exactMatch = true;
    Form form(options);
    if (state.range(0) == 0) {
        Run(state, form, u"C"_s, u"CA"_s);
    } else {
        Run(state, form, u"0999"_s, u"09999"_s);
    }
}
BENCHMARK(BM_FirstTenCopies)->ArgName("rare")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
