/*
 * Adds one hosted entry to the shared screen registry; its factory ignores the arguments and makes
 * a new view per call.
 */
#include "home_screens.h"

#include "screen_names.h"
#include "screen_registry.h"

#include "services/archive_store_view.h"

void RegisterHomeScreens()
{
    using home::ScreenPlacement;
    home::ScreenRegistry &registry = home::ScreenRegistry::Instance();
    registry.Register(ScreenNames::ArchiveStore, ScreenPlacement::Hosted,
                      [](const home::ScreenArguments &) { return new ArchiveStoreView; });
}
