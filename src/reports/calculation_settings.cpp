/*
 * Reads the two factors of the calculation form from the deployment settings, checks their range
 * and keeps the built-in value where a setting is blank.
 */
#include "calculation_settings.h"

#include "reports_texts.h"

#include "platform/deployment.h"

#include <QDir>
#include <QLocale>

#include <cmath>

namespace {

constexpr double LargestFactor = 1000;

double Factor(const platform::Deployment &deployment, const QString &key, double defaultValue)
{
    const QString text = deployment.Text(key).trimmed();
    if (text.isEmpty()) {
        return defaultValue;
    }
    bool ok = false;
    const double value = QLocale::c().toDouble(text, &ok);
    // The lower bound is exclusive and the upper inclusive: 1 is refused and 1000 accepted. The
    // isfinite test also refuses nan, which would pass both comparisons.
    if (!ok || !std::isfinite(value) || value <= 1 || value > LargestFactor) {
        throw platform::DeploymentError(
            QStringLiteral("The deployment setting '%1' in %2 must be a number above 1 and at "
                           "most 1000, with . as the decimal mark (such as 1.2).")
                .arg(key, QDir::toNativeSeparators(deployment.FilePath())));
    }
    return value;
}

} // namespace

CalculationSettings CalculationSettings::Load(const platform::Deployment &deployment)
{
    CalculationSettings settings;
    // The member's own initial value goes in as the default, so the defaults are written in one
    // place, the struct.
    settings.TotalDivisor =
        Factor(deployment, ReportsTexts::TotalDivisorSetting, settings.TotalDivisor);
    settings.AdjustedFactor =
        Factor(deployment, ReportsTexts::AdjustedFactorSetting, settings.AdjustedFactor);
    return settings;
}

QList<platform::DeploymentKey> CalculationSettings::DeploymentKeys()
{
    return { { ReportsTexts::TotalDivisorSetting }, { ReportsTexts::AdjustedFactorSetting } };
}
