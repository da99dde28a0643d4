#pragma once

#include "remote_folder.h"

#include "brenlow/result_table.h"
#include "platform/hosted_view.h"
#include "widgets/tap_window.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

class QCalendarWidget;
class QLabel;
class QModelIndex;
class QPushButton;
class QTableView;
class QVBoxLayout;

namespace platform {
class ActivityIndicator;
class Entry;
} // namespace platform

namespace widgets {
class ResultTableModel;
}

/// Finds files by code and date in a remote folder tree over FTP and downloads the chosen one.
/// The user gives a code and a date (typed, or picked in a calendar under the date entry), or a
/// search text of code, date and time joined by hyphens; the view walks the remote tree on a
/// worker thread, lists every matching file as a row, and a second tap on a row (or Return)
/// downloads that file into the client's local folder.
class RemoteFilesCalendarView : public platform::HostedView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RemoteFilesCalendarView)

public:
    explicit RemoteFilesCalendarView(QWidget *parent = nullptr);
    ~RemoteFilesCalendarView() override;

    /// How deep below the root the listing goes.
    static constexpr int MaxDepth = 12;
    /// The window of the second tap that downloads a row.
    static constexpr int SecondTapMs = 700;
    /// How long the date check waits after a change of the date entry.
    static constexpr int DateCheckDelayMs = 900;

    /// What an entry name must hold to be listed.
    struct Filters
    {
        /// The date (and time) part the name must contain, without regard to case.
        QString NameFilter;
        /// The code the name's second hyphen-separated part must equal, or the match-all code.
        QString CodeFilter;
    };

    /// Why a search stopped before the whole tree was walked.
    enum class CutReason { None, Listings, Rows };

    /// What one search of the remote tree gave.
    struct Listing
    {
        /// The matches: full remote path and code part, in the order found.
        brenlow::ResultTable Table;
        /// The address of each row's file, in row order.
        QList<QUrl> Addresses;
        /// Names of the listings that cannot stand for an entry (empty, `.`, `..`, a slash or a
        /// control character): left out.
        int SkippedNames = 0;
        /// Whether some folder lay deeper than MaxDepth and was not listed.
        bool DepthReached = false;
        /// How many folders were listed, and how many were reached again (through a link) and
        /// not listed again.
        int Listings = 0;
        int RepeatedFolders = 0;
        /// Where the walk stopped at one of the account's bounds (CutReason::None: it did not).
        CutReason Cut = CutReason::None;
    };

    /// The search text made of `code`, the separator and `dateText` read as a date in the search's
    /// date format; empty when `dateText` is no date.
    static QString ComposeSearchText(const QString &code, const QString &dateText);
    /// The filters of a search text of one separator (code, date) or two (code, date, time);
    /// nullopt for any other count.
    static std::optional<Filters> SplitSearchText(const QString &searchText);
    /// The date entry's text read as a date: the entry's format, the same without the time, or
    /// the ISO form; an invalid QDateTime when it is none.
    static QDateTime ParseDateText(const QString &text);
    /// Whether `name` passes `filters`, and the code part to show for it.
    static std::optional<QString> Match(const QString &name, const Filters &filters);

    /// Lists the tree below `root` and every name in it that passes `filters`. Blocks; runs on a
    /// worker thread. Throws RemoteFolder::Failure when a request fails for another reason than
    /// a name that is not a folder.
    static Listing ListRemoteTree(const RemoteFolder::Account &account, const Filters &filters,
                                  const RemoteFolder::CancelFlag &cancel = {});

    /// The local file that a download of `remote` writes: the local folder and the remote name's
    /// last part; nullopt when that part is empty, `.` or `..`.
    std::optional<QString> LocalPathFor(const QUrl &remote) const;

    /// The folder that downloads go to: the home folder's local folder unless set otherwise.
    QString LocalFolder;

    /// The last search's result and each row's address.
    brenlow::ResultTable ListingTable;
    QList<QUrl> ListingAddresses;

    /// Whether a search or a download is running.
    bool IsBusy() const { return busy > 0; }

    QCoro::Task<> LoadListingAsync();
    QCoro::Task<> DownloadRemoteFile(QUrl file);

    platform::Entry *CodeEntry = nullptr;
    platform::Entry *DateEntry = nullptr;
    QLabel *CalendarToggle = nullptr;
    QCalendarWidget *Calendar = nullptr;
    platform::Entry *SearchEntry = nullptr;
    QPushButton *SearchButton = nullptr;
    QPushButton *CancelSearchButton = nullptr;
    platform::ActivityIndicator *BusyIndicator = nullptr;
    QLabel *StatusLabel = nullptr;
    QTableView *ResultList = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildLayout();
    QCoro::Task<> OnLoaded();
    void OnCalendarDateSelected();
    QCoro::Task<> OnDateEntryTextChanged();
    void OnDateEntryUnfocused();
    QCoro::Task<> OnDateEntryCompleted();
    void OnCalendarToggleTapped();
    QCoro::Task<> OnRowTapped(QModelIndex index);
    QCoro::Task<> DownloadRow(int row);
    void SetBusy(bool on);
    void ShowListing(Listing listing);

    bool firstLoad = true;
    widgets::ResultTableModel *model = nullptr;
    widgets::TapWindow taps { SecondTapMs };
    // Each search and each date change counts up, so that only the latest one acts.
    int searchGeneration = 0;
    int dateCheckGeneration = 0;
    int busy = 0;
    // The running search's flag; a new search or the view's end sets it.
    RemoteFolder::CancelFlag cancel;
    // Set when the view goes; downloads still running stop then.
    RemoteFolder::CancelFlag closing = std::make_shared<std::atomic_bool>(false);
    QVBoxLayout *dateColumn = nullptr;
};
