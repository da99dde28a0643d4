#pragma once

/// Registers the screens that the home page hosts from the layers below the home page: the
/// archive store view.
void RegisterHomeScreens();
