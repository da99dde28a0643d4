/*
 * Turns the deployment file's values into the session's settings. Load reads and checks them and
 * hands the initialisation vector to CipherHelper instead of keeping it, so part of the cipher's
 * state lives outside SessionConfig. Load does not publish its result: SetCurrent stores a config
 * in the one process-wide instance, which Current gives back by reference.
 */
#include "session_config.h"

#include "cipher_helper.h"

#include "platform/deployment.h"

#include <QCoreApplication>
#include <QDir>

namespace {

const QString PassPhraseKey = QStringLiteral("Cipher/PassPhrase");
const QString IvKey = QStringLiteral("Cipher/Iv");
const QString NoticeAddressKey = QStringLiteral("Notice/Address");
const QString NoticeTimeoutKey = QStringLiteral("Notice/TimeoutMs");
const QString NoticeFileKey = QStringLiteral("Notice/File");
const QString NoticeMaxReplyBytesKey = QStringLiteral("Notice/MaxReplyBytes");
const QString FolderBrowserKey = QStringLiteral("Desktop/FolderBrowserProgram");

// Built on the first call; until SetCurrent runs it holds the struct's own defaults.
SessionConfig &CurrentConfig()
{
    static SessionConfig config;
    return config;
}

[[noreturn]] void Malformed(const platform::Deployment &deployment, const QString &key,
                            const QString &expectation)
{
    throw platform::DeploymentError(
        QStringLiteral("The deployment setting '%1' in %2 must be %3.")
            .arg(key, QDir::toNativeSeparators(deployment.FilePath()), expectation));
}

} // namespace

SessionConfig SessionConfig::Load(const platform::Deployment &deployment)
{
    SessionConfig config;
    // Without a cipher the client still starts; signing in then says what is missing.
    config.CipherPassPhrase = deployment.Text(PassPhraseKey);
    const QString iv = deployment.Text(IvKey);
    if (!iv.isEmpty()) {
        const QByteArray ivBytes = iv.toLatin1();
        // The round trip catches what the size cannot: with one euro sign among sixteen
        // characters, toLatin1 may still give sixteen bytes, but they no longer read back as the
        // same text.
        if (ivBytes.size() != CipherHelper::BlockSize || QString::fromLatin1(ivBytes) != iv) {
            Malformed(deployment, IvKey, QStringLiteral("exactly 16 ASCII characters"));
        }
        CipherHelper::SetInitializationVector(ivBytes);
    }

    config.NoticeAddress = deployment.Url(NoticeAddressKey, QUrl(),
                                          { QStringLiteral("http"), QStringLiteral("https") });
    config.NoticeTimeoutMs = deployment.Integer(NoticeTimeoutKey, 4000, 100, 60000);
    // The fallback is the member's own initialiser, 16 MiB, so that default is written in one
    // place.
    config.NoticeMaxReplyBytes =
        deployment.Integer(NoticeMaxReplyBytesKey, config.NoticeMaxReplyBytes, 1024, 1 << 30);
    config.NoticeFile = deployment.Path(
        NoticeFileKey,
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("notice.xml")));
    config.FolderBrowserProgram = deployment.Text(FolderBrowserKey, QStringLiteral("xdg-open"));
    return config;
}

QList<platform::DeploymentKey> SessionConfig::DeploymentKeys()
{
    return { { PassPhraseKey },    { IvKey },         { NoticeAddressKey },
             { NoticeTimeoutKey }, { NoticeFileKey }, { NoticeMaxReplyBytesKey },
             { FolderBrowserKey } };
}

// The vector is process-wide, so a config that Load did not make can also answer true once some
// Load has set it.
bool SessionConfig::HasCipher() const
{
    return !CipherPassPhrase.isEmpty() && CipherHelper::HasInitializationVector();
}

const SessionConfig &SessionConfig::Current()
{
    return CurrentConfig();
}

void SessionConfig::SetCurrent(SessionConfig config)
{
    CurrentConfig() = std::move(config);
}
