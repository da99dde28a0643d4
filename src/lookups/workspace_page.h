#pragma once

#include "brenlow/result_table.h"
#include "platform/page.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QMap>
#include <QPixmap>
#include <QPoint>
#include <QPointer>

#include <optional>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QTableView;
class QWidget;
class WorkspaceListModel;

namespace platform {
class Window;
}

namespace widgets {
class PeriodicWork;
class ResultTableModel;
} // namespace widgets

namespace lookups {
/// How many records the user's record list gives at most (Workspace/RecordListLimit).
int UserRecordListLimit();
} // namespace lookups

/// The signed-in user's self-refreshing board of records, in a window of its own: a side list
/// of appointments and a main list of records, coloured by the record and blinking by four
/// rules. A clock ticks every second and the lists reload on every sixteenth tick (or at the
/// tick after Refresh); the record list holds the newest records up to the deployment's bound. A
/// second tap on a record opens it in the record form; a second tap on a header cell hides or
/// resizes that column; the context menu acts on the row under the pointer.
///
/// The clock and the blinking run once however often Loaded comes, and stop when the window
/// closes. A reload runs apart from the clock, which goes on ticking, and never twice at once.
class WorkspacePage : public platform::Page
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WorkspacePage)

public:
    explicit WorkspacePage(QWidget *parent = nullptr);
    ~WorkspacePage() override;

    static constexpr int ClockIntervalMs = 1000;
    static constexpr int ReloadTick = 16;
    static constexpr int AfterReloadMs = 600;
    static constexpr int BlinkIntervalMs = 750;
    static constexpr int SecondTapMs = 400;
    static constexpr int OpenDelayMs = 900;
    static constexpr int OpenDisabledMs = 5000;

    /// The week of the year of `date`: weeks start on Monday and the first week is the first
    /// with four days in the year; days of late December stay in their year (week 53 where the
    /// ISO rule says 1), and early January days before the first week belong to the last week
    /// of the year before.
    static int WeekNumber(const QDate &date);

    /// The clock counter: 1 to 15 between reloads, 16 while a reload is due or runs.
    int ClockCounter() const { return clockCounter; }
    /// How many clock ticks have run.
    int ClockTicks() const { return clockTicks; }
    /// Whether a load of the lists is under way.
    bool IsLoading() const { return loading; }
    /// The clock tick at which the last reload started (0 before the first).
    int LastReloadTick() const { return lastReloadTick; }
    /// How many loads of the lists have finished (with or without success).
    int LoadsFinished() const { return loadsFinished; }
    /// How many blinking passes have run.
    int BlinkPasses() const { return blinkPasses; }
    /// The column widths the user chose (0 hides a column), by column of the main list.
    const QMap<int, double> &ColumnWidths() const { return columnWidths; }
    /// The main list's row the context menu acts on: the one the pointer was over last (the
    /// header row included), or -1.
    int HoveredRow() const { return hoveredRow; }
    WorkspaceListModel *MainModel() const { return mainModel; }
    widgets::ResultTableModel *SideModel() const { return sideModel; }
    widgets::PeriodicWork *ClockLoop() const { return clockLoop; }
    widgets::PeriodicWork *BlinkLoop() const { return blinkLoop; }

    /// Fills the main list from `mainTable` and the side list from `sideTable`, as a load does.
    void FillLists(brenlow::ResultTable mainTable, const brenlow::ResultTable &sideTable);

    void OnRefreshClicked();
    /// Shows the hovered row as selected (when it is a record).
    void SelectHoveredRow();
    QCoro::Task<> OnMainCellTapped(int modelRow, int column);
    QCoro::Task<> OnSideCellTapped();
    QCoro::Task<> OpenSelectionForm();
    QCoro::Task<> CopyRecordText();
    QCoro::Task<> OpenLookupTable();
    /// Opens the record of the main list's `modelRow` in the record form, as a second tap does.
    QCoro::Task<> OpenRecordAsync(int modelRow);

    // Named controls (their objectNames are the same).
    QWidget *Toolbar = nullptr;
    QPushButton *RefreshButton = nullptr;
    QLabel *ClockLabel = nullptr;
    QLabel *StatusLabel = nullptr;
    QTableView *SideList = nullptr;
    QTableView *MainList = nullptr;
    QAction *SelectionFormItem = nullptr;
    QAction *CopyTextItem = nullptr;
    QAction *LongTextItem = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void InitializeComponent();
    void OnLoaded();
    void OnWindowDestroying();
    void OnClockTick();
    QCoro::Task<> ReloadAsync();
    QCoro::Task<> FirstLoadAsync();
    // Loads both lists; the failure's text, or an empty text when they were filled.
    QCoro::Task<QString> LoadListsAsync();
    void FillMainList(brenlow::ResultTable table);
    void FillSideList(const brenlow::ResultTable &table);
    void ApplyColumnWidths();
    void EnableAgain();
    void FitSideList();
    void RecolourRows();
    void OnPointerMoved(const QPoint &position);
    void OnPointerLeft();
    void SelectRow(int modelRow);
    QCoro::Task<> AskColumnWidthAsync(int column);
    // The record row of the hovered data row, after selecting it; none when no row was hovered
    // (said in an alert) or the header row was.
    QCoro::Task<std::optional<int>> HoveredRecordAsync();
    QString RecordText(int modelRow, const QString &column) const;
    void ShowMenu(const QPoint &globalPosition);

    bool openFlag = true;
    int clockCounter = 0;
    int clockTicks = 0;
    bool loading = false;
    int loadsFinished = 0;
    // Whether the columns have been sized to the records and the window widened to them, which
    // the first fill with records does once.
    bool columnsSized = false;
    bool windowFitted = false;
    int lastReloadTick = 0;
    // Says that the record list is cut at the deployment's bound; empty when it is whole.
    QString cutMessage;
    int blinkPasses = 0;
    int hoveredRow = -1;
    // The pointer over the main list's viewport, so that a reload finds the row under it again.
    QPoint pointerPosition { -1, -1 };
    bool pointerInside = false;
    int mainTapCounter = 0;
    int mainTapGeneration = 0;
    int sideTapCounter = 0;
    bool opening = false;
    QMap<int, double> columnWidths;
    QPixmap backgroundImage;
    QPointer<platform::Window> watchedWindow;
    WorkspaceListModel *mainModel = nullptr;
    widgets::ResultTableModel *sideModel = nullptr;
    widgets::PeriodicWork *clockLoop = nullptr;
    widgets::PeriodicWork *blinkLoop = nullptr;
    QMenu *contextMenu = nullptr;
};
