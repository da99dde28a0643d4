#pragma once

/// Registers the live data page with the screen registry: the home page's board entries open it
/// on an address alone, the record form with itself, its FormCode and its settings text; and the
/// refreshing board, hosted in a tab of the home page.
void RegisterBoardsScreens();
