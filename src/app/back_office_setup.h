#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QIODevice;

namespace brenlow {
class BackOfficeUrl;
}

namespace platform {
class Deployment;
struct DeploymentKey;
} // namespace platform

/// Connects the business layer to the back office that the deployment names: the embedded one in
/// the user's data folder when none is named (created with the demo organisation on first use).
/// Throws `BackOfficeError` when the back office cannot be created or opened, or when the
/// embedded one is not a complete back office (the message names the file and what to do). An
/// embedded back office that may not be written is used read-only, with a warning in the log.
class BackOfficeSetup
{
public:
    static void Configure(const platform::Deployment &deployment);

    /// As Configure, but checks and brings the embedded back office up to date on a thread of
    /// its own, so that the window is built meanwhile; the back office is connected only when
    /// that work has ended. Finish() waits for it and throws what Configure would have thrown.
    /// Throws at once what the deployment's addresses make Configure throw.
    static void ConfigureInBackground(const platform::Deployment &deployment);
    /// Waits for the work ConfigureInBackground started, connects the back office and returns;
    /// throws its `BackOfficeError` (again at each call) when it failed. Returns at once when
    /// nothing was started.
    static void Finish();
    /// As Finish, without throwing: whether the back office is connected (or nothing was
    /// started).
    static bool WaitUntilReady();
    /// The deployment keys that Configure reads.
    static QList<platform::DeploymentKey> DeploymentKeys();

    /// Where the embedded back office lives for this user.
    static QString EmbeddedBackOfficePath();

    /// The address that `--install-backoffice <url>` installs into, with its PostgreSQL
    /// password. So that no other user of the computer sees the password in the process list,
    /// it is read from the first line of `passwordInput` when one is given
    /// (`--password-stdin`); without it libpq finds it itself in PGPASSWORD, the file PGPASSFILE
    /// names or ~/.pgpass. An address that holds a password still works but adds a warning to
    /// `warnings`. Throws `BackOfficeError` for an address that cannot be parsed, a password
    /// given both ways, an empty `passwordInput`, or a password input for an SQLite file.
    static brenlow::BackOfficeUrl InstallAddress(const QString &url, QIODevice *passwordInput,
                                                 QStringList &warnings);
};
