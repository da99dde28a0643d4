// The home page's layout: every named control, built once by the constructor.

#include "eliding_label.h"
#include "home_page.h"
#include "home_texts.h"
#include "menu_tree_view.h"

#include "platform/events.h"
#include "platform/flow_layout.h"
#include "platform/handler.h"
#include "platform/rounded_border.h"
#include "platform/switch.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace HomeTexts;

namespace {

// Colours of the layout, as the platform names them.
const QColor MenuBackground(56, 56, 56);
const QColor GhostWhite(248, 248, 255);
const QColor AliceBlue(240, 248, 255);
const QColor StripBackground(255, 255, 255, 200);

QLabel *Caption(const QString &text)
{
    auto *label = new QLabel(text);
    label->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    return label;
}

QHBoxLayout *Row(QWidget *owner = nullptr)
{
    auto *row = owner ? new QHBoxLayout(owner) : new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    return row;
}

QScrollArea *PlainScrollArea(QWidget *content)
{
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // The page's background shows through both scroll areas.
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    scroll->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    scroll->setWidget(content);
    return scroll;
}

// A label that acts on a tap, bold and coloured as the chat title's glyphs are.
QLabel *GlyphLabel(const QString &name, const QString &glyph, const QString &colour,
                   int rightMargin)
{
    auto *label = new QLabel(glyph);
    label->setObjectName(name);
    label->setCursor(Qt::PointingHandCursor);
    label->setStyleSheet(
        QStringLiteral("QLabel { font-weight: bold; color: %1; margin-right: %2px; }")
            .arg(colour)
            .arg(rightMargin));
    return label;
}

} // namespace

void HomePage::InitializeComponent()
{
    setObjectName(QStringLiteral("HomePage"));
    SetTitle(QString());
    background = QPixmap(PageBackgroundImage);

    auto *pageLayout = new QVBoxLayout(this);
    pageLayout->setContentsMargins(0, 0, 0, 0);

    // The root layer: the main grid fills it; the floating parts lie over it, placed by
    // OnPageSizeChanged.
    RootLayer = new QWidget;
    RootLayer->setObjectName(QStringLiteral("RootLayer"));
    pageLayout->addWidget(RootLayer);
    auto *rootLayout = new QVBoxLayout(RootLayer);
    rootLayout->setContentsMargins(0, 0, 0, 0);

    MainGrid = new QWidget;
    MainGrid->setObjectName(QStringLiteral("MainGrid"));
    rootLayout->addWidget(PlainScrollArea(MainGrid));
    auto *grid = new QGridLayout(MainGrid);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    grid->setRowStretch(1, 1);
    grid->setColumnStretch(1, 1);

    // Header: the menu button, the tab strip over the busy indicator, the avatar.
    MenuButton = new QToolButton;
    MenuButton->setObjectName(QStringLiteral("MenuButton"));
    MenuButton->setIcon(QIcon(AppLogoImage));
    MenuButton->setIconSize(QSize(34, 34));
    MenuButton->setAutoRaise(true);
    MenuButton->setCursor(Qt::PointingHandCursor);
    MenuButton->setToolTip(QStringLiteral("Menu"));
    MenuButton->setContentsMargins(0, 0, 0, 0);
    auto *menuCell = new QWidget;
    auto *menuCellLayout = Row(menuCell);
    menuCellLayout->setContentsMargins(8, 8, 0, 0);
    menuCellLayout->addWidget(MenuButton, 0, Qt::AlignLeft | Qt::AlignVCenter);
    grid->addWidget(menuCell, 0, 0, Qt::AlignLeft | Qt::AlignVCenter);
    connect(MenuButton, &QToolButton::clicked, this, [this] { ToggleSideMenu(); });

    BusyIndicator = new QProgressBar;
    BusyIndicator->setObjectName(QStringLiteral("BusyIndicator"));
    BusyIndicator->setRange(0, 0);
    BusyIndicator->setTextVisible(false);
    BusyIndicator->setMaximumHeight(6);
    BusyIndicator->setStyleSheet(QStringLiteral("QProgressBar::chunk { background: blue; }"));
    BusyIndicator->setContentsMargins(30, 0, 0, 0);
    BusyIndicator->hide();
    grid->addWidget(BusyIndicator, 0, 1, Qt::AlignVCenter);

    TabStripBorder = new platform::RoundedBorder;
    TabStripBorder->setObjectName(QStringLiteral("TabStripBorder"));
    TabStripBorder->SetStrokeColor(Qt::gray);
    TabStripBorder->SetCornerRadius(10);
    TabStripBorder->SetBackgroundColor(GhostWhite);
    TabStripBorder->SetPadding(QMargins(2, 2, 2, 2));
    TabStrip = new QWidget;
    TabStrip->setObjectName(QStringLiteral("TabStrip"));
    auto *tabFlow = new platform::FlowLayout(TabStrip, 0, 0);
    tabFlow->setContentsMargins(0, 0, 0, 0);
    tabFlow->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    TabStripBorder->SetContent(TabStrip);
    auto *tabCell = new QWidget;
    auto *tabCellLayout = Row(tabCell);
    tabCellLayout->setContentsMargins(10, 10, 10, 10);
    tabCellLayout->addWidget(TabStripBorder);
    grid->addWidget(tabCell, 0, 1, Qt::AlignTop);

    grid->addWidget(BuildHeaderRight(), 0, 2, Qt::AlignTop | Qt::AlignRight);

    // Body: the content area under the side menu.
    ContentContainer = new QWidget;
    ContentContainer->setObjectName(QStringLiteral("ContentContainer"));
    auto *contentLayout = new QVBoxLayout(ContentContainer);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    StartPanel = new QWidget;
    StartPanel->setObjectName(QStringLiteral("StartPanel"));
    auto *startFlow = new platform::FlowLayout(StartPanel);
    startFlow->setContentsMargins(20, 20, 20, 20);
    contentLayout->addWidget(StartPanel);
    contentLayout->addStretch(1);
    ContentContainer->installEventFilter(this);
    grid->addWidget(PlainScrollArea(ContentContainer), 1, 0, 1, 3);

    // The side menu lies over the start of the content area.
    menuTree = new MenuTreeView;
    SideMenu = menuTree;
    SideMenu->setObjectName(QStringLiteral("SideMenu"));
    SideMenu->setStyleSheet(
        QStringLiteral("#SideMenu { background: rgb(56, 56, 56); border: none; }"));
    SideMenu->setContentsMargins(5, 0, 0, 0);
    SideMenu->hide();
    connect(menuTree, &MenuTreeView::OperationRequested, this,
            [this](const QString &name) { RunOperation(name); });
    connect(menuTree, &MenuTreeView::RecordFormRequested, this,
            [this](const QString &formCode, const QString &) { OpenRecordForm(formCode); });
    grid->addWidget(SideMenu, 1, 0, 1, 2, Qt::AlignLeft);
    SideMenu->raise();

    // The floating layers, later ones above earlier ones.
    NewMessageIndicator = new QLabel(NewMessageGlyph, RootLayer);
    NewMessageIndicator->setObjectName(QStringLiteral("NewMessageIndicator"));
    // A light disc under the black glyph keeps it in sight on a dark page as on a light one.
    // Bare declarations, so that the blink's font size is added to them, not put in their place.
    NewMessageIndicator->setStyleSheet(
        QStringLiteral("color: black; font-size: 24px; background: rgba(255, 255, 255, 200); "
                       "border-radius: 15px"));
    NewMessageIndicator->setAlignment(Qt::AlignCenter);
    NewMessageIndicator->setCursor(Qt::PointingHandCursor);
    NewMessageIndicator->setToolTip(QStringLiteral("Open the chat"));
    NewMessageIndicator->hide();
    platform::OnTapped(NewMessageIndicator, this, [this] { OnNewMessageIndicatorTapped(); });

    ChatPanel = BuildChatPanel();
    ChatPanel->setParent(RootLayer);
    ChatPanel->setGeometry(10, 300, 300, 300);

    InfoStrip = BuildInfoStrip();
    InfoStrip->setParent(RootLayer);
    InfoStrip->setGeometry(0, 0, 0, 0);

    // The settings panel opens under the avatar and over everything else. It floats rather than
    // sitting in the header's column, so that opening it does not squeeze the tab strip.
    SettingsPanel = BuildSettingsPanel();
    SettingsPanel->setParent(RootLayer);
    SettingsPanel->hide();

    NewMessageIndicator->raise();
    ChatPanel->raise();
    InfoStrip->raise();
    SettingsPanel->raise();
}

QWidget *HomePage::BuildHeaderRight()
{
    auto *stack = new QWidget;
    auto *layout = new QVBoxLayout(stack);
    layout->setContentsMargins(0, 5, 15, 0);
    AvatarButton = new QToolButton;
    AvatarButton->setObjectName(QStringLiteral("AvatarButton"));
    AvatarButton->setIcon(QIcon(AvatarPlaceholderImage));
    AvatarButton->setIconSize(QSize(50, 50));
    AvatarButton->setFixedSize(56, 56);
    AvatarButton->setAutoRaise(true);
    AvatarButton->setCursor(Qt::PointingHandCursor);
    AvatarButton->setToolTip(QStringLiteral("Settings"));
    layout->addWidget(AvatarButton, 0, Qt::AlignHCenter | Qt::AlignTop);
    connect(AvatarButton, &QToolButton::clicked, this, [this] { OnAvatarClicked(); });
    return stack;
}

platform::RoundedBorder *HomePage::BuildSettingsPanel()
{
    auto *panel = new platform::RoundedBorder;
    panel->setObjectName(QStringLiteral("SettingsPanel"));
    panel->SetCornerRadius(10);
    panel->SetStrokeColor(Qt::gray);
    panel->SetBackgroundColor(Qt::white);
    panel->SetPadding(QMargins(5, 5, 5, 5));

    auto *stack = new QWidget;
    // White in both themes, as the chat panel.
    stack->setStyleSheet(QStringLiteral("QLabel { color: black; }"));
    auto *column = new QVBoxLayout(stack);
    column->setContentsMargins(5, 5, 5, 5);
    column->setSpacing(8);

    // 1: the change-password link
    ChangePasswordLink = new QLabel(ChangePasswordCaption);
    ChangePasswordLink->setObjectName(QStringLiteral("ChangePasswordLink"));
    ChangePasswordLink->setCursor(Qt::PointingHandCursor);
    ChangePasswordLink->setStyleSheet(QStringLiteral("QLabel { color: #1a4fb4; padding: 2px; }"));
    ChangePasswordLink->setAttribute(Qt::WA_Hover);
    ChangePasswordLink->installEventFilter(this);
    platform::OnTapped(ChangePasswordLink, this, [this] { OnChangePasswordTapped(); });
    column->addWidget(ChangePasswordLink);

    // 2: remember me
    auto *rememberRow = Row();
    rememberRow->addWidget(Caption(RememberMeCaption), 1);
    RememberMeSwitch = new platform::Switch;
    RememberMeSwitch->setObjectName(QStringLiteral("RememberMeSwitch"));
    rememberRow->addWidget(RememberMeSwitch, 0, Qt::AlignVCenter);
    column->addLayout(rememberRow);
    platform::Connect(RememberMeSwitch, &platform::Switch::Toggled, this,
                      &HomePage::OnRememberMeToggled);

    // 3: background colour
    auto *colorRow = Row();
    colorRow->addWidget(Caption(BackgroundColorCaption), 1);
    BackgroundColorPicker = new QComboBox;
    BackgroundColorPicker->setObjectName(QStringLiteral("BackgroundColorPicker"));
    BackgroundColorPicker->setMinimumWidth(150);
    BackgroundColorPicker->setPlaceholderText(NoColorOptionName);
    colorRow->addWidget(BackgroundColorPicker, 0, Qt::AlignVCenter);
    column->addLayout(colorRow);
    connect(BackgroundColorPicker, &QComboBox::currentIndexChanged, this,
            [this](int index) { OnBackgroundColorChanged(index); });

    // 4: endpoint set
    EndpointSetRow = new QWidget;
    EndpointSetRow->setObjectName(QStringLiteral("EndpointSetRow"));
    auto *endpointRow = Row(EndpointSetRow);
    endpointRow->addWidget(Caption(EndpointSetCaption), 1);
    EndpointSetSwitch = new platform::Switch;
    EndpointSetSwitch->setObjectName(QStringLiteral("EndpointSetSwitch"));
    endpointRow->addWidget(EndpointSetSwitch, 0, Qt::AlignVCenter);
    column->addWidget(EndpointSetRow);
    connect(EndpointSetSwitch, &platform::Switch::Toggled, this,
            [this](bool on) { OnEndpointSetToggled(on); });

    panel->SetContent(stack);
    panel->setFixedWidth(280);
    return panel;
}

platform::RoundedBorder *HomePage::BuildChatPanel()
{
    auto *panel = new platform::RoundedBorder;
    panel->setObjectName(QStringLiteral("ChatPanel"));
    panel->SetStrokeColor(Qt::gray);
    panel->SetCornerRadius(5);
    panel->SetBackgroundColor(Qt::white);

    auto *chat = new QWidget;
    // The panel is white in both themes, so its texts are dark in both; a label's own colour
    // (the glyphs, a blink) still wins.
    chat->setStyleSheet(QStringLiteral("QLabel { color: black; }"));
    auto *grid = new QGridLayout(chat);
    grid->setContentsMargins(10, 10, 10, 10);
    grid->setColumnStretch(0, 1);
    grid->setRowStretch(1, 1);

    // Row 0: the title grid and the partner's name.
    auto *titleStack = new QWidget;
    auto *titleColumn = new QVBoxLayout(titleStack);
    titleColumn->setContentsMargins(0, 0, 0, 0);
    titleColumn->setSpacing(2);
    auto *titleRow = Row();
    ChatTitleLabel = new QLabel;
    ChatTitleLabel->setObjectName(QStringLiteral("ChatTitleLabel"));
    // Bare, as the indicator's: the title stays bold while its colour blinks.
    ChatTitleLabel->setStyleSheet(QStringLiteral("font-weight: bold"));
    BackToUsersLabel =
        GlyphLabel(QStringLiteral("BackToUsersLabel"), BackGlyph, QStringLiteral("blue"), 10);
    BackToUsersLabel->setToolTip(QStringLiteral("Back to the users"));
    ReconnectLabel =
        GlyphLabel(QStringLiteral("ReconnectLabel"), ReconnectGlyph, QStringLiteral("green"), 10);
    ReconnectLabel->setToolTip(QStringLiteral("Connect again"));
    ChatCloseLabel =
        GlyphLabel(QStringLiteral("ChatCloseLabel"), TabCloseGlyph, QStringLiteral("red"), 0);
    ChatCloseLabel->setToolTip(QStringLiteral("Close the chat"));
    titleRow->addWidget(ChatTitleLabel, 1);
    titleRow->addWidget(BackToUsersLabel);
    titleRow->addWidget(ReconnectLabel);
    titleRow->addWidget(ChatCloseLabel);
    titleColumn->addLayout(titleRow);
    PartnerLabel = new QLabel;
    PartnerLabel->setObjectName(QStringLiteral("PartnerLabel"));
    titleColumn->addWidget(PartnerLabel);
    ChatStatusLabel = new QLabel;
    ChatStatusLabel->setObjectName(QStringLiteral("ChatStatusLabel"));
    ChatStatusLabel->setWordWrap(true);
    ChatStatusLabel->setStyleSheet(QStringLiteral("QLabel { color: #b00020; }"));
    ChatStatusLabel->hide();
    titleColumn->addWidget(ChatStatusLabel);
    grid->addWidget(titleStack, 0, 0, 1, 2);
    platform::OnTapped(BackToUsersLabel, this, [this] { OnBackToUsersTapped(); });
    platform::OnTapped(ReconnectLabel, this,
                       [this] { platform::Fire(this, &HomePage::ReconnectAsync); });
    platform::OnTapped(ChatCloseLabel, this, [this] { OnChatCloseTapped(); });

    // Row 1: the users, or one conversation.
    auto *listStack = new QWidget;
    auto *listColumn = new QVBoxLayout(listStack);
    listColumn->setContentsMargins(0, 0, 0, 0);
    UserList = new QWidget;
    UserList->setObjectName(QStringLiteral("UserList"));
    auto *userColumn = new QVBoxLayout(UserList);
    userColumn->setContentsMargins(0, 0, 0, 0);
    listColumn->addWidget(UserList);
    ConversationPanel = new QWidget;
    ConversationPanel->setObjectName(QStringLiteral("ConversationPanel"));
    ConversationPanel->setAutoFillBackground(true);
    QPalette conversationPalette = ConversationPanel->palette();
    conversationPalette.setColor(QPalette::Window, AliceBlue);
    ConversationPanel->setPalette(conversationPalette);
    auto *conversationColumn = new QVBoxLayout(ConversationPanel);
    conversationColumn->setContentsMargins(10, 10, 10, 10);
    ConversationPanel->hide();
    listColumn->addWidget(ConversationPanel);
    listColumn->addStretch(1);
    QPalette listPalette = listStack->palette();
    listPalette.setColor(QPalette::Window, Qt::white);
    listStack->setPalette(listPalette);
    auto *listScroll = PlainScrollArea(listStack);
    listStack->setAutoFillBackground(true);
    listScroll->setMinimumHeight(120);
    listScroll->setObjectName(QStringLiteral("ChatScroll"));
    grid->addWidget(listScroll, 1, 0, 1, 2);
    // New bubbles are added at the end: the list follows them while it shows its end, and stays
    // where it is while the user reads further up.
    QScrollBar *chatBar = listScroll->verticalScrollBar();
    connect(chatBar, &QScrollBar::valueChanged, this,
            [this, chatBar](int value) { chatFollowsEnd = value >= chatBar->maximum(); });
    connect(chatBar, &QScrollBar::rangeChanged, this, [this, chatBar](int, int maximum) {
        if (chatFollowsEnd) {
            chatBar->setValue(maximum);
        }
    });

    // Row 2: the message and the send glyph.
    MessageEntry = new QPlainTextEdit;
    MessageEntry->setObjectName(QStringLiteral("MessageEntry"));
    MessageEntry->setPlaceholderText(MessagePlaceholder);
    MessageEntry->setTabChangesFocus(true);
    MessageEntry->hide();
    MessageEntry->installEventFilter(this);
    connect(MessageEntry, &QPlainTextEdit::textChanged, this,
            [this] { OnMessageEntrySizeChanged(); });
    grid->addWidget(MessageEntry, 2, 0);
    SendLabel = new QLabel(SendGlyph);
    SendLabel->setObjectName(QStringLiteral("SendLabel"));
    SendLabel->setStyleSheet(QStringLiteral("QLabel { color: blue; font-size: 18px; }"));
    SendLabel->setCursor(Qt::PointingHandCursor);
    SendLabel->setToolTip(QStringLiteral("Send"));
    SendLabel->hide();
    platform::OnTapped(SendLabel, this, [this] { OnSendTapped(); });
    grid->addWidget(SendLabel, 2, 1, Qt::AlignBottom);

    panel->SetContent(chat);
    return panel;
}

platform::RoundedBorder *HomePage::BuildInfoStrip()
{
    auto *strip = new platform::RoundedBorder;
    strip->setObjectName(QStringLiteral("InfoStrip"));
    strip->SetStrokeColor(Qt::gray);
    strip->SetCornerRadius(5);
    strip->SetBackgroundColor(Qt::white);

    // One line: the strip is one line high, so a line too long for it is shortened where it ends
    // (the time) rather than cut through a word; a row gives the label all the room there is,
    // which a flow would not.
    auto *content = new QWidget;
    auto *row = Row(content);
    row->setContentsMargins(0, 2, 10, 2);
    row->setSpacing(6);
    InfoLabel = new ElidingLabel;
    InfoLabel->setObjectName(QStringLiteral("InfoLabel"));
    InfoLabel->setStyleSheet(
        QStringLiteral("QLabel { font-weight: bold; color: green; margin-left: 15px; }"));
    row->addWidget(InfoLabel, 1);
    platform::OnTapped(InfoLabel, this, [this] { OnInfoLabelTapped(); });
    auto *hidden = new QLabel(InfoHiddenCaption);
    hidden->hide();
    row->addWidget(hidden);
    InfoSwitch = new platform::Switch;
    InfoSwitch->setObjectName(QStringLiteral("InfoSwitch"));
    InfoSwitch->hide();
    row->addWidget(InfoSwitch);
    strip->SetContent(content);
    return strip;
}

void HomePage::PlaceSettingsPanel()
{
    if (!SettingsPanel || !AvatarButton) {
        return;
    }
    SettingsPanel->adjustSize();
    const QPoint avatarBottom =
        AvatarButton->mapTo(RootLayer, QPoint(AvatarButton->width(), AvatarButton->height()));
    const int x = qMax(0, qMin(avatarBottom.x(), RootLayer->width() - 15) - SettingsPanel->width());
    SettingsPanel->move(x, avatarBottom.y() + 2);
}
