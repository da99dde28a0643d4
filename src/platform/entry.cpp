#include "entry.h"

#include <QFocusEvent>
#include <QValidator>

namespace platform {

namespace {

// Turns what the user types to upper case; a validator sees every edit before it lands.
class UpperCaseValidator : public QValidator
{
public:
    using QValidator::QValidator;

    State validate(QString &input, int &) const override
    {
        input = input.toUpper();
        return Acceptable;
    }
};

} // namespace

Entry::Entry(QWidget *parent)
    : QLineEdit(parent)
{
    upperCaseValidator = new UpperCaseValidator(this);
    setValidator(upperCaseValidator);
    connect(this, &QLineEdit::returnPressed, this, &Entry::Completed);
}

void Entry::SetUpperCase(bool on)
{
    if (upperCase == on) {
        return;
    }
    upperCase = on;
    setValidator(on ? upperCaseValidator : nullptr);
}

void Entry::setText(const QString &text)
{
    // Taking the validator away for the call keeps it from reworking text set by code.
    const QValidator *current = validator();
    setValidator(nullptr);
    QLineEdit::setText(text);
    setValidator(current);
}

void Entry::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    Q_EMIT Focused();
}

void Entry::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    Q_EMIT Unfocused();
}

} // namespace platform
