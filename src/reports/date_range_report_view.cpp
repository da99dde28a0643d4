/*
 * Shows a report screen: a panel of filters over a grid of result rows. The first load fills the
 * two pickers from the back office, and each search turns the filters into one request whose
 * answer replaces the grid's table. A generation number lets only the latest search touch the grid
 * and the busy state. Mouse and key events reach the view through an event filter, which
 * translates grid rows into table rows, highlights the row and opens its record. Coroutines hold a
 * QPointer to the view and test it after a wait before they use members again.
 */
#include "date_range_report_view.h"

#include "reports_texts.h"

#include "brenlow/back_office_request.h"
#include "brenlow/result_table.h"
#include "home/screen_names.h"
#include "platform/activity_indicator.h"
#include "platform/clock.h"
#include "platform/date_picker.h"
#include "platform/delay.h"
#include "platform/entry.h"
#include "platform/flow_layout.h"
#include "platform/handler.h"
#include "platform/picker.h"
#include "platform/rounded_border.h"
#include "platform/switch.h"
#include "widgets/back_office_alert.h"
#include "widgets/dense_style.h"
#include "widgets/form_rows.h"
#include "widgets/named_member.h"
#include "widgets/result_items.h"
#include "widgets/result_table_model.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <stdexcept>

using namespace ReportsTexts;

namespace {

constexpr int IndicatorStepMs = 255;
// The time between highlighting a row and opening its record; OpenRecordAsync waits it out.
constexpr int OpenPauseMs = 900;
const QColor HeaderBackground(70, 70, 70);
const QColor HighlightBackground(Qt::blue);
const QColor HoverBackground(135, 206, 235); // sky blue
// The colours the busy indicator goes through while a search runs.
const QList<QColor> IndicatorColours { Qt::red, Qt::green, Qt::blue, Qt::yellow };

QLabel *PanelCaption(const QString &text, int left = 20)
{
    QLabel *label = widgets::Caption(text);
    label->setContentsMargins(left, 0, 0, 0);
    label->setStyleSheet(QStringLiteral("QLabel { font-weight: bold; color: black; }"));
    return label;
}

// A caption and its control, kept together on one line of the flowing panel.
QWidget *Pair(QLabel *caption, QWidget *control)
{
    auto *pair = new QWidget;
    QHBoxLayout *row = widgets::Row(pair, 10);
    widgets::Add(row, { caption, control });
    return pair;
}

QString Name(QLatin1StringView name)
{
    return QString(name);
}

// The first `count` rows of `table`.
brenlow::ResultTable FirstRows(const brenlow::ResultTable &table, int count)
{
    // A table that is short enough is returned whole. Otherwise a new table with the same columns
    // takes the leading rows: with a count of 2 and five rows, rows 0 and 1 are copied.
    if (table.RowCount() <= count) {
        return table;
    }
    brenlow::ResultTable first(table.ColumnNames());
    for (int row = 0; row < count; ++row) {
        QVariantList values;
        values.reserve(table.ColumnCount());
        for (int column = 0; column < table.ColumnCount(); ++column) {
            // Copies the QVariant and not its text, so each cell keeps its type.
            values.append(table.Value(row, column));
        }
        first.AppendRow(values);
    }
    return first;
}

} // namespace

DateRangeReportView::DateRangeReportView(QWidget *parent)
    : platform::HostedView(parent)
{
    setObjectName(ScreenNames::DateRangeReport);
    setProperty(platform::BindingContextProperty, ScreenNames::DateRangeReport);
    BuildLayout();
    connect(this, &platform::ContentView::Loaded, this,
            [this] { platform::Fire(this, &DateRangeReportView::OnLoaded); });
}

DateRangeReportView::~DateRangeReportView() = default;

// Builds the filters, the grid and the colour timer in one pass. The order matters near the end:
// the event filter and ConfigureHooks need ResultList and `model` to exist.
void DateRangeReportView::BuildLayout()
{
    widgets::UseDenseStyle(this);
    setAutoFillBackground(true);
    setStyleSheet(QStringLiteral("DateRangeReportView { background: rgba(255, 255, 255, 204); }"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(15, 15, 15, 15);
    column->setSpacing(5);

    // The filter panel: captions and controls that wrap onto new lines as the view narrows.
    auto *panelBorder = new platform::RoundedBorder;
    panelBorder->SetCornerRadius(10);
    panelBorder->SetStrokeColor(Qt::darkGray);
    panelBorder->SetBackgroundColor(QColor(211, 211, 211, 230));
    auto *panel = new QWidget;
    panel->setObjectName(QStringLiteral("FilterPanel"));
    auto *flow = new platform::FlowLayout(panel, 0, 8);
    flow->setContentsMargins(5, 10, 15, 10);
    flow->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    BACKDESK_NAMED(SearchEntry) = new platform::Entry;
    SearchEntry->SetUpperCase(false);
    SearchEntry->setFixedWidth(200);
    flow->addWidget(Pair(PanelCaption(SearchCaption), SearchEntry));

    BACKDESK_NAMED(OptionPicker) = new platform::Picker;
    OptionPicker->setFixedWidth(200);
    flow->addWidget(Pair(PanelCaption(FormCaption), OptionPicker));

    // The range: its switch and its two dates.
    BACKDESK_NAMED(RangeSwitch) = new platform::Switch;
    const QDate today = platform::Clock::Today();
    // The range starts as the current year so far, from 1 January to today.
    BACKDESK_NAMED(FromDatePicker) = new platform::DatePicker(QDate(today.year(), 1, 1));
    BACKDESK_NAMED(ToDatePicker) = new platform::DatePicker(today);
    auto *range = new QWidget;
    QHBoxLayout *rangeRow = widgets::Row(range, 10);
    QLabel *separator = PanelCaption(RangeSeparator, 10);
    widgets::Add(
        rangeRow,
        { PanelCaption(RangeCaption), RangeSwitch, FromDatePicker, separator, ToDatePicker });
    for (platform::DatePicker *date : { FromDatePicker, ToDatePicker }) {
        date->setDisplayFormat(DatePickerFormat);
        // A date the user sets means the range: its switch turns on by itself.
        connect(date, &platform::DatePicker::DateEditedByUser, RangeSwitch,
                [this] { RangeSwitch->setToggled(true); });
    }
    flow->addWidget(range);

    BACKDESK_NAMED(ChoicePicker) = new platform::Picker;
    ChoicePicker->setMinimumWidth(140);
    flow->addWidget(Pair(PanelCaption(AllModesText), ChoicePicker));

    for (auto [caption, member] : { std::pair { FirstFlagCaption, &FirstFlagSwitch },
                                    std::pair { SecondFlagCaption, &SecondFlagSwitch },
                                    std::pair { ThirdFlagCaption, &ThirdFlagSwitch } }) {
        *member = new platform::Switch;
        flow->addWidget(Pair(PanelCaption(caption), *member));
    }
    // Set outside the loop because `member` there is only a pointer, not the name that the macro
    // needs.
    FirstFlagSwitch->setObjectName(BACKDESK_NAME_OF(FirstFlagSwitch));
    SecondFlagSwitch->setObjectName(BACKDESK_NAME_OF(SecondFlagSwitch));
    ThirdFlagSwitch->setObjectName(BACKDESK_NAME_OF(ThirdFlagSwitch));

    BACKDESK_NAMED(ShortEntry) = new platform::Entry;
    ShortEntry->setFixedWidth(80);
    // Limits typing to whole numbers from 0 to 999999. The entry may still be empty, which
    // SearchRequest handles apart.
    ShortEntry->setValidator(new QIntValidator(0, 999999, ShortEntry));
    auto *shortPair = Pair(PanelCaption(ShortEntryCaption), ShortEntry);
    // The hint joins the row that Pair made, so it wraps together with its entry.
    widgets::Add(widgets::RowOf(shortPair), { PanelCaption(ShortEntryHint, 0) });
    flow->addWidget(shortPair);

    // The search button, the busy indicator and the status.
    BACKDESK_NAMED(SearchButton) = new QPushButton(SearchButtonText);
    BACKDESK_NAMED(BusyIndicator) = new platform::ActivityIndicator;
    BusyIndicator->SetColor(Qt::red);
    BusyIndicator->hide();
    BACKDESK_NAMED(StatusLabel) = PanelCaption(QString(), 20);
    // Plain text keeps the label from reading any part of a status as markup.
    StatusLabel->setTextFormat(Qt::PlainText);
    auto *searchRow = new QWidget;
    QHBoxLayout *searchLine = widgets::Row(searchRow, 10, QMargins(20, 0, 0, 0));
    widgets::Add(searchLine, { SearchButton, BusyIndicator, StatusLabel });
    flow->addWidget(searchRow);

    panelBorder->SetContent(panel);
    column->addWidget(panelBorder);

    // The grid: the column names as its first row, then the result's rows.
    auto *gridBorder = new platform::RoundedBorder;
    gridBorder->SetCornerRadius(10);
    gridBorder->SetStrokeColor(Qt::darkGray);
    gridBorder->SetBackgroundColor(Qt::white);
    gridBorder->SetPadding(QMargins(4, 4, 4, 4));
    BACKDESK_NAMED(ResultList) = new QTableView;
    model = new widgets::ResultTableModel(this);
    // The column names take the first grid row, so a grid row is not an index into the result.
    // Handlers pass it through model->TableRow first.
    model->SetHeaderRow(true);
    ResultList->setModel(model);
    ResultList->horizontalHeader()->hide();
    ResultList->verticalHeader()->hide();
    ResultList->setSelectionMode(QAbstractItemView::NoSelection);
    ResultList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ResultList->setWordWrap(false);
    // Without mouse tracking the `entered` signal comes only while a button is held, and hovering
    // would colour nothing.
    ResultList->setMouseTracking(true);
    ResultList->setStyleSheet(
        QStringLiteral("QTableView { background: white; color: black; gridline-color: #d0d0d0; }"));
    // Mouse events go to the viewport and key events to the table itself, so the filter is
    // installed on both.
    ResultList->viewport()->installEventFilter(this);
    ResultList->installEventFilter(this);
    gridBorder->SetContent(ResultList);
    column->addWidget(gridBorder, 1);
    ConfigureHooks();

    connect(SearchButton, &QPushButton::clicked, this,
            [this] { platform::Fire(this, &DateRangeReportView::SearchAsync); });
    for (platform::Entry *entry : { SearchEntry, ShortEntry }) {
        connect(entry, &platform::Entry::Completed, this,
                [this] { platform::Fire(this, &DateRangeReportView::SearchAsync); });
    }
    connect(ResultList, &QAbstractItemView::entered, this, [this](const QModelIndex &index) {
        const int row = model->TableRow(index.row());
        // `entered` fires for each cell, so moving along one row must not repaint every time.
        if (row != hoveredRow) {
            hoveredRow = row;
            ResultList->viewport()->update();
        }
    });

    // Paced like every wait of the client, so that tests that run time faster see it too.
    colourLoop = new QTimer(this);
    // At a time scale of 0.5 the step is 127.5, rounded to 128 ms. The lower bound of 1 matters
    // for very small scales, because a timer with an interval of 0 fires whenever the event loop
    // is idle.
    colourLoop->setInterval(std::max(1, int(std::lround(IndicatorStepMs * platform::TimeScale()))));
    connect(colourLoop, &QTimer::timeout, this, [this] { StepIndicatorColour(); });
}

// The hooks read highlightedRow and hoveredRow each time they are called, so a change of row needs
// only a repaint and no new hooks.
void DateRangeReportView::ConfigureHooks()
{
    using Model = widgets::ResultTableModel;
    Model::Hooks hooks;
    hooks.background = [this](int row, int) -> QVariant {
        if (row == Model::HeaderRow) {
            return HeaderBackground;
        }
        // The highlight is tested before the hover, so the chosen row stays blue with white text
        // while the pointer is over it.
        if (row == highlightedRow) {
            return HighlightBackground;
        }
        return row == hoveredRow ? HoverBackground : QColor(Qt::white);
    };
    hooks.foreground = [this](int row, int) -> QVariant {
        return row == Model::HeaderRow || row == highlightedRow ? QColor(Qt::white)
                                                                : QColor(Qt::black);
    };
    hooks.bold = [](int row, int) -> QVariant {
        return row == Model::HeaderRow;
    };
    model->SetHooks(std::move(hooks));
}

// Refers to the model's own table, so it holds at most MaxRows rows of the last search that
// succeeded, and its content changes with the next one.
const brenlow::ResultTable &DateRangeReportView::Result() const
{
    return model->Table();
}

QCoro::Task<> DateRangeReportView::OnLoaded()
{
    // Loaded can be raised again; later loads leave the filters and the grid as the user left
    // them.
    if (!firstLoad) {
        co_return;
    }
    // Cleared before the first wait, so that a second Loaded during the requests does not fill the
    // pickers twice.
    firstLoad = false;
    QPointer self(this);
    if (platform::ViewHost *host = Host()) {
        host->AddNavigationBar(this, ReportTitle);
    }
    SearchEntry->setFocus();

    // The two filter lists, each behind its fixed first item; a list that fails keeps only
    // that item, after its alert.
    OptionPicker->SetItemsSource(QList<OptionItem> { { FixedItemCode, AllFormsText } },
                                 [](const OptionItem &item) { return item.Text; });
    // The two item types take their fields in opposite order: OptionItem has the code first,
    // ChoiceItem the text.
    ChoicePicker->SetItemsSource(QList<ChoiceItem> { { AllModesText, FixedItemCode } },
                                 [](const ChoiceItem &item) { return item.Text; });
    // OpenRecordAsync looks up codes in this copy, so it has to be taken again whenever the picker
    // is refilled.
    options = OptionPicker->ItemsAs<OptionItem>();
    OptionPicker->SetSelectedIndex(0);
    ChoicePicker->SetSelectedIndex(0);

    brenlow::BackOfficeRequest request;
    request.OperationName = OptionListOperation;
    const auto optionRows = co_await widgets::ExecuteOrAlert(GetPage(), request);
    if (!self) {
        co_return;
    }
    // A failed first list does not end the load; the second list is still requested.
    if (optionRows) {
        widgets::FillPicker(OptionPicker, OptionItem { FixedItemCode, AllFormsText }, *optionRows,
                            NameColumn, CodeColumn);
        options = OptionPicker->ItemsAs<OptionItem>();
        // The picker has new items now, so the fixed first one is selected again.
        OptionPicker->SetSelectedIndex(0);
    }
    request.OperationName = ChoiceListOperation;
    const auto choiceRows = co_await widgets::ExecuteOrAlert(GetPage(), request);
    if (!self) {
        co_return;
    }
    if (choiceRows) {
        widgets::FillPicker(ChoicePicker, ChoiceItem { AllModesText, FixedItemCode }, *choiceRows,
                            ChoiceTextColumn, ChoiceCodeColumn);
        ChoicePicker->SetSelectedIndex(0);
    }
}

// Reads the filters and sends nothing. It throws std::invalid_argument, with the text to show the
// user, when the range is on and its first date is after its last; two equal dates are accepted.
brenlow::BackOfficeRequest DateRangeReportView::SearchRequest() const
{
    // Taken once, so that both ends of a search without a range come from the same moment.
    const QDateTime now = platform::Clock::Now();
    const QString text = SearchEntry->text();
    QString from;
    QString to;
    if (RangeSwitch->isToggled()) {
        if (FromDatePicker->date() > ToDatePicker->date()) {
            throw std::invalid_argument(ReversedRangeMessage
                                            .arg(FromDatePicker->date().toString(DatePickerFormat),
                                                 ToDatePicker->date().toString(DatePickerFormat))
                                            .toStdString());
        }
        // Both dates stand for the start of their day, so the time sent for the end depends on
        // what RangeEndFormat writes.
        from = FromDatePicker->date().startOfDay().toString(RangeStartFormat);
        to = ToDatePicker->date().startOfDay().toString(RangeEndFormat);
    } else {
        // Without a range, an empty search text starts at the current day's value in
        // RangeStartFormat, while a typed text searches back to EarliestDateText.
        from = text.isEmpty() ? now.toString(RangeStartFormat) : EarliestDateText;
        to = now.toString(RangeEndFormat);
    }
    const auto option = OptionPicker->SelectedAs<OptionItem>();
    const auto choice = ChoicePicker->SelectedAs<ChoiceItem>();
    const auto flag = [](const platform::Switch *toggle) {
        // Each switch is sent as the number 1 or 0, not as a boolean.
        return qint32(toggle->isToggled());
    };

    brenlow::BackOfficeRequest request;
    request.OperationName = ReportSearchOperation;
    brenlow::BackOfficeParameters &parameters = request.Parameters;
    // The parameters are named after the members through BACKDESK_NAME_OF, so renaming a filter
    // member also renames what the back office receives.
    parameters.Add(Name(BACKDESK_NAME_OF(SearchEntry)), text);
    if (option) {
        parameters.Add(Name(BACKDESK_NAME_OF(OptionPicker)), option->Code);
    } else {
        parameters.Add(Name(BACKDESK_NAME_OF(OptionPicker)), qint32(0));
    }
    parameters.Add(Name(BACKDESK_NAME_OF(FromDatePicker)), from)
        .Add(Name(BACKDESK_NAME_OF(ToDatePicker)), to);
    if (choice) {
        // This picker sends the item's text where OptionPicker sends the code, so the fixed first
        // item goes out as AllModesText.
        parameters.Add(Name(BACKDESK_NAME_OF(ChoicePicker)), choice->Text);
    } else {
        parameters.Add(Name(BACKDESK_NAME_OF(ChoicePicker)), qint32(0));
    }
    parameters.Add(Name(BACKDESK_NAME_OF(FirstFlagSwitch)), flag(FirstFlagSwitch))
        .Add(Name(BACKDESK_NAME_OF(SecondFlagSwitch)), flag(SecondFlagSwitch))
        .Add(Name(BACKDESK_NAME_OF(ThirdFlagSwitch)), flag(ThirdFlagSwitch));
    // An empty entry is sent as the number 0, a filled one as its text, so the parameter's type
    // differs between the two cases.
    if (ShortEntry->text().isEmpty()) {
        parameters.Add(Name(BACKDESK_NAME_OF(ShortEntry)), qint32(0));
    } else {
        parameters.Add(Name(BACKDESK_NAME_OF(ShortEntry)), ShortEntry->text());
    }
    return request;
}

// Checks the filters, shows the busy state, waits for the answer and fills the grid. Searches may
// overlap; the button is not disabled meanwhile.
QCoro::Task<> DateRangeReportView::SearchAsync()
{
    QPointer self(this);
    // The filters as they are now; the worker thread gets this request and nothing else.
    brenlow::BackOfficeRequest request;
    QString wrong;
    try {
        request = SearchRequest();
    } catch (const std::invalid_argument &error) {
        // The message is carried out of the handler because C++ does not allow co_await inside a
        // catch block.
        wrong = QString::fromStdString(error.what());
    }
    if (!wrong.isEmpty()) {
        if (platform::Page *page = GetPage()) {
            co_await page->DisplayAlert(ReportAlertTitle, wrong, ReportDismiss);
        }
        // Leaves before the generation is raised, so wrong filters do not disturb a search that is
        // still running.
        co_return;
    }
    // With two searches under way the first holds 1 and the second 2. When the first answers, 1 no
    // longer equals searchGeneration and its rows are dropped, even if it comes back last.
    const int generation = ++searchGeneration;

    // The busy state: one indicator and one colour loop, whatever the number of searches.
    StatusLabel->setText(SearchingText);
    BusyIndicator->SetColor(Qt::red);
    BusyIndicator->show();
    BusyIndicator->SetRunning(true);
    if (!colourLoop->isActive()) {
        colourLoop->start();
    }

    const auto found = co_await widgets::ExecuteOrAlert(GetPage(), request);
    // `self` is tested first, since searchGeneration is a member and cannot be read once the view
    // is gone. An outdated search leaves the indicator running for the newer one.
    if (!self || generation != searchGeneration) {
        co_return;
    }
    // The grid keeps the rows of the last successful search.
    if (!found) {
        EndBusy(SearchFailedText);
        co_return;
    }
    StatusLabel->setText(ReceivedText.arg(found->RowCount()));
    // The rows of earlier searches go; the grid holds this result's first rows only.
    taps.Reset();
    // These are indexes into the old table. They are cleared before SetTable so that no row of the
    // new result is coloured by a stale number.
    highlightedRow = -1;
    hoveredRow = -1;
    model->SetTable(FirstRows(*found, MaxRows));
    ResultList->resizeColumnsToContents();
    if (found->IsEmpty()) {
        EndBusy(NoRowsText);
    } else if (found->RowCount() > MaxRows) {
        EndBusy(CappedText.arg(MaxRows).arg(found->RowCount()));
    } else {
        EndBusy(QString());
    }
}

// The single way out of the busy state. SearchAsync reaches it only from the latest search, so an
// older one cannot stop the indicator early.
void DateRangeReportView::EndBusy(const QString &status)
{
    colourLoop->stop();
    BusyIndicator->SetRunning(false);
    BusyIndicator->hide();
    StatusLabel->setText(status);
}

void DateRangeReportView::StepIndicatorColour()
{
    // A colour outside the list gives -1 and starts again at the first. After yellow, at index 3,
    // (3 + 1) % 4 leads back to red.
    const qsizetype index = IndicatorColours.indexOf(BusyIndicator->Color());
    BusyIndicator->SetColor(
        IndicatorColours.at(index < 0 ? 0 : (index + 1) % IndicatorColours.size()));
}

// Takes an index into the result table, not a grid row, and repaints the viewport so that the
// hooks colour the new row.
void DateRangeReportView::Highlight(int tableRow)
{
    highlightedRow = tableRow;
    ResultList->viewport()->update();
}

bool DateRangeReportView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ResultList->viewport()) {
        const QEvent::Type type = event->type();
        // Qt delivers the second press of a quick double click as MouseButtonDblClick, so both
        // types must count as taps or that one would be lost.
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            const QModelIndex index = ResultList->indexAt(mouse->position().toPoint());
            if (mouse->button() == Qt::LeftButton && index.isValid()) {
                platform::Fire(this, &DateRangeReportView::OnCellTapped, index.row());
            }
        } else if (type == QEvent::Leave && hoveredRow >= 0) {
            hoveredRow = -1;
            ResultList->viewport()->update();
        }
    } else if (watched == ResultList && event->type() == QEvent::KeyPress) {
        // From the keyboard: the arrows move the highlight, Return opens the highlighted row.
        const auto *key = static_cast<QKeyEvent *>(event);
        // The table moves its current cell itself on the arrow keys; highlightedRow follows when
        // Return or Enter is pressed.
        const QModelIndex current = ResultList->currentIndex();
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && current.isValid()) {
            const int row = model->TableRow(current.row());
            // Keeps the header row, and any index outside the table, from being opened.
            if (row >= 0 && row < model->Table().RowCount()) {
                Highlight(row);
                platform::Fire(this, &DateRangeReportView::OpenRecordAsync, row);
            }
            // Return is consumed here even when the current row cannot be opened.
            return true;
        }
    }
    // Mouse events are passed on too, so the table still handles its own clicks.
    return platform::HostedView::eventFilter(watched, event);
}

QCoro::Task<> DateRangeReportView::OnCellTapped(int modelRow)
{
    const int row = model->TableRow(modelRow);
    // A tap on the header row counts for nothing.
    if (row == widgets::ResultTableModel::HeaderRow || row >= model->Table().RowCount()) {
        co_return;
    }
    // Every tap on a result row highlights it; the record opens only when `taps` returns true for
    // the row.
    Highlight(row);
    if (taps.Tap(row)) {
        co_await OpenRecordAsync(row);
    }
}

// The row must lie within the table, which both callers check first.
QCoro::Task<> DateRangeReportView::OpenRecordAsync(int row)
{
    // The record of the row, read now, before the pause.
    const brenlow::ResultTable &table = model->Table();
    const auto cell = [&table, row](int column) {
        // A result with fewer columns gives an empty text here instead of a read past its end.
        return column < table.ColumnCount() ? table.Text(row, column) : QString();
    };
    const QString modeText = cell(ModeTextColumnIndex);
    const QString recordText = cell(RecordTextColumnIndex);
    // Turns the row's mode text back into a code through the option list. Without a match the code
    // stays empty, and if two options share a text the later one wins.
    QString modeCode;
    for (const OptionItem &option : std::as_const(options)) {
        if (option.Text == modeText) {
            modeCode = option.Code;
        }
    }
    QPointer self(this);
    // A new search may replace the table during this pause, so from here on only the copied
    // strings are used.
    co_await platform::Delay(OpenPauseMs);
    if (!self) {
        co_return;
    }
    if (platform::ViewHost *host = Host()) {
        host->OpenScreen(ScreenNames::RecordForm,
                         { { ScreenNames::FormCodeArgument, modeCode },
                           { ScreenNames::RecordNumberArgument, recordText } });
    }
}
