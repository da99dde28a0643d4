#include "document_dates.h"

namespace DocumentDates {

QString Format(const QDateTime &instant)
{
    return instant.toString(RecordDateFormat);
}

QString CalendarText(const QDate &day, const QTime &timeOfDay)
{
    return day.toString(CalendarDayFormat) + timeOfDay.toString(CalendarTimeFormat);
}

std::optional<QDateTime> Parse(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.size() != RecordDateFormat.size()) {
        return std::nullopt;
    }
    // The day and the time apart, each by its exact pattern: no other layout passes.
    const QDate day = QDate::fromString(trimmed.left(10), QStringLiteral("yyyy-MM-dd"));
    const QTime time = QTime::fromString(trimmed.mid(11), CalendarTimeFormat);
    if (!day.isValid() || !time.isValid() || trimmed.at(10) != QLatin1Char(' ')) {
        return std::nullopt;
    }
    return QDateTime(day, time);
}

} // namespace DocumentDates
