/*
 * Builds the nine searchable dropdowns and reloads the lists behind them; each list is a form
 * member whose address is given to its dropdown. The loads share one path: a back-office request
 * returns a table, and its rows become items with Text and Code. One choice drives the next: the
 * kind pickers reload the sites of dropdowns 6 and 8, a site reloads the units of dropdowns 7 and
 * 9, and an item in dropdown 4 fills the text of dropdown 5. CreateDropdowns has to run before
 * anything that uses the dropdown pointers.
 */
#include "record_form_page.h"
#include "record_form_texts.h"
#include "searchable_dropdown.h"

#include "brenlow/back_office_request.h"
#include "platform/entry.h"
#include "platform/handler.h"
#include "platform/picker.h"
#include "platform/switch.h"

#include <QListView>
#include <QTimer>

// The nine searchable dropdowns and the loaders of the lists that other choices drive.

using namespace RecordFormTexts;

namespace {

// The test is on the parameter's name, not its value: a named parameter with an empty value is
// still sent. The result comes back from this same call, so callers carry on only when the request
// has ended.
brenlow::ResultTable Run(const QString &operation, const QString &param = QString(),
                         const QString &value = QString())
{
    brenlow::BackOfficeRequest request;
    request.OperationName = operation;
    if (!param.isEmpty()) {
        request.Parameters.Add(param, value);
    }
    return request.Execute();
}

// One item per row: the first property from `first`, the second from `second`.
template<class Item>
QList<Item> RowsAs(const brenlow::ResultTable &table, const QString &first, const QString &second)
{
    // A table without rows gives an empty list, not a missing one, so an optional member assigned
    // from it holds a value.
    QList<Item> items;
    items.reserve(table.RowCount());
    for (int row = 0; row < table.RowCount(); ++row) {
        Item item;
        item.Text = table.Text(row, first);
        item.Code = table.Text(row, second);
        items.append(item);
    }
    return items;
}

} // namespace

void RecordFormPage::CreateDropdowns()
{
    using Shown = DropdownOptions::Shown;
    using TapContext = DropdownOptions::TapContext;

    DropdownOptions subjects;
    subjects.keepVisibilityWhenNoMatch = true;
    subjects.tapContext = TapContext::None;
    subjects.settleDelayMs = 300;
    subjects.replacedText = Dropdown1ReplacedText;
    subjects.replacement = JoinText;
    dropdown1 = std::make_unique<SearchableDropdown<FormCatalogValueA>>(
        Dropdown1Entry, Dropdown1List, FormContent, &L_Dd1Items, subjects);

    DropdownOptions contacts;
    contacts.shown = Shown::SourceItems;
    contacts.tapContext = TapContext::BeforeText;
    dropdown2 = std::make_unique<SearchableDropdown<FormCatalogItemG>>(
        Dropdown2Entry, Dropdown2List, FormContent, &L_Dd2Items, contacts);

    DropdownOptions places;
    places.copySecond = true;
    dropdown3 = std::make_unique<SearchableDropdown<DependentListItemB>>(
        Dropdown3Entry, Dropdown3List, FormContent, &L_Dd3Items, places);
    dropdown3->onLeft = [this](bool) {
        StartLocationPreviewIfDue();
    };

    DropdownOptions items;
    items.shown = Shown::SourceItems;
    items.exactMatch = true;
    items.exactMatchOnSecond = true;
    dropdown4 = std::make_unique<SearchableDropdown<CatalogItem>>(Dropdown4Entry, Dropdown4List,
                                                                  FormContent, &L_Dd4Items, items);
    dropdown4->onTapped = [this] {
        // LoadDropdown5Default has no RunReported of its own, unlike LoadSubListA and
        // LoadSubListB, so both callbacks of dropdown 4 supply it here.
        platform::RunReported(this, [this] { LoadDropdown5Default(); });
    };
    dropdown4->onExactMatch = [this] {
        platform::RunReported(this, [this] { LookupEnteredCode(); });
    };

    DropdownOptions variants;
    variants.shown = Shown::SourceItems;
    variants.tapContext = TapContext::None;
    dropdown5 = std::make_unique<SearchableDropdown<SubCatalogItem>>(
        Dropdown5Entry, Dropdown5List, FormContent, &L_Dd5Items, variants);

    // Each of these two option sets serves two dropdowns: `sites` goes to 6 and 8, `units` to 7
    // and 9. A change to one of them alters both sides of the form.
    DropdownOptions sites;
    sites.copySecond = true;
    sites.exactMatch = true;
    DropdownOptions units;
    units.exactMatch = true;

    dropdown6 = std::make_unique<SearchableDropdown<DependentListItem>>(
        Dropdown6Entry, Dropdown6List, FormContent, &L_Dd6Items, sites);
    dropdown6->onTapped = [this] {
        LoadSubListA();
    };
    dropdown6->onLeft = [this](bool) {
        LoadSubListA();
    };
    dropdown7 = std::make_unique<SearchableDropdown<SubListItem>>(Dropdown7Entry, Dropdown7List,
                                                                  FormContent, &L_Dd7Items, units);

    dropdown8 = std::make_unique<SearchableDropdown<DependentListItem>>(
        Dropdown8Entry, Dropdown8List, FormContent, &L_Dd8Items, sites);
    dropdown8->onTapped = [this] {
        LoadSubListB();
    };
    // Dropdown 6 reloads its units whenever this callback runs; dropdown 8 does so only when the
    // callback is passed true.
    dropdown8->onLeft = [this](bool closed) {
        if (closed) {
            LoadSubListB();
        }
    };
    dropdown9 = std::make_unique<SearchableDropdown<SubListItem>>(Dropdown9Entry, Dropdown9List,
                                                                  FormContent, &L_Dd9Items, units);
}

// The dropdowns are separate members with no common list to walk, so one added to CreateDropdowns
// needs its own line here.
void RecordFormPage::HideAllPanels()
{
    dropdown1->Hide();
    dropdown2->Hide();
    dropdown3->Hide();
    dropdown4->Hide();
    dropdown5->Hide();
    dropdown6->Hide();
    dropdown7->Hide();
    dropdown8->Hide();
    dropdown9->Hide();
}

// --- Lists that follow a picker -------------------------------------------------------------

void RecordFormPage::LoadDropdown3Items()
{
    platform::RunReported(this, [this] {
        const std::optional<FormCatalogItemC> region = Sec9Picker->SelectedAs<FormCatalogItemC>();
        // Index 0 counts as no region, just like -1. The request is made even then, with
        // NoCodeText in place of a region's code.
        const QString code = Sec9Picker->SelectedIndex() > 0 && region ? region->Code : NoCodeText;
        // Emptied before the request: if that throws, the list stays empty instead of keeping the
        // places of the region chosen before.
        L_Dd3Items = QList<DependentListItemB>();
        L_Dd3Items =
            RowsAs<DependentListItemB>(Run(Dropdown3ItemsOperation, Dropdown3ItemsParam, code),
                                       Dropdown3FirstColumn, Dropdown3SecondColumn);
    });
}

void RecordFormPage::UpdateSec13Switch4()
{
    // Gives the kind's text only from index 1 on; index 0 and an empty selection both come out as
    // no kind.
    const auto chosenKind = [](const platform::Picker *picker) -> std::optional<QString> {
        const std::optional<FormCatalogItemF> kind = picker->SelectedAs<FormCatalogItemF>();
        if (picker->SelectedIndex() >= 1 && kind) {
            return kind->Text;
        }
        return std::nullopt;
    };
    const std::optional<QString> first = chosenKind(Sec15Picker);
    const std::optional<QString> second = chosenKind(Sec16Picker);
    // The switch stays on when no kind is chosen or only the first is. With both chosen, it is on
    // only if FixedCodesA contains the second one's text. With only the second chosen, it is off.
    bool on = true;
    if (first && second) {
        on = FixedCodesA.contains(*second);
    } else if (second) {
        on = false;
    }
    Sec13Switch4->setToggled(on);
}

void RecordFormPage::LoadDropdown6Items()
{
    LoadSitesOfKind(Sec15Picker, L_Dd6Items);
}

void RecordFormPage::LoadDropdown8Items()
{
    LoadSitesOfKind(Sec16Picker, L_Dd8Items);
}

void RecordFormPage::LoadSitesOfKind(const platform::Picker *kindPicker,
                                     std::optional<QList<DependentListItem>> &sites)
{
    // The lambda holds the `kindPicker` parameter by reference, so it has to run before this
    // method returns.
    platform::RunReported(this, [&] {
        sites = QList<DependentListItem>();
        UpdateSec13Switch4();
        // A zero timeout queues the call for the event loop; it does not run at this point.
        QTimer::singleShot(0, this, &RecordFormPage::RunOnMainThreadB);
        // Without a kind no request is made and the list stays empty, whereas LoadDropdown3Items
        // still asks with a substitute code. The recalculation below starts in both cases, but not
        // when the request throws.
        if (const auto kind = kindPicker->SelectedAs<FormCatalogItemF>();
            kindPicker->SelectedIndex() >= 1 && kind) {
            sites = RowsAs<DependentListItem>(
                Run(DependentItemsOperation, DependentItemsParam, kind->Code), DependentFirstColumn,
                DependentSecondColumn);
        }
        platform::Fire(this, &RecordFormPage::RecalculateAsync);
    });
}

// --- Lists that follow a chosen item --------------------------------------------------------

namespace {

// The units of the site that `entry` stands for.
QList<SubListItem> UnitsOf(const platform::Entry *entry)
{
    // value() yields a default-constructed site when the context holds another type. Callers
    // therefore test HoldsContext first, or the request would go out with that default site's
    // code.
    const auto site = entry->BindingContext().value<DependentListItem>();
    return RowsAs<SubListItem>(Run(SubItemsOperation, SubItemsParam, site.Code),
                               SubItemsSecondColumn, SubItemsFirstColumn);
}

} // namespace

void RecordFormPage::LoadSubListA()
{
    platform::RunReported(this, [this] {
        // Text typed without choosing a site leaves no DependentListItem in the entry; the unit
        // list then stays as it was.
        if (Dropdown6Entry->HoldsContext<DependentListItem>()) {
            L_Dd7Items = QList<SubListItem>();
            L_Dd7Items = UnitsOf(Dropdown6Entry);
        }
    });
}

void RecordFormPage::LoadSubListB()
{
    platform::RunReported(this, [this] {
        if (Dropdown8Entry->HoldsContext<DependentListItem>()) {
            L_Dd9Items = QList<SubListItem>();
            L_Dd9Items = UnitsOf(Dropdown8Entry);
        }
    });
}

// --- The catalogue item and its variant -----------------------------------------------------

void RecordFormPage::LoadDropdown4Items()
{
    // Nothing is caught here or in LoadDropdown5Items, so a failed request reaches the caller; if
    // this first one throws, the variants are not reloaded either.
    const brenlow::ResultTable found = Run(Dropdown4ItemsOperation);
    // An empty answer keeps the catalogue that is there.
    if (!found.IsEmpty()) {
        L_Dd4Items = RowsAs<CatalogItem>(found, Dropdown4SecondColumn, Dropdown4FirstColumn);
    }
    LoadDropdown5Items();
}

void RecordFormPage::LoadDropdown5Items()
{
    const brenlow::ResultTable found = Run(Dropdown5ItemsOperation);
    if (found.IsEmpty()) {
        return;
    }
    // The list is built aside and assigned in one step, so a failure while reading rows leaves the
    // former variants whole. The request takes no parameter: these variants do not depend on the
    // item chosen in dropdown 4.
    QList<SubCatalogItem> variants;
    variants.reserve(found.RowCount());
    for (int row = 0; row < found.RowCount(); ++row) {
        SubCatalogItem variant;
        variant.Text = found.Text(row, Dropdown5TextColumn);
        variant.Code = found.Text(row, Dropdown5KeyColumn);
        variants.append(variant);
    }
    L_Dd5Items = variants;
}

void RecordFormPage::LoadDropdown5Default()
{
    if (!Dropdown4Entry->HoldsContext<CatalogItem>()) {
        return;
    }
    const auto item = Dropdown4Entry->BindingContext().value<CatalogItem>();
    const brenlow::ResultTable found =
        Run(Dropdown5DefaultOperation, Dropdown5DefaultParam, item.Code);
    // Without an answer the text already in dropdown 5 stays; otherwise the first row alone
    // replaces it, whatever had been entered there.
    if (found.IsEmpty()) {
        return;
    }
    Dropdown5Entry->setText(found.Text(0, Dropdown5TextColumn));
    // Filled by code, not typed: the variant's list must not open under an entry nobody is in.
    dropdown5->Hide();
}

void RecordFormPage::LookupEnteredCode()
{
    // The load below looks at the entry's context, not its text, so an emptied entry that still
    // holds an item has to be stopped here.
    if (!Dropdown4Entry->text().isEmpty()) {
        LoadDropdown5Default();
    }
}

// --- Location preview -----------------------------------------------------------------------

void RecordFormPage::Sec9PickerUnfocused()
{
    StartLocationPreviewIfDue();
}

void RecordFormPage::StartLocationPreviewIfDue()
{
    const bool regionChosen =
        Sec9Picker->SelectedIndex() > 0 && Sec9Picker->SelectedItem().isValid();
    // Only a record without a positive id qualifies, and either a region or some place text is
    // enough: with RecordId 0, the picker at index 0 and a place typed in, the call is queued.
    if (RecordId <= 0 && (regionChosen || !Dropdown3Entry->text().isEmpty())) {
        QTimer::singleShot(0, this, &RecordFormPage::RunOnMainThreadA);
    }
}
