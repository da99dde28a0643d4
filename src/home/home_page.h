#pragma once

#include "brenlow/result_table.h"
#include "platform/clock.h"
#include "platform/hosted_view.h"
#include "platform/page.h"
#include "session/color_option.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QToolButton;
class MenuTreeView;
class RealtimeClient;
class SipCallAnswerer;
struct SipAnswerStatus;

namespace platform {
class Deployment;
class RoundedBorder;
class Switch;
class Window;
} // namespace platform

/// The signed-in user's home page: a header with the menu button, the tab strip of the hosted
/// views and the avatar with its settings panel; a body with the side menu over the content
/// area; and three floating parts over everything (the new-message indicator, the chat panel and
/// the information strip). It stays the main page until the application ends.
///
/// Every other screen is reached from here, through the screen registry: views are hosted in the
/// content area with a tab of their own, pages open in new windows, and the side menu runs the
/// operations of Operations() by name. Hosted views reach the page as their platform::ViewHost.
class HomePage : public platform::Page, public platform::ViewHost
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HomePage)

public:
    explicit HomePage(QWidget *parent = nullptr);
    ~HomePage() override;

    /// Whether the first load opens the start screens by itself (set by the sign-in page).
    bool AutoOpenScreens = false;
    /// True until the load's first connect attempt returned; the once-only steps run before.
    bool FirstLoadPending = true;
    /// The chat client, set by the first load.
    RealtimeClient *Realtime = nullptr;
    /// The options of BackgroundColorPicker, built by the first load.
    QList<ColorOption> ColorChoices;

    /// One parameterless operation that the side menu runs by its name.
    using Operation = void (HomePage::*)();
    /// Every operation the side menu may name, by that name. A name missing here has no screen.
    static const QHash<QString, Operation> &Operations();
    /// Runs the operation `name` names, else opens the screen registered under it; any other
    /// name shows the "no screen" alert.
    void RunOperation(const QString &name);
    /// Opens a record form for `formCode` in a new window (a menu entry that names a form).
    void OpenRecordForm(const QString &formCode, const QString &formTitle = {});

    /// Adds the tab of `view` to `home`'s TabStrip: a title button that shows the view again and
    /// a close button that drops it; the home view's tab has no close button. Hosted views call
    /// it once, on their first Loaded.
    static void AddNavigationBar(HomePage *home, QWidget *view, const QString &title);

    // platform::ViewHost
    void AddNavigationBar(QWidget *view, const QString &title) override;
    /// Hosts `view` (which the page takes over) in the content area: closes the side menu, sets
    /// the view's Host (a platform::HostedView's) and height and replaces what the content area
    /// shows.
    void ShowHostedView(QWidget *view) override;
    /// InfoSwitch: off at start.
    bool ModeSwitchOn() const override;
    /// Closes the side menu and opens the screen registered under `name` as its registration
    /// says: hosted, in a new window or pushed on this page.
    void OpenScreen(const QString &name, const QVariantMap &arguments = {}) override;
    QObject *HostObject() override;
    /// Opens `page` in a new window after closing the side menu; null when there is no
    /// application to open it in.
    platform::Window *OpenInWindow(platform::Page *page);

    /// Shows the side menu when hidden, hides it otherwise.
    void ToggleSideMenu();
    /// The view the content area shows, or null.
    QWidget *CurrentView() const;
    /// The height a hosted view requests: page height - MenuButton height - 40.
    int HostedViewHeight() const override;

    // The operations of the side menu (see Operations()).
    void OpenWorkspaceWindow();
    void OpenWorkspaceWindowAsync();
    void ShowDateRangeReportAsync();
    void ShowDynamicListAsync();
    void ShowRemoteFilesCalendarAsync();
    void ShowDocumentIssueView();
    void ShowArchiveStoreView();
    void ShowRecordActionsView();
    void ShowScheduleGridView();
    void ShowRefreshingBoardView();
    void ShowRefreshingBoardView2();
    void ShowFilteredListView();
    void OpenCalculationFormWindow();
    void OpenBoardRecordForm();
    void OpenLiveDataBoardA();
    void OpenLiveDataBoardB();
    void OpenLiveDataBoardC();
    void StartDesktopProgram();
    void OpenCheckoutFormAsync();
    /// What a tap on InfoLabel does: opens the external target's address in the browser, says
    /// so, then starts the folder browser on the local folder (made when missing).
    QCoro::Task<> OpenExternalTarget();
    /// The external target's address (`Desktop/ExternalTargetAddress`, http or https; empty
    /// when unset). Throws platform::DeploymentError when it is malformed.
    static QUrl ExternalTargetAddress(const platform::Deployment &deployment);
    /// Closes the home window as its close button does: the window asks (ConfirmCloseAsync),
    /// closes every other window and finally itself (the stop sequence).
    QCoro::Task<> ExitAsync();
    void Exit();

    /// The home window always asks before it closes: closing it ends the application.
    bool AsksBeforeClose() const override { return true; }
    /// Asks whether to close Backdesk and every window it opened, then about the unsaved edits
    /// of the hosted views, then closes the other windows (each waits for its save and asks
    /// about its own edits); false when the user or one of those windows kept it open.
    QCoro::Task<bool> ConfirmCloseAsync() override;

    /// Starts the load (also run on every Loaded event of the page).
    QCoro::Task<> OnLoadedAsync();
    /// Rewrites the information line from the shared configuration and the user's row.
    void RefreshInfoLine();
    /// `bytes` as a `width` x `height` PNG; the input when it is no readable image.
    static QByteArray RenderAvatar(const QByteArray &bytes, int width, int height);
    /// The nine background colours of the settings panel.
    static QList<ColorOption> BuildColorChoices();

    // Named controls (their objectNames are the same).
    QWidget *RootLayer = nullptr;
    QWidget *MainGrid = nullptr;
    QToolButton *MenuButton = nullptr;
    QToolButton *AvatarButton = nullptr;
    platform::RoundedBorder *SettingsPanel = nullptr;
    QLabel *ChangePasswordLink = nullptr;
    platform::Switch *RememberMeSwitch = nullptr;
    QComboBox *BackgroundColorPicker = nullptr;
    QWidget *EndpointSetRow = nullptr;
    platform::Switch *EndpointSetSwitch = nullptr;
    QLabel *CallAnsweringStatus = nullptr;
    QProgressBar *BusyIndicator = nullptr;
    platform::RoundedBorder *TabStripBorder = nullptr;
    QWidget *TabStrip = nullptr;
    QWidget *SideMenu = nullptr;
    QWidget *ContentContainer = nullptr;
    QWidget *StartPanel = nullptr;
    QLabel *NewMessageIndicator = nullptr;
    platform::RoundedBorder *ChatPanel = nullptr;
    QLabel *ChatTitleLabel = nullptr;
    QLabel *ChatCloseLabel = nullptr;
    QLabel *ReconnectLabel = nullptr;
    QLabel *BackToUsersLabel = nullptr;
    QLabel *PartnerLabel = nullptr;
    QWidget *UserList = nullptr;
    QWidget *ConversationPanel = nullptr;
    QPlainTextEdit *MessageEntry = nullptr;
    QLabel *SendLabel = nullptr;
    QLabel *ChatStatusLabel = nullptr;
    platform::RoundedBorder *InfoStrip = nullptr;
    QLabel *InfoLabel = nullptr;
    platform::Switch *InfoSwitch = nullptr;

    /// The page's Tab stops in the order Tab takes them: the header (menu button, tabs, avatar),
    /// the settings panel while open, then the side menu while open, else the content and the
    /// chat panel. Hidden and disabled controls are left out.
    QList<QWidget *> KeyboardStops() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // The tab strip's row, which scrolls sideways when the tabs are more than its width.
    QScrollArea *tabScroll = nullptr;

    // Layout (home_page_layout.cpp).
    void InitializeComponent();
    QWidget *BuildHeaderRight();
    platform::RoundedBorder *BuildSettingsPanel();
    platform::RoundedBorder *BuildChatPanel();
    platform::RoundedBorder *BuildInfoStrip();
    void PlaceSettingsPanel();
    void PlaceSideMenu();
    void SetSideMenuWidthLimits();

    // Load, settings, chat, sizes and stop (home_page.cpp).
    void OnLoaded();
    void LoadMenu();
    void HostHomeView();
    void LoadAvatar();
    void ConnectChatControls();
    void RestoreBackgroundColor();
    QCoro::Task<> ConnectChatAsync();
    void SendStatusAsync();
    void OnAvatarClicked();
    void OnChangePasswordTapped();
    void OnChangePasswordPointerEntered();
    void OnChangePasswordPointerExited();
    QCoro::Task<> OnRememberMeToggled(bool on);
    void OnBackgroundColorChanged(int index);
    void OnEndpointSetToggled(bool on);
    void OnPageSizeChanged();
    void OnContentSizeChanged();
    void OnMessageEntrySizeChanged();
    void OnNewMessageIndicatorTapped();
    void OnChatCloseTapped();
    void OnBackToUsersTapped();
    void OnSendTapped();
    void SendRealtimeMessage();
    QCoro::Task<> ReconnectAsync();
    void OnInfoLabelTapped();
    void OnOutsideTapped();
    void OnWindowDestroying();
    void ShowChatOffline(const QString &reason);
    void OnChatConnectionEnded();
    QString UserValue(const QString &column) const;
    void StartCallAnswering();
    void ShowCallAnswering(const SipAnswerStatus &status);

    // Screens (home_page_screens.cpp).
    void OnTabClicked(QPushButton *sender);
    void OnTabCloseClicked(QPushButton *sender);
    void ShowInContent(QWidget *view);
    void CloseSideMenuIfOpen();
    void ShowNotYetAvailable(const QString &screen);
    void ShowAlertLater(const QString &title, const QString &message);
    void OpenLiveDataBoard(const QString &boardKey);
    // Opens a registered screen and leaves the side menu as it is.
    void OpenRegisteredScreen(const QString &name, const QVariantMap &arguments = {});

    // Holds views taken out of the content area while their tabs keep them; never shown.
    QWidget *parkedViews = nullptr;
    QPointer<platform::Window> watchedWindow;
    // The call answering service; it outlives the page until the stop sequence ends it.
    QPointer<SipCallAnswerer> callAnswerer;
    MenuTreeView *menuTree = nullptr;
    QPixmap background;
    bool backgroundImageCleared = false;
    bool onceOnlyDone = false;
    // The line is written at each load but read as when the user signed in: the page is made
    // by the sign-in.
    QDateTime signedInAt = platform::Clock::Now();
    bool chatConnecting = false;
};
