/*
 * Sorts a widget into a kind with KindOf, then reads or writes it through the cast that fits.
 * Every static_cast to a control type relies on that check having come first, so a new kind needs
 * its test in KindOf as well as a case in ReadText and WriteText. A date picker's text goes in
 * through ParseIsoDateTime and WriteDateTime and comes back through ReadDateTime and IsoText.
 * Nothing is stored here: a load name lives on its widget as a dynamic property, so SetLoadName
 * has to run before FindByLoadName can find the control.
 */
#include "control_binding.h"

#include "shared_formats.h"

#include "platform/editor.h"
#include "platform/entry.h"
#include "platform/picker.h"
#include "platform/switch.h"

#include <QDateEdit>
#include <QTimeEdit>
#include <QWidget>

namespace widgets {

namespace {

// The dynamic property that holds a control's load name.
constexpr const char *LoadNameProperty = "loadName";

// Kept in lower case because WriteText compares it with the lowered text.
const QString TrueText = QStringLiteral("true");

} // namespace

// Tests by qobject_cast, so subclasses count as their base kind. A plain QDateTimeEdit is neither
// of the two date-time subclasses and ends as Unknown.
BoundKind KindOf(const QWidget *control)
{
    if (!control) {
        return BoundKind::Unknown;
    }
    if (qobject_cast<const platform::Entry *>(control)) {
        return BoundKind::Entry;
    }
    if (qobject_cast<const platform::Editor *>(control)) {
        return BoundKind::Editor;
    }
    if (qobject_cast<const platform::Switch *>(control)) {
        return BoundKind::Switch;
    }
    if (qobject_cast<const platform::Picker *>(control)) {
        return BoundKind::Picker;
    }
    // QDateEdit and QTimeEdit are both date-time edits; the sections they show tell them apart.
    if (qobject_cast<const QTimeEdit *>(control)) {
        return BoundKind::TimePicker;
    }
    if (qobject_cast<const QDateEdit *>(control)) {
        return BoundKind::DatePicker;
    }
    return BoundKind::Unknown;
}

void SetLoadName(QWidget *control, const QString &column)
{
    if (control) {
        control->setProperty(LoadNameProperty, column);
    }
}

QString LoadName(const QWidget *control)
{
    // A control that was never given a load name has an invalid QVariant here, which reads as an
    // empty text.
    return control ? control->property(LoadNameProperty).toString() : QString();
}

QWidget *FindByLoadName(const QWidget *root, const QString &column)
{
    // Controls without a load name read as empty, so an empty column would otherwise match the
    // first of them.
    if (!root || column.isEmpty()) {
        return nullptr;
    }
    if (LoadName(root) == column) {
        return const_cast<QWidget *>(root);
    }
    // The search covers all depths below root; if two controls share a load name, the first one
    // found wins.
    for (QWidget *child : root->findChildren<QWidget *>()) {
        if (LoadName(child) == column) {
            return child;
        }
    }
    return nullptr;
}

QWidget *FindByName(const QWidget *root, const QString &name)
{
    // findChild takes a null name to mean any name, so without this check it would return an
    // arbitrary widget. Unlike FindByLoadName, the search leaves out root itself.
    if (!root || name.isEmpty()) {
        return nullptr;
    }
    return root->findChild<QWidget *>(name);
}

std::optional<QDateTime> ParseIsoDateTime(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        return QDateTime::fromString(EmptyDateText, IsoDateTimeFormat);
    }
    // The engines give dates with a blank or a `T` between date and time, with or without
    // milliseconds, or the date alone.
    QString normal = trimmed;
    // A date as yyyy-MM-dd fills positions 0 to 9, so position 10 is the separator.
    if (normal.size() > 10 && normal.at(10) == u'T') {
        normal[10] = u' ';
    }
    // fromString needs the whole text to fit a format, so each one takes only its own shape:
    // "2024-03-05T14:30" becomes "2024-03-05 14:30", fails the first two and matches the third,
    // giving 14:30:00.
    for (const QString &format :
         { IsoDateTimeFormat, QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"),
           QStringLiteral("yyyy-MM-dd HH:mm"), QStringLiteral("yyyy-MM-dd") }) {
        const QDateTime value = QDateTime::fromString(normal, format);
        if (value.isValid()) {
            return value;
        }
    }
    // Engines may add a time zone or more digits of the second; read what a date says.
    const QDateTime iso = QDateTime::fromString(trimmed, Qt::ISODateWithMs);
    if (iso.isValid()) {
        return iso;
    }
    return std::nullopt;
}

QString IsoText(const QDateTime &value)
{
    // Milliseconds and any time zone are dropped; an invalid value gives an empty text.
    return value.toString(IsoDateTimeFormat);
}

QString ReadText(const QWidget *control, const QString &onText, const QString &offText)
{
    switch (KindOf(control)) {
    case BoundKind::Entry:
        return static_cast<const platform::Entry *>(control)->text();
    case BoundKind::Editor:
        return static_cast<const platform::Editor *>(control)->Text();
    case BoundKind::DatePicker:
    case BoundKind::TimePicker: {
        const std::optional<QDateTime> value = ReadDateTime(control);
        if (!value) {
            return {};
        }
        return KindOf(control) == BoundKind::TimePicker ? value->time().toString(u"HH:mm")
                                                        : IsoText(*value);
    }
    case BoundKind::Switch:
        return IsOn(control) ? onText : offText;
    case BoundKind::Picker: {
        const auto *picker = static_cast<const platform::Picker *>(control);
        return picker->SelectedIndex() < 0 ? QString() : picker->currentText();
    }
    case BoundKind::Unknown:
        break;
    }
    return {};
}

bool WriteText(QWidget *control, const QString &text, const QString &onText)
{
    switch (KindOf(control)) {
    case BoundKind::Entry:
        // Text set by code keeps its case (the upper-case transform is for typing only).
        static_cast<platform::Entry *>(control)->setText(text);
        return true;
    case BoundKind::Editor:
        static_cast<platform::Editor *>(control)->SetText(text);
        return true;
    case BoundKind::DatePicker: {
        const std::optional<QDateTime> value = ParseIsoDateTime(text);
        // An empty text parses as the 1900 date, so it clears the picker's display rather than
        // failing.
        return value && WriteDateTime(control, *value);
    }
    case BoundKind::TimePicker: {
        QTime time = QTime::fromString(text.trimmed(), u"HH:mm");
        if (!time.isValid()) {
            time = QTime::fromString(text.trimmed(), u"HH:mm:ss");
        }
        if (!time.isValid()) {
            // ParseIsoDateTime turns an empty text into midnight in 1900; the emptiness check
            // keeps that from setting 00:00, so the picker keeps its time and false is returned.
            if (const std::optional<QDateTime> value = ParseIsoDateTime(text);
                value && !text.trimmed().isEmpty()) {
                time = value->time();
            }
        }
        if (!time.isValid()) {
            return false;
        }
        // Seconds are cut, not rounded: "14:30:45" sets 14:30.
        static_cast<QTimeEdit *>(control)->setTime(QTime(time.hour(), time.minute()));
        return true;
    }
    case BoundKind::Switch:
        // Only "true" ignores case. With onText "Y", the text "y" turns the switch off, and the
        // result is still true.
        return SetOn(control, text == onText || text.toLower() == TrueText);
    case BoundKind::Picker: {
        auto *picker = static_cast<platform::Picker *>(control);
        const int index = picker->findText(text, Qt::MatchExactly);
        // The former choice stays when no item shows this text, and false is the only sign of it.
        if (index < 0) {
            return false;
        }
        picker->SetSelectedIndex(index);
        return true;
    }
    case BoundKind::Unknown:
        break;
    }
    return false;
}

std::optional<QDateTime> ReadDateTime(const QWidget *control)
{
    switch (KindOf(control)) {
    case BoundKind::DatePicker:
        return QDateTime(static_cast<const QDateEdit *>(control)->date(), QTime(0, 0));
    case BoundKind::TimePicker:
        // The date is a fixed filler; only the time part carries the control's value.
        return QDateTime(QDate(1900, 1, 1), static_cast<const QTimeEdit *>(control)->time());
    default:
        return std::nullopt;
    }
}

bool WriteDateTime(QWidget *control, const QDateTime &value)
{
    if (!value.isValid()) {
        return false;
    }
    switch (KindOf(control)) {
    case BoundKind::DatePicker: {
        auto *picker = static_cast<QDateEdit *>(control);
        // The empty date lies in 1900; a picker must be able to hold it, and shows it as no date
        // (a box shows its special text at its least date).
        if (value.date().year() <= SharedFormats::LastUnsetYear) {
            // The minimum has to move before setDate, which would otherwise hold the date within
            // the old range. The special text is a blank because an empty one turns the feature
            // off. Later writes of ordinary dates leave this minimum in place.
            picker->setMinimumDate(value.date());
            picker->setSpecialValueText(QStringLiteral(" "));
        }
        picker->setDate(value.date());
        return true;
    }
    case BoundKind::TimePicker:
        static_cast<QTimeEdit *>(control)->setTime(
            QTime(value.time().hour(), value.time().minute()));
        return true;
    default:
        return false;
    }
}

bool IsOn(const QWidget *control)
{
    return KindOf(control) == BoundKind::Switch
        && static_cast<const platform::Switch *>(control)->isToggled();
}

bool SetOn(QWidget *control, bool on)
{
    if (KindOf(control) != BoundKind::Switch) {
        return false;
    }
    static_cast<platform::Switch *>(control)->setToggled(on);
    return true;
}

int SelectLastWhere(QWidget *control, const std::function<bool(const QVariant &item)> &matches)
{
    // Calling an empty std::function throws, so a missing predicate counts as no match.
    if (KindOf(control) != BoundKind::Picker || !matches) {
        return -1;
    }
    auto *picker = static_cast<platform::Picker *>(control);
    int chosen = -1;
    for (int index = 0; index < picker->count(); ++index) {
        if (matches(picker->itemData(index))) {
            // Each match is chosen in turn, so the picker's handler hears of each one, as a
            // user going down the list would make it.
            picker->SetSelectedIndex(index);
            chosen = index;
        }
    }
    return chosen;
}

} // namespace widgets
