#include "change_password_page.h"

#include "cipher_helper.h"
#include "session_config.h"
#include "session_texts.h"
#include "user_context.h"

#include "brenlow/back_office_request.h"
#include "platform/handler.h"
#include "platform/window.h"
#include "widgets/back_office_alert.h"
#include "widgets/named_member.h"

#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace {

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

    // Entries get a white background whatever the theme, as the sign-in entries do.
    setStyleSheet(QStringLiteral("QLineEdit { background-color: white; color: black; }"));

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
    }
    co_await DisplayAlert(T::NoticeAlertTitle, outcome, T::AlertOkText);
}
