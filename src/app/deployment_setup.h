#pragma once

#include <QList>
#include <QString>

namespace platform {
struct DeploymentKey;
}

/// The start-up step that makes the deployment file the process's settings, or says why not.
class DeploymentSetup
{
public:
    /// Every key that the client reads, as each subsystem that reads keys declares them.
    static QList<platform::DeploymentKey> KnownKeys();

    /// Reads the deployment file at `path` and checks it before any screen shows: a path given on
    /// the command line (`pathGiven`) must name a file; sections and keys that the client does
    /// not read are refused; every value that is read at start or later (the session's, the
    /// chat's and the back office's) must be well formed. Then connects the back office
    /// (BackOfficeSetup::Configure) and makes the file the process's settings
    /// (platform::Deployment::Instance, SessionConfig::Current).
    ///
    /// Throws platform::DeploymentError naming the file (and the key), or
    /// brenlow::BackOfficeError when the back office cannot be created; the process's deployment
    /// settings stay as they were then.
    static void Apply(const QString &path, bool pathGiven);

    /// As Apply, but the embedded back office is checked and brought up to date on a thread of
    /// its own (BackOfficeSetup::ConfigureInBackground) while the window is built; the process's
    /// settings are made at once. BackOfficeSetup::Finish() then waits for it and throws
    /// brenlow::BackOfficeError when it failed; the start must stop then.
    static void ApplyForStart(const QString &path, bool pathGiven);

private:
    static void Apply(const QString &path, bool pathGiven, bool inBackground);
};
