// The home page's load, information line, avatar, settings panel, chat panel, size adjustments
// and stop sequence.

#include "home_page.h"

#include "home_texts.h"
#include "menu_texts.h"
#include "menu_tree_view.h"
#include "screen_names.h"
#include "screen_registry.h"

#include "brenlow/back_office_error.h"
#include "brenlow/back_office_request.h"
#include "brenlow/back_office_settings.h"
#include "platform/application.h"
#include "platform/delay.h"
#include "platform/deployment.h"
#include "platform/events.h"
#include "platform/handler.h"
#include "platform/launcher.h"
#include "platform/preferences.h"
#include "platform/rounded_border.h"
#include "platform/secure_storage.h"
#include "platform/switch.h"
#include "platform/window.h"
#include "services/realtime_client.h"
#include "services/realtime_messages.h"
#include "services/services_texts.h"
#include "services/sip_call_answerer.h"
#include "session/change_password_page.h"
#include "session/notice_file.h"
#include "session/session_config.h"
#include "session/session_texts.h"
#include "session/user_context.h"

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoopLocker>
#include <QFile>
#include <QGraphicsOpacityEffect>
#include <QImage>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QListView>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QToolButton>
#include <QUrl>

using namespace HomeTexts;
using SessionTexts::FlagYes;

namespace {

constexpr int AvatarSize = 50;
constexpr int LoadPauseMs = 1500;
// How long the stop waits for the chat socket to finish closing before quitting anyway.
constexpr int ChatCloseWaitMs = 1000;

void SetOpacity(QWidget *widget, qreal opacity)
{
    auto *effect = qobject_cast<QGraphicsOpacityEffect *>(widget->graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(widget);
        widget->setGraphicsEffect(effect);
    }
    effect->setOpacity(opacity);
}

// The last step of the stop sequence. The socket hands what it still holds (queued messages, then
// the close frame) to the system only from the event loop, so quitting straight after asking it
// to close can leave the frame unsent, and the server sees the user drop off instead of leaving.
// The quit therefore waits, briefly, until the socket has closed. The lock keeps Qt from ending
// the loop by itself meanwhile, as it does once the last window has closed.
QCoro::Task<> CloseChatThenQuit(QPointer<RealtimeClient> client,
                                QPointer<platform::Application> application)
{
    const QEventLoopLocker keepRunning;
    // Call answering (owned by the application) says its goodbyes, BYE and REGISTER with
    // expiry 0, while the chat closes.
    QPointer<SipCallAnswerer> answerer =
        application ? application->findChild<SipCallAnswerer *>() : nullptr;
    QElapsedTimer waited;
    waited.start();
    if (answerer) {
        answerer->Stop();
    }
    if (client) {
        co_await client->DisconnectAsync(ChatCloseWaitMs);
    }
    if (answerer && answerer->IsRunning()) {
        co_await answerer->StopAsync(
            static_cast<int>(std::max<qint64>(0, ChatCloseWaitMs - waited.elapsed())));
    }
    if (application) {
        application->Quit();
    }
}

} // namespace

HomePage::HomePage(QWidget *parent)
    : platform::Page(parent)
{
    FirstLoadPending = true;
    InitializeComponent();
    parkedViews = new QWidget(this);
    parkedViews->setObjectName(QStringLiteral("ParkedViews"));
    parkedViews->hide();
    connect(this, &platform::Page::Loaded, this, [this] { OnLoaded(); });
}

HomePage::~HomePage() = default;

QString HomePage::UserValue(const QString &column) const
{
    return UserContext::Instance().UserTable.Text(0, column);
}

// Load

void HomePage::OnLoaded()
{
    platform::Fire(this, &HomePage::OnLoadedAsync);
}

QCoro::Task<> HomePage::OnLoadedAsync()
{
    QPointer self(this);

    // The side menu's width, the window's Destroying handler and its title. The menu may take up
    // to half the page where its captions need it, so that five levels read whole.
    SetSideMenuWidthLimits();
    if (platform::Window *window = GetWindow(); window && window != watchedWindow) {
        // Once per window: every load would otherwise attach the handler again.
        if (watchedWindow) {
            disconnect(watchedWindow, &platform::Window::Destroying, this,
                       &HomePage::OnWindowDestroying);
        }
        watchedWindow = window;
        connect(window, &platform::Window::Destroying, this, &HomePage::OnWindowDestroying);
    }
    if (watchedWindow) {
        watchedWindow->SetTitle(WindowTitlePrefix + UserValue(SessionTexts::FullNameColumn));
    }

    // The side menu from the back office.
    LoadMenu();

    // The home view, the outside taps and the start screens belong to the page, not to one
    // load. The work is marked done as it starts: a load that begins during this one's pause
    // must not host a second home view.
    const bool firstPass = !onceOnlyDone;
    onceOnlyDone = true;
    if (firstPass) {
        // Where a user acts first: the menu that every screen opens from.
        if (!isAncestorOf(QApplication::focusWidget())) {
            MenuButton->setFocus(Qt::OtherFocusReason);
        }
        HostHomeView();
        for (QWidget *area : { ContentContainer, TabStrip, static_cast<QWidget *>(InfoStrip) }) {
            platform::OnTapped(area, this, [this] { OnOutsideTapped(); });
        }
    }

    // The information line and the avatar.
    RefreshInfoLine();
    LoadAvatar();

    // A pause before the slower steps, so the page shows first.
    co_await platform::Delay(LoadPauseMs);
    if (!self) {
        co_return;
    }

    // The start screens open once, however often the page loads. A start screen that this
    // client does not have yet opens nothing, without the alert a menu entry would give.
    if (firstPass && AutoOpenScreens) {
        const auto available = [](const QString &name) {
            const home::Screen *screen = home::ScreenRegistry::Instance().Find(name);
            return screen && screen->factory;
        };
        if (available(ScreenNames::Workspace)) {
            OpenWorkspaceWindow();
        }
        if (available(ScreenNames::RefreshingBoard)) {
            ShowRefreshingBoardView();
        }
    }

    // The remember-me switch as the preferences say.
    {
        const bool remembered =
            platform::Preferences::Get(SessionTexts::RememberMePreference, false);
        RememberMeSwitch->setToggled(remembered);
    }

    // The home table that other screens read.
    brenlow::BackOfficeRequest request;
    request.OperationName = HomeTableOperation;
    UserContext::Instance().HomeTable = request.Execute();

    // The rest happens once; a load that starts while the first connect runs skips it too.
    if (!FirstLoadPending || !firstPass) {
        co_return;
    }

    // The chat's controls and the background colours, with the remembered colour.
    ConnectChatControls();
    StartCallAnswering();
    ColorChoices = BuildColorChoices();
    {
        const QSignalBlocker blocker(BackgroundColorPicker);
        BackgroundColorPicker->clear();
        for (const ColorOption &option : std::as_const(ColorChoices)) {
            BackgroundColorPicker->addItem(option.Name);
        }
        // Nothing is chosen until the remembered option is, so choosing option 0 also fires.
        BackgroundColorPicker->setCurrentIndex(-1);
    }
    RestoreBackgroundColor();

    // Connect the chat.
    co_await ConnectChatAsync();
    if (!self) {
        co_return;
    }
    FirstLoadPending = false;

    // The endpoint-set switch, for users who may change it.
    if (UserValue(SessionTexts::EndpointOptionColumn) != FlagYes) {
        EndpointSetRow->hide();
    }
    EndpointSetSwitch->setToggled(brenlow::BackOfficeConfig::Shared().UseSecondEndpointSet);
}

void HomePage::SetSideMenuWidthLimits()
{
    const int menuWidth = qMax(width() / 3, qMin(SideMenu->sizeHint().width(), width() / 2));
    SideMenu->setMinimumWidth(qMin(260, menuWidth));
    SideMenu->setMaximumWidth(qMax(1, menuWidth));
}

void HomePage::LoadMenu()
{
    brenlow::BackOfficeRequest request;
    request.OperationName = MenuTexts::MenuOperation;
    request.Parameters.Add(MenuTexts::MenuUserParam, UserValue(SessionTexts::UserCodeColumn));
    menuTree->BuildMenuTree(request.Execute());
}

void HomePage::HostHomeView()
{
    const home::Screen *screen =
        home::ScreenRegistry::Instance().Find(ScreenNames::DateRangeSummary);
    QWidget *view = screen && screen->factory ? screen->factory({}) : nullptr;
    if (!view) {
        return;
    }
    if (auto *hosted = qobject_cast<platform::HostedView *>(view)) {
        hosted->SetHost(this);
    }
    // No height request yet: the next size change of the content area gives it one.
    ShowInContent(view);
}

void HomePage::LoadAvatar()
{
    brenlow::ResultTable result;
    try {
        brenlow::BackOfficeRequest request;
        request.OperationName = AvatarOperation;
        request.Parameters.Add(AvatarUserParam, UserValue(SessionTexts::AvatarUserColumn));
        result = request.Execute();
    } catch (const brenlow::BackOfficeError &error) {
        // The picture is decoration: the load goes on with the placeholder and says why.
        qWarning("home page: the avatar could not be loaded: %s", error.what());
        AvatarButton->setToolTip(AvatarUnreadableNote);
        return;
    }
    if (result.RowCount() < 1 || !result.HasColumn(AvatarImageColumn)) {
        return;
    }
    // Text() gives bytes as Base64, so a BYTEA column and a Base64 text column read alike.
    const auto decoded = QByteArray::fromBase64Encoding(
        result.Text(0, AvatarImageColumn).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.isEmpty()) {
        return;
    }
    const QByteArray rendered = RenderAvatar(decoded.decoded, AvatarSize, AvatarSize);
    QPixmap picture;
    if (!picture.loadFromData(rendered)) {
        AvatarButton->setToolTip(AvatarUnreadableNote);
        return;
    }
    AvatarButton->setIcon(QIcon(picture));
    AvatarButton->setProperty("avatarPng", rendered);
}

QByteArray HomePage::RenderAvatar(const QByteArray &bytes, int width, int height)
{
    const QImage source = QImage::fromData(bytes);
    if (source.isNull() || width <= 0 || height <= 0) {
        return bytes;
    }
    const QImage resized =
        source.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (resized.isNull()) {
        return bytes;
    }
    QImage canvas(width, height, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    {
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(0, 0, resized);
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!canvas.save(&buffer, "PNG", 100)) {
        return bytes;
    }
    return png;
}

void HomePage::RefreshInfoLine()
{
    const brenlow::BackOfficeConfig &config = brenlow::BackOfficeConfig::Shared();
    QString text = config.UseSecondEndpointSet ? EnvironmentTextB : EnvironmentTextA;
    InfoLabel->setStyleSheet(
        QStringLiteral("QLabel { font-weight: bold; color: %1; margin-left: 15px; }")
            .arg(config.UseSecondEndpointSet ? InfoRedColor.name() : InfoGreenColor.name()));
    text += config.UseSecondSocketHost ? SocketHostTextB : SocketHostTextA;
    const QString value =
        ReadNoticeVersion(SessionConfig::Current().NoticeFile).value_or(QString());
    const QString version = value.isEmpty() ? QString() : VersionPrefix + value;
    text += InfoJoinText % UserValue(SessionTexts::InfoUserColumn) % InfoMiddleText
        % UserValue(SessionTexts::ScopeColumn) % version % InfoJoinText
        % SignedInText.arg(QLocale().toString(signedInAt, InfoDateFormat));
    InfoLabel->setText(text.toUpper());
    ChatTitleLabel->setText(UserValue(SessionTexts::UserNameColumn));
}

QList<ColorOption> HomePage::BuildColorChoices()
{
    const QColor colours[9] = {
        QColor(Qt::transparent), QColor(189, 215, 238), QColor(255, 230, 153),
        QColor(217, 217, 217),   QColor(242, 242, 242), QColor(226, 239, 218),
        QColor(217, 225, 242),   QColor(231, 230, 230), QColor::fromString(ColorOption8Hex),
    };
    QList<ColorOption> choices;
    for (int index = 0; index < 9; ++index) {
        choices.append(ColorOption { colours[index], ColorOptionNames[index] });
    }
    return choices;
}

void HomePage::RestoreBackgroundColor()
{
    // A missing, unreadable or unknown stored option leaves the picker as it is.
    const QString stored = platform::Preferences::Get(SessionTexts::BackgroundColorPreference, "");
    if (stored.isEmpty()) {
        return;
    }
    const std::optional<ColorOption> option = ColorOption::FromJson(stored);
    if (!option) {
        return;
    }
    for (int index = 0; index < ColorChoices.size(); ++index) {
        if (ColorChoices[index].Name == option->Name) {
            BackgroundColorPicker->setCurrentIndex(index);
            return;
        }
    }
}

// Settings panel

void HomePage::OnAvatarClicked()
{
    if (SettingsPanel->isVisible()) {
        const bool hadFocus = SettingsPanel->isAncestorOf(QApplication::focusWidget());
        SettingsPanel->hide();
        if (hadFocus) {
            AvatarButton->setFocus(Qt::OtherFocusReason);
        }
        return;
    }
    PlaceSettingsPanel();
    SettingsPanel->show();
    SettingsPanel->raise();
    // The panel's first row takes the keyboard, as it would a tap.
    ChangePasswordLink->setFocus(Qt::OtherFocusReason);
}

void HomePage::OnChangePasswordTapped()
{
    if (platform::Application *application = platform::Application::Current()) {
        application->OpenWindow(new ChangePasswordPage);
    }
}

void HomePage::OnChangePasswordPointerEntered()
{
    ChangePasswordLink->setStyleSheet(
        QStringLiteral("QLabel { background: blue; color: white; padding: 2px; }"));
    SetOpacity(ChangePasswordLink, 0.7);
}

void HomePage::OnChangePasswordPointerExited()
{
    ChangePasswordLink->setStyleSheet(
        QStringLiteral("QLabel { background: white; color: black; padding: 2px; }"));
    SetOpacity(ChangePasswordLink, 0.7);
}

QCoro::Task<> HomePage::OnRememberMeToggled(bool on)
{
    platform::Preferences::Set(SessionTexts::RememberMePreference, on);
    if (!on) {
        co_await platform::SecureStorage::Remove(SessionTexts::RememberedPasswordKey);
    }
}

void HomePage::OnBackgroundColorChanged(int index)
{
    if (index <= 0 || index >= ColorChoices.size()) {
        platform::Preferences::Set(SessionTexts::BackgroundColorPreference, "");
        return;
    }
    platform::Preferences::Set(SessionTexts::BackgroundColorPreference,
                               ColorChoices[index].ToJson());
    backgroundImageCleared = true;
    // Read back, so the page shows what the next sign-in will show.
    const std::optional<ColorOption> stored = ColorOption::FromJson(
        platform::Preferences::Get(SessionTexts::BackgroundColorPreference, ""));
    if (stored) {
        SetBackgroundColor(stored->Color);
    }
    update();
}

void HomePage::OnEndpointSetToggled(bool on)
{
    brenlow::BackOfficeConfig::Shared().UseSecondEndpointSet = on;
    if (!UserContext::Instance().UserTable.IsEmpty()) {
        RefreshInfoLine();
    }
}

// Chat panel

void HomePage::ConnectChatControls()
{
    Realtime = RealtimeClient::Instance();
    ChatControls controls;
    controls.UserList = UserList;
    controls.PartnerLabel = PartnerLabel;
    controls.NewMessageIndicator = NewMessageIndicator;
    controls.ChatTitleLabel = ChatTitleLabel;
    controls.ConversationPanel = ConversationPanel;
    controls.MessageEntry = MessageEntry;
    controls.SendLabel = SendLabel;
    Realtime->SetControls(controls);
    connect(Realtime, &RealtimeClient::ConnectionStateChanged, this,
            [this](RealtimeClient::ConnectionState state) {
                if (state == RealtimeClient::ConnectionState::Offline) {
                    OnChatConnectionEnded();
                }
            });
}

void HomePage::OnChatConnectionEnded()
{
    // A connect that fails says so when it returns; this is for a connection that was up.
    if (chatConnecting || !Realtime) {
        return;
    }
    // Nobody can be reached now: the client has emptied the user list, and the conversation
    // gives way to it, so nothing offers sending that cannot go out.
    OnBackToUsersTapped();
    const QString reason = Realtime->LastFailure();
    ShowChatOffline(reason.isEmpty() ? ServicesTexts::ChatOfflineText : reason);
}

QCoro::Task<> HomePage::ConnectChatAsync()
{
    if (!Realtime) {
        co_return;
    }
    QPointer self(this);
    QPointer<RealtimeClient> client(Realtime);
    chatConnecting = true;
    ReconnectLabel->setEnabled(false);
    const QString result = co_await client->ConnectAsync();
    if (!self) {
        co_return;
    }
    chatConnecting = false;
    ReconnectLabel->setEnabled(true);
    if (!client) {
        co_return;
    }
    if (result == ServicesTexts::ConnectedText) {
        ChatStatusLabel->hide();
        SendStatusAsync();
        client->StartReceiving();
    } else {
        ShowChatOffline(result);
    }
}

void HomePage::ShowChatOffline(const QString &reason)
{
    ChatStatusLabel->setText(ChatOfflineNote.arg(reason, ReconnectGlyph));
    ChatStatusLabel->show();
}

void HomePage::SendStatusAsync()
{
    if (Realtime) {
        Realtime->Send(realtime::PresenceMessage(UserValue(SessionTexts::UserNameColumn)));
    }
}

void HomePage::OnNewMessageIndicatorTapped()
{
    ChatPanel->show();
    NewMessageIndicator->hide();
}

void HomePage::OnChatCloseTapped()
{
    ChatPanel->hide();
    NewMessageIndicator->show();
}

void HomePage::OnBackToUsersTapped()
{
    QWidget *focused = QApplication::focusWidget();
    const bool entryHadFocus = focused
        && (focused == MessageEntry || focused == SendLabel
            || ConversationPanel->isAncestorOf(focused));
    if (Realtime) {
        Realtime->CloseConversation();
    }
    UserList->show();
    if (entryHadFocus) {
        // Back in the list, where the next partner is chosen.
        if (QWidget *users = Realtime ? Realtime->UserView() : nullptr) {
            users->setFocus(Qt::OtherFocusReason);
        } else {
            BackToUsersLabel->setFocus(Qt::OtherFocusReason);
        }
    }
    ConversationPanel->hide();
    MessageEntry->hide();
    SendLabel->hide();
    PartnerLabel->setText(QString());
}

void HomePage::OnSendTapped()
{
    SendRealtimeMessage();
}

void HomePage::SendRealtimeMessage()
{
    const QString text = MessageEntry->toPlainText();
    // An empty message would only draw an empty bubble at the partner's side.
    if (text.trimmed().isEmpty() || !Realtime) {
        return;
    }
    Realtime->Send(realtime::ConversationMessage(text, UserValue(SessionTexts::UserNameColumn),
                                                 PartnerLabel->text()));
    MessageEntry->clear();
}

QCoro::Task<> HomePage::ReconnectAsync()
{
    if (!Realtime || chatConnecting) {
        co_return;
    }
    co_await ConnectChatAsync();
}

void HomePage::OnInfoLabelTapped()
{
    platform::Fire(this, &HomePage::OpenExternalTarget);
}

QUrl HomePage::ExternalTargetAddress(const platform::Deployment &deployment)
{
    return deployment.Url(ExternalTargetAddressSetting, QUrl(),
                          { QStringLiteral("http"), QStringLiteral("https") });
}

QCoro::Task<> HomePage::OpenExternalTarget()
{
    QPointer self(this);
    const QString folder = SharedFormats::LocalFolder();
    const QString shownFolder = QDir::toNativeSeparators(folder);
    QStringList problems;

    // The address was checked at start-up; a deployment set later (tests) is checked here.
    QUrl address;
    try {
        address = ExternalTargetAddress(platform::Deployment::Instance());
    } catch (const platform::DeploymentError &error) {
        problems.append(QString::fromUtf8(error.what()));
    }
    if (address.isEmpty()) {
        if (problems.isEmpty()) {
            problems.append(NoExternalTargetMessage);
        }
    } else {
        const bool opened = co_await platform::Launcher::OpenAsync(address);
        if (!self) {
            co_return;
        }
        if (!opened) {
            problems.append(ExternalTargetFailedMessage.arg(address.toDisplayString()));
        }
    }
    QString message = ExternalTargetMessage;
    if (!problems.isEmpty()) {
        message += u"\n\n" + problems.join(u"\n");
    }
    co_await DisplayAlert(SessionTexts::NoticeAlertTitle, message, SessionTexts::AlertCloseText);
    if (!self) {
        co_return;
    }

    // The folder goes to the program as one argument, never through a shell.
    if (!QDir().mkpath(folder)) {
        co_await DisplayAlert(SessionTexts::NoticeAlertTitle,
                              LocalFolderFailedMessage.arg(shownFolder),
                              SessionTexts::AlertCloseText);
        co_return;
    }
    const QString program = SessionConfig::Current().FolderBrowserProgram;
    if (program.isEmpty()
        || !QProcess::startDetached(program, QStringList { folder } + ExternalArguments)) {
        co_await DisplayAlert(SessionTexts::NoticeAlertTitle,
                              FolderBrowserFailedMessage.arg(program, shownFolder),
                              SessionTexts::AlertCloseText);
    }
}

// Size adjustments

void HomePage::resizeEvent(QResizeEvent *event)
{
    platform::Page::resizeEvent(event);
    OnPageSizeChanged();
}

void HomePage::OnPageSizeChanged()
{
    const int pageWidth = width();
    const int pageHeight = height();
    // The scroll area already sizes MainGrid to the page; a fixed size here would only add
    // scroll bars at small sizes.
    TabStripBorder->SetBackgroundColor(QColor(255, 255, 255, 200));
    InfoStrip->SetBackgroundColor(QColor(255, 255, 255, 200));
    TabStrip->setStyleSheet(QStringLiteral("#TabStrip { background: transparent; }"));

    // At small sizes the floating parts keep inside the page instead of leaving it.
    const int left = qMin(100, qMax(0, pageWidth / 10));
    InfoStrip->setGeometry(left, qMax(0, pageHeight - 30), qMax(0, pageWidth - 2 * left), 25);
    NewMessageIndicator->setGeometry(left, qMax(0, pageHeight - 60), 30, 30);
    const int chatHeight = qBound(0, pageHeight - 100, 400);
    const int chatWidth = qMin(350, qMax(0, pageWidth - left - 10));
    ChatPanel->setGeometry(left, qMax(0, pageHeight - 30 - chatHeight), chatWidth, chatHeight);
    if (SettingsPanel->isVisible()) {
        PlaceSettingsPanel();
    }
    if (SideMenu->isVisible()) {
        PlaceSideMenu();
    }
}

void HomePage::OnContentSizeChanged()
{
    if (QWidget *view = CurrentView()) {
        const int height = HostedViewHeight();
        if (view->minimumHeight() != height) {
            view->setMinimumHeight(height);
        }
    }
}

void HomePage::OnMessageEntrySizeChanged()
{
    // The entry grows with its text up to four lines; the list above gives up the room.
    const QFontMetrics metrics(MessageEntry->font());
    // A plain text document measures its height in lines.
    const int lines = qBound(1, int(MessageEntry->document()->size().height()), 4);
    MessageEntry->setFixedHeight(lines * metrics.lineSpacing() + 14);
}

// Keyboard

namespace {

bool IsStop(const QWidget *widget)
{
    return widget && (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && widget->isVisible()
        && widget->isEnabled() && !widget->focusProxy();
}

// The stops inside `root`, in the order of its own focus chain (the order its screen gave them).
void AppendStopsOf(QList<QWidget *> &stops, QWidget *root)
{
    if (!root || !root->isVisible()) {
        return;
    }
    if (IsStop(root)) {
        stops.append(root);
    }
    for (QWidget *widget = root->nextInFocusChain(); widget && widget != root;
         widget = widget->nextInFocusChain()) {
        if (root->isAncestorOf(widget) && IsStop(widget) && !stops.contains(widget)) {
            stops.append(widget);
        }
    }
}

} // namespace

QList<QWidget *> HomePage::KeyboardStops() const
{
    QList<QWidget *> stops;
    const auto add = [&stops](QWidget *widget) {
        if (IsStop(widget) && !stops.contains(widget)) {
            stops.append(widget);
        }
    };
    add(MenuButton);
    QLayout *strip = TabStrip->layout();
    for (int index = 0; index < strip->count(); ++index) {
        if (QWidget *tab = strip->itemAt(index)->widget()) {
            for (QPushButton *button :
                 tab->findChildren<QPushButton *>(QString(), Qt::FindDirectChildrenOnly)) {
                add(button);
            }
        }
    }
    add(AvatarButton);
    if (SettingsPanel->isVisible()) {
        for (QWidget *control :
             { static_cast<QWidget *>(ChangePasswordLink), static_cast<QWidget *>(RememberMeSwitch),
               static_cast<QWidget *>(BackgroundColorPicker),
               static_cast<QWidget *>(EndpointSetSwitch) }) {
            add(control);
        }
    }
    if (SideMenu->isVisible()) {
        // The open menu lies over the body: the keyboard stays with it until Escape closes it.
        add(SideMenu);
        return stops;
    }
    AppendStopsOf(stops, CurrentView());
    if (ChatPanel->isVisible()) {
        for (QWidget *glyph : { BackToUsersLabel, ReconnectLabel, ChatCloseLabel }) {
            add(glyph);
        }
        AppendStopsOf(stops, UserList);
        AppendStopsOf(stops, ConversationPanel);
        add(MessageEntry);
        add(SendLabel);
    } else {
        add(NewMessageIndicator);
    }
    return stops;
}

bool HomePage::focusNextPrevChild(bool next)
{
    // The floating parts and the tabs are made after the controls they follow on screen, so
    // Qt's own chain (the order of making) would not follow the layout.
    const QList<QWidget *> stops = KeyboardStops();
    QWidget *focused = QApplication::focusWidget();
    qsizetype at = stops.indexOf(focused);
    for (QWidget *outer = focused; at < 0 && outer && outer != this;
         outer = outer->parentWidget()) {
        at = stops.indexOf(outer);
    }
    // A control of the hosted view that its screen keeps off the list goes its own way.
    if (stops.isEmpty()
        || (at < 0 && focused && CurrentView() && CurrentView()->isAncestorOf(focused))) {
        return platform::Page::focusNextPrevChild(next);
    }
    const qsizetype count = stops.size();
    const qsizetype target =
        at < 0 ? (next ? 0 : count - 1) : (at + (next ? 1 : count - 1)) % count;
    stops[target]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void HomePage::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        // Escape closes what lies over the page, the most recently opened first.
        if (SideMenu->isVisible()) {
            ToggleSideMenu();
            MenuButton->setFocus(Qt::OtherFocusReason);
            event->accept();
            return;
        }
        if (SettingsPanel->isVisible()) {
            OnAvatarClicked();
            event->accept();
            return;
        }
    }
    platform::Page::keyPressEvent(event);
}

bool HomePage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == SideMenu && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        ToggleSideMenu();
        MenuButton->setFocus(Qt::OtherFocusReason);
        return true;
    }
    if (watched == ContentContainer && event->type() == QEvent::Resize) {
        OnContentSizeChanged();
    } else if (watched == ChangePasswordLink) {
        if (event->type() == QEvent::Enter) {
            OnChangePasswordPointerEntered();
        } else if (event->type() == QEvent::Leave) {
            OnChangePasswordPointerExited();
        }
    } else if (watched == MessageEntry && event->type() == QEvent::KeyPress) {
        // Enter sends; Shift+Enter starts a new line.
        const auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && !(key->modifiers() & Qt::ShiftModifier)) {
            OnSendTapped();
            return true;
        }
    }
    return platform::Page::eventFilter(watched, event);
}

void HomePage::paintEvent(QPaintEvent *event)
{
    if (backgroundImageCleared || BackgroundColor().isValid() || background.isNull()) {
        platform::Page::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.drawPixmap(rect(), background);
}

// Call answering

void HomePage::StartCallAnswering()
{
    const platform::Deployment &deployment = platform::Deployment::Instance();
    if (callAnswerer || !SipCallAnswerer::IsConfigured(deployment)) {
        return;
    }
    // Owned by the application, so that it outlives this page until the stop sequence.
    QObject *owner = platform::Application::Current();
    callAnswerer = new SipCallAnswerer(SipSettings::FromDeployment(deployment),
                                       owner ? owner : static_cast<QObject *>(this));
    connect(callAnswerer, &SipCallAnswerer::StatusChanged, this, &HomePage::ShowCallAnswering,
            Qt::QueuedConnection);
    callAnswerer->Start();
}

void HomePage::ShowCallAnswering(const SipAnswerStatus &status)
{
    CallAnsweringStatus->setText(status.Text());
    // A longer text takes more lines: the open panel grows with it.
    if (SettingsPanel->isVisible()) {
        PlaceSettingsPanel();
    }
}

// Stop sequence

void HomePage::OnWindowDestroying()
{
    auto *destroying = qobject_cast<platform::Window *>(sender());
    platform::Application *application = platform::Application::Current();
    if (!application) {
        if (Realtime) {
            Realtime->Disconnect();
        }
        return;
    }
    const QList<platform::Window *> open = application->Windows();
    for (platform::Window *window : open) {
        if (window != destroying) {
            application->CloseWindow(window);
        }
    }
    // This page goes with its window, so the rest runs without it.
    platform::Fire(application,
                   [client = QPointer<RealtimeClient>(Realtime),
                    quitting = QPointer<platform::Application>(application)] {
                       return CloseChatThenQuit(client, quitting);
                   });
}

void HomePage::Exit()
{
    platform::Fire(this, &HomePage::ExitAsync);
}

QCoro::Task<> HomePage::ExitAsync()
{
    if (platform::Window *home = GetWindow()) {
        co_await home->CloseAsync();
    }
}

QCoro::Task<bool> HomePage::ConfirmCloseAsync()
{
    QPointer self(this);
    const bool confirmed = co_await DisplayAlert(SessionTexts::NoticeAlertTitle, ExitMessage,
                                                 ExitAcceptText, ExitCancelText);
    if (!self) {
        co_return true;
    }
    if (!confirmed) {
        co_return false;
    }
    // The hosted views' unsaved edits, then the other windows: each waits for its own save and
    // asks about its own edits, and one that stays open keeps the application open.
    if (!co_await platform::Page::ConfirmCloseAsync()) {
        co_return false;
    }
    platform::Application *application = platform::Application::Current();
    if (!self || !application) {
        co_return true;
    }
    co_return co_await application->CloseOtherWindowsAsync(GetWindow());
}
