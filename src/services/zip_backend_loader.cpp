/*
 * Builds the plugin object on the first call and returns that same object to every later caller.
 */
#include "zip_backend_loader.h"

#include <QString>

const platform::BackendPlugin &ZipBackendPlugin()
{
    static const platform::BackendPlugin plugin(QStringLiteral(BACKDESK_ZIP_PLUGIN_FILE),
                                                QStringLiteral("BACKDESK_ZIP_PLUGIN"),
                                                QStringLiteral("ZIP support"));
    return plugin;
}
