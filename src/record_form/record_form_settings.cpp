#include "record_form_settings.h"

#include "record_form_texts.h"

#include "home/home_texts.h"
#include "platform/deployment.h"

#include <QDir>
#include <QLocale>

#include <cmath>

namespace {

const QString LatMinSetting = QStringLiteral("RecordForm/ServiceAreaLatMin");
const QString LatMaxSetting = QStringLiteral("RecordForm/ServiceAreaLatMax");
const QString LonMinSetting = QStringLiteral("RecordForm/ServiceAreaLonMin");
const QString LonMaxSetting = QStringLiteral("RecordForm/ServiceAreaLonMax");
const QString PreviewPrefixSetting = QStringLiteral("RecordForm/LocationPreviewPrefix");
const QString PreviewSuffixSetting = QStringLiteral("RecordForm/LocationPreviewSuffix");
const QString MapLinkPrefixSetting = QStringLiteral("RecordForm/MapLinkPrefix");
const QString MapLinkSuffixSetting = QStringLiteral("RecordForm/MapLinkSuffix");
const QString LiveDataAddressASetting = QStringLiteral("LiveData/AddressA");
const QString LiveDataAddressBSetting = QStringLiteral("LiveData/AddressB");
const QString LiveDataAddressCSetting = QStringLiteral("LiveData/AddressC");
const QString LiveDataBoardAddressSetting = QStringLiteral("LiveData/BoardAddress");
const QString LocationDefaultAddressSetting = QStringLiteral("LiveData/LocationDefaultAddress");
const QString LocationSearchPrefixSetting = QStringLiteral("LiveData/LocationSearchPrefix");
const QString LocationScriptSetting = QStringLiteral("LiveData/LocationScript");
const QStringList WebSchemes { QStringLiteral("http"), QStringLiteral("https") };

[[noreturn]] void Refuse(const platform::Deployment &deployment, const QString &key,
                         const QString &why)
{
    throw platform::DeploymentError(
        QStringLiteral("The deployment setting '%1' in %2 %3")
            .arg(key, QDir::toNativeSeparators(deployment.FilePath()), why));
}

std::optional<double> Degrees(const platform::Deployment &deployment, const QString &key)
{
    const QString text = deployment.Text(key).trimmed();
    if (text.isEmpty()) {
        return std::nullopt;
    }
    bool ok = false;
    const double value = QLocale::c().toDouble(text, &ok);
    if (!ok || !std::isfinite(value)) {
        Refuse(deployment, key,
               QStringLiteral("must be a number of degrees with . as the decimal mark (such as "
                              "51.28)."));
    }
    return value;
}

std::optional<RecordFormRules::ServiceArea> ReadArea(const platform::Deployment &deployment)
{
    const QString keys[] { LatMinSetting, LatMaxSetting, LonMinSetting, LonMaxSetting };
    std::optional<double> values[4];
    int set = 0;
    for (int i = 0; i < 4; ++i) {
        values[i] = Degrees(deployment, keys[i]);
        set += values[i] ? 1 : 0;
    }
    if (set == 0) {
        return std::nullopt;
    }
    for (int i = 0; i < 4; ++i) {
        if (!values[i]) {
            Refuse(deployment, keys[i],
                   QStringLiteral("is missing: the service area needs all four bounds, or none."));
        }
    }
    const RecordFormRules::ServiceArea area { *values[0], *values[1], *values[2], *values[3] };
    for (const auto &[key, latitude] :
         { std::pair { LatMinSetting, area.LatitudeMin }, { LatMaxSetting, area.LatitudeMax } }) {
        if (latitude <= 0 || latitude > 90) {
            Refuse(deployment, key,
                   QStringLiteral("must be a latitude above 0 and at most 90 degrees."));
        }
    }
    for (const auto &[key, longitude] :
         { std::pair { LonMinSetting, area.LongitudeMin }, { LonMaxSetting, area.LongitudeMax } }) {
        if (longitude < -180 || longitude > 180) {
            Refuse(deployment, key,
                   QStringLiteral("must be a longitude from -180 to 180 degrees."));
        }
    }
    if (!(area.LatitudeMin < area.LatitudeMax)) {
        Refuse(deployment, LatMinSetting, QStringLiteral("must be below ServiceAreaLatMax."));
    }
    if (!(area.LongitudeMin < area.LongitudeMax)) {
        Refuse(deployment, LonMinSetting, QStringLiteral("must be below ServiceAreaLonMax."));
    }
    return area;
}

// A prefix that is set must make, with any place, text and suffix, a web address.
void CheckAddress(const platform::Deployment &deployment, const QString &prefixKey,
                  const QString &prefix, const QString &suffix)
{
    if (prefix.isEmpty()) {
        return;
    }
    const QUrl sample =
        RecordFormRules::LocationAddress(prefix, QStringLiteral("A"), QStringLiteral("B"), suffix);
    const QString scheme = sample.scheme().toLower();
    if (!sample.isValid() || (scheme != u"http" && scheme != u"https") || sample.host().isEmpty()) {
        Refuse(deployment, prefixKey,
               QStringLiteral("must start an http or https address (such as "
                              "https://maps.example.org/search?q=), which its suffix ends."));
    }
}

} // namespace

RecordFormSettings RecordFormSettings::Load(const platform::Deployment &deployment)
{
    RecordFormSettings settings;
    settings.Area = ReadArea(deployment);
    settings.PreviewPrefix = deployment.Text(PreviewPrefixSetting).trimmed();
    settings.PreviewSuffix = deployment.Text(PreviewSuffixSetting).trimmed();
    settings.MapLinkPrefix = deployment.Text(MapLinkPrefixSetting).trimmed();
    settings.MapLinkSuffix = deployment.Text(MapLinkSuffixSetting).trimmed();
    CheckAddress(deployment, PreviewPrefixSetting, settings.PreviewPrefix, settings.PreviewSuffix);
    CheckAddress(deployment, MapLinkPrefixSetting, settings.MapLinkPrefix, settings.MapLinkSuffix);
    settings.LiveDataAddressA = deployment.Url(LiveDataAddressASetting, {}, WebSchemes);
    settings.LiveDataAddressB = deployment.Url(LiveDataAddressBSetting, {}, WebSchemes);
    settings.LiveDataAddressC = deployment.Url(LiveDataAddressCSetting, {}, WebSchemes);
    settings.LiveDataBoardAddress = deployment.Url(LiveDataBoardAddressSetting, {}, WebSchemes);
    settings.ToolWebAddress = deployment.Url(HomeTexts::ToolWebAddressSetting, {}, WebSchemes);
    settings.LocationDefaultAddress = deployment.Url(LocationDefaultAddressSetting, {}, WebSchemes);
    settings.LocationSearchPrefix = deployment.Text(LocationSearchPrefixSetting).trimmed();
    CheckAddress(deployment, LocationSearchPrefixSetting, settings.LocationSearchPrefix, {});
    settings.LocationScript = deployment.Text(LocationScriptSetting).trimmed();
    return settings;
}

RecordFormSettings RecordFormSettings::Current()
{
    return Load(platform::Deployment::Instance());
}

QList<platform::DeploymentKey> RecordFormSettings::DeploymentKeys()
{
    return { { LatMinSetting },
             { LatMaxSetting },
             { LonMinSetting },
             { LonMaxSetting },
             { PreviewPrefixSetting },
             { PreviewSuffixSetting },
             { MapLinkPrefixSetting },
             { MapLinkSuffixSetting },
             { LiveDataAddressASetting },
             { LiveDataAddressBSetting },
             { LiveDataAddressCSetting },
             { LiveDataBoardAddressSetting },
             { LocationDefaultAddressSetting },
             { LocationSearchPrefixSetting },
             { LocationScriptSetting } };
}

QUrl RecordFormSettings::LiveDataAddress(const QString &formCode, bool openedFromBoard) const
{
    using namespace RecordFormTexts;
    if (openedFromBoard) {
        return LiveDataBoardAddress;
    }
    if (formCode == FormCodeA1 || formCode == FormCodeA3) {
        return LiveDataAddressA;
    }
    if (formCode == FormCodeC1 || formCode == FormCodeC2) {
        return ToolWebAddress;
    }
    if (formCode == FormCodeA2) {
        return LiveDataAddressB;
    }
    if (formCode == FormCodeA4) {
        return LiveDataAddressC;
    }
    return {};
}
