#include "record_form_amounts.h"
#include "record_form_captions.h"
#include "record_form_page.h"
#include "record_form_rules.h"
#include "record_form_scopes.h"
#include "record_form_texts.h"

#include "brenlow/back_office_call.h"
#include "brenlow/back_office_error.h"
#include "brenlow/decimal.h"
#include "platform/activity_indicator.h"
#include "platform/clock.h"
#include "platform/delay.h"
#include "platform/editor.h"
#include "platform/entry.h"
#include "platform/handler.h"
#include "platform/picker.h"
#include "platform/switch.h"
#include "platform/unsaved_work.h"
#include "session/session_texts.h"
#include "session/user_context.h"
#include "widgets/back_office_alert.h"
#include "widgets/back_office_clock.h"

#include <QDate>
#include <QDateEdit>
#include <QDateTime>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTime>
#include <QTimeEdit>

#include <exception>
#include <stdexcept>
#include <variant>

using namespace RecordFormTexts;

namespace {

using brenlow::BackOfficeValue;

// Adds a value of whichever kind it holds.
void AddValue(brenlow::BackOfficeParameters &parameters, const QString &name,
              const BackOfficeValue &value)
{
    // The visitor is generic, so Add is picked by the type held at run time: a qint32 goes in as a
    // number and a QString as text.
    std::visit([&](const auto &held) { parameters.Add(name, held); }, value);
}

// A "text or 0" value: the entry's text, or the whole number 0 when it has none. A Qt entry
// has no text that was never set apart from the empty one, so an empty entry counts as none.
BackOfficeValue TextOrZero(const platform::Entry *entry)
{
    const QString text = entry->text();
    if (text.isEmpty()) {
        return qint32(0);
    }
    return text;
}

// The date and time of a stamp group: no date while its switch is off.
QString StampValue(const QDateEdit *date, const QTimeEdit *time, const platform::Switch *on)
{
    // The date picker keeps a date even while the switch is off, so the switch alone decides
    // whether a stamp is sent.
    if (!on->isToggled()) {
        return EmptyDateText;
    }
    return date->date().toString(DateOnlyFormat) + JoinText + time->time().toString(IsoTimeFormat);
}

// The code of the first item whose text is the entry's text exactly; NoCodeText otherwise.
template<class Item>
QString LookupValue(const platform::Entry *entry, const std::optional<QList<Item>> &items)
{
    const QString text = entry->text();
    // A list that was never filled gives the same answer as a text without a match. The comparison
    // below is exact, so a difference in case or spacing is no match either, and of two items with
    // equal text the first one wins.
    if (text.isEmpty() || !items) {
        return NoCodeText;
    }
    for (const Item &item : *items) {
        if (item.Text == text) {
            return item.Code;
        }
    }
    return NoCodeText;
}

// The code of an item chosen in a searchable entry: 0 when the entry is empty, ZeroText when no
// item of the list has its text.
template<class Item>
BackOfficeValue ChosenCode(const platform::Entry *entry, const std::optional<QList<Item>> &items)
{
    const QString text = entry->text();
    if (text.isEmpty()) {
        return qint32(0);
    }
    // The two ways of having no code differ in type: an empty entry has already left as the number
    // 0, while a typed text that matches nothing, or a list that is not there, ends as ZeroText.
    if (items) {
        for (const Item &item : *items) {
            if (item.Text == text) {
                return item.Code;
            }
        }
    }
    return ZeroText;
}

// The chosen item's code, or `none` when nothing of that class is chosen.
template<class Item>
BackOfficeValue SelectedCode(const platform::Picker *picker, BackOfficeValue none)
{
    // Unlike SelectedText, this does not leave out the placeholder: with index 0 chosen, the code
    // of that first item is sent as it stands.
    const std::optional<Item> item = picker->SelectedAs<Item>();
    if (!item) {
        return none;
    }
    return item->Code;
}

// The chosen item's text; the empty text when nothing is chosen or only the placeholder (the
// first item, which names the picker and is no value).
template<class Item> QString SelectedText(const platform::Picker *picker)
{
    const std::optional<Item> item = picker->SelectedAs<Item>();
    if (!item || picker->SelectedIndex() <= 0) {
        return {};
    }
    return item->Text;
}

// Sends the state as the number 1 or 0; SwitchText is for the parameters that take the state as a
// text.
qint32 SwitchValue(const platform::Switch *on)
{
    return on->isToggled() ? 1 : 0;
}

QString SwitchText(const platform::Switch *on)
{
    return on->isToggled() ? SwitchOnText : SwitchOffText;
}

// A text the back office takes up to DropdownTextMaxLength characters; longer ones are refused
// before the save is sent.
QString ShortText(const platform::Entry *entry)
{
    // The length is counted in UTF-16 units, as TooLongProblem counts it, and a text of exactly
    // DropdownTextMaxLength still passes. SaveRecordAsync runs that check first, so a text cut to
    // nothing here would mean that the parameters were built without it.
    return entry->text().size() <= DropdownTextMaxLength ? entry->text() : QString();
}

// The text a picker shows for its chosen item, ZeroText when none is chosen.
QString PickerText(const platform::Picker *picker)
{
    // Only a picker with no selection gives ZeroText; a chosen placeholder at index 0 sends its
    // own text.
    return picker->SelectedIndex() < 0 ? ZeroText : picker->currentText();
}

// Reads row 0 of the user table. An empty table or one without the column gives the empty text, so
// the save can go on without that value.
QString UserColumn(const QString &column)
{
    const brenlow::ResultTable &user = UserContext::Instance().UserTable;
    if (user.IsEmpty() || !user.HasColumn(column)) {
        return {};
    }
    return user.Text(0, column);
}

// The auxiliary entry shows its stamp as people read it; the back office takes it as ISO text.
QString AuxStampValue(const QString &shown)
{
    // LoadRecord writes the entry in StampFormat, so that format is tried first. ISO text is
    // accepted as well, and anything else, the empty text included, counts as no date.
    QDateTime stamp = QDateTime::fromString(shown, StampFormat);
    if (!stamp.isValid()) {
        stamp = QDateTime::fromString(shown, IsoStampFormat);
    }
    return stamp.isValid() ? stamp.toString(IsoStampFormat) : EmptyDateText;
}

// An amount as the form writes amounts; `what` names the field when the text is not a number.
brenlow::Decimal ReadAmount(const QString &text, const QString &what)
{
    const std::optional<brenlow::Decimal> amount = RecordFormAmounts::Read(text);
    if (!amount) {
        throw std::invalid_argument(NotANumberText.arg(what, text).toStdString());
    }
    return *amount;
}

QString FormatAmount(const brenlow::Decimal &value)
{
    return RecordFormAmounts::Rounded(value, AmountDecimals).Text();
}

// A date picker's date with the time of the entry beside it, as hours and minutes; the entry
// was checked to hold a time before the save was sent.
QString DateWithEntry(const QDateEdit *date, const platform::Entry *time)
{
    return date->date().toString(DateOnlyFormat) + JoinText
        + RecordFormRules::ReadTypedTime(time->text()).toString(ShortTimeFormat);
}

} // namespace

// --- Parameters -------------------------------------------------------------------------------

brenlow::BackOfficeParameters RecordFormPage::BuildSaveParameters() const
{
    const auto settingsCode = [this] {
        return SettingsRow.IsEmpty() || !SettingsRow.HasColumn(SettingsCodeColumn)
            ? QString()
            : SettingsRow.Text(0, SettingsCodeColumn);
    };
    const auto name = [](const QWidget *control) {
        return control->objectName();
    };

    brenlow::BackOfficeParameters p;
    p.Add(HolderRecordParam, qint32(RecordId))
        .Add(SearchFormParam, settingsCode())
        .Add(name(SearchPicker), SelectedText<FormCatalogItemA>(SearchPicker))
        .Add(name(SearchEntry), SearchEntry->text())
        .Add(SaveParam05, Dropdown1Entry->text())
        .Add(UserCodeParam, UserCode())
        .Add(name(Sec4DatePicker), DateWithEntry(Sec4DatePicker, Sec4Entry))
        .Add(name(Stamp1DatePicker), DateWithEntry(Stamp1DatePicker, Stamp1TimeEntry))
        .Add(name(Dropdown4AuxEntry),
             Dropdown4Entry->HoldsContext<CatalogItem>() ? AuxStampValue(Dropdown4AuxEntry->text())
                                                         : EmptyDateText)
        .Add(name(Dropdown1Entry), Dropdown1Entry->text());
    AddValue(p, name(Sec13Picker), SelectedCode<FormCatalogItemE>(Sec13Picker, ZeroText));
    AddValue(p, name(Sec6Picker), SelectedCode<ChoiceItem>(Sec6Picker, ZeroText));
    AddValue(p, name(Sec3Entry), TextOrZero(Sec3Entry));
    p.Add(name(Dropdown3Entry), Dropdown3Entry->text())
        .Add(name(Sec10Picker1), SelectedText<FormCatalogValueB>(Sec10Picker1))
        .Add(name(Sec10Picker2), SelectedText<FormCatalogItemD>(Sec10Picker2))
        .Add(SaveParam17, Sec11Entry1->text())
        .Add(name(Sec11Entry2), Sec11Entry2->text())
        .Add(name(Dropdown2Entry), Dropdown2Entry->text());
    AddValue(p, name(Dropdown4Entry), ChosenCode(Dropdown4Entry, L_Dd4Items));
    AddValue(p, name(Dropdown5Entry), ChosenCode(Dropdown5Entry, L_Dd5Items));
    AddValue(p, name(Sec7Entry1), TextOrZero(Sec7Entry1));
    p.Add(name(Sec10Entry), Sec10Entry->text())
        .Add(name(Stamp3DatePicker), StampValue(Stamp3DatePicker, Stamp3TimePicker, Stamp3Switch))
        .Add(SaveParam25, SwitchValue(Stamp5Switch))
        .Add(name(Stamp5DatePicker), StampValue(Stamp5DatePicker, Stamp5TimePicker, Stamp5Switch))
        .Add(SaveParam27, SwitchValue(Stamp2Switch))
        .Add(name(Sec14Switch2), SwitchValue(Sec14Switch2))
        .Add(name(Stamp2DatePicker), StampValue(Stamp2DatePicker, Stamp2TimePicker, Stamp2Switch));
    AddValue(p, SaveParam30, SelectedCode<FormCatalogItemF>(Sec15Picker, qint32(-1)));
    p.Add(SaveParam31, LookupValue(Dropdown6Entry, L_Dd6Items))
        .Add(SaveParam32, LookupValue(Dropdown7Entry, L_Dd7Items))
        .Add(name(Sec15Entry1), Sec15Entry1->text())
        .Add(SaveParam34, QString())
        .Add(name(Sec15Entry2), Sec15Entry2->text());
    AddValue(p, SaveParam36, SelectedCode<FormCatalogItemF>(Sec16Picker, qint32(-1)));
    p.Add(SaveParam37, LookupValue(Dropdown8Entry, L_Dd8Items))
        .Add(SaveParam38, LookupValue(Dropdown9Entry, L_Dd9Items))
        .Add(name(Sec16Entry1), Sec16Entry1->text())
        .Add(SaveParam40, QString())
        .Add(name(Sec16Entry2), Sec16Entry2->text())
        .Add(name(Sec9Entry), Sec9Entry->text());
    AddValue(p, name(Sec5Entry), TextOrZero(Sec5Entry));
    AddValue(p, name(LookupBEntry), TextOrZero(LookupBEntry));
    AddValue(p, name(Sec17Entry1), TextOrZero(Sec17Entry1));
    AddValue(p, SaveParam46, TextOrZero(Sec17Entry1));
    p.Add(SaveParam47, QString())
        .Add(name(Sec6Switch2), SwitchText(Sec6Switch2))
        .Add(SaveParam49, QString())
        .Add(SaveParam50, QString())
        .Add(SaveParam51, QString())
        .Add(SaveParam52, QString())
        .Add(SaveParam53, QString())
        .Add(name(FormEditor), FormEditor->Text())
        // Stamps cross the back office as ISO text.
        .Add(SaveParam55,
             Stamp5Switch->isToggled() ? platform::Clock::Now().toString(IsoStampFormat)
                                       : EmptyDateText)
        .Add(name(Sec14Switch1), SwitchValue(Sec14Switch1))
        .Add(SaveParam57, SessionTexts::FlagYes)
        .Add(SaveParam58, SessionTexts::FlagYes);
    AddValue(p, name(Sec9Picker), SelectedCode<FormCatalogItemC>(Sec9Picker, qint32(0)));
    p.Add(name(Stamp4DatePicker), StampValue(Stamp4DatePicker, Stamp4TimePicker, Stamp4Switch))
        .Add(name(Sec6Switch1), SwitchText(Sec6Switch1));
    if (LookupDEntry->text().isEmpty()) {
        p.Add(name(LookupDEntry), qint32(0));
    } else {
        p.Add(name(LookupDEntry), LookupDEntry->text());
    }
    AddValue(p, name(LookupCEntry), TextOrZero(LookupCEntry));
    p.Add(name(Sec15Picker), SelectedText<FormCatalogItemF>(Sec15Picker))
        .Add(name(Dropdown6Entry), ShortText(Dropdown6Entry))
        .Add(name(Dropdown7Entry), ShortText(Dropdown7Entry))
        .Add(name(Sec16Picker), SelectedText<FormCatalogItemF>(Sec16Picker))
        .Add(name(Dropdown8Entry), ShortText(Dropdown8Entry))
        .Add(name(Dropdown9Entry), ShortText(Dropdown9Entry))
        .Add(name(Sec5Label1),
             Sec5Label1->text().contains(CaptionPrefix) ? NoCodeText : Sec5Label1->text())
        .Add(SaveParam71, ZeroText)
        .Add(name(Sec13Switch2), SwitchValue(Sec13Switch2))
        .Add(SaveParam73, ZeroText)
        .Add(name(Sec15Entry3), Sec15Entry3->text())
        .Add(name(Sec16Entry3), Sec16Entry3->text())
        .Add(SaveParam76, UserColumn(SessionTexts::ScopeColumn))
        .Add(SaveParam77, ZeroText)
        .Add(SaveParam78, ZeroText)
        .Add(SearchExtraParam, QString())
        .Add(name(Sec17Entry2), Sec17Entry2->text())
        .Add(name(Sec7Entry2), Sec7Entry2->text())
        .Add(SaveParam82, ZeroText)
        .Add(name(Sec8Switch), SwitchValue(Sec8Switch))
        .Add(name(Sec8Picker1), PickerText(Sec8Picker1))
        .Add(name(Sec8Picker2), PickerText(Sec8Picker2))
        .Add(SaveParam86, QString());
    // The back office stamps a new record and its history with the client's clock.
    widgets::AddNow(p);
    return p;
}

// Names the first entry over the limit in the order of the table, or gives the empty text when all
// of them fit. It has to run before BuildSaveParameters, where ShortText would turn a long site or
// unit into empty text without a word.
QString RecordFormPage::TooLongProblem() const
{
    // The back office keeps at most this much of a catalogue text; a longer one would be cut or
    // lost, so the save is refused and says which field to shorten.
    const std::pair<const platform::Entry *, QString> checked[] = {
        { Dropdown3Entry, Dropdown3Entry->placeholderText() },
        { Dropdown6Entry, QStringLiteral("pick-up site") },
        { Dropdown7Entry, QStringLiteral("pick-up unit") },
        { Dropdown8Entry, QStringLiteral("drop-off site") },
        { Dropdown9Entry, QStringLiteral("drop-off unit") },
    };
    for (const auto &[entry, what] : checked) {
        if (entry->text().size() > DropdownTextMaxLength) {
            // Dropdown3Entry is named by its placeholder, which may be empty; the object name then
            // stands in, so the message still points to a field.
            const QString field = what.isEmpty() ? entry->objectName() : what.toLower();
            // Each arg call fills the lowest marker left, so the order is the field, its present
            // length and the limit.
            return TooLongText.arg(field).arg(entry->text().size()).arg(DropdownTextMaxLength);
        }
    }
    return {};
}

QString RecordFormPage::StampTimeProblem() const
{
    // Only these two times are sent as typed; the other stamps go from their pickers.
    const std::pair<const platform::Entry *, QString> sent[] {
        { Stamp1TimeEntry, Stamp1TimeName },
        { Sec4Entry, Sec4TimeName },
    };
    for (const auto &[entry, what] : sent) {
        if (!RecordFormRules::ReadTypedTime(entry->text()).isValid()) {
            return StampTimeRefusedText.arg(what, entry->text());
        }
    }
    return {};
}

// --- Save flow --------------------------------------------------------------------------------

void RecordFormPage::SaveNotePair()
{
    const QString key = SearchEntry->text();
    if (key.isEmpty()) {
        return;
    }
    brenlow::Run(
        NotePairOperation,
        brenlow::BackOfficeParameters()
            .Add(SearchKeyParam, key)
            .Add(NoteTextParam, FormEditor->toPlainText())
            .Add(UserCodeParam, UserCode())
            .Add(widgets::NowParam, platform::Clock::Now().toString(widgets::StampFormat)));
}

QCoro::Task<> RecordFormPage::RunSaveFlowAsync()
{
    QPointer self(this);
    if (Sec13Switch3->isToggled()) {
        // The note goes beside the key whatever the save makes of the record; a refusal is
        // said and the save goes on.
        platform::RunReported(this, [this] { SaveNotePair(); });
    }
    if (SaveButton->text() == LockedCaption) {
        co_await RunUnlockDialogAsync();
        co_return;
    }
    if (saving || saveFlowRunning) {
        co_await DisplayAlert(NoticeAlertTitle, SaveRunningText, SaveAlertButtonText);
        co_return;
    }
    saveFlowRunning = true;
    // From the click to the reload that shows the outcome: a close waits for all of it.
    const platform::WriteInProgress writing(this);
    const auto flowEnded = qScopeGuard([self] {
        if (self) {
            self->saveFlowRunning = false;
        }
    });

    FormBusyIndicator->show();
    FormBusyIndicator->SetRunning(true);
    co_await platform::Delay(400);
    if (!self) {
        co_return;
    }

    bool goOn = true;
    const bool newRecord = RecordId < 1;
    if (newRecord && ShowSaveAlerts) {
        goOn = co_await DisplayAlert(SaveConfirmTitle, SaveConfirmText, YesText, NoText);
        if (!self) {
            co_return;
        }
    }
    const auto digitsOnly = [](const QString &text) {
        QString kept;
        for (const QChar c : text) {
            if (c.isDigit()) {
                kept.append(c);
            }
        }
        return kept;
    };
    if (goOn && newRecord && ShowSaveAlerts && !Sec15Entry2->text().isEmpty()
        && !Sec16Entry2->text().isEmpty()
        && digitsOnly(Sec15Entry2->text()) == digitsOnly(Sec16Entry2->text())) {
        goOn = co_await DisplayAlert(SameValueTitleA, SameValueTextA, YesText, NoText);
        if (!self) {
            co_return;
        }
    }
    const QLocale locale;
    if (goOn && newRecord && ShowSaveAlerts && !Sec15Entry3->text().isEmpty()
        && !Sec16Entry3->text().isEmpty()
        && locale.toLower(Sec15Entry3->text()) == locale.toLower(Sec16Entry3->text())) {
        goOn = co_await DisplayAlert(SameValueTitleB, SameValueTextB, YesText, NoText);
        if (!self) {
            co_return;
        }
    }
    if (!goOn) {
        FormBusyIndicator->hide();
        FormBusyIndicator->SetRunning(false);
        Q_EMIT SaveFinished(SaveOutcome::Declined, QString());
        co_return;
    }
    co_await SaveRecordAsync();
}

// Tests the fields in a fixed order and names the first one missing. When one is missing it ends
// the save itself through FinishSave, so SaveRecordAsync has nothing left to do but return.
QCoro::Task<bool> RecordFormPage::CheckRequiredFieldsAsync()
{
    QPointer self(this);
    QString missing;
    QWidget *focus = nullptr;
    if (SearchEntry->text().isEmpty()) {
        missing = MissingKeyText;
        focus = SearchEntry;
    } else if (Dropdown1Entry->text().isEmpty()) {
        missing = MissingDropdown1Text;
        focus = Dropdown1Entry;
    } else if (Sec6Picker->SelectedIndex() <= 0) {
        missing = MissingChoiceText;
        focus = Sec6Picker;
    } else if (Dropdown2Entry->text().isEmpty()) {
        missing = MissingDropdown2Text;
        focus = Dropdown2Entry;
    } else if (!Sec18Switch2->isToggled() && Sec15Picker->SelectedIndex() <= 0) {
        // Nothing chosen is as missing as the placeholder, which the defaults would choose.
        missing = MissingSec15Text;
    }
    if (missing.isEmpty()) {
        co_return true;
    }
    // The outcome is reported before the alert waits, so listeners do not depend on someone
    // closing it. After the wait no state of the save is touched.
    FinishSave(SaveOutcome::Incomplete, missing);
    co_await DisplayAlert(MissingTitle, missing, RecordFormCaptions::MissingButtonText);
    // The control to focus is a part of the page, so its pointer is good only while the page
    // lives. For the Sec15 case no control was named and the focus stays where it is.
    if (self && focus) {
        focus->setFocus(Qt::OtherFocusReason);
    }
    co_return false;
}

// Starts the save without waiting for it and without the questions of RunSaveFlowAsync. The
// returned outcome is dropped, so a caller who needs it listens to SaveFinished.
void RecordFormPage::SaveRecord()
{
    platform::Fire(this, [this]() -> QCoro::Task<> { co_await SaveRecordAsync(); });
}

void RecordFormPage::RequestSave()
{
    SaveRecord();
}

void RecordFormPage::FinishSave(SaveOutcome outcome, const QString &message)
{
    // Whatever the outcome, the busy indicator goes and the next save may start; a silent save
    // stays one save only.
    FormBusyIndicator->hide();
    FormBusyIndicator->SetRunning(false);
    saving = false;
    ShowSaveAlerts = true;
    // The signal comes last, so a slot that starts another save at once finds saving cleared and
    // the alerts back on.
    Q_EMIT SaveFinished(outcome, message);
}

QCoro::Task<RecordFormPage::SaveOutcome> RecordFormPage::SaveRecordAsync()
{
    QPointer self(this);
    if (saving) {
        co_await DisplayAlert(NoticeAlertTitle, SaveRunningText, SaveAlertButtonText);
        Q_EMIT SaveFinished(SaveOutcome::Busy, SaveRunningText);
        co_return SaveOutcome::Busy;
    }
    saving = true;
    const platform::WriteInProgress writing(this);
    FormBusyIndicator->show();
    FormBusyIndicator->SetRunning(true);

    // The lock and the required fields hold for every caller, not only for the save button.
    if (SaveButton->text() == LockedCaption || heldByOther || loadIncomplete) {
        const QString why = loadIncomplete ? SaveIncompleteText
            : heldByOther                  ? SaveHeldText
                                           : SaveLockedText;
        FinishSave(SaveOutcome::Locked, why);
        co_await DisplayAlert(NoticeAlertTitle, why, SaveAlertButtonText);
        co_return SaveOutcome::Locked;
    }
    // The refusals come before the save's own changes, so a refused save leaves the form as it
    // was.
    if (!co_await CheckRequiredFieldsAsync()) {
        co_return SaveOutcome::Incomplete;
    }
    if (!self) {
        co_return SaveOutcome::Incomplete;
    }
    for (const auto &[problem, title] : { std::pair { TooLongProblem(), TooLongTitle },
                                          std::pair { StampTimeProblem(), BadTimeTitle } }) {
        if (!problem.isEmpty()) {
            FinishSave(SaveOutcome::Incomplete, problem);
            co_await DisplayAlert(title, problem, SaveAlertButtonText);
            co_return SaveOutcome::Incomplete;
        }
    }

    // Defaults, the charge check of a new record and the automatic note.
    if (Sec18Switch2->isToggled() && Sec10Picker1->SelectedIndex() <= 0) {
        const QString year = QString::number(platform::Clock::Today().year());
        const QList<FormCatalogValueB> years = Sec10Picker1->ItemsAs<FormCatalogValueB>();
        for (int index = 0; index < years.size(); ++index) {
            if (years[index].Text == year) {
                Sec10Picker1->SetSelectedIndex(index);
                FormEditor->SetText(YearNoteText);
                break;
            }
        }
    }
    ApplySaveDefaults();
    if (Sec5Entry->text() == ZeroText && Sec13Picker->SelectedIndex() > 0
        && ChargeCode().toInt() > 0 && Sec3Entry->text().toDouble() > 0) {
        CheckAndAlert();
    }
    const bool quickEntry = Sec18Switch2->isToggled();
    const QString note = FormEditor->Text();
    if (note.isEmpty()) {
        FormEditor->SetText(quickEntry ? AutoNoteB : AutoNoteA);
    } else if (!note.contains(AutoNoteA) && !note.contains(AutoNoteB)
               && !note.contains(AutoNoteSuffixA) && !note.contains(AutoNoteSuffixB)) {
        FormEditor->SetText(note + (quickEntry ? AutoNoteSuffixB : AutoNoteSuffixA));
    }
    CleanKey();

    // The request. It runs in one transaction: when the back office stops answering, nothing
    // of it is kept, and it says so.
    brenlow::BackOfficeRequest request;
    request.OperationName = SaveOperation;
    request.Parameters = BuildSaveParameters();
    const bool alerts = ShowSaveAlerts;
    brenlow::ResultTable result;
    QString failure;
    try {
        result = co_await brenlow::ExecuteAsync(request);
    } catch (const brenlow::BackOfficeError &error) {
        failure = error.Message();
    }
    if (!self) {
        co_return SaveOutcome::NoAnswer;
    }
    const auto tell = [this, alerts](const QString &message) {
        if (alerts) {
            platform::Fire(this, [this, message]() -> QCoro::Task<> {
                co_await DisplayAlert(NoticeAlertTitle, message, SaveAlertButtonText);
            });
        }
    };
    if (!failure.isEmpty() || result.IsEmpty() || !result.HasColumn(SaveStatusColumn)) {
        const QString message = failure.isEmpty() ? SaveNoAnswerText : SaveFailedText.arg(failure);
        tell(message);
        HideAllPanels();
        FinishSave(SaveOutcome::NoAnswer, message);
        co_return SaveOutcome::NoAnswer;
    }
    const QString status = result.Text(0, SaveStatusColumn);
    if (status != SaveStatusSaved) {
        tell(status);
        FinishSave(SaveOutcome::Refused, status);
        co_return SaveOutcome::Refused;
    }

    const QString saved = RecordId == -1                             ? SavedNewText
        : (!Stamp5Switch->isToggled() && !Stamp2Switch->isToggled()) ? SavedOpenText
                                                                     : SavedClosedText;
    tell(saved);
    try {
        co_await brenlow::RunAsync(
            AfterSaveOperation,
            brenlow::BackOfficeParameters()
                .Add(SearchKeyParam, SearchEntry->text())
                .Add(widgets::NowParam, platform::Clock::Now().toString(widgets::StampFormat)));
    } catch (const brenlow::BackOfficeError &) {
        // The record is saved; the follow-up only renews its reservation, which the reload
        // below takes anyway.
    }
    if (!self) {
        co_return SaveOutcome::Saved;
    }
    // The reload shows what the back office now holds; the save is over once it is shown, or
    // once a step of the reload failed (which is told): the record is saved either way.
    ShowSaveAlerts = true;
    std::exception_ptr reloadFailure;
    try {
        co_await SearchRecordAsync();
    } catch (...) {
        reloadFailure = std::current_exception();
    }
    if (!self) {
        co_return SaveOutcome::Saved;
    }
    if (reloadFailure) {
        platform::ReportFailure(this, reloadFailure);
    }
    FinishSave(SaveOutcome::Saved, saved);
    co_return SaveOutcome::Saved;
}

// --- Defaults and the charge check ------------------------------------------------------------

void RecordFormPage::ApplySaveDefaults()
{
    // Index 0 is the placeholder, so this gives the pickers a defined state without choosing a
    // value for the user. Existing selections and texts are kept, so calling it twice, as a save
    // with a charge check does, changes nothing the second time.
    for (platform::Picker *picker : { Sec13Picker, Sec15Picker, Sec16Picker }) {
        if (picker->SelectedIndex() < 0 && picker->count() > 0) {
            picker->SetSelectedIndex(0);
        }
    }
    for (platform::Entry *entry : { Sec5Entry, Sec3Entry }) {
        if (entry->text().isEmpty()) {
            entry->setText(ZeroText);
        }
    }
}

QString RecordFormPage::ChargeCode() const
{
    // Sec13Switch4 decides which side's item is charged: Sec15 when on, Sec16 when off. With no
    // item the text is empty, which toInt reads as 0, and the tests for a code above 0 fail.
    const platform::Picker *picker = Sec13Switch4->isToggled() ? Sec15Picker : Sec16Picker;
    const std::optional<FormCatalogItemF> item = picker->SelectedAs<FormCatalogItemF>();
    return item ? item->Code : QString();
}

// Asks the back office about the charge and shows its answer, or says what is missing for the
// question. It returns nothing, so the answer does not stop a save.
void RecordFormPage::CheckAndAlert()
{
    if (RecordId >= 0 || Sec18Switch2->isToggled()) {
        return;
    }
    // Repeated here so that the comparisons with ZeroText below also hold when the check is called
    // on its own and not from a save.
    ApplySaveDefaults();
    const int chargeCode = ChargeCode().toInt();
    const bool alerts = ShowSaveAlerts;
    const auto tell = [this, alerts](const QString &message) {
        if (alerts) {
            platform::Fire(this, [this, message]() -> QCoro::Task<> {
                co_await DisplayAlert(NoticeAlertTitle, message, SessionTexts::AlertOkText);
            });
        }
    };
    if (Sec5Entry->text() == ZeroText && Sec13Picker->SelectedIndex() > 0 && chargeCode > 0
        && Sec3Entry->text() != ZeroText) {
        const std::optional<FormCatalogItemE> category =
            Sec13Picker->SelectedAs<FormCatalogItemE>();
        brenlow::BackOfficeRequest request;
        request.OperationName = ChargeCheckOperation;
        request.Parameters.Add(ChargeParam1, ChargeCode())
            .Add(ChargeParam2, FormCode)
            .Add(ChargeParam3, category ? category->Code : QString())
            .Add(ChargeParam4, ZeroText)
            .Add(ChargeParam5, Sec3Entry->text())
            .Add(ChargeParam6, Sec6Switch1->isToggled() ? SessionTexts::FlagYes : FlagNo)
            .Add(ChargeParam7, Sec5Entry->text());
        // A check the back office fails is reported; the save that asked for it goes on.
        platform::RunReported(this, [&] {
            // The message is the first cell, whatever its column is called. The lambda uses the
            // locals by reference, so it must be run before this method returns.
            const brenlow::ResultTable answer = request.Execute();
            if (answer.RowCount() > 0 && answer.ColumnCount() > 0) {
                tell(answer.Text(0, 0));
            }
        });
        return;
    }
    // Reached when one of the conditions above failed. The first gap is named, in the order
    // choice, code, amount; if Sec5Entry already holds another value and nothing is missing,
    // nothing is said.
    if (Sec13Picker->SelectedIndex() < 1) {
        tell(ChargeNoChoiceText);
    } else if (chargeCode < 1) {
        tell(ChargeNoCodeText);
    } else if (Sec3Entry->text().toDouble() <= 0) {
        tell(ChargeNoAmountText);
    }
}

// --- Amounts from the lookup pages ------------------------------------------------------------

void RecordFormPage::ApplyAmountA(const QString &amount)
{
    const brenlow::Decimal current = ReadAmount(LookupCEntry->text(), QStringLiteral("amount"));
    const brenlow::Decimal applied = ReadAmount(amount, QStringLiteral("amount"));
    // The lookup page saves the form next; its write starts no balance refresh.
    const DepthScope quiet(balanceQuiet);
    LookupCEntry->setText(FormatAmount(RecordFormAmounts::Difference(current, applied)));
}

void RecordFormPage::ApplyAmountB(const QString &amount)
{
    const brenlow::Decimal current = ReadAmount(LookupDEntry->text(), QStringLiteral("credit"));
    const brenlow::Decimal applied = ReadAmount(amount, QStringLiteral("amount"));
    const DepthScope quiet(balanceQuiet);
    LookupDEntry->setText(FormatAmount(RecordFormAmounts::Difference(current, applied)));
}

// --- Unlock -----------------------------------------------------------------------------------

QCoro::Task<> RecordFormPage::RunUnlockDialogAsync()
{
    QPointer self(this);
    // Who may unlock is the back office's to say; it checks again when the unlock is asked.
    brenlow::BackOfficeRequest right;
    right.OperationName = UnlockRightOperation;
    right.Parameters.Add(UserCodeParam, UserCode());
    const auto answer = co_await widgets::ExecuteOrAlert(this, right);
    if (!self || !answer) {
        co_return;
    }
    // An answer without a row or without the column counts as no right to unlock.
    const bool mayUnlock = answer->RowCount() > 0 && answer->HasColumn(UnlockAllowedColumn)
        && answer->Text(0, UnlockAllowedColumn) == SessionTexts::FlagYes;
    if (!mayUnlock) {
        co_await DisplayAlert(NoticeAlertTitle, UnlockDeniedText, SessionTexts::AlertCloseText);
        co_return;
    }
    const std::optional<QString> typed =
        co_await DisplayPromptAsync(NoticeAlertTitle, UnlockPromptText, SessionTexts::AlertOkText,
                                    UnlockCancelText, QString(), -1, QString());
    if (!self || !typed) {
        co_return;
    }
    // The user confirms by typing the caption of the locked button exactly. Cancelling has given
    // no text at all and already left above, while an empty text counts as wrong.
    if (*typed == LockedCaption) {
        co_await RunSearchFlowAsync();
        co_return;
    }
    co_await DisplayAlert(NoticeAlertTitle, UnlockWrongText, SessionTexts::AlertCloseText);
    if (!self) {
        co_return;
    }
    // The button still carries LockedCaption after a wrong text, so the save flow leads back to
    // this dialog. The round ends with the right text, a cancel or a refused right.
    co_await RunSaveFlowAsync();
}

QCoro::Task<> RecordFormPage::RunSearchFlowAsync()
{
    QPointer self(this);
    const platform::WriteInProgress writing(this);
    brenlow::BackOfficeRequest request;
    request.OperationName = UnlockOperation;
    request.Parameters.Add(ReleaseRecordParam, qint32(RecordId)).Add(UserCodeParam, UserCode());
    widgets::AddNow(request.Parameters);
    const auto answer = co_await widgets::ExecuteOrAlert(this, request);
    if (!self || !answer) {
        co_return;
    }
    const QString message = answer->RowCount() > 0 && answer->HasColumn(UnlockMessageColumn)
        ? answer->Text(0, UnlockMessageColumn)
        : QString();
    co_await DisplayAlert(NoticeAlertTitle, message, SessionTexts::AlertOkText);
    if (!self) {
        co_return;
    }
    co_await SearchRecordAsync();
}
