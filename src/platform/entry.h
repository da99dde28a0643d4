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

    /// Whether what the user types, pastes or drops is turned to upper case (on by default).
    /// Text set by code (setText, through an Entry or a QLineEdit pointer alike, or insert), and
    /// the text around an edit, keep their case.
    bool IsUpperCase() const { return upperCase; }
    void SetUpperCase(bool on);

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
    // The user's own edits: only while one of these runs is the text turned to upper case.
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    // Runs `edit`, one of the user's edits, with the upper-case transform on.
    template<typename Edit> void AsUserEdit(Edit edit);

    bool upperCase = true;
    bool userEditing = false;
    QString lastText;
    QValidator *upperCaseValidator = nullptr;
    QVariant bindingContext;
};

} // namespace platform
