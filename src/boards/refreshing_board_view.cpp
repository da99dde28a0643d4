#include "refreshing_board_view.h"

#include "boards_texts.h"

#include "brenlow/back_office_call.h"
#include "brenlow/result_table.h"
#include "home/screen_names.h"
#include "platform/clock.h"
#include "platform/date_picker.h"
#include "platform/handler.h"
#include "platform/picker.h"
#include "platform/preferences.h"
#include "platform/switch.h"
#include "reports/reports_texts.h"
#include "session/color_option.h"
#include "session/session_texts.h"
#include "session/user_context.h"
#include "widgets/fit_to_content.h"
#include "widgets/named_member.h"
#include "widgets/periodic_work.h"
#include "widgets/result_items.h"
#include "widgets/result_table_model.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>

using namespace BoardsTexts;

const QColor RefreshingBoardView::BlinkColour { 205, 92, 92 }; // indian red
const QColor RefreshingBoardView::RestColour { Qt::blue };
const QColor RefreshingBoardView::ReloadColour { Qt::green };

namespace {

const QColor ListBHeaderBackground(240, 240, 240);
constexpr int ListAMinimumWidth = 200;
constexpr int ListAMaximumWidth = 720;

QLabel *HeaderCaption(const QString &text, QMargins margins)
{
    auto *label = new QLabel(text);
    label->setContentsMargins(margins);
    label->setStyleSheet(QStringLiteral("QLabel { color: black; font-weight: bold; }"));
    return label;
}

// The lists' look: white cells on a gray grid, black text in either theme.
void StyleList(QTableView *list)
{
    list->horizontalHeader()->hide();
    list->verticalHeader()->hide();
    list->setSelectionMode(QAbstractItemView::NoSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setWordWrap(false);
    list->setStyleSheet(
        QStringLiteral("QTableView { background: white; color: black; gridline-color: gray; }"));
}

// A column's name as a caption in words: "total_value" reads "Total value".
QString Caption(const QString &name)
{
    QString caption = name;
    caption.replace(u'_', u' ');
    if (!caption.isEmpty()) {
        caption[0] = caption[0].toUpper();
    }
    return caption;
}

// Black or white, whichever stands out more on `background`.
QColor TextOn(const QColor &background)
{
    const auto linear = [](double channel) {
        return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    const double luminance = 0.2126 * linear(background.redF())
        + 0.7152 * linear(background.greenF()) + 0.0722 * linear(background.blueF());
    return luminance > 0.179 ? QColor(Qt::black) : QColor(Qt::white);
}

Qt::Alignment Centred(bool centred)
{
    return centred ? Qt::AlignCenter : (Qt::AlignLeft | Qt::AlignVCenter);
}

} // namespace

RefreshingBoardView::RefreshingBoardView(QWidget *parent)
    : platform::HostedView(parent)
{
    setObjectName(ScreenNames::RefreshingBoard);
    setProperty(platform::BindingContextProperty, ScreenNames::RefreshingBoard);
    BuildLayout();
    connect(this, &platform::ContentView::Loaded, this, [this] { OnLoaded(); });
}

RefreshingBoardView::~RefreshingBoardView() = default;

void RefreshingBoardView::BuildLayout()
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(15);

    // The header bar: the range, the option, the switch and the button on one line.
    auto *header = new QWidget;
    header->setObjectName(QStringLiteral("BoardHeader"));
    header->setAttribute(Qt::WA_StyledBackground);
    header->setStyleSheet(QStringLiteral("#BoardHeader { background: rgba(255, 255, 255, 179); }"));
    auto *bar = new QHBoxLayout(header);
    bar->setContentsMargins(0, 4, 10, 4);
    bar->setSpacing(0);

    const QDate today = platform::Clock::Today();
    BACKDESK_NAMED(StartDatePicker) = new platform::DatePicker(today);
    BACKDESK_NAMED(EndDatePicker) = new platform::DatePicker(today);
    for (platform::DatePicker *date : { StartDatePicker, EndDatePicker }) {
        date->setDisplayFormat(SharedFormats::DatePickerFormat);
        date->setCalendarPopup(true);
        date->setFixedHeight(25);
    }
    BACKDESK_NAMED(OptionPicker) = new platform::Picker;
    OptionPicker->setFixedHeight(28);
    OptionPicker->setMinimumWidth(160);
    BACKDESK_NAMED(AutoRefreshLabel) = HeaderCaption(BoardAutoRefreshCaption, { 20, 0, 0, 0 });
    BACKDESK_NAMED(AutoRefreshSwitch) = new platform::Switch;
    AutoRefreshSwitch->setToggled(true);
    BACKDESK_NAMED(RefreshButton) = new QPushButton(BoardRefreshText);
    RefreshButton->setFixedHeight(25);
    BACKDESK_NAMED(StatusLabel) = new QLabel;
    // The back office's words, shown as they are.
    StatusLabel->setTextFormat(Qt::PlainText);
    StatusLabel->setStyleSheet(QStringLiteral("QLabel { color: #b00020; }"));
    StatusLabel->setContentsMargins(20, 0, 0, 0);
    StatusLabel->setWordWrap(true);

    bar->addWidget(HeaderCaption(BoardDatesCaption, { 20, 0, 10, 0 }));
    bar->addWidget(StartDatePicker);
    bar->addWidget(HeaderCaption(BoardRangeSeparator, { 20, 0, 20, 0 }));
    bar->addWidget(EndDatePicker);
    bar->addWidget(HeaderCaption(BoardOptionCaption, { 20, 0, 10, 0 }));
    bar->addWidget(OptionPicker);
    bar->addWidget(AutoRefreshLabel);
    bar->addSpacing(10);
    bar->addWidget(AutoRefreshSwitch);
    bar->addSpacing(10);
    bar->addWidget(RefreshButton);
    bar->addWidget(StatusLabel, 1);
    column->addWidget(header);

    // The two lists side by side: the tasks as wide as their columns, the totals in the rest.
    auto *lists = new QHBoxLayout;
    lists->setContentsMargins(10, 0, 20, 10);
    lists->setSpacing(20);
    BACKDESK_NAMED(ListA) = new QTableView;
    BACKDESK_NAMED(ListB) = new QTableView;
    ListA->setMinimumHeight(200);
    ListB->setMinimumHeight(200);
    lists->addWidget(ListA, 0);
    lists->addWidget(ListB, 1);
    column->addLayout(lists, 1);

    // The cells' font from its preference (none or 0: the view's own).
    QFont cellFont = font();
    if (const int size = platform::Preferences::Get(BoardFontSizePreference, 0); size > 0) {
        cellFont.setPointSize(size);
    }
    for (QTableView *list : { ListA, ListB }) {
        StyleList(list);
        list->setFont(cellFont);
        list->verticalHeader()->setDefaultSectionSize(QFontMetrics(cellFont).height() + 6);
    }
    ConfigureListA();
    ConfigureListB();
    SetButtonColour(RestColour);

    // Tab follows the header bar from the start date on, then the lists.
    setTabOrder(StartDatePicker, EndDatePicker);
    setTabOrder(EndDatePicker, OptionPicker);
    setTabOrder(OptionPicker, AutoRefreshSwitch);
    setTabOrder(AutoRefreshSwitch, RefreshButton);
    setTabOrder(RefreshButton, ListA);
    setTabOrder(ListA, ListB);

    connect(RefreshButton, &QPushButton::clicked, this, [this] { ReloadLists(); });
    connect(AutoRefreshSwitch, &platform::Switch::Toggled, this,
            [this](bool on) { OnAutoRefreshToggled(on); });
}

void RefreshingBoardView::ConfigureListA()
{
    using Model = widgets::ResultTableModel;
    listAModel = new Model(this);
    listAModel->SetHeaderRow(true);
    ListA->setModel(listAModel);
    Model::Hooks hooks;
    hooks.alignment = [](int, int column) -> QVariant {
        return int(Centred(column == 0 || column == 2));
    };
    hooks.bold = [](int row, int) -> QVariant {
        return row == Model::HeaderRow;
    };
    hooks.background = [](int, int) -> QVariant {
        return QColor(Qt::white);
    };
    hooks.foreground = [](int, int) -> QVariant {
        return QColor(Qt::black);
    };
    hooks.caption = [this](int, int column) -> QVariant {
        return Caption(listAModel->Table().ColumnNames().at(column));
    };
    listAModel->SetHooks(std::move(hooks));
}

void RefreshingBoardView::ConfigureListB()
{
    using Model = widgets::ResultTableModel;
    listBModel = new Model(this);
    listBModel->SetHeaderRow(true);
    ListB->setModel(listBModel);
    ListB->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    Model::Hooks hooks;
    hooks.alignment = [](int row, int column) -> QVariant {
        return int(Centred(row == Model::HeaderRow || column == 2 || column == 3));
    };
    hooks.bold = [](int, int) -> QVariant {
        return true;
    };
    hooks.background = [this](int row, int) -> QVariant {
        if (row == Model::HeaderRow) {
            return ListBHeaderBackground;
        }
        if (rowColourColumn < 0) {
            return QColor(Qt::white);
        }
        const QString text = listBModel->Table().Text(row, rowColourColumn);
        auto known = rowColours.constFind(text);
        if (known == rowColours.cend()) {
            known = rowColours.insert(text, RowColour(text));
        }
        return *known;
    };
    hooks.foreground = [](int, int) -> QVariant {
        return QColor(Qt::black);
    };
    hooks.caption = [this](int, int column) -> QVariant {
        return Caption(listBModel->Table().ColumnNames().at(column));
    };
    listBModel->SetHooks(std::move(hooks));
}

QColor RefreshingBoardView::RowColour(const QString &text)
{
    const QColor colour = ParseColorText(text.trimmed());
    return colour.isValid() ? colour : QColor(Qt::white);
}

const brenlow::ResultTable &RefreshingBoardView::ListATable() const
{
    return listAModel->Table();
}

const brenlow::ResultTable &RefreshingBoardView::ListBTable() const
{
    return listBModel->Table();
}

void RefreshingBoardView::OnLoaded()
{
    // Loaded comes each time the tab is shown again: the picker keeps the user's choice, and the
    // one tick chain goes on as it was.
    if (navigationBarPending) {
        navigationBarPending = false;
        if (platform::ViewHost *host = Host()) {
            host->AddNavigationBar(this, BoardTitle);
        }
        FillOptionPicker();
        tickLoop = new widgets::PeriodicWork(this, TickIntervalMs, [this]() -> QCoro::Task<> {
            Tick();
            co_return;
        });
        if (AutoRefreshSwitch->isToggled()) {
            tickLoop->Start();
        }
        StartDatePicker->setFocus(Qt::OtherFocusReason);
    }
    ReloadLists();
}

void RefreshingBoardView::FillOptionPicker()
{
    const OptionItem first { AllOptionsCode, AllOptionsText };
    OptionPicker->SetItemsSource(QList<OptionItem> { first },
                                 [](const OptionItem &item) { return item.Text; });
    optionsProblem.clear();
    try {
        brenlow::BackOfficeRequest request;
        request.OperationName = OptionListOperation;
        const brenlow::ResultTable options = request.Execute();
        widgets::FillPicker(OptionPicker, first, options, OptionTextColumn, OptionCodeColumn);
    } catch (...) {
        // The fixed first item stays, so the board still shows every form's totals.
        optionsProblem =
            BoardOptionsFailedMessage.arg(platform::FailureText(std::current_exception()));
    }
    OptionPicker->SetSelectedIndex(0);
    ShowProblems();
}

brenlow::BackOfficeRequest RefreshingBoardView::TasksRequest()
{
    brenlow::BackOfficeRequest request;
    request.OperationName = BoardTasksOperation;
    request.Parameters.Add(ItemUserParam,
                           UserContext::Instance().UserTable.Text(0, SessionTexts::UserCodeColumn));
    return request;
}

brenlow::BackOfficeRequest RefreshingBoardView::TotalsRequest() const
{
    const QDate start = StartDatePicker->date();
    const QDate end = EndDatePicker->date();
    if (start > end) {
        throw std::invalid_argument(BoardReversedRangeMessage
                                        .arg(start.toString(SharedFormats::DatePickerFormat),
                                             end.toString(SharedFormats::DatePickerFormat))
                                        .toStdString());
    }
    brenlow::BackOfficeRequest request;
    request.OperationName = ReportsTexts::RangeTotalsOperation;
    request.Parameters
        .Add(ReportsTexts::RangeStartParam, start.toString(ReportsTexts::RangeStartFormat))
        .Add(ReportsTexts::RangeEndParam, end.toString(ReportsTexts::RangeEndFormat));
    if (const auto option = OptionPicker->SelectedAs<OptionItem>()) {
        request.Parameters.Add(ReportsTexts::RangeModeParam, option->Code);
    } else {
        request.Parameters.Add(ReportsTexts::RangeModeParam, qint32(0));
    }
    return request;
}

void RefreshingBoardView::ReloadLists()
{
    platform::Fire(this, &RefreshingBoardView::LoadListAAsync);
    platform::Fire(this, &RefreshingBoardView::LoadListBAsync);
}

QCoro::Task<> RefreshingBoardView::LoadListAAsync()
{
    QPointer self(this);
    const int generation = ++listAGeneration;
    QString problem;
    std::optional<brenlow::ResultTable> table;
    try {
        // The user's code is read here; the worker gets the request and nothing else.
        table = co_await brenlow::ExecuteAsync(TasksRequest());
    } catch (...) {
        problem = BoardTasksFailedMessage.arg(platform::FailureText(std::current_exception()));
    }
    if (!self) {
        co_return;
    }
    ++listALoads;
    if (generation != listAGeneration) {
        co_return;
    }
    tasksProblem = problem;
    ShowProblems();
    if (!table) {
        co_return;
    }
    FillListAItems(std::move(*table));
}

void RefreshingBoardView::FillListAItems(brenlow::ResultTable table)
{
    listAModel->SetTable(std::move(table));
    ListA->resizeColumnsToContents();
    ListA->setFixedWidth(
        std::clamp(widgets::WidthForColumns(ListA), ListAMinimumWidth, ListAMaximumWidth));
}

QCoro::Task<> RefreshingBoardView::LoadListBAsync()
{
    QPointer self(this);
    const int generation = ++listBGeneration;
    QString problem;
    std::optional<brenlow::ResultTable> table;
    // The filters as they are now, read on this thread before the request leaves it.
    std::optional<brenlow::BackOfficeRequest> request;
    try {
        request = TotalsRequest();
    } catch (const std::invalid_argument &error) {
        problem = QString::fromStdString(error.what());
    }
    if (request) {
        try {
            table = co_await brenlow::ExecuteAsync(std::move(*request));
        } catch (...) {
            problem = BoardTotalsFailedMessage.arg(platform::FailureText(std::current_exception()));
        }
    }
    if (!self) {
        co_return;
    }
    ++listBLoads;
    if (generation != listBGeneration) {
        co_return;
    }
    totalsProblem = problem;
    ShowProblems();
    if (!table) {
        co_return;
    }
    FillListBItems(std::move(*table));
}

void RefreshingBoardView::FillListBItems(brenlow::ResultTable table)
{
    rowColours.clear();
    rowColourColumn = table.ColumnIndex(RowColourColumn);
    listBModel->SetTable(std::move(table));
    // The first columns show; the colour column and any later one do not.
    for (int index = 0; index < listBModel->columnCount(); ++index) {
        ListB->setColumnHidden(index, index >= TotalsShownColumns);
    }
}

void RefreshingBoardView::ShowProblems()
{
    QStringList problems;
    for (const QString *problem : { &optionsProblem, &tasksProblem, &totalsProblem }) {
        if (!problem->isEmpty()) {
            problems.append(*problem);
        }
    }
    StatusLabel->setText(problems.join(u'\n'));
}

void RefreshingBoardView::Tick()
{
    if (tickCount >= ReloadTick) {
        SetButtonColour(ReloadColour);
        tickCount = 0;
        ReloadLists();
    } else {
        SetButtonColour(buttonColour == BlinkColour ? RestColour : BlinkColour);
    }
    // Counted after the tick, so the first reload comes a full sixteen seconds after the start.
    ++tickCount;
}

void RefreshingBoardView::OnAutoRefreshToggled(bool on)
{
    if (!tickLoop) {
        return;
    }
    if (on) {
        tickLoop->Start();
    } else {
        tickLoop->Stop();
        SetButtonColour(RestColour);
    }
}

void RefreshingBoardView::SetButtonColour(const QColor &colour)
{
    buttonColour = colour;
    RefreshButton->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: %2; border-radius: 4px; "
                       "padding: 5px 10px; } QPushButton:focus { border: 2px solid black; }")
            .arg(colour.name(), TextOn(colour).name()));
}

void RefreshingBoardView::keyPressEvent(QKeyEvent *event)
{
    // Return anywhere in the header reloads, as the button does.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && event->modifiers() == Qt::NoModifier) {
        ReloadLists();
        event->accept();
        return;
    }
    platform::HostedView::keyPressEvent(event);
}
