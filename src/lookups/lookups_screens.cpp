/*
 * Ties screen names to factories, so a screen can be opened by its name without its page class
 * being known to the opener. Registering creates no page: each entry holds a placement and a
 * factory, and every call of a factory makes a new page. Data travels through the arguments, which
 * a factory copies into the page's public fields before returning it, so they are in place when
 * the page is shown and starts loading. Factories that need nothing from the opener ignore the
 * arguments.
 */
#include "lookups_screens.h"

#include "checkout_form_page.h"
#include "dynamic_list_view.h"
#include "entry_form_page.h"
#include "filtered_list_view.h"
#include "lookup_list_page.h"
#include "lookup_table_page.h"
#include "lookups_texts.h"
#include "record_actions_view.h"
#include "selection_form_page.h"
#include "workspace_page.h"

#include "home/screen_names.h"
#include "home/screen_registry.h"
#include "platform/entry.h"
#include "platform/handler.h"
#include "record_form/record_form_page.h"

#include <memory>

namespace {

// The record form's lookup list page of type `Page`, with the keys the form handed over.
template<class Page> home::ScreenFactory LookupListFactory()
{
    // One template serves the three list pages because the fields set here belong to their common
    // base, LookupListPage. ChoiceCode is not among them, so it stays -1 until someone else sets
    // it.
    return [](const home::ScreenArguments &arguments) {
        auto *page = new Page;
        // A value that is missing or not convertible to text becomes an empty string here, without
        // any error, so a mistyped argument name shows up only as an empty key in the page's
        // requests.
        page->RecordKindCode = arguments.value(ScreenNames::RecordKindCodeArgument).toString();
        page->RecordNumber = arguments.value(ScreenNames::RecordNumberArgument).toString();
        page->RecordSubKey = arguments.value(ScreenNames::RecordSubKeyArgument).toString();
        page->RecordRowValue = arguments.value(ScreenNames::RecordRowValueArgument).toString();
        page->RecordLabelText = arguments.value(ScreenNames::RecordLabelTextArgument).toString();
        page->RecordId = arguments.value(ScreenNames::RecordIdArgument).toString();
        // The form travels as a plain QObject pointer. The cast gives null when the argument holds
        // no object or one of another class, which the page allows; Form is a QPointer, so it also
        // turns null if the form is destroyed first.
        page->Form = qobject_cast<RecordFormPage *>(
            arguments.value(ScreenNames::FormArgument).value<QObject *>());
        return page;
    };
}

} // namespace

void RegisterLookupsScreens()
{
    [[maybe_unused]] home::ScreenRegistry &registry = home::ScreenRegistry::Instance();
    using home::ScreenPlacement;
    registry.Register(ScreenNames::LookupListB, ScreenPlacement::Pushed,
                      LookupListFactory<LookupListPageB>());
    registry.Register(ScreenNames::LookupListC, ScreenPlacement::Pushed,
                      LookupListFactory<LookupListPageC>());
    registry.Register(ScreenNames::LookupListD, ScreenPlacement::Pushed,
                      LookupListFactory<LookupListPageD>());
    // The record form's entry form: its key and caption in the first two entries, the pickers
    // from the option list with the form's own code chosen. The page opens at once and the list
    // comes from a worker; a failure is said in the page.
    registry.Register(ScreenNames::EntryForm, ScreenPlacement::Pushed,
                      [](const home::ScreenArguments &arguments) {
                          // Held by a unique_ptr while it is filled, so an exception on the way
                          // deletes the page; release() then hands it to the caller.
                          auto page = std::make_unique<EntryFormPage>();
                          page->Form = qobject_cast<RecordFormPage *>(
                              arguments.value(ScreenNames::FormArgument).value<QObject *>());
                          page->EntryFormKeyEntry->setText(
                              arguments.value(ScreenNames::EntryKeyArgument).toString());
                          page->EntryFormEntryC->setText(
                              arguments.value(ScreenNames::EntryCaptionArgument).toString());
                          // Started without being awaited, since the factory has to return the
                          // page. It comes last, after Form and both entries are filled.
                          platform::Fire(page.get(), &EntryFormPage::LoadOptionsAsync,
                                         arguments.value(ScreenNames::FormCodeArgument).toString());
                          return page.release();
                      });
    // The home page's check-out form: an entry form wired to reserve the record whose key is
    // typed. Its form list loads as the entry form's does.
    registry.Register(ScreenNames::CheckoutForm, ScreenPlacement::Pushed,
                      [](const home::ScreenArguments &) {
                          auto page = std::make_unique<EntryFormPage>();
                          CheckoutForm::Attach(page.get());
                          return page.release();
                      });
    registry.Register(
        ScreenNames::LookupTable, ScreenPlacement::Pushed,
        [](const home::ScreenArguments &arguments) {
            auto *page = new LookupTablePage;
            // Both fields must be set before the page loads: OnLoaded puts RecordTitle behind the
            // title prefix, and LoadText sends RecordId. The title "Order 400101" gives the window
            // title "Long text of the record: Order 400101".
            page->RecordTitle = arguments.value(ScreenNames::RecordTitleArgument).toString();
            page->RecordId = arguments.value(ScreenNames::RecordIdArgument).toString();
            return page;
        },
        QStringLiteral("Record text"));
    registry.Register(
        ScreenNames::LookupTableSample, ScreenPlacement::Pushed,
        [](const home::ScreenArguments &) {
            auto *page = new LookupTablePage;
            // Fixed values replace the arguments, but the text is still queried: the request goes
            // out with record 601.
            page->RecordTitle = LookupsTexts::SampleRecordTitle;
            page->RecordId = LookupsTexts::SampleRecordId;
            return page;
        },
        QStringLiteral("Record text (sample)"));
    registry.Register(
        ScreenNames::SelectionForm, ScreenPlacement::Pushed,
        [](const home::ScreenArguments &arguments) {
            auto *page = new SelectionFormPage;
            // Takes the same two arguments as the record text screen, so an opener can pass one
            // set to either.
            page->RecordTitle = arguments.value(ScreenNames::RecordTitleArgument).toString();
            page->RecordId = arguments.value(ScreenNames::RecordIdArgument).toString();
            return page;
        },
        QStringLiteral("Catalogue values"));
    registry.Register(
        ScreenNames::SelectionFormSample, ScreenPlacement::Pushed,
        [](const home::ScreenArguments &) {
            auto *page = new SelectionFormPage;
            page->RecordTitle = LookupsTexts::SampleRecordTitle;
            page->RecordId = LookupsTexts::SampleRecordId;
            return page;
        },
        QStringLiteral("Catalogue values (sample)"));
    registry.Register(ScreenNames::RecordActions, ScreenPlacement::Hosted,
                      [](const home::ScreenArguments &) { return new RecordActionsView; });
    registry.Register(ScreenNames::DynamicList, ScreenPlacement::Hosted,
                      [](const home::ScreenArguments &) { return new DynamicListView; });
    registry.Register(ScreenNames::FilteredList, ScreenPlacement::Hosted,
                      [](const home::ScreenArguments &) { return new FilteredListView; });
    registry.Register(ScreenNames::Workspace, ScreenPlacement::Window,
                      [](const home::ScreenArguments &) { return new WorkspacePage; });
}
