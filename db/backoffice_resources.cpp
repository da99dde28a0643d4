#include "backoffice_resources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE must be used outside any namespace.
void InitBackOfficeResources()
{
    Q_INIT_RESOURCE(backoffice_db);
}
