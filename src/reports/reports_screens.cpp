/*
 * Hands five screens to the screen registry, each as a name, a placement and a factory. No view is
 * built at registration: a factory ignores its arguments and makes a new widget on each call.
 */
#include "reports_screens.h"

#include "calculation_form_page.h"
#include "date_range_report_view.h"
#include "date_range_summary_view.h"
#include "remote_files_calendar_view.h"
#include "schedule_grid_view.h"

#include "home/screen_names.h"
#include "home/screen_registry.h"

void RegisterReportsScreens()
{
    using home::ScreenPlacement;
    // The registry is one shared instance, so this has to run before a screen is asked for by one
    // of these names.
    home::ScreenRegistry &registry = home::ScreenRegistry::Instance();
    registry.Register(ScreenNames::DateRangeSummary, ScreenPlacement::Hosted,
                      [](const home::ScreenArguments &) { return new DateRangeSummaryView; });
    registry.Register(ScreenNames::RemoteFilesCalendar, ScreenPlacement::Hosted,
                      [](const home::ScreenArguments &) { return new RemoteFilesCalendarView; });
    registry.Register(ScreenNames::DateRangeReport, ScreenPlacement::Hosted,
                      [](const home::ScreenArguments &) { return new DateRangeReportView; });
    registry.Register(ScreenNames::ScheduleGrid, ScreenPlacement::Hosted,
                      [](const home::ScreenArguments &) { return new ScheduleGridView; });
    // The one screen here with the Window placement; the four above are Hosted.
    registry.Register(ScreenNames::CalculationForm, ScreenPlacement::Window,
                      [](const home::ScreenArguments &) { return new CalculationFormPage; });
}
