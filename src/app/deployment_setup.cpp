#include "deployment_setup.h"

#include "back_office_setup.h"

#include "boards/live_data_settings.h"
#include "documents/documents_screens.h"
#include "home/home_page.h"
#include "home/home_texts.h"
#include "home/tool_buttons_view.h"
#include "lookups/lookups_texts.h"
#include "platform/deployment.h"
#include "record_form/record_form_settings.h"
#include "reports/calculation_settings.h"
#include "reports/remote_folder.h"
#include "services/archive_store.h"
#include "services/external_api_client.h"
#include "services/external_soap_client.h"
#include "services/realtime_client.h"
#include "services/sip_call_answerer.h"
#include "session/session_config.h"
#include "soap_clients/soap_services_settings.h"
#include "widgets/shared_formats.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// Earlier versions read the default file from the application's own configuration folder.
// A file left there would now be passed over without a word, and the client would start on the
// embedded demo back office instead of the one the file names.
void RefuseFormerDefaultFile(const QString &path)
{
    const QString former =
        QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)
                        + QStringLiteral("/deployment.ini"));
    if (former == QDir::cleanPath(path) || QFileInfo::exists(path) || !QFileInfo::exists(former)) {
        return;
    }
    throw platform::DeploymentError(
        QStringLiteral("No deployment file is at %1, where the client reads it, but one is at "
                       "%2, where earlier versions read it. Move it to %1, or give it with "
                       "--deployment.")
            .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(former)));
}

} // namespace

QList<platform::DeploymentKey> DeploymentSetup::KnownKeys()
{
    QList<platform::DeploymentKey> keys = BackOfficeSetup::DeploymentKeys();
    keys += SessionConfig::DeploymentKeys();
    // The home page's desktop-program entry (HomePage::StartDesktopProgram).
    keys += { { HomeTexts::DesktopProgramSetting },
              { HomeTexts::DesktopProgramArgumentSetting, true } };
    // The page that a tap on the home page's information line opens.
    keys.append({ HomeTexts::ExternalTargetAddressSetting });
    // The folder the lists save into and the information line opens.
    keys.append({ SharedFormats::LocalFolderSetting });
    keys += RealtimeClient::DeploymentKeys();
    keys += ExternalApiClient::DeploymentKeys();
    keys += ExternalSoapClient::DeploymentKeys();
    keys += ArchiveStore::DeploymentKeys();
    // The tool buttons view's page.
    keys.append({ HomeTexts::ToolWebAddressSetting });
    // The page of the record actions view, and the bound of the user's record list.
    keys.append({ LookupsTexts::RecordActionsPageSetting });
    keys.append({ LookupsTexts::UserRecordListLimitSetting });
    keys += SipCallAnswerer::DeploymentKeys();
    keys += CalculationSettings::DeploymentKeys();
    keys += RemoteFolder::Account::DeploymentKeys();
    keys += DocumentsDeploymentKeys();
    keys += RecordFormSettings::DeploymentKeys();
    // The scripts the live data page runs in a site a record form drives.
    keys += LiveDataSettings::DeploymentKeys();
    keys += soap_clients::SoapServicesSettings::DeploymentKeys();
    return keys;
}

void DeploymentSetup::Apply(const QString &path, bool pathGiven)
{
    Apply(path, pathGiven, false);
}

void DeploymentSetup::ApplyForStart(const QString &path, bool pathGiven)
{
    Apply(path, pathGiven, true);
}

void DeploymentSetup::Apply(const QString &path, bool pathGiven, bool inBackground)
{
    using platform::Deployment;
    if (!pathGiven) {
        RefuseFormerDefaultFile(path);
    }
    Deployment deployment = Deployment::Load(path,
                                             pathGiven ? Deployment::MissingFile::IsRefused
                                                       : Deployment::MissingFile::GivesDefaults);
    deployment.RefuseUnknownKeys(KnownKeys());
    // The chat reads its settings only when it connects, after sign-in; checked here so that a
    // malformed one stops the start as every other does.
    RealtimeClient::CheckDeployment(deployment);
    ExternalApiClient::CheckDeployment(deployment);
    ExternalSoapClient::CheckDeployment(deployment);
    ArchiveStore::CheckDeployment(deployment);
    ToolButtonsView::WebAddress(deployment);
    // The remote files calendar reads its folder only when it searches; checked here too.
    RemoteFolder::Account::FromDeployment(deployment);
    CalculationSettings::Load(deployment);
    CheckDocumentsDeployment(deployment);
    // The record form reads its service area and addresses when a flow needs them.
    RecordFormSettings::Load(deployment);

    // The SOAP services are called only when a document is sent; what is missing or malformed
    // stops the start as every other setting does.
    soap_clients::SoapServicesSettings::CheckDeployment(deployment);
    HomePage::ExternalTargetAddress(deployment);
    // The local folder is read when a file is saved; a malformed one stops the start here.
    deployment.Path(SharedFormats::LocalFolderSetting);
    SessionConfig config = SessionConfig::Load(deployment);
    if (inBackground) {
        BackOfficeSetup::ConfigureInBackground(deployment);
    } else {
        BackOfficeSetup::Configure(deployment);
    }
    Deployment::SetInstance(std::move(deployment));
    SessionConfig::SetCurrent(std::move(config));
}
