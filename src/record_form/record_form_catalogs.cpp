#include "record_form_page.h"
#include "record_form_texts.h"

#include "brenlow/back_office_request.h"
#include "platform/picker.h"

#include <QDate>

// The catalogue chain: every picker and the first two dropdown lists, filled once when the page
// first loads, one request each and always in this order. A failed request ends the chain
// there; the pickers after it stay empty.

using namespace RecordFormTexts;

namespace {

brenlow::ResultTable Run(const QString &operation, const QString &settingsCode = QString(),
                         bool withSettingsCode = false)
{
    brenlow::BackOfficeRequest request;
    request.OperationName = operation;
    if (withSettingsCode) {
        request.Parameters.Add(SettingsCodeParam, settingsCode);
    }
    return request.Execute();
}

// One item per row, each property from its column; `Make` builds the item from the row.
template<class Item, class Make>
QList<Item> Items(const brenlow::ResultTable &table, QList<Item> items, Make make)
{
    items.reserve(items.size() + table.RowCount());
    for (int row = 0; row < table.RowCount(); ++row) {
        items.append(make(row));
    }
    return items;
}

// The catalogue set that the settings row names; empty when there is none.
QString SettingsCode(const brenlow::ResultTable &settings)
{
    return settings.IsEmpty() || !settings.HasColumn(SettingsCodeColumn)
        ? QStringLiteral("")
        : settings.Text(0, SettingsCodeColumn);
}

template<class Item> void Fill(platform::Picker *picker, const QList<Item> &items)
{
    picker->SetItemsSource(items, [](const Item &item) { return catalog::DisplayText(item); });
}

} // namespace

void RecordFormPage::LoadCatalogs()
{
    const brenlow::ResultTable types = Run(FormTypesOperation, SettingsCode(SettingsRow), true);
    FormCatalogItemA typePlaceholder;
    typePlaceholder.Code = QStringLiteral("");
    typePlaceholder.Text = SearchPickerPlaceholder;
    Fill(SearchPicker, Items(types, QList { typePlaceholder }, [&types](int row) {
             return FormCatalogItemA { types.Text(row, SettingsCodeColumn),
                                       types.Text(row, FormTypeNameColumn) };
         }));

    LoadDropdown1Items();
    LoadChoiceItems();
    LoadDropdown4Items();
}

void RecordFormPage::LoadDropdown1Items()
{
    const brenlow::ResultTable subjects =
        Run(Dropdown1ItemsOperation, SettingsCode(SettingsRow), true);
    // Replaced even by an empty list: this form offers no subjects then.
    L_Dd1Items = Items(subjects, QList<FormCatalogValueA>(), [&subjects](int row) {
        FormCatalogValueA item;
        item.Text = subjects.Text(row, Dropdown1TextColumn);
        return item;
    });
}

void RecordFormPage::LoadChoiceItems()
{
    const brenlow::ResultTable choices = Run(ChoiceItemsOperation);
    Fill(Sec6Picker,
         Items(choices, QList { ChoiceItem { Sec6PickerPlaceholder, QStringLiteral("") } },
               [&choices](int row) {
                   return ChoiceItem { choices.Text(row, ChoiceFirstColumn),
                                       choices.Text(row, ChoiceSecondColumn) };
               }));
    LoadSec9Items();
}

void RecordFormPage::LoadSec9Items()
{
    const brenlow::ResultTable regions = Run(Sec9ItemsOperation);
    Fill(Sec9Picker,
         Items(regions, QList { FormCatalogItemC { Sec9PickerPlaceholder, ZeroText } },
               [&regions](int row) {
                   return FormCatalogItemC { regions.Text(row, Sec9FirstColumn),
                                             regions.Text(row, Sec9SecondColumn) };
               }));
    LoadYearItems();
}

void RecordFormPage::LoadYearItems()
{
    // From 25 years ahead down to 99 years back, newest first.
    const int year = QDate::currentDate().year();
    brenlow::ResultTable years(QStringList { YearColumn });
    for (int value = year + 25; value >= year - 99; --value) {
        years.AppendRow({ value });
    }
    FormCatalogValueB placeholder;
    placeholder.Text = YearPickerPlaceholder;
    Fill(Sec10Picker1, Items(years, QList { placeholder }, [&years](int row) {
             FormCatalogValueB item;
             item.Text = years.Text(row, YearColumn);
             return item;
         }));
    LoadSec10Items();
}

void RecordFormPage::LoadSec10Items()
{
    const brenlow::ResultTable periods = Run(Sec10ItemsOperation);
    FormCatalogItemD placeholder;
    placeholder.Text = Sec10PickerPlaceholder;
    Fill(Sec10Picker2, Items(periods, QList { placeholder }, [&periods](int row) {
             // Periods carry no code of their own.
             FormCatalogItemD item;
             item.Text = periods.Text(row, Sec10FirstColumn);
             return item;
         }));
    LoadSec13Items();
}

void RecordFormPage::LoadSec13Items()
{
    const brenlow::ResultTable categories = Run(Sec13ItemsOperation);
    Fill(Sec13Picker,
         Items(categories, QList { FormCatalogItemE { Sec13PickerPlaceholder, ZeroText } },
               [&categories](int row) {
                   return FormCatalogItemE { categories.Text(row, Sec13FirstColumn),
                                             categories.Text(row, Sec13SecondColumn) };
               }));
    LoadSec15Items();
}

namespace {

QList<FormCatalogItemF> SiteKinds()
{
    const brenlow::ResultTable kinds = Run(Sec15ItemsOperation);
    return Items(kinds, QList { FormCatalogItemF { Sec15PickerPlaceholder, ZeroText } },
                 [&kinds](int row) {
                     return FormCatalogItemF { kinds.Text(row, Sec15FirstColumn),
                                               kinds.Text(row, Sec15SecondColumn) };
                 });
}

} // namespace

void RecordFormPage::LoadSec15Items()
{
    Fill(Sec15Picker, SiteKinds());
    LoadSec16Items();
}

void RecordFormPage::LoadSec16Items()
{
    // Its own request: the two rows' pickers never share one list.
    Fill(Sec16Picker, SiteKinds());
    LoadDropdown2Items();
}

void RecordFormPage::LoadDropdown2Items()
{
    const brenlow::ResultTable contacts = Run(Dropdown2ItemsOperation);
    // An empty answer keeps the list that is there (none on the first load).
    if (contacts.IsEmpty()) {
        return;
    }
    L_Dd2Items = Items(contacts, QList<FormCatalogItemG>(), [&contacts](int row) {
        return FormCatalogItemG { contacts.Text(row, Dropdown2FirstColumn),
                                  contacts.Text(row, Dropdown2SecondColumn) };
    });
}
