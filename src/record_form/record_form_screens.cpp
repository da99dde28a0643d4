#include "record_form_screens.h"

#include "record_form_page.h"

#include "home/screen_names.h"
#include "home/screen_registry.h"
#include "platform/application.h"
#include "platform/entry.h"
#include "platform/window.h"

void RegisterRecordFormScreens()
{
    home::ScreenRegistry::Instance().Register(
        ScreenNames::RecordForm, home::ScreenPlacement::Window,
        [](const home::ScreenArguments &arguments) {
            // Built inside the window it opens in: built on its own and then moved into its
            // window, the form had every control's style, font and palette worked out a second
            // time, a quarter of the work from a tap to the drawn form.
            auto *window = platform::Application::Current() ? new platform::Window : nullptr;
            auto *form = new RecordFormPage(window);
            if (window) {
                window->SetPage(form);
            }
            form->FormCode = arguments.value(ScreenNames::FormCodeArgument).toString();
            form->FormTitle = arguments.value(ScreenNames::FormTitleArgument).toString();
            form->OpenedFromBoard = arguments.value(ScreenNames::OpenedFromBoardArgument).toBool();
            // A handed-over record number: the form searches it once it has loaded.
            form->SearchEntry->setText(
                arguments.value(ScreenNames::RecordNumberArgument).toString());
            return form;
        });
}
