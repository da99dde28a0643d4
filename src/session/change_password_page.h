#pragma once

#include "platform/page.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

class QKeyEvent;
class QLineEdit;
class QPushButton;

/// Lets the signed-in user replace the password, in a window of its own.
///
/// After a change the back office accepted, the keychain's remembered password becomes the new
/// one, so that the next automatic sign-in does not send the old one. From the keyboard: the focus
/// starts in the current password, Return goes on to the new one and there saves, Escape closes
/// the window.
class ChangePasswordPage : public platform::Page
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ChangePasswordPage)

public:
    explicit ChangePasswordPage(QWidget *parent = nullptr);

    /// The first rule that `newPassword` breaks, given the current password's text and the
    /// enciphered password of the user table, as the alert message to show; empty when it
    /// breaks none.
    static QString BrokenRule(const QString &currentPassword, const QString &newPassword,
                              const QString &storedPassword, const QString &passPhrase);

    QLineEdit *CurrentPasswordEntry = nullptr;
    QLineEdit *NewPasswordEntry = nullptr;
    QPushButton *SaveButton = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void InitializeComponent();
    void OnLoaded();
    QCoro::Task<> OnSaveClicked();
    QCoro::Task<std::optional<QString>> RememberNewPassword(QString enciphered);

    bool saving = false;
};
