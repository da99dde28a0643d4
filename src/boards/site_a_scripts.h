#pragma once

#include <QString>
#include <QStringList>

// The scripts of live data site A (the record form's FormCodeC1 and FormCodeC2: deliveries and
// trade deliveries). The site offers them as the object `siteA` of its page. An item number
// enters a script only as a JSON-encoded string literal, between a prefix and a suffix.
namespace SiteAScripts {

inline const QString State = QStringLiteral("siteA.state()");
// The trade deliveries (FormCodeC2) and the deliveries (FormCodeC1).
inline const QString ListA = QStringLiteral("siteA.list('trade')");
inline const QString ListA2 = QStringLiteral("siteA.list('standard')");
inline const QString DetailPrefix = QStringLiteral("siteA.open(");
inline const QString DetailSuffix = QStringLiteral(")");
inline const QString Extra = QStringLiteral("siteA.extra()");
inline const QString Closing = QStringLiteral("siteA.close()");

/// Value scripts 1 to 19, in order.
inline QStringList Values()
{
    QStringList scripts;
    for (int number = 1; number <= 19; ++number) {
        scripts.append(QStringLiteral("siteA.value(%1)").arg(number));
    }
    return scripts;
}

// What site A writes besides its values: the code of the handling picker (F2).
inline const QString PickerCode = QStringLiteral("St");

} // namespace SiteAScripts
