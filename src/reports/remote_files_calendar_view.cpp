/*
 * Searches a remote folder tree for files by name and code, lists the matches and downloads a
 * chosen one into the local folder. The search text, typed or composed from the code and date
 * entries, is split into filters that a tree walk applies on a worker thread. The worker's result
 * or exception is carried back as a value, and widgets are touched on the view's thread only.
 * Since the view may be gone, or a newer search begun, when a coroutine resumes, each search has
 * its own cancel flag and generation number, and a guarded pointer is tested first. Result rows
 * and file addresses are kept in the same order, so a row number finds its address.
 */
#include "remote_files_calendar_view.h"

#include "reports_texts.h"

#include "platform/activity_indicator.h"
#include "platform/clock.h"
#include "platform/delay.h"
#include "platform/deployment.h"
#include "platform/dialogs.h"
#include "platform/entry.h"
#include "platform/handler.h"
#include "platform/rounded_border.h"
#include "widgets/blink.h"
#include "widgets/dense_style.h"
#include "widgets/named_member.h"
#include "widgets/result_table_model.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCoroFuture>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QTableView>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>
#include <utility>
#include <variant>

using namespace ReportsTexts;

namespace {

const QColor GhostWhite(248, 248, 255);
constexpr int BlinkIntervalMs = 255;
constexpr int BlinkToggles = 5;

// What a worker hands back: its result, or the failure to rethrow on the view's thread.
template<typename Result> using Outcome = std::variant<Result, std::exception_ptr>;

// Runs `work` on a pool thread and turns whatever it throws into a value, so that the awaiting
// coroutine decides how to report it. `work` must return something: a variant cannot hold void. It
// should capture copies, because the view may be destroyed while it runs.
template<typename Work> auto RunOnWorker(Work work)
{
    using Result = std::invoke_result_t<Work>;
    return QtConcurrent::run([work = std::move(work)]() -> Outcome<Result> {
        try {
            return work();
        } catch (...) {
            return std::current_exception();
        }
    });
}

// The text of a failed transfer; any other failure goes on to the handler's standard alert.
QString FailureText(const std::exception_ptr &failure)
{
    // The rethrow always leaves the block, so nothing needs returning after it. The pointer must
    // not be null; the callers pass one that RunOnWorker caught.
    try {
        std::rethrow_exception(failure);
    } catch (const RemoteFolder::Failure &error) {
        return error.Message();
    }
}

// Copies of the flag share one atomic, so a store by the view is seen by the worker that holds
// another copy.
RemoteFolder::CancelFlag NewCancelFlag()
{
    return std::make_shared<std::atomic_bool>(false);
}

// A null flag counts as not cancelled.
bool Cancelled(const RemoteFolder::CancelFlag &cancel)
{
    return cancel && cancel->load();
}

// The marker may stand anywhere in the name, in either case. The walk takes such a name for a file
// and does not try to enter it, which saves a listing request per file.
bool IsFileName(const QString &name)
{
    return name.contains(FileMarkerFirst, Qt::CaseInsensitive)
        || name.contains(FileMarkerSecond, Qt::CaseInsensitive);
}

QLabel *Caption(const QString &text)
{
    auto *label = new QLabel(text);
    label->setContentsMargins(20, 0, 5, 0);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

// One folder of the tree into `listing`, and the folders below it. A name that cannot be
// entered as a folder is passed over; a folder below MaxDepth is not listed, nor one the walk has
// been in already (by the path the server resolves it to: a link to a folder above would
// otherwise list the tree again and again). The walk ends at the account's bounds on listings
// and rows, and says where it was cut.
void ListRemoteFolder(const QUrl &folder, int depth, const RemoteFolder::Account &account,
                      const RemoteFilesCalendarView::Filters &filters,
                      const RemoteFolder::CancelFlag &cancel,
                      RemoteFilesCalendarView::Listing &listing, QSet<QString> &visited)
{
    // Tested before each request. The throw unwinds the whole recursion, so a cancelled search
    // hands back no partial listing.
    if (Cancelled(cancel)) {
        throw RemoteFolder::Failure(QStringLiteral("The search was cancelled."));
    }
    if (listing.Cut != RemoteFilesCalendarView::CutReason::None) {
        return;
    }
    // Tested before counting, so a limit of 3 allows exactly three requests and the fourth folder
    // sets the cut. Names that turn out to be no folder, and folders met again, count as well,
    // since each costs a request.
    if (listing.Listings >= account.MaxListings) {
        listing.Cut = RemoteFilesCalendarView::CutReason::Listings;
        return;
    }
    ++listing.Listings;
    QStringList names;
    QString resolved;
    if (RemoteFolder::ListNames(folder, account, names, cancel, &resolved)
        == RemoteFolder::ListingResult::NotAFolder) {
        // Below the root this is ordinary: a name without a file marker is simply tried as a
        // folder. At the root it means that there is nothing to search, so it is reported.
        if (depth == 0) {
            throw RemoteFolder::Failure(
                QStringLiteral("The remote folder %1 cannot be listed: it is no folder, or the "
                               "account may not enter it.")
                    .arg(RemoteFolder::DisplayText(folder)));
        }
        return;
    }
    // A server that does not say where it is: the folder's own address stands for it.
    if (resolved.isEmpty()) {
        resolved = folder.path(QUrl::FullyEncoded);
    }
    // The resolved path is known only once the folder has been listed, so a repeated folder costs
    // one request, but none of its names are looked at.
    if (visited.contains(resolved)) {
        ++listing.RepeatedFolders;
        return;
    }
    visited.insert(resolved);
    for (const QString &name : std::as_const(names)) {
        // A deeper call may have set the cut; each level then stops at its next name.
        if (listing.Cut != RemoteFilesCalendarView::CutReason::None) {
            return;
        }
        // Such a name is neither matched nor entered, only counted for the status line.
        if (!RemoteFolder::IsUsableName(name)) {
            ++listing.SkippedNames;
            continue;
        }
        if (const std::optional<QString> code = RemoteFilesCalendarView::Match(name, filters)) {
            // The limit is tested only when another match turns up: with a limit of 2, two matches
            // are a complete result and the third sets the cut.
            if (listing.Table.RowCount() >= account.MaxRows) {
                listing.Cut = RemoteFilesCalendarView::CutReason::Rows;
                return;
            }
            const QUrl file = RemoteFolder::Child(folder, name, false);
            // Both appends belong together: the table holds the text to show, the list the address
            // to download, and a row number must mean the same file in both.
            listing.Table.AppendRow({ RemoteFolder::DisplayText(file), *code });
            listing.Addresses.append(file);
        }
        if (IsFileName(name)) {
            continue;
        }
        // The root has depth 0, so folders down to and including MaxDepth are listed. With a
        // MaxDepth of 2, a name without a file marker found in a folder at depth 2 would be depth
        // 3 and only sets DepthReached.
        if (depth + 1 > RemoteFilesCalendarView::MaxDepth) {
            listing.DepthReached = true;
            continue;
        }
        // The listing and the visited set are shared by all levels, so the bounds hold for the
        // whole walk rather than for one branch. A failed transfer in any subfolder passes up
        // through here and ends the search.
        ListRemoteFolder(RemoteFolder::Child(folder, name, true), depth + 1, account, filters,
                         cancel, listing, visited);
    }
}

} // namespace

RemoteFilesCalendarView::RemoteFilesCalendarView(QWidget *parent)
    : platform::HostedView(parent)
    , LocalFolder(SharedFormats::LocalFolder())
{
    BuildLayout();
    connect(this, &platform::ContentView::Loaded, this,
            [this] { platform::Fire(this, &RemoteFilesCalendarView::OnLoaded); });
}

RemoteFilesCalendarView::~RemoteFilesCalendarView()
{
    // Transfers still running for the view stop at their next progress report.
    if (cancel) {
        cancel->store(true);
    }
    // Downloads watch this flag and not `cancel`, so neither a new search nor the Cancel button
    // stops a download.
    closing->store(true);
}

// Builds and connects everything except the calendar, which OnLoaded makes; handlers that can run
// before that test `Calendar` for null.
void RemoteFilesCalendarView::BuildLayout()
{
    widgets::UseDenseStyle(this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);

    // The search bar.
    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("SearchBar"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(20, 20, 20, 20);
    BACKDESK_NAMED(CodeEntry) = new platform::Entry;
    CodeEntry->SetUpperCase(false);
    row->addWidget(Caption(CodeCaption));
    row->addWidget(CodeEntry);
    row->addWidget(Caption(DateCaption));
    dateColumn = new QVBoxLayout;
    BACKDESK_NAMED(DateEntry) = new platform::Entry;
    DateEntry->SetUpperCase(false);
    DateEntry->setMaxLength(DateEntryMaxLength);
    DateEntry->setFixedWidth(150);
    dateColumn->addWidget(DateEntry);
    row->addLayout(dateColumn);
    BACKDESK_NAMED(CalendarToggle) = new QLabel(CalendarToggleText);
    CalendarToggle->setCursor(Qt::PointingHandCursor);
    // A label has no click signal, so eventFilter turns the mouse release into a toggle.
    CalendarToggle->installEventFilter(this);
    row->addWidget(CalendarToggle);
    row->addWidget(Caption(SearchTextCaption));
    BACKDESK_NAMED(SearchEntry) = new platform::Entry;
    SearchEntry->SetUpperCase(false);
    SearchEntry->setPlaceholderText(SearchPlaceholder);
    SearchEntry->setMinimumWidth(200);
    row->addWidget(SearchEntry);
    BACKDESK_NAMED(SearchButton) = new QPushButton(SearchButtonText);
    // Its whole text shows, however narrow the window; the entries give way first.
    SearchButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    row->addSpacing(20);
    row->addWidget(SearchButton);
    // Shown while a search walks the tree: the walk stops at its next request.
    BACKDESK_NAMED(CancelSearchButton) = new QPushButton(CancelSearchText);
    CancelSearchButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    CancelSearchButton->hide();
    row->addWidget(CancelSearchButton);
    BACKDESK_NAMED(BusyIndicator) = new platform::ActivityIndicator;
    row->addWidget(BusyIndicator);
    row->addStretch(1);
    auto *barBorder = new platform::RoundedBorder;
    barBorder->SetCornerRadius(10);
    barBorder->SetBackgroundColor(GhostWhite);
    barBorder->SetContent(bar);
    column->addWidget(barBorder);

    BACKDESK_NAMED(StatusLabel) = new QLabel;
    // The status can hold remote names and server replies; as plain text, any markup in them is
    // shown literally.
    StatusLabel->setTextFormat(Qt::PlainText);
    StatusLabel->setWordWrap(true);
    column->addWidget(StatusLabel);

    // The result area.
    BACKDESK_NAMED(ResultList) = new QTableView;
    model = new widgets::ResultTableModel(ResultList);
    ResultList->setModel(model);
    ResultList->horizontalHeader()->hide();
    ResultList->verticalHeader()->hide();
    ResultList->setSelectionBehavior(QAbstractItemView::SelectRows);
    ResultList->setSelectionMode(QAbstractItemView::SingleSelection);
    ResultList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ResultList->setWordWrap(false);
    // Lets eventFilter take Return and Enter on the current row as a download.
    ResultList->installEventFilter(this);
    auto *resultBorder = new platform::RoundedBorder;
    resultBorder->SetCornerRadius(10);
    resultBorder->SetBackgroundColor(Qt::white);
    resultBorder->SetContent(ResultList);
    column->addWidget(resultBorder, 1);

    setTabOrder(CodeEntry, DateEntry);
    setTabOrder(DateEntry, SearchEntry);
    setTabOrder(SearchEntry, SearchButton);
    setTabOrder(SearchButton, ResultList);

    platform::Connect(CodeEntry, &platform::Entry::Completed, this,
                      &RemoteFilesCalendarView::LoadListingAsync);
    platform::Connect(SearchEntry, &platform::Entry::Completed, this,
                      &RemoteFilesCalendarView::LoadListingAsync);
    platform::Connect(SearchButton, &QPushButton::clicked, this,
                      &RemoteFilesCalendarView::LoadListingAsync);
    // Only raises the flag. The button, the busy indicator and the status change when the worker
    // has returned and LoadListingAsync resumes.
    connect(CancelSearchButton, &QPushButton::clicked, this, [this] {
        if (cancel) {
            cancel->store(true);
        }
    });
    // This signal also fires when code sets the text, so a day picked in the calendar goes through
    // the same delayed check as typing.
    connect(DateEntry, &QLineEdit::textChanged, this,
            [this] { platform::Fire(this, &RemoteFilesCalendarView::OnDateEntryTextChanged); });
    connect(DateEntry, &platform::Entry::Unfocused, this,
            &RemoteFilesCalendarView::OnDateEntryUnfocused);
    platform::Connect(DateEntry, &platform::Entry::Completed, this,
                      &RemoteFilesCalendarView::OnDateEntryCompleted);
    // A quick second press arrives as a double click, after which the view reports no click; it
    // counts as the second tap.
    const auto tapped = [this](const QModelIndex &index) {
        platform::Fire(this, &RemoteFilesCalendarView::OnRowTapped, index);
    };
    connect(ResultList, &QAbstractItemView::clicked, this, tapped);
    connect(ResultList, &QAbstractItemView::doubleClicked, this, tapped);
}

QCoro::Task<> RemoteFilesCalendarView::OnLoaded()
{
    // A later load leaves the entries, the calendar and the rows as the user left them.
    if (!firstLoad) {
        co_return;
    }
    firstLoad = false;
    if (platform::ViewHost *host = Host()) {
        host->AddNavigationBar(this, RemoteFilesTitle);
    }
    // The calendar drops down under the date entry, over the rows; hidden until toggled open.
    BACKDESK_NAMED(Calendar) = new QCalendarWidget(this);
    Calendar->setGridVisible(true);
    Calendar->setAutoFillBackground(true);
    Calendar->setSelectedDate(platform::Clock::Today());
    Calendar->hide();
    // Escape in the calendar closes it; the keys reach its inner widgets, not the calendar.
    const QList<QWidget *> calendarParts = Calendar->findChildren<QWidget *>();
    for (QWidget *part : calendarParts) {
        part->installEventFilter(this);
    }
    // A date the user picks (a click, or Return or a double click on a day); moving through
    // the days with the keys only selects.
    connect(Calendar, &QCalendarWidget::clicked, this,
            &RemoteFilesCalendarView::OnCalendarDateSelected);
    connect(Calendar, &QCalendarWidget::activated, this,
            &RemoteFilesCalendarView::OnCalendarDateSelected);
    DateEntry->setText(platform::Clock::Now().toString(DateEntryFormat));

    // Only a notice at this point; a search or a download tests the account again and answers with
    // an alert.
    if (!RemoteFolder::Account::FromDeployment(platform::Deployment::Instance()).IsConfigured()) {
        StatusLabel->setText(NotConfiguredMessage);
    }
    CodeEntry->setFocus();
}

void RemoteFilesCalendarView::OnCalendarToggleTapped()
{
    if (!Calendar) {
        return;
    }
    if (Calendar->isVisible()) {
        Calendar->hide();
        return;
    }
    // No layout manages the calendar, so its size and place are set by hand. It is a child of the
    // view, hence the mapping of the entry's lower left corner into the view's coordinates, and it
    // must be raised to lie above the result list.
    Calendar->resize(Calendar->sizeHint());
    Calendar->move(DateEntry->mapTo(this, QPoint(0, DateEntry->height())));
    Calendar->raise();
    Calendar->show();
}

void RemoteFilesCalendarView::OnDateEntryUnfocused()
{
    // Focus that moves into the calendar keeps it open, so that a day can be picked.
    const QWidget *focus = QApplication::focusWidget();
    // When no widget of the application has the focus, the calendar closes too.
    if (Calendar && !(focus && Calendar->isAncestorOf(focus))) {
        Calendar->hide();
    }
}

QCoro::Task<> RemoteFilesCalendarView::OnDateEntryCompleted()
{
    // This toggles rather than closes: with the calendar shut, completing the entry opens it and
    // then starts the search.
    OnCalendarToggleTapped();
    co_await LoadListingAsync();
}

void RemoteFilesCalendarView::OnCalendarDateSelected()
{
    // The picked day with the time of now, in a form that the date check reads back.
    DateEntry->setText(Calendar->selectedDate().toString(PickedDateFormat)
                       + platform::Clock::TimeOfDay().toString(TimeOfDayFormat));
    Calendar->hide();
    DateEntry->setFocus();
}

QCoro::Task<> RemoteFilesCalendarView::OnDateEntryTextChanged()
{
    QPointer self(this);
    // Only the latest change is checked, when typing has paused.
    const int generation = ++dateCheckGeneration;
    co_await platform::Delay(DateCheckDelayMs);
    // `self` has to be tested first, because the other two conditions read members of a view that
    // may have been destroyed during the delay.
    if (!self || generation != dateCheckGeneration || !Calendar) {
        co_return;
    }
    const QDateTime parsed = ParseDateText(DateEntry->text());
    if (parsed.isValid()) {
        Calendar->setSelectedDate(parsed.date());
        co_return;
    }
    // Unreadable text is replaced by the day last selected in the calendar with the present time.
    // Setting it starts one more check, which can read this form and so leaves the entry alone.
    DateEntry->setText(Calendar->selectedDate().toString(PickedDateFormat)
                       + platform::Clock::TimeOfDay().toString(TimeOfDayFormat));
    QPointer<platform::Entry> entry = DateEntry;
    // The callback may run after the entry is gone, so it holds a guarded pointer instead of
    // `this`.
    widgets::Blink(DateEntry, { BlinkToggles, BlinkIntervalMs }, [entry](bool lit) {
        if (entry) {
            entry->setStyleSheet(
                lit ? QStringLiteral("QLineEdit { background: red; color: white; }") : QString());
        }
    });
}

// An empty result tells the caller that the date cannot be read.
QString RemoteFilesCalendarView::ComposeSearchText(const QString &code, const QString &dateText)
{
    const QDateTime date = ParseDateText(dateText);
    if (!date.isValid()) {
        return {};
    }
    return code + SearchSeparator + date.toString(SearchDateFormat);
}

// Splits at the first separator into code and name filter. Were the separator a hyphen, "A-B"
// would give code A and name B, and "A-B-C" code A and name "B-C", while "A" and "A-B-C-D" give
// nothing. Parts may be empty: "A-" has an empty name filter, which every name contains.
std::optional<RemoteFilesCalendarView::Filters>
RemoteFilesCalendarView::SplitSearchText(const QString &searchText)
{
    const QStringList parts = searchText.split(SearchSeparator);
    Filters filters;
    switch (searchText.count(SearchSeparator)) {
    case 2:
        filters.NameFilter = parts.at(1) + SearchSeparator + parts.at(2);
        filters.CodeFilter = parts.at(0);
        return filters;
    case 1:
        filters.NameFilter = parts.at(1);
        filters.CodeFilter = parts.at(0);
        return filters;
    default:
        return std::nullopt;
    }
}

QDateTime RemoteFilesCalendarView::ParseDateText(const QString &text)
{
    const QString trimmed = text.trimmed();
    // The formats are tried in this order and the first that fits the whole trimmed text wins.
    for (const QString &format : { DateEntryFormat, QStringLiteral("yyyy-MM-dd H:mm"),
                                   QStringLiteral("yyyy-MM-dd HH:mm:ss") }) {
        const QDateTime parsed = QDateTime::fromString(trimmed, format);
        if (parsed.isValid()) {
            return parsed;
        }
    }
    // A day without a time, such as 2024-03-05, stands for its first moment; startOfDay also finds
    // that where a clock change skips midnight. Anything else, empty text included, gives an
    // invalid value.
    const QDate day = QDate::fromString(trimmed, QStringLiteral("yyyy-MM-dd"));
    if (day.isValid()) {
        return day.startOfDay();
    }
    return {};
}

// Gives the code to show beside the file, or nothing when the name does not match. The name filter
// may occur anywhere and ignores case; the code must equal the second part exactly. With a hyphen
// as separator, "X-12-report" matches name filter "REP" and code filter "12" and gives "12".
std::optional<QString> RemoteFilesCalendarView::Match(const QString &name, const Filters &filters)
{
    if (!name.contains(filters.NameFilter, Qt::CaseInsensitive)) {
        return std::nullopt;
    }
    const QStringList parts = name.split(SearchSeparator);
    // Without a separator there is no code to compare, so the name filter alone decides and the
    // code filter is ignored.
    if (parts.size() < 2) {
        return NoCodeText;
    }
    // FixedItemCode as the filter accepts whatever code the name carries.
    if (filters.CodeFilter == FixedItemCode || parts.at(1) == filters.CodeFilter) {
        return parts.at(1);
    }
    return std::nullopt;
}

// Runs on the worker thread and blocks until the walk ends, so it must not touch widgets. The
// visited set lives for one walk only, and failures are thrown to the caller.
RemoteFilesCalendarView::Listing
RemoteFilesCalendarView::ListRemoteTree(const RemoteFolder::Account &account,
                                        const Filters &filters,
                                        const RemoteFolder::CancelFlag &cancel)
{
    Listing listing;
    listing.Table = brenlow::ResultTable({ RemotePathColumn, RemoteCodeColumn });
    QSet<QString> visited;
    ListRemoteFolder(account.Root, 0, account, filters, cancel, listing, visited);
    return listing;
}

std::optional<QString> RemoteFilesCalendarView::LocalPathFor(const QUrl &remote) const
{
    // The last part of the remote path, split at slashes.
    const QString path = remote.path(QUrl::FullyDecoded);
    // The path is decoded before it is cut, so an encoded slash separates too: "/in/a%2Fb" gives
    // "b". The remote folders are dropped, which means that files of the same name from different
    // folders get the same local path.
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    if (!RemoteFolder::IsUsableName(name)) {
        return std::nullopt;
    }
    return QDir(LocalFolder).filePath(name);
}

// Counts running work, since a superseded search, its successor and downloads can overlap. Each
// call with true needs exactly one with false: with two jobs running, the first to end brings the
// count to 1 and the indicator keeps turning.
void RemoteFilesCalendarView::SetBusy(bool on)
{
    busy += on ? 1 : -1;
    BusyIndicator->SetRunning(busy > 0);
}

QCoro::Task<> RemoteFilesCalendarView::LoadListingAsync()
{
    QPointer self(this);
    // A search text that is already there wins over the code and date entries.
    if (SearchEntry->text().isEmpty() && !CodeEntry->text().isEmpty()) {
        const QString composed = ComposeSearchText(CodeEntry->text(), DateEntry->text());
        if (composed.isEmpty()) {
            co_await platform::dialogs::Alert(
                this, RemoteFilesTitle,
                QStringLiteral("The date \"%1\" is no date; type it as %2 or pick it in the "
                               "calendar.")
                    .arg(DateEntry->text(), DateEntryFormat),
                AlertDismiss);
            co_return;
        }
        // The composed text stays in the entry, so later searches use it, even after a change of
        // code or date, until it is cleared.
        SearchEntry->setText(composed);
    }
    const QString searchText = SearchEntry->text();
    if (searchText.isEmpty()) {
        co_await platform::dialogs::Alert(this, RemoteFilesTitle, NoSearchTextMessage,
                                          AlertDismiss);
        co_return;
    }
    const std::optional<Filters> filters = SplitSearchText(searchText);
    if (!filters) {
        co_await platform::dialogs::ActionSheet(this, SeparatorsTitle, SeparatorsCancel,
                                                AlertDismiss, {});
        co_return;
    }
    const RemoteFolder::Account account =
        RemoteFolder::Account::FromDeployment(platform::Deployment::Instance());
    if (!account.IsConfigured()) {
        StatusLabel->setText(NotConfiguredMessage);
        co_await platform::dialogs::Alert(this, RemoteFilesTitle, NotConfiguredMessage,
                                          AlertDismiss);
        co_return;
    }

    // A new search supersedes the one still running.
    if (cancel) {
        // The old worker keeps its own copy of this flag. The new search therefore needs a new
        // flag; setting this one back to false would let the old walk go on.
        cancel->store(true);
    }
    cancel = NewCancelFlag();
    const int generation = ++searchGeneration;
    // A local copy, because a later search replaces the member while this one waits, and the test
    // after the wait must ask about this search's flag.
    const RemoteFolder::CancelFlag flag = cancel;
    SetBusy(true);
    StatusLabel->setText(SearchingStatus);
    CancelSearchButton->show();
    // The future is made in a statement of its own: g++ 12 frees the captures of a lambda made
    // inside a co_await expression twice.
    auto future = RunOnWorker([account, filters = *filters, flag = cancel] {
        return ListRemoteTree(account, filters, flag);
    });
    auto outcome = co_await future;
    if (!self) {
        co_return;
    }
    // Comes before the generation test, so that a superseded search also takes back its own count.
    SetBusy(false);
    if (generation != searchGeneration) {
        co_return;
    }
    // Reached by the latest search only; an older one would hide the button while its successor
    // still runs.
    CancelSearchButton->hide();
    // Both conditions are needed. A Cancel that comes after the walk has finished leaves a
    // complete listing, which is shown, while a failure without the flag is a real one and gets an
    // alert.
    if (std::holds_alternative<std::exception_ptr>(outcome) && Cancelled(flag)) {
        // The user's own Cancel: said where the result would be, without an alert.
        StatusLabel->setText(SearchCancelledStatus);
        co_return;
    }
    if (auto *failure = std::get_if<std::exception_ptr>(&outcome)) {
        const QString message = FailureText(*failure);
        StatusLabel->setText(message);
        co_await platform::dialogs::Alert(this, RemoteFilesTitle, message, AlertDismiss);
        co_return;
    }
    ShowListing(std::get<Listing>(std::move(outcome)));
}

void RemoteFilesCalendarView::ShowListing(Listing listing)
{
    QString status = FoundStatus.arg(listing.Table.RowCount());
    if (listing.SkippedNames > 0) {
        status += SkippedNamesStatus.arg(listing.SkippedNames);
    }
    if (listing.DepthReached) {
        status += DepthStatus.arg(MaxDepth);
    }
    if (listing.RepeatedFolders > 0) {
        status += RepeatedFoldersStatus.arg(listing.RepeatedFolders);
    }
    if (listing.Cut == CutReason::Listings) {
        status += ListingsCutStatus.arg(listing.Listings);
    } else if (listing.Cut == CutReason::Rows) {
        status += RowsCutStatus.arg(listing.Table.RowCount());
    }
    StatusLabel->setText(status);
    // The moves come after the status text, which reads its counts from the listing.
    ListingTable = std::move(listing.Table);
    ListingAddresses = std::move(listing.Addresses);
    // Row numbers now stand for other files, so a tap remembered from the old rows must not pair
    // with one on the new.
    taps.Reset();
    model->SetTable(ListingTable);
    // The path takes the width that the code leaves.
    QHeaderView *header = ResultList->horizontalHeader();
    // The resize modes address sections 0 and 1, so they are set after SetTable has given the
    // header its columns.
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    header->setSectionResizeMode(1, QHeaderView::ResizeToContents);
}

QCoro::Task<> RemoteFilesCalendarView::OnRowTapped(QModelIndex index)
{
    // `taps` decides whether this tap completes a pair on the row; a first tap downloads nothing.
    if (index.isValid() && taps.Tap(index.row())) {
        co_await DownloadRow(index.row());
    }
}

QCoro::Task<> RemoteFilesCalendarView::DownloadRow(int row)
{
    // A row outside the present list is ignored without a message.
    if (row >= 0 && row < ListingAddresses.size()) {
        co_await DownloadRemoteFile(ListingAddresses.at(row));
    }
}

// Takes the address by value: a new search may replace ListingAddresses while this coroutine is
// suspended, and a reference into the list would dangle.
QCoro::Task<> RemoteFilesCalendarView::DownloadRemoteFile(QUrl file)
{
    QPointer self(this);
    const std::optional<QString> localPath = LocalPathFor(file);
    if (!localPath) {
        co_await platform::dialogs::Alert(this, RemoteFilesTitle,
                                          NoLocalNameMessage.arg(RemoteFolder::DisplayText(file)),
                                          AlertDismiss);
        co_return;
    }
    const RemoteFolder::Account account =
        RemoteFolder::Account::FromDeployment(platform::Deployment::Instance());
    if (!account.IsConfigured()) {
        co_await platform::dialogs::Alert(this, RemoteFilesTitle, NotConfiguredMessage,
                                          AlertDismiss);
        co_return;
    }
    SetBusy(true);
    // The search's status comes back once the file is in.
    const QString searchStatus = StatusLabel->text();
    StatusLabel->setText(DownloadingStatus.arg(RemoteFolder::DisplayText(file)));
    auto future = RunOnWorker([file, account, path = *localPath, flag = closing] {
        RemoteFolder::Download(file, account, path, flag);
        // A value is returned only because the outcome cannot hold void; success is the absence of
        // an exception.
        return true;
    });
    auto outcome = co_await future;
    if (!self) {
        co_return;
    }
    SetBusy(false);
    StatusLabel->setText(searchStatus);
    if (auto *failure = std::get_if<std::exception_ptr>(&outcome)) {
        co_await platform::dialogs::Alert(this, RemoteFilesTitle, FailureText(*failure),
                                          AlertDismiss);
        co_return;
    }
    co_await platform::dialogs::Alert(
        this, DownloadedTitle,
        DownloadedPrefix + QDir::toNativeSeparators(*localPath) + DownloadedSuffix, AlertDismiss);
}

bool RemoteFilesCalendarView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == CalendarToggle && event->type() == QEvent::MouseButtonRelease) {
        OnCalendarToggleTapped();
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // The keyboard goes straight to the download, without the second tap that the mouse needs.
        // Returning true keeps the table from handling the key as well.
        if (watched == ResultList && enter && ResultList->currentIndex().isValid()) {
            platform::Fire(this, &RemoteFilesCalendarView::DownloadRow,
                           ResultList->currentIndex().row());
            return true;
        }
        // The cast gives null for a watched object that is no widget, and the test below relies on
        // that.
        const auto *widget = qobject_cast<QWidget *>(watched);
        if (Calendar && widget && Calendar->isAncestorOf(widget) && key->key() == Qt::Key_Escape) {
            Calendar->hide();
            DateEntry->setFocus();
            return true;
        }
    }
    return platform::HostedView::eventFilter(watched, event);
}
