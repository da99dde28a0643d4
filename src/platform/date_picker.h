#pragma once

#include <QDate>
#include <QDateEdit>

namespace platform {

/// A date box that can be typed into as well as picked from its calendar: a click selects the
/// part of the date under the pointer (day, month or year), so typing replaces it, and typing
/// over the whole date selected (Ctrl+A, or on entering by Tab) starts from its first part, so
/// `2026-03-09` typed whole gives that date whatever the box showed before.
class DatePicker : public QDateEdit
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DatePicker)

public:
    explicit DatePicker(QDate date = {}, QWidget *parent = nullptr);

Q_SIGNALS:
    /// The user changed the date: by typing, by the keyboard's arrows or from the calendar.
    /// Changes that code makes (setDate) do not raise it.
    void DateEditedByUser(const QDate &date);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    // The last digit filled a part, and the box moved on to the next part by itself.
    bool movedOnByItself = false;
};

} // namespace platform
