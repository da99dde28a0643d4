#include "app.h"

#include "app_screens.h"
#include "app_shell.h"
#include "app_style_resources.h"
#include "app_texts.h"

#include "platform/application.h"
#include "platform/fonts.h"
#include "session/session_texts.h"

#include <QApplication>

App::App(QObject *parent)
    : QObject(parent)
{
    InitializeComponent();
    RegisterAllScreens();
    platform::Application::Current()->SetMainPage(new AppShell);
}

void App::InitializeComponent()
{
    // Colours first, then the styles that are written in terms of them; the client keeps its
    // light look from here on, whatever the desktop's palette.
    auto *application = qobject_cast<QApplication *>(QCoreApplication::instance());
    if (application) {
        AppStyleResources::Apply(*application, platform::Fonts::Family(SessionTexts::PrimaryFont));
    }
}
