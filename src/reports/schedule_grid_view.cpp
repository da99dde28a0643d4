/*
 * Shows the plan rows of one date with a list of sides and a list of sources, lets the user build
 * a new plan row from a tapped side, a tapped source and two typed times, and sends the rows to
 * the back office. The first load runs as a chain: plan, sides, group picker, kind picker; the
 * source list waits for its button. Added rows live only in the plan model until they are saved,
 * and a plan reload replaces them. The selected-row indexes, -1 for none, also drive the row
 * colours.
 */
#include "schedule_grid_view.h"

#include "reports_texts.h"

#include "brenlow/back_office_call.h"
#include "brenlow/back_office_error.h"
#include "brenlow/back_office_request.h"
#include "home/screen_names.h"
#include "platform/clock.h"
#include "platform/flow_layout.h"
#include "platform/handler.h"
#include "platform/picker.h"
#include "platform/popup_card_view.h"
#include "platform/popup_host_page.h"
#include "platform/rounded_border.h"
#include "platform/unsaved_work.h"
#include "record_form/catalog_items.h"
#include "session/session_texts.h"
#include "session/user_context.h"
#include "widgets/back_office_alert.h"
#include "widgets/blink.h"
#include "widgets/dense_style.h"
#include "widgets/named_member.h"
#include "widgets/result_table_model.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTableView>
#include <QVBoxLayout>

#include <optional>

using namespace ReportsTexts;

namespace {

const QColor ViewBackground(238, 238, 238);
const QColor PanelBackground(220, 220, 220);
const QColor CardBackground(240, 240, 240);
const QColor SelectedBackground(0, 0, 255);
// A failed time check flashes the entry red 30 times, 100 ms apart.
constexpr widgets::BlinkPattern TimeBlink { 30, 100 };

// Plain text keeps markup characters in a caption as written. The label has no parent yet; the
// layout it is added to gives it one, and with that an owner.
QLabel *Caption(const QString &text)
{
    auto *label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// A control of a wrapping line and the gap before it.
struct Spaced
{
    QWidget *control;
    int gapBefore = 0;
};

// A line of controls that wraps as the view narrows, each control keeping its gap before it on
// every line.
QWidget *FlowLine(std::initializer_list<Spaced> items)
{
    auto *line = new QWidget;
    auto *flow = new platform::FlowLayout(line, 0, 15);
    flow->setContentsMargins(15, 15, 15, 15);
    flow->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    for (const Spaced &item : items) {
        if (item.gapBefore <= 0) {
            flow->addWidget(item.control);
            continue;
        }
        // The gap is the left margin of a holder around the control, so both wrap to the next line
        // together. PlanDatePicker with a gap of 10 becomes a holder with 10 pixels free on its
        // left.
        auto *holder = new QWidget;
        auto *row = new QHBoxLayout(holder);
        row->setContentsMargins(item.gapBefore, 0, 0, 0);
        row->addWidget(item.control);
        flow->addWidget(holder);
    }
    return line;
}

// The text copy of a result: the same columns, every cell as text.
brenlow::ResultTable TextCopy(const brenlow::ResultTable &result)
{
    // AddPlanRow builds its rows from strings, so turning loaded cells into text lets both kinds
    // of row sit in one table and compare alike. A result without rows still keeps its column
    // names, which AddPlanRow needs to lay out a first row.
    brenlow::ResultTable copy(result.ColumnNames());
    for (int row = 0; row < result.RowCount(); ++row) {
        QVariantList values;
        for (int column = 0; column < result.ColumnCount(); ++column) {
            values.append(result.Text(row, column));
        }
        copy.AppendRow(values);
    }
    return copy;
}

// A row out of range, such as the -1 of an empty selection, or a column name the result lacks
// gives an empty string, so callers can pass a selection index unchecked.
QString Cell(const brenlow::ResultTable &table, int row, const QString &column)
{
    return row >= 0 && row < table.RowCount() && table.HasColumn(column) ? table.Text(row, column)
                                                                         : QString();
}

// The same lookup by position, for results read in a fixed column order. Only the upper end of the
// column is tested, so it must be zero or more.
QString Cell(const brenlow::ResultTable &table, int row, int column)
{
    return row >= 0 && row < table.RowCount() && column < table.ColumnCount()
        ? table.Text(row, column)
        : QString();
}

} // namespace

ScheduleGridView::ScheduleGridView(QWidget *parent)
    : platform::HostedView(parent)
{
    setObjectName(ScreenNames::ScheduleGrid);
    setProperty(platform::BindingContextProperty, ScreenNames::ScheduleGrid);
    BuildLayout();
    // Nothing is requested while the view is being built: OnLoaded looks up the host, and the
    // loads look up the page to show their alerts on.
    connect(this, &platform::ContentView::Loaded, this,
            [this] { platform::Fire(this, &ScheduleGridView::OnLoaded); });
}

ScheduleGridView::~ScheduleGridView() = default;

// The header is a row of the model, so a row number reported by a view must go through the model's
// TableRow before it indexes a table. Qt's own selection is off because the hooks colour the
// selected row; the current index still moves with the arrows, and eventFilter, installed here,
// acts on it.
QTableView *ScheduleGridView::NewList(widgets::ResultTableModel *model)
{
    auto *list = new QTableView;
    model->SetHeaderRow(true);
    list->setModel(model);
    list->horizontalHeader()->hide();
    list->verticalHeader()->hide();
    list->setSelectionMode(QAbstractItemView::NoSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setWordWrap(false);
    list->setStyleSheet(
        QStringLiteral("QTableView { background: white; color: black; gridline-color: grey; }"));
    list->installEventFilter(this);
    return list;
}

// Grid rows from the top: headings, date line, plan and sides, group line, kind line, sources.
// Models must exist before the lists that show them, and widgets before the signals and tab order
// that join them.
void ScheduleGridView::BuildLayout()
{
    widgets::UseDenseStyle(this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    outer->addWidget(scroll);
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("ScheduleContent"));
    content->setAutoFillBackground(true);
    QPalette palette = content->palette();
    palette.setColor(QPalette::Window, ViewBackground);
    content->setPalette(palette);
    scroll->setWidget(content);
    auto *grid = new QGridLayout(content);
    grid->setContentsMargins(0, 0, 0, 0);

    // The headings of the two lists.
    auto *headings = new platform::RoundedBorder;
    auto *headingRow = new QWidget;
    auto *headingLine = new QHBoxLayout(headingRow);
    headingLine->setContentsMargins(15, 10, 15, 10);
    headingLine->addWidget(Caption(PlanHeading), 1);
    headingLine->addWidget(Caption(SidesHeading), 1);
    headings->SetContent(headingRow);
    grid->addWidget(headings, 0, 0, 1, 2);

    // The date and the two buttons.
    BACKDESK_NAMED(PlanDatePicker) = new QDateEdit(platform::Clock::Today());
    PlanDatePicker->setDisplayFormat(ScheduleDateFormat);
    PlanDatePicker->setCalendarPopup(true);
    BACKDESK_NAMED(SaveButton) = new QPushButton(ScheduleSaveText);
    BACKDESK_NAMED(RowCommandButton) = new QPushButton(ScheduleRowCommandText);
    grid->addWidget(FlowLine({ { Caption(PlanDateCaption) },
                               { PlanDatePicker, 10 },
                               { SaveButton, 15 },
                               { RowCommandButton, 15 },
                               { Caption(ScheduleHint), 15 } }),
                    1, 0, 1, 2);

    planModel = new widgets::ResultTableModel(this);
    sideModel = new widgets::ResultTableModel(this);
    sourceModel = new widgets::ResultTableModel(this);
    BACKDESK_NAMED(PlanList) = NewList(planModel);
    BACKDESK_NAMED(SideList) = NewList(sideModel);
    SideList->setMaximumHeight(450);
    SideList->setMaximumWidth(300);
    grid->addWidget(PlanList, 2, 0);
    grid->setContentsMargins(15, 0, 50, 0);
    grid->addWidget(SideList, 2, 1, Qt::AlignTop);

    BACKDESK_NAMED(FirstFilterPicker) = new platform::Picker;
    FirstFilterPicker->setMinimumWidth(160);
    BACKDESK_NAMED(FilterCheckBox) = new QCheckBox(AvailableCaption);
    grid->addWidget(
        FlowLine({ { Caption(GroupCaption) }, { FirstFilterPicker, 10 }, { FilterCheckBox, 15 } }),
        3, 0, 1, 2);

    BACKDESK_NAMED(SecondFilterPicker) = new platform::Picker;
    SecondFilterPicker->setMinimumWidth(160);
    BACKDESK_NAMED(SourceButton) = new QPushButton(SourcesButtonText);
    grid->addWidget(
        FlowLine({ { Caption(KindCaption) }, { SecondFilterPicker, 10 }, { SourceButton, 15 } }), 4,
        0, 1, 2);

    BACKDESK_NAMED(SourceList) = NewList(sourceModel);
    SourceList->setMaximumHeight(250);
    grid->addWidget(SourceList, 5, 0, 1, 2);
    grid->setRowStretch(2, 1);
    grid->setRowStretch(5, 1);

    // Each model gets the address of its own selection member, not a copy of the value, so a later
    // tap changes the colours without new hooks.
    ConfigureHooks(planModel, &selectedPlanRow);
    ConfigureHooks(sideModel, &selectedSideRow);
    ConfigureHooks(sourceModel, &selectedSourceRow);

    connect(SaveButton, &QPushButton::clicked, this,
            [this] { platform::Fire(this, &ScheduleGridView::OnSaveClicked); });
    connect(RowCommandButton, &QPushButton::clicked, this,
            [this] { platform::Fire(this, &ScheduleGridView::OnRowCommandClicked); });
    connect(SourceButton, &QPushButton::clicked, this,
            [this] { platform::Fire(this, &ScheduleGridView::LoadSourceList); });
    // The box changes what the sources request asks for, so the kind picker is filled again. The
    // source list stays as it was until its button is pressed.
    connect(FilterCheckBox, &QCheckBox::toggled, this,
            [this] { platform::Fire(this, &ScheduleGridView::LoadSecondPicker); });
    // A date picked in the calendar changes the date without finishing an edit: the plan follows
    // every change, so the rows on screen are always the date's that the picker shows.
    connect(PlanDatePicker, &QDateEdit::dateChanged, this, [this](const QDate &date) {
        if (date != shownDate) {
            platform::Fire(this, &ScheduleGridView::LoadPlanList);
        }
    });
    connect(PlanList, &QTableView::clicked, this,
            [this](const QModelIndex &index) { OnPlanCellTapped(index.row()); });
    connect(SideList, &QTableView::clicked, this,
            [this](const QModelIndex &index) { OnSideCellTapped(index.row()); });
    // A quick second click arrives as a double click, with no second clicked signal; either
    // way it is the second tap.
    for (auto signal : { &QTableView::clicked, &QTableView::doubleClicked }) {
        connect(SourceList, signal, this, [this](const QModelIndex &index) {
            platform::Fire(this, &ScheduleGridView::OnSourceCellTapped, index.row());
        });
    }

    // Qt chains the tab order only between widgets of one window, so this runs after every widget
    // has been placed in the grid.
    setTabOrder(PlanDatePicker, SaveButton);
    setTabOrder(SaveButton, RowCommandButton);
    setTabOrder(RowCommandButton, PlanList);
    setTabOrder(PlanList, SideList);
    setTabOrder(SideList, FirstFilterPicker);
    setTabOrder(FirstFilterPicker, FilterCheckBox);
    setTabOrder(FilterCheckBox, SecondFilterPicker);
    setTabOrder(SecondFilterPicker, SourceButton);
    setTabOrder(SourceButton, SourceList);
}

// The hooks read the selection through the pointer whenever a cell is painted, so the integer must
// outlive them. Changing it repaints nothing by itself, which is why the tap handlers update the
// viewport.
void ScheduleGridView::ConfigureHooks(widgets::ResultTableModel *model, const int *selected)
{
    using Model = widgets::ResultTableModel;
    Model::Hooks hooks;
    // The header is black with white bold text; the selected row blue with white text, so it
    // stays readable; every other row white with black text.
    hooks.background = [selected](int row, int) -> QVariant {
        if (row == Model::HeaderRow) {
            return QColor(Qt::black);
        }
        return row == *selected ? SelectedBackground : QColor(Qt::white);
    };
    hooks.foreground = [selected](int row, int) -> QVariant {
        return row == Model::HeaderRow || row == *selected ? QColor(Qt::white) : QColor(Qt::black);
    };
    hooks.bold = [](int row, int) -> QVariant {
        return row == Model::HeaderRow;
    };
    model->SetHooks(std::move(hooks));
}

// The reference is to the model's own table, so it must not be used after the next SetTable, nor
// kept across an await, during which a load may replace the rows. OnSaveClicked awaits and
// therefore works on a copy.
const brenlow::ResultTable &ScheduleGridView::PlanTable() const
{
    return planModel->Table();
}

const brenlow::ResultTable &ScheduleGridView::SideTable() const
{
    return sideModel->Table();
}

const brenlow::ResultTable &ScheduleGridView::SourceTable() const
{
    return sourceModel->Table();
}

// Empty when there is no user row; the requests are then still sent, with an empty user code.
QString ScheduleGridView::UserCode() const
{
    const brenlow::ResultTable &user = UserContext::Instance().UserTable;
    return user.IsEmpty() ? QString() : user.Text(0, SessionTexts::UserCodeColumn);
}

QString ScheduleGridView::PlanDate() const
{
    // The date the plan's rows were loaded for, which Save and Confirm send with them.
    return (shownDate.isValid() ? shownDate : PlanDatePicker->date()).toString(ScheduleDateFormat);
}

// No choice and a choice with an empty code both give ScheduleNoGroup. The picker has no change
// handler; its value is read when a request is built, so a new choice counts from the next request
// on.
QString ScheduleGridView::FirstFilterValue() const
{
    const auto group = FirstFilterPicker->SelectedAs<OptionItem>();
    return group && !group->Code.isEmpty() ? group->Code : ScheduleNoGroup;
}

QString ScheduleGridView::DefaultStartTime(const QTime &now)
{
    return now.toString(ScheduleTimeFormat);
}

QString ScheduleGridView::DefaultEndTime(const QTime &now)
{
    // Ten hours on, but a start late in the day ends at its midnight, not early the same day.
    const int seconds = now.msecsSinceStartOfDay() / 1000 + DefaultHours * 3600;
    const QTime end = seconds >= 24 * 3600 ? QTime(23, 59, 59) : QTime(0, 0).addSecs(seconds);
    return end.toString(ScheduleTimeFormat);
}

// The text must be exactly as long as the format and also parse, so the format has to be one whose
// output has a fixed width. With a format such as HH:mm:ss, 08:30:15 passes, 8:30:15 fails on
// length and 25:00:00 fails to parse.
bool ScheduleGridView::IsTime(const QString &text)
{
    return text.size() == ScheduleTimeFormat.size()
        && QTime::fromString(text, ScheduleTimeFormat).isValid();
}

// Without a page the message is dropped and the caller simply goes on. No member is touched after
// the await, so no check for a deleted view is needed here; callers that go on to use members must
// make their own.
QCoro::Task<> ScheduleGridView::Alert(const QString &message)
{
    if (platform::Page *page = GetPage()) {
        co_await page->DisplayAlert(ScheduleAlertTitle, message, ScheduleDismiss);
    }
}

QCoro::Task<> ScheduleGridView::OnLoaded()
{
    if (!firstLoad) {
        co_return;
    }
    // Cleared before the first await, so a Loaded signal that arrives during the loads, or when
    // the view is shown again, does not load a second time and replace rows added by hand.
    firstLoad = false;
    // The view can be deleted while a coroutine waits. The QPointer turns null then, and it must
    // be tested after an await before any member is used; the same pattern runs through the other
    // coroutines.
    QPointer self(this);
    if (platform::ViewHost *host = Host()) {
        host->AddNavigationBar(this, ScheduleTitle);
    }
    PlanDatePicker->setFocus();
    co_await LoadPlanList();
    if (!self) {
        co_return;
    }
    co_await LoadFirstPicker();
}

QCoro::Task<> ScheduleGridView::LoadPlanList()
{
    QPointer self(this);
    // Kept in a local because the picker may change while the answer is awaited, and shownDate
    // must name the date that was asked for.
    const QDate date = PlanDatePicker->date();
    // Each load takes the next number. If loads 1 and 2 overlap, planLoads is already 2 when load
    // 1 answers, so its rows are dropped and only load 2 goes on to the sides.
    const int load = ++planLoads;
    brenlow::BackOfficeRequest request;
    request.OperationName = SchedulePlanOperation;
    // The plan is asked for with group 0 whatever the group picker holds; the picker's group goes
    // into the sources and save requests.
    request.Parameters.Add(ScheduleGroupParam, qint32(0))
        .Add(ScheduleUserParam, UserCode())
        .Add(ScheduleDateParam, date.toString(ScheduleDateFormat));
    const auto plan = co_await widgets::ExecuteOrAlert(GetPage(), request);
    // The plan of a date the picker has left since is not shown: the load of the new date is
    // on its way.
    if (!self || load != planLoads) {
        co_return;
    }
    // A failed request leaves the old rows, their date and their selection in place together, so
    // they still match each other.
    if (plan) {
        // A reload forgets the old selection, so a later row command cannot send a row that
        // is gone.
        selectedPlanRow = -1;
        shownDate = date;
        planModel->SetTable(TextCopy(*plan));
        rowsNotSaved = false;
        PlanList->resizeColumnsToContents();
    }
    // The sides are loaded again even when the plan failed. A successful answer clears the
    // selected side, so a side must then be tapped again before a source row can be used.
    co_await LoadSideList();
}

QCoro::Task<> ScheduleGridView::LoadSideList()
{
    QPointer self(this);
    brenlow::BackOfficeRequest request;
    request.OperationName = ScheduleSidesOperation;
    const auto sides = co_await widgets::ExecuteOrAlert(GetPage(), request);
    if (!self || !sides) {
        co_return;
    }
    selectedSideRow = -1;
    sideModel->SetTable(TextCopy(*sides));
    SideList->resizeColumnsToContents();
}

QCoro::Task<> ScheduleGridView::LoadFirstPicker()
{
    QPointer self(this);
    brenlow::BackOfficeRequest request;
    request.OperationName = ScheduleGroupsOperation;
    const auto groups = co_await widgets::ExecuteOrAlert(GetPage(), request);
    if (!self) {
        co_return;
    }
    // Without an answer the picker keeps what it had. The kind picker is filled either way, with
    // ScheduleNoGroup in the request if no group is chosen.
    if (groups) {
        QList<OptionItem> items;
        for (int row = 0; row < groups->RowCount(); ++row) {
            items.append({ groups->Text(row, ScheduleGroupCodeColumn),
                           groups->Text(row, ScheduleGroupNameColumn) });
        }
        FirstFilterPicker->SetItemsSource(items, [](const OptionItem &item) { return item.Text; });
    }
    co_await LoadSecondPicker();
}

// One operation serves two uses: LoadSecondPicker sends an empty kind to fill the kind picker, and
// LoadSourceList sends the picked kind to fill the list. Both therefore see the same group and the
// same check box.
brenlow::BackOfficeRequest ScheduleGridView::SourcesRequest(const QString &kind) const
{
    brenlow::BackOfficeRequest request;
    request.OperationName = ScheduleSourcesOperation;
    request.Parameters.Add(ScheduleGroupParam, FirstFilterValue())
        .Add(ScheduleKindParam, kind)
        .Add(ScheduleUserParam, UserCode())
        .Add(ScheduleAvailableParam, qint32(FilterCheckBox->isChecked() ? 1 : -1))
        .Add(ScheduleDetailParam, qint32(1));
    return request;
}

QCoro::Task<> ScheduleGridView::LoadSecondPicker()
{
    QPointer self(this);
    const brenlow::BackOfficeRequest request = SourcesRequest(QString());
    const auto sources = co_await widgets::ExecuteOrAlert(GetPage(), request);
    if (!self || !sources) {
        co_return;
    }
    QList<OptionItem> items;
    for (int row = 0; row < sources->RowCount(); ++row) {
        // The name is what the picker shows; the kind code is what LoadSourceList sends when the
        // item is picked.
        items.append({ sources->Text(row, ScheduleKindColumn),
                       sources->Text(row, ScheduleSourceNameColumn) });
    }
    SecondFilterPicker->SetItemsSource(items, [](const OptionItem &item) { return item.Text; });
}

QCoro::Task<> ScheduleGridView::LoadSourceList()
{
    QPointer self(this);
    const auto kind = SecondFilterPicker->SelectedAs<OptionItem>();
    // With nothing picked the kind is empty, which makes this the same request that fills the kind
    // picker.
    const QString kindCode = kind ? kind->Code : QString();
    const brenlow::BackOfficeRequest request = SourcesRequest(kindCode);
    const auto sources = co_await widgets::ExecuteOrAlert(GetPage(), request);
    if (!self || !sources) {
        co_return;
    }
    selectedSourceRow = -1;
    // A tap made before the reload must not pair with one made after it, because the same row
    // number may now be another source.
    sourceTaps.Reset();
    sourceModel->SetTable(TextCopy(*sources));
    SourceList->resizeColumnsToContents();
}

void ScheduleGridView::OnPlanCellTapped(int modelRow)
{
    // A tap on the header clears the selection and selects nothing.
    const int row = planModel->TableRow(modelRow);
    selectedPlanRow = row >= 0 && row < PlanTable().RowCount() ? row : -1;
    PlanList->viewport()->update();
}

// A row outside the table, the header included, leaves -1, and OnSourceCellTapped then refuses to
// go on until a side is chosen.
void ScheduleGridView::OnSideCellTapped(int modelRow)
{
    const int row = sideModel->TableRow(modelRow);
    selectedSideRow = row >= 0 && row < SideTable().RowCount() ? row : -1;
    SideList->viewport()->update();
}

QCoro::Task<> ScheduleGridView::OnSourceCellTapped(int modelRow)
{
    const int row = sourceModel->TableRow(modelRow);
    if (row < 0 || row >= SourceTable().RowCount()) {
        co_return;
    }
    // Checked before the tap is counted, so a tap refused here does not serve as the first of a
    // pair.
    if (selectedSideRow < 0) {
        co_await Alert(NoSideMessage);
        co_return;
    }
    selectedSourceRow = row;
    SourceList->viewport()->update();
    // The second tap on the same row within the window opens the panel for that row.
    if (sourceTaps.Tap(row)) {
        co_await OpenEditPanel();
    }
}

QCoro::Task<> ScheduleGridView::OpenEditPanel()
{
    platform::Page *page = GetPage();
    // EditPanel is set before the push is awaited, so another tap while the panel is still opening
    // ends here instead of stacking a second panel.
    if (!page || EditPanel || selectedSourceRow < 0) {
        co_return;
    }
    auto *host = new platform::PopupHostPage;
    host->SetBackgroundColor(QColor(0, 0, 0, 128));
    auto *card = new platform::PopupCardView;
    card->OwnerView = this;
    card->HostPage = host;

    auto *panel = new QWidget;
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, PanelBackground);
    panel->setPalette(palette);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 5, 5, 0);
    auto *add = new QPushButton(AddPlanRowText);
    add->setObjectName(QStringLiteral("AddButton"));
    add->setStyleSheet(QStringLiteral(
        "QPushButton { color: rgb(255, 0, 0); font-weight: bold; background: white; }"));
    column->addWidget(add, 0, Qt::AlignRight | Qt::AlignTop);

    // Both defaults come from one reading of the clock, so the end is counted from exactly the
    // start that is shown.
    const QTime now = platform::Clock::TimeOfDay();
    auto *start = new QLineEdit(DefaultStartTime(now));
    start->setObjectName(QStringLiteral("StartEntry"));
    auto *end = new QLineEdit(DefaultEndTime(now));
    end->setObjectName(QStringLiteral("EndEntry"));
    auto *times = new QWidget;
    auto *flow = new platform::FlowLayout(times, 0, 15);
    flow->setContentsMargins(15, 5, 15, 5);
    for (QWidget *item :
         { static_cast<QWidget *>(Caption(StartCaption)), static_cast<QWidget *>(start),
           static_cast<QWidget *>(Caption(EndCaption)), static_cast<QWidget *>(end) }) {
        flow->addWidget(item);
    }
    for (QLineEdit *entry : { start, end }) {
        entry->setStyleSheet(QStringLiteral("QLineEdit { background: white; }"));
        entry->setMaxLength(ScheduleTimeFormat.size());
        // Checked when the entry is left, so a half-typed time is never overwritten.
        connect(entry, &QLineEdit::editingFinished, this, [this, entry] { CheckTime(entry); });
        connect(entry, &QLineEdit::returnPressed, this,
                [this] { platform::Fire(this, &ScheduleGridView::AddPlanRow); });
    }
    column->addWidget(times, 1, Qt::AlignVCenter);
    connect(add, &QPushButton::clicked, this,
            [this] { platform::Fire(this, &ScheduleGridView::AddPlanRow); });

    card->CardBorder->SetContent(panel);
    card->CardBorder->SetBackgroundColor(CardBackground);
    host->AddCard(card);
    // AddPlanRow reads these members and does nothing without them, so they are set before the
    // panel can appear and take input.
    EditPanel = host;
    StartEntry = start;
    EndEntry = end;
    AddButton = add;
    QPointer self(this);
    co_await page->Navigation().PushModalAsync(host);
    if (!self) {
        co_return;
    }
    // The panel may have been closed during the push, so the entry is tested again. Selecting the
    // text lets typing replace the default time.
    if (StartEntry) {
        StartEntry->setFocus();
        StartEntry->selectAll();
    }
}

void ScheduleGridView::CheckTime(QLineEdit *entry)
{
    // Runs when an entry is left, and from AddPlanRow for the entry that held it up. A valid time
    // ends the flashing of an earlier failure.
    if (IsTime(entry->text())) {
        widgets::StopBlink(entry);
        return;
    }
    // One flash loop per entry: a new failure restarts it instead of adding another.
    widgets::Blink(entry, TimeBlink, [entry](bool lit) {
        entry->setStyleSheet(lit ? QStringLiteral("QLineEdit { background: red; }")
                                 : QStringLiteral("QLineEdit { background: white; }"));
    });
}

QCoro::Task<> ScheduleGridView::AddPlanRow()
{
    if (!EditPanel || !StartEntry || !EndEntry) {
        co_return;
    }
    const QString startText = StartEntry->text();
    const QString endText = EndEntry->text();
    // A time that is no time keeps the panel open with what was typed.
    QLineEdit *badEntry = !IsTime(startText) ? StartEntry.data()
        : !IsTime(endText)                   ? EndEntry.data()
                                             : nullptr;
    if (badEntry) {
        const QString caption = badEntry == StartEntry ? StartCaption : EndCaption;
        // Both values go in through one arg call, which fills the places in a single pass. With
        // two chained calls, a typed %1 or %2 could be taken for a place to fill.
        const QString message = BadTimeMessage.arg(caption.toLower(), badEntry->text());
        CheckTime(badEntry);
        badEntry->setFocus();
        co_await Alert(message);
        co_return;
    }
    const QPointer<platform::PopupHostPage> panel = EditPanel;
    const brenlow::ResultTable &sources = SourceTable();
    // Source cells are read by position: the code in column 0, the detail at
    // ScheduleSourceDetailIndex. The side's value comes from column 1 of its list.
    const QString sourceCode = Cell(sources, selectedSourceRow, 0);
    const QString detail = Cell(sources, selectedSourceRow, ScheduleSourceDetailIndex);
    const QString side = Cell(SideTable(), selectedSideRow, 1);

    // The checks read the plan's rows, added ones included.
    const brenlow::ResultTable &plan = PlanTable();
    bool sourceTaken = false;
    bool sideTaken = false;
    for (int row = 0; row < plan.RowCount(); ++row) {
        // A source and a side may each appear once in the plan. If the plan holds S1 with A and S2
        // with B, adding S1 with B sets both flags, adds nothing and later shows both alerts.
        sourceTaken = sourceTaken || Cell(plan, row, PlanIdColumn) == sourceCode;
        sideTaken = sideTaken || Cell(plan, row, PlanSideColumn) == side;
    }
    if (plan.ColumnCount() > 0 && !sourceTaken && !sideTaken) {
        brenlow::ResultTable updated(plan.ColumnNames());
        QVariantList added;
        // The new row follows the plan's own column names, so it lines up whatever their order. A
        // column that matches none of the five names gets an empty cell.
        for (const QString &name : plan.ColumnNames()) {
            if (name == PlanIdColumn) {
                added.append(sourceCode);
            } else if (name == PlanDetailColumn) {
                added.append(detail);
            } else if (name == PlanSideColumn) {
                added.append(side);
            } else if (name == PlanStartColumn) {
                added.append(startText);
            } else if (name == PlanEndColumn) {
                added.append(endText);
            } else {
                added.append(QString());
            }
        }
        updated.AppendRow(added);
        for (int row = 0; row < plan.RowCount(); ++row) {
            QVariantList values;
            for (int column = 0; column < plan.ColumnCount(); ++column) {
                values.append(plan.Text(row, column));
            }
            updated.AppendRow(values);
        }
        // The new row goes on top and moves the others down by one, so old row 2 is now row 3 and
        // a kept index would point at the wrong row.
        selectedPlanRow = -1;
        planModel->SetTable(std::move(updated));
        PlanList->resizeColumnsToContents();
        rowsNotSaved = true;
    }
    // The panel closes whether the row was added or refused; only a bad time, handled above, keeps
    // it open. The alerts for duplicates follow the close.
    if (panel) {
        panel->CloseAsync();
    }
    QPointer self(this);
    if (sourceTaken) {
        co_await Alert(DuplicateSourceMessage);
        if (!self) {
            co_return;
        }
    }
    if (sideTaken) {
        co_await Alert(DuplicateSideMessage);
    }
}

// Cells are read by position here, while AddPlanRow fills them by name, so the plan's result must
// keep the id in column 0, the side in 2, the start in 3 and the end in 4.
brenlow::BackOfficeRequest ScheduleGridView::SaveRequest(int row, const QString &stamp) const
{
    const brenlow::ResultTable &plan = PlanTable();
    brenlow::BackOfficeRequest request;
    request.OperationName = SchedulePlanSaveOperation;
    request.Parameters.Add(ScheduleGroupParam, FirstFilterValue())
        .Add(ScheduleDateParam, PlanDate())
        .Add(PlanStartParam, Cell(plan, row, 3))
        .Add(PlanEndParam, Cell(plan, row, 4))
        .Add(PlanIdParam, Cell(plan, row, 0))
        .Add(PlanSideParam, Cell(plan, row, 2))
        .Add(ScheduleUserParam, UserCode())
        .Add(ScheduleSavedAtParam, stamp);
    return request;
}

QCoro::Task<> ScheduleGridView::OnSaveClicked()
{
    // A copy, because the rows are still needed for messages after the awaits, when the model may
    // already hold other rows.
    const brenlow::ResultTable plan = PlanTable();
    if (plan.RowCount() == 0) {
        co_await Alert(NothingToSaveMessage);
        co_return;
    }
    // Every row's times are checked first, so a bad one saves nothing.
    QString badRow;
    for (int row = 0; row < plan.RowCount() && badRow.isEmpty(); ++row) {
        if (!IsTime(Cell(plan, row, 3))) {
            badRow = BadPlanRowMessage.arg(Cell(plan, row, 0), StartCaption.toLower(),
                                           Cell(plan, row, 3));
        } else if (!IsTime(Cell(plan, row, 4))) {
            badRow =
                BadPlanRowMessage.arg(Cell(plan, row, 0), EndCaption.toLower(), Cell(plan, row, 4));
        }
    }
    if (!badRow.isEmpty()) {
        co_await Alert(badRow);
        co_return;
    }
    QPointer self(this);
    // One stamp is taken for the whole save, so every row of it carries the same time.
    const QString stamp = platform::Clock::Now().toString(ScheduleStampFormat);
    // All requests are built before the first is sent, so a change of group or a reload during the
    // sending cannot mix into them.
    QList<brenlow::BackOfficeRequest> requests;
    for (int row = 0; row < plan.RowCount(); ++row) {
        requests.append(SaveRequest(row, stamp));
    }
    // Stays disabled while rows are being sent, so a second click cannot start an overlapping
    // save.
    SaveButton->setEnabled(false);
    // A close waits until the last row has been sent, not for the alert that follows.
    std::optional<platform::WriteInProgress> writing(std::in_place, this);
    int saved = 0;
    QString failure;
    for (const brenlow::BackOfficeRequest &request : std::as_const(requests)) {
        try {
            const brenlow::ResultTable result = co_await brenlow::ExecuteAsync(request);
            // An answer without rows, or with ZeroText in its first cell, counts as a refusal. The
            // first failure stops the loop, and the rows after it are not sent.
            if (result.IsEmpty() || result.Text(0, 0) == ZeroText) {
                failure = RowNotSavedMessage.arg(Cell(plan, saved, 0));
                break;
            }
        } catch (const brenlow::BackOfficeError &error) {
            failure = error.Text();
            break;
        }
        // The loop ends if the view is gone. What ran before this line, the failure handling
        // included, uses only locals and the copied plan.
        if (!self) {
            co_return;
        }
        // Counts the rows accepted so far, so it is also the index of the row being sent. If the
        // third of five rows fails, saved is 2 and Cell(plan, 2, 0) names that third row.
        ++saved;
    }
    if (!self) {
        co_return;
    }
    writing.reset();
    SaveButton->setEnabled(true);
    if (failure.isEmpty()) {
        rowsNotSaved = false;
        co_await Alert(SavedMessage.arg(saved));
    } else {
        // The two numbers go in first because they cannot contain place markers. The id and the
        // failure text might, so they go in together in one pass. After a failure, the next Save
        // sends every row again from the first.
        co_await Alert(
            SaveFailedMessage.arg(saved).arg(plan.RowCount()).arg(Cell(plan, saved, 0), failure));
    }
}

QCoro::Task<> ScheduleGridView::OnRowCommandClicked()
{
    if (selectedPlanRow < 0 || selectedPlanRow >= PlanTable().RowCount()) {
        co_await Alert(NoPlanRowMessage);
        co_return;
    }
    QPointer self(this);
    // Copied before the await, because the selection may have moved on by the time a failure
    // message has to name the row.
    const QString id = Cell(PlanTable(), selectedPlanRow, 0);
    brenlow::BackOfficeRequest request;
    request.OperationName = ScheduleRowCommandOperation;
    std::optional<platform::WriteInProgress> writing(std::in_place, this);
    request.Parameters.Add(ScheduleDateParam, PlanDate())
        .Add(PlanIdParam, id)
        .Add(ScheduleCommandUserParam, UserCode());
    const auto done = co_await widgets::ExecuteOrAlert(GetPage(), request);
    if (!self || !done) {
        co_return;
    }
    // Ended before the alert, as in OnSaveClicked, so a close waits for the request but not for
    // the user to dismiss a message.
    writing.reset();
    if (done->IsEmpty() || done->Text(0, 0) == ZeroText) {
        co_await Alert(RowCommandFailedMessage.arg(id));
        if (!self) {
            co_return;
        }
    }
    // The plan is loaded again after a refusal too, so the list shows what the back office now
    // holds.
    co_await LoadPlanList();
}

bool ScheduleGridView::eventFilter(QObject *watched, QEvent *event)
{
    // From the keyboard: the arrows move through a list and Return selects the current row
    // (in the source list, Return opens the panel for it).
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            auto *list = qobject_cast<QTableView *>(watched);
            // Without a current row the key is not handled here and goes on to the base class.
            if (list && list->currentIndex().isValid()) {
                const int modelRow = list->currentIndex().row();
                if (list == PlanList) {
                    OnPlanCellTapped(modelRow);
                } else if (list == SideList) {
                    OnSideCellTapped(modelRow);
                } else if (list == SourceList) {
                    const int row = sourceModel->TableRow(modelRow);
                    // One Return does what takes two taps with the mouse, so the tap counter is
                    // bypassed. If no side is chosen, the other branch calls OnSourceCellTapped,
                    // which shows the message; on the header row it does nothing.
                    if (row >= 0 && row < SourceTable().RowCount() && selectedSideRow >= 0) {
                        selectedSourceRow = row;
                        SourceList->viewport()->update();
                        platform::Fire(this, &ScheduleGridView::OpenEditPanel);
                    } else {
                        platform::Fire(this, &ScheduleGridView::OnSourceCellTapped, modelRow);
                    }
                }
                // Reports the key as handled, so the list itself does not act on it as well.
                return true;
            }
        }
    }
    return platform::HostedView::eventFilter(watched, event);
}
