#pragma once

#include "site_a_scripts.h"
#include "site_b_scripts.h"

#include <QString>
#include <QStringList>

// The scripts of live data site C (the record form's FormCodeA2: payments) and the fixed texts
// its values are treated with. The site offers the scripts as the object `siteC` of its page; an
// item number enters a script only as a JSON-encoded string literal.
namespace SiteCScripts {

inline const QString State = QStringLiteral("siteC.state()");
inline const QString List = QStringLiteral("siteC.list()");
inline const QString DetailPrefix = QStringLiteral("siteC.open(");
inline const QString DetailSuffix = QStringLiteral(")");
inline const QString Closing = QStringLiteral("siteC.done()");

// Every value script is the common prefix, the item's number and a suffix of its own.
inline const QString ValuePrefix = QStringLiteral("siteC.value(");
inline QStringList ValueSuffixes()
{
    QStringList suffixes;
    for (int number = 1; number <= 10; ++number) {
        suffixes.append(QStringLiteral(", 'v%1')").arg(number, 2, 10, QChar(u'0')));
    }
    return suffixes;
}

// The place name the site writes short, and how the search picker knows it (value 4).
inline const QString RewriteFrom = QStringLiteral("ST. MARY'S HOSP");
inline const QString RewriteTo = QStringLiteral("SAINT MARY'S HOSP");
// F2's code when value 10 holds the special code; otherwise the code every site writes.
inline const QString SpecialCode = QStringLiteral("Expr");
inline const QString PickerCode = SiteAScripts::PickerCode;
// The fixed text of F4, which site D writes too.
inline const QString EntryTextB = QStringLiteral("FEED-C");
// What the site puts around a place name (value 1), taken out before it goes to F6.
inline const QString DropdownFiller = QStringLiteral("[C] ");
// The comma part of an address (values 6 and 8) that names the bay, with its label.
inline const QString PartMarker = QStringLiteral("BAY:");
inline const QString PartFiller = QStringLiteral("BAY: ");
// A bay text with the keep text is kept whole; one with the cut text loses what follows it.
inline const QString KeepText = QStringLiteral("DOCK GATES");
inline const QString CutText = QStringLiteral("- OPPOSITE ");
// A value 5 with the trigger text puts the prefix text in front of F12.
inline const QString TriggerText = QStringLiteral("RURAL");
inline const QString PrefixText = QStringLiteral("FARM ROAD ");
// What the site puts around a damaged word; the web API is asked without them.
inline const QString QueryFillerA = QStringLiteral("<<");
inline const QString QueryFillerB = QStringLiteral(">>");
// The pattern of the characters taken out of a house number (the same as site B's).
inline const QString NumberPattern = SiteBScripts::NumberPattern;

} // namespace SiteCScripts
