#include "workspace_page.h"

#include "lookup_table_page.h"
#include "lookups_texts.h"
#include "record_opener.h"
#include "record_text_action.h"
#include "selection_form_page.h"
#include "workspace_list_model.h"

#include "brenlow/back_office_call.h"
#include "brenlow/back_office_request.h"
#include "home/screen_names.h"
#include "platform/clock.h"
#include "platform/delay.h"
#include "platform/deployment.h"
#include "platform/handler.h"
#include "platform/preferences.h"
#include "platform/window.h"
#include "session/color_option.h"
#include "session/session_texts.h"
#include "session/user_context.h"
#include "widgets/fit_to_content.h"
#include "widgets/named_member.h"
#include "widgets/periodic_work.h"
#include "widgets/result_table_model.h"
#include "widgets/shared_formats.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>

#include <exception>

namespace T = LookupsTexts;

namespace {

const QColor ClockRed { 205, 92, 92 }; // indian red
const QColor SideGreen { Qt::green };

brenlow::BackOfficeRequest UserRequest(const QString &operation, const QString &userCode)
{
    brenlow::BackOfficeRequest request;
    request.OperationName = operation;
    request.Parameters.Add(T::UserRecordListUserParam, userCode);
    return request;
}

} // namespace

int lookups::UserRecordListLimit()
{
    return platform::Deployment::Instance().Integer(T::UserRecordListLimitSetting,
                                                    T::UserRecordListDefaultLimit, 1,
                                                    T::UserRecordListMostLimit);
}

namespace {

void StyleList(QTableView *list)
{
    list->horizontalHeader()->hide();
    list->verticalHeader()->hide();
    // Fixed rows take their height from the default section size, which InitializeComponent sets
    // from the font.
    list->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The view paints no selection of its own, as the main list's model supplies those colours.
    // The current index still moves with the arrow keys, and the selection handling depends on
    // that.
    list->setSelectionMode(QAbstractItemView::NoSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setWordWrap(false);
    list->setTextElideMode(Qt::ElideNone);
    list->setStyleSheet(
        QStringLiteral("QTableView { background-color: grey; gridline-color: grey; }"));
}

} // namespace

int WorkspacePage::WeekNumber(const QDate &date)
{
    // Days from the Monday of the week that holds the first of January.
    const int offset = QDate(date.year(), 1, 1).dayOfWeek() - 1;
    // With the first of January on a Friday the offset is 4. That day gives (0 + 4) / 7 + 1 = 1,
    // lowered to 0 below, while the Monday three days later gives (3 + 4) / 7 + 1 = 2, lowered to
    // 1.
    int week = (date.dayOfYear() - 1 + offset) / 7 + 1;
    // That week is the first only when it has four days in the year (it starts on a Thursday at
    // the latest).
    if (offset > 3) {
        --week;
    }
    if (week == 0) {
        // Week 0 belongs to the previous year, so its last day is asked instead. That day is at
        // least number 365 and cannot give 0 again, so the call goes only one level deep.
        return WeekNumber(QDate(date.year() - 1, 12, 31));
    }
    return week;
}

WorkspacePage::WorkspacePage(QWidget *parent)
    : Page(parent)
{
    InitializeComponent();
    connect(this, &platform::Page::Loaded, this,
            [this] { platform::RunReported(this, [this] { OnLoaded(); }); });
}

WorkspacePage::~WorkspacePage() = default;

void WorkspacePage::InitializeComponent()
{
    setObjectName(ScreenNames::Workspace);
    SetTitle(T::WorkspaceTitle);
    backgroundImage = QPixmap(T::WorkspaceBackgroundImage);

    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);

    // The toolbar: the refresh button, the clock and what a failed reload says.
    BACKDESK_NAMED(Toolbar) = new QWidget;
    auto *bar = new QHBoxLayout(Toolbar);
    bar->setContentsMargins(20, 4, 2, 0);
    BACKDESK_NAMED(RefreshButton) = new QPushButton(T::WorkspaceRefreshText);
    connect(RefreshButton, &QPushButton::clicked, this, &WorkspacePage::OnRefreshClicked);
    bar->addWidget(RefreshButton);
    BACKDESK_NAMED(ClockLabel) = new QLabel;
    ClockLabel->setContentsMargins(8, 0, 0, 0);
    // Measured on a sample time so that the label does not change its width, and move its
    // neighbour, as the digits change.
    ClockLabel->setMinimumWidth(
        ClockLabel->fontMetrics().horizontalAdvance(QStringLiteral("00:00:00")) + 12);
    bar->addWidget(ClockLabel);
    BACKDESK_NAMED(StatusLabel) = new QLabel;
    StatusLabel->setTextFormat(Qt::PlainText);
    StatusLabel->setStyleSheet(QStringLiteral("color: darkred;"));
    bar->addWidget(StatusLabel, 1);
    stack->addWidget(Toolbar);

    // The two lists: the side list as wide as its content, the main list the rest.
    auto *lists = new QHBoxLayout;
    lists->setContentsMargins(0, 15, 0, 0);
    lists->setSpacing(0);
    BACKDESK_NAMED(SideList) = new QTableView;
    StyleList(SideList);
    sideModel = new widgets::ResultTableModel(this);
    sideModel->SetHooks({ .background = [](int, int) { return QVariant(SideGreen); },
                          .foreground =
                              [](int, int) {
                                  return QVariant(QColor(Qt::black));
                              } });
    SideList->setModel(sideModel);
    SideList->setFocusPolicy(Qt::NoFocus);
    SideList->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    // Mouse events of an item view go to its viewport, so a filter on the view alone would miss
    // them.
    SideList->viewport()->installEventFilter(this);
    lists->addSpacing(5);
    lists->addWidget(SideList);
    lists->addSpacing(5);

    BACKDESK_NAMED(MainList) = new QTableView;
    StyleList(MainList);
    mainModel = new WorkspaceListModel(this);
    // The model has to be set before the connection below: setModel gives the view a new selection
    // model, and a connection to the earlier one would be lost.
    MainList->setModel(mainModel);
    // The arrows move the selection as taps do.
    connect(MainList->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { SelectRow(current.row()); });
    // Without tracking, move events come only while a button is held, and a plain hover would go
    // unnoticed.
    MainList->setMouseTracking(true);
    MainList->viewport()->installEventFilter(this);
    // The second filter is on the list itself, which receives the key and focus events.
    MainList->installEventFilter(this);
    lists->addWidget(MainList, 1);
    lists->addSpacing(5);
    // The lists were created without a parent; adding their layout to the page's layout makes them
    // children of the page.
    stack->addLayout(lists, 1);

    // The font of the cells from its preference (none or 0: the default size).
    int fontSize = platform::Preferences::Get(T::WorkspaceFontSizePreference, 0);
    if (fontSize <= 0) {
        fontSize = T::WorkspaceDefaultFontSize;
    }
    QFont cellFont = MainList->font();
    cellFont.setPointSize(fontSize);
    // The view and the model both get the font: the model answers the font role for its cells,
    // while the view's own font serves whatever does not ask the model.
    MainList->setFont(cellFont);
    mainModel->SetFont(cellFont);
    MainList->verticalHeader()->setDefaultSectionSize(QFontMetrics(cellFont).height() + 8);
    SideList->verticalHeader()->setDefaultSectionSize(SideList->fontMetrics().height() + 8);

    // The context menu, on the row the pointer was over last.
    contextMenu = new QMenu(this);
    // Takes the member by reference to fill it in. The handler is copied into the connection,
    // because this helper's arguments are gone by the time the action is triggered.
    const auto addMenuItem = [this](QAction *&member, const char *name, const QString &text,
                                    QCoro::Task<> (WorkspacePage::*handler)()) {
        member = contextMenu->addAction(text);
        member->setObjectName(QLatin1StringView(name));
        connect(member, &QAction::triggered, this,
                [this, handler] { platform::Fire(this, handler); });
    };
    addMenuItem(SelectionFormItem, "SelectionFormItem", T::OpenSelectionFormText,
                &WorkspacePage::OpenSelectionForm);
    addMenuItem(CopyTextItem, "CopyTextItem", T::CopyRecordValueText,
                &WorkspacePage::CopyRecordText);
    addMenuItem(LongTextItem, "LongTextItem", T::OpenLookupTableText,
                &WorkspacePage::OpenLookupTable);
    // Shift+F10 opens the menu as the menu key does.
    auto *menuShortcut = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), this);
    connect(menuShortcut, &QShortcut::activated, this, [this] {
        // Built with the keyboard as its reason and handed straight to the handler, so both ways
        // of opening the menu run the same code.
        QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(), QCursor::pos());
        contextMenuEvent(&event);
    });

    setFocusProxy(MainList);
    MainList->setFocus(Qt::OtherFocusReason);
}

void WorkspacePage::OnLoaded()
{
    // A background colour the user chose replaces the image; an unreadable one is ignored.
    const QString colorText =
        platform::Preferences::Get(SessionTexts::BackgroundColorPreference, QString());
    if (!colorText.isEmpty()) {
        if (const std::optional<ColorOption> option = ColorOption::FromJson(colorText)) {
            backgroundImage = QPixmap();
            SetBackgroundColor(option->Color);
        }
    }

    // One clock and one blinking loop, however often Loaded comes; the first load unless one
    // runs.
    if (!clockLoop) {
        clockLoop = new widgets::PeriodicWork(this, ClockIntervalMs, [this]() -> QCoro::Task<> {
            OnClockTick();
            co_return;
        });
        blinkLoop = new widgets::PeriodicWork(this, BlinkIntervalMs, [this]() -> QCoro::Task<> {
            RecolourRows();
            co_return;
        });
    }
    if (!loading) {
        platform::Fire(this, &WorkspacePage::FirstLoadAsync);
    }
    if (openFlag) {
        clockLoop->Start();
        blinkLoop->Start();
    }

    if (platform::Window *window = GetWindow()) {
        window->SetTitle(T::WorkspaceWindowTitle
                         + QString::number(WeekNumber(platform::Clock::Today())));
        if (watchedWindow != window) {
            watchedWindow = window;
            connect(window, &platform::Window::Destroying, this,
                    &WorkspacePage::OnWindowDestroying);
        }
    }
    MainList->setFocus(Qt::OtherFocusReason);
}

void WorkspacePage::OnWindowDestroying()
{
    openFlag = false;
    // Both loops are created together, so checking one is enough. The window may go before the
    // first Loaded has created them.
    if (clockLoop) {
        clockLoop->Stop();
        blinkLoop->Stop();
    }
}

void WorkspacePage::OnRefreshClicked()
{
    // The click starts no load itself. The next tick raises the counter to ReloadTick and the one
    // after it starts the reload. If the first load is still running then, the counter stays put
    // and later ticks try again.
    clockCounter = ReloadTick - 1;
}

void WorkspacePage::OnClockTick()
{
    if (!openFlag) {
        return;
    }
    ++clockTicks;
    // The tick that brings the count to the reload tick is the one that reloads, so a reload
    // comes every ReloadTick ticks, not one later.
    if (clockCounter < ReloadTick) {
        ++clockCounter;
    }
    if (clockCounter >= ReloadTick) {
        // Due: the reload runs apart, so the clock goes on; a tick during it starts nothing.
        ClockLabel->setStyleSheet(QStringLiteral("color: %1;").arg(ClockRed.name()));
        if (!loading) {
            platform::Fire(this, &WorkspacePage::ReloadAsync);
        }
    } else {
        const bool red = clockCounter >= 13;
        ClockLabel->setStyleSheet(
            QStringLiteral("color: %1;").arg(red ? ClockRed.name() : QStringLiteral("black")));
    }
    ClockLabel->setText(platform::Clock::TimeOfDay().toString(SharedFormats::ClockFormat));
}

QCoro::Task<> WorkspacePage::FirstLoadAsync()
{
    QPointer<WorkspacePage> self = this;
    const QString failure = co_await LoadListsAsync();
    if (!self) {
        co_return;
    }
    StatusLabel->setText(failure.isEmpty() ? cutMessage
                                           : T::WorkspaceReloadFailedMessage.arg(failure));
}

QCoro::Task<> WorkspacePage::ReloadAsync()
{
    QPointer<WorkspacePage> self = this;
    const bool hadFocus = MainList->hasFocus();
    lastReloadTick = clockTicks;
    setEnabled(false);
    const QString failure = co_await LoadListsAsync();
    if (!self) {
        co_return;
    }
    // The reload is still under way for the pause after it, so a tick meanwhile starts none.
    loading = true;
    if (failure.isEmpty()) {
        StatusLabel->setText(cutMessage);
        co_await platform::Delay(AfterReloadMs);
        if (!self) {
            co_return;
        }
        clockCounter = 0;
    } else {
        // The lists stay as they were and the counter at the reload tick: the next tick tries
        // again.
        StatusLabel->setText(T::WorkspaceReloadFailedMessage.arg(failure));
    }
    loading = false;
    EnableAgain();
    if (hadFocus) {
        MainList->setFocus(Qt::OtherFocusReason);
    }
}

QCoro::Task<QString> WorkspacePage::LoadListsAsync()
{
    QPointer<WorkspacePage> self = this;
    loading = true;
    QString failure;
    try {
        // The user's code is read here, on the window's thread; the requests run on a worker
        // thread with its own connection.
        const QString userCode =
            UserContext::Instance().UserTable.Text(0, SessionTexts::UserCodeColumn);
        brenlow::BackOfficeRequest mainRequest = UserRequest(T::UserRecordListOperation, userCode);
        const int limit = lookups::UserRecordListLimit();
        mainRequest.Parameters.Add(T::UserRecordListLimitParam, qint32(limit));
        brenlow::ResultTable mainTable = co_await brenlow::ExecuteAsync(mainRequest);
        if (!self) {
            co_return QString();
        }
        brenlow::BackOfficeRequest sideRequest =
            UserRequest(T::WorkspaceSideListOperation, userCode);
        sideRequest.Parameters.Add(T::WorkspaceSideDayParam,
                                   platform::Clock::Today().toString(SharedFormats::DayFormat));
        const brenlow::ResultTable sideTable = co_await brenlow::ExecuteAsync(sideRequest);
        if (!self) {
            co_return QString();
        }
        // The list says when it is cut at the bound, rather than seem to be the whole.
        cutMessage = mainTable.RowCount() >= limit ? T::RecordListCutMessage.arg(limit) : QString();
        FillLists(std::move(mainTable), sideTable);
    } catch (...) {
        failure = platform::FailureText(std::current_exception());
    }
    if (self) {
        loading = false;
        ++loadsFinished;
    }
    co_return failure;
}

void WorkspacePage::EnableAgain()
{
    // A page pushed over this one keeps it disabled until it is popped; the window enables it
    // then.
    if (Navigation().ModalStack().isEmpty()) {
        setEnabled(true);
    }
}

void WorkspacePage::FillLists(brenlow::ResultTable mainTable, const brenlow::ResultTable &sideTable)
{
    FillMainList(std::move(mainTable));
    FillSideList(sideTable);
    // The first records widen the window, as far as the screen allows, so that every column
    // shows without scrolling sideways; the side list has its width by now.
    if (!windowFitted && mainModel->rowCount() > 0) {
        windowFitted = true;
        platform::Window *window = GetWindow();
        if (window && window->Page() == this && layout()) {
            layout()->activate();
            const int missing = widgets::WidthForColumns(MainList) - MainList->width();
            if (missing > 0) {
                window->Resize(window->width() + missing, window->height());
            }
        }
    }
}

void WorkspacePage::FillMainList(brenlow::ResultTable table)
{
    mainModel->SetTable(std::move(table));
    // Every column as wide as its caption and its records, so none is cut; a reload with longer
    // texts widens a column and never narrows one. The widths the user chose win over both.
    QHeaderView *header = MainList->horizontalHeader();
    for (int column = 0; column < mainModel->columnCount(); ++column) {
        MainList->setColumnHidden(column, false);
        header->setSectionResizeMode(column, QHeaderView::Interactive);
    }
    if (!columnsSized && mainModel->rowCount() > 0) {
        columnsSized = true;
        MainList->resizeColumnsToContents();
    } else {
        widgets::WidenColumnsToContents(MainList);
    }
    ApplyColumnWidths();
    // The rows are new: the one under the pointer is found again, never taken from before.
    hoveredRow =
        pointerInside || pointerPosition.x() >= 0 ? MainList->indexAt(pointerPosition).row() : -1;
    if (pointerInside) {
        mainModel->SetHoveredRow(hoveredRow);
    }
}

void WorkspacePage::FillSideList(const brenlow::ResultTable &table)
{
    // The time column shows its time; a text that is no date and time stays as it is.
    const int timeColumn = table.ColumnIndex(T::WorkspaceSideTimeColumn);
    QList<QStringList> rows;
    rows.reserve(table.RowCount());
    for (int row = 0; row < table.RowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < table.ColumnCount(); ++column) {
            QString text = table.Text(row, column);
            if (column == timeColumn) {
                QDateTime at = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
                // The plain format with a space is tried first, then the ISO form.
                if (!at.isValid()) {
                    at = QDateTime::fromString(text, Qt::ISODate);
                }
                if (at.isValid()) {
                    text = at.toString(SharedFormats::ShortTimeFormat);
                }
            }
            cells.append(text);
        }
        rows.append(cells);
    }
    // The model gets a rebuilt table with the same column names, because the shortened times exist
    // only in these copied rows.
    sideModel->SetTable(brenlow::ResultTable::FromText(table.ColumnNames(), rows));
    FitSideList();
}

void WorkspacePage::FitSideList()
{
    // Content widths come first, as the loop reads them back. The first two columns have minimums
    // of 45 and 85: contents of 30 and 100 give 45 and 100, and with a frame of 1 on each side the
    // list becomes 147 wide.
    SideList->resizeColumnsToContents();
    const QList<int> fixed { 45, 85 };
    int width = 2 * SideList->frameWidth();
    for (int column = 0; column < sideModel->columnCount(); ++column) {
        if (column < fixed.size()) {
            SideList->setColumnWidth(column,
                                     std::max(fixed.at(column), SideList->columnWidth(column)));
        }
        width += SideList->columnWidth(column);
    }
    // Room for the scroll bar only when the rows need it.
    const int rowsHeight = SideList->verticalHeader()->length();
    // A viewport without height has not been laid out yet, and comparing against it would reserve
    // room for a bar in every case.
    if (rowsHeight > SideList->viewport()->height() && SideList->viewport()->height() > 0) {
        width += SideList->verticalScrollBar()->sizeHint().width();
    }
    SideList->setFixedWidth(width);
}

void WorkspacePage::ApplyColumnWidths()
{
    QHeaderView *header = MainList->horizontalHeader();
    for (auto it = columnWidths.constBegin(); it != columnWidths.constEnd(); ++it) {
        // Entries for columns the model does not have are passed over, not removed.
        if (it.key() < 0 || it.key() >= mainModel->columnCount()) {
            continue;
        }
        // A width of zero or less stands for a hidden column.
        if (it.value() <= 0) {
            MainList->setColumnHidden(it.key(), true);
        } else {
            MainList->setColumnHidden(it.key(), false);
            // A stretched section gets its size from the header, so the mode has to change before
            // the width can hold.
            header->setSectionResizeMode(it.key(), QHeaderView::Interactive);
            MainList->setColumnWidth(it.key(), int(it.value()));
        }
    }
}

void WorkspacePage::RecolourRows()
{
    // A tick that still arrives after the window has gone changes nothing.
    if (!openFlag) {
        return;
    }
    ++blinkPasses;
    mainModel->BlinkPass();
}

void WorkspacePage::paintEvent(QPaintEvent *event)
{
    // A valid background colour wins over the image, and without an image there is nothing to draw
    // here; both cases go to the base class.
    if (BackgroundColor().isValid() || backgroundImage.isNull()) {
        Page::paintEvent(event);
        return;
    }
    QPainter painter(this);
    // The image is scaled to the whole page, without keeping its proportions.
    painter.drawPixmap(rect(), backgroundImage);
}
