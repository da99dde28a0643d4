#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include <optional>

// The one date format of a document's two date entries: what a record load writes, what the
// calendar and the check write, what the check accepts and what the document builders read.
namespace DocumentDates {

/// A date and time of a document, as the entries show it.
inline const QString RecordDateFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
/// A day chosen in a calendar, followed by the present time of day.
inline const QString CalendarDayFormat = QStringLiteral("yyyy-MM-dd ");
inline const QString CalendarTimeFormat = QStringLiteral("HH:mm:ss");

/// `instant` in RecordDateFormat.
QString Format(const QDateTime &instant);

/// What the entry gets for `day` chosen in a calendar at `timeOfDay`.
QString CalendarText(const QDate &day, const QTime &timeOfDay);

/// The local date and time that `text` writes in RecordDateFormat (blanks around it allowed),
/// or nothing for any other text: an empty one, letters, a day or month that does not exist
/// (31 February, month 13), another layout.
std::optional<QDateTime> Parse(const QString &text);

} // namespace DocumentDates
