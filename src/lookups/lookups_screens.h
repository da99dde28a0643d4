#pragma once

/// Registers the lookup, list and form pages with the screen registry.
void RegisterLookupsScreens();
