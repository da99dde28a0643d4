#include "entry.h"

#include <QFocusEvent>
#include <QValidator>

namespace platform {

namespace {

// Turns what the user types or pastes to upper case, and only that: the text around the edit
// (set by code, say) keeps its case. A validator sees every edit before it lands, as the whole
// new text; comparing it with the text before the edit finds what was inserted.
class UpperCaseValidator : public QValidator
{
public:
    UpperCaseValidator(const QString *before, QObject *parent)
        : QValidator(parent)
        , before(before)
    {
    }

    State validate(QString &input, int &) const override
    {
        const QString &old = *before;
        qsizetype prefix = 0;
        while (prefix < old.size() && prefix < input.size() && old[prefix] == input[prefix]) {
            ++prefix;
        }
        qsizetype suffix = 0;
        while (suffix < old.size() - prefix && suffix < input.size() - prefix
               && old[old.size() - 1 - suffix] == input[input.size() - 1 - suffix]) {
            ++suffix;
        }
        const qsizetype inserted = input.size() - prefix - suffix;
        if (inserted > 0) {
            input =
                input.left(prefix) + input.mid(prefix, inserted).toUpper() + input.right(suffix);
        }
        return Acceptable;
    }

private:
    const QString *before;
};

} // namespace

Entry::Entry(QWidget *parent)
    : QLineEdit(parent)
{
    // The text as it was before each edit, for the validator; kept before anything else hears
    // of a change.
    connect(this, &QLineEdit::textChanged, this, [this](const QString &text) { lastText = text; });
    upperCaseValidator = new UpperCaseValidator(&lastText, this);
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
