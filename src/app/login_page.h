#pragma once

#include "brenlow/back_office_request.h"
#include "platform/page.h"

#include <QCoro/QCoroTask>
#include <QDeadlineTimer>
#include <QPixmap>
#include <QString>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

class LoginContentView;

namespace brenlow {
class ResultTable;
}

namespace platform {
class ActivityIndicator;
class Switch;
} // namespace platform

/// The sign-in page, the shell's only content.
///
/// The user types a user name, a password and the office (scope) of the account; the page asks
/// the back office for the user's rows, deciphers the stored password of each and compares it
/// with the typed one, and on a match fills the user context and makes a new home page the main
/// page. It remembers the user name and office in the business layer's settings, the enciphered
/// password in secure storage and the remember-me choice in the preferences; with remember-me
/// on it signs in by itself shortly after it is shown.
///
/// Every back-office request runs on a worker thread, so the window goes on while a server is
/// slow or does not answer: BusyIndicator turns while a request runs, and SignInButton is
/// disabled, reading "Signing in…", while a sign-in runs. The entries stay editable; a request
/// uses the texts of when it started.
class LoginPage : public platform::Page
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LoginPage)

public:
    explicit LoginPage(QWidget *parent = nullptr);

    /// Starts decoding the page's images on a worker thread, so that the next page made finds
    /// them ready instead of reading them on the window's thread. Call it on the window's thread,
    /// early in the start; a page made without it reads the images itself.
    static void PrefetchImages();

    /// Starts the sign-in and returns at once. While one sign-in runs, or after one succeeded,
    /// further calls do nothing.
    void LoginAsync();

    /// Fetches the remote notice (bounded by the deployment's notice timeout), then shows the
    /// local notice file's version in NoticeLabel, or the failure text. Never fails.
    QCoro::Task<> FetchRemoteNoticeAsync();

    // Named controls: each carries its member's name as its objectName.
    QLineEdit *UserEntry = nullptr;
    QLineEdit *PasswordEntry = nullptr;
    QLineEdit *ScopeEntry = nullptr;
    QLabel *EndpointSetLabel = nullptr;
    platform::Switch *EndpointSetSwitch = nullptr;
    QLabel *SocketHostLabel = nullptr;
    platform::Switch *SocketHostSwitch = nullptr;
    QLabel *AutoOpenLabel = nullptr;
    platform::Switch *AutoOpenSwitch = nullptr;
    QPushButton *SignInButton = nullptr;
    platform::ActivityIndicator *BusyIndicator = nullptr;
    QWidget *RememberRow = nullptr;
    platform::Switch *RememberSwitch = nullptr;
    QLabel *NoticeLabel = nullptr;

    // The page's content view, whose background flashes on a wrong password.
    LoginContentView *ContentView = nullptr;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void InitializeComponent();
    QLabel *Caption(const QString &text);

    // Handlers of the layout's events.
    QCoro::Task<> OnShown();
    void OnEntryCompleted();
    void LoadUserOptions();
    QCoro::Task<> QueryUserOptionsAsync();
    void ApplyUserOptions(const brenlow::ResultTable &options, const QString &password);
    void OnSignInClicked();
    QCoro::Task<> OnRememberToggled(bool on);
    void OnNoticeTapped();

    QCoro::Task<> SignInAsync();
    QCoro::Task<> AutoSignInAsync(QString storedPassword);
    QCoro::Task<> FlashContent();
    void ApplyOptions(bool endpointSet, bool socketHost);
    void UpdateBusyLook();
    void ShowAlertLater(const QString &title, const QString &message, const QString &button);
    void Guarded(const std::function<void()> &action);

    // Lets the options notice appear once per page.
    bool OptionsNoticePending = true;
    // Lets a failure of the options request be reported once per page, as the notice is.
    bool OptionsFailurePending = true;
    bool signInRunning = false;
    bool signedIn = false;

    // A user-options request and the password typed with it, which picks the matching row.
    struct OptionsQuery
    {
        brenlow::BackOfficeRequest Request;
        QString Password;
    };
    // One options request runs at a time; the newest focus change's waits behind it, replacing
    // any older one that still waits.
    std::optional<OptionsQuery> nextOptions;
    bool optionsRunning = false;
    // After a failed options request, none is sent until this passes.
    QDeadlineTimer optionsPause;

    QPixmap backgroundImage;
    QPixmap scaledBackground;
};
