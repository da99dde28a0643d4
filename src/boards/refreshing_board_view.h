#pragma once

#include "brenlow/back_office_request.h"
#include "platform/hosted_view.h"
#include "record_form/catalog_items.h"

#include <QColor>
#include <QCoro/QCoroTask>
#include <QHash>
#include <QList>
#include <QString>

class QLabel;
class QPushButton;
class QTableView;

namespace brenlow {
class ResultTable;
}

namespace platform {
class DatePicker;
class Picker;
class Switch;
} // namespace platform

namespace widgets {
class PeriodicWork;
class ResultTableModel;
} // namespace widgets

/// The signed-in user's board in a tab of the home page: a header bar with a date range, an
/// option picker, an auto-refresh switch and a refresh button over two lists, the user's tasks
/// (list A) and the totals of the range for the option (list B), each totals row in the colour
/// it names. While the switch is on, a tick every second blinks the refresh button and every
/// sixteenth tick reloads both lists.
///
/// There is one tick chain per view, owned by the view, so closing the tab stops it. The filters
/// are read on the window's thread before a request goes to its worker; a load that ends after
/// a newer one of the same list drops its rows, and a failed load says so in the header and
/// keeps the rows shown.
class RefreshingBoardView : public platform::HostedView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RefreshingBoardView)

public:
    explicit RefreshingBoardView(QWidget *parent = nullptr);
    ~RefreshingBoardView() override;

    /// The ticks of a reload: the sixteenth tick since the last one reloads.
    static constexpr int ReloadTick = 16;
    /// The time between two ticks.
    static constexpr int TickIntervalMs = 1000;
    /// The refresh button's colours: the two of its blink and that of a reload tick.
    static const QColor BlinkColour;
    static const QColor RestColour;
    static const QColor ReloadColour;

    /// The totals request that the header gives now. Throws std::invalid_argument, naming the
    /// dates, when the range is reversed.
    brenlow::BackOfficeRequest TotalsRequest() const;
    /// The tasks request of the signed-in user.
    static brenlow::BackOfficeRequest TasksRequest();

    /// Starts a load of each list.
    void ReloadLists();
    /// Shows `table` in list A (its columns as wide as their widest cell) or list B (its first
    /// columns, each row in the colour it names), as a load does when its request ends.
    void FillListAItems(brenlow::ResultTable table);
    void FillListBItems(brenlow::ResultTable table);
    /// One tick of the chain: the refresh button's blink, or on the sixteenth tick since the
    /// last reload its green and a reload.
    void Tick();

    /// The colour of a totals row whose colour column holds `text`: white when it names none.
    static QColor RowColour(const QString &text);

    /// The tables the lists show.
    const brenlow::ResultTable &ListATable() const;
    const brenlow::ResultTable &ListBTable() const;
    widgets::ResultTableModel *ListAModel() const { return listAModel; }
    widgets::ResultTableModel *ListBModel() const { return listBModel; }
    /// Loads of each list that have ended: shown, failed or dropped for a newer one.
    int ListALoads() const { return listALoads; }
    int ListBLoads() const { return listBLoads; }
    /// Ticks since the last reload tick.
    int TickCount() const { return tickCount; }
    /// The tick chain; null before the first Loaded.
    widgets::PeriodicWork *TickLoop() const { return tickLoop; }
    /// The refresh button's background now.
    QColor RefreshButtonColour() const { return buttonColour; }

    // The header bar, in its order, then the two lists.
    platform::DatePicker *StartDatePicker = nullptr;
    platform::DatePicker *EndDatePicker = nullptr;
    platform::Picker *OptionPicker = nullptr;
    QLabel *AutoRefreshLabel = nullptr;
    platform::Switch *AutoRefreshSwitch = nullptr;
    QPushButton *RefreshButton = nullptr;
    QLabel *StatusLabel = nullptr;
    QTableView *ListA = nullptr;
    QTableView *ListB = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void BuildLayout();
    void ConfigureListA();
    void ConfigureListB();
    void OnLoaded();
    void FillOptionPicker();
    QCoro::Task<> LoadListAAsync();
    QCoro::Task<> LoadListBAsync();
    void OnAutoRefreshToggled(bool on);
    void SetButtonColour(const QColor &colour);
    void ShowProblems();

    widgets::ResultTableModel *listAModel = nullptr;
    widgets::ResultTableModel *listBModel = nullptr;
    widgets::PeriodicWork *tickLoop = nullptr;
    int tickCount = 0;
    QColor buttonColour;
    // The colours of list B's rows, by the text that names them, for the table shown.
    mutable QHash<QString, QColor> rowColours;
    int rowColourColumn = -1;
    // Counts the loads of each list, so that one that ends after a newer one drops its rows.
    int listAGeneration = 0;
    int listBGeneration = 0;
    int listALoads = 0;
    int listBLoads = 0;
    // What went wrong last, per request; the header shows what is not empty.
    QString optionsProblem;
    QString tasksProblem;
    QString totalsProblem;
    bool navigationBarPending = true;
};
