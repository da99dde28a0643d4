#pragma once

#include "brenlow/result_table.h"

#include <QString>
#include <QTime>
#include <QUrl>

#include <optional>

// Rules of the record form's side flows that depend on nothing but their inputs, kept apart so
// that each can be checked alone: the service area's coordinates, the preview and map
// addresses, the answers of the two prompts and the query popup's answer.
namespace RecordFormRules {

/// A point in decimal degrees.
struct GeoPoint
{
    double Latitude = 0;
    double Longitude = 0;
};

/// The service area, bounds included.
struct ServiceArea
{
    double LatitudeMin = 0;
    double LatitudeMax = 0;
    double LongitudeMin = 0;
    double LongitudeMax = 0;
};

/// The characters of `entryText` that coordinates are written with (digits, the two marks
/// between latitude and longitude, the sign, the separators of a typed position, `.`), in
/// order; double blanks go.
QString CoordinatesText(const QString &entryText);

/// The point an entry's text gives: latitude and longitude are the first two pieces of its
/// coordinates text, split at a comma or the list mark; a missing piece, or one that does not
/// read as a number, counts as 0. Nothing when the coordinates text is empty.
std::optional<GeoPoint> ReadPoint(const QString &entryText);

/// Whether `point` lies outside `area`. Only a point with a latitude above 0 is tested; any
/// other point is not outside.
bool IsOutside(const GeoPoint &point, const ServiceArea &area);

/// What the area check makes of the charge switch: on when the pick-up point is outside, then
/// off when the drop-off point is outside (so off when both are); `current` otherwise.
bool ServiceAreaSwitch(bool current, const QString &pickUpText, const QString &dropOffText,
                       const ServiceArea &area);

/// `prefix`, `place`, the join, `typed` and `suffix` as one address, the place and the typed
/// text percent-encoded so that none of their characters changes what opens.
QUrl LocationAddress(const QString &prefix, const QString &place, const QString &typed,
                     const QString &suffix);

/// A time of day as people type it into the stamps' time entries: hours and minutes (14:30,
/// 9:05, 14.30, 1430), seconds allowed, or the system's short time; invalid for anything else
/// (24:00, 7:5, an empty text).
QTime ReadTypedTime(const QString &typed);

/// A font-size answer: the number it reads as (with `.` or the system's decimal mark), 0 for a
/// text that is not a finite number (an empty or cancelled answer included).
double ReadNumberOrZero(const QString &answer);

/// An editor-height answer: the whole number of pixels it names when that lies between `min`
/// and `max`; nothing for any other answer.
std::optional<int> ReadHeight(const QString &answer, int min, int max);

/// How the query popup tells the back office's answer.
struct QueryAnswer
{
    enum class Kind { Message, Table, Done };
    Kind kind = Kind::Done;
    /// The message, or the table as JSON (an array of one object per row, keys in column
    /// order), with a note when it was cut.
    QString text;
};

/// A message in row 0's message column is told as it is; otherwise rows are told as JSON text
/// (the message column left out), whole rows only, up to about `maxChars` characters; an
/// answer without rows is done.
QueryAnswer ClassifyQueryAnswer(const brenlow::ResultTable &answer, const QString &messageColumn,
                                int maxChars);

} // namespace RecordFormRules
