#include "record_form_states.h"

#include "record_form_captions.h"
#include "record_form_page.h"
#include "record_form_rules.h"
#include "record_form_scopes.h"
#include "record_form_texts.h"

#include "brenlow/back_office_request.h"
#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/delay.h"
#include "platform/editor.h"
#include "platform/entry.h"
#include "platform/handler.h"
#include "platform/keyboard_interop.h"
#include "platform/picker.h"
#include "platform/switch.h"
#include "platform/unsaved_work.h"
#include "platform/web_view.h"
#include "session/session_texts.h"
#include "widgets/searchable_dropdown.h"

#include <QDate>
#include <QDateEdit>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTime>
#include <QTimeEdit>
#include <QTimer>

#include <algorithm>
#include <array>

using namespace RecordFormTexts;

namespace RecordFormStates {

// Maps a distance to a position in the category picker. The bounds are inclusive and tested in
// rising order, so the first match wins: 3500 gives 1, 3501 gives 2. The positions themselves do
// not rise with the distance: 7200 gives 4, while 12000 passes every test and gives 3. Reordering
// the picker's entries means changing these numbers too.
int CategoryIndexForDistance(int metres)
{
    if (metres == 0) {
        return 0;
    }
    if (metres <= 3500) {
        return 1;
    }
    if (metres <= 5000) {
        return 2;
    }
    if (metres <= 10000) {
        return 4;
    }
    return 3;
}

} // namespace RecordFormStates

namespace {

// Hours and minutes of now, seconds dropped.
QTime NowToTheMinute()
{
    const QTime now = platform::Clock::TimeOfDay();
    return QTime(now.hour(), now.minute());
}

void SetPickerIndex(platform::Picker *picker, int index)
{
    // A position past the end leaves the selection as it is. Asking for 0 on a picker that has no
    // entries yet therefore does nothing.
    if (index < picker->count()) {
        picker->SetSelectedIndex(index);
    }
}

} // namespace

// --- New record -------------------------------------------------------------------------------

QCoro::Task<> RecordFormPage::NewRecordAsync()
{
    QPointer self(this);
    // The reservation of the record shown goes back in every state of the form, a locked record
    // included; a release the back office refuses is reported and the form is still cleared.
    platform::RunReported(this, [this] { ReleaseRecord(); });

    bool keepFields = false;
    if (ShowSaveAlerts && RecordId >= 0 && !Sec18Switch2->isToggled()) {
        keepFields = co_await DisplayAlert(ConfirmTitle, NewRecordQuestionText, YesText, NoText);
        if (!self) {
            co_return;
        }
    }
    // Other screens start this without waiting for it: a step the back office fails (the
    // history grids) ends in the standard alert, and the form still takes the new-record state.
    const DepthScope scope(resetDepth);
    heldByOther = false;
    currentRow = {};
    platform::RunReported(this, [this, keepFields] {
        if (keepFields) {
            RunKeepFieldsReset();
        } else {
            RunFullReset();
        }
    });
    ApplyInputStateForNewRecord();
    // A form cleared is clean; one that keeps the fields of a record for a new one holds what
    // the user has not saved yet.
    if (keepFields) {
        edits->MarkEdited();
    } else {
        edits->MarkClean();
    }
}

// Turns the record shown into the draft of a new one: the four amounts below go to zero and the
// key is marked, while Sec5Entry, the pickers, the switches and the contact fields keep their
// values for reuse.
void RecordFormPage::RunKeepFieldsReset()
{
    // The prefix is added only when the caption lacks it, otherwise each further reset would put
    // another one in front.
    if (!Sec5Label1->text().contains(CaptionPrefix)) {
        Sec5Label1->setText(CaptionPrefix + Sec5Label1->text());
    }
    // From here on the form counts as unsaved. The button's visibility does not follow RecordId by
    // itself, so it is set again after each change of the number.
    RecordId = -1;
    QueryPopupButton->setVisible(RecordId > 0);
    for (platform::Entry *entry : { LookupCEntry, Sec3Entry, LookupDEntry, LookupBEntry }) {
        entry->setText(ZeroText);
    }
    // The key is marked as not yet given once: a key that carries the mark already, or what the
    // key clean-up makes of it, is not marked again.
    const QString cleanedMark = QString(NoCodeText).replace(KeyDoubleJoin, KeyJoinChar);
    if (!SearchEntry->text().endsWith(NoCodeText) && !SearchEntry->text().endsWith(cleanedMark)) {
        SearchEntry->setText(SearchEntry->text() + NoCodeText);
    }
    SaveButton->setText(QuerySendText);
    HeaderLabel->setText(QString());
    HeaderLabel->setStyleSheet(QString());
    SearchEntry->setReadOnly(false);
    // The grids ask the back office and may fail, so they come last: by then every field and
    // caption is already reset.
    LoadHistoryGridA();
    LoadHistoryGridB();
}

void RecordFormPage::RunFullReset()
{
    // The pickers whose change loads a list from the back office are set without their
    // handlers: the lists they would load are emptied below.
    const QSignalBlocker blockSec9(Sec9Picker);
    const QSignalBlocker blockSec13(Sec13Picker);
    const QSignalBlocker blockSec15(Sec15Picker);
    const QSignalBlocker blockSec16(Sec16Picker);

    // The record's own stamp starts now.
    Stamp1DatePicker->setDate(platform::Clock::Today());
    Sec4DatePicker->setDate(platform::Clock::Today());
    Stamp1TimePicker->setTime(NowToTheMinute());
    Stamp1TimeEntry->setText(platform::Clock::TimeOfDay().toString(ShortTimeFormat));
    Sec4Entry->setText(Stamp1TimeEntry->text());

    RecordId = -1;
    QueryPopupButton->setVisible(RecordId > 0);

    // Key, subject and amounts.
    SetPickerIndex(SearchPicker, 0);
    Dropdown1Entry->setText(QString());
    SearchEntry->setText(TypedKey);
    for (platform::Entry *entry :
         { LookupCEntry, Sec3Entry, LookupDEntry, LookupBEntry, Sec5Entry }) {
        entry->setText(ZeroText);
    }
    Sec5Switch->setToggled(false);

    // Choice and contact.
    SetPickerIndex(Sec6Picker, 0);
    Sec6Switch1->setToggled(FormCode != FormCodeA3);
    Sec7Entry1->setText(ZeroText);
    Dropdown2Entry->setText(ZeroText);
    // The walk-in switch is the opposite of automatic recalculation, as a person's toggle of
    // either pairs them; the reset sets it at once instead of starting that pairing.
    Sec6Switch2->setToggled(!Sec6Switch1->isToggled());

    // Region, place, period and the contact details.
    SetPickerIndex(Sec9Picker, 0);
    Dropdown3Entry->setText(QString());
    SetPickerIndex(Sec10Picker1, 0);
    SetPickerIndex(Sec10Picker2, 0);
    for (platform::Entry *entry : { Sec11Entry1, Sec9Entry, Sec10Entry, Sec11Entry2 }) {
        entry->setText(QString());
    }

    // Options, item and variant.
    Sec13Switch2->setToggled(false);
    Sec13Switch1->setToggled(false);
    Stamp2Switch->setToggled(false);
    // A new record is neither cancelled nor disputed, settled nor urgent, whatever the previous
    // record was.
    Sec14Switch1->setToggled(false);
    Sec14Switch2->setToggled(false);
    Sec8Switch->setToggled(false);
    Sec13Switch3->setToggled(false);
    Dropdown4Entry->setText(QString());
    Dropdown4Entry->SetBindingContext({});
    Dropdown5Entry->setText(QString());
    Dropdown5Entry->SetBindingContext({});

    // Pick-up and drop-off.
    SetPickerIndex(Sec13Picker, 0);
    SetPickerIndex(Sec15Picker, 0);
    for (platform::Entry *entry :
         { Dropdown6Entry, Dropdown7Entry, Sec15Entry1, Sec15Entry2, Sec15Entry3 }) {
        entry->setText(QString());
    }
    SetPickerIndex(Sec16Picker, 0);
    for (platform::Entry *entry :
         { Dropdown8Entry, Dropdown9Entry, Sec16Entry1, Sec16Entry2, Sec16Entry3 }) {
        entry->setText(QString());
    }
    FormEditor->SetText(QString());
    Sec17Entry1->setText(ZeroText);
    Sec17Entry2->setText(QString());

    if (!Sec5Label1->text().contains(CaptionPrefix)) {
        Sec5Label1->setText(CaptionPrefix + Sec5Label1->text());
    }
    Stamp3Switch->setToggled(false);
    Stamp4Switch->setToggled(false);
    Stamp5Switch->setToggled(false);

    SaveButton->setText(QuerySendText);
    HeaderLabel->setText(QString());
    HeaderLabel->setStyleSheet(QString());
    SearchEntry->setReadOnly(false);

    dropdown3->ClearShownItems();
    dropdown6->ClearShownItems();
    dropdown7->ClearShownItems();
    dropdown9->ClearShownItems();
    dropdown8->ClearShownItems();

    LoadHistoryGridA();
    LoadHistoryGridB();
}

// --- Input states -----------------------------------------------------------------------------

namespace {

// The controls that the two input states set, in their order.
QList<QWidget *> InputStateControls(RecordFormPage *p)
{
    // Both input states walk this list, so a control added here is opened for a new record and,
    // unless it gets its own branch, disabled for a loaded one. Controls left out, such as the
    // time pickers beside the stamp entries, keep whatever state they have.
    return { p->SearchPicker,     p->Dropdown1Entry,  p->SearchEntry,      p->LookupCEntry,
             p->Sec3Entry,        p->LookupDEntry,    p->LookupBEntry,     p->Sec5Entry,
             p->Sec5Switch,       p->Sec6Picker,      p->Sec6Switch1,      p->Sec7Entry1,
             p->Dropdown2Entry,   p->Sec9Picker,      p->Dropdown3Entry,   p->Sec10Picker1,
             p->Sec10Picker2,     p->Sec11Entry1,     p->Sec9Entry,        p->Sec10Entry,
             p->Sec11Entry2,      p->Sec13Switch2,    p->Sec13Switch1,     p->Stamp2Switch,
             p->Dropdown4Entry,   p->Dropdown5Entry,  p->Sec13Picker,      p->Sec15Picker,
             p->Dropdown6Entry,   p->Dropdown7Entry,  p->Sec15Entry1,      p->Sec15Entry2,
             p->Sec15Entry3,      p->Sec16Picker,     p->Dropdown8Entry,   p->Dropdown9Entry,
             p->Sec16Entry1,      p->Sec16Entry2,     p->Sec16Entry3,      p->FormEditor,
             p->Sec17Entry1,      p->Sec17Entry2,     p->Stamp3Switch,     p->Stamp4Switch,
             p->Stamp5Switch,     p->SaveButton,      p->HeaderLabel,      p->ExtractButton,
             p->LiveDataButton,   p->EntryFormButton, p->Stamp1DatePicker, p->Stamp1TimeEntry,
             p->Stamp3DatePicker, p->Stamp3TimeEntry, p->Stamp2DatePicker, p->Stamp2TimeEntry,
             p->Stamp4DatePicker, p->Stamp4TimeEntry, p->Stamp5DatePicker, p->Stamp5TimeEntry };
}

} // namespace

void RecordFormPage::ApplyInputStateForNewRecord()
{
    // Everything is enabled first and the restrictions follow. The item lines below must stay
    // after this loop, which would otherwise open both entries for every level.
    for (QWidget *control : InputStateControls(this)) {
        control->setEnabled(true);
    }
    // The item and its variant stay for the levels that may choose them, as the page load set.
    const bool mayEditItems = std::find(ItemEditLevels.begin(), ItemEditLevels.end(), UserLevel())
        != ItemEditLevels.end();
    Dropdown4Entry->setEnabled(mayEditItems);
    Dropdown5Entry->setEnabled(mayEditItems);
    // What a locked record made read-only is open again.
    SearchEntry->setReadOnly(false);
    Sec3Entry->setReadOnly(false);
    FormEditor->setReadOnly(false);
}

void RecordFormPage::ApplyInputStateForLoadedRecord()
{
    // The focus moves before the loop, because Qt passes it on to another widget by itself when
    // the focused one is disabled.
    SearchEntry->setFocus(Qt::OtherFocusReason);
    for (QWidget *control : InputStateControls(this)) {
        if (control == SearchEntry) {
            // Read-only instead of disabled, so that the key can still be selected and copied. The
            // same goes for the text in FormEditor.
            SearchEntry->setReadOnly(true);
        } else if (control == FormEditor) {
            FormEditor->setReadOnly(true);
        } else if (control == LookupCEntry || control == LookupDEntry || control == LookupBEntry) {
            // The three lookup entries stay usable on a loaded record; the final branch disables
            // whatever has no branch of its own, the save button included.
            control->setEnabled(true);
        } else if (control == Sec3Entry) {
            Sec3Entry->setEnabled(true);
            Sec3Entry->setReadOnly(true);
        } else {
            control->setEnabled(false);
        }
    }
}

// --- Stamps -----------------------------------------------------------------------------------

void RecordFormPage::SetStampNow(int group)
{
    const std::array<QDateEdit *, 5> dates { Stamp1DatePicker, Stamp2DatePicker, Stamp3DatePicker,
                                             Stamp4DatePicker, Stamp5DatePicker };
    const std::array<QTimeEdit *, 5> times { Stamp1TimePicker, Stamp2TimePicker, Stamp3TimePicker,
                                             Stamp4TimePicker, Stamp5TimePicker };
    const std::array<platform::Entry *, 5> entries { Stamp1TimeEntry, Stamp2TimeEntry,
                                                     Stamp3TimeEntry, Stamp4TimeEntry,
                                                     Stamp5TimeEntry };
    const auto at = std::size_t(group - 1);
    dates[at]->setDate(platform::Clock::Today());
    times[at]->setTime(NowToTheMinute());
    entries[at]->setText(platform::Clock::TimeOfDay().toString(ShortTimeFormat));
}

void RecordFormPage::OnStamp2Toggled(bool on)
{
    // The stamp takes the current time in both directions, so switching it off also overwrites
    // what was there.
    SetStampNow(2);
    Sec14Group->setVisible(on);
    if (!on) {
        // The two switches sit in the group just hidden. They go off with it, so that no setting
        // remains that the user cannot see.
        Sec14Switch1->setToggled(false);
        Sec14Switch2->setToggled(false);
    }
}

void RecordFormPage::OnStamp3Toggled(bool)
{
    // The switch position is not looked at: turning it on or off stamps the current date and time
    // alike. Stamps 4 and 5 work the same way.
    SetStampNow(3);
}

void RecordFormPage::OnStamp4Toggled(bool)
{
    SetStampNow(4);
}

void RecordFormPage::OnStamp5Toggled(bool)
{
    SetStampNow(5);
}

void RecordFormPage::OnTimeCompleted(int group)
{
    const std::array<QTimeEdit *, 5> times { Stamp1TimePicker, Stamp2TimePicker, Stamp3TimePicker,
                                             Stamp4TimePicker, Stamp5TimePicker };
    const std::array<platform::Entry *, 5> entries { Stamp1TimeEntry, Stamp2TimeEntry,
                                                     Stamp3TimeEntry, Stamp4TimeEntry,
                                                     Stamp5TimeEntry };
    const auto at = std::size_t(group - 1);
    QTimeEdit *picker = times[at];
    platform::Entry *entry = entries[at];

    const QTime typed = RecordFormRules::ReadTypedTime(entry->text());
    if (!typed.isValid()) {
        // Kept as typed and marked, so that the user corrects it; the picker keeps its time.
        const QString message = BadTimeText.arg(entry->text());
        entry->setProperty("invalidTime", true);
        entry->setToolTip(message);
        QPointer<platform::Entry> guarded(entry);
        platform::Fire(this, [this, guarded, message]() -> QCoro::Task<> {
            co_await DisplayAlert(NoticeAlertTitle, message, SessionTexts::AlertOkText);
            if (guarded) {
                guarded->setFocus(Qt::OtherFocusReason);
                guarded->selectAll();
            }
        });
        return;
    }
    entry->setProperty("invalidTime", false);
    entry->setToolTip(QString());
    picker->setTime(QTime(typed.hour(), typed.minute()));
    picker->setVisible(true);
    picker->setFocus(Qt::OtherFocusReason);
    platform::NativeMethods::SendKeyboardEvent(platform::NativeMethods::EnterKey, 0, 0, 0);
    platform::NativeMethods::SendKeyboardEvent(platform::NativeMethods::EnterKey, 0,
                                               platform::NativeMethods::KeyUpFlag, 0);
    switch (group) {
    case 1:
        SyncTimeEntry1();
        break;
    case 2:
        SyncTimeEntry2();
        break;
    case 3:
        SyncTimeEntry3();
        break;
    case 4:
        SyncTimeEntry5();
        break;
    default:
        SyncTimeEntry4();
        break;
    }
}

void RecordFormPage::OnStamp1TimeCompleted()
{
    OnTimeCompleted(1);
}

void RecordFormPage::OnStamp2TimeCompleted()
{
    OnTimeCompleted(2);
}

void RecordFormPage::OnStamp3TimeCompleted()
{
    OnTimeCompleted(3);
}

void RecordFormPage::OnStamp4TimeCompleted()
{
    OnTimeCompleted(4);
}

void RecordFormPage::OnStamp5TimeCompleted()
{
    OnTimeCompleted(5);
}

// --- Recalculation ----------------------------------------------------------------------------

QCoro::Task<> RecordFormPage::RecalculateAsync()
{
    // The page load's and the reset's own writes fire this through the handlers (filling the
    // category picker, turning the switches off); it recalculates nothing then.
    if (resetDepth > 0 || FirstLoad) {
        co_return;
    }
    // A picker that has entries but no selection gets its first one, so that the tests below
    // compare against a real position.
    for (platform::Picker *picker : { Sec13Picker, Sec15Picker, Sec16Picker }) {
        if (picker->SelectedIndex() < 0 && picker->count() > 0) {
            picker->SetSelectedIndex(0);
        }
    }
    if (Sec5Entry->text().isEmpty()) {
        Sec5Entry->setText(ZeroText);
    }
    // Position 0 counts as no choice. A category alone is not enough: with Sec13Picker at 2, both
    // other pickers at 0 and Sec5Entry at ZeroText, nothing is asked. isVisibleTo looks at the
    // row's own state within the page, so a page that is itself hidden does not stop the
    // calculation.
    const bool due = RecordId <= 0 && Sec13Picker->SelectedIndex() > 0
        && Sec3Row1->isVisibleTo(this)
        && (Sec15Picker->SelectedIndex() > 0 || Sec16Picker->SelectedIndex() > 0
            || Sec5Entry->text() != ZeroText);
    if (!due) {
        co_return;
    }
    // The amount is a proposal: when the back office cannot give one, the amount stays.
    try {
        // The second parameter only carries the catalog type to read the selection as; its value
        // is unused. A picker without a selection sends an empty code.
        const auto code = [](const platform::Picker *picker, auto item) {
            const auto chosen = picker->SelectedAs<decltype(item)>();
            return chosen ? chosen->Code : QString();
        };
        brenlow::BackOfficeRequest request;
        request.OperationName = RecalculateOperation;
        request.Parameters.Add(RecalcParam1, code(Sec13Picker, FormCatalogItemE {}))
            .Add(RecalcParam2, FormCode)
            .Add(RecalcParam3, code(Sec15Picker, FormCatalogItemF {}))
            .Add(RecalcParam4, code(Sec16Picker, FormCatalogItemF {}))
            .Add(RecalcParam5, Sec5Entry->text())
            .Add(RecalcParam6, Sec6Switch1->isToggled() ? SessionTexts::FlagYes : FlagNo);
        const brenlow::ResultTable result = request.Execute();
        if (result.RowCount() < 1) {
            co_return;
        }
        double largest = 0;
        bool any = false;
        for (const QString &column : { RecalcColumnA, RecalcColumnB, RecalcColumnC }) {
            bool read = false;
            const double value = result.Text(0, column).toDouble(&read);
            if (!read) {
                co_return;
            }
            largest = any ? std::max(largest, value) : value;
            any = true;
        }
        Sec3Entry->setText(QString::number(largest, 'f', AmountDecimals));
    } catch (...) {
    }
}

void RecordFormPage::TriggerRecalculate(bool)
{
    // The layout's, the reset's and the load's own writes pair nothing: 800 ms later the pairing
    // would turn the walk-in switch against what the record holds.
    if (resetDepth > 0 || loadDepth > 0 || FirstLoad) {
        return;
    }
    platform::Fire(this, [this]() -> QCoro::Task<> {
        QPointer self(this);
        co_await platform::Delay(800);
        if (!self) {
            co_return;
        }
        Sec6Switch2->setToggled(!Sec6Switch1->isToggled());
        if (Sec6Switch1->isToggled()) {
            co_await RecalculateAsync();
        }
    });
}

// --- Section handlers -------------------------------------------------------------------------

void RecordFormPage::OnSec5SwitchToggled(bool on)
{
    // Switching off also zeroes the amounts, Sec3Entry only while its row is shown. The
    // recalculation that follows can then put a new proposal there if one of the other pickers
    // still calls for it.
    Sec5Group->setVisible(on);
    if (!on) {
        Sec5Entry->setText(ZeroText);
        if (Sec3Row1->isVisibleTo(this)) {
            Sec3Entry->setText(ZeroText);
        }
    }
    platform::Fire(this, &RecordFormPage::RecalculateAsync);
}

void RecordFormPage::EditDropdown6Tag(const QString &tag, bool on)
{
    const QString text = Dropdown6Entry->text();
    if (text.isEmpty()) {
        Dropdown6Entry->setText(tag);
    } else if (on && !text.contains(tag)) {
        // The tag goes in front without a separator, so it has to bring its own, and it is not
        // added when the text holds it already. With both tags set, the one switched on last
        // stands first.
        Dropdown6Entry->setText(tag + text);
    } else if (!on) {
        QString without = text;
        // Takes out every occurrence of the tag, including one the user typed, and leaves the rest
        // of the text as it is.
        without.remove(tag);
        Dropdown6Entry->setText(without);
    }
}

void RecordFormPage::OnSec13Switch2Toggled(bool on)
{
    EditDropdown6Tag(Dropdown6TagA, on);
}

void RecordFormPage::OnSec13Switch1Toggled(bool on)
{
    EditDropdown6Tag(Dropdown6TagB, on);
}

void RecordFormPage::OnSec13Switch4Toggled(bool on)
{
    Sec13Label1->setText(on ? RecordFormCaptions::Sec13CaptionOn
                            : RecordFormCaptions::Sec13CaptionOff);
}

void RecordFormPage::OnSec13PickerChanged(int)
{
    platform::Fire(this, &RecordFormPage::RecalculateAsync);
}

void RecordFormPage::OnSec13Label2Tapped()
{
    if (Sec18Switch2->isToggled()) {
        platform::Fire(this, [this]() -> QCoro::Task<> {
            co_await DisplayAlert(NoticeAlertTitle, ChargeCheckClosedText,
                                  SessionTexts::AlertOkText);
        });
        return;
    }
    // The check is the one of a new record; the loaded record's number comes back after it.
    const int kept = RecordId;
    RecordId = -1;
    QueryPopupButton->setVisible(RecordId > 0);
    try {
        // Whatever the check throws is dropped here, so the lines that restore the number always
        // run. RecordId is -1 only during this call; work that the check merely starts and that
        // reads it later sees the loaded number again.
        CheckAndAlert();
    } catch (...) {
    }
    RecordId = kept;
    QueryPopupButton->setVisible(RecordId > 0);
}

void RecordFormPage::OnSec18Button1Clicked()
{
    platform::RunReported(this, [this] {
        brenlow::BackOfficeRequest request;
        request.OperationName = ClipboardCodeOperation;
        request.Parameters.Add(ReleaseRecordParam, qint32(RecordId));
        const brenlow::ResultTable result = request.Execute();
        // Without a row or the expected column there is no code, and the click ends with neither a
        // copy nor a message.
        if (result.RowCount() < 1 || !result.HasColumn(ClipboardCodeColumn)) {
            return;
        }
        const QString code = result.Text(0, ClipboardCodeColumn);
        const QString message = ClipboardNoteA + Dropdown4Entry->text() + ClipboardNoteB;
        // Copying and alert are started separately and neither waits for the other, so the message
        // does not depend on the result of the copy.
        platform::Fire(
            this, [code]() -> QCoro::Task<> { co_await platform::Clipboard::SetTextAsync(code); });
        platform::Fire(this, [this, message]() -> QCoro::Task<> {
            co_await DisplayAlert(NoticeAlertTitle, message, SessionTexts::AlertOkText);
        });
    });
}

void RecordFormPage::TrimEntry(platform::Entry *entry)
{
    // Only blanks go; a tab or another space character the user typed stays.
    QString text = entry->text();
    if (text.isEmpty()) {
        return;
    }
    // Finds the first and last character that is not a blank and keeps what lies between. For two
    // blanks, 12 and one blank, start is 2 and end is 4, which leaves 12. The test against start
    // in the second loop stops it on text of blanks only, which becomes empty.
    qsizetype start = 0;
    while (start < text.size() && text[start] == u' ') {
        ++start;
    }
    qsizetype end = text.size();
    while (end > start && text[end - 1] == u' ') {
        --end;
    }
    // The entry is written only when something was cut, so unchanged text causes no needless
    // setText.
    if (start > 0 || end < text.size()) {
        entry->setText(text.mid(start, end - start));
    }
}

void RecordFormPage::OnSec5EntryUnfocused()
{
    // An entry left empty starts nothing. One holding only blanks passes this test, is trimmed to
    // empty, and RecalculateAsync then fills in ZeroText.
    if (Sec5Entry->text().isEmpty()) {
        return;
    }
    TrimEntry(Sec5Entry);
    platform::Fire(this, &RecordFormPage::RecalculateAsync);
}

void RecordFormPage::OnSec7Entry2Unfocused()
{
    TrimEntry(Sec7Entry2);
}

void RecordFormPage::OnSec9EntryUnfocused()
{
    TrimEntry(Sec9Entry);
}

void RecordFormPage::OnSec10EntryUnfocused()
{
    TrimEntry(Sec10Entry);
}

void RecordFormPage::OnSec11Entry1Unfocused()
{
    TrimEntry(Sec11Entry1);
}

void RecordFormPage::OnSec11Entry2Unfocused()
{
    TrimEntry(Sec11Entry2);
}

void RecordFormPage::OnSec15Entry1Unfocused()
{
    TrimEntry(Sec15Entry1);
}

void RecordFormPage::OnSec15Entry2Unfocused()
{
    TrimEntry(Sec15Entry2);
}

void RecordFormPage::OnSec15Entry3Unfocused()
{
    TrimEntry(Sec15Entry3);
}

void RecordFormPage::OnSec16Entry1Unfocused()
{
    TrimEntry(Sec16Entry1);
}

void RecordFormPage::OnSec16Entry2Unfocused()
{
    TrimEntry(Sec16Entry2);
}

void RecordFormPage::OnSec16Entry3Unfocused()
{
    TrimEntry(Sec16Entry3);
}

void RecordFormPage::OnRowEntry2TextChanged(const QString &)
{
    // The reset empties both entries; that starts no area check.
    if (resetDepth > 0) {
        return;
    }
    // Runs on the next pass of the event loop, after the current text change has been fully
    // handled. The page is the timer's context, so a page destroyed before that cancels the call.
    QTimer::singleShot(0, this, [this] { RunOnMainThreadB(); });
}

void RecordFormPage::OnWebViewNavigated()
{
    // A loaded record keeps its saved category; only a new one takes it from the map preview.
    if (RecordId > 0) {
        return;
    }
    platform::Fire(this, [this]() -> QCoro::Task<> {
        QPointer self(this);
        // The preview is a hint: a page that gives no distance leaves the category alone.
        try {
            const QString result =
                co_await FormWebView->EvaluateJavaScriptAsync(WebViewValueScript);
            if (!self) {
                co_return;
            }
            bool read = false;
            // Only a whole number counts: 4200 selects position 2, whereas 4200.5 or an empty
            // result changes nothing. A position the picker does not have is ignored by
            // SetPickerIndex.
            const int metres = result.trimmed().toInt(&read);
            if (read) {
                SetPickerIndex(Sec13Picker, RecordFormStates::CategoryIndexForDistance(metres));
            }
        } catch (...) {
        }
    });
}
