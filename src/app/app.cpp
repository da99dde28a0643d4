#include "app.h"

#include "app_shell.h"

#include "platform/application.h"

App::App(QObject *parent)
    : QObject(parent)
{
    InitializeComponent();
    platform::Application::Current()->SetMainPage(new AppShell);
}

void App::InitializeComponent()
{
    // Colours first, then the styles that are written in terms of them.
    // TODO(sign-in work): the palette and the style sheets are filled in with the sign-in screen.
}
