#pragma once

/// Registers every subsystem's screens with the home page's screen registry. Idempotent; the
/// application does it before its first page is shown.
void RegisterAllScreens();
