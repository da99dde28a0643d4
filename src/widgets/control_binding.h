#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

class QWidget;

/// Reading and writing a form's named controls by their kind, in one place.
///
/// A record's columns arrive as texts; the form's controls are entries, editors, date and time
/// pickers, switches and pickers. The functions here move a text into or out of any of them,
/// so that the code that loads a record, fills fields for other screens or saves a record
/// never dispatches on class names itself, and every write by name takes one path (an entry's
/// text is written as it is, never through the upper-case transform of typing).
///
/// A control may carry a *load name*: the name of the back-office column it shows. The load
/// finds a column's control by that name (FindByLoadName), so control names and column names
/// can each follow their own rules.
///
/// Dates travel as ISO text, `yyyy-MM-dd HH:mm:ss`; EmptyDateText stands for no date.
namespace widgets {

/// What kind of input a control is, for the binding.
enum class BoundKind { Unknown, Entry, Editor, DatePicker, TimePicker, Switch, Picker };

/// The format of dates between the back office and the form.
inline const QString IsoDateTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
/// The text that stands for no date: a date in the year 1900.
inline const QString EmptyDateText = QStringLiteral("1900-01-01 00:00:00");

/// The kind of `control`, or BoundKind::Unknown for null or a kind the binding does not know.
BoundKind KindOf(const QWidget *control);

/// Gives `control` the load name `column`.
void SetLoadName(QWidget *control, const QString &column);
/// The load name of `control`, or an empty text.
QString LoadName(const QWidget *control);
/// The control under `root` (root included) whose load name is `column`, or null.
QWidget *FindByLoadName(const QWidget *root, const QString &column);
/// The control under `root` whose object name is `name`, or null.
QWidget *FindByName(const QWidget *root, const QString &name);

/// Reads `text` as a back-office date: ISO date and time (`yyyy-MM-dd HH:mm:ss`, with `T` or
/// a blank, optional milliseconds) or an ISO date alone. The empty text is EmptyDateText's
/// date. Nothing for a text that is not a date.
std::optional<QDateTime> ParseIsoDateTime(const QString &text);
/// `value` as ISO text.
QString IsoText(const QDateTime &value);

/// The control's value as text: an entry's or editor's text, a date picker's date at midnight
/// as ISO text, a time picker's time as `HH:mm`, a switch's state as `on` or `off` texts
/// given, a picker's shown text of its chosen item (empty when none). Null control: empty.
QString ReadText(const QWidget *control, const QString &onText = QStringLiteral("Y"),
                 const QString &offText = QStringLiteral("N"));

/// Writes `text` into the control by its kind: an entry's or editor's text as it is; a date
/// picker's date from ISO text (EmptyDateText for the empty text); a time picker's time from
/// `HH:mm` or ISO text; a switch on when the text is `onText` or, ignoring case, `true`, off
/// otherwise; a picker's chosen item, the first whose shown text equals the text. Returns
/// false, changing nothing, when the control is null, of an unknown kind, or cannot take the
/// text (a date that does not parse, a picker without that item).
bool WriteText(QWidget *control, const QString &text, const QString &onText = QStringLiteral("Y"));

/// A date or time picker's value (a date picker's at midnight); nothing for other kinds.
std::optional<QDateTime> ReadDateTime(const QWidget *control);
/// Sets a date picker's date or a time picker's time (hours and minutes) from `value`. Returns
/// false for other kinds or an invalid value.
bool WriteDateTime(QWidget *control, const QDateTime &value);

/// Whether a switch is on; false for other kinds.
bool IsOn(const QWidget *control);
/// Turns a switch on or off; returns false for other kinds.
bool SetOn(QWidget *control, bool on);

/// Among a picker's items (each as the QVariant it was put in), chooses every item for which
/// `matches` holds, in order, so the last such item stays chosen. Returns the index chosen, or
/// -1 (selection unchanged) when none matched or the control is not a picker.
int SelectLastWhere(QWidget *control, const std::function<bool(const QVariant &item)> &matches);

} // namespace widgets
