// The home page's layout: every named control, built once by the constructor.

#include "home_page.h"
#include "home_texts.h"
#include "key_activation.h"
#include "menu_tree_view.h"

#include "platform/events.h"
#include "platform/flow_layout.h"
#include "platform/handler.h"
#include "platform/image_button.h"
#include "platform/rounded_border.h"
#include "platform/switch.h"
#include "services/services_texts.h"
#include "widgets/eliding_label.h"
#include "widgets/form_rows.h"
#include "widgets/named_member.h"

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
#include <QWheelEvent>

using namespace HomeTexts;

namespace {

// Colours of the layout, as the platform names them.
const QColor MenuBackground(56, 56, 56);
const QColor GhostWhite(248, 248, 255);
const QColor AliceBlue(240, 248, 255);
const QColor StripBackground(255, 255, 255, 200);

// Gap between the controls of a row.
constexpr int RowSpacing = 8;

QScrollArea *PlainScrollArea(QWidget *content)
{
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // Not a stop of its own: Tab goes to the controls it holds, and the wheel still scrolls.
    scroll->setFocusPolicy(Qt::NoFocus);
    // The page's background shows through both scroll areas.
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setWidget(content);
    // After setWidget, which turns the content's filling on: filled, the content would hide the
    // page's picture and colour behind the palette's grey.
    content->setAutoFillBackground(false);
    return scroll;
}

// The tabs on one line. When they are more than its width it scrolls sideways (the wheel over
// it scrolls it, and a tab that is added or shown is brought into view) instead of wrapping onto
// a second line, which would push the hosted view down past the page's bottom.
class TabScrollArea : public QScrollArea
{
public:
    TabScrollArea()
    {
        setWidgetResizable(true);
        setFrameShape(QFrame::NoFrame);
        setFocusPolicy(Qt::NoFocus);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
        viewport()->setAutoFillBackground(false);
    }

    // As tall as the tabs; as narrow as a tab when the row has no more room.
    QSize sizeHint() const override { return widget() ? widget()->sizeHint() : QSize(); }
    QSize minimumSizeHint() const override
    {
        return { 0, widget() ? widget()->sizeHint().height() : 0 };
    }

protected:
    void wheelEvent(QWheelEvent *event) override
    {
        const QPoint delta = event->angleDelta();
        const int steps = delta.x() != 0 ? delta.x() : delta.y();
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - steps / 2);
        event->accept();
    }
};

// A label that acts on a tap, bold and coloured as the chat title's glyphs are.
QLabel *GlyphLabel(const QString &glyph, const QString &colour, int rightMargin)
{
    auto *label = new QLabel(glyph);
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
    BACKDESK_NAMED(RootLayer) = new QWidget;
    pageLayout->addWidget(RootLayer);
    auto *rootLayout = new QVBoxLayout(RootLayer);
    rootLayout->setContentsMargins(0, 0, 0, 0);

    BACKDESK_NAMED(MainGrid) = new QWidget;
    rootLayout->addWidget(PlainScrollArea(MainGrid));
    auto *grid = new QGridLayout(MainGrid);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    grid->setRowStretch(1, 1);
    grid->setColumnStretch(1, 1);

    // Header: the menu button, the tab strip over the busy indicator, the avatar.
    BACKDESK_NAMED(MenuButton) = new QToolButton;
    platform::UseImageButtonStyle(MenuButton);
    MenuButton->setIcon(QIcon(AppLogoImage));
    MenuButton->setIconSize(QSize(34, 34));
    MenuButton->setAutoRaise(true);
    MenuButton->setCursor(Qt::PointingHandCursor);
    MenuButton->setToolTip(QStringLiteral("Menu"));
    MenuButton->setContentsMargins(0, 0, 0, 0);
    auto *menuCell = new QWidget;
    widgets::Row(menuCell, RowSpacing, QMargins(8, 8, 0, 0))
        ->addWidget(MenuButton, 0, Qt::AlignLeft | Qt::AlignVCenter);
    grid->addWidget(menuCell, 0, 0, Qt::AlignLeft | Qt::AlignVCenter);
    connect(MenuButton, &QToolButton::clicked, this, [this] { ToggleSideMenu(); });
    home::ActivateOnKeys(MenuButton, this, [this] { ToggleSideMenu(); });

    BACKDESK_NAMED(BusyIndicator) = new QProgressBar;
    BusyIndicator->setRange(0, 0);
    BusyIndicator->setTextVisible(false);
    BusyIndicator->setMaximumHeight(6);
    BusyIndicator->setStyleSheet(QStringLiteral("QProgressBar::chunk { background: blue; }"));
    BusyIndicator->setContentsMargins(30, 0, 0, 0);
    BusyIndicator->hide();
    grid->addWidget(BusyIndicator, 0, 1, Qt::AlignVCenter);

    BACKDESK_NAMED(TabStripBorder) = new platform::RoundedBorder;
    TabStripBorder->SetStrokeColor(Qt::gray);
    TabStripBorder->SetCornerRadius(10);
    TabStripBorder->SetBackgroundColor(GhostWhite);
    TabStripBorder->SetPadding(QMargins(2, 2, 2, 2));
    BACKDESK_NAMED(TabStrip) = new QWidget;
    auto *tabRow = new QHBoxLayout(TabStrip);
    tabRow->setContentsMargins(0, 0, 0, 0);
    tabRow->setSpacing(0);
    tabRow->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    tabScroll = new TabScrollArea;
    tabScroll->setWidget(TabStrip);
    TabStrip->setAutoFillBackground(false);
    TabStripBorder->SetContent(tabScroll);
    auto *tabCell = new QWidget;
    widgets::Row(tabCell, RowSpacing, QMargins(10, 10, 10, 10))->addWidget(TabStripBorder);
    grid->addWidget(tabCell, 0, 1, Qt::AlignTop);

    grid->addWidget(BuildHeaderRight(), 0, 2, Qt::AlignTop | Qt::AlignRight);

    // Body: the content area under the side menu.
    BACKDESK_NAMED(ContentContainer) = new QWidget;
    auto *contentLayout = new QVBoxLayout(ContentContainer);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    BACKDESK_NAMED(StartPanel) = new QWidget;
    auto *startFlow = new platform::FlowLayout(StartPanel);
    startFlow->setContentsMargins(20, 20, 20, 20);
    contentLayout->addWidget(StartPanel);
    contentLayout->addStretch(1);
    ContentContainer->installEventFilter(this);
    grid->addWidget(PlainScrollArea(ContentContainer), 1, 0, 1, 3);

    // The side menu lies over the start of the content area. It floats over the body row rather
    // than sitting in the grid, so that while it is open it lies above the floating chat panel
    // and information strip too, which would otherwise hide its entries (PlaceSideMenu).
    menuTree = new MenuTreeView(RootLayer);
    BACKDESK_NAMED(SideMenu) = menuTree;
    SideMenu->setStyleSheet(
        QStringLiteral("#SideMenu { background: rgb(56, 56, 56); border: none; }"));
    SideMenu->setContentsMargins(5, 0, 0, 0);
    SideMenu->hide();
    connect(menuTree, &MenuTreeView::OperationRequested, this,
            [this](const QString &name) { RunOperation(name); });
    connect(menuTree, &MenuTreeView::RecordFormRequested, this,
            [this](const QString &formCode, const QString &formTitle) {
                OpenRecordForm(formCode, formTitle);
            });
    SideMenu->installEventFilter(this);

    // The floating layers, later ones above earlier ones.
    BACKDESK_NAMED(NewMessageIndicator) = new QLabel(NewMessageGlyph, RootLayer);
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
    home::ActivateOnKeys(NewMessageIndicator, this, [this] {
        OnNewMessageIndicatorTapped();
        ChatCloseLabel->setFocus(Qt::OtherFocusReason);
    });

    BACKDESK_NAMED(ChatPanel) = BuildChatPanel();
    ChatPanel->setParent(RootLayer);
    ChatPanel->setGeometry(10, 300, 300, 300);

    BACKDESK_NAMED(InfoStrip) = BuildInfoStrip();
    InfoStrip->setParent(RootLayer);
    InfoStrip->setGeometry(0, 0, 0, 0);

    // The settings panel opens under the avatar and over everything else. It floats rather than
    // sitting in the header's column, so that opening it does not squeeze the tab strip.
    BACKDESK_NAMED(SettingsPanel) = BuildSettingsPanel();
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
    BACKDESK_NAMED(AvatarButton) = new QToolButton;
    AvatarButton->setIcon(QIcon(AvatarPlaceholderImage));
    AvatarButton->setIconSize(QSize(50, 50));
    AvatarButton->setFixedSize(56, 56);
    platform::UseImageButtonStyle(AvatarButton, platform::ImageButtonSize::Own);
    AvatarButton->setAutoRaise(true);
    AvatarButton->setCursor(Qt::PointingHandCursor);
    AvatarButton->setToolTip(QStringLiteral("Settings"));
    layout->addWidget(AvatarButton, 0, Qt::AlignHCenter | Qt::AlignTop);
    connect(AvatarButton, &QToolButton::clicked, this, [this] { OnAvatarClicked(); });
    home::ActivateOnKeys(AvatarButton, this, [this] { OnAvatarClicked(); });
    return stack;
}

platform::RoundedBorder *HomePage::BuildSettingsPanel()
{
    auto *panel = new platform::RoundedBorder;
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

    // The change-password link.
    BACKDESK_NAMED(ChangePasswordLink) = new QLabel(ChangePasswordCaption);
    ChangePasswordLink->setCursor(Qt::PointingHandCursor);
    ChangePasswordLink->setStyleSheet(QStringLiteral("QLabel { color: #1a4fb4; padding: 2px; }"));
    ChangePasswordLink->setAttribute(Qt::WA_Hover);
    ChangePasswordLink->installEventFilter(this);
    platform::OnTapped(ChangePasswordLink, this, [this] { OnChangePasswordTapped(); });
    home::ActivateOnKeys(ChangePasswordLink, this, [this] { OnChangePasswordTapped(); });
    column->addWidget(ChangePasswordLink);

    // Remember me.
    auto *rememberRow = widgets::Row(RowSpacing);
    rememberRow->addWidget(widgets::Caption(RememberMeCaption), 1);
    BACKDESK_NAMED(RememberMeSwitch) = new platform::Switch;
    rememberRow->addWidget(RememberMeSwitch, 0, Qt::AlignVCenter);
    column->addLayout(rememberRow);
    platform::Connect(RememberMeSwitch, &platform::Switch::Toggled, this,
                      &HomePage::OnRememberMeToggled);

    // The background colour.
    auto *colorRow = widgets::Row(RowSpacing);
    colorRow->addWidget(widgets::Caption(BackgroundColorCaption), 1);
    BACKDESK_NAMED(BackgroundColorPicker) = new QComboBox;
    BackgroundColorPicker->setMinimumWidth(150);
    BackgroundColorPicker->setPlaceholderText(NoColorOptionName);
    colorRow->addWidget(BackgroundColorPicker, 0, Qt::AlignVCenter);
    column->addLayout(colorRow);
    connect(BackgroundColorPicker, &QComboBox::currentIndexChanged, this,
            [this](int index) { OnBackgroundColorChanged(index); });

    // The endpoint set.
    BACKDESK_NAMED(EndpointSetRow) = widgets::RowWidget(nullptr, RowSpacing);
    auto *endpointRow = widgets::RowOf(EndpointSetRow);
    endpointRow->addWidget(widgets::Caption(EndpointSetCaption), 1);
    BACKDESK_NAMED(EndpointSetSwitch) = new platform::Switch;
    endpointRow->addWidget(EndpointSetSwitch, 0, Qt::AlignVCenter);
    column->addWidget(EndpointSetRow);
    connect(EndpointSetSwitch, &platform::Switch::Toggled, this,
            [this](bool on) { OnEndpointSetToggled(on); });

    // Call answering: what the service does, read-only.
    auto *callRow = widgets::Row(RowSpacing);
    callRow->addWidget(widgets::Caption(ServicesTexts::CallAnsweringCaption), 0, Qt::AlignTop);
    BACKDESK_NAMED(CallAnsweringStatus) = new QLabel(ServicesTexts::CallAnsweringOffText);
    CallAnsweringStatus->setTextFormat(Qt::PlainText);
    CallAnsweringStatus->setWordWrap(true);
    CallAnsweringStatus->setTextInteractionFlags(Qt::TextSelectableByMouse);
    callRow->addWidget(CallAnsweringStatus, 1);
    column->addLayout(callRow);

    panel->SetContent(stack);
    panel->setFixedWidth(280);
    return panel;
}

platform::RoundedBorder *HomePage::BuildChatPanel()
{
    auto *panel = new platform::RoundedBorder;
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
    auto *titleRow = widgets::Row(RowSpacing);
    BACKDESK_NAMED(ChatTitleLabel) = new QLabel;
    // The user's name comes from the back office: shown as it is, never read as markup.
    ChatTitleLabel->setTextFormat(Qt::PlainText);
    // Bare, as the indicator's: the title stays bold while its colour blinks.
    ChatTitleLabel->setStyleSheet(QStringLiteral("font-weight: bold"));
    BACKDESK_NAMED(BackToUsersLabel) = GlyphLabel(BackGlyph, QStringLiteral("blue"), 10);
    BackToUsersLabel->setToolTip(QStringLiteral("Back to the users"));
    BACKDESK_NAMED(ReconnectLabel) = GlyphLabel(ReconnectGlyph, QStringLiteral("green"), 10);
    ReconnectLabel->setToolTip(QStringLiteral("Connect again"));
    // Red deep enough to read on the white panel.
    BACKDESK_NAMED(ChatCloseLabel) = GlyphLabel(TabCloseGlyph, InfoRedColor.name(), 0);
    ChatCloseLabel->setToolTip(QStringLiteral("Close the chat"));
    titleRow->addWidget(ChatTitleLabel, 1);
    titleRow->addWidget(BackToUsersLabel);
    titleRow->addWidget(ReconnectLabel);
    titleRow->addWidget(ChatCloseLabel);
    titleColumn->addLayout(titleRow);
    BACKDESK_NAMED(PartnerLabel) = new QLabel;
    titleColumn->addWidget(PartnerLabel);
    BACKDESK_NAMED(ChatStatusLabel) = new QLabel;
    // The reason a connection failed is the network's text.
    ChatStatusLabel->setTextFormat(Qt::PlainText);
    ChatStatusLabel->setWordWrap(true);
    ChatStatusLabel->setStyleSheet(QStringLiteral("QLabel { color: #b00020; }"));
    ChatStatusLabel->hide();
    titleColumn->addWidget(ChatStatusLabel);
    grid->addWidget(titleStack, 0, 0, 1, 2);
    platform::OnTapped(BackToUsersLabel, this, [this] { OnBackToUsersTapped(); });
    platform::OnTapped(ReconnectLabel, this,
                       [this] { platform::Fire(this, &HomePage::ReconnectAsync); });
    platform::OnTapped(ChatCloseLabel, this, [this] { OnChatCloseTapped(); });
    home::ActivateOnKeys(BackToUsersLabel, this, [this] { OnBackToUsersTapped(); });
    home::ActivateOnKeys(ReconnectLabel, this,
                         [this] { platform::Fire(this, &HomePage::ReconnectAsync); });
    home::ActivateOnKeys(ChatCloseLabel, this, [this] {
        OnChatCloseTapped();
        NewMessageIndicator->setFocus(Qt::OtherFocusReason);
    });

    // Row 1: the users, or one conversation. The realtime client puts a list view into each
    // that scrolls by itself and draws only the rows in sight.
    auto *listStack = new QWidget;
    auto *listColumn = new QVBoxLayout(listStack);
    listColumn->setContentsMargins(0, 0, 0, 0);
    listColumn->setSpacing(0);
    BACKDESK_NAMED(UserList) = new QWidget;
    auto *userColumn = new QVBoxLayout(UserList);
    userColumn->setContentsMargins(0, 10, 0, 0);
    userColumn->setSpacing(0);
    listColumn->addWidget(UserList, 1);
    BACKDESK_NAMED(ConversationPanel) = new QWidget;
    ConversationPanel->setAutoFillBackground(true);
    QPalette conversationPalette = ConversationPanel->palette();
    conversationPalette.setColor(QPalette::Window, AliceBlue);
    ConversationPanel->setPalette(conversationPalette);
    auto *conversationColumn = new QVBoxLayout(ConversationPanel);
    conversationColumn->setContentsMargins(10, 10, 10, 10);
    ConversationPanel->hide();
    listColumn->addWidget(ConversationPanel, 1);
    QPalette listPalette = listStack->palette();
    listPalette.setColor(QPalette::Window, Qt::white);
    listStack->setPalette(listPalette);
    listStack->setAutoFillBackground(true);
    listStack->setMinimumHeight(120);
    grid->addWidget(listStack, 1, 0, 1, 2);

    // Row 2: the message and the send glyph.
    BACKDESK_NAMED(MessageEntry) = new QPlainTextEdit;
    MessageEntry->setPlaceholderText(MessagePlaceholder);
    MessageEntry->setTabChangesFocus(true);
    MessageEntry->hide();
    MessageEntry->installEventFilter(this);
    connect(MessageEntry, &QPlainTextEdit::textChanged, this,
            [this] { OnMessageEntrySizeChanged(); });
    // One line high from the start, not only once something is typed.
    OnMessageEntrySizeChanged();
    grid->addWidget(MessageEntry, 2, 0);
    BACKDESK_NAMED(SendLabel) = new QLabel(SendGlyph);
    SendLabel->setStyleSheet(QStringLiteral("QLabel { color: blue; font-size: 18px; }"));
    SendLabel->setCursor(Qt::PointingHandCursor);
    SendLabel->setToolTip(QStringLiteral("Send"));
    SendLabel->hide();
    platform::OnTapped(SendLabel, this, [this] { OnSendTapped(); });
    home::ActivateOnKeys(SendLabel, this, [this] { OnSendTapped(); });
    grid->addWidget(SendLabel, 2, 1, Qt::AlignBottom);

    panel->SetContent(chat);
    return panel;
}

platform::RoundedBorder *HomePage::BuildInfoStrip()
{
    auto *strip = new platform::RoundedBorder;
    strip->SetStrokeColor(Qt::gray);
    strip->SetCornerRadius(5);
    strip->SetBackgroundColor(Qt::white);

    // One line: the strip is one line high, so a line too long for it is shortened where it ends
    // (the time) rather than cut through a word; a row gives the label all the room there is,
    // which a flow would not.
    auto *content = new QWidget;
    auto *row = widgets::Row(content, 6, QMargins(0, 2, 10, 2));
    BACKDESK_NAMED(InfoLabel) = new ElidingLabel;
    InfoLabel->setStyleSheet(
        QStringLiteral("QLabel { font-weight: bold; color: %1; margin-left: 15px; }")
            .arg(InfoGreenColor.name()));
    row->addWidget(InfoLabel, 1);
    platform::OnTapped(InfoLabel, this, [this] { OnInfoLabelTapped(); });
    auto *hidden = new QLabel(InfoHiddenCaption);
    hidden->hide();
    row->addWidget(hidden);
    BACKDESK_NAMED(InfoSwitch) = new platform::Switch;
    InfoSwitch->hide();
    row->addWidget(InfoSwitch);
    strip->SetContent(content);
    return strip;
}

void HomePage::PlaceSideMenu()
{
    if (!SideMenu || !ContentContainer) {
        return;
    }
    // Over the body row, from its top to the bottom of the page, as wide as its captions ask
    // within the width the load allows.
    const QWidget *bodyRow = ContentContainer->parentWidget();
    while (bodyRow && bodyRow->parentWidget() != MainGrid) {
        bodyRow = bodyRow->parentWidget();
    }
    const int top = bodyRow ? bodyRow->mapTo(RootLayer, QPoint(0, 0)).y() : 0;
    // The page may have changed size since the load set the menu's limits.
    SetSideMenuWidthLimits();
    const QMargins margins = SideMenu->contentsMargins();
    const int width =
        qBound(SideMenu->minimumWidth(), SideMenu->sizeHint().width(), SideMenu->maximumWidth());
    SideMenu->setGeometry(margins.left(), top, width, qMax(0, RootLayer->height() - top));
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
