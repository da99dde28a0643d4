#pragma once

/// Registers the screens of the reports (the date-range summary) with the screen registry.
void RegisterReportsScreens();
