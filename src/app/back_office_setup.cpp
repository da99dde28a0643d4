#include "back_office_setup.h"

#include "brenlow/back_office_connections.h"
#include "brenlow/back_office_error.h"
#include "brenlow/back_office_installer.h"
#include "brenlow/back_office_url.h"
#include "platform/deployment.h"

#include <QDir>

namespace {

const QString UrlKey = QStringLiteral("BackOffice/Url");
const QString SecondaryUrlKey = QStringLiteral("BackOffice/SecondaryUrl");

// An address that cannot be parsed is a fault of the deployment file, so say which key it is.
QString CheckedUrl(const platform::Deployment &deployment, const QString &key)
{
    const QString url = deployment.Text(key).trimmed();
    if (!url.isEmpty()) {
        try {
            brenlow::BackOfficeUrl::Parse(url);
        } catch (const brenlow::BackOfficeError &error) {
            throw platform::DeploymentError(
                QStringLiteral("The deployment setting '%1' in %2 is not a back-office address: %3")
                    .arg(key, QDir::toNativeSeparators(deployment.FilePath()),
                         QString::fromUtf8(error.what())));
        }
    }
    return url;
}

} // namespace

void BackOfficeSetup::Configure(const platform::Deployment &deployment)
{
    QString primary = CheckedUrl(deployment, UrlKey);
    const QString secondary = CheckedUrl(deployment, SecondaryUrlKey);
    if (primary.isEmpty()) {
        const QString path = EmbeddedBackOfficePath();
        brenlow::EnsureEmbeddedBackOffice(path);
        primary = path;
    }
    brenlow::BackOfficeConnections::Configure(primary, secondary);
}

QString BackOfficeSetup::EmbeddedBackOfficePath()
{
    return brenlow::BackOfficeInstaller::DefaultEmbeddedFilePath();
}
