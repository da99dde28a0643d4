#pragma once

#include <QString>

namespace platform {
class Deployment;
}

/// Connects the business layer to the back office that the deployment names: the embedded one in
/// the user's data folder when none is named (created with the demo organisation on first use).
/// Throws `BackOfficeError` when the back office cannot be created or opened.
class BackOfficeSetup
{
public:
    static void Configure(const platform::Deployment &deployment);

    /// Where the embedded back office lives for this user.
    static QString EmbeddedBackOfficePath();
};
