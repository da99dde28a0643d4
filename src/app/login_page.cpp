#include "login_page.h"

#include "login_texts.h"

#include "brenlow/back_office_call.h"
#include "brenlow/back_office_error.h"
#include "brenlow/back_office_request.h"
#include "brenlow/back_office_settings.h"
#include "brenlow/result_table.h"
#include "home/home_page.h"
#include "platform/activity_indicator.h"
#include "platform/application.h"
#include "platform/delay.h"
#include "platform/events.h"
#include "platform/handler.h"
#include "platform/preferences.h"
#include "platform/rounded_border.h"
#include "platform/secure_storage.h"
#include "platform/switch.h"
#include "platform/window.h"
#include "session/cipher_helper.h"
#include "session/color_option.h"
#include "session/notice_file.h"
#include "session/session_config.h"
#include "session/session_texts.h"
#include "session/user_context.h"
#include "widgets/back_office_alert.h"
#include "widgets/form_rows.h"
#include "widgets/named_member.h"

#include <QCoreApplication>
#include <QCoroNetworkReply>
#include <QDir>
#include <QFile>
#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPainter>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>
#include <future>
#include <memory>
#include <optional>
#include <stdexcept>
#include <system_error>

namespace {

// What the keychain said when it failed, for whoever turns this category's debug output on; it
// names the entry but never holds a secret.
Q_LOGGING_CATEGORY(signInLog, "backdesk.signin", QtWarningMsg)

using namespace SessionTexts;
using namespace LoginTexts;

// The page's two images, decoded. Decoding them is a good part of making the page, so the start
// can have it done on a worker thread (QImage, unlike QPixmap, may be made off the window's
// thread) while the window is being set up.
struct PageImages
{
    QImage Background;
    QImage Icon;
};

PageImages ReadPageImages()
{
    return { QImage(PageBackgroundImage), QImage(AppLogoImage) };
}

// Touched on the window's thread only.
std::future<PageImages> &PrefetchedImages()
{
    static std::future<PageImages> pending;
    return pending;
}

// Waits for a prefetch still running and drops its images. Decoding uses Qt's image readers,
// which go with the application, so this runs as the application goes (a post routine): a page
// that was never made must not leave the worker decoding while Qt shuts down.
void DropPrefetchedImages()
{
    std::future<PageImages> &pending = PrefetchedImages();
    if (pending.valid()) {
        pending.wait();
        pending = {};
    }
}

// The prefetched images the first time, read here otherwise.
PageImages TakePageImages()
{
    std::future<PageImages> &pending = PrefetchedImages();
    if (pending.valid()) {
        return pending.get();
    }
    return ReadPageImages();
}

constexpr QColor Aquamarine { 127, 255, 212 };
constexpr QColor FlashDark { 0, 0, 0, 127 };
constexpr QColor FlashRed { 255, 0, 0, 127 };
constexpr int FlashSteps = 15;
constexpr int FlashStepMs = 100;
constexpr int AutoSignInDelayMs = 1800;
// How long the options wait after a failed request: long enough that moving through the entries
// does not try a server that does not answer again at each step, short enough that one that
// comes back is soon used.
constexpr int OptionsPauseMs = 5000;
constexpr int BusyIndicatorSide = 22;
constexpr int EntryWidth = 150;
constexpr int LabelWidth = 80;
constexpr int IconHeight = 100;
constexpr qreal CardRadius = 10;
constexpr qreal CardOpacity = 0.9;

// The card keeps its light colours in every theme, so what lies on it carries the light theme's
// colours too: its texts, the sign-in button (in the dark theme's pale accent it would look
// disabled on the light card) and the switches. The three entries share one height of 28 (a
// sheet's heights leave out the 1 px border and the 3 px padding above and below). A focused
// button wears a navy ring; otherwise a transparent border of the same width keeps its size.
const QString PageStyleSheet = QStringLiteral(R"(
QWidget#CardStack { background-color: ghostwhite; border-radius: 9px; }
QLineEdit#UserEntry, QLineEdit#PasswordEntry, QLineEdit#ScopeEntry {
    background-color: white; color: black;
    border: 1px solid #767676; border-radius: 3px; padding: 3px 4px;
    min-height: 20px; max-height: 20px;
    selection-background-color: #512bd4; selection-color: white;
}
QLineEdit#UserEntry:focus, QLineEdit#PasswordEntry:focus, QLineEdit#ScopeEntry:focus {
    border-color: #512bd4;
}
QLabel[loginCaption="true"] { color: blue; font-weight: bold; }
QLabel#NoticeLabel { color: #595959; background-color: white; font-style: italic; padding: 2px 6px; }
QPushButton#SignInButton {
    color: white; background-color: #512bd4;
    border: 2px solid transparent; border-radius: 8px; padding: 8px 12px; outline: none;
}
QPushButton#SignInButton:focus { border-color: #190649; }
QPushButton#SignInButton:disabled { color: #141414; background-color: #c8c8c8; }
platform--Switch {
    qproperty-onColor: #dfd8f7; qproperty-onThumbColor: #512bd4;
    qproperty-offThumbColor: #6e6e6e; qproperty-focusColor: #190649;
    qproperty-disabledOnColor: #acacac; qproperty-disabledThumbColor: #acacac;
}
)");

bool IsFlagOn(const brenlow::ResultTable &table, int row, const QString &column)
{
    return table.HasColumn(column) && table.Text(row, column) == FlagYes;
}

// A stored value that cannot be deciphered (the empty one the back office sends for a wrong
// password, or a damaged one) matches no typed password.
bool PasswordMatches(const QString &cipherText, const QString &password, const QString &passPhrase)
{
    try {
        return CipherHelper::Decrypt(cipherText, passPhrase) == password;
    } catch (const CipherError &) {
        return false;
    }
}

// A server that answered with an error status was reached all the same; only a transfer that
// failed (refused, cut, timed out) counts as a failed fetch.
bool WasAnswered(const QNetworkReply &reply)
{
    if (!reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid()) {
        return false;
    }
    const int error = reply.error();
    return error == QNetworkReply::NoError
        || (error >= QNetworkReply::ContentAccessDenied
            && error <= QNetworkReply::UnknownContentError)
        || (error >= QNetworkReply::InternalServerError
            && error <= QNetworkReply::UnknownServerError);
}

// Whether the notice server answered within `timeoutMs` with at most `maxBytes`. The body is
// read and dropped as it arrives: only the server's answer matters, the notice itself comes from
// the local file.
QCoro::Task<bool> GetRemoteNotice(QUrl address, int timeoutMs, qint64 maxBytes)
{
    // The wait below resumes inside the reply's (or the deadline's) signal, so nothing that
    // may be emitting is deleted before control is back in the event loop.
    auto *manager = new QNetworkAccessManager;
    const auto release = qScopeGuard([manager] { manager->deleteLater(); });
    QNetworkRequest request(address);
    request.setTransferTimeout(timeoutMs);
    QNetworkReply *reply = manager->get(request);
    // Without a read buffer, Qt's network thread reads as fast as the server sends and queues it
    // all for this thread; with one, it waits until this thread has taken what came.
    reply->setReadBufferSize(1024 * 1024);
    // The transfer timeout restarts with every byte that arrives; this bounds the whole fetch.
    auto *deadline = new QTimer(manager);
    deadline->setSingleShot(true);
    QObject::connect(deadline, &QTimer::timeout, reply, &QNetworkReply::abort);
    // Counted in a member of the reply's own, so that a signal after this frame ends finds it.
    auto received = std::make_shared<qint64>(0);
    auto tooLarge = std::make_shared<bool>(false);
    QObject::connect(
        reply, &QNetworkReply::readyRead, reply, [reply, received, tooLarge, maxBytes] {
            *received += reply->skip(reply->bytesAvailable());
            const qint64 declared =
                reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
            if (!*tooLarge && (*received > maxBytes || declared > maxBytes)) {
                *tooLarge = true;
                QMetaObject::invokeMethod(reply, &QNetworkReply::abort, Qt::QueuedConnection);
            }
        });
    deadline->start(timeoutMs);
    co_await reply;
    deadline->stop();
    if (*tooLarge) {
        qWarning("The notice server's reply is larger than Notice/MaxReplyBytes (%lld bytes); "
                 "it was not read.",
                 qlonglong(maxBytes));
        co_return false;
    }
    co_return WasAnswered(*reply);
}

// Gap between the controls of a row of the card.
constexpr int RowSpacing = 8;

} // namespace

// The page's content view: a scroll area that can tint the page behind the card.
class LoginContentView : public QScrollArea
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LoginContentView)
    Q_PROPERTY(QColor backgroundColor READ BackgroundColor WRITE SetBackgroundColor NOTIFY
                   BackgroundColorChanged)

public:
    explicit LoginContentView(QWidget *parent = nullptr)
        : QScrollArea(parent)
    {
        // Transparent unless tinted: the page's background shows through.
        viewport()->setAutoFillBackground(false);
    }

    QColor BackgroundColor() const { return background; }
    void SetBackgroundColor(const QColor &color)
    {
        if (color == background) {
            return;
        }
        background = color;
        viewport()->update();
        Q_EMIT BackgroundColorChanged(background);
    }

Q_SIGNALS:
    void BackgroundColorChanged(const QColor &color);

protected:
    // QAbstractScrollArea hands the viewport's paint events to this.
    void paintEvent(QPaintEvent *) override
    {
        if (background.alpha() > 0) {
            QPainter painter(viewport());
            painter.fillRect(viewport()->rect(), background);
        }
    }

private:
    QColor background { Qt::transparent };
};

void LoginPage::PrefetchImages()
{
    std::future<PageImages> &pending = PrefetchedImages();
    if (pending.valid()) {
        return;
    }
    try {
        pending = std::async(std::launch::async, ReadPageImages);
        qRemovePostRoutine(DropPrefetchedImages);
        qAddPostRoutine(DropPrefetchedImages);
    } catch (const std::system_error &) {
        // No thread to be had: the page reads the images itself when it is made.
    }
}

LoginPage::LoginPage(QWidget *parent)
    : platform::Page(parent)
{
    setObjectName(QStringLiteral("LoginPage"));
    InitializeComponent();
}

void LoginPage::InitializeComponent()
{
    setStyleSheet(PageStyleSheet);
    const PageImages images = TakePageImages();
    // Made as QPixmap makes one from a file it reads, so the pixels are the same.
    backgroundImage = QPixmap::fromImage(images.Background);

    auto *pageLayout = new QVBoxLayout(this);
    pageLayout->setContentsMargins(0, 0, 0, 0);

    // The content view is transparent, so the page's background shows through it, except while
    // it flashes.
    BACKDESK_NAMED(ContentView) = new LoginContentView(this);
    ContentView->setFrameShape(QFrame::NoFrame);
    ContentView->setWidgetResizable(true);
    // The card always fits, so the view has nothing to scroll by keys: Tab passes it by instead of
    // stopping on a control that shows nothing.
    ContentView->setFocusPolicy(Qt::NoFocus);
    pageLayout->addWidget(ContentView);

    auto *centre = new QWidget;
    auto *centreLayout = new QGridLayout(centre);
    centreLayout->setContentsMargins(16, 16, 16, 16);
    auto *card = new platform::RoundedBorder;
    card->setObjectName(QStringLiteral("Card"));
    card->SetCornerRadius(CardRadius);
    card->SetBackgroundColor(Aquamarine);
    centreLayout->addWidget(card, 0, 0, Qt::AlignCenter);
    ContentView->setWidget(centre);
    // setWidget turns the background filling on; the page's background must show.
    centre->setAutoFillBackground(false);

    auto *stack = new QWidget;
    stack->setObjectName(QStringLiteral("CardStack"));
    stack->setAttribute(Qt::WA_StyledBackground);
    auto *opacity = new QGraphicsOpacityEffect(stack);
    opacity->setOpacity(CardOpacity);
    stack->setGraphicsEffect(opacity);
    card->SetContent(stack);
    auto *column = new QVBoxLayout(stack);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(4);

    // The icon.
    auto *icon = new QLabel;
    icon->setObjectName(QStringLiteral("MenuIcon"));
    const qreal ratio = devicePixelRatioF();
    QPixmap iconImage = QPixmap::fromImage(images.Icon)
                            .scaledToHeight(qRound(IconHeight * ratio), Qt::SmoothTransformation);
    iconImage.setDevicePixelRatio(ratio);
    icon->setPixmap(iconImage);
    icon->setAlignment(Qt::AlignCenter);
    icon->setFixedHeight(IconHeight);
    column->addWidget(icon);

    auto makeEntry = [this] {
        auto *entry = new QLineEdit;
        entry->setFixedWidth(EntryWidth);
        connect(entry, &QLineEdit::returnPressed, this, [this] { OnEntryCompleted(); });
        platform::OnUnfocused(entry, this, [this] { Guarded([this] { LoadUserOptions(); }); });
        return entry;
    };
    auto makeSideLabel = [this](const QString &text) {
        QLabel *label = Caption(text);
        label->setFixedWidth(LabelWidth);
        return label;
    };

    // The user name, with the endpoint-set switch beside it.
    column->addWidget(Caption(UserCaption));
    BACKDESK_NAMED(UserEntry) = makeEntry();
    BACKDESK_NAMED(EndpointSetLabel) = makeSideLabel(EndpointSetCaption);
    BACKDESK_NAMED(EndpointSetSwitch) = new platform::Switch;
    auto *userRow = widgets::Row(RowSpacing);
    userRow->addWidget(UserEntry);
    userRow->addWidget(EndpointSetLabel);
    userRow->addWidget(EndpointSetSwitch);
    userRow->addStretch();
    column->addLayout(userRow);

    // The password, with the socket-host switch beside it.
    column->addWidget(Caption(PasswordCaption));
    BACKDESK_NAMED(PasswordEntry) = makeEntry();
    PasswordEntry->setEchoMode(QLineEdit::Password);
    BACKDESK_NAMED(SocketHostLabel) = makeSideLabel(SocketHostCaption);
    BACKDESK_NAMED(SocketHostSwitch) = new platform::Switch;
    auto *passwordRow = widgets::Row(RowSpacing);
    passwordRow->addWidget(PasswordEntry);
    passwordRow->addWidget(SocketHostLabel);
    passwordRow->addWidget(SocketHostSwitch);
    passwordRow->addStretch();
    column->addLayout(passwordRow);

    // The scope, with the auto-open switch beside it.
    column->addWidget(Caption(ScopeCaption));
    BACKDESK_NAMED(ScopeEntry) = makeEntry();
    BACKDESK_NAMED(AutoOpenLabel) = makeSideLabel(AutoOpenCaption);
    BACKDESK_NAMED(AutoOpenSwitch) = new platform::Switch;
    auto *scopeRow = widgets::Row(RowSpacing);
    scopeRow->addWidget(ScopeEntry);
    scopeRow->addWidget(AutoOpenLabel);
    scopeRow->addWidget(AutoOpenSwitch);
    scopeRow->addStretch();
    column->addLayout(scopeRow);

    // The connection options show only for users whose options allow them. Hidden, they keep
    // their room, so the card does not widen (and move the entries under the pointer) when they
    // appear.
    for (QWidget *hidden : std::initializer_list<QWidget *> { EndpointSetLabel, EndpointSetSwitch,
                                                              SocketHostLabel, SocketHostSwitch }) {
        QSizePolicy policy = hidden->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        hidden->setSizePolicy(policy);
        hidden->setVisible(false);
    }

    // The sign-in button and remember-me.
    BACKDESK_NAMED(SignInButton) = new QPushButton(SignInButtonText);
    // Return on the focused button presses it, as Space does.
    SignInButton->setAutoDefault(true);
    connect(SignInButton, &QPushButton::clicked, this, [this] { OnSignInClicked(); });
    BACKDESK_NAMED(RememberRow) = widgets::RowWidget(nullptr, RowSpacing);
    auto *rememberLayout = widgets::RowOf(RememberRow);
    QLabel *rememberCaption = Caption(RememberCaption);
    rememberCaption->setObjectName(QStringLiteral("RememberCaption"));
    BACKDESK_NAMED(RememberSwitch) = new platform::Switch;
    rememberLayout->addWidget(rememberCaption);
    rememberLayout->addWidget(RememberSwitch);
    platform::Connect(RememberSwitch, &platform::Switch::Toggled, this,
                      &LoginPage::OnRememberToggled);
    // Beside the button, what shows that the back office is being asked; it paints nothing
    // while stopped, so it keeps its place and the row does not move.
    BACKDESK_NAMED(BusyIndicator) = new platform::ActivityIndicator;
    BusyIndicator->setFixedSize(BusyIndicatorSide, BusyIndicatorSide);
    BusyIndicator->SetColor(Qt::blue);
    auto *buttonRow = widgets::Row(RowSpacing, QMargins(0, 8, 0, 4));
    buttonRow->addWidget(SignInButton, 0, Qt::AlignLeft);
    buttonRow->addWidget(BusyIndicator);
    buttonRow->addStretch();
    buttonRow->addWidget(RememberRow);
    column->addLayout(buttonRow);

    // The notice.
    BACKDESK_NAMED(NoticeLabel) = new QLabel;
    // The notice comes from a file that the page does not control: shown as it is, never as
    // markup.
    NoticeLabel->setTextFormat(Qt::PlainText);
    NoticeLabel->setWordWrap(true);
    NoticeLabel->setCursor(Qt::PointingHandCursor);
    platform::OnTapped(NoticeLabel, this, [this] { Guarded([this] { OnNoticeTapped(); }); });
    column->addWidget(NoticeLabel);

    // Tab goes as the eye does: row by row, each row from left to right.
    QWidget *previous = UserEntry;
    for (QWidget *next : std::initializer_list<QWidget *> {
             EndpointSetSwitch, PasswordEntry, SocketHostSwitch, ScopeEntry, AutoOpenSwitch,
             SignInButton, RememberSwitch }) {
        setTabOrder(previous, next);
        previous = next;
    }

    platform::Connect(this, &platform::Page::Loaded, this, &LoginPage::OnShown);
}

QLabel *LoginPage::Caption(const QString &text)
{
    auto *label = new QLabel(text);
    label->setProperty("loginCaption", true);
    return label;
}

void LoginPage::paintEvent(QPaintEvent *event)
{
    if (BackgroundColor().isValid() || backgroundImage.isNull()) {
        platform::Page::paintEvent(event);
        return;
    }
    // The background is a vertical gradient, the same colour across each row, so only its
    // height is scaled smoothly (a few pixels wide, which is cheap) and the strip is then
    // stretched across without smoothing: the same picture as scaling the whole page smoothly,
    // for a small part of the work. The strip is made again only when the page's height changes.
    const qreal ratio = devicePixelRatioF();
    const int wantedHeight = qRound(height() * ratio);
    if (scaledBackground.height() != wantedHeight) {
        scaledBackground = backgroundImage.scaled(backgroundImage.width(), wantedHeight,
                                                  Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        scaledBackground.setDevicePixelRatio(ratio);
    }
    QPainter painter(this);
    painter.drawPixmap(rect(), scaledBackground);
}

void LoginPage::showEvent(QShowEvent *event)
{
    platform::Page::showEvent(event);
    // The user name is what a user types first, from the moment the page shows; the page may be
    // created after its window took the focus.
    const QWidget *focused = window()->focusWidget();
    if (!focused || !isAncestorOf(focused)) {
        UserEntry->setFocus(Qt::OtherFocusReason);
    }
}

void LoginPage::Guarded(const std::function<void()> &action)
{
    // Event filters and signal emissions must not let an exception through into Qt.
    try {
        action();
    } catch (...) {
        platform::ReportFailure(this, std::current_exception());
    }
}

void LoginPage::ShowAlertLater(const QString &title, const QString &message, const QString &button)
{
    // Shown from the event loop, not inside the focus change that may have led here: a dialog
    // that opens in the middle of it takes the focus away while Qt is still moving it.
    QTimer::singleShot(0, this, [this, title, message, button] {
        platform::Fire(
            this, [this, title, message, button] { return DisplayAlert(title, message, button); });
    });
}

QCoro::Task<> LoginPage::OnShown()
{
    QPointer self(this);

    // A background colour the user chose replaces the image; an unreadable one is ignored.
    const QString colorText = platform::Preferences::Get(BackgroundColorPreference, QString());
    if (!colorText.isEmpty()) {
        if (const std::optional<ColorOption> option = ColorOption::FromJson(colorText)) {
            backgroundImage = QPixmap();
            scaledBackground = QPixmap();
            SetBackgroundColor(option->Color);
        }
    }

    // The notice, then the window's title.
    co_await FetchRemoteNoticeAsync();
    if (!self) {
        co_return;
    }
    if (platform::Window *window = GetWindow()) {
        window->SetTitle(SignInWindowTitle);
    }

    // The saved user and scope; a saved user's options are asked for at once. What the user
    // typed while the notice was fetched stays: the saved texts fill only empty entries.
    const brenlow::BackOfficeSettings settings;
    const QString savedUser = settings.Access(SignInSection, SavedUserKey, QString());
    const QString savedScope = settings.Access(SignInSection, SavedScopeKey, QString());
    const bool untouched = UserEntry->text().isEmpty() && PasswordEntry->text().isEmpty();
    if (UserEntry->text().isEmpty()) {
        UserEntry->setText(savedUser);
    }
    if (ScopeEntry->text().isEmpty()) {
        ScopeEntry->setText(savedScope);
    }
    if (!savedUser.isEmpty() && untouched) {
        // The user name is known, so the password is what there is to type.
        if (window()->focusWidget() == UserEntry || !window()->focusWidget()) {
            PasswordEntry->setFocus(Qt::OtherFocusReason);
        }
        Guarded([this] { LoadUserOptions(); });
    }

    // Remember-me and the remembered password. The keychain is asked only when its answer can
    // sign in: asking loads the keychain's libraries and calls the Secret Service, which a start
    // without remember-me (the usual one) need not wait for.
    RememberSwitch->setToggled(platform::Preferences::Get(RememberMePreference, false));
    if (savedUser.isEmpty() || !RememberSwitch->isToggled()) {
        co_return;
    }
    QString stored;
    std::optional<QString> readFailure;
    try {
        stored = co_await platform::SecureStorage::GetAsync(RememberedPasswordKey);
    } catch (const platform::SecureStorageError &error) {
        qCDebug(signInLog, "sign-in: the remembered password could not be read: %s", error.what());
        readFailure = KeychainProblem(error);
    }
    if (!self) {
        co_return;
    }

    // With a saved user and remember-me on, the remembered password signs in by itself; not
    // when the user has begun to type meanwhile.
    const bool wantsAutoSignIn = !savedUser.isEmpty() && RememberSwitch->isToggled()
        && UserEntry->text() == savedUser && PasswordEntry->text().isEmpty();
    if (readFailure && wantsAutoSignIn) {
        // Without remember-me the stored value would not be used, so its absence needs no word.
        co_await DisplayAlert(SignInAlertTitle, UnreadableRememberedMessage.arg(*readFailure),
                              AlertOkText);
        co_return;
    }
    if (stored.isEmpty() || !wantsAutoSignIn) {
        co_return;
    }
    co_await AutoSignInAsync(stored);
}

QCoro::Task<> LoginPage::AutoSignInAsync(QString storedPassword)
{
    QPointer self(this);
    const SessionConfig &config = SessionConfig::Current();
    if (!config.HasCipher()) {
        co_await DisplayAlert(SignInAlertTitle, NoCipherMessage, AlertOkText);
        co_return;
    }

    // A value that cannot be deciphered is kept: the cause may be a wrong cipher setting of this
    // deployment, which must not wipe the password that every user remembered. The page says so
    // and waits for the user, whose next sign-in stores the value anew.
    std::optional<QString> password;
    try {
        password = CipherHelper::Decrypt(storedPassword, config.CipherPassPhrase);
    } catch (const CipherError &error) {
        qCDebug(signInLog, "sign-in: the remembered password could not be deciphered: %s",
                error.what());
    }
    if (!password) {
        co_await DisplayAlert(SignInAlertTitle, UndecipherableRememberedMessage, AlertOkText);
        co_return;
    }
    PasswordEntry->setText(*password);

    // Sign in after a pause; turning remember-me off during the wait cancels it.
    co_await platform::Delay(AutoSignInDelayMs);
    if (self && RememberSwitch->isToggled()) {
        LoginAsync();
    }
}

QCoro::Task<> LoginPage::FetchRemoteNoticeAsync()
{
    QPointer self(this);
    const SessionConfig config = SessionConfig::Current();
    bool reached = true;
    if (!config.NoticeAddress.isEmpty()) {
        try {
            reached = co_await GetRemoteNotice(config.NoticeAddress, config.NoticeTimeoutMs,
                                               config.NoticeMaxReplyBytes);
        } catch (...) {
            reached = false;
        }
    }
    if (!self) {
        co_return;
    }
    const std::optional<QString> value =
        reached ? ReadNoticeVersion(config.NoticeFile) : std::nullopt;
    NoticeLabel->setText(value ? NoticePrefix + *value : NoticeFailureText);
}

// Return on a switch signs in as it does in an entry: the switches take only Space, so the key
// comes on to the page.
void LoginPage::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        OnSignInClicked();
        return;
    }
    Page::keyPressEvent(event);
}

void LoginPage::OnEntryCompleted()
{
    OnSignInClicked();
}

void LoginPage::OnSignInClicked()
{
    if (!UserEntry->text().isEmpty() && !PasswordEntry->text().isEmpty()
        && !ScopeEntry->text().isEmpty()) {
        LoginAsync();
    }
}

void LoginPage::LoginAsync()
{
    if (signInRunning || signedIn) {
        return;
    }
    platform::Fire(this, &LoginPage::SignInAsync);
}

QCoro::Task<> LoginPage::SignInAsync()
{
    // The button, the return key and the automatic sign-in may overlap; one runs at a time.
    if (signInRunning || signedIn) {
        co_return;
    }
    // Every entry is needed: the first empty one takes the focus.
    for (QLineEdit *entry : { UserEntry, PasswordEntry, ScopeEntry }) {
        if (entry->text().isEmpty()) {
            entry->setFocus();
            co_return;
        }
    }
    QPointer self(this);
    signInRunning = true;
    UpdateBusyLook();
    const auto release = qScopeGuard([self] {
        if (self) {
            self->signInRunning = false;
            self->UpdateBusyLook();
        }
    });

    // The switches count for the session whatever the outcome.
    brenlow::BackOfficeConfig &shared = brenlow::BackOfficeConfig::Shared();
    shared.UseSecondEndpointSet = EndpointSetSwitch->isToggled();
    shared.UseSecondSocketHost = SocketHostSwitch->isToggled();

    const SessionConfig &config = SessionConfig::Current();
    if (!config.HasCipher()) {
        co_await DisplayAlert(SignInAlertTitle, NoCipherMessage, AlertOkText);
        co_return;
    }
    // What was typed when the sign-in started is what is checked and saved, even if the user
    // edits the entries while it waits.
    const QString user = UserEntry->text();
    const QString password = PasswordEntry->text();
    const QString scope = ScopeEntry->text();
    const QString passPhrase = config.CipherPassPhrase;

    // Ask the back office for the user's rows.
    brenlow::BackOfficeRequest request;
    request.Parameters.Add(UserParam, user)
        .Add(ScopeParam, scope)
        .Add(PasswordParam, CipherHelper::Encrypt(password, passPhrase));
    request.OperationName = SignInOperation;
    const std::optional<brenlow::ResultTable> answer = co_await widgets::ExecuteOrAlert(
        this, std::move(request), { SignInAlertTitle, QStringLiteral("%1"), AlertOkText });
    if (!self || !answer) {
        co_return;
    }
    const brenlow::ResultTable &result = *answer;

    // No row: no such account. Rows without a password column: the back office's own message.
    if (result.RowCount() == 0) {
        co_await DisplayAlert(SignInAlertTitle, NoAccountMessage, AlertOkText);
        if (self) {
            UserEntry->setFocus();
        }
        co_return;
    }
    if (!result.HasColumn(PasswordColumn)) {
        if (result.HasColumn(MessageColumn)) {
            co_await DisplayAlert(SignInAlertTitle, result.Text(0, MessageColumn), AlertOkText);
        }
        co_return;
    }

    // The first row, in result order, whose password matches.
    const int passwordColumn = result.ColumnIndex(PasswordColumn);
    int match = -1;
    for (int row = 0; row < result.RowCount() && match < 0; ++row) {
        if (PasswordMatches(result.Text(row, passwordColumn), password, passPhrase)) {
            match = row;
        }
    }

    // No match: flash the page, say so and clear the password.
    if (match < 0) {
        co_await FlashContent();
        if (!self) {
            co_return;
        }
        co_await DisplayAlert(SignInAlertTitle, PasswordMismatchMessage, AlertOkText);
        if (!self) {
            co_return;
        }
        PasswordEntry->clear();
        PasswordEntry->setFocus();
        co_return;
    }

    // Remember the password as the back office keeps it. Stored whatever remember-me says; only
    // with remember-me on does its failure matter.
    QStringList warnings;
    std::optional<QString> storeFailure;
    try {
        co_await platform::SecureStorage::SetAsync(RememberedPasswordKey,
                                                   result.Text(match, passwordColumn));
    } catch (const platform::SecureStorageError &error) {
        qCDebug(signInLog, "sign-in: the password could not be remembered: %s", error.what());
        storeFailure = KeychainProblem(error);
    }
    if (!self) {
        co_return;
    }
    if (storeFailure && RememberSwitch->isToggled()) {
        warnings.append(SignedInPrefix + NotRememberedMessage.arg(*storeFailure));
    }

    // The home page that replaces this one.
    auto home = std::make_unique<HomePage>();
    home->AutoOpenScreens = AutoOpenSwitch->isToggled();

    // The matching row becomes the user context's table. A result without the scope column gets
    // one, so readers always find it.
    QStringList columns = result.ColumnNames();
    QStringList cells;
    for (int column = 0; column < result.ColumnCount(); ++column) {
        cells.append(result.Text(match, column));
    }
    if (const int scopeColumn = result.ColumnIndex(ScopeColumn); scopeColumn >= 0) {
        cells[scopeColumn] = scope;
    } else {
        columns.append(ScopeColumn);
        cells.append(scope);
    }
    UserContext::Instance().UserTable = brenlow::ResultTable::FromText(columns, { cells });

    // The user and scope are saved for the next start.
    try {
        const brenlow::BackOfficeSettings settings;
        settings.Access(SignInSection, SavedUserKey, user);
        settings.Access(SignInSection, SavedScopeKey, scope);
    } catch (const brenlow::BackOfficeError &error) {
        warnings.append(UserNotSavedMessage.arg(error.Text()));
    }

    if (!warnings.isEmpty()) {
        co_await DisplayAlert(SignInAlertTitle, warnings.join(u"\n\n"), AlertOkText);
        if (!self) {
            co_return;
        }
    }

    // The home page becomes the main page.
    platform::Application *application = platform::Application::Current();
    if (!application) {
        throw std::logic_error("There is no application to show the home page in.");
    }
    signedIn = true;
    application->SetMainPage(home.release());
}

QCoro::Task<> LoginPage::FlashContent()
{
    QPointer self(this);
    const QColor remembered = ContentView->BackgroundColor();
    for (int step = 0; step < FlashSteps; ++step) {
        ContentView->SetBackgroundColor(step % 2 == 0 ? FlashDark : FlashRed);
        co_await platform::Delay(FlashStepMs);
        if (!self) {
            co_return;
        }
    }
    ContentView->SetBackgroundColor(remembered);
}

void LoginPage::LoadUserOptions()
{
    // Nothing to ask without a user; nothing to show once the page is on its way out.
    if (signedIn || UserEntry->text().isEmpty()) {
        return;
    }
    // Without a cipher the password cannot be sent; signing in tells the user why.
    const SessionConfig &config = SessionConfig::Current();
    if (!config.HasCipher()) {
        return;
    }
    // Soon after a failure the back office is not asked again: a server that does not answer
    // would be waited for anew at every focus change. Signing in always asks.
    if (!optionsPause.hasExpired()) {
        return;
    }

    // Ask for the user's options with the texts of now.
    OptionsQuery query;
    query.Password = PasswordEntry->text();
    query.Request.Parameters.Add(UserParam, UserEntry->text())
        .Add(PasswordParam, CipherHelper::Encrypt(query.Password, config.CipherPassPhrase));
    query.Request.OperationName = UserOptionsOperation;
    nextOptions = std::move(query);
    if (!optionsRunning) {
        platform::Fire(this, &LoginPage::QueryUserOptionsAsync);
    }
}

QCoro::Task<> LoginPage::QueryUserOptionsAsync()
{
    QPointer self(this);
    optionsRunning = true;
    UpdateBusyLook();
    const auto release = qScopeGuard([self] {
        if (self) {
            self->optionsRunning = false;
            self->UpdateBusyLook();
        }
    });

    while (nextOptions) {
        OptionsQuery query = std::move(*nextOptions);
        nextOptions.reset();
        std::optional<brenlow::ResultTable> options;
        std::optional<QString> failure;
        try {
            options = co_await brenlow::ExecuteAsync(std::move(query.Request));
        } catch (const brenlow::BackOfficeError &error) {
            failure = error.Text();
        }
        if (!self || signedIn) {
            co_return;
        }
        if (failure) {
            // A request that waits would only fail the same way; the pause starts now.
            nextOptions.reset();
            optionsPause.setRemainingTime(std::llround(OptionsPauseMs * platform::TimeScale()));
            // One report per page is enough.
            if (OptionsFailurePending) {
                OptionsFailurePending = false;
                ShowAlertLater(SignInAlertTitle, *failure, AlertOkText);
            }
            co_return;
        }
        // A newer focus change asked again meanwhile: only its answer counts, so options
        // never apply out of order.
        if (!nextOptions) {
            ApplyUserOptions(*options, query.Password);
        }
    }
}

void LoginPage::ApplyUserOptions(const brenlow::ResultTable &options, const QString &password)
{
    // One row: its two switches, or a notice when it has none.
    if (options.RowCount() == 1) {
        if (!options.HasColumn(EndpointOptionColumn)) {
            if (OptionsNoticePending && options.ColumnCount() > 0) {
                OptionsNoticePending = false;
                ShowAlertLater(NoticeAlertTitle, options.Text(0, 0), AlertCloseText);
            }
            return;
        }
        ApplyOptions(IsFlagOn(options, 0, EndpointOptionColumn),
                     IsFlagOn(options, 0, SocketOptionColumn));
        return;
    }

    // Several rows: without a password both switches go off, else those of the row whose
    // password matches.
    if (password.isEmpty()) {
        ApplyOptions(false, false);
        return;
    }
    if (!options.HasColumn(PasswordColumn)) {
        return;
    }
    const QString &passPhrase = SessionConfig::Current().CipherPassPhrase;
    for (int row = 0; row < options.RowCount(); ++row) {
        if (PasswordMatches(options.Text(row, PasswordColumn), password, passPhrase)) {
            ApplyOptions(IsFlagOn(options, row, EndpointOptionColumn),
                         IsFlagOn(options, row, SocketOptionColumn));
        }
    }
}

void LoginPage::ApplyOptions(bool endpointSet, bool socketHost)
{
    EndpointSetLabel->setVisible(endpointSet);
    EndpointSetSwitch->setVisible(endpointSet);
    if (!endpointSet) {
        EndpointSetSwitch->setToggled(false);
    }
    SocketHostLabel->setVisible(socketHost);
    SocketHostSwitch->setVisible(socketHost);
    if (!socketHost) {
        SocketHostSwitch->setToggled(false);
    }
}

void LoginPage::UpdateBusyLook()
{
    BusyIndicator->SetRunning(signInRunning || optionsRunning);
    if (SignInButton->isEnabled() != signInRunning) {
        return;
    }
    if (signInRunning) {
        // A disabled button hands the focus on to the next control, where a space would turn
        // remember-me over; the page keeps it meanwhile.
        if (window()->focusWidget() == SignInButton) {
            setFocus(Qt::OtherFocusReason);
        }
        SignInButton->setEnabled(false);
        SignInButton->setText(SigningInButtonText);
        return;
    }
    SignInButton->setEnabled(true);
    SignInButton->setText(SignInButtonText);
    if (window()->focusWidget() == this) {
        SignInButton->setFocus(Qt::OtherFocusReason);
    }
}

QCoro::Task<> LoginPage::OnRememberToggled(bool on)
{
    QPointer self(this);
    platform::Preferences::Set(RememberMePreference, on);
    if (on) {
        co_return;
    }
    std::optional<QString> removeFailure;
    try {
        co_await platform::SecureStorage::Remove(RememberedPasswordKey);
    } catch (const platform::SecureStorageError &error) {
        qCDebug(signInLog, "sign-in: the remembered password could not be removed: %s",
                error.what());
        removeFailure = KeychainProblem(error);
    }
    if (self && removeFailure) {
        co_await DisplayAlert(SignInAlertTitle, NotForgottenMessage.arg(*removeFailure),
                              AlertOkText);
    }
}

void LoginPage::OnNoticeTapped()
{
    const QString program = SessionConfig::Current().FolderBrowserProgram;
    const QString folder = QCoreApplication::applicationDirPath();
    // The folder goes as an argument of its own, never through a shell.
    if (program.isEmpty() || !QProcess::startDetached(program, { folder })) {
        ShowAlertLater(NoticeAlertTitle,
                       FolderBrowserFailedMessage.arg(program, QDir::toNativeSeparators(folder)),
                       AlertOkText);
    }
}

#include "login_page.moc"
