#pragma once

#include <QList>
#include <QString>
#include <QUrl>

namespace platform {
class Deployment;
struct DeploymentKey;
} // namespace platform

/// The deployment settings of the session's screens, read and checked once at start-up so that a
/// malformed value stops the client before any screen shows.
struct SessionConfig
{
    /// The pass phrase that stored passwords are enciphered with (`Cipher/PassPhrase`).
    QString CipherPassPhrase;
    /// The remote notice fetched by the sign-in page (`Notice/Address`); empty means none.
    QUrl NoticeAddress;
    /// How long the notice fetch may take (`Notice/TimeoutMs`).
    int NoticeTimeoutMs = 4000;
    /// The largest notice reply read (`Notice/MaxReplyBytes`); a larger one counts as a failed
    /// fetch, and no more of it is read.
    int NoticeMaxReplyBytes = 16 * 1024 * 1024;
    /// The local XML file with the version and notice (`Notice/File`).
    QString NoticeFile;
    /// The program that shows the client's folder when the notice is tapped
    /// (`Desktop/FolderBrowserProgram`).
    QString FolderBrowserProgram;

    /// Whether passwords can be enciphered and deciphered (both cipher settings are there).
    bool HasCipher() const;

    /// Reads and checks the settings; also gives the cipher its initialisation vector
    /// (`Cipher/Iv`, 16 characters). Throws platform::DeploymentError naming file and key.
    static SessionConfig Load(const platform::Deployment &deployment);
    /// The deployment keys that Load reads.
    static QList<platform::DeploymentKey> DeploymentKeys();

    /// The settings the process runs with (set once at start-up; tests set their own).
    static const SessionConfig &Current();
    static void SetCurrent(SessionConfig config);
};
