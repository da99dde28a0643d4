#pragma once

#include "record_form_rules.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

namespace platform {
class Deployment;
struct DeploymentKey;
} // namespace platform

/// The record form's deployment settings: the service area that the coordinates of the two site
/// rows are checked against, and the pieces of the location preview's and the map link's
/// addresses (the place and the typed text go between prefix and suffix).
struct RecordFormSettings
{
    /// The service area; none when the deployment sets no bounds (then no point is outside).
    std::optional<RecordFormRules::ServiceArea> Area;
    /// Empty prefixes: the preview shows nothing and the map link opens nothing.
    QString PreviewPrefix;
    QString PreviewSuffix;
    QString MapLinkPrefix;
    QString MapLinkSuffix;

    /// The live data sites the form's Live data opens, by form code (empty: none): site A of the
    /// orders, the payments' site, the trade payments' site (LiveData/AddressA, B, C), the page a
    /// form opened from a board shows whatever its code (LiveData/BoardAddress), and the tool
    /// buttons' page (Tools/WebAddress), which the deliveries' forms open.
    QUrl LiveDataAddressA;
    QUrl LiveDataAddressB;
    QUrl LiveDataAddressC;
    QUrl LiveDataBoardAddress;
    QUrl ToolWebAddress;
    /// The location windows: the page without a place, the search address a place is appended
    /// to, and the script that reads the place the user chose (LiveData/Location...).
    QUrl LocationDefaultAddress;
    QString LocationSearchPrefix;
    QString LocationScript;

    /// The site that Live data opens for a form of `formCode`; empty when none is set for it.
    QUrl LiveDataAddress(const QString &formCode, bool openedFromBoard) const;

    /// Reads and checks the settings: the four bounds are all set or none, each a finite number
    /// with `.` as the decimal mark, each minimum below its maximum, both latitudes above 0 and
    /// at most 90 and both longitudes from -180 to 180; a prefix that is set, with its suffix,
    /// makes an absolute http or https address. Throws platform::DeploymentError naming the file
    /// and the key.
    static RecordFormSettings Load(const platform::Deployment &deployment);
    /// Load() of the process-wide deployment settings.
    static RecordFormSettings Current();
    /// The deployment keys that Load reads.
    static QList<platform::DeploymentKey> DeploymentKeys();
};
