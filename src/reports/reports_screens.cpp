#include "reports_screens.h"

#include "date_range_summary_view.h"

#include "home/screen_names.h"
#include "home/screen_registry.h"

void RegisterReportsScreens()
{
    using home::ScreenPlacement;
    home::ScreenRegistry &registry = home::ScreenRegistry::Instance();
    registry.Register(ScreenNames::DateRangeSummary, ScreenPlacement::Hosted,
                      [](const home::ScreenArguments &) { return new DateRangeSummaryView; });
}
