#include "app_builder.h"

#include "app.h"
#include "app_texts.h"
#include "login_page.h"

#include "platform/fonts.h"
#include "session/session_texts.h"

#include <functional>

namespace {

// Created on first use and kept for the process, so that fonts are configured once.
const std::function<void()> &ConfigureFonts()
{
    static const std::function<void()> action = [] {
        platform::Fonts::Register(SessionTexts::PrimaryFont, AppTexts::PrimaryFontFile);
        platform::Fonts::Register(SessionTexts::SecondaryFont, AppTexts::SecondaryFontFile);
    };
    return action;
}

} // namespace

std::unique_ptr<App> AppBuilder::CreateApp()
{
    // The sign-in page's images are decoded on a worker thread while the fonts are registered
    // and the window is made.
    LoginPage::PrefetchImages();
    ConfigureFonts()();
    return std::make_unique<App>();
}
