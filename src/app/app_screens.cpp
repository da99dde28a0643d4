/*
 * Runs the six subsystems' own registration functions in one fixed sequence, home first; another
 * subsystem's screens would need an include and a call here.
 */
#include "app_screens.h"

#include "boards/boards_screens.h"
#include "documents/documents_screens.h"
#include "home/home_screens.h"
#include "lookups/lookups_screens.h"
#include "record_form/record_form_screens.h"
#include "reports/reports_screens.h"

void RegisterAllScreens()
{
    RegisterHomeScreens();
    RegisterRecordFormScreens();
    RegisterLookupsScreens();
    RegisterReportsScreens();
    RegisterBoardsScreens();
    RegisterDocumentsScreens();
}
