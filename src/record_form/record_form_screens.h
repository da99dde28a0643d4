#pragma once

/// Registers the record form with the screen registry: a page in a window of its own, opened
/// with the form code (and whether a live data board opened it).
void RegisterRecordFormScreens();
