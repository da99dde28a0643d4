#include "session_config.h"

#include "cipher_helper.h"

#include "platform/deployment.h"

#include <QCoreApplication>
#include <QDir>

namespace {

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
    config.CipherPassPhrase = deployment.Text(QStringLiteral("Cipher/PassPhrase"));
    const QString iv = deployment.Text(QStringLiteral("Cipher/Iv"));
    if (!iv.isEmpty()) {
        const QByteArray ivBytes = iv.toLatin1();
        if (ivBytes.size() != CipherHelper::BlockSize || QString::fromLatin1(ivBytes) != iv) {
            Malformed(deployment, QStringLiteral("Cipher/Iv"),
                      QStringLiteral("exactly 16 ASCII characters"));
        }
        CipherHelper::SetInitializationVector(ivBytes);
    }

    config.NoticeAddress = deployment.Url(QStringLiteral("Notice/Address"), QUrl(),
                                          { QStringLiteral("http"), QStringLiteral("https") });
    config.NoticeTimeoutMs =
        deployment.Integer(QStringLiteral("Notice/TimeoutMs"), 4000, 100, 60000);
    config.NoticeFile = deployment.Path(
        QStringLiteral("Notice/File"),
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("notice.xml")));
    config.FolderBrowserProgram =
        deployment.Text(QStringLiteral("Desktop/FolderBrowserProgram"), QStringLiteral("xdg-open"));
    return config;
}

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
