#include "entry.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QMenu>
#include <QPointer>
#include <QValidator>

namespace platform {

namespace {

// Turns what the user types or pastes to upper case, and only that: the text around the edit
// (set by code, say) keeps its case. A validator sees every edit before it lands, as the whole
// new text; comparing it with the text before the edit finds what was inserted.
class UpperCaseValidator : public QValidator
{
public:
    UpperCaseValidator(const QString *before, const bool *userEditing, QObject *parent)
        : QValidator(parent)
        , before(before)
        , userEditing(userEditing)
    {
    }

    State validate(QString &input, int &) const override
    {
        // QLineEdit validates text set by code too; only the user's edits change case.
        if (!*userEditing) {
            return Acceptable;
        }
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
    const bool *userEditing;
};

} // namespace

Entry::Entry(QWidget *parent)
    : QLineEdit(parent)
{
    // The text as it was before each edit, for the validator; kept before anything else hears
    // of a change.
    connect(this, &QLineEdit::textChanged, this, [this](const QString &text) { lastText = text; });
    upperCaseValidator = new UpperCaseValidator(&lastText, &userEditing, this);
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

template<typename Edit> void Entry::AsUserEdit(Edit edit)
{
    // Edits may nest (a key press that pastes); the outermost one ends the user's edit.
    const bool outer = !userEditing;
    userEditing = true;
    edit();
    if (outer) {
        userEditing = false;
    }
}

void Entry::keyPressEvent(QKeyEvent *event)
{
    AsUserEdit([&] { QLineEdit::keyPressEvent(event); });
}

void Entry::inputMethodEvent(QInputMethodEvent *event)
{
    AsUserEdit([&] { QLineEdit::inputMethodEvent(event); });
}

void Entry::dropEvent(QDropEvent *event)
{
    AsUserEdit([&] { QLineEdit::dropEvent(event); });
}

void Entry::mouseReleaseEvent(QMouseEvent *event)
{
    // A middle click pastes the selection.
    AsUserEdit([&] { QLineEdit::mouseReleaseEvent(event); });
}

void Entry::contextMenuEvent(QContextMenuEvent *event)
{
    // The menu runs after this returns, so its paste is made a user's edit of its own.
    QMenu *menu = createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (QAction *action : menu->actions()) {
        if (action->objectName() == QLatin1String("edit-paste")) {
            disconnect(action, &QAction::triggered, this, nullptr);
            connect(action, &QAction::triggered, this, [this] { AsUserEdit([this] { paste(); }); });
        }
    }
    menu->popup(event->globalPos());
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
