#include "record_form_page.h"
#include "record_form_texts.h"

#include "brenlow/back_office_request.h"
#include "platform/clock.h"
#include "platform/picker.h"
#include "widgets/result_items.h"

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

// The catalogue set that the settings row names; empty when there is none.
QString SettingsCode(const brenlow::ResultTable &settings)
{
    return settings.IsEmpty() || !settings.HasColumn(SettingsCodeColumn)
        ? QStringLiteral("")
        : settings.Text(0, SettingsCodeColumn);
}

} // namespace

void RecordFormPage::LoadCatalogs()
{
    const brenlow::ResultTable types = Run(FormTypesOperation, SettingsCode(SettingsRow), true);
    FormCatalogItemA typePlaceholder;
    typePlaceholder.Code = QStringLiteral("");
    typePlaceholder.Text = SearchPickerPlaceholder;
    widgets::FillPicker(SearchPicker, typePlaceholder, types, FormTypeNameColumn,
                        SettingsCodeColumn);

    LoadDropdown1Items();
    LoadChoiceItems();
    LoadDropdown4Items();
}

void RecordFormPage::LoadDropdown1Items()
{
    const brenlow::ResultTable subjects =
        Run(Dropdown1ItemsOperation, SettingsCode(SettingsRow), true);
    // Replaced even by an empty list: this form offers no subjects then.
    L_Dd1Items = widgets::ItemsFromRows<FormCatalogValueA>(subjects, Dropdown1TextColumn);
}

void RecordFormPage::LoadChoiceItems()
{
    const brenlow::ResultTable choices = Run(ChoiceItemsOperation);
    widgets::FillPicker(Sec6Picker, ChoiceItem { Sec6PickerPlaceholder, QStringLiteral("") },
                        choices, ChoiceFirstColumn, ChoiceSecondColumn);
    LoadSec9Items();
}

void RecordFormPage::LoadSec9Items()
{
    const brenlow::ResultTable regions = Run(Sec9ItemsOperation);
    widgets::FillPicker(Sec9Picker, FormCatalogItemC { Sec9PickerPlaceholder, ZeroText }, regions,
                        Sec9FirstColumn, Sec9SecondColumn);
    LoadYearItems();
}

void RecordFormPage::LoadYearItems()
{
    // From 25 years ahead down to 99 years back, newest first.
    const int year = platform::Clock::Today().year();
    brenlow::ResultTable years(QStringList { YearColumn });
    for (int value = year + 25; value >= year - 99; --value) {
        years.AppendRow({ value });
    }
    FormCatalogValueB placeholder;
    placeholder.Text = YearPickerPlaceholder;
    widgets::FillPicker(Sec10Picker1, placeholder, years, YearColumn);
    LoadSec10Items();
}

void RecordFormPage::LoadSec10Items()
{
    const brenlow::ResultTable periods = Run(Sec10ItemsOperation);
    FormCatalogItemD placeholder;
    placeholder.Text = Sec10PickerPlaceholder;
    // Periods carry no code of their own.
    widgets::FillPicker(Sec10Picker2, placeholder, periods, Sec10FirstColumn);
    LoadSec13Items();
}

void RecordFormPage::LoadSec13Items()
{
    const brenlow::ResultTable categories = Run(Sec13ItemsOperation);
    widgets::FillPicker(Sec13Picker, FormCatalogItemE { Sec13PickerPlaceholder, ZeroText },
                        categories, Sec13FirstColumn, Sec13SecondColumn);
    LoadSec15Items();
}

namespace {

// The site kinds of a pick-up or drop-off row, one request for each picker.
void FillSiteKinds(platform::Picker *picker)
{
    widgets::FillPicker(picker, FormCatalogItemF { Sec15PickerPlaceholder, ZeroText },
                        Run(Sec15ItemsOperation), Sec15FirstColumn, Sec15SecondColumn);
}

} // namespace

void RecordFormPage::LoadSec15Items()
{
    FillSiteKinds(Sec15Picker);
    LoadSec16Items();
}

void RecordFormPage::LoadSec16Items()
{
    // Its own request: the two rows' pickers never share one list.
    FillSiteKinds(Sec16Picker);
    LoadDropdown2Items();
}

void RecordFormPage::LoadDropdown2Items()
{
    const brenlow::ResultTable contacts = Run(Dropdown2ItemsOperation);
    // An empty answer keeps the list that is there (none on the first load).
    if (contacts.IsEmpty()) {
        return;
    }
    L_Dd2Items = widgets::ItemsFromRows<FormCatalogItemG>(contacts, Dropdown2FirstColumn,
                                                          Dropdown2SecondColumn);
}
