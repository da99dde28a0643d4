#pragma once

#include <QList>
#include <QStringList>

namespace platform {
class Deployment;
struct DeploymentKey;
} // namespace platform

/// The live data page's deployment settings: the page scripts it runs in a site the record
/// form opened it on (LiveData/PageScript1 to PageScript4; an empty one is left out). The
/// sites' addresses are the record form's settings, which opens the page.
struct LiveDataSettings
{
    /// Always BoardsTexts::PageScriptCount texts.
    QStringList PageScripts;

    static LiveDataSettings Load(const platform::Deployment &deployment);
    /// Load() of the process-wide deployment settings.
    static LiveDataSettings Current();
    /// The deployment keys that Load reads.
    static QList<platform::DeploymentKey> DeploymentKeys();
};
