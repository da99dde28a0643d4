/*
 * Registers a factory that builds a new record form in its own window and fills its code, title,
 * board flag and key from the screen arguments before handing it over.
 */
#include "record_form_screens.h"

#include "record_form_page.h"

#include "home/screen_names.h"
#include "home/screen_registry.h"
#include "platform/entry.h"

void RegisterRecordFormScreens()
{
    home::ScreenRegistry::Instance().Register(
        ScreenNames::RecordForm, home::ScreenPlacement::Window,
        [](const home::ScreenArguments &arguments) {
            // The form gets no parent here; whoever calls the factory takes it over.
            auto *form = new RecordFormPage;
            form->FormCode = arguments.value(ScreenNames::FormCodeArgument).toString();
            form->FormTitle = arguments.value(ScreenNames::FormTitleArgument).toString();
            form->OpenedFromBoard = arguments.value(ScreenNames::OpenedFromBoardArgument).toBool();
            // A handed-over record number: the form searches it once it has loaded.
            form->SearchEntry->setText(
                arguments.value(ScreenNames::RecordNumberArgument).toString());
            return form;
        });
}
