#include "dynamic_list_view.h"

#include "lookups_texts.h"

#include "brenlow/back_office_call.h"
#include "brenlow/back_office_error.h"
#include "brenlow/back_office_request.h"
#include "brenlow/result_table.h"
#include "home/screen_names.h"
#include "platform/activity_indicator.h"
#include "platform/clock.h"
#include "platform/delay.h"
#include "platform/entry.h"
#include "platform/flow_layout.h"
#include "platform/handler.h"
#include "platform/launcher.h"
#include "platform/page.h"
#include "platform/rounded_border.h"
#include "widgets/dense_style.h"
#include "widgets/form_rows.h"
#include "widgets/named_member.h"
#include "widgets/result_table_model.h"
#include "widgets/shared_formats.h"

#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSaveFile>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace T = LookupsTexts;
using SharedFormats::DatePickerFormat;
using SharedFormats::RangeEndFormat;
using SharedFormats::RangeStartFormat;

namespace {

const QColor HeaderBackground(70, 70, 70);
const QColor ConfirmedBackground(144, 238, 144); // light green
const QColor OpenBackground(Qt::white);
const QColor OtherBackground(Qt::red);
const QColor FilterBackground(248, 248, 255); // ghost white

QString Name(QLatin1StringView name)
{
    return QString(name);
}

QLabel *FilterCaption(const QString &text, int left, int right)
{
    QLabel *label = widgets::Caption(text);
    label->setContentsMargins(left, 0, right, 0);
    label->setStyleSheet(QStringLiteral("QLabel { color: black; }"));
    return label;
}

// The flag column's cells show a fixed text beside their box; a ticked box shows disabled and
// cannot be unticked, as the header row has none.
class FlagCellDelegate : public QStyledItemDelegate
{
public:
    FlagCellDelegate(const widgets::ResultTableModel *model, QObject *parent)
        : QStyledItemDelegate(parent)
        , model(model)
    {
    }

    bool editorEvent(QEvent *event, QAbstractItemModel *itemModel,
                     const QStyleOptionViewItem &option, const QModelIndex &index) override
    {
        // Returning false before the base class sees the event is what keeps the tick, as the base
        // class is what turns a click on a box into a change of its state.
        if (IsTickedFlagCell(index)) {
            return false;
        }
        return QStyledItemDelegate::editorEvent(event, itemModel, option, index);
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (index.column() != model->CheckColumn()
            || model->TableRow(index.row()) == widgets::ResultTableModel::HeaderRow) {
            return;
        }
        option->text = T::DynamicListFlagCellText;
        if (IsTickedFlagCell(index)) {
            // This changes only how the box is drawn; editorEvent() is what refuses the click.
            option->state &= ~QStyle::State_Enabled;
        }
    }

private:
    bool IsTickedFlagCell(const QModelIndex &index) const
    {
        // View rows count the header row and table rows do not, so each index goes through
        // TableRow() before the table or the ticks are asked.
        const int row = model->TableRow(index.row());
        return index.column() == model->CheckColumn() && row != widgets::ResultTableModel::HeaderRow
            && model->IsChecked(row);
    }

    const widgets::ResultTableModel *model;
};

// A part of a saved file's name without anything that could lead out of its folder.
QString CleanNamePart(QString part)
{
    // The separators go first because taking them out can bring dots together: "./." becomes "..",
    // which the loop below then removes. In the other order that pair would stay in the name.
    part.remove(QLatin1Char('/'));
    part.remove(QLatin1Char('\\'));
    part.remove(QChar(0));
    while (part.contains(QLatin1StringView(".."))) {
        part.remove(QLatin1StringView(".."));
    }
    // A dot at the end would join the extension's into a new "..".
    while (part.endsWith(QLatin1Char('.'))) {
        part.chop(1);
    }
    return part;
}

// A date and time in the back office's fixed format (yyyy-MM-dd HH:mm:ss) as the number
// yyyyMMddHHmmss, which orders as the text does; nothing for any other text.
std::optional<qint64> DateKey(QStringView text)
{
    // The length test lets the loop rely on fixed positions: 4 and 7 hold dashes, 10 the blank, 13
    // and 16 colons, and the other fourteen hold digits. "2024-03-05 14:07:09" gives
    // 20240305140709, which fits a qint64 with room to spare. Only the shape is checked, not
    // whether the month or hour exists, which is enough for ordering.
    if (text.size() != 19) {
        return std::nullopt;
    }
    qint64 key = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (i == 4 || i == 7) {
            if (c != u'-') {
                return std::nullopt;
            }
        } else if (i == 10) {
            if (c != u' ') {
                return std::nullopt;
            }
        } else if (i == 13 || i == 16) {
            if (c != u':') {
                return std::nullopt;
            }
        } else if (c >= u'0' && c <= u'9') {
            key = key * 10 + (c.unicode() - u'0');
        } else {
            return std::nullopt;
        }
    }
    return key;
}

// The text a cell holds, seen where it lies when it holds a text (as the back office's text
// columns give them), else its text in the fixed format, kept in `converted`, whose items stay
// where they are.
QStringView CellText(const QVariant &cell, std::deque<QString> &converted)
{
    if (cell.typeId() == QMetaType::QString) {
        return *static_cast<const QString *>(cell.constData());
    }
    converted.push_back(brenlow::ResultTable::ToText(cell));
    return converted.back();
}

// `path` with " (n)" before its extension, for the further files of one record.
QString NumberedPath(const QString &path, int number)
{
    // The number goes before the first dot of the file name, since completeSuffix() takes
    // everything after it: "Letter.pdf" with 2 becomes "Letter (2).pdf". The 1 added to the suffix
    // length cuts off the dot itself, which is put back below.
    const QFileInfo info(path);
    const QString suffix = info.completeSuffix();
    const QString base =
        suffix.isEmpty() ? info.fileName() : info.fileName().chopped(suffix.size() + 1);
    QString name = base + QStringLiteral(" (%1)").arg(number);
    if (!suffix.isEmpty()) {
        name += QLatin1Char('.') + suffix;
    }
    return info.dir().filePath(name);
}

} // namespace

DynamicListView::DynamicListView(QWidget *parent)
    : platform::HostedView(parent)
{
    setObjectName(ScreenNames::DynamicList);
    setProperty(platform::BindingContextProperty, ScreenNames::DynamicList);
    InitializeComponent();
    connect(this, &platform::ContentView::Loaded, this,
            [this] { platform::Fire(this, &DynamicListView::OnLoaded); });
}

DynamicListView::~DynamicListView() = default;

void DynamicListView::InitializeComponent()
{
    widgets::UseDenseStyle(this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(10, 10, 10, 20);
    column->setSpacing(8);

    // The filter border: a text, a range of dates, the load button and the busy indicator,
    // wrapping onto new lines as the view narrows.
    BACKDESK_NAMED(FilterBorder) = new platform::RoundedBorder;
    FilterBorder->SetCornerRadius(10);
    FilterBorder->SetStrokeColor(Qt::darkGray);
    FilterBorder->SetBackgroundColor(FilterBackground);
    FilterBorder->SetPadding(QMargins(10, 10, 10, 10));
    auto *panel = new QWidget;
    auto *flow = new platform::FlowLayout(panel, 0, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    flow->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto *filterRow = new QWidget;
    QHBoxLayout *row = widgets::Row(filterRow, 0);
    BACKDESK_NAMED(FilterText) = new platform::Entry;
    FilterText->SetUpperCase(false);
    FilterText->setFixedWidth(200);
    const QDate today = platform::Clock::Today();
    BACKDESK_NAMED(FromDatePicker) = new QDateEdit(today.addYears(-1));
    BACKDESK_NAMED(ToDatePicker) = new QDateEdit(today);
    for (QDateEdit *date : { FromDatePicker, ToDatePicker }) {
        date->setCalendarPopup(true);
        date->setDisplayFormat(DatePickerFormat);
    }
    widgets::Add(row,
                 { FilterCaption(T::DynamicListReferenceColumn, 20, 10), FilterText,
                   FilterCaption(T::DynamicListDateCaption, 20, 10), FromDatePicker,
                   FilterCaption(T::DynamicListDateSeparator, 30, 30), ToDatePicker });
    flow->addWidget(filterRow);

    auto *loadRow = new QWidget;
    QHBoxLayout *loadLine = widgets::Row(loadRow, 10, QMargins(10, 0, 0, 0));
    BACKDESK_NAMED(LoadButton) = new QPushButton(T::DynamicListLoadButtonText);
    BACKDESK_NAMED(BusyIndicator) = new platform::ActivityIndicator;
    BusyIndicator->SetColor(Qt::red);
    BusyIndicator->hide();
    widgets::Add(loadLine, { LoadButton, BusyIndicator });
    flow->addWidget(loadRow);
    FilterBorder->SetContent(panel);
    column->addWidget(FilterBorder);

    // The result list: one view over one model, the column names as its first row, so that a
    // result of any size shows at once.
    BACKDESK_NAMED(ResultList) = new QTableView;
    model = new widgets::ResultTableModel(this);
    model->SetHeaderRow(true);
    ResultList->setModel(model);
    ResultList->setItemDelegate(new FlagCellDelegate(model, ResultList));
    ResultList->horizontalHeader()->hide();
    ResultList->verticalHeader()->hide();
    ResultList->setSelectionMode(QAbstractItemView::NoSelection);
    ResultList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ResultList->setWordWrap(false);
    ResultList->setStyleSheet(
        QStringLiteral("QTableView { background: white; color: black; gridline-color: grey; }"));
    ResultList->installEventFilter(this);
    column->addWidget(ResultList, 1);
    ConfigureHooks();

    setTabOrder(FilterText, FromDatePicker);
    setTabOrder(FromDatePicker, ToDatePicker);
    setTabOrder(ToDatePicker, LoadButton);
    setTabOrder(LoadButton, ResultList);
    for (QWidget *control :
         { static_cast<QWidget *>(LoadButton), static_cast<QWidget *>(FromDatePicker),
           static_cast<QWidget *>(ToDatePicker) }) {
        control->installEventFilter(this);
    }

    connect(LoadButton, &QPushButton::clicked, this,
            [this] { platform::Fire(this, &DynamicListView::OnLoadClicked); });
    connect(FilterText, &platform::Entry::Completed, this,
            [this] { platform::Fire(this, &DynamicListView::OnLoadClicked); });
    // A quick second click arrives as a double click, with no second clicked signal; either
    // way it is the second tap.
    for (auto signal : { &QAbstractItemView::clicked, &QAbstractItemView::doubleClicked }) {
        connect(ResultList, signal, this, [this](const QModelIndex &index) {
            platform::Fire(this, &DynamicListView::OnCellTapped, index.row());
        });
    }
}

void DynamicListView::ConfigureHooks()
{
    using Model = widgets::ResultTableModel;
    Model::Hooks hooks;
    hooks.background = [this](int row, int) -> QVariant {
        if (row == Model::HeaderRow) {
            return HeaderBackground;
        }
        // The colour depends on positions, not on column names: the flag is the last column, added
        // by JoinAndSort(), and the date is the last column of the records themselves. The
        // confirmed flag is tested first and wins over whatever the date says. Of the date only
        // the first ten characters are read, so "2024-03-05 14:07:09" is taken as 2024-03-05.
        const brenlow::ResultTable &rows = model->Table();
        const int flagColumn = rows.ColumnCount() - 1;
        if (rows.Text(row, flagColumn) == T::DynamicListConfirmedFlag) {
            return ConfirmedBackground;
        }
        // The date before the flag: an open record's (or one that does not read as a date)
        // keeps its white; the others are red.
        if (flagColumn < 1) {
            return OpenBackground;
        }
        const QDate date = QDate::fromString(rows.Text(row, flagColumn - 1).left(10), Qt::ISODate);
        return !date.isValid() || date.year() == T::DynamicListEmptyDateYear ? OpenBackground
                                                                             : OtherBackground;
    };
    hooks.foreground = [](int row, int) -> QVariant {
        return row == Model::HeaderRow ? QColor(Qt::white) : QColor(Qt::black);
    };
    hooks.bold = [](int row, int) -> QVariant {
        return row == Model::HeaderRow;
    };
    model->SetHooks(std::move(hooks));
}

const brenlow::ResultTable &DynamicListView::Rows() const
{
    return model->Table();
}

void DynamicListView::SetBusy(bool on)
{
    BusyIndicator->setVisible(on);
    BusyIndicator->SetRunning(on);
}

QCoro::Task<> DynamicListView::OnLoaded()
{
    // Loaded may be raised again when the view is shown anew; only the first one starts a load, so
    // later ones leave the list and the filter as they were.
    if (!firstLoad) {
        co_return;
    }
    firstLoad = false;
    QPointer self(this);
    LoadButton->setEnabled(false);
    FilterText->setEnabled(false);
    if (platform::ViewHost *host = Host()) {
        host->AddNavigationBar(this, T::DynamicListTitle);
    }
    SetBusy(true);
    co_await platform::Delay(FirstLoadPauseMs);
    if (!self) {
        co_return;
    }
    // The load is started and not awaited, so the button and the text entry are usable again while
    // it still runs. The entry has to be enabled before it gets the focus, because a disabled
    // widget cannot take it.
    platform::Fire(this, &DynamicListView::LoadRowsAsync);
    LoadButton->setEnabled(true);
    FilterText->setEnabled(true);
    FilterText->setFocus();
}

QCoro::Task<> DynamicListView::OnLoadClicked()
{
    co_await LoadRowsAsync();
}

brenlow::BackOfficeRequest DynamicListView::ListRequest() const
{
    // The parameters are named after the controls, so renaming one of these members changes what
    // the back office is sent. Both dates start as midnight of the chosen day; it is the two
    // formats that make the difference between the start and the end of the range.
    brenlow::BackOfficeRequest request;
    request.OperationName = T::DynamicListOperation;
    request.Parameters.Add(Name(BACKDESK_NAME_OF(FilterText)), FilterText->text())
        .Add(Name(BACKDESK_NAME_OF(FromDatePicker)),
             FromDatePicker->date().startOfDay().toString(RangeStartFormat))
        .Add(Name(BACKDESK_NAME_OF(ToDatePicker)),
             ToDatePicker->date().startOfDay().toString(RangeEndFormat));
    return request;
}

QString DynamicListView::IdListText(const brenlow::ResultTable &records)
{
    // Written straight into one text: with a JSON value made for each of 100,000 identifiers
    // this took a tenth of the flag run. In a JSON string only the quote, the backslash and the
    // control characters need escaping.
    QString text;
    text.reserve(2 + qsizetype(records.RowCount()) * 12);
    text += u'[';
    const int count = records.ColumnCount() > 0 ? records.RowCount() : 0;
    for (int row = 0; row < count; ++row) {
        QString id = records.Text(row, 0);
        if (!QStringView(id).isValidUtf16()) {
            // A lone half of a surrogate pair goes as the conversion to UTF-8 on its way to the
            // back office would carry it, so that the text stays valid JSON.
            id = QString::fromUtf8(id.toUtf8());
        }
        if (row > 0) {
            text += u',';
        }
        text += u'"';
        // The runs between the characters to escape go in whole.
        qsizetype run = 0;
        for (qsizetype i = 0; i < id.size(); ++i) {
            const char16_t c = id.at(i).unicode();
            if (c == u'"' || c == u'\\' || c < 0x20) {
                text += QStringView(id).sliced(run, i - run);
                if (c < 0x20) {
                    text += QStringLiteral("\\u%1").arg(int(c), 4, 16, QLatin1Char('0'));
                } else {
                    text += u'\\';
                    text += QChar(c);
                }
                run = i + 1;
            }
        }
        text += QStringView(id).sliced(run);
        text += u'"';
    }
    text += u']';
    return text;
}

brenlow::ResultTable DynamicListView::JoinAndSort(const brenlow::ResultTable &records,
                                                  const brenlow::ResultTable &flags)
{
    // The identifiers are seen where the tables hold them rather than copied, which over
    // 100,000 records is much of the time; the few cells that are not texts are kept here.
    std::deque<QString> converted;

    // Each identifier's first flag (its row), with one look-up per flag: read from the last
    // flag to the first, a later insert of an identifier replaces its row, so its first stays.
    QHash<QStringView, int> firstFlag;
    const int flagIdColumn = flags.ColumnIndex(T::DynamicListFlagIdColumn);
    const int flagValueColumn = flags.ColumnIndex(T::DynamicListFlagValueColumn);
    if (flagIdColumn >= 0 && flagValueColumn >= 0) {
        firstFlag.reserve(flags.RowCount());
        for (int row = flags.RowCount() - 1; row >= 0; --row) {
            firstFlag.insert(CellText(flags.Value(row, flagIdColumn), converted), row);
        }
    }

    // Newest first, then by identifier; rows alike keep their order. Each row's date is read
    // once into a number (the fixed format orders as the number yyyyMMddHHmmss does) and sorted
    // beside its row, so a comparison touches no text unless two dates are equal.
    const int count = records.RowCount();
    const int width = records.ColumnCount();
    const int createdColumn = records.ColumnIndex(T::DynamicListCreatedColumn);
    struct SortKey
    {
        qint64 date = 0;
        int row = 0;
    };
    std::vector<QStringView> ids(static_cast<size_t>(count));
    std::vector<SortKey> order(static_cast<size_t>(count));
    bool numericDates = true;
    for (int row = 0; row < count; ++row) {
        if (width > 0) {
            ids[size_t(row)] = CellText(records.Value(row, 0), converted);
        }
        order[size_t(row)].row = row;
        if (createdColumn >= 0 && numericDates) {
            const std::optional<qint64> key =
                DateKey(CellText(records.Value(row, createdColumn), converted));
            numericDates = key.has_value();
            order[size_t(row)].date = key.value_or(0);
        }
    }
    const auto byId = [&ids](const SortKey &a, const SortKey &b) {
        if (const int compared = ids[size_t(a.row)].compare(ids[size_t(b.row)]); compared != 0) {
            return compared < 0;
        }
        return a.row < b.row;
    };
    if (numericDates) {
        // The row number as the last key makes the order total, so a plain sort gives what a
        // stable one would.
        std::sort(order.begin(), order.end(), [&byId](const SortKey &a, const SortKey &b) {
            if (a.date != b.date) {
                return a.date > b.date;
            }
            return byId(a, b);
        });
    } else {
        // A date in another format: compared as texts, as the back office gave them.
        std::vector<QString> created(static_cast<size_t>(count));
        for (int row = 0; row < count; ++row) {
            created[size_t(row)] = records.Text(row, createdColumn);
        }
        std::sort(order.begin(), order.end(), [&](const SortKey &a, const SortKey &b) {
            if (const int byDate = QString::compare(created[size_t(a.row)], created[size_t(b.row)]);
                byDate != 0) {
                return byDate > 0;
            }
            return byId(a, b);
        });
    }

    // The rows are copied in the order they came, each to its place in the sorted table, so
    // that their texts are read where they lie one after the other rather than all over memory.
    std::vector<qsizetype> place(static_cast<size_t>(count));
    for (int sorted = 0; sorted < count; ++sorted) {
        place[size_t(order[size_t(sorted)].row)] = qsizetype(sorted) * (width + 1);
    }
    QList<QVariant> cells(qsizetype(count) * (width + 1));
    QVariant *out = cells.data();
    for (int row = 0; row < count; ++row) {
        QVariant *cell = out + place[size_t(row)];
        for (int column = 0; column < width; ++column) {
            cell[column] = records.Value(row, column);
        }
        const auto flag = firstFlag.constFind(ids[size_t(row)]);
        cell[width] = flag == firstFlag.cend() ? QString() : flags.Text(*flag, flagValueColumn);
    }
    QStringList columns = records.ColumnNames();
    columns.append(T::DynamicListFlagColumn);
    return brenlow::ResultTable::FromCells(std::move(columns), std::move(cells));
}

void DynamicListView::ShowRows(brenlow::ResultTable rows)
{
    // Read before the table is moved from. The flag column serves as the check column too, which
    // is why its cells show a box.
    const int flagColumn = rows.ColumnCount() - 1;
    model->SetTable(std::move(rows));
    model->SetCheckColumn(flagColumn);
    // The boxes are ticked with the model's notices held back: one repaint instead of one per
    // ticked row.
    const brenlow::ResultTable &shown = model->Table();
    {
        const QSignalBlocker quiet(model);
        for (int row = 0; row < shown.RowCount(); ++row) {
            if (shown.Text(row, flagColumn) == T::DynamicListConfirmedFlag) {
                model->SetChecked(row, true);
            }
        }
    }
    // The blocked notices would have told the view to repaint, so it is told here instead.
    ResultList->viewport()->update();
    SizeColumns();
}

void DynamicListView::SizeColumns()
{
    // Every column at least a tenth of the list, wider where its text needs it.
    ResultList->resizeColumnsToContents();
    // With a viewport 1200 wide the least width is 1200 / 10 - 10 = 110; at 300 the sum gives 20
    // and the floor of 40 applies. This has to follow the fitting to the contents, which would
    // otherwise narrow the columns again.
    const int least = std::max(40, ResultList->viewport()->width() / 10 - 10);
    QHeaderView *header = ResultList->horizontalHeader();
    for (int column = 0; column < model->columnCount(); ++column) {
        if (header->sectionSize(column) < least) {
            header->resizeSection(column, least);
        }
    }
}

void DynamicListView::resizeEvent(QResizeEvent *event)
{
    platform::HostedView::resizeEvent(event);
    // Before the first result there are no columns to size. Afterwards each change of width needs
    // a new least width, as that depends on the viewport.
    if (model->columnCount() > 0) {
        SizeColumns();
    }
}

QCoro::Task<> DynamicListView::LoadRowsAsync()
{
    QPointer self(this);
    const int generation = ++loadGeneration;
    // However the load ends, the busy indicator stops once no other load runs.
    struct LoadEnd
    {
        QPointer<DynamicListView> view;
        bool done = false;
        void Finish()
        {
            if (!done && view && --view->runningLoads == 0) {
                view->SetBusy(false);
            }
            done = true;
        }
        ~LoadEnd() { Finish(); }
    };
    ++runningLoads;
    LoadEnd end { self };
    SetBusy(true);
    const brenlow::BackOfficeRequest request = ListRequest();

    // The records, then their flags on the secondary connection, each on a worker thread.
    std::optional<brenlow::ResultTable> shown;
    QString failure;
    try {
        const brenlow::ResultTable records = co_await brenlow::ExecuteAsync(request);
        if (!self) {
            co_return;
        }
        // The same request with the ids as its only parameter, which the back office tells
        // apart from the list's run.
        brenlow::BackOfficeRequest flagRequest = request;
        flagRequest.Parameters =
            brenlow::BackOfficeParameters().Add(T::DynamicListIdListParam, IdListText(records));
        // The join and sort work on plain tables, so they run on the flag run's worker too and
        // leave the window only the rows to show.
        // Named rather than a temporary of the awaited call: the compiler mishandles temporaries
        // with destructors inside a co_await expression.
        std::function<brenlow::ResultTable(brenlow::ResultTable)> join =
            [records](const brenlow::ResultTable &flags) {
                return JoinAndSort(records, flags);
            };
        shown = co_await brenlow::ExecuteSecondaryAsync(std::move(flagRequest), std::move(join));
    } catch (const brenlow::BackOfficeError &error) {
        failure = error.Text();
    }
    if (!self) {
        co_return;
    }
    if (shown && generation == loadGeneration) {
        ShowRows(std::move(*shown));
    }
    end.Finish();
    if (!failure.isEmpty()) {
        if (platform::Page *page = AlertPage()) {
            co_await page->DisplayAlert(T::AlertTitle, T::DynamicListLoadFailedMessage.arg(failure),
                                        T::AlertDismiss);
        }
    }
}

bool DynamicListView::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool isReturn = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (isReturn && watched == ResultList) {
            // Return on a record acts on it, as a second tap would.
            const int row = model->TableRow(ResultList->currentIndex().row());
            if (ResultList->currentIndex().isValid() && row != widgets::ResultTableModel::HeaderRow
                && !acting) {
                tapCount = 0;
                platform::Fire(this, &DynamicListView::ActAsync, row);
            }
            // Return is used up on the list even when it does nothing, as on the header row or
            // during a running action, so the table never handles it itself.
            return true;
        }
        if (isReturn && watched != ResultList) {
            platform::Fire(this, &DynamicListView::OnLoadClicked);
            return true;
        }
    }
    return platform::HostedView::eventFilter(watched, event);
}

QCoro::Task<> DynamicListView::OnCellTapped(int modelRow)
{
    const int row = model->TableRow(modelRow);
    // The header row holds no record, and a running action takes no further tap.
    if (acting || row == widgets::ResultTableModel::HeaderRow || row >= Rows().RowCount()) {
        co_return;
    }
    // From a count of 0 the first tap only raises it to 1, and the second acts on the row it hits.
    // The count is not reset here but when ActAsync() ends, and until then the acting mark turns
    // further taps away.
    if (tapCount != 1) {
        ++tapCount;
        co_return;
    }
    co_await ActAsync(row);
}

QString DynamicListView::SavedFilePath(int row, const QString &folder) const
{
    const brenlow::ResultTable &rows = Rows();
    const auto cell = [&](const QString &column) {
        // A column that the result lacks counts as empty text, so a name can still be made from
        // the other one.
        return rows.HasColumn(column) ? rows.Text(row, column) : QString();
    };
    QString reference = cell(T::DynamicListReferenceColumn);
    for (const QChar removed : T::DynamicListRemovedNameCharacters) {
        reference.remove(removed);
    }
    const QString subject = CleanNamePart(cell(T::DynamicListSubjectColumn));
    reference = CleanNamePart(reference);
    // One of the two parts is enough for a name. With both blank the empty path tells ActAsync()
    // that there is nothing to save under.
    if (subject.trimmed().isEmpty() && reference.trimmed().isEmpty()) {
        return {};
    }
    const QString name =
        subject + T::DynamicListFileNameSeparator + reference + T::DynamicListFileExtension;
    const QString root = QDir::cleanPath(QDir(folder).absolutePath());
    const QString path = QDir::cleanPath(QDir(root).filePath(name));
    // The cleaned path must still lie in the folder and end in exactly the name put together
    // above. The slash belongs to the comparison: without it the folder /a/files would also accept
    // /a/files2/x.
    if (!path.startsWith(root + QLatin1Char('/')) || QFileInfo(path).fileName() != name) {
        return {};
    }
    return path;
}

QCoro::Task<> DynamicListView::ActAsync(int row)
{
    QPointer self(this);
    // However the action ends, the list takes taps again and counts them from the start.
    struct ActionEnd
    {
        QPointer<DynamicListView> view;
        ~ActionEnd()
        {
            if (view) {
                view->acting = false;
                view->tapCount = 0;
            }
        }
    };
    acting = true;
    const ActionEnd end { self };
    // The record as it is now: a reload while the action waits changes nothing of it.
    const brenlow::ResultTable &rows = Rows();
    const int flagColumn = rows.ColumnCount() - 1;
    const QString flag = rows.Text(row, flagColumn);
    const QString folder = SharedFormats::LocalFolder();
    const QString path = SavedFilePath(row, folder);
    brenlow::BackOfficeRequest request;
    request.OperationName = T::DynamicListFilesOperation;
    if (rows.HasColumn(T::DynamicListIdColumn)) {
        request.Parameters.Add(T::DynamicListRecordParam, rows.Text(row, T::DynamicListIdColumn));
    }
    const bool hasFiles = flag.toLower() == T::DynamicListFileFlag;
    if (!hasFiles) {
        request.OperationName = T::DynamicListAddressOperation;
    }

    std::optional<brenlow::ResultTable> answer;
    QString failure;
    try {
        answer = co_await brenlow::ExecuteAsync(request);
    } catch (const brenlow::BackOfficeError &error) {
        failure = error.Text();
    }
    if (!self) {
        co_return;
    }
    if (!failure.isEmpty()) {
        if (platform::Page *page = AlertPage()) {
            co_await page->DisplayAlert(
                T::AlertTitle, T::DynamicListActionFailedMessage.arg(failure), T::AlertDismiss);
        }
    } else if (hasFiles && !answer->IsEmpty()) {
        if (path.isEmpty()) {
            if (platform::Page *page = AlertPage()) {
                co_await page->DisplayAlert(T::DynamicListNotSavedTitle,
                                            T::DynamicListNoFileNameMessage, T::AlertDismiss);
            }
        } else {
            co_await SaveFilesAsync(*answer, path);
        }
    } else if (!hasFiles && !answer->IsEmpty()) {
        co_await OpenAddressAsync(*answer);
    }
}

QCoro::Task<> DynamicListView::SaveFilesAsync(const brenlow::ResultTable &files,
                                              const QString &path)
{
    // Both parameters are references to values that ActAsync() holds while it awaits this
    // coroutine, so it must not be started without being awaited. All writing happens before the
    // first wait, and nothing of the view is used after it, which is why no self pointer is kept.
    const QString folder = QFileInfo(path).absolutePath();
    QStringList failed;
    if (!QDir().mkpath(folder)) {
        failed.append(folder);
    } else {
        // Each file is written whole or not at all; a record's further files get numbers, so
        // that none replaces another.
        for (int row = 0; row < files.RowCount(); ++row) {
            // For three files and the path Letter.pdf the targets are Letter.pdf, Letter (2).pdf
            // and Letter (3).pdf.
            const QString target = row == 0 ? path : NumberedPath(path, row + 1);
            QSaveFile file(target);
            const QByteArray bytes = files.Bytes(row, T::DynamicListFileContentColumn);
            // The tests run in order and stop at the first failure, so commit() is reached only
            // after every byte was taken. Until then the target is untouched, and a file left
            // uncommitted is discarded. A failed file is noted and the loop goes on with the next.
            if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()
                || !file.commit()) {
                failed.append(QStringLiteral("%1 (%2)").arg(target, file.errorString()));
            }
        }
    }
    platform::Page *page = AlertPage();
    if (!page) {
        co_return;
    }
    if (failed.isEmpty()) {
        co_await page->DisplayAlert(
            T::DynamicListSavedTitle,
            T::DynamicListSavedMessage.arg(QDir::toNativeSeparators(folder)), T::AlertDismiss);
    } else {
        co_await page->DisplayAlert(T::DynamicListNotSavedTitle,
                                    T::DynamicListNotSavedMessage.arg(failed.join(u'\n')),
                                    T::AlertDismiss);
    }
}

QCoro::Task<> DynamicListView::OpenAddressAsync(const brenlow::ResultTable &address)
{
    QPointer self(this);
    // The value is encoded whole, so that nothing in it can change the prefix's host or path.
    const QString value = address.Text(0, T::DynamicListAddressColumn);
    // A value such as a/b?c becomes a%2Fb%3Fc and stays a single piece of the address. Strict mode
    // takes the text as it stands, without mending it.
    const QUrl url(T::DynamicListAddressPrefix
                       + QString::fromLatin1(QUrl::toPercentEncoding(value)),
                   QUrl::StrictMode);
    const bool opened = co_await platform::Launcher::OpenAsync(url);
    if (!self || opened) {
        co_return;
    }
    // The alert names the value as the back office gave it, not its encoded form.
    if (platform::Page *page = AlertPage()) {
        co_await page->DisplayAlert(T::AlertTitle, T::DynamicListOpenFailedMessage.arg(value),
                                    T::AlertDismiss);
    }
}
