#pragma once

#include <QString>

// Formats and names that screens of several subsystems share, so that a list screen and a
// report send the same range and save into the same folder.
namespace SharedFormats {

// The start and the end of a range of days, in the back office's date format.
inline const QString RangeStartFormat = QStringLiteral("yyyy-MM-dd 00:00:00");
inline const QString RangeEndFormat = QStringLiteral("yyyy-MM-dd 23:59:59");
// How the date pickers show a date.
inline const QString DatePickerFormat = QStringLiteral("yyyy-MM-dd");
// A day as the back office reads it without a time.
inline const QString DayFormat = QStringLiteral("yyyy-MM-dd");
// A clock's time of day, and a time shown without its seconds.
inline const QString ClockFormat = QStringLiteral("HH:mm:ss");
inline const QString ShortTimeFormat = QStringLiteral("HH:mm");
// The client's local folder, in the user's home folder, that downloaded and saved files go to.
inline const QString LocalFolderName = QStringLiteral("Downloads");

} // namespace SharedFormats
