#include "date_picker.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

namespace platform {

DatePicker::DatePicker(QDate date, QWidget *parent)
    : QDateEdit(date.isValid() ? date : QDate(2000, 1, 1), parent)
{
    setCalendarPopup(true);
    connect(this, &QDateEdit::dateChanged, this, [this](const QDate &changed) {
        // The user's change comes while the box, or its calendar (a child of the box), has the
        // focus.
        for (const QObject *focus = QApplication::focusWidget(); focus; focus = focus->parent()) {
            if (focus == this) {
                Q_EMIT DateEditedByUser(changed);
                return;
            }
        }
    });
}

void DatePicker::keyPressEvent(QKeyEvent *event)
{
    const QString text = event->text();
    const bool digit = !text.isEmpty() && text.at(0).isDigit();
    const bool separator =
        !text.isEmpty() && !digit && text.at(0).isPrint() && displayFormat().contains(text.at(0));
    // A part filled moves on to the next part by itself: the separator typed after it, as in
    // `2026-03-09`, must not move on once more.
    if (separator && movedOnByItself) {
        movedOnByItself = false;
        event->accept();
        return;
    }
    // Typing over the whole text selected: Qt's date box would refuse the first digit, since
    // one digit alone is no date; the first part selected takes it as the start of that part.
    if (digit && lineEdit()->hasSelectedText() && lineEdit()->selectedText() == lineEdit()->text()
        && sectionCount() > 0) {
        setCurrentSectionIndex(0);
        setSelectedSection(sectionAt(0));
    }
    const int sectionBefore = currentSectionIndex();
    QDateEdit::keyPressEvent(event);
    movedOnByItself = digit && currentSectionIndex() != sectionBefore;
}

void DatePicker::mouseReleaseEvent(QMouseEvent *event)
{
    QDateEdit::mouseReleaseEvent(event);
    movedOnByItself = false;
    // A click puts the cursor into a part of the date: that part is selected, so that what is
    // typed next replaces it instead of being refused as a part too long.
    if (!lineEdit()->hasSelectedText() && currentSection() != QDateTimeEdit::NoSection) {
        setSelectedSection(currentSection());
    }
}

} // namespace platform
