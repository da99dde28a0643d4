#include "dialogs.h"

#include "completion.h"
#include "dialog_names.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>

namespace platform {

DialogBox::DialogBox(QWidget *parent, const QString &objectName, const QString &title,
                     const QString &message)
    : QDialog(parent)
{
    setObjectName(objectName);
    // A box without a heading still gets a caption in its window frame: the application's name.
    setWindowTitle(title.isEmpty() ? QCoreApplication::applicationName() : title);
    setMinimumWidth(320);

    auto *layout = new QVBoxLayout(this);

    auto *titleLabel = new QLabel(title, this);
    titleLabel->setObjectName(dialog_names::kTitleLabel);
    titleLabel->setWordWrap(true);
    // Titles, as messages, may carry a back office's or a peer's text.
    titleLabel->setTextFormat(Qt::PlainText);
    QFont headingFont = titleLabel->font();
    headingFont.setBold(true);
    titleLabel->setFont(headingFont);
    titleLabel->setVisible(!title.isEmpty());
    layout->addWidget(titleLabel);

    auto *messageLabel = new QLabel(message, this);
    messageLabel->setObjectName(dialog_names::kMessageLabel);
    messageLabel->setWordWrap(true);
    messageLabel->setTextFormat(Qt::PlainText);
    messageLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    messageLabel->setVisible(!message.isEmpty());
    layout->addWidget(messageLabel);

    // The stretch comes first and takes the spare width, which pushes the buttons to the end of
    // the row.
    buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    layout->addLayout(buttonRow);
}

QPushButton *DialogBox::AddButton(const QString &text, Role role)
{
    auto *button = new QPushButton(text, this);
    switch (role) {
    case Role::Accept:
        button->setObjectName(dialog_names::kAcceptButton);
        button->setDefault(true);
        break;
    case Role::Cancel:
        button->setObjectName(dialog_names::kCancelButton);
        break;
    case Role::Destruction:
        button->setObjectName(dialog_names::kDestructionButton);
        break;
    case Role::Action:
        button->setObjectName(dialog_names::kActionButton);
        break;
    }
    buttonRow->addWidget(button);
    // The lambda keeps its own copy of the text, so Chosen reports the text given here even if the
    // button is relabelled later.
    connect(button, &QPushButton::clicked, this, [this, text, role] {
        if (answered) {
            return;
        }
        // Set before the signal goes out, so a handler that leads to reject() does not raise
        // Dismissed as well.
        answered = true;
        Q_EMIT Chosen(text, role);
        // Cancel and Destruction both close with Rejected; the dialog functions below take their
        // result from Chosen's text and role, not from this code.
        done(role == Role::Accept || role == Role::Action ? Accepted : Rejected);
    });
    return button;
}

QLineEdit *DialogBox::AddEntry(const QString &placeholder, int maxLength,
                               const QString &initialValue)
{
    auto *entry = new QLineEdit(this);
    entry->setObjectName(dialog_names::kPromptEntry);
    entry->setPlaceholderText(placeholder);
    // A limit of 0 passed on to QLineEdit would allow no text at all. The limit also cuts the
    // initial value: with 4, "abcdef" becomes "abcd".
    if (maxLength > 0) {
        entry->setMaxLength(maxLength);
    }
    entry->setText(initialValue);
    // The entry sits above the buttons.
    auto *outer = static_cast<QVBoxLayout *>(layout());
    // The outer layout holds the title, the message and the button row, hidden labels included, so
    // its count is 3 and the entry goes in at index 2.
    outer->insertWidget(outer->count() - 1, entry);
    entry->setFocus();
    return entry;
}

void DialogBox::SetButtonsVertical()
{
    buttonRow->setDirection(QBoxLayout::TopToBottom);
    // The leading stretch of a row would push a column's buttons apart from the message.
    if (auto *stretch = buttonRow->itemAt(0); stretch && stretch->spacerItem()) {
        // takeAt hands the item over to the caller, which must delete it. On a second call the
        // first item is no longer a spacer, so nothing is removed.
        delete buttonRow->takeAt(0);
    }
}

void DialogBox::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    CentreOnWindow();
    // The focus starts on the default button, so that Return gives the default answer: Qt would
    // put it on the first button, which then takes Return as the focused button, whatever the
    // default. A prompt keeps it in its entry, where Return also chooses the default.
    if (!findChild<QLineEdit *>(dialog_names::kPromptEntry)) {
        for (QPushButton *button : findChildren<QPushButton *>()) {
            if (button->isDefault()) {
                button->setFocus(Qt::OtherFocusReason);
                break;
            }
        }
    }
}

void DialogBox::CentreOnWindow()
{
    QWidget *host = parentWidget() ? parentWidget()->window() : nullptr;
    if (!host) {
        return;
    }
    // Qt places a dialog before its wrapped texts have taken their height, so the box would sit
    // lower and further right than the middle of its window; placed again at its final size.
    if (layout()) {
        layout()->activate();
    }
    adjustSize();
    const QRect frame = frameGeometry();
    const QPoint offset = pos() - frame.topLeft();
    QRect centred = frame;
    // With a host frame of 800 by 600 at (100, 100) and a box frame of 320 by 200, the box's frame
    // lands at (340, 300).
    centred.moveCenter(host->frameGeometry().center());
    move(centred.topLeft() + offset);
}

void DialogBox::reject()
{
    // After a button click the answer is already out, so only the closing remains to be done.
    if (!answered) {
        answered = true;
        Q_EMIT Dismissed();
    }
    QDialog::reject();
}

namespace dialogs {

namespace {

// The dialog is modal to the owner's window. A dialog whose owner is not in a window yet still
// shows, as a window of its own.
DialogBox *MakeBox(QWidget *owner, QLatin1StringView objectName, const QString &title,
                   const QString &message)
{
    QWidget *parent = owner ? owner->window() : nullptr;
    auto *box = new DialogBox(parent, objectName, title, message);
    // Without an owner there is no window to block, so the box blocks the whole application
    // instead.
    box->setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    return box;
}

// Delivers `answer` (or `cancelled` when the box or its owner goes first) to `completion` and
// deletes the box once answered.
template<typename T, typename Answer>
void Wire(DialogBox *box, QWidget *owner, const Completion<T> &completion, T cancelled,
          Answer answer)
{
    // Each handler holds a copy of the completion, so the copies must share one result with the
    // coroutine that awaits it. The box goes by deleteLater because AddButton's click handler
    // still calls done() on it after this signal.
    QObject::connect(box, &DialogBox::Chosen, box,
                     [box, completion, answer](const QString &text, DialogBox::Role role) {
                         completion.Complete(answer(text, role));
                         box->deleteLater();
                     });
    QObject::connect(box, &DialogBox::Dismissed, box, [box, completion, cancelled] {
        completion.Complete(cancelled);
        box->deleteLater();
    });
    // This also runs when an answered box is deleted, so the first Complete must be the one that
    // counts. It does not capture the box, whose DialogBox part is already gone by then.
    QObject::connect(box, &QObject::destroyed, box,
                     [completion, cancelled] { completion.Complete(cancelled); });
    // An owner that is itself the box's parent deletes the box with it, which the handler above
    // covers.
    if (owner && owner != box->parentWidget()) {
        // The owner (a page) can go while its window stays, e.g. a popped modal page.
        QObject::connect(owner, &QObject::destroyed, box, [box, completion, cancelled] {
            completion.Complete(cancelled);
            // Deletion waits for the event loop, so the box is hidden at once; hide() does not
            // pass through reject() and raises no Dismissed.
            box->hide();
            box->deleteLater();
        });
    }
}

} // namespace

QCoro::Task<> Alert(QWidget *owner, QString title, QString message, QString cancel)
{
    auto *box = MakeBox(owner, dialog_names::kAlert, title, message);
    // AddButton makes only an Accept button the default, so the single button is made to answer
    // Return here.
    box->AddButton(cancel, DialogBox::Role::Cancel)->setDefault(true);
    Completion<bool> done;
    Wire(box, owner, done, false, [](const QString &, DialogBox::Role) { return true; });
    box->open();
    co_await done;
}

QCoro::Task<bool> Question(QWidget *owner, QString title, QString message, QString accept,
                           QString cancel, DefaultAnswer defaultAnswer)
{
    auto *box = MakeBox(owner, dialog_names::kAlert, title, message);
    QPushButton *cancelButton = box->AddButton(cancel, DialogBox::Role::Cancel);
    QPushButton *acceptButton = box->AddButton(accept, DialogBox::Role::Accept);
    if (defaultAnswer == DefaultAnswer::Cancel) {
        acceptButton->setDefault(false);
        cancelButton->setDefault(true);
    }
    Completion<bool> answer;
    Wire(box, owner, answer, false,
         [](const QString &, DialogBox::Role role) { return role == DialogBox::Role::Accept; });
    box->open();
    co_return co_await answer;
}

QCoro::Task<std::optional<QString>> Prompt(QWidget *owner, QString title, QString message,
                                           QString accept, QString cancel, QString placeholder,
                                           int maxLength, QString initialValue)
{
    auto *box = MakeBox(owner, dialog_names::kPrompt, title, message);
    QPointer<QLineEdit> entry = box->AddEntry(placeholder, maxLength, initialValue);
    box->AddButton(cancel, DialogBox::Role::Cancel);
    box->AddButton(accept, DialogBox::Role::Accept);
    Completion<std::optional<QString>> answer;
    // Accepting an empty entry gives an empty string, which stays distinct from the nullopt of a
    // cancelled prompt.
    Wire(box, owner, answer, std::optional<QString>(),
         [entry](const QString &, DialogBox::Role role) -> std::optional<QString> {
             if (role != DialogBox::Role::Accept || !entry) {
                 return std::nullopt;
             }
             return entry->text();
         });
    box->open();
    co_return co_await answer;
}

QCoro::Task<QString> ActionSheet(QWidget *owner, QString title, QString cancel, QString destruction,
                                 QStringList buttons)
{
    auto *box = MakeBox(owner, dialog_names::kActionSheet, title, QString());
    box->SetButtonsVertical();
    for (const QString &text : std::as_const(buttons)) {
        box->AddButton(text, DialogBox::Role::Action);
    }
    if (!destruction.isEmpty()) {
        box->AddButton(destruction, DialogBox::Role::Destruction);
    }
    if (!cancel.isEmpty()) {
        box->AddButton(cancel, DialogBox::Role::Cancel);
    }
    Completion<QString> answer;
    // Escape gives the cancel text even when no cancel button is shown, so an empty `cancel`
    // yields an empty string. A choice with the same text as `cancel` cannot be told from a
    // cancellation.
    Wire(box, owner, answer, cancel, [](const QString &text, DialogBox::Role) { return text; });
    box->open();
    co_return co_await answer;
}

} // namespace dialogs

} // namespace platform
