/*
 * Shows a web page with a context menu whose four actions work on the record selected in that
 * page. Each action follows one path: SelectedRecordAsync asks the page by script for a key and a
 * form, LoadRecordAsync fetches the user's record list and picks the matching row, and the action
 * uses that row. SelectedKey and SelectedForm carry the selection between these two steps, so they
 * must be set before the lookup. The view can be destroyed while a coroutine waits, so code that
 * touches it after a wait first checks a QPointer taken at the start.
 */
#include "record_actions_view.h"

#include "lookups_texts.h"
#include "record_opener.h"
#include "record_text_action.h"
#include "workspace_page.h"

#include "brenlow/back_office_request.h"
#include "home/screen_names.h"
#include "platform/delay.h"
#include "platform/deployment.h"
#include "platform/handler.h"
#include "platform/page.h"
#include "platform/web_view.h"
#include "session/session_texts.h"
#include "session/user_context.h"
#include "widgets/back_office_alert.h"
#include "widgets/named_member.h"
#include "widgets/periodic_work.h"

#include <QAction>
#include <QGridLayout>
#include <QPointer>
#include <QScopeGuard>

namespace T = LookupsTexts;

RecordActionsView::RecordActionsView(QWidget *parent)
    : HostedView(parent)
{
    InitializeComponent();
    connect(this, &platform::ContentView::Loaded, this,
            [this] { platform::Fire(this, &RecordActionsView::OnLoaded); });
}

RecordActionsView::~RecordActionsView() = default;

QUrl RecordActionsView::PageAddress()
{
    const platform::Deployment &deployment = platform::Deployment::Instance();
    // An empty setting returns the shipped page directly, so the http and https scheme list below
    // applies only to an address that the deployment supplies.
    if (deployment.Text(T::RecordActionsPageSetting).isEmpty()) {
        return QUrl(T::RecordActionsShippedPage);
    }
    return deployment.Url(T::RecordActionsPageSetting, QUrl(T::RecordActionsShippedPage),
                          { QStringLiteral("http"), QStringLiteral("https") });
}

void RecordActionsView::InitializeComponent()
{
    setObjectName(T::RecordActionsRootName);
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    BACKDESK_NAMED(Viewer) = new platform::WebView;
    Viewer->setObjectName(T::RecordActionsWebName);
    grid->addWidget(Viewer, 0, 0);
    grid->setRowStretch(0, 1);
    grid->setColumnStretch(0, 1);

    // The context menu: on the view itself (the menu key) and on the page the engine shows.
    const auto addMenuItem = [this](QAction *&member, const char *name, const QString &text,
                                    QCoro::Task<> (RecordActionsView::*handler)()) {
        // The member is passed as a reference to the pointer, so this assignment fills the view's
        // own field, such as CopyRecordValueAction.
        member = new QAction(text, this);
        member->setObjectName(QLatin1StringView(name));
        // The handler is captured by value because the connection outlives this call of the
        // lambda.
        connect(member, &QAction::triggered, this,
                [this, handler] { platform::Fire(this, handler); });
        this->addAction(member);
    };
    addMenuItem(OpenSelectionFormAction, "OpenSelectionFormAction", T::OpenSelectionFormText,
                &RecordActionsView::OpenSelectionForm);
    addMenuItem(CopyRecordValueAction, "CopyRecordValueAction", T::CopyRecordValueText,
                &RecordActionsView::CopyRecordValue);
    addMenuItem(OpenLookupTableAction, "OpenLookupTableAction", T::OpenLookupTableText,
                &RecordActionsView::OpenLookupTable);
    addMenuItem(OpenRecordFormAction, "OpenRecordFormAction", T::OpenRecordFormText,
                &RecordActionsView::OpenRecordForm);
    setContextMenuPolicy(Qt::ActionsContextMenu);
    Viewer->setContextMenuPolicy(Qt::ActionsContextMenu);
    // A widget with ActionsContextMenu shows its own action list, so the viewer needs the actions
    // as well. The list is copied as it stands now: an action added to the view after this line
    // would be missing from the page's menu.
    Viewer->addActions(actions());
    // Connected before the source is set, so that the first navigation is not missed.
    connect(Viewer, &platform::WebView::Navigated, this, [this] { AttachMenuToEngine(); });

    Viewer->SetSource(PageAddress());
}

void RecordActionsView::AttachMenuToEngine()
{
    // The engine's view shows a menu of its own (back, reload, inspect) unless told to show the
    // actions instead.
    for (QWidget *child : Viewer->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        // The policy doubles as a mark that a child is already done. This runs after each
        // navigation, so a child seen before is skipped, and one the engine has created since then
        // gets the menu.
        if (child->contextMenuPolicy() != Qt::ActionsContextMenu) {
            child->setContextMenuPolicy(Qt::ActionsContextMenu);
            child->addActions(actions());
        }
    }
}

QCoro::Task<> RecordActionsView::OnLoaded()
{
    if (!firstLoad) {
        co_return;
    }
    QPointer<RecordActionsView> self = this;
    if (platform::ViewHost *host = Host()) {
        host->AddNavigationBar(this, T::RecordActionsTitle);
    }
    // Cleared before the wait: a second Loaded during the 100 ms delay then returns at the top
    // instead of creating a second loop.
    firstLoad = false;
    co_await platform::Delay(StartDelayMs);
    if (!self) {
        co_return;
    }
    pageScriptLoop =
        new widgets::PeriodicWork(this, PageScriptIntervalMs, [this] { return RunPageScript(); });
    pageScriptLoop->Start();
}

QCoro::Task<> RecordActionsView::RunPageScript()
{
    // The periodic script only keeps the page current; a page that fails it is left alone.
    try {
        co_await Viewer->EvaluateJavaScriptAsync(T::PageTickScript);
    } catch (...) {
    }
}

// Reads SelectedKey and SelectedForm, so SelectedRecordAsync fills them first. A failed request,
// an empty list and a key that is not found all give an empty map.
QCoro::Task<QMap<QString, RecordListRow>> RecordActionsView::LoadRecordAsync()
{
    QPointer<RecordActionsView> self = this;
    brenlow::BackOfficeRequest request;
    request.OperationName = T::UserRecordListOperation;
    request.Parameters
        .Add(T::UserRecordListUserParam,
             UserContext::Instance().UserTable.Text(0, SessionTexts::UserCodeColumn))
        .Add(T::UserRecordListLimitParam, qint32(lookups::UserRecordListLimit()));
    const auto result = co_await widgets::ExecuteOrAlert(
        AlertPage(), request, { T::AlertTitle, T::RecordListFailedMessage, T::AlertDismiss });
    QMap<QString, RecordListRow> record;
    if (!self) {
        co_return record;
    }
    if (result) {
        const QString key = SelectedKey.value_or(QString());
        // Suppose the rows are key 7 of form A and key 7 of form B. With SelectedForm B the first
        // row fails the form test and the second is taken; with no form the first is taken, and
        // the contains test keeps the second from replacing it.
        for (int row = 0; row < result->RowCount(); ++row) {
            // A key is unique only within its form: the row's form decides, and a page that does
            // not tell it gets the first of the key in the list's order (by key, then form).
            if (result->Text(row, T::RecordListNumberColumn) == key
                && (SelectedForm.isEmpty()
                    || result->Text(row, T::RecordListKindColumn) == SelectedForm)
                && !record.contains(T::RecordEntryKey)) {
                record.insert(T::RecordEntryKey,
                              { result->Text(row, T::RecordListNumberColumn),
                                result->Text(row, T::RecordListIdColumn),
                                result->Text(row, T::RecordListKindColumn),
                                result->Text(row, T::RecordListStatusColumn) });
            }
        }
    }
    // Runs whether or not a row was found, so a failed lookup uses up the selection just as a
    // successful one does.
    co_await Viewer->EvaluateJavaScriptAsync(T::ClearSelectionScript);
    if (!self) {
        co_return record;
    }
    SelectedKey.reset();
    co_return record;
}

// Gives no row in three cases: the view has gone, nothing is selected, or the lookup found no
// match. The callers need not tell them apart, because the alert for a missing selection is shown
// here.
QCoro::Task<std::optional<RecordListRow>> RecordActionsView::SelectedRecordAsync()
{
    QPointer<RecordActionsView> self = this;
    const QString key = co_await Viewer->EvaluateJavaScriptAsync(T::SelectionScript);
    if (!self) {
        co_return std::nullopt;
    }
    // A null answer from the script is stored as no key at all, while an empty string is stored as
    // a key. Both count as no selection below.
    SelectedKey = key.isNull() ? std::nullopt : std::optional<QString>(key);
    // The form of an earlier selection must not narrow this lookup. If the page names no form this
    // time, the field stays empty and the key alone decides.
    SelectedForm.clear();
    // The form is asked for only when there is a real key, which saves a second script call when
    // the action is about to stop.
    if (!key.isEmpty() && key != T::NoSelectionText) {
        const QString form = co_await Viewer->EvaluateJavaScriptAsync(T::SelectedFormScript);
        if (!self) {
            co_return std::nullopt;
        }
        SelectedForm = form;
    }
    if (key.isEmpty() || key == T::NoSelectionText) {
        if (platform::Page *page = AlertPage()) {
            co_await page->DisplayAlert(T::AlertTitle, T::NoSelectionMessage, T::AlertDismiss);
        }
        co_return std::nullopt;
    }
    const QMap<QString, RecordListRow> record = co_await LoadRecordAsync();
    if (!self || !record.contains(T::RecordEntryKey)) {
        co_return std::nullopt;
    }
    co_return record.value(T::RecordEntryKey);
}

QCoro::Task<> RecordActionsView::OpenSelectionForm()
{
    QPointer<RecordActionsView> self = this;
    const std::optional<RecordListRow> row = co_await SelectedRecordAsync();
    // Without a row there is nothing left to do or to say here. The same test starts the other
    // three actions.
    if (!self || !row) {
        co_return;
    }
    if (platform::ViewHost *host = Host()) {
        host->OpenScreen(ScreenNames::SelectionForm,
                         { { ScreenNames::RecordIdArgument, row->RecordId },
                           { ScreenNames::RecordTitleArgument, row->RecordNumber } });
    }
}

QCoro::Task<> RecordActionsView::CopyRecordValue()
{
    QPointer<RecordActionsView> self = this;
    const std::optional<RecordListRow> row = co_await SelectedRecordAsync();
    if (!self || !row) {
        co_return;
    }
    platform::Page *page = AlertPage();
    const bool copied = co_await lookups::CopyRecordTextAsync(page, row->RecordId);
    // A false result needs no message here, since a back office failure has already been told by
    // the copy itself.
    if (!self || !copied) {
        co_return;
    }
    // The page is asked for again because the copy was awaited and the view may no longer have the
    // same page, or one at all.
    if ((page = AlertPage())) {
        co_await page->DisplayAlert(T::AlertTitle,
                                    T::CopiedMessageStart + row->RecordNumber
                                        + T::CopiedMessageMiddle + row->Status
                                        + T::CopiedMessageEnd,
                                    T::EntryDismiss);
    }
}

QCoro::Task<> RecordActionsView::OpenLookupTable()
{
    QPointer<RecordActionsView> self = this;
    const std::optional<RecordListRow> row = co_await SelectedRecordAsync();
    if (!self || !row) {
        co_return;
    }
    if (platform::ViewHost *host = Host()) {
        host->OpenScreen(ScreenNames::LookupTable,
                         { { ScreenNames::RecordTitleArgument, row->RecordNumber },
                           { ScreenNames::RecordIdArgument, row->RecordId } });
    }
}

QCoro::Task<> RecordActionsView::OpenRecordForm()
{
    QPointer<RecordActionsView> self = this;
    const std::optional<RecordListRow> row = co_await SelectedRecordAsync();
    if (!self || !row) {
        co_return;
    }
    // The view waits while the new window opens, so a second tap does not open a second one;
    // it takes taps again however that ends, an opener that throws included.
    setEnabled(false);
    // The guard lives in the coroutine's frame, so on the normal path it runs after the delay
    // below and keeps the view disabled for 5000 ms. If the opener throws, it runs at once. It
    // holds its own QPointer because the view may be destroyed during the delay.
    const auto enable = qScopeGuard([self] {
        if (self) {
            self->setEnabled(true);
        }
    });
    // The form code goes along with the number because a number alone can belong to records of
    // several forms.
    lookups::OpenRecordForm(row->RecordKind, row->RecordNumber);
    co_await platform::Delay(RecordFormDisabledMs);
}
