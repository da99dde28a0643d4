#include "filtered_list_view.h"

#include "lookups_texts.h"

#include "brenlow/back_office_request.h"
#include "brenlow/result_table.h"
#include "home/screen_names.h"
#include "platform/clock.h"
#include "platform/delay.h"
#include "platform/entry.h"
#include "platform/flow_layout.h"
#include "platform/handler.h"
#include "platform/picker.h"
#include "platform/rounded_border.h"
#include "platform/switch.h"
#include "record_form/catalog_items.h"
#include "widgets/back_office_alert.h"
#include "widgets/dense_style.h"
#include "widgets/form_rows.h"
#include "widgets/named_member.h"
#include "widgets/result_items.h"
#include "widgets/result_table_model.h"
#include "widgets/shared_formats.h"

#include <QDate>
#include <QDateEdit>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <functional>
#include <utility>

using namespace LookupsTexts;

namespace {

const QColor HeaderBackground(200, 200, 200);
const QColor RowBackground(240, 240, 240);

// A caption and its control, kept together on one line of the flowing panel.
QWidget *Pair(const QString &caption, QWidget *control, QMargins margins = {})
{
    auto *pair = new QWidget;
    QHBoxLayout *row = widgets::Row(pair, 5, margins);
    QLabel *label = widgets::Caption(caption);
    label->setStyleSheet(QStringLiteral("QLabel { color: black; }"));
    widgets::Add(row, { label, control });
    return pair;
}

// Draws each cell with the text inside a padding, the cell's background across all of it.
class PaddedCellDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static constexpr QMargins Padding { 15, 5, 15, 5 };

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return QStyledItemDelegate::sizeHint(option, index).grownBy(Padding);
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        const QVariant background = index.data(Qt::BackgroundRole);
        if (background.isValid()) {
            painter->fillRect(option.rect, background.value<QBrush>());
        }
        QStyleOptionViewItem inner = option;
        inner.rect = option.rect.marginsRemoved(Padding);
        QStyledItemDelegate::paint(painter, inner, index);
    }
};

QString Name(QLatin1StringView name)
{
    return QString(name);
}

} // namespace

FilteredListView::FilteredListView(QWidget *parent)
    : platform::HostedView(parent)
{
    setObjectName(ScreenNames::FilteredList);
    setProperty(platform::BindingContextProperty, ScreenNames::FilteredList);
    BuildLayout();
    connect(this, &platform::ContentView::Loaded, this,
            [this] { platform::Fire(this, &FilteredListView::OnLoaded); });
}

FilteredListView::~FilteredListView() = default;

void FilteredListView::BuildLayout()
{
    widgets::UseDenseStyle(this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(15, 15, 15, 15);
    column->setSpacing(10);

    // The filter panel: pairs of a caption and its control that wrap as the view narrows.
    auto *panelBorder = new platform::RoundedBorder;
    panelBorder->SetCornerRadius(10);
    panelBorder->SetStrokeColor(Qt::darkGray);
    panelBorder->SetBackgroundColor(Qt::white);
    auto *panel = new QWidget;
    panel->setObjectName(QStringLiteral("FilterPanel"));
    auto *flow = new platform::FlowLayout(panel, 0, 8);
    flow->setContentsMargins(15, 15, 15, 15);
    flow->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    BACKDESK_NAMED(FilterText) = new platform::Entry;
    FilterText->SetUpperCase(false);
    FilterText->setPlaceholderText(FilterTextCaption);
    FilterText->setFixedWidth(180);
    flow->addWidget(Pair(FilterTextCaption, FilterText, QMargins(0, 0, 5, 0)));

    BACKDESK_NAMED(FilterOption) = new platform::Picker;
    FilterOption->setMinimumWidth(160);
    flow->addWidget(Pair(FilterOptionCaption, FilterOption, QMargins(15, 0, 15, 0)));

    // The date range: from the first day of the year to today.
    const QDate today = platform::Clock::Today();
    BACKDESK_NAMED(FromDate) = new QDateEdit(QDate(today.year(), 1, 1));
    BACKDESK_NAMED(ToDate) = new QDateEdit(today);
    for (QDateEdit *date : { FromDate, ToDate }) {
        date->setCalendarPopup(true);
        date->setDisplayFormat(SharedFormats::DatePickerFormat);
    }
    flow->addWidget(Pair(FilterDatesCaption, FromDate, QMargins(15, 0, 5, 0)));
    flow->addWidget(Pair(FilterDatesSeparator, ToDate, QMargins(0, 0, 20, 0)));

    // The three states. Each switch's handler is wired before the first is turned on, so that
    // the first switch's change runs its handler as a user's change would: the first load.
    for (auto [caption, member] : { std::pair { PendingCaption, &FirstStateSwitch },
                                    std::pair { InProgressCaption, &SecondStateSwitch },
                                    std::pair { CompletedCaption, &ThirdStateSwitch } }) {
        auto *toggle = new platform::Switch;
        *member = toggle;
        connect(toggle, &platform::Switch::Toggled, this, [this, toggle](bool on) {
            platform::Fire(this, &FilteredListView::OnStateChanged, toggle, on);
        });
        flow->addWidget(Pair(caption, toggle, QMargins(5, 0, 10, 0)));
    }
    FirstStateSwitch->setObjectName(BACKDESK_NAME_OF(FirstStateSwitch));
    SecondStateSwitch->setObjectName(BACKDESK_NAME_OF(SecondStateSwitch));
    ThirdStateSwitch->setObjectName(BACKDESK_NAME_OF(ThirdStateSwitch));

    // Every pair as tall as the switches' pairs, so that the captions of a line stand level.
    const int pairHeight = FirstStateSwitch->parentWidget()->sizeHint().height();
    for (int index = 0; index < flow->count(); ++index) {
        flow->itemAt(index)->widget()->setMinimumHeight(pairHeight);
    }
    panelBorder->SetContent(panel);
    column->addWidget(panelBorder);

    // The list: the column names as its first row, then the result's rows, on a grey ground.
    BACKDESK_NAMED(ResultList) = new QTableView;
    model = new widgets::ResultTableModel(this);
    model->SetHeaderRow(true);
    ResultList->setModel(model);
    ResultList->horizontalHeader()->hide();
    ResultList->verticalHeader()->hide();
    ResultList->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    ResultList->setSelectionMode(QAbstractItemView::NoSelection);
    ResultList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ResultList->setWordWrap(false);
    ResultList->setItemDelegate(new PaddedCellDelegate(ResultList));
    ResultList->setStyleSheet(QStringLiteral(
        "QTableView { background: #808080; color: black; gridline-color: #a0a0a0; }"));
    column->addWidget(ResultList, 1);
    BACKDESK_NAMED(EmptyLabel) = new QLabel;
    EmptyLabel->setWordWrap(true);
    EmptyLabel->setContentsMargins(10, 10, 10, 10);
    EmptyLabel->hide();
    column->addWidget(EmptyLabel);
    column->addStretch();
    ConfigureHooks();

    connect(FilterText, &platform::Entry::Completed, this,
            [this] { platform::Fire(this, &FilteredListView::LoadAsync); });

    FirstStateSwitch->setToggled(true);
}

void FilteredListView::ConfigureHooks()
{
    widgets::ResultTableModel::Hooks hooks;
    hooks.background = [](int row, int) -> QVariant {
        return row == widgets::ResultTableModel::HeaderRow ? HeaderBackground : RowBackground;
    };
    hooks.foreground = [](int, int) -> QVariant {
        return QColor(Qt::black);
    };
    model->SetHooks(std::move(hooks));
}

const brenlow::ResultTable &FilteredListView::Result() const
{
    return model->Table();
}

QCoro::Task<> FilteredListView::OnLoaded()
{
    if (!firstLoad) {
        co_return;
    }
    firstLoad = false;
    if (platform::ViewHost *host = Host()) {
        host->AddNavigationBar(this, FilteredListTitle);
    }
    FilterText->setFocus();

    // The forms behind a fixed first item that stands for all of them; when the list fails, the
    // picker keeps that item alone, after the alert.
    const OptionItem allForms { AllFormsCode, AllFormsText };
    FilterOption->SetItemsSource(QList<OptionItem> { allForms },
                                 [](const OptionItem &item) { return item.Text; });
    FilterOption->SetSelectedIndex(0);
    QPointer self(this);
    brenlow::BackOfficeRequest request;
    request.OperationName = OptionListOperation;
    const auto rows = co_await widgets::ExecuteOrAlert(
        GetPage(), request, { AlertTitle, FilteredOptionsFailedMessage, AlertDismiss });
    if (!self || !rows) {
        co_return;
    }
    widgets::FillPicker(FilterOption, allForms, *rows, OptionTextColumn, OptionCodeColumn);
    FilterOption->SetSelectedIndex(0);
}

QCoro::Task<> FilteredListView::OnStateChanged(platform::Switch *changed, bool on)
{
    // Only a switch turned on counts: the switches that its handler turns off stay quiet.
    if (!on) {
        co_return;
    }
    const int generation = ++stateGeneration;
    QPointer self(this);
    co_await platform::Delay(ListDelayMs);
    // A switch turned on since, or this one turned off again, decides instead.
    if (!self || generation != stateGeneration || !changed->isToggled()) {
        co_return;
    }
    for (platform::Switch *other : { FirstStateSwitch, SecondStateSwitch, ThirdStateSwitch }) {
        if (other != changed) {
            other->setToggled(false);
        }
    }
    co_await LoadAsync();
}

brenlow::BackOfficeRequest FilteredListView::ListRequest() const
{
    qint32 state = CompletedState;
    if (FirstStateSwitch->isToggled()) {
        state = PendingState;
    } else if (SecondStateSwitch->isToggled()) {
        state = InProgressState;
    }
    brenlow::BackOfficeRequest request;
    request.OperationName = FilteredListOperation;
    brenlow::BackOfficeParameters &parameters = request.Parameters;
    parameters.Add(FilteredStateParam, state);
    const auto option = FilterOption->SelectedAs<OptionItem>();
    if (option && FilterOption->SelectedIndex() > 0) {
        parameters.Add(FilteredFormParam, option->Code);
    } else {
        parameters.Add(FilteredFormParam, qint32(0));
    }
    parameters.Add(FilteredFromParam, FromDate->date().toString(SharedFormats::DayFormat))
        .Add(FilteredToParam, ToDate->date().toString(SharedFormats::DayFormat))
        .Add(Name(BACKDESK_NAME_OF(FilterText)), FilterText->text());
    return request;
}

QCoro::Task<> FilteredListView::LoadAsync()
{
    QPointer self(this);
    const int generation = ++loadGeneration;
    const auto found = co_await widgets::ExecuteOrAlert(
        GetPage(), ListRequest(), { AlertTitle, FilteredListFailedMessage, AlertDismiss });
    // A failed load keeps the rows shown; a newer load's rows win over this one's.
    if (!self || !found || generation != loadGeneration) {
        co_return;
    }
    ShowResult(*found);
    ++loadCount;
}

void FilteredListView::ShowResult(brenlow::ResultTable table)
{
    const bool empty = table.RowCount() == 0;
    model->SetTable(std::move(table));
    FitColumns();
    EmptyLabel->setText(FilteredListEmptyMessage.arg(FromDate->text(), ToDate->text()));
    EmptyLabel->setVisible(empty);
    ResultList->setVisible(!empty);
}

void FilteredListView::FitColumns()
{
    // Qt measures the rows on screen and those near them, up to a thousand. Measuring every cell
    // of 100,000 rows takes seconds, so the widths of the others are estimated from the advance
    // of their characters, and the few widest by that estimate are measured as well.
    ResultList->resizeColumnsToContents();
    const brenlow::ResultTable &table = model->Table();
    const QFontMetrics metrics(ResultList->font());
    std::array<int, 256> advance {};
    for (int code = 0; code < int(advance.size()); ++code) {
        advance[code] = metrics.horizontalAdvance(QChar(code));
    }
    const int wideAdvance = metrics.maxWidth();
    constexpr int Candidates = 4;
    for (int column = 0; column < table.ColumnCount(); ++column) {
        // The rows of the widest estimates, widest first.
        std::array<std::pair<int, int>, Candidates> widest;
        widest.fill({ -1, -1 });
        for (int row = 0; row < table.RowCount(); ++row) {
            const QString text = table.Text(row, column);
            int estimate = 0;
            for (const QChar character : text) {
                estimate += character.unicode() < advance.size() ? advance[character.unicode()]
                                                                 : wideAdvance;
            }
            if (estimate > widest.back().first) {
                widest.back() = { estimate, row };
                std::sort(widest.begin(), widest.end(), std::greater<> {});
            }
        }
        int width = ResultList->columnWidth(column);
        for (const auto &[estimate, row] : widest) {
            if (row >= 0) {
                const QModelIndex cell =
                    model->index(row + (model->HasHeaderRow() ? 1 : 0), column);
                width = std::max(width,
                                 ResultList->sizeHintForIndex(cell).width()
                                     + (ResultList->showGrid() ? 1 : 0));
            }
        }
        ResultList->setColumnWidth(column, width);
    }
}
