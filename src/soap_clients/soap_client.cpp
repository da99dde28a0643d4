#include "soap_client.h"

#include "soap_services_settings.h"

namespace soap_clients {

using namespace SoapClientsTexts;

Binding BindingFor(ConfigurationFamily family, int value)
{
    if (value != 0 && value != 1) {
        throw InvalidOperationError(InvalidConfigurationText.arg(value));
    }
    Binding binding;
    if (family == ConfigurationFamily::SoapVersions && value == 1) {
        // A custom binding: SOAP 1.2 text without addressing headers over HTTPS.
        binding.Name = CustomBindingName;
        binding.MessageVersion = SoapVersion::Soap12;
        binding.TransportSecurity = true;
        return binding;
    }
    binding.Name = BasicHttpBindingName;
    binding.MessageVersion = SoapVersion::Soap11;
    binding.TransportSecurity = family == ConfigurationFamily::SoapVersions || value == 1;
    return binding;
}

QString ConfigurationName(ConfigurationFamily family, int value)
{
    if (family == ConfigurationFamily::SoapVersions) {
        return value == 0 ? Soap11Name : Soap12Name;
    }
    return value == 0 ? HttpName : HttpsName;
}

QString ServiceName(const ContractInfo &contract, int set, const QString &addressKey)
{
    QString name = QString::fromUtf8(contract.DisplayName);
    if (set > 0) {
        name = ServiceOfSetText.arg(name).arg(set);
    }
    if (!addressKey.isEmpty()) {
        name = ServiceAtKeyText.arg(name, SoapServicesSettings::Key(addressKey));
    }
    return name;
}

EndpointAddress DeploymentAddress(const QString &service, const QString &key)
{
    const QUrl url = SoapServicesSettings::Address(platform::Deployment::Instance(), key);
    if (url.isEmpty()) {
        throw ServiceError(AddressNotSetText.arg(service, SoapServicesSettings::Key(key)));
    }
    return { url };
}

QByteArray WriteFault(SoapVersion version, bool senderFault, const QString &text)
{
    EnvelopeWriter out(version, text.size());
    out.Fault(senderFault, text);
    return out.Finish();
}

} // namespace soap_clients
