#pragma once

#include <QList>
#include <QString>

namespace platform {
class Deployment;
struct DeploymentKey;
} // namespace platform

/// The fixed factors of the calculation form, deployment values so that an organisation sets
/// its own: the divisor that gives the amount from a typed total, and the factor of the
/// adjusted total. Both are above 1.
struct CalculationSettings
{
    /// The amount is the typed total divided by this (`Calculation/TotalDivisor`).
    double TotalDivisor = 1.2;
    /// The adjusted total is the adjusted amount times this, less its second-rate part while
    /// the second rate is on (`Calculation/AdjustedFactor`).
    double AdjustedFactor = 1.18;

    /// Reads and checks both values (a number above 1 and at most 1000, with `.` as the
    /// decimal mark); an absent or empty key keeps its default. Throws platform::DeploymentError
    /// naming the file and the key.
    static CalculationSettings Load(const platform::Deployment &deployment);
    /// The deployment keys that Load reads.
    static QList<platform::DeploymentKey> DeploymentKeys();
};
