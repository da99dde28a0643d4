#pragma once

#include "platform/hosted_view.h"
#include "record_form/catalog_items.h"
#include "widgets/tap_window.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>

class QLabel;
class QModelIndex;
class QPushButton;
class QTableView;
class QTimer;

namespace brenlow {
class BackOfficeRequest;
class ResultTable;
} // namespace brenlow

namespace platform {
class ActivityIndicator;
class DatePicker;
class Entry;
class Picker;
class Switch;
} // namespace platform

namespace widgets {
class ResultTableModel;
}

/// A search of the records by a panel of filters (a text, the form, a date range, the mode,
/// three flags and a region), run on a back-office worker thread while a busy indicator cycles
/// its colour, with the first 350 rows of the result in a grid whose first row holds the
/// column names. A tap highlights a row; a second tap on the same row within 600 ms opens that
/// record in the record form, in a window of its own.
///
/// Each search works on the filters as they were when it started; a newer search supersedes
/// one that still runs, whose rows are then dropped.
class DateRangeReportView : public platform::HostedView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DateRangeReportView)

public:
    explicit DateRangeReportView(QWidget *parent = nullptr);
    ~DateRangeReportView() override;

    /// The most data rows the grid shows; later rows of a result are dropped.
    static constexpr int MaxRows = 350;
    /// The window in which a second tap on a row opens its record.
    static constexpr int SecondTapWindowMs = 600;

    /// The search request that the filters give now: its parameters are named after the
    /// controls that supply them. Throws std::invalid_argument, naming what is wrong, when the
    /// range's dates are reversed.
    brenlow::BackOfficeRequest SearchRequest() const;

    /// The result the grid shows (at most MaxRows rows).
    const brenlow::ResultTable &Result() const;
    /// The result's row that is highlighted, or -1.
    int HighlightedRow() const { return highlightedRow; }

    // The filter panel, in its order.
    platform::Entry *SearchEntry = nullptr;
    platform::Picker *OptionPicker = nullptr;
    platform::Switch *RangeSwitch = nullptr;
    platform::DatePicker *FromDatePicker = nullptr;
    platform::DatePicker *ToDatePicker = nullptr;
    platform::Picker *ChoicePicker = nullptr;
    platform::Switch *FirstFlagSwitch = nullptr;
    platform::Switch *SecondFlagSwitch = nullptr;
    platform::Switch *ThirdFlagSwitch = nullptr;
    platform::Entry *ShortEntry = nullptr;
    QPushButton *SearchButton = nullptr;
    platform::ActivityIndicator *BusyIndicator = nullptr;
    QLabel *StatusLabel = nullptr;
    // The grid of the result.
    QTableView *ResultList = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildLayout();
    QCoro::Task<> OnLoaded();
    QCoro::Task<> SearchAsync();
    QCoro::Task<> OnCellTapped(int modelRow);
    QCoro::Task<> OpenRecordAsync(int row);
    void StepIndicatorColour();
    void EndBusy(const QString &status);
    void Highlight(int tableRow);
    void ConfigureHooks();

    widgets::ResultTableModel *model = nullptr;
    QTimer *colourLoop = nullptr;
    widgets::TapWindow taps { SecondTapWindowMs };
    // The first picker's items, which also map a row's form text to its code.
    QList<OptionItem> options;
    int highlightedRow = -1;
    int hoveredRow = -1;
    // Counts the searches, so that a search that ends after a newer one began drops its rows.
    int searchGeneration = 0;
    bool firstLoad = true;
};
