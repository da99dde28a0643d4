#pragma once

#include <QCoro/QCoroTask>
#include <QDialog>
#include <QString>
#include <QStringList>

#include <optional>

class QBoxLayout;
class QLineEdit;
class QPushButton;

namespace platform {

/// The window-modal box behind alerts, prompts and action sheets: a heading, a message, an
/// optional text entry and a row (or column) of buttons. It reports the answer by signal and
/// never runs a nested event loop; the awaited functions below turn the signals into results.
class DialogBox : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DialogBox)

public:
    /// What a button means to the caller.
    enum class Role { Accept, Cancel, Destruction, Action };

    /// Builds the box as a child window of `parent`; empty title or message rows are hidden.
    DialogBox(QWidget *parent, const QString &objectName, const QString &title,
              const QString &message);

    /// Adds a button; buttons of an action sheet stack vertically, the others form a row.
    QPushButton *AddButton(const QString &text, Role role);
    /// Adds the text entry of a prompt.
    QLineEdit *AddEntry(const QString &placeholder, int maxLength, const QString &initialValue);
    /// Lays the buttons out as a column, as an action sheet lists its choices.
    void SetButtonsVertical();

    void reject() override;

Q_SIGNALS:
    /// A button was clicked.
    void Chosen(const QString &text, platform::DialogBox::Role role);
    /// The box was dismissed without a button: Escape or the window's close button.
    void Dismissed();

protected:
    /// Centres the box on its window once it has its final size.
    void showEvent(QShowEvent *event) override;

private:
    void CentreOnWindow();

    QBoxLayout *buttonRow = nullptr;
    bool answered = false;
};

/// Awaited dialogs that pages and the failure report use. `owner` is the widget the dialog is
/// shown for: the dialog is modal to its window and is cancelled when `owner` goes away, so the
/// awaiting coroutine always resumes. Each dialog is deleted once answered.
namespace dialogs {

/// An alert with one button; resumes when it is dismissed.
QCoro::Task<> Alert(QWidget *owner, QString title, QString message, QString cancel);

/// Which button of a question Return presses while neither has been tabbed to.
enum class DefaultAnswer { Accept, Cancel };

/// A question with two buttons; true for `accept`, false for `cancel` or a dismissal. Return
/// chooses `accept`, the answer the user came for, unless `defaultAnswer` makes it `cancel` (for
/// a question whose accept loses something).
QCoro::Task<bool> Question(QWidget *owner, QString title, QString message, QString accept,
                           QString cancel, DefaultAnswer defaultAnswer = DefaultAnswer::Accept);

/// A text prompt; the entered text on `accept`, nullopt on `cancel` or a dismissal.
/// A `maxLength` of zero or less means no limit.
QCoro::Task<std::optional<QString>> Prompt(QWidget *owner, QString title, QString message,
                                           QString accept, QString cancel, QString placeholder,
                                           int maxLength, QString initialValue);

/// A list of choices; the chosen text, or `cancel` on cancel or a dismissal. An empty
/// `cancel` or `destruction` leaves that button out.
QCoro::Task<QString> ActionSheet(QWidget *owner, QString title, QString cancel, QString destruction,
                                 QStringList buttons);

} // namespace dialogs

} // namespace platform
