#include "change_password_page.h"

#include "cipher_helper.h"
#include "session_config.h"
#include "session_texts.h"
#include "user_context.h"

#include "brenlow/back_office_request.h"
#include "platform/application.h"
#include "platform/handler.h"
#include "platform/preferences.h"
#include "platform/secure_storage.h"
#include "platform/unsaved_work.h"
#include "platform/window.h"
#include "widgets/back_office_alert.h"
#include "widgets/named_member.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QLoggingCategory>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace {

// What the keychain said when it failed, for whoever turns this category's debug output on; it
// names the entry but never holds a secret.
Q_LOGGING_CATEGORY(passwordLog, "backdesk.password", QtWarningMsg)

namespace T = SessionTexts;

const QString ChangePasswordTitle = QStringLiteral("New password");
const QString ChangePasswordWindowTitle = QStringLiteral("Change your password");
const QString CurrentPasswordCaption = QStringLiteral("Current password");
const QString NewPasswordCaption = QStringLiteral("New password");
const QString SaveText = QStringLiteral("Save");
const QString RulesText =
    QStringLiteral("At least 8 characters, upper and lower case, and one of . ! #");

const QString WrongCurrentPasswordMessage = QStringLiteral("The current password is not right.");
const QString SamePasswordMessage = QStringLiteral("The new password is the current one.");
const QString PasswordTooShortMessage =
    QStringLiteral("The new password needs at least 8 characters.");
const QString MissingRequiredCharMessage =
    QStringLiteral("The new password needs one of the characters %1 %2 %3.");
const QString PasswordCaseMessage =
    QStringLiteral("The new password needs both an upper-case and a lower-case letter.");
const QString PasswordChangedMessage = QStringLiteral("Your password has been changed.");
// Follows the changed message when the keychain would not take the new password; %1: why
// (SessionTexts::KeychainProblem).
const QString NewPasswordNotRememberedMessage =
    QStringLiteral("%1, so the new password could not be remembered: type it at the next sign-in.");
const QString PasswordRefusedMessage = QStringLiteral(
    "The back office did not change the password. It may have been changed elsewhere; "
    "sign in again and retry.");
const QString PasswordFailedMessage = QStringLiteral("The password could not be changed:\n%1");
const QString NoCipherMessage = QStringLiteral(
    "The deployment settings lack the password cipher (Cipher/PassPhrase, Cipher/Iv).");

constexpr int MinimumLength = 8;
constexpr int WindowSize = 400;

} // namespace

ChangePasswordPage::ChangePasswordPage(QWidget *parent)
    : platform::Page(parent)
{
    InitializeComponent();
}

void ChangePasswordPage::InitializeComponent()
{
    setObjectName(QStringLiteral("ChangePasswordPage"));
    SetTitle(ChangePasswordTitle);

    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(20, 20, 20, 20);
    stack->addWidget(new QLabel(CurrentPasswordCaption, this));

    BACKDESK_NAMED(CurrentPasswordEntry) = new QLineEdit(this);
    CurrentPasswordEntry->setEchoMode(QLineEdit::Password);
    CurrentPasswordEntry->setFixedWidth(200);
    stack->addWidget(CurrentPasswordEntry);

    stack->addWidget(new QLabel(NewPasswordCaption, this));
    BACKDESK_NAMED(NewPasswordEntry) = new QLineEdit(this);
    NewPasswordEntry->setEchoMode(QLineEdit::Password);
    NewPasswordEntry->setFixedWidth(200);
    stack->addWidget(NewPasswordEntry);

    BACKDESK_NAMED(SaveButton) = new QPushButton(SaveText, this);
    stack->addSpacing(10);
    stack->addWidget(SaveButton, 0, Qt::AlignLeft);
    stack->addSpacing(10);

    auto *rules = new QLabel(RulesText, this);
    rules->setWordWrap(true);
    stack->addWidget(rules);
    stack->addStretch();

    // Entries get a white background whatever the theme, as the sign-in entries do, with a frame
    // that shows on both a light and a dark page and thickens with the focus. A focused button
    // wears a ring in the page's text colour; otherwise a transparent border of the same width
    // keeps its size.
    setStyleSheet(QStringLiteral(
        "QLineEdit { background-color: white; color: black; border: 1px solid #767676;"
        " border-radius: 3px; padding: 2px 4px; }\n"
        "QLineEdit:focus { border: 2px solid #512bd4; padding: 1px 3px; }\n"
        "QPushButton { border: 2px solid transparent; padding: 8px 12px; outline: none; }\n"
        "QPushButton:focus { border-color: palette(window-text); }"));

    // The keyboard: Tab goes down the stack; Return in the current password goes on to the new
    // one, Return in the new one (or on the button) saves.
    setTabOrder(CurrentPasswordEntry, NewPasswordEntry);
    setTabOrder(NewPasswordEntry, SaveButton);
    SaveButton->setAutoDefault(true);
    connect(CurrentPasswordEntry, &QLineEdit::returnPressed, this,
            [this] { NewPasswordEntry->setFocus(Qt::TabFocusReason); });
    connect(NewPasswordEntry, &QLineEdit::returnPressed, SaveButton, &QPushButton::click);

    connect(this, &platform::Page::Loaded, this, &ChangePasswordPage::OnLoaded);
    platform::Connect(SaveButton, &QPushButton::clicked, this, &ChangePasswordPage::OnSaveClicked);
}

void ChangePasswordPage::OnLoaded()
{
    if (platform::Window *window = GetWindow()) {
        window->Resize(WindowSize, WindowSize);
        window->SetTitle(ChangePasswordWindowTitle);
    }
}

QString ChangePasswordPage::BrokenRule(const QString &currentPassword, const QString &newPassword,
                                       const QString &storedPassword, const QString &passPhrase)
{
    // The cipher is deterministic, so enciphered texts compare like the passwords themselves.
    if (CipherHelper::Encrypt(currentPassword, passPhrase) != storedPassword) {
        return WrongCurrentPasswordMessage;
    }
    if (newPassword == currentPassword) {
        return SamePasswordMessage;
    }
    if (newPassword.size() < MinimumLength) {
        return PasswordTooShortMessage;
    }
    if (!newPassword.contains(T::RequiredCharA) && !newPassword.contains(T::RequiredCharB)
        && !newPassword.contains(T::RequiredCharC)) {
        return MissingRequiredCharMessage.arg(T::RequiredCharA, T::RequiredCharB, T::RequiredCharC);
    }
    const QLocale locale;
    if (locale.toLower(newPassword) == newPassword || locale.toUpper(newPassword) == newPassword) {
        return PasswordCaseMessage;
    }
    return {};
}

QCoro::Task<> ChangePasswordPage::OnSaveClicked()
{
    // A second click while a save runs must not send the change twice.
    if (saving) {
        co_return;
    }
    saving = true;
    SaveButton->setEnabled(false);
    QPointer self(this);
    const auto done = qScopeGuard([self] {
        if (self) {
            self->saving = false;
            self->SaveButton->setEnabled(true);
        }
    });

    const SessionConfig &config = SessionConfig::Current();
    if (!config.HasCipher()) {
        co_await DisplayAlert(T::NoticeAlertTitle, NoCipherMessage, T::AlertOkText);
        co_return;
    }
    UserContext &context = UserContext::Instance();
    const QString current = CurrentPasswordEntry->text();
    const QString next = NewPasswordEntry->text();
    const QString broken = BrokenRule(current, next, context.UserTable.Text(0, T::PasswordColumn),
                                      config.CipherPassPhrase);
    if (!broken.isEmpty()) {
        co_await DisplayAlert(T::NoticeAlertTitle, broken, T::AlertOkText);
        co_return;
    }

    const QString enciphered = CipherHelper::Encrypt(next, config.CipherPassPhrase);
    brenlow::BackOfficeRequest request;
    request.Parameters.Add(T::PasswordUserParam, context.UserTable.Text(0, T::UserCodeColumn))
        .Add(T::NewPasswordParam, enciphered)
        .Add(T::CurrentPasswordParam, CipherHelper::Encrypt(current, config.CipherPassPhrase));
    request.OperationName = T::ChangePasswordOperation;

    // The change and the remembered password's renewal: a close waits for both, not for the
    // alert that tells the outcome.
    std::optional<platform::WriteInProgress> writing(std::in_place, this);
    const std::optional<brenlow::ResultTable> changed = co_await widgets::ExecuteOrAlert(
        this, std::move(request), { T::NoticeAlertTitle, PasswordFailedMessage, T::AlertOkText });
    if (!self || !changed) {
        co_return;
    }
    QString outcome = PasswordRefusedMessage;
    if (changed->RowCount() > 0) {
        // The next change in this session checks against the new password.
        context.SetUserValue(T::PasswordColumn, enciphered);
        outcome = PasswordChangedMessage;
        const std::optional<QString> notRemembered = co_await RememberNewPassword(enciphered);
        if (!self) {
            co_return;
        }
        if (notRemembered) {
            outcome += QStringLiteral("\n\n") + NewPasswordNotRememberedMessage.arg(*notRemembered);
        }
    }
    writing.reset();
    co_await DisplayAlert(T::NoticeAlertTitle, outcome, T::AlertOkText);
}

QCoro::Task<std::optional<QString>> ChangePasswordPage::RememberNewPassword(QString enciphered)
{
    // Every sign-in stores the password as the back office keeps it, so the keychain holds the
    // old one now; left there, the next automatic sign-in would send a password the back office
    // refuses. The cipher is deterministic: this is the value the back office now keeps.
    try {
        co_await platform::SecureStorage::SetAsync(T::RememberedPasswordKey, enciphered);
    } catch (const platform::SecureStorageError &error) {
        qCDebug(passwordLog, "change password: the new password could not be remembered: %s",
                error.what());
        // Only with remember-me on is the stored value used, so only then does its failure matter.
        if (platform::Preferences::Get(T::RememberMePreference, false)) {
            co_return T::KeychainProblem(error);
        }
    }
    co_return std::nullopt;
}

void ChangePasswordPage::keyPressEvent(QKeyEvent *event)
{
    // Escape closes the page's window, as it closes a dialog.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        platform::Window *window = GetWindow();
        platform::Application *application = platform::Application::Current();
        if (window && application) {
            application->CloseWindow(window);
            return;
        }
    }
    platform::Page::keyPressEvent(event);
}
