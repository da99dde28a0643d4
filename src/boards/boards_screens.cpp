#include "boards_screens.h"

#include "live_data_page.h"
#include "refreshing_board_view.h"

#include "home/screen_names.h"
#include "home/screen_registry.h"
#include "platform/web_view.h"
#include "record_form/record_form_page.h"

#include <QUrl>

void RegisterBoardsScreens()
{
    home::ScreenRegistry::Instance().Register(
        ScreenNames::LiveData, home::ScreenPlacement::Window,
        [](const home::ScreenArguments &arguments) -> QWidget * {
            auto *page = new LiveDataPage;
            // The form hands itself over as a QObject: the registry knows no screen's class.
            page->OwnerForm = qobject_cast<RecordFormPage *>(
                arguments.value(ScreenNames::FormArgument).value<QObject *>());
            page->FormCode = arguments.value(ScreenNames::FormCodeArgument).toString();
            page->SettingText = arguments.value(ScreenNames::SettingTextArgument).toString();
            page->LiveDataWebView->SetSource(arguments.value(ScreenNames::AddressArgument).toUrl());
            return page;
        });
    home::ScreenRegistry::Instance().Register(
        ScreenNames::RefreshingBoard, home::ScreenPlacement::Hosted,
        [](const home::ScreenArguments &) { return new RefreshingBoardView; });
}
