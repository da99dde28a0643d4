#pragma once

#include <QLineEdit>
#include <QVariant>

class QValidator;

namespace platform {

/// A one-line text entry with the events a form wires: focus gained and lost, Return, and
/// text changes; an optional upper-case transform; and a binding context, the object the
/// entry currently stands for (a chosen list item), kept beside its text.
class Entry : public QLineEdit
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Entry)

public:
    explicit Entry(QWidget *parent = nullptr);

    /// Whether what the user types or pastes is turned to upper case (on by default). Text set
    /// by code, and the text around an edit, keep their case.
    bool IsUpperCase() const { return upperCase; }
    void SetUpperCase(bool on);

    /// Sets the text as it is, untouched by the upper-case transform (which QLineEdit would
    /// otherwise apply through its validator). Hides QLineEdit::setText on purpose: code that
    /// fills an entry through an Entry pointer keeps the case of what it writes.
    void setText(const QString &text);

    /// The object the entry stands for, or an invalid QVariant.
    const QVariant &BindingContext() const { return bindingContext; }
    void SetBindingContext(const QVariant &context) { bindingContext = context; }

    /// Whether the binding context holds an `Item`.
    template<class Item> bool HoldsContext() const
    {
        return bindingContext.metaType() == QMetaType::fromType<Item>();
    }

Q_SIGNALS:
    /// The entry gained the keyboard focus.
    void Focused();
    /// The entry lost the keyboard focus.
    void Unfocused();
    /// The user pressed Return or Enter in the entry.
    void Completed();

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    bool upperCase = true;
    QString lastText;
    QValidator *upperCaseValidator = nullptr;
    QVariant bindingContext;
};

} // namespace platform
