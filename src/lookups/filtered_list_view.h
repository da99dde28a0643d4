#pragma once

#include "platform/hosted_view.h"

#include <QCoro/QCoroTask>
#include <QPointer>

class QDateEdit;
class QLabel;
class QTableView;

namespace brenlow {
class BackOfficeRequest;
class ResultTable;
} // namespace brenlow

namespace platform {
class Entry;
class Picker;
class Switch;
} // namespace platform

namespace widgets {
class ResultTableModel;
}

/// The records by a panel of filters: a text, a form, a date range and one of three states,
/// whose switches exclude each other. Only turning a switch on loads, ListDelayMs after the
/// change; the first switch is on from the start, so the view loads once by itself. The result
/// shows in one table, the column names as its first row, each column as wide as its widest
/// cell.
///
/// The switch turned on last wins: a change that a newer one follows within ListDelayMs does
/// nothing, and a load that ends after a newer one began drops its rows.
class FilteredListView : public platform::HostedView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FilteredListView)

public:
    explicit FilteredListView(QWidget *parent = nullptr);
    ~FilteredListView() override;

    /// The pause between turning a switch on and its load.
    static constexpr int ListDelayMs = 600;

    /// The list request that the filters give now, with its five parameters in order.
    brenlow::BackOfficeRequest ListRequest() const;
    /// Shows `table` in the list below the column names, each column fitted to its cells.
    void ShowResult(brenlow::ResultTable table);
    /// The result the table shows (empty before the first load).
    const brenlow::ResultTable &Result() const;
    /// How many loads have ended with rows shown.
    int LoadCount() const { return loadCount; }

    // The filter panel, in its order.
    platform::Entry *FilterText = nullptr;
    platform::Picker *FilterOption = nullptr;
    QDateEdit *FromDate = nullptr;
    QDateEdit *ToDate = nullptr;
    platform::Switch *FirstStateSwitch = nullptr;
    platform::Switch *SecondStateSwitch = nullptr;
    platform::Switch *ThirdStateSwitch = nullptr;
    // The column names and the rows.
    QTableView *ResultList = nullptr;
    /// Says that nothing matches, in place of a list without rows.
    QLabel *EmptyLabel = nullptr;

private:
    void BuildLayout();
    void ConfigureHooks();
    void FitColumns();
    QCoro::Task<> OnLoaded();
    QCoro::Task<> OnStateChanged(platform::Switch *changed, bool on);
    QCoro::Task<> LoadAsync();

    widgets::ResultTableModel *model = nullptr;
    // Counts the switches turned on, so that a change followed by a newer one does nothing.
    int stateGeneration = 0;
    // Counts the loads, so that a load that ends after a newer one began drops its rows.
    int loadGeneration = 0;
    int loadCount = 0;
    bool firstLoad = true;
};
