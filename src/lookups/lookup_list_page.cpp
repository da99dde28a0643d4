#include "lookup_list_page.h"

#include "lookups_texts.h"

#include "brenlow/back_office_call.h"
#include "brenlow/back_office_request.h"
#include "brenlow/decimal.h"
#include "platform/editor.h"
#include "platform/entry.h"
#include "platform/handler.h"
#include "platform/picker.h"
#include "platform/rounded_border.h"
#include "platform/switch.h"
#include "platform/unsaved_work.h"
#include "record_form/record_form_page.h"
#include "session/session_texts.h"
#include "session/user_context.h"
#include "widgets/back_office_alert.h"
#include "widgets/back_office_clock.h"
#include "widgets/fit_to_content.h"
#include "widgets/form_rows.h"
#include "widgets/named_member.h"
#include "widgets/result_table_model.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>
#include <QVBoxLayout>

#include <optional>
#include <utility>

namespace T = LookupsTexts;
using Kind = LookupListKind;

namespace {

// How wide the rows grid grows to show its columns.
constexpr int RowsGridMaximumWidth = 900;

// The kind whose second action deletes. It leaves rowsByKeys and hasQuantity at their defaults,
// while C and D turn rowsByKeys off. As a kind with a flag switch it needs both switchCaption and
// flagParam: the first labels the switch, the second names the parameter that AddEntry sends for
// it.
Kind KindB()
{
    Kind k;
    k.title = QStringLiteral("Record charges");
    k.titlePrefix = QStringLiteral("Charges for ");
    k.headerPrefix = QStringLiteral("Charges of the record ");
    k.choiceCaption = QStringLiteral("Charge type");
    k.amountCaption = QStringLiteral("Amount");
    k.switchCaption = QStringLiteral("Billed separately");
    k.secondButtonText = QStringLiteral("Delete checked");
    k.rowsOperation = QStringLiteral("lookup_b_rows");
    k.addOperation = QStringLiteral("lookup_b_add");
    k.secondOperation = QStringLiteral("lookup_b_delete");
    k.noChoiceMessage = QStringLiteral("Choose a charge type before adding the charge.");
    k.choiceParam = T::ChoiceCodeParam;
    k.flagParam = T::FlagParam;
    k.secondAction = Kind::SecondAction::Delete;
    return k;
}

// The one kind that sets hasQuantity, which changes both the layout and the add request. That
// layout has no switch, so switchCaption and flagParam stay unset. Its rows are asked for by the
// record id alone, and applying a row works on the form's amount A.
Kind KindC()
{
    Kind k;
    k.title = QStringLiteral("Record notes");
    k.titlePrefix = QStringLiteral("Notes for ");
    k.headerPrefix = QStringLiteral("Notes of the record ");
    k.choiceCaption = QStringLiteral("Type");
    k.amountCaption = QStringLiteral("Quantity");
    k.secondButtonText = QStringLiteral("Apply checked");
    k.rowsOperation = QStringLiteral("lookup_c_rows");
    k.addOperation = QStringLiteral("lookup_c_add");
    k.secondOperation = QStringLiteral("lookup_c_apply");
    k.noChoiceMessage = QStringLiteral("Choose a type before adding the note.");
    k.rowsByKeys = false;
    k.hasQuantity = true;
    k.choiceParam = T::ChoiceCodeParam;
    k.secondAction = Kind::SecondAction::ApplyToAmountA;
    return k;
}

// Shares the amount and switch layout with B, but sends the switch under MarkedParam, loads its
// rows by record id as C does, and applies rows to the form's amount B.
Kind KindD()
{
    Kind k;
    k.title = QStringLiteral("Credits");
    k.titlePrefix = QStringLiteral("Credits for ");
    k.headerPrefix = QStringLiteral("Credits of the record ");
    k.choiceCaption = QStringLiteral("Credit");
    k.amountCaption = QStringLiteral("Amount");
    k.switchCaption = QStringLiteral("Mark");
    k.secondButtonText = QStringLiteral("Apply checked");
    k.rowsOperation = QStringLiteral("lookup_d_rows");
    k.addOperation = QStringLiteral("lookup_d_add");
    k.secondOperation = QStringLiteral("lookup_d_apply");
    k.noChoiceMessage = QStringLiteral("Choose a credit before adding it.");
    k.rowsByKeys = false;
    k.choiceParam = T::ChoiceCodeParam;
    k.flagParam = T::MarkedParam;
    k.secondAction = Kind::SecondAction::ApplyToAmountB;
    return k;
}

// The application's style sheet sizes inputs when it polishes them, so the width a control keeps
// goes into its own sheet, beside its white background.
void SetWidth(QWidget *control, int width)
{
    // The single argument replaces both %1 marks, so 440 gives a min-width and a max-width of
    // 440px. A later setStyleSheet on the same control would drop the width together with the
    // background.
    control->setFixedWidth(width);
    control->setStyleSheet(
        QStringLiteral("background: white; min-width: %1px; max-width: %1px;").arg(width));
}

// A typed amount without its blanks (and the x that the quantity row shows).
QString StrippedAmount(QString text)
{
    for (const QString &separator : { T::SeparatorA, T::SeparatorC }) {
        text.remove(separator);
    }
    return text;
}

// A typed number read as the user writes numbers (the locale's decimal mark, and its grouping
// marks where they belong), in the back office's form: digits with a point. Nothing when it does
// not read as a number: a mark in the wrong place is refused, never dropped, so "12,5" is never
// taken for 125.
std::optional<QString> BackOfficeNumber(QString text)
{
    const QLocale locale;
    bool ok = false;
    locale.toDouble(text, &ok);
    if (!ok) {
        return std::nullopt;
    }
    text.remove(locale.groupSeparator());
    text.replace(locale.decimalPoint(), QStringLiteral("."));
    text.replace(locale.negativeSign(), QStringLiteral("-"));
    text.replace(locale.positiveSign(), QString());
    if (!brenlow::Decimal::TryParse(text)) {
        return std::nullopt;
    }
    return text;
}

// Used as the gate before amounts and quantities are sent or applied; the text itself is sent on,
// not the parsed value.
bool IsNumber(const QString &text)
{
    return brenlow::Decimal::TryParse(text).has_value();
}

// Why a write of the lookup lists did not write, or nothing when it did. A table without the
// status column is an older back office's, which gave nothing back for a write.
std::optional<QString> Refusal(const brenlow::ResultTable &answer)
{
    if (!answer.HasColumn(T::WriteStatusColumn)) {
        return std::nullopt;
    }
    const QString status = answer.RowCount() > 0 ? answer.Text(0, T::WriteStatusColumn) : QString();
    if (status == T::WriteDoneStatus) {
        return std::nullopt;
    }
    return status.isEmpty() ? QStringLiteral("The back office gave no answer.") : status;
}

platform::Entry *WhiteEntry(QWidget *parent, int width)
{
    auto *entry = new platform::Entry(parent);
    entry->SetUpperCase(false);
    SetWidth(entry, width);
    return entry;
}

} // namespace

// The kind is fixed before InitializeComponent runs, because the choice of widgets depends on it.
// Changing it afterwards would not rebuild the page.
LookupListPage::LookupListPage(LookupListKind pageKind, QWidget *parent)
    : platform::Page(parent)
    , kind(std::move(pageKind))
{
    InitializeComponent();
    platform::Connect(this, &platform::Page::Loaded, this, &LookupListPage::OnLoaded);
}

LookupListPage::~LookupListPage()
{
    // A step that waits for the page resumes, finds it gone and ends.
    WakeWaiters();
}

void LookupListPage::InitializeComponent()
{
    SetTitle(kind.title);
    auto *outer = new QVBoxLayout(this);
    outer->setAlignment(Qt::AlignCenter);

    auto *border = new platform::RoundedBorder(this);
    border->SetCornerRadius(10);
    border->SetStrokeColor(Qt::black);
    border->SetStrokeThickness(2);
    border->SetBackgroundColor(QColor(0xAD, 0xD8, 0xE6));
    outer->addWidget(border, 0, Qt::AlignCenter);

    auto *content = new QWidget(border);
    auto *stack = new QVBoxLayout(content);
    stack->setContentsMargins(20, 20, 20, 20);
    stack->setSpacing(0);
    border->SetContent(content);

    // Header
    BACKDESK_NAMED(HeaderLabel) = new QLabel(content);
    HeaderLabel->setTextFormat(Qt::PlainText);
    QFont bold = HeaderLabel->font();
    bold.setBold(true);
    HeaderLabel->setFont(bold);
    HeaderLabel->setContentsMargins(0, 0, 0, 20);
    stack->addWidget(HeaderLabel);

    // Choice row
    QHBoxLayout *choiceRow = widgets::Row(0);
    auto *choiceCaption = widgets::Caption(kind.choiceCaption, content, 20, 120);
    BACKDESK_NAMED(ChoicePicker) = new platform::Picker(content);
    SetWidth(ChoicePicker, 440);
    choiceCaption->setBuddy(ChoicePicker);
    choiceRow->addWidget(choiceCaption);
    choiceRow->addSpacing(10);
    choiceRow->addWidget(ChoicePicker);
    widgets::End(choiceRow);
    stack->addLayout(choiceRow);

    // Input row: the quantity and amount (C), or the amount and the flag switch (B, D)
    QHBoxLayout *inputRow = widgets::Row(0, { 0, 10, 0, 0 });
    auto *inputCaption = widgets::Caption(kind.amountCaption, content, 20, 120);
    inputRow->addWidget(inputCaption);
    inputRow->addSpacing(10);
    if (kind.hasQuantity) {
        BACKDESK_NAMED(QuantityEntry) = WhiteEntry(content, 250);
        BACKDESK_NAMED(AmountEntry) = WhiteEntry(content, 100);
        inputCaption->setBuddy(QuantityEntry);
        auto *times = new QLabel(T::SeparatorA, content);
        times->setFixedWidth(20);
        times->setAlignment(Qt::AlignCenter);
        inputRow->addWidget(QuantityEntry);
        inputRow->addSpacing(10);
        inputRow->addWidget(times);
        inputRow->addSpacing(10);
        inputRow->addWidget(AmountEntry);
    } else {
        BACKDESK_NAMED(AmountEntry) = WhiteEntry(content, 250);
        inputCaption->setBuddy(AmountEntry);
        inputRow->addWidget(AmountEntry);
        inputRow->addSpacing(10);
        inputRow->addWidget(new QLabel(kind.switchCaption, content));
        BACKDESK_NAMED(FlagSwitch) = new platform::Switch(content);
        FlagSwitch->setFocusPolicy(Qt::StrongFocus);
        inputRow->addWidget(FlagSwitch);
    }
    widgets::End(inputRow);
    stack->addLayout(inputRow);

    // Remark row
    QHBoxLayout *remarkRow = widgets::Row(0, { 0, 10, 0, 0 });
    auto *remarkCaption = widgets::Caption(T::RemarkCaption, content, 20, 120);
    BACKDESK_NAMED(RemarkEditor) = new platform::Editor(content);
    SetWidth(RemarkEditor, 440);
    RemarkEditor->setMaximumHeight(70);
    RemarkEditor->setTabChangesFocus(true);
    remarkCaption->setBuddy(RemarkEditor);
    remarkRow->addWidget(remarkCaption, 0, Qt::AlignTop);
    remarkRow->addSpacing(10);
    remarkRow->addWidget(RemarkEditor);
    widgets::End(remarkRow);
    stack->addLayout(remarkRow);

    // Rows grid: black behind cells with a margin, which draws the cell borders
    BACKDESK_NAMED(RowsGrid) = new QTableView(content);
    rowsModel = new widgets::ResultTableModel(this);
    rowsModel->SetHeaderRow(true);
    rowsModel->SetCheckColumn(0);
    widgets::ResultTableModel::Hooks hooks;
    hooks.background = [](int row, int) -> QVariant {
        return row == widgets::ResultTableModel::HeaderRow ? QColor(Qt::lightGray)
                                                           : QColor(Qt::white);
    };
    hooks.bold = [](int row, int) -> QVariant {
        return row == widgets::ResultTableModel::HeaderRow ? QVariant(true) : QVariant();
    };
    rowsModel->SetHooks(hooks);
    RowsGrid->setModel(rowsModel);
    RowsGrid->horizontalHeader()->hide();
    RowsGrid->verticalHeader()->hide();
    RowsGrid->setWordWrap(!kind.hasQuantity ? false : true);
    RowsGrid->setSelectionMode(QAbstractItemView::NoSelection);
    RowsGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    RowsGrid->setStyleSheet(QStringLiteral(
        "QTableView { background: black; gridline-color: black; color: black; }"
        "QTableView::indicator { width: 12px; height: 12px; border: 1px solid #555;"
        " background: white; }"
        "QTableView::indicator:checked { background: #3050c0; border: 3px solid white;"
        " outline: 1px solid #555; }"));
    RowsGrid->setFixedSize(440, 180);
    RowsGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Wider than the other rows where its columns need it, so that no column is cut off.
    widgets::KeepWideForColumns(RowsGrid, RowsGrid, RowsGridMaximumWidth);
    auto *gridRow = widgets::Row(0, { 20, 20, 0, 20 });
    gridRow->addWidget(RowsGrid);
    widgets::End(gridRow);
    stack->addLayout(gridRow);

    // Button bar
    BACKDESK_NAMED(LookupButtonsRow) = widgets::RowWidget(content, 5, { 20, 0, 0, 0 });
    BACKDESK_NAMED(AddButton) = new QPushButton(T::AddButtonText, LookupButtonsRow);
    BACKDESK_NAMED(SecondButton) = new QPushButton(kind.secondButtonText, LookupButtonsRow);
    BACKDESK_NAMED(BackButton) = new QPushButton(T::BackButtonText, LookupButtonsRow);
    AddButton->setDefault(true);
    widgets::Add(widgets::RowOf(LookupButtonsRow), { AddButton, SecondButton, BackButton });
    widgets::End(widgets::RowOf(LookupButtonsRow));
    stack->addWidget(LookupButtonsRow);

    platform::Connect(AddButton, &QPushButton::clicked, this, &LookupListPage::AddEntry);
    platform::Connect(SecondButton, &QPushButton::clicked, this, &LookupListPage::RunSecondAction);
    platform::Connect(BackButton, &QPushButton::clicked, this, &LookupListPage::GoBack);

    // Tab follows the layout: choice, inputs, switch, remark, grid, buttons.
    QList<QWidget *> order { ChoicePicker };
    if (QuantityEntry) {
        order.append(QuantityEntry);
    }
    order.append(AmountEntry);
    if (FlagSwitch) {
        order.append(FlagSwitch);
    }
    order.append({ RemarkEditor, RowsGrid, AddButton, SecondButton, BackButton });
    for (qsizetype i = 1; i < order.size(); ++i) {
        setTabOrder(order.at(i - 1), order.at(i));
    }
    setFocusProxy(ChoicePicker);
}

// Gets the keys that the focused child did not consume. Escape goes back; Return and the keypad's
// Enter add an entry while the add button is enabled, and otherwise fall through to the base
// class.
void LookupListPage::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        platform::Fire(this, &LookupListPage::GoBack);
        return;
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && AddButton->isEnabled()) {
        platform::Fire(this, &LookupListPage::AddEntry);
        return;
    }
    platform::Page::keyPressEvent(event);
}

// Reads the code from the first row of the signed-in user's table at each call, so a request
// carries the value current when it is built.
QString LookupListPage::UserId() const
{
    return UserContext::Instance().UserTable.Text(0, SessionTexts::UserCodeColumn);
}

// The number as it stands in the form's search field, which can differ from RecordNumber; empty
// when no form is attached.
QString LookupListPage::FormRecordNumber() const
{
    return Form ? Form->SearchEntry->text() : QString();
}

// Loads the choices before the rows, one after the other. A failed choice load does not stop the
// row load, since LoadChoices reports no result and only the page's own survival is tested in
// between.
QCoro::Task<> LookupListPage::OnLoaded()
{
    QPointer self(this);
    SetTitle(kind.titlePrefix + RecordNumber);
    // The form shows through around the border.
    SetBackgroundColor(QColor(0, 0, 0, 102));
    HeaderLabel->setText(kind.headerPrefix + FormRecordNumber());
    ChoicePicker->setFocus();
    co_await LoadChoices();
    if (!self) {
        co_return;
    }
    co_await LoadRows();
}

// Fills the picker with LookupItem values; AddEntry reads the selection back as the same type, so
// the two must change together. On a failed request, or a result without the code or text column,
// the picker keeps what it had.
QCoro::Task<> LookupListPage::LoadChoices()
{
    // The page can be destroyed while a coroutine waits. The guarded pointer turns null then, so
    // it is tested after an await before any member is touched.
    QPointer self(this);
    brenlow::BackOfficeRequest request;
    request.OperationName = T::LookupChoicesOperation;
    const auto result = co_await widgets::ExecuteOrAlert(
        this, request, { T::AlertTitle, T::ListFailedMessage, T::AlertDismiss });
    if (!self || !result) {
        co_return;
    }
    if (!result->HasColumn(T::ChoiceCodeColumn) || !result->HasColumn(T::ChoiceTextColumn)) {
        co_return;
    }
    QList<LookupItem> items;
    items.reserve(result->RowCount());
    for (int row = 0; row < result->RowCount(); ++row) {
        items.append(
            { result->Text(row, T::ChoiceCodeColumn), result->Text(row, T::ChoiceTextColumn) });
    }
    ChoicePicker->SetItemsSource(items, [](const LookupItem &item) { return item.Text; });
}

namespace {

// The five record keys, sent first and in this order by every request that sends them.
void AddRecordKeys(brenlow::BackOfficeParameters &p, const LookupListPage &page)
{
    p.Add(T::FormCodeParam, page.RecordKindCode)
        .Add(T::RecordKeyParam, page.RecordNumber)
        .Add(T::SubKeyParam, page.RecordSubKey)
        .Add(T::SettingParam, page.RecordRowValue)
        .Add(T::CaptionParam, page.RecordLabelText);
}

// Turns the id text into a number, with 0 for anything that does not fit an int: "17" gives 17,
// while an empty text, "12a" and "2147483648" all give 0. The add request sends the id as text
// instead.
qint32 RecordIdNumber(const QString &recordId)
{
    bool ok = false;
    const int value = recordId.toInt(&ok);
    return ok ? value : 0;
}

} // namespace

QCoro::Task<bool> LookupListPage::WaitWhile(std::function<bool()> pending)
{
    QPointer self(this);
    while (pending()) {
        platform::Completion<> freed;
        waiters.append(freed);
        co_await freed;
        if (!self) {
            co_return false;
        }
    }
    co_return true;
}

void LookupListPage::WakeWaiters()
{
    for (const platform::Completion<> &waiter : std::exchange(waiters, {})) {
        waiter.Complete();
    }
}

void LookupListPage::EndBusy()
{
    busy = false;
    WakeWaiters();
}

QCoro::Task<bool> LookupListPage::LoadRows(bool searchForm)
{
    QPointer self(this);
    if (!co_await WaitWhile([this] { return busy; })) {
        co_return false;
    }
    ++reloads;
    // Counted down however the reload ends, a failure that escapes it included.
    const auto ended = qScopeGuard([self] {
        if (self) {
            --self->reloads;
            self->WakeWaiters();
        }
    });
    co_return co_await ReloadRowsAndForm(searchForm);
}

QCoro::Task<bool> LookupListPage::ReloadRowsAndForm(bool searchForm)
{
    QPointer self(this);
    brenlow::BackOfficeRequest request;
    request.OperationName = kind.rowsOperation;
    if (kind.rowsByKeys) {
        AddRecordKeys(request.Parameters, *this);
    } else {
        request.Parameters.Add(T::RecordIdParam, RecordIdNumber(RecordId));
    }
    const auto result = co_await widgets::ExecuteOrAlert(
        this, request, { T::AlertTitle, T::ListFailedMessage, T::AlertDismiss });
    if (!self || !result) {
        co_return false;
    }
    rowsModel->SetTable(*result);
    if (searchForm && Form) {
        co_await Form->SearchRecordAsync();
    }
    co_return true;
}

QCoro::Task<> LookupListPage::AddEntry()
{
    if (busy) {
        co_return;
    }
    QPointer self(this);
    const platform::WriteInProgress writing(this);
    // The amount without its separators; an empty one becomes the default.
    QString amount = StrippedAmount(AmountEntry->text());
    if (amount.isEmpty()) {
        AmountEntry->setText(T::ZeroDefaultText);
        amount = T::ZeroDefaultText;
    }
    const std::optional<LookupItem> choice = ChoicePicker->SelectedAs<LookupItem>();
    QString quantity;
    if (kind.hasQuantity) {
        quantity = QuantityEntry->text();
        quantity.remove(T::SeparatorC);
    }
    bool valid = true;
    if (!choice) {
        co_await DisplayAlert(T::ValidationTitle, kind.noChoiceMessage, T::AlertDismiss);
        if (!self) {
            co_return;
        }
        valid = false;
    }
    if (kind.hasQuantity && quantity.isEmpty()) {
        co_await DisplayAlert(T::ValidationTitle, T::NoQuantityMessage, T::AlertDismiss);
        if (!self) {
            co_return;
        }
        valid = false;
    }
    if (!valid) {
        co_return;
    }
    // A typed amount or quantity that is not a number would be stored as it stands.
    const QString amountWhat = QStringLiteral("amount");
    const std::optional<QString> amountSent = BackOfficeNumber(amount);
    const std::optional<QString> quantitySent =
        kind.hasQuantity ? BackOfficeNumber(quantity) : std::optional<QString>(quantity);
    if (!amountSent || !quantitySent) {
        const bool badAmount = !amountSent;
        const QString message =
            T::TypedNotANumberMessage.arg(badAmount ? amountWhat : QStringLiteral("quantity"),
                                          badAmount ? amount : quantity, QLocale().decimalPoint());
        co_await DisplayAlert(T::ValidationTitle, message, T::AlertDismiss);
        co_return;
    }
    amount = *amountSent;
    quantity = *quantitySent;

    brenlow::BackOfficeRequest request;
    request.OperationName = kind.addOperation;
    brenlow::BackOfficeParameters &p = request.Parameters;
    AddRecordKeys(p, *this);
    if (kind.hasQuantity) {
        p.Add(T::QuantityParam, quantity);
    } else {
        p.Add(kind.choiceParam, choice->Code);
    }
    p.Add(T::AmountParam, amount);
    p.Add(T::UserParam, UserId());
    widgets::AddNow(p);
    const QString remark = RemarkEditor->Text();
    p.Add(T::RemarkParam, kind.hasQuantity ? choice->Text + T::RemarkSeparator + remark : remark);
    p.Add(T::RecordIdParam, RecordId);
    if (kind.hasQuantity) {
        p.Add(kind.choiceParam, qint32(ChoiceCode));
    } else {
        p.Add(kind.flagParam, qint32(FlagSwitch->isToggled() ? 1 : 0));
    }

    busy = true;
    const auto added = co_await widgets::ExecuteOrAlert(
        this, request, { T::AlertTitle, T::AddFailedMessage, T::AlertDismiss });
    if (!self) {
        co_return;
    }
    EndBusy();
    if (!added) {
        co_return;
    }
    // A refused entry keeps what the user typed, so that it can be added once the record is free.
    if (const std::optional<QString> refused = Refusal(*added)) {
        co_await DisplayAlert(T::AlertTitle, T::AddFailedMessage.arg(*refused), T::AlertDismiss);
        co_return;
    }
    if (QuantityEntry) {
        QuantityEntry->clear();
    }
    AmountEntry->clear();
    RemarkEditor->SetText({});
    co_await LoadRows();
}

struct LookupListPage::ActionEnd
{
    // Whether anything was sent, so that the grid (and the form) are loaded again.
    bool reload = false;
    bool searchForm = true;
    // The alert that tells of a request the back office failed.
    std::optional<QString> failureMessage;
};

QCoro::Task<> LookupListPage::RunSecondAction()
{
    if (busy) {
        co_return;
    }
    const platform::WriteInProgress writing(this);
    QPointer self(this);
    // What the user checked is what the action takes, even when a reload it waits for below
    // rebuilds the grid meanwhile.
    const brenlow::ResultTable rows = rowsModel->Table();
    const QList<int> checked = rowsModel->CheckedRows();
    busy = true;
    // However the requests end, a failure that escapes them included, the page takes taps again.
    auto takeTaps = qScopeGuard([self] {
        if (self) {
            self->EndBusy();
        }
    });
    // A reload still under way is over first.
    if (!co_await WaitWhile([this] { return reloads > 0; })) {
        co_return;
    }
    ActionEnd end;
    if (kind.secondAction == Kind::SecondAction::Delete) {
        end = co_await DeleteCheckedRows(rows, checked);
    } else {
        end = co_await ApplyCheckedRows(rows, checked);
    }
    if (!self) {
        co_return;
    }
    // The requests are over: the reload below must not wait for them, and taps count again.
    takeTaps.dismiss();
    EndBusy();
    if (!end.reload) {
        co_return;
    }
    co_await LoadRows(end.searchForm);
    if (!self || !end.failureMessage) {
        co_return;
    }
    co_await DisplayAlert(T::AlertTitle, *end.failureMessage, T::AlertDismiss);
}

QCoro::Task<LookupListPage::ActionEnd> LookupListPage::DeleteCheckedRows(brenlow::ResultTable rows,
                                                                         QList<int> checked)
{
    QPointer self(this);
    ActionEnd end;
    end.reload = true;
    for (const int row : checked) {
        brenlow::BackOfficeRequest request;
        request.OperationName = kind.secondOperation;
        AddRecordKeys(request.Parameters, *this);
        request.Parameters.Add(T::ChoiceCodeParam, rows.Text(row, 0))
            .Add(T::DeletedByParam, UserId());
        std::optional<QString> failure;
        try {
            failure = Refusal(co_await brenlow::ExecuteAsync(request));
        } catch (const std::exception &error) {
            failure = QString::fromUtf8(error.what());
        }
        if (!self) {
            co_return end;
        }
        if (failure) {
            end.failureMessage = T::DeleteFailedMessage.arg(*failure);
            break;
        }
    }
    co_return end;
}

QCoro::Task<LookupListPage::ActionEnd> LookupListPage::ApplyCheckedRows(brenlow::ResultTable rows,
                                                                        QList<int> checked)
{
    QPointer self(this);
    const bool toA = kind.secondAction == Kind::SecondAction::ApplyToAmountA;
    const int neededColumns = toA ? 4 : 3;

    // Every amount is read before the first request, so one that is not a number sends nothing.
    for (const int row : checked) {
        const QString amount = rows.ColumnCount() >= neededColumns ? rows.Text(row, 2) : QString();
        if (!IsNumber(amount.trimmed())) {
            co_await DisplayAlert(T::ValidationTitle,
                                  T::RowNotANumberMessage.arg(amount, rows.Text(row, 0)),
                                  T::AlertDismiss);
            co_return {};
        }
    }

    // The form's amount that the entries are taken from must read as a number too.
    if (Form && !checked.isEmpty()) {
        const QString current = toA ? Form->LookupCEntry->text() : Form->LookupDEntry->text();
        if (!IsNumber(current.trimmed())) {
            co_await DisplayAlert(
                T::ValidationTitle,
                T::NotANumberMessage.arg(QStringLiteral("record's amount"), current),
                T::AlertDismiss);
            co_return {};
        }
    }

    ActionEnd end;
    end.reload = true;
    int applied = 0;
    std::optional<QString> failure;
    for (const int row : checked) {
        // The entry is found by its number and its record: the back office refuses an entry of
        // another record, and a record that another user holds.
        brenlow::BackOfficeRequest request;
        request.OperationName = kind.secondOperation;
        request.Parameters.Add(T::ChoiceCodeParam, rows.Text(row, 0))
            .Add(T::UserParam, UserId())
            .Add(T::RecordIdParam, RecordIdNumber(RecordId));
        try {
            failure = Refusal(co_await brenlow::ExecuteAsync(request));
        } catch (const std::exception &error) {
            failure = QString::fromUtf8(error.what());
        }
        if (!self) {
            co_return end;
        }
        if (failure) {
            break;
        }
        ++applied;
        if (toA) {
            QuantityEntry->setText(rows.Text(row, 1));
            AmountEntry->setText(rows.Text(row, 2));
            RemarkEditor->SetText(rows.Text(row, 3));
        }
        if (Form) {
            if (toA) {
                Form->ApplyAmountA(rows.Text(row, 2));
            } else {
                Form->ApplyAmountB(rows.Text(row, 2));
            }
        }
    }

    // What was applied is saved even after a failure, so that form and back office agree; the
    // form is searched again only once the save went through, so a refused save keeps the
    // subtracted amounts in sight.
    end.searchForm = false;
    if (Form && applied > 0) {
        const RecordFormPage::SaveOutcome outcome = co_await Form->SaveRecordAsync();
        if (!self) {
            co_return end;
        }
        end.searchForm = outcome == RecordFormPage::SaveOutcome::Saved;
    }
    // The alert says what happened to the record, not what was hoped for.
    if (failure) {
        if (applied == 0) {
            end.failureMessage = T::ApplyNoneMessage.arg(*failure);
        } else if (end.searchForm) {
            end.failureMessage = T::ApplyFailedMessage.arg(*failure);
        } else {
            end.failureMessage = T::ApplyNotSavedMessage.arg(*failure);
        }
    }
    co_return end;
}

// Hands the focus back to the form's search field before the page is popped. It does not look at
// busy, so it can run while a request is still under way.
QCoro::Task<> LookupListPage::GoBack()
{
    if (Form) {
        Form->SearchEntry->setFocus();
    }
    co_await Navigation().PopModalAsync();
}

// The subclasses add no behaviour here: each passes its kind to the shared page, so a difference
// between them belongs in the kind functions above.
LookupListPageB::LookupListPageB(QWidget *parent)
    : LookupListPage(KindB(), parent)
{
}

LookupListPageB::~LookupListPageB() = default;

LookupListPageC::LookupListPageC(QWidget *parent)
    : LookupListPage(KindC(), parent)
{
}

LookupListPageC::~LookupListPageC() = default;

LookupListPageD::LookupListPageD(QWidget *parent)
    : LookupListPage(KindD(), parent)
{
}

LookupListPageD::~LookupListPageD() = default;
