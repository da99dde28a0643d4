/*
 * Turns an existing entry form page into a reservation form by finding its controls, relabelling
 * or hiding parts of it and adding handlers. The form list fills both pickers, and choosing a form
 * in the first enables the key entry. Leaving that entry then sends a release if it is empty, or a
 * search with its key if it is not. TypedKey and ReservedRecord carry the state between these
 * calls. Back office work runs in coroutines that can outlast the form, so they check that it
 * still exists after a wait before they touch its members.
 */
#include "checkout_form_page.h"

#include "entry_form_page.h"
#include "lookups_texts.h"

#include "brenlow/back_office_call.h"
#include "brenlow/back_office_request.h"
#include "brenlow/result_table.h"
#include "platform/events.h"
#include "platform/handler.h"
#include "platform/page.h"
#include "platform/picker.h"
#include "platform/unsaved_work.h"
#include "record_form/catalog_items.h"
#include "record_form/record_form_texts.h"
#include "session/session_texts.h"
#include "session/user_context.h"
#include "widgets/back_office_alert.h"
#include "widgets/back_office_clock.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <stdexcept>

namespace {

template<class Control> Control *Find(platform::Page *page, const char *name)
{
    // The type has to match as well as the object name: a control of the right name but another
    // class counts as missing.
    auto *control = page->findChild<Control *>(QLatin1StringView(name));
    if (!control) {
        throw std::logic_error(std::string("The check-out form has no control ") + name);
    }
    return control;
}

} // namespace

CheckoutForm::CheckoutForm(EntryFormPage *page)
    : QObject(page)
    , page(page)
{
}

CheckoutForm *CheckoutForm::Attach(EntryFormPage *page)
{
    auto *form = new CheckoutForm(page);
    try {
        form->EntryFormKeyEntry = Find<QLineEdit>(page, "EntryFormKeyEntry");
        form->EntryFormEntryB = Find<QLineEdit>(page, "EntryFormEntryB");
        form->EntryFormEntryC = Find<QLineEdit>(page, "EntryFormEntryC");
        form->EntryFormEntryD = Find<QLineEdit>(page, "EntryFormEntryD");
        form->EntryFormPicker = Find<platform::Picker>(page, "EntryFormPicker");
        form->EntryFormSecondPicker = Find<platform::Picker>(page, "EntryFormSecondPicker");
        form->EntryFormClearButton = Find<QPushButton>(page, "EntryFormClearButton");
    } catch (...) {
        // The form is already the page's child, so without this a half-wired form would stay on
        // the page for as long as the page lives.
        delete form;
        throw;
    }

    page->SetBackgroundColor(QColor(255, 255, 255, 128));
    page->setContentsMargins(20, 20, 20, 20);
    // Has to follow the lookups above, because it compares label buddies with EntryFormKeyEntry
    // and sets that entry's placeholder.
    form->SayWhatGoesWhere();

    form->EntryFormKeyEntry->setEnabled(false);
    connect(form->EntryFormPicker, &platform::Picker::SelectedIndexChanged, form,
            &CheckoutForm::OnFormChosen);
    form->TypedKey.clear();
    form->ReservedRecord.clear();
    platform::OnUnfocused(form->EntryFormKeyEntry, form,
                          [form] { platform::Fire(form, &CheckoutForm::CheckoutRecordAsync); });
    // Queued, so that the entry form's own submit handler has run first.
    connect(form->EntryFormClearButton, &QPushButton::clicked, form, &CheckoutForm::ClearForm,
            Qt::QueuedConnection);
    // Started last, when the picker's handler is connected and the key entry is disabled, so no
    // key can be typed before a form is chosen.
    platform::Fire(form, &CheckoutForm::FillPickersAsync);
    return form;
}

void CheckoutForm::SayWhatGoesWhere()
{
    // The entry form's own captions and modes speak of changing a record; here only the first
    // row counts: the key on the left, the form on the right.
    page->SetTitle(LookupsTexts::CheckoutTitle);
    auto *hint = new QLabel(LookupsTexts::CheckoutHint, page);
    hint->setObjectName(LookupsTexts::CheckoutHintName);
    hint->setWordWrap(true);
    hint->setContentsMargins(0, 0, 0, 10);
    if (auto *stack = qobject_cast<QBoxLayout *>(page->layout())) {
        stack->insertWidget(0, hint);
    }
    // The entry form's modes change a record's key, caption or form; the check-out has none, so
    // they do not show.
    QList<QWidget *> unused;
    for (const char *name : { "KeyModeSwitch", "TextModeSwitch", "FormModeSwitch" }) {
        if (auto *mode = page->findChild<QWidget *>(QLatin1StringView(name))) {
            unused.append(mode);
        }
    }
    // Captions are matched to controls through their buddy. A label without one, such as the hint
    // just added, matches neither test and stays as it is, since neither the key entry nor the
    // list holds a null pointer.
    for (QLabel *caption : page->findChildren<QLabel *>()) {
        if (caption->buddy() == EntryFormKeyEntry) {
            caption->setText(LookupsTexts::CheckoutKeyCaption);
        } else if (unused.contains(caption->buddy())) {
            caption->hide();
        }
    }
    for (QWidget *control : std::as_const(unused)) {
        control->hide();
    }
    EntryFormKeyEntry->setPlaceholderText(LookupsTexts::CheckoutKeyPlaceholder);
}

QCoro::Task<> CheckoutForm::FillPickersAsync()
{
    // The guard lives in the coroutine's frame, not in the form, so it can still be tested after
    // the form is destroyed during the wait.
    QPointer self(this);
    const std::optional<brenlow::ResultTable> table = co_await page->LoadFormListAsync();
    if (!self || !table) {
        co_return;
    }
    QList<OptionItem> items;
    for (int row = 0; row < table->RowCount(); ++row) {
        items.append({ table->Text(row, LookupsTexts::FormCodeColumn),
                       table->Text(row, LookupsTexts::FormTypeNameColumn) });
    }
    const auto text = [](const OptionItem &item) {
        return item.Text;
    };
    // The pickers hold whole OptionItem values and show only their text; CheckoutRecordAsync later
    // reads the code back from the selected item.
    EntryFormPicker->SetItemsSource(items, text);
    EntryFormSecondPicker->SetItemsSource(items, text);
    // The placeholder shows what the picker is for ("Choose a form"); the key stays disabled.
    if (!items.isEmpty()) {
        EntryFormPicker->SetSelectedIndex(0);
    }
    // Called directly as well as through the signal, so the key entry's state is also settled for
    // an empty list, where no index is set.
    OnFormChosen();
}

void CheckoutForm::OnFormChosen()
{
    const int index = EntryFormPicker->SelectedIndex();
    // Row 0 is the prompt, not a form, so index 0 and a missing selection (-1) disable the entry,
    // while index 1 is the first that enables it.
    EntryFormKeyEntry->setEnabled(index > 0 && EntryFormPicker->SelectedItem().isValid());
}

void CheckoutForm::ClearForm()
{
    EmptyEntriesAndState();
    // The focus passes through the key entry and rests on the last entry, as a person would
    // start over; leaving the key entry empty there releases nothing that was not released.
    EntryFormKeyEntry->setFocus(Qt::OtherFocusReason);
    EntryFormEntryD->setFocus(Qt::OtherFocusReason);
}

// Shared by the clear button and a successful release. It leaves both pickers alone, so the chosen
// form remains and the key entry stays enabled for the next key.
void CheckoutForm::EmptyEntriesAndState()
{
    EntryFormKeyEntry->clear();
    TypedKey.clear();
    ReservedRecord.clear();
    EntryFormEntryB->clear();
    EntryFormEntryC->clear();
    EntryFormEntryD->clear();
}

QString CheckoutForm::UserCode() const
{
    const brenlow::ResultTable &user = UserContext::Instance().UserTable;
    return user.IsEmpty() ? QString() : user.Text(0, SessionTexts::UserCodeColumn);
}

QCoro::Task<> CheckoutForm::CheckoutRecordAsync()
{
    using namespace RecordFormTexts;
    // One call handles one leaving of the key entry, and the write marker below lives until the
    // coroutine returns, so it also covers the alerts shown on the way.
    QPointer self(this);
    const widgets::FailureAlert failure { LookupsTexts::CheckoutFailedTitle,
                                          LookupsTexts::CheckoutFailedMessage,
                                          SessionTexts::AlertCloseText };
    const QString userCode = UserCode();
    const QString device = UserContext::Instance().GetLocalIpAddress();
    // A reservation or release is a write: closing the window waits for it.
    const platform::WriteInProgress writing(page);

    if (EntryFormKeyEntry->text().isEmpty()) {
        brenlow::BackOfficeRequest release;
        release.OperationName = RecordReleaseOperation;
        release.Parameters.Add(ReleaseRecordParam, ReservedRecord.toInt())
            .Add(UserCodeParam, userCode)
            .Add(DeviceAddressParam, device);
        const auto released = co_await widgets::ExecuteOrAlert(page, release, failure);
        // A failed release returns before anything is emptied, so ReservedRecord keeps its id and
        // leaving the empty entry again can retry.
        if (!self || !released) {
            co_return;
        }
        EmptyEntriesAndState();
        co_return;
    }

    // Stored before the wait, so TypedKey holds the key that was sent even if the entry is edited
    // while the search runs.
    TypedKey = EntryFormKeyEntry->text();
    const std::optional<OptionItem> chosen = EntryFormPicker->SelectedAs<OptionItem>();
    const QString formCode = chosen ? chosen->Code : QString();
    // The search also does the reserving: it carries the user and device, and no separate reserve
    // call follows it.
    brenlow::BackOfficeRequest search;
    search.OperationName = RecordSearchOperation;
    search.Parameters.Add(SearchKeyParam, TypedKey)
        .Add(SearchFormParam, formCode)
        .Add(UserCodeParam, userCode)
        .Add(DeviceAddressParam, device)
        .Add(SearchExtraParam, QString());
    widgets::AddNow(search.Parameters);
    const auto found = co_await widgets::ExecuteOrAlert(page, search, failure);
    if (!self || !found) {
        co_return;
    }
    if (found->IsEmpty()) {
        // No record has the key: say so; the key stays to be corrected.
        const QString key = TypedKey;
        const QString formText = chosen ? chosen->Text : QString();
        co_await page->DisplayAlert(LookupsTexts::KeyNotFoundTitle,
                                    LookupsTexts::KeyNotFoundMessage.arg(formText, key),
                                    SessionTexts::AlertCloseText);
        co_return;
    }

    const QString recordId = found->Text(0, RecordIdColumn);
    // A lock stops the user only when someone else holds it. If user 7 holds the record, user 9 is
    // turned away, while user 7 passes on to the last line and has the id stored again.
    if (found->Text(0, LockedFlagColumn) == SessionTexts::FlagYes
        && found->Text(0, LockHolderColumn) != userCode) {
        brenlow::BackOfficeRequest holder;
        holder.OperationName = LockHolderOperation;
        holder.Parameters.Add(HolderRecordParam, recordId.toInt());
        const auto holders = co_await widgets::ExecuteOrAlert(page, holder, failure);
        // Only the form's existence is tested here. A failed or empty holder lookup must not end
        // the call, because the user still has to be told that the record is taken; the general
        // message then replaces the holder's name.
        if (!self) {
            co_return;
        }
        const QString message = holders && !holders->IsEmpty()
            ? HeldByText + holders->Text(0, FullNameColumn)
            : LookupsTexts::RecordInUseMessage;
        co_await page->DisplayAlert(ConfirmTitle, message, SessionTexts::AlertCloseText);
        if (!self) {
            co_return;
        }
        // Unlike a key that was not found, which stays for correction, a key held by someone else
        // is removed together with the state, so no id remains that this user has not reserved.
        EntryFormKeyEntry->clear();
        TypedKey.clear();
        ReservedRecord.clear();
        co_return;
    }
    // Reached only when the record is unlocked or locked by this user; the id is what a later
    // release sends.
    ReservedRecord = recordId;
}
