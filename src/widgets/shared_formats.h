#pragma once

#include "platform/deployment.h"

#include <QDir>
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
// The client's local folder, that downloaded and saved files go to: the deployment's setting, or
// this folder in the user's home folder.
inline const QString LocalFolderName = QStringLiteral("Downloads");
inline const QString LocalFolderSetting = QStringLiteral("Desktop/LocalFolder");
// The back office's "no date": a date in this year or before (1900-01-01 00:00:00).
inline constexpr int LastUnsetYear = 1900;

/// Whether `text` is the back office's "no date": an ISO date (with or without its time) of
/// LastUnsetYear or before. Lists and boxes show it as empty.
inline bool IsUnsetDate(const QString &text)
{
    if (text.size() != 10 && text.size() != 19) {
        return false;
    }
    if (text.at(4) != u'-' || text.at(7) != u'-') {
        return false;
    }
    bool number = false;
    const int year = QStringView(text).left(4).toInt(&number);
    return number && year <= LastUnsetYear;
}

/// The local folder as the deployment names it (`~` is the home folder), ~/Downloads by default;
/// read when a file is saved or the folder opened, so a deployment set later counts.
inline QString LocalFolder()
{
    return platform::Deployment::Instance().Path(LocalFolderSetting,
                                                 QDir(QDir::homePath()).filePath(LocalFolderName));
}

} // namespace SharedFormats
