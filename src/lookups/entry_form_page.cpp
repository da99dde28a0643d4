/*
 * Builds a page of three mode switches and two rows of inputs, current values above their
 * replacements, and sends them to the back office in two steps. ValidatedMode turns the switches
 * and inputs into one mode number, EntryParameters packs that mode with the inputs, and both
 * CheckEntry and SubmitAsync send the result. The enabled state of EntryFormClearButton links the
 * two steps: an allowed check turns it on, while an edit or a submit turns it off.
 * LoadOptionsAsync fills the pickers separately from a list that LoadFormListAsync fetches. The
 * coroutines that touch the page after an await hold a QPointer to it, because it may be destroyed
 * while they are suspended.
 */
#include "entry_form_page.h"

#include "lookups_texts.h"

#include "brenlow/back_office_call.h"
#include "brenlow/back_office_error.h"
#include "platform/activity_indicator.h"
#include "platform/delay.h"
#include "platform/entry.h"
#include "platform/handler.h"
#include "platform/picker.h"
#include "platform/switch.h"
#include "platform/unsaved_work.h"
#include "record_form/catalog_items.h"
#include "record_form/record_form_page.h"
#include "session/session_texts.h"
#include "session/user_context.h"
#include "widgets/back_office_alert.h"
#include "widgets/back_office_clock.h"
#include "widgets/form_rows.h"
#include "widgets/named_member.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace T = LookupsTexts;

namespace {

// The application's style sheet sizes inputs when it polishes them, so the width goes into the
// control's own sheet, beside its white background.
void SetWidth(QWidget *control)
{
    control->setFixedWidth(200);
    control->setStyleSheet(
        QStringLiteral("background: white; min-width: 200px; max-width: 200px;"));
}

platform::Entry *WhiteEntry(QWidget *parent)
{
    auto *entry = new platform::Entry(parent);
    entry->SetUpperCase(false);
    SetWidth(entry);
    return entry;
}

platform::Picker *WhitePicker(QWidget *parent)
{
    auto *picker = new platform::Picker(parent);
    SetWidth(picker);
    return picker;
}

// An entry's text, or `fallback` when it has none.
QString TextOr(const platform::Entry *entry, const QString &fallback)
{
    const QString text = entry->text();
    return text.isEmpty() ? fallback : text;
}

// The name of a control, which is also the name of its parameter.
QString NameOf(const QObject *control)
{
    // The objectName is part of the back office's interface: renaming a control also renames the
    // parameter that EntryParameters sends.
    return control->objectName();
}

} // namespace

EntryFormPage::EntryFormPage(QWidget *parent)
    : platform::Page(parent)
{
    InitializeComponent();
}

EntryFormPage::~EntryFormPage() = default;

// Runs once, from the constructor, since a widget can hold just one layout. The connections and
// the tab order at the end dereference the controls, so every control must be created before them.
void EntryFormPage::InitializeComponent()
{
    SetTitle(T::EntryFormTitle);
    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(20, 20, 20, 20);
    stack->setSpacing(0);

    // Mode row: a spacer, then three captions each with its switch
    QHBoxLayout *modeRow = widgets::Row(0);
    // As wide as the 120 given to the captions of both input rows, so the switches start where the
    // inputs do.
    auto *spacer = new QLabel(this);
    spacer->setFixedWidth(120);
    modeRow->addWidget(spacer);
    const auto addSwitch = [&](platform::Switch *modeSwitch, const QString &caption) {
        auto *label = widgets::Caption(caption, this);
        label->setFixedWidth(100);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setContentsMargins(0, 0, 10, 0);
        // Strong focus lets both Tab and a click reach the switch; the tab order and the page's
        // focus proxy depend on it.
        modeSwitch->setFocusPolicy(Qt::StrongFocus);
        label->setBuddy(modeSwitch);
        modeRow->addWidget(label);
        modeRow->addWidget(modeSwitch);
    };
    BACKDESK_NAMED(KeyModeSwitch) = new platform::Switch(this);
    addSwitch(KeyModeSwitch, QStringLiteral("New key"));
    BACKDESK_NAMED(TextModeSwitch) = new platform::Switch(this);
    addSwitch(TextModeSwitch, QStringLiteral("New caption"));
    BACKDESK_NAMED(FormModeSwitch) = new platform::Switch(this);
    addSwitch(FormModeSwitch, QStringLiteral("New form"));
    widgets::End(modeRow);
    stack->addLayout(modeRow);

    // First input row: the record's key, caption and form as they are
    QHBoxLayout *firstRow = widgets::Row(0, { 0, 10, 0, 0 });
    auto *firstCaption = widgets::Caption(QStringLiteral("Current"), this, 0, 120);
    BACKDESK_NAMED(EntryFormKeyEntry) = WhiteEntry(this);
    BACKDESK_NAMED(EntryFormEntryC) = WhiteEntry(this);
    BACKDESK_NAMED(EntryFormPicker) = WhitePicker(this);
    firstCaption->setBuddy(EntryFormKeyEntry);
    firstRow->addWidget(firstCaption);
    firstRow->addWidget(EntryFormKeyEntry);
    firstRow->addSpacing(50);
    firstRow->addWidget(EntryFormEntryC);
    firstRow->addSpacing(50);
    firstRow->addWidget(EntryFormPicker);
    widgets::End(firstRow);
    stack->addLayout(firstRow);

    // Second input row: what they become
    QHBoxLayout *secondRow = widgets::Row(0, { 0, 10, 0, 0 });
    auto *secondCaption = widgets::Caption(QStringLiteral("Replace by"), this, 0, 120);
    BACKDESK_NAMED(EntryFormEntryB) = WhiteEntry(this);
    BACKDESK_NAMED(EntryFormEntryD) = WhiteEntry(this);
    BACKDESK_NAMED(EntryFormSecondPicker) = WhitePicker(this);
    secondCaption->setBuddy(EntryFormEntryB);
    secondRow->addWidget(secondCaption);
    secondRow->addWidget(EntryFormEntryB);
    secondRow->addSpacing(50);
    secondRow->addWidget(EntryFormEntryD);
    secondRow->addSpacing(50);
    secondRow->addWidget(EntryFormSecondPicker);
    widgets::End(secondRow);
    stack->addLayout(secondRow);

    // Buttons
    QHBoxLayout *buttonRow = widgets::Row(10, { 0, 10, 0, 0 });
    BACKDESK_NAMED(EntryFormCheckButton) = new QPushButton(QStringLiteral("Check"), this);
    // This is the submit button. It starts disabled because no check has been answered yet.
    BACKDESK_NAMED(EntryFormClearButton) = new QPushButton(QStringLiteral("Submit"), this);
    BACKDESK_NAMED(BackButton) = new QPushButton(T::BackButtonText, this);
    EntryFormClearButton->setEnabled(false);
    BACKDESK_NAMED(BusyIndicator) = new platform::ActivityIndicator(this);
    BusyIndicator->hide();
    widgets::Add(buttonRow,
                 { EntryFormCheckButton, EntryFormClearButton, BackButton, BusyIndicator });
    widgets::End(buttonRow);
    stack->addLayout(buttonRow);
    LoadMessage = new QLabel(this);
    LoadMessage->setObjectName(T::EntryFormLoadMessageName);
    // The message includes error text from the back office; plain text shows any markup characters
    // in it literally.
    LoadMessage->setTextFormat(Qt::PlainText);
    LoadMessage->setWordWrap(true);
    LoadMessage->setContentsMargins(0, 10, 0, 0);
    LoadMessage->hide();
    stack->addWidget(LoadMessage);
    stack->addStretch();

    // Handlers that return a task are wired through platform::Connect; the plain void ones below
    // use Qt's own connect.
    platform::Connect(EntryFormCheckButton, &QPushButton::clicked, this,
                      &EntryFormPage::CheckEntry);
    platform::Connect(EntryFormClearButton, &QPushButton::clicked, this,
                      &EntryFormPage::SubmitAsync);
    platform::Connect(BackButton, &QPushButton::clicked, this, &EntryFormPage::GoBack);
    connect(EntryFormEntryB, &platform::Entry::Unfocused, this, &EntryFormPage::CleanRecordNumber);

    // textChanged fires for setText as well as for typing, so values filled in by code also call
    // for a new check.
    for (platform::Entry *entry :
         { EntryFormKeyEntry, EntryFormEntryC, EntryFormEntryB, EntryFormEntryD }) {
        connect(entry, &QLineEdit::textChanged, this, &EntryFormPage::OnInputChanged);
    }
    for (platform::Picker *picker : { EntryFormPicker, EntryFormSecondPicker }) {
        connect(picker, &platform::Picker::SelectedIndexChanged, this,
                &EntryFormPage::OnInputChanged);
    }
    for (platform::Switch *modeSwitch : { KeyModeSwitch, TextModeSwitch, FormModeSwitch }) {
        connect(modeSwitch, &platform::Switch::Toggled, this, &EntryFormPage::OnInputChanged);
    }

    // Tab follows the layout, row by row.
    const QList<QWidget *> order {
        KeyModeSwitch,         TextModeSwitch,       FormModeSwitch,       EntryFormKeyEntry,
        EntryFormEntryC,       EntryFormPicker,      EntryFormEntryB,      EntryFormEntryD,
        EntryFormSecondPicker, EntryFormCheckButton, EntryFormClearButton, BackButton
    };
    // Each call links one neighbouring pair, so twelve controls take eleven calls, made from first
    // to last to form one chain.
    for (qsizetype i = 1; i < order.size(); ++i) {
        setTabOrder(order.at(i - 1), order.at(i));
    }
    setFocusProxy(KeyModeSwitch);
}

// Qt hands a key press to the page when the focused child leaves it unhandled, so these shortcuts
// work from the inputs without a filter on each.
void EntryFormPage::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        platform::Fire(this, &EntryFormPage::GoBack);
        return;
    }
    // Qt gives the main Return key and the keypad's Enter different codes, so both are tested.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // The main action: check, and once the check allowed it, submit.
        if (EntryFormClearButton->isEnabled()) {
            platform::Fire(this, &EntryFormPage::SubmitAsync);
        } else {
            platform::Fire(this, &EntryFormPage::CheckEntry);
        }
        return;
    }
    platform::Page::keyPressEvent(event);
}

void EntryFormPage::OnInputChanged()
{
    EntryFormClearButton->setEnabled(false);
}

std::optional<int> EntryFormPage::ValidatedMode() const
{
    // The rules are tried in order and the first one met wins, even with several switches on. With
    // the key and text switches both on, EntryFormEntryB empty and EntryFormEntryC and
    // EntryFormEntryD filled, this rule fails and the next returns 1.
    if (KeyModeSwitch->isToggled() && !EntryFormKeyEntry->text().isEmpty()
        && !EntryFormEntryB->text().isEmpty()) {
        return 0;
    }
    if (TextModeSwitch->isToggled() && !EntryFormEntryC->text().isEmpty()
        && !EntryFormEntryD->text().isEmpty()) {
        return 1;
    }
    // Index 0 is a real choice, the first item; a negative index means that nothing is chosen.
    if (FormModeSwitch->isToggled() && EntryFormPicker->SelectedIndex() >= 0
        && EntryFormSecondPicker->SelectedIndex() >= 0) {
        return -1;
    }
    return std::nullopt;
}

brenlow::BackOfficeParameters EntryFormPage::EntryParameters(int mode) const
{
    brenlow::BackOfficeParameters p;
    // All the inputs are sent whatever the mode, so the back office needs the mode to tell which
    // pair counts. These two go as typed, even when empty, unlike EntryFormEntryC and
    // EntryFormEntryD below.
    p.Add(NameOf(EntryFormKeyEntry), EntryFormKeyEntry->text());
    p.Add(NameOf(EntryFormEntryB), EntryFormEntryB->text());
    p.Add(T::UserParam, UserContext::Instance().UserTable.Text(0, SessionTexts::UserCodeColumn));
    // Carries the mode number, not the on or off state of this switch: with the picker mode it is
    // -1.
    p.Add(NameOf(KeyModeSwitch), qint32(mode));
    p.Add(NameOf(EntryFormEntryC), TextOr(EntryFormEntryC, T::ZeroDefaultText));
    p.Add(NameOf(EntryFormEntryD), TextOr(EntryFormEntryD, T::ZeroDefaultText));
    // A chosen item is sent as its text code, an empty picker as a 32-bit zero, so the parameter's
    // type depends on the selection.
    for (const platform::Picker *picker : { EntryFormPicker, EntryFormSecondPicker }) {
        if (const std::optional<OptionItem> item = picker->SelectedAs<OptionItem>()) {
            p.Add(NameOf(picker), item->Code);
        } else {
            p.Add(NameOf(picker), qint32(0));
        }
    }
    return p;
}

bool EntryFormPage::IsLoadingFormList() const
{
    return runningLoads > 0;
}

QCoro::Task<std::optional<brenlow::ResultTable>> EntryFormPage::LoadFormListAsync()
{
    QPointer self(this);
    // A count rather than a flag, because loads may overlap: with two running, the first to finish
    // leaves 1 and the indicator keeps turning until the second brings it to 0.
    ++runningLoads;
    BusyIndicator->show();
    BusyIndicator->SetRunning(true);
    LoadMessage->hide();
    std::optional<brenlow::ResultTable> list;
    QString failure;
    try {
        list = co_await brenlow::RunAsync(T::CheckoutListOperation);
    } catch (const brenlow::BackOfficeError &error) {
        failure = error.Text();
    }
    // Must come before any member is touched, the counter included: the page may have been
    // destroyed during the await.
    if (!self) {
        co_return std::nullopt;
    }
    if (--runningLoads == 0) {
        BusyIndicator->SetRunning(false);
        BusyIndicator->hide();
    }
    // Only a caught error leaves the list empty here; a table without rows is still a list and
    // shows no message.
    if (!list) {
        LoadMessage->setText(T::EntryFormListFailedMessage.arg(failure));
        LoadMessage->show();
    }
    co_return list;
}

// The code is taken by value because the coroutine uses it after suspending, when a caller's
// string might be gone.
QCoro::Task<> EntryFormPage::LoadOptionsAsync(QString formCode)
{
    QPointer self(this);
    const std::optional<brenlow::ResultTable> options = co_await LoadFormListAsync();
    // On failure LoadFormListAsync has already put the reason on the page, so the pickers just
    // keep the items they had.
    if (!self || !options) {
        co_return;
    }
    QList<OptionItem> items;
    items.reserve(options->RowCount());
    for (int row = 0; row < options->RowCount(); ++row) {
        items.append(
            { options->Text(row, T::FormCodeColumn), options->Text(row, T::FormTypeNameColumn) });
    }
    const auto display = [](const OptionItem &item) {
        return item.Text;
    };
    EntryFormPicker->SetItemsSource(items, display);
    EntryFormSecondPicker->SetItemsSource(items, display);
    // The first row with the code wins if several share it. If none has it, no selection is made
    // here.
    for (qsizetype index = 0; index < items.size(); ++index) {
        if (items.at(index).Code == formCode) {
            EntryFormPicker->SetSelectedIndex(int(index));
            EntryFormSecondPicker->SetSelectedIndex(int(index));
            break;
        }
    }
    EntryFormClearButton->setEnabled(false);
}

namespace {

// How the back office answered a check or a submit.
enum class Answer { Allowed, Refused, None };

// Gives None when there is no row or when the state or allowed column is missing, and then leaves
// `state` unwritten. The message column is not required.
Answer Read(const brenlow::ResultTable &answer, QString *state)
{
    if (answer.RowCount() == 0 || !answer.HasColumn(T::EntryStateColumn)
        || !answer.HasColumn(T::EntryAllowedColumn)) {
        return Answer::None;
    }
    *state = answer.Text(0, T::EntryStateColumn);
    // Both conditions must hold: a yes flag beside any other state is still a refusal.
    // EntryParameters sends the same ZeroDefaultText for empty entries, so changing that constant
    // alters both the requests and what counts as allowed.
    return *state == T::ZeroDefaultText
            && answer.Text(0, T::EntryAllowedColumn) == SessionTexts::FlagYes
        ? Answer::Allowed
        : Answer::Refused;
}

// The back office's reason for a refusal (another user holds the record, say), or the state
// it gave where it words none.
QString RefusalText(const brenlow::ResultTable &answer, const QString &state)
{
    // Reads row 0 without testing for it, so call this only after Read gave Refused, which proves
    // that the row exists.
    const QString reason =
        answer.HasColumn(T::EntryMessageColumn) ? answer.Text(0, T::EntryMessageColumn) : QString();
    return reason.isEmpty() ? T::EntryRefusedMessage.arg(state) : reason;
}

} // namespace

QCoro::Task<> EntryFormPage::CheckEntry()
{
    QPointer self(this);
    const std::optional<int> mode = ValidatedMode();
    // Tests whether a mode is present, not its value: mode 0, the key mode, passes.
    if (!mode) {
        co_await DisplayAlert(T::AlertTitle, T::EntryInvalidMessage, T::EntryDismiss);
        co_return;
    }
    brenlow::BackOfficeRequest request;
    request.OperationName = T::EntryCheckOperation;
    request.Parameters = EntryParameters(*mode);
    const auto answer = co_await widgets::ExecuteOrAlert(this, request);
    if (!self) {
        co_return;
    }
    // Withdraws any earlier permission before the new answer is looked at, so a failed, refused or
    // unreadable check leaves submit off.
    EntryFormClearButton->setEnabled(false);
    if (!answer) {
        co_return;
    }
    QString state;
    switch (Read(*answer, &state)) {
    case Answer::Allowed:
        EntryFormClearButton->setEnabled(true);
        break;
    case Answer::Refused:
        break;
    case Answer::None:
        co_await DisplayAlert(T::AlertTitle, T::EntryNoAnswerMessage.arg(QStringLiteral("check")),
                              T::AlertDismiss);
        break;
    }
}

QCoro::Task<> EntryFormPage::SubmitAsync()
{
    QPointer self(this);
    const std::optional<int> mode = ValidatedMode();
    if (!mode) {
        co_await DisplayAlert(T::AlertTitle, T::EntryInvalidMessage, T::EntryDismiss);
        co_return;
    }
    // A second tap while this one waits sends nothing more.
    EntryFormClearButton->setEnabled(false);
    // Lives until the coroutine ends, so it spans the request, the alerts and the closing delay,
    // not just the call.
    const platform::WriteInProgress writing(this);
    brenlow::BackOfficeRequest request;
    request.OperationName = T::EntrySubmitOperation;
    request.Parameters = EntryParameters(*mode);
    // Added for the submit alone; the other parameters are built exactly as for the check.
    widgets::AddNow(request.Parameters);
    // Copied before the await, so the form receives the key that was sent even if the entry is
    // edited meanwhile.
    const QString newKey = EntryFormEntryB->text();
    const auto answer = co_await widgets::ExecuteOrAlert(this, request);
    // Nothing here turns submit back on, so after a failure or a refusal the user has to check
    // again.
    if (!self || !answer) {
        co_return;
    }
    // The submit checks again; only what it allowed is handed back to the form.
    QString state;
    switch (Read(*answer, &state)) {
    case Answer::Allowed:
        break;
    case Answer::Refused:
        co_await DisplayAlert(T::AlertTitle, RefusalText(*answer, state), T::AlertDismiss);
        co_return;
    case Answer::None:
        co_await DisplayAlert(T::AlertTitle, T::EntryNoAnswerMessage.arg(QStringLiteral("submit")),
                              T::AlertDismiss);
        co_return;
    }
    // Only a new key goes back to the form: the other modes leave the form's key as it is.
    if (Form && *mode == 0) {
        // Form is a QPointer, so the test above also covers a record form that was destroyed while
        // the request ran.
        Form->SearchEntry->setText(newKey);
    }
    co_await DisplayAlert(T::AlertTitle, T::EntrySubmittedMessage, T::AlertDismiss);
    // The page may also go while the alert is open or during the delay, so it is tested after
    // each.
    if (!self) {
        co_return;
    }
    co_await platform::Delay(600);
    if (!self) {
        co_return;
    }
    co_await Navigation().PopModalAsync();
}

void EntryFormPage::CleanRecordNumber()
{
    const QString text = EntryFormEntryB->text();
    const QString cleaned = RecordFormPage::CleanedKey(text);
    // Writes only a real change, since setText moves the cursor and clears the undo history. A
    // write also emits textChanged, which disables submit until the cleaned key is checked.
    if (cleaned != text) {
        EntryFormEntryB->setText(cleaned);
    }
}

QCoro::Task<> EntryFormPage::GoBack()
{
    co_await Navigation().PopModalAsync();
}
