#include "app_screens.h"

#include "record_form/record_form_screens.h"
#include "reports/reports_screens.h"

void RegisterAllScreens()
{
    RegisterRecordFormScreens();
    RegisterReportsScreens();
}
