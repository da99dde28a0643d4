#pragma once

#include <QString>
#include <QStringList>

// The scripts of live data site B (the record form's FormCodeA4: trade payments) and the fixed
// texts its values are treated with. The site offers the scripts as the object `siteB` of its
// page; an item number enters a script only as a JSON-encoded string literal.
namespace SiteBScripts {

inline const QString State = QStringLiteral("siteB.state()");
inline const QString List = QStringLiteral("siteB.list()");
inline const QString DetailPrefix = QStringLiteral("siteB.open(");
inline const QString DetailSuffix = QStringLiteral(")");

/// Value scripts 1 to 18, in order (the results of 1 and 2 are not used).
inline QStringList Values()
{
    QStringList scripts;
    for (int number = 1; number <= 18; ++number) {
        scripts.append(QStringLiteral("siteB.value(%1)").arg(number));
    }
    return scripts;
}

// The code of the handling picker (F2), the text of F4, the character that joins the two
// parts of a number, the pattern of a number's digits, and the pieces of F23.
inline const QString PickerCode = QStringLiteral("Ex");
inline const QString EntryTextB = QStringLiteral("SITE FEEDB");
inline const QString JoiningCharacter = QStringLiteral(".");
inline const QString NumberPattern = QStringLiteral("\\d");
inline const QString CompositeA = QStringLiteral("PICK-UP");
inline const QString CompositeB = QStringLiteral(" DROP-OFF");
inline const QString CompositeC = QStringLiteral(".");

} // namespace SiteBScripts
