#include "lookups_screens.h"

#include "home/screen_names.h"
#include "home/screen_registry.h"

void RegisterLookupsScreens()
{
    [[maybe_unused]] home::ScreenRegistry &registry = home::ScreenRegistry::Instance();
}
