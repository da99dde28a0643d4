// Opening screens: the side menu, hosting views with their tabs, windows, and the operations
// that the side menu runs by name.

#include "home_page.h"
#include "home_texts.h"
#include "key_activation.h"
#include "menu_texts.h"
#include "menu_tree_view.h"
#include "screen_names.h"
#include "screen_registry.h"

#include "brenlow/back_office_call.h"
#include "platform/application.h"
#include "platform/deployment.h"
#include "platform/flow_layout.h"
#include "platform/handler.h"
#include "platform/hosted_view.h"
#include "platform/rounded_border.h"
#include "platform/switch.h"
#include "platform/window.h"
#include "session/session_texts.h"

#include <QHBoxLayout>
#include <QLayout>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>

#include <exception>

using namespace HomeTexts;

namespace {

// The buttons of a tab carry the view they show under this property.
constexpr const char *TabViewProperty = "tabView";

QWidget *TabView(const QObject *button)
{
    return qobject_cast<QWidget *>(button->property(TabViewProperty).value<QObject *>());
}

bool IsHomeView(const QWidget *view)
{
    return view
        && view->property(platform::BindingContextProperty).toString() == platform::HomeViewMarker;
}

QPushButton *TabButton(const QString &name, const QString &text, QWidget *view)
{
    auto *button = new QPushButton(text);
    button->setObjectName(name);
    button->setProperty(TabViewProperty, QVariant::fromValue(static_cast<QObject *>(view)));
    button->setMinimumHeight(25);
    button->setMaximumHeight(25);
    button->setCursor(Qt::PointingHandCursor);
    // Return presses a focused tab's button, as Space does.
    home::ActivateOnKeys(button, button, [button] { button->click(); });
    return button;
}

} // namespace

// The side menu

void HomePage::ToggleSideMenu()
{
    const bool open = !SideMenu->isVisible();
    if (!open) {
        // The focus goes back to where the menu was opened from, not to the next stop.
        const bool hadFocus = SideMenu->hasFocus();
        SideMenu->hide();
        if (hadFocus) {
            MenuButton->setFocus(Qt::OtherFocusReason);
        }
        return;
    }
    PlaceSideMenu();
    SideMenu->show();
    // Above the floating chat panel and information strip; the settings panel under the avatar
    // keeps its place above everything.
    SideMenu->raise();
    if (SettingsPanel->isVisible()) {
        SettingsPanel->raise();
    }
    // A keyboard user goes on in the menu, from its first entry.
    if (!menuTree->currentIndex().isValid() && menuTree->model()->rowCount() > 0) {
        menuTree->setCurrentIndex(menuTree->model()->index(0, 0));
    }
    SideMenu->setFocus(Qt::OtherFocusReason);
}

void HomePage::CloseSideMenuIfOpen()
{
    if (SideMenu->isVisible()) {
        ToggleSideMenu();
    }
}

void HomePage::OnOutsideTapped()
{
    CloseSideMenuIfOpen();
}

// Hosting

int HomePage::HostedViewHeight() const
{
    return qMax(0, height() - MenuButton->height() - 40);
}

QWidget *HomePage::CurrentView() const
{
    QLayout *layout = ContentContainer->layout();
    for (int index = 0; index < layout->count(); ++index) {
        if (QWidget *widget = layout->itemAt(index)->widget()) {
            return widget;
        }
    }
    return nullptr;
}

void HomePage::ShowInContent(QWidget *view)
{
    QLayout *layout = ContentContainer->layout();
    // Cleared views are kept (their tabs show them again) but out of sight; a parent change
    // lets their Loaded event run again when they come back.
    for (int index = layout->count() - 1; index >= 0; --index) {
        if (QWidget *widget = layout->itemAt(index)->widget(); widget && widget != view) {
            delete layout->takeAt(index);
            widget->setParent(parkedViews);
        }
    }
    if (view->parentWidget() != ContentContainer || layout->indexOf(view) < 0) {
        static_cast<QBoxLayout *>(layout)->insertWidget(0, view);
    }
    view->show();
}

void HomePage::ShowHostedView(QWidget *view)
{
    CloseSideMenuIfOpen();
    if (auto *hosted = qobject_cast<platform::HostedView *>(view)) {
        hosted->SetHost(this);
    }
    view->setMinimumHeight(HostedViewHeight());
    ShowInContent(view);
}

platform::Window *HomePage::OpenInWindow(platform::Page *page)
{
    CloseSideMenuIfOpen();
    platform::Application *application = platform::Application::Current();
    if (!application) {
        delete page;
        return nullptr;
    }
    return application->OpenWindow(page);
}

// The navigation bar

void HomePage::AddNavigationBar(HomePage *home, QWidget *view, const QString &title)
{
    if (home) {
        home->AddNavigationBar(view, title);
    }
}

bool HomePage::ModeSwitchOn() const
{
    return InfoSwitch->isToggled();
}

QObject *HomePage::HostObject()
{
    return this;
}

void HomePage::AddNavigationBar(QWidget *view, const QString &title)
{
    HomePage *home = this;
    if (!view) {
        return;
    }
    // One tab per view, even should a view call twice.
    for (QPushButton *button : home->TabStrip->findChildren<QPushButton *>(TabTitleButtonName)) {
        if (TabView(button) == view) {
            return;
        }
    }
    auto *tab = new QWidget;
    tab->setObjectName(QStringLiteral("NavigationTab"));
    auto *row = new QHBoxLayout(tab);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    QPushButton *titleButton = TabButton(TabTitleButtonName, title, view);
    titleButton->setStyleSheet(QStringLiteral(
        "QPushButton { margin: 5px 0 5px 10px; padding: 2px 10px; font-size: 11pt; }"));
    titleButton->setMinimumHeight(35);
    titleButton->setMaximumHeight(35);
    connect(titleButton, &QPushButton::clicked, home,
            [home, titleButton] { home->OnTabClicked(titleButton); });

    QPushButton *closeButton = TabButton(TabCloseButtonName, TabCloseGlyph, view);
    closeButton->setStyleSheet(
        QStringLiteral(
            "QPushButton { color: %1; background: transparent; border: none; font-weight: bold; "
            "margin: 5px 0 5px 1px; padding: 2px 10px; font-size: 11pt; }")
            .arg(InfoRedColor.name()));
    closeButton->setMinimumHeight(35);
    closeButton->setMaximumHeight(35);
    closeButton->setToolTip(QStringLiteral("Close this tab"));
    connect(closeButton, &QPushButton::clicked, home,
            [home, closeButton] { home->OnTabCloseClicked(closeButton); });
    if (IsHomeView(view)) {
        closeButton->hide();
    }

    row->addWidget(titleButton);
    row->addWidget(closeButton);
    home->TabStrip->layout()->addWidget(tab);
    home->tabScroll->updateGeometry();
    // Shown once the strip has laid the new tab out.
    QTimer::singleShot(0, tab, [home, tab] { home->tabScroll->ensureWidgetVisible(tab, 0, 0); });
}

void HomePage::OnTabClicked(QPushButton *sender)
{
    QWidget *current = CurrentView();
    QWidget *tabView = TabView(sender);
    if (!tabView || tabView == current || (IsHomeView(current) && IsHomeView(tabView))) {
        sender->setFocus();
        return;
    }
    ShowInContent(tabView);
    tabScroll->ensureWidgetVisible(sender->parentWidget(), 0, 0);
}

void HomePage::OnTabCloseClicked(QPushButton *sender)
{
    QWidget *tab = sender->parentWidget();
    QWidget *closedView = TabView(sender);
    QLayout *strip = TabStrip->layout();
    if (strip->count() > 0) {
        if (QWidget *firstTab = strip->itemAt(0)->widget()) {
            if (auto *firstTitle = firstTab->findChild<QPushButton *>(TabTitleButtonName);
                firstTitle && firstTab != tab) {
                OnTabClicked(firstTitle);
            }
        }
    }
    strip->removeWidget(tab);
    tab->hide();
    tab->deleteLater();
    // The closed view is dropped, unless it is still on show (no other tab could replace it).
    if (closedView && closedView != CurrentView()) {
        closedView->deleteLater();
    }
}

// Alerts

void HomePage::ShowAlertLater(const QString &title, const QString &message)
{
    platform::Fire(this, [this, title, message]() -> QCoro::Task<> {
        co_await DisplayAlert(title, message, SessionTexts::AlertOkText);
    });
}

void HomePage::ShowNotYetAvailable(const QString &screen)
{
    ShowAlertLater(NotYetAvailableTitle, NotYetAvailableMessage.arg(screen));
}

// The operations of the side menu

const QHash<QString, HomePage::Operation> &HomePage::Operations()
{
    // The menu names an operation by text from the back office; only these names run anything.
    static const QHash<QString, Operation> operations {
        { QStringLiteral("OpenWorkspaceWindow"), &HomePage::OpenWorkspaceWindow },
        { QStringLiteral("OpenWorkspaceWindowAsync"), &HomePage::OpenWorkspaceWindowAsync },
        { QStringLiteral("ShowDateRangeReportAsync"), &HomePage::ShowDateRangeReportAsync },
        { QStringLiteral("ShowDynamicListAsync"), &HomePage::ShowDynamicListAsync },
        { QStringLiteral("ShowRemoteFilesCalendarAsync"), &HomePage::ShowRemoteFilesCalendarAsync },
        { QStringLiteral("ShowDocumentIssueView"), &HomePage::ShowDocumentIssueView },
        { QStringLiteral("ShowArchiveStoreView"), &HomePage::ShowArchiveStoreView },
        { QStringLiteral("ShowRecordActionsView"), &HomePage::ShowRecordActionsView },
        { QStringLiteral("ShowScheduleGridView"), &HomePage::ShowScheduleGridView },
        { QStringLiteral("ShowRefreshingBoardView"), &HomePage::ShowRefreshingBoardView },
        { QStringLiteral("ShowRefreshingBoardView2"), &HomePage::ShowRefreshingBoardView2 },
        { QStringLiteral("ShowFilteredListView"), &HomePage::ShowFilteredListView },
        { QStringLiteral("OpenCalculationFormWindow"), &HomePage::OpenCalculationFormWindow },
        { QStringLiteral("OpenBoardRecordForm"), &HomePage::OpenBoardRecordForm },
        { QStringLiteral("OpenLiveDataBoardA"), &HomePage::OpenLiveDataBoardA },
        { QStringLiteral("OpenLiveDataBoardB"), &HomePage::OpenLiveDataBoardB },
        { QStringLiteral("OpenLiveDataBoardC"), &HomePage::OpenLiveDataBoardC },
        { QStringLiteral("StartDesktopProgram"), &HomePage::StartDesktopProgram },
        { QStringLiteral("OpenCheckoutFormAsync"), &HomePage::OpenCheckoutFormAsync },
        { QStringLiteral("ExitAsync"), &HomePage::Exit },
    };
    return operations;
}

void HomePage::RunOperation(const QString &name)
{
    // The menu names an operation as its stem followed by the menu's suffix, or by its stem.
    const QString stem = name.endsWith(MenuTexts::OperationSuffix)
        ? name.chopped(MenuTexts::OperationSuffix.size())
        : name;
    platform::RunReported(this, [this, &name, &stem] {
        if (auto found = Operations().constFind(stem); found != Operations().constEnd()) {
            (this->*found.value())();
            return;
        }
        // A screen registered under the menu's name opens without an operation of its own.
        if (home::ScreenRegistry::Instance().Find(stem)) {
            OpenScreen(stem);
            return;
        }
        ShowAlertLater(SessionTexts::NoticeAlertTitle, NoScreenMessage.arg(name));
    });
}

void HomePage::OpenRecordForm(const QString &formCode, const QString &formTitle)
{
    OpenScreen(ScreenNames::RecordForm,
               { { ScreenNames::FormCodeArgument, formCode },
                 { ScreenNames::FormTitleArgument, formTitle } });
}

// The registered screens

void HomePage::OpenScreen(const QString &name, const QVariantMap &arguments)
{
    CloseSideMenuIfOpen();
    OpenRegisteredScreen(name, arguments);
}

void HomePage::OpenRegisteredScreen(const QString &name, const QVariantMap &arguments)
{
    const home::Screen *screen = home::ScreenRegistry::Instance().Find(name);
    if (!screen) {
        ShowAlertLater(SessionTexts::NoticeAlertTitle, NoScreenMessage.arg(name));
        return;
    }
    if (!screen->factory) {
        ShowNotYetAvailable(screen->caption);
        return;
    }
    QWidget *widget = screen->factory(arguments);
    if (!widget) {
        return;
    }
    switch (screen->placement) {
    case home::ScreenPlacement::Hosted:
        ShowHostedView(widget);
        return;
    case home::ScreenPlacement::Window:
        if (auto *page = qobject_cast<platform::Page *>(widget)) {
            if (platform::Application *application = platform::Application::Current()) {
                application->OpenWindow(page);
                return;
            }
        }
        break;
    case home::ScreenPlacement::Pushed:
        if (auto *page = qobject_cast<platform::Page *>(widget)) {
            platform::Fire(this, [this, page = QPointer(page)]() -> QCoro::Task<> {
                if (page) {
                    co_await Navigation().PushModalAsync(page);
                }
            });
            return;
        }
        break;
    }
    // A factory that made the wrong kind of widget, or no application to open a window in.
    delete widget;
}

// The side menu's operations, each opening its screen through the registry.
void HomePage::OpenWorkspaceWindow()
{
    OpenScreen(ScreenNames::Workspace);
}

void HomePage::OpenWorkspaceWindowAsync()
{
    OpenWorkspaceWindow();
}

void HomePage::ShowDateRangeReportAsync()
{
    OpenScreen(ScreenNames::DateRangeReport);
}

void HomePage::ShowDynamicListAsync()
{
    OpenScreen(ScreenNames::DynamicList);
}

void HomePage::ShowRemoteFilesCalendarAsync()
{
    OpenScreen(ScreenNames::RemoteFilesCalendar);
}

void HomePage::ShowDocumentIssueView()
{
    OpenScreen(ScreenNames::DocumentIssue);
}

void HomePage::ShowArchiveStoreView()
{
    OpenScreen(ScreenNames::ArchiveStore);
}

void HomePage::ShowRecordActionsView()
{
    OpenScreen(ScreenNames::RecordActions);
}

void HomePage::ShowScheduleGridView()
{
    OpenScreen(ScreenNames::ScheduleGrid);
}

void HomePage::ShowRefreshingBoardView()
{
    OpenScreen(ScreenNames::RefreshingBoard);
}

void HomePage::ShowRefreshingBoardView2()
{
    ShowRefreshingBoardView();
}

void HomePage::ShowFilteredListView()
{
    OpenScreen(ScreenNames::FilteredList);
}

void HomePage::OpenCalculationFormWindow()
{
    OpenScreen(ScreenNames::CalculationForm);
}

void HomePage::OpenCheckoutFormAsync()
{
    OpenScreen(ScreenNames::CheckoutForm);
}

void HomePage::OpenBoardRecordForm()
{
    // The board's form opens beside an open menu: the menu stays as it is.
    OpenRegisteredScreen(ScreenNames::RecordForm,
                         { { ScreenNames::FormCodeArgument, FormCodeA1 },
                           { ScreenNames::OpenedFromBoardArgument, true } });
}

void HomePage::OpenLiveDataBoardA()
{
    OpenLiveDataBoard(BoardKeyA);
}

void HomePage::OpenLiveDataBoardB()
{
    OpenLiveDataBoard(BoardKeyB);
}

void HomePage::OpenLiveDataBoardC()
{
    OpenLiveDataBoard(BoardKeyC);
}

void HomePage::OpenLiveDataBoard(const QString &boardKey)
{
    CloseSideMenuIfOpen();
    const brenlow::ResultTable result = brenlow::Run(
        BoardAddressOperation, brenlow::BackOfficeParameters().Add(BoardKeyParam, boardKey));
    if (result.RowCount() < 1) {
        ShowAlertLater(SessionTexts::NoticeAlertTitle, NoBoardAddressMessage.arg(boardKey));
        return;
    }
    OpenRegisteredScreen(
        ScreenNames::LiveData,
        { { ScreenNames::AddressArgument, QUrl(result.Text(0, BoardAddressColumn)) } });
}

void HomePage::StartDesktopProgram()
{
    CloseSideMenuIfOpen();
    const platform::Deployment &deployment = platform::Deployment::Instance();
    const QString program = deployment.Text(DesktopProgramSetting).trimmed();
    if (program.isEmpty()) {
        ShowAlertLater(SessionTexts::NoticeAlertTitle, NoDesktopProgramMessage);
        return;
    }
    QStringList arguments;
    for (int number = 1;; ++number) {
        const QString key = DesktopProgramArgumentSetting + QString::number(number);
        if (!deployment.Contains(key)) {
            break;
        }
        arguments.append(deployment.Text(key));
    }
    if (!QProcess::startDetached(program, arguments)) {
        ShowAlertLater(SessionTexts::NoticeAlertTitle, DesktopProgramFailedMessage.arg(program));
    }
}
