#pragma once

#include "platform/page.h"

#include <QCoro/QCoroTask>

class QLineEdit;
class QPushButton;

/// Lets the signed-in user replace the password, in a window of its own.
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

private:
    void InitializeComponent();
    void OnLoaded();
    QCoro::Task<> OnSaveClicked();

    bool saving = false;
};
