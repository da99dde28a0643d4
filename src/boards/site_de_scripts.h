#pragma once

#include "site_a_scripts.h"
#include "site_c_scripts.h"

#include <QString>
#include <QStringList>

// The scripts of live data sites D and E: two modes of the record form (FormCodeA3 and
// FormCodeA1, the orders) that drive the same site address with scripts of their own. The site
// offers them as the objects `siteD` and `siteE` of its page; an item number enters a script
// only as a JSON-encoded string literal.
namespace SiteDEScripts {

// One state script serves both sites: they are one site address.
inline const QString State = QStringLiteral("siteDE.state()");

inline const QString ListD = QStringLiteral("siteD.list()");
inline const QString DetailPrefixD = QStringLiteral("siteD.open(");
inline const QString DetailSuffixD = QStringLiteral(")");
inline const QString ClosingD = QStringLiteral("siteD.close()");

inline const QString ListE = QStringLiteral("siteE.list()");
inline const QString DetailPrefixE = QStringLiteral("siteE.open(");
inline const QString DetailSuffixE = QStringLiteral(")");
inline const QString ClosingE = QStringLiteral("siteE.close()");

/// The value scripts of a site, 1 to `count`, in order.
inline QStringList Values(const QString &site, int count)
{
    QStringList scripts;
    for (int number = 1; number <= count; ++number) {
        scripts.append(site + QStringLiteral(".value(%1)").arg(number));
    }
    return scripts;
}
inline constexpr int ValueCountD = 9;
inline constexpr int ValueCountE = 15;

// The code of the handling picker (F2, that of site A), the fixed text of F4 on site D (that of
// site C), and the joiners of two values in F15 (both sites) and in F22 (site E).
inline const QString PickerCode = SiteAScripts::PickerCode;
inline const QString EntryTextB = SiteCScripts::EntryTextB;
inline const QString PairJoiner = QStringLiteral(", ");
inline const QString ShortJoiner = QStringLiteral(" ");

} // namespace SiteDEScripts
