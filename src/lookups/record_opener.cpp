/*
 * Looks the record form up in the screen registry, has its factory build the widget from the two
 * arguments, and hands the resulting page to the application to open as a window.
 */
#include "record_opener.h"

#include "home/screen_names.h"
#include "home/screen_registry.h"
#include "platform/application.h"
#include "platform/page.h"

namespace lookups {

platform::Window *OpenRecordForm(const QString &formCode, const QString &recordNumber)
{
    const home::Screen *screen = home::ScreenRegistry::Instance().Find(ScreenNames::RecordForm);
    platform::Application *application = platform::Application::Current();
    if (!screen || !screen->factory || !application) {
        return nullptr;
    }
    QWidget *widget = screen->factory({ { ScreenNames::FormCodeArgument, formCode },
                                        { ScreenNames::RecordNumberArgument, recordNumber } });
    auto *page = qobject_cast<platform::Page *>(widget);
    if (!page) {
        // A widget that is no Page is never passed to OpenWindow, so it has to be freed here; a
        // null result also lands here, where delete does nothing.
        delete widget;
        return nullptr;
    }
    return application->OpenWindow(page);
}

} // namespace lookups
