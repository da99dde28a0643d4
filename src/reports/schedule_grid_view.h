#pragma once

#include "brenlow/result_table.h"
#include "platform/hosted_view.h"
#include "widgets/tap_window.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QPointer>
#include <QString>

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QModelIndex;
class QPushButton;
class QTableView;

namespace brenlow {
class BackOfficeRequest;
}

namespace platform {
class Picker;
class PopupHostPage;
} // namespace platform

namespace widgets {
class ResultTableModel;
}

/// A user's plan for one date beside a list of sides, with a list of sources below that two
/// filters and a check box choose. Tapping a row selects it; a second tap on a source row
/// within 600 ms opens a panel with a start and an end time, whose button adds a plan row made
/// of that source, the selected side and the two times, unless the plan holds that source or
/// that side already. Save sends every plan row; the row command confirms the selected plan row
/// and reloads the plan.
///
/// The plan's rows live in PlanTable: the checks and the save read it, never the rows drawn.
class ScheduleGridView : public platform::HostedView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ScheduleGridView)

public:
    explicit ScheduleGridView(QWidget *parent = nullptr);
    ~ScheduleGridView() override;

    /// The window in which a second tap on a source row opens the edit panel.
    static constexpr int SecondTapWindowMs = 600;
    /// How long after the start the default end time lies.
    static constexpr int DefaultHours = 10;

    /// The plan as loaded, plus the rows the panel added (newest first); no header row.
    const brenlow::ResultTable &PlanTable() const;
    /// Whether the panel added plan rows that Save has not sent yet.
    bool HasUnsavedEdits() const override { return rowsNotSaved; }
    const brenlow::ResultTable &SideTable() const;
    const brenlow::ResultTable &SourceTable() const;
    /// The selected row of each list (a row of its table), or -1.
    int SelectedPlanRow() const { return selectedPlanRow; }
    int SelectedSideRow() const { return selectedSideRow; }
    int SelectedSourceRow() const { return selectedSourceRow; }

    /// The default times of the panel at `now`: the time itself, and DefaultHours later, but
    /// never past the end of the day.
    static QString DefaultStartTime(const QTime &now);
    static QString DefaultEndTime(const QTime &now);
    /// Whether `text` is a time of day in the plan's format.
    static bool IsTime(const QString &text);

    /// The request that saves plan row `row` of PlanTable with the time stamp `stamp`.
    brenlow::BackOfficeRequest SaveRequest(int row, const QString &stamp) const;

    /// Opens the edit panel for the selected source row.
    QCoro::Task<> OpenEditPanel();

    QDateEdit *PlanDatePicker = nullptr;
    QPushButton *SaveButton = nullptr;
    QPushButton *RowCommandButton = nullptr;
    QTableView *PlanList = nullptr;
    QTableView *SideList = nullptr;
    platform::Picker *FirstFilterPicker = nullptr;
    QCheckBox *FilterCheckBox = nullptr;
    platform::Picker *SecondFilterPicker = nullptr;
    QPushButton *SourceButton = nullptr;
    QTableView *SourceList = nullptr;
    // The edit panel's controls while it is open.
    QPointer<platform::PopupHostPage> EditPanel;
    QPointer<QLineEdit> StartEntry;
    QPointer<QLineEdit> EndEntry;
    QPointer<QPushButton> AddButton;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildLayout();
    QCoro::Task<> OnLoaded();
    QCoro::Task<> LoadPlanList();
    QCoro::Task<> LoadSideList();
    QCoro::Task<> LoadFirstPicker();
    QCoro::Task<> LoadSecondPicker();
    QCoro::Task<> LoadSourceList();
    QCoro::Task<> OnSaveClicked();
    QCoro::Task<> OnRowCommandClicked();
    QCoro::Task<> OnSourceCellTapped(int modelRow);
    QCoro::Task<> AddPlanRow();
    QCoro::Task<> Alert(const QString &message);
    void OnPlanCellTapped(int modelRow);
    void OnSideCellTapped(int modelRow);
    void CheckTime(QLineEdit *entry);
    brenlow::BackOfficeRequest SourcesRequest(const QString &kind) const;
    QString FirstFilterValue() const;
    QString UserCode() const;
    QString PlanDate() const;
    void ConfigureHooks(widgets::ResultTableModel *model, const int *selected);
    QTableView *NewList(widgets::ResultTableModel *model);

    widgets::ResultTableModel *planModel = nullptr;
    widgets::ResultTableModel *sideModel = nullptr;
    widgets::ResultTableModel *sourceModel = nullptr;
    widgets::TapWindow sourceTaps { SecondTapWindowMs };
    int selectedPlanRow = -1;
    int selectedSideRow = -1;
    int selectedSourceRow = -1;
    // The date whose plan the list shows; leaving the date picker reloads only for another one.
    QDate shownDate;
    // Counts the plan's loads, so that only the last one's answer is shown.
    int planLoads = 0;
    bool firstLoad = true;
    // Rows added since the plan was loaded or saved.
    bool rowsNotSaved = false;
};
