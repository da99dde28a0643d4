#pragma once

#include "platform/hosted_view.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>

class QDateEdit;
class QPushButton;
class QTableView;

namespace brenlow {
class BackOfficeRequest;
class ResultTable;
} // namespace brenlow

namespace platform {
class ActivityIndicator;
class Entry;
class RoundedBorder;
} // namespace platform

namespace widgets {
class ResultTableModel;
}

/// The records created between two dates that hold a text, each with the flag a second request
/// gives for it, in one list under a row of column names: confirmed records light green with a
/// ticked box, the others red unless they are still open (closed in 1900). Every second tap on
/// a cell acts on the tapped record: it saves the record's files into the local folder, or opens
/// the record's address.
class DynamicListView : public platform::HostedView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DynamicListView)

public:
    explicit DynamicListView(QWidget *parent = nullptr);
    ~DynamicListView() override;

    /// The wait before the first load, once the view is first shown.
    static constexpr int FirstLoadPauseMs = 1200;

    /// The list request that the filters give now: its parameters are named after the controls
    /// that supply them.
    brenlow::BackOfficeRequest ListRequest() const;

    /// The identifiers (the first column) of `records`, as the flag request sends them: a JSON
    /// array of texts, which the back office splits into its identifiers.
    static QString IdListText(const brenlow::ResultTable &records);

    /// `records` with the flag column appended (each record's flag: the first row of `flags`
    /// with its identifier), sorted newest first and then by identifier.
    static brenlow::ResultTable JoinAndSort(const brenlow::ResultTable &records,
                                            const brenlow::ResultTable &flags);

    /// Shows `rows` (as JoinAndSort gives them) in the list, with their check boxes.
    void ShowRows(brenlow::ResultTable rows);

    /// The name a file of the record `row` of the list is saved under in `folder`, made safe:
    /// no separator or ".." is left, and the path is inside `folder`. Empty when nothing of a
    /// name is left.
    QString SavedFilePath(int row, const QString &folder) const;

    /// The rows the list shows (the header row apart).
    const brenlow::ResultTable &Rows() const;
    /// Whether an action on a record is running; taps are ignored meanwhile.
    bool IsActing() const { return acting; }

    platform::RoundedBorder *FilterBorder = nullptr;
    platform::Entry *FilterText = nullptr;
    QDateEdit *FromDatePicker = nullptr;
    QDateEdit *ToDatePicker = nullptr;
    QPushButton *LoadButton = nullptr;
    platform::ActivityIndicator *BusyIndicator = nullptr;
    QTableView *ResultList = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void InitializeComponent();
    void ConfigureHooks();
    void SizeColumns();
    void SetBusy(bool on);
    QCoro::Task<> OnLoaded();
    QCoro::Task<> OnLoadClicked();
    QCoro::Task<> LoadRowsAsync();
    QCoro::Task<> OnCellTapped(int modelRow);
    QCoro::Task<> ActAsync(int row);
    QCoro::Task<> SaveFilesAsync(const brenlow::ResultTable &files, const QString &path);
    QCoro::Task<> OpenAddressAsync(const brenlow::ResultTable &address);

    widgets::ResultTableModel *model = nullptr;
    // Counts taps on data cells over the whole list; every second one acts.
    int tapCount = 0;
    bool acting = false;
    bool firstLoad = true;
    // Loads under way, so that the busy indicator runs while any does.
    int runningLoads = 0;
    // Counts the loads, so that a load that ends after a newer one began drops its rows.
    int loadGeneration = 0;
};
