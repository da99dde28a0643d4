// The record search and load: the typed key's clean-up, the search that reserves the record, the
// load that copies the found row into the controls, the status banners, the lock holder and the
// extras request.

#include "record_form_captions.h"
#include "record_form_page.h"
#include "record_form_rules.h"
#include "record_form_scopes.h"
#include "record_form_texts.h"

#include "brenlow/back_office_request.h"
#include "platform/editor.h"
#include "platform/entry.h"
#include "platform/handler.h"
#include "platform/picker.h"
#include "platform/switch.h"
#include "platform/unsaved_work.h"
#include "platform/window.h"
#include "session/session_texts.h"
#include "session/user_context.h"
#include "widgets/back_office_alert.h"
#include "widgets/back_office_clock.h"
#include "widgets/control_binding.h"
#include "widgets/searchable_dropdown.h"

#include <QDateEdit>
#include <QLabel>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QTimeEdit>

#include <exception>
#include <functional>

using namespace RecordFormTexts;

// --- Load names -----------------------------------------------------------------------------

void RecordFormPage::AssignLoadNames()
{
    // Every control that a record column fills, with that column: the load finds a column's
    // control by this name, and the search operation gives its columns these names.
    const std::initializer_list<std::pair<QWidget *, QString>> columns {
        { SearchPicker, FormTypeLoadColumn },
        { Sec3Entry, QStringLiteral("amount") },
        { LookupCEntry, QStringLiteral("note_amount") },
        { LookupDEntry, QStringLiteral("credit") },
        { LookupBEntry, QStringLiteral("debt") },
        { Stamp1DatePicker, Stamp1Column },
        { Sec4DatePicker, Sec4DateColumn },
        { Dropdown1Entry, QStringLiteral("subject_text") },
        { Sec5Entry, QStringLiteral("surcharge") },
        { Sec6Picker, ChoiceLoadColumn },
        { Sec6Switch1, QStringLiteral("auto_recalculate") },
        { Dropdown2Entry, QStringLiteral("contact_name") },
        { Sec6Switch2, QStringLiteral("walk_in") },
        { Sec7Entry1, QStringLiteral("reference") },
        { Sec7Entry2, QStringLiteral("customer_name") },
        { Sec8Entry1, QStringLiteral("deposit") },
        { Sec8Entry2, QStringLiteral("paid") },
        { Sec8Entry3, QStringLiteral("refund") },
        { Sec8Switch, QStringLiteral("settled") },
        { Sec9Picker, Sec9LoadColumn },
        { Dropdown3Entry, QStringLiteral("place_name") },
        { Sec9Entry, QStringLiteral("address") },
        { Sec10Picker1, YearColumn },
        { Sec10Picker2, Sec10LoadColumn },
        { Sec10Entry, QStringLiteral("order_number") },
        { Sec11Entry1, Sec11LoadColumn },
        { Sec11Entry2, QStringLiteral("email") },
        { Sec13Switch1, QStringLiteral("express") },
        { Sec13Switch2, Sec13SwitchColumn },
        { Sec13Switch3, QStringLiteral("priority") },
        { Dropdown4AuxEntry, AuxDateColumn },
        { Dropdown4Entry, Dropdown4Column },
        { Dropdown5Entry, Dropdown5Column },
        { Sec13Picker, Sec13LoadColumn },
        { Stamp2DatePicker, Stamp2Column },
        { Sec14Switch1, QStringLiteral("cancelled") },
        { Sec14Switch2, QStringLiteral("disputed") },
        { Sec15Picker, Sec15LoadColumn },
        { Sec15Entry1, QStringLiteral("pickup_number") },
        { Sec15Entry2, QStringLiteral("pickup_contact") },
        { Sec15Entry3, QStringLiteral("pickup_note") },
        { Sec16Picker, Sec16LoadColumn },
        { Sec16Entry1, QStringLiteral("dropoff_number") },
        { Sec16Entry2, QStringLiteral("dropoff_contact") },
        { Sec16Entry3, QStringLiteral("dropoff_note") },
        { Stamp3DatePicker, Stamp3Column },
        { Stamp4DatePicker, Stamp4Column },
        { Sec17Entry1, QStringLiteral("distance") },
        { Stamp5DatePicker, Stamp5Column },
        { Sec17Entry2, Sec17LoadColumn },
        { FormEditor, QStringLiteral("remarks") },
    };
    // The stamp switches, time pickers and time entries are not in the table, because LoadRecord
    // fills them together with their date picker. Dropdown6Entry to Dropdown9Entry are left out
    // too: LoadRecord writes them after the column loop, around the calls that load their lists.
    for (const auto &[control, column] : columns) {
        widgets::SetLoadName(control, column);
    }
}

// --- Typed key ------------------------------------------------------------------------------

// The clean-up of a typed key: separators go, the two slashes become the join, and joins never
// come two in a row.
QString RecordFormPage::CleanedKey(QString text)
{
    // Takes the special characters one at a time. With J for the join, "12//34" first becomes
    // "12JJ34" and then "12J34".
    for (const QChar c : KeyCleanChars) {
        if (text.isEmpty()) {
            break;
        }
        if (QString(c) == KeyCharA || QString(c) == KeyCharB) {
            text.replace(c, KeyJoinChar);
        } else {
            text.remove(c);
        }
        // One pass is not enough for longer runs: three joins become two in the first pass and one
        // in the second.
        while (text.contains(KeyDoubleJoin)) {
            text.replace(KeyDoubleJoin, KeyJoinChar);
        }
    }
    return text;
}

void RecordFormPage::CleanKey()
{
    const QString text = SearchEntry->text();
    const QString cleaned = CleanedKey(text);
    // Written only when something changed, so a clean key keeps its cursor and sets off no further
    // change.
    if (cleaned != text) {
        SearchEntry->setText(cleaned);
    }
}

void RecordFormPage::OnKeyTextChanged(const QString &text)
{
    // The key of a loaded record stays as the back office gave it. LoadRecord therefore sets
    // RecordId before it writes the key.
    if (RecordId >= 0 || text.isEmpty()) {
        return;
    }
    // Takes the prefix off while the key is being typed or pasted. Nothing is lost for the search:
    // SearchRecordAsync puts it back in front when the short key finds nothing.
    if ((FormCode == FormCodeA1 || FormCode == FormCodeA3) && text.startsWith(KeyPrefix)) {
        SearchEntry->setText(text.mid(KeyPrefix.size()));
    }
}

void RecordFormPage::OnKeyUnfocused()
{
    // The clean-up comes first because a separator inside the prefix would keep startsWith from
    // seeing it.
    CleanKey();
    const QString text = SearchEntry->text();
    if (FormCode == FormCodeA1 && text.startsWith(KeyPrefix)) {
        SearchEntry->setText(text.mid(KeyPrefix.size()));
    } else if (FormCode == FormCodeA3 && text.startsWith(LongKeyPrefix)) {
        SearchEntry->setText(text.mid(LongKeyPrefix.size()));
    }
}

QCoro::Task<> RecordFormPage::RunKeyCheckAsync()
{
    QPointer self(this);
    const QString typed = SearchEntry->text();
    CleanKey();
    const QString key = SearchEntry->text();
    // A key of separators only, or far too long, is no key: say so instead of asking the back
    // office about nothing.
    if (key.isEmpty()) {
        if (!typed.isEmpty()) {
            co_await DisplayAlert(BadKeyTitle, EmptyCleanKeyMessage, SessionTexts::AlertOkText);
        }
        co_return;
    }
    if (key.size() > KeyMaxLength) {
        co_await DisplayAlert(BadKeyTitle, LongKeyMessage.arg(key.size()).arg(KeyMaxLength),
                              SessionTexts::AlertOkText);
        co_return;
    }
    // The check looks where the search looks: in this form, and for the two order forms also
    // under the key with its prefix, so that its "open it?" always finds the record.
    const bool prefixed = FormCode == FormCodeA1 || FormCode == FormCodeA3;
    brenlow::BackOfficeRequest check;
    check.OperationName = KeyCheckOperation;
    check.Parameters.Add(KeyCheckParamA, key)
        .Add(KeyCheckParamB, prefixed ? KeyPrefix + key : key)
        .Add(UserCodeParam, UserCode())
        .Add(KeyCheckParamC, qint32(0))
        .Add(KeyCheckParamD, qint32(0))
        .Add(KeyCheckParamE, qint32(0))
        .Add(KeyCheckParamF, qint32(0))
        .Add(KeyCheckParamG, qint32(0))
        .Add(SearchFormParam, FormCode);
    const std::optional<brenlow::ResultTable> found = co_await widgets::ExecuteOrAlert(
        this, check, { SearchFailedTitle, SearchFailedMessage, SessionTexts::AlertOkText });
    if (!self || !found || found->IsEmpty() || !found->HasColumn(KeyCheckCountColumn)) {
        co_return;
    }
    bool isNumber = false;
    const int count = found->Text(0, KeyCheckCountColumn).toInt(&isNumber);
    if (!isNumber || count <= 0) {
        co_return;
    }
    const bool open = co_await DisplayAlert(NoticeAlertTitle, KeyExistsText1 + key + KeyExistsText2,
                                            YesText, NoText);
    if (!self || !open) {
        co_return;
    }
    co_await SearchRecordAsync();
}

// --- Search ---------------------------------------------------------------------------------

namespace {

// Both parts are needed, as LoadRecord reads the record number from this column of row 0.
bool Found(const brenlow::ResultTable &result)
{
    return !result.IsEmpty() && result.HasColumn(RecordIdColumn);
}

} // namespace

// Starts the search without waiting; whether a record was found is not passed back to the caller.
void RecordFormPage::SearchRecord()
{
    platform::Fire(this, [this]() -> QCoro::Task<> { co_await SearchRecordAsync(); });
}

QCoro::Task<bool> RecordFormPage::SearchRecordAsync()
{
    QPointer self(this);
    const QString key = SearchEntry->text();
    if (key.isEmpty()) {
        co_return false;
    }
    if (key.size() > KeyMaxLength) {
        co_await DisplayAlert(BadKeyTitle, LongKeyMessage.arg(key.size()).arg(KeyMaxLength),
                              SessionTexts::AlertOkText);
        co_return false;
    }
    const auto search = [this](const QString &searched) {
        brenlow::BackOfficeRequest request;
        request.OperationName = RecordSearchOperation;
        request.Parameters.Add(SearchKeyParam, searched)
            .Add(SearchFormParam, FormCode)
            .Add(UserCodeParam, UserCode())
            .Add(DeviceAddressParam, UserContext::Instance().GetLocalIpAddress())
            .Add(SearchExtraParam, QString());
        widgets::AddNow(request.Parameters);
        return request;
    };
    const widgets::FailureAlert failed { SearchFailedTitle, SearchFailedMessage,
                                         SessionTexts::AlertOkText };
    // A search reserves the record it finds. When the form goes (or its window closed) while
    // the search runs, nobody loads the record any more: the reservation goes back. A window
    // whose close was called off is still on screen, and its form loads on.
    const QString userCode = UserCode();
    const auto abandoned = [&self, &userCode](const std::optional<brenlow::ResultTable> &found) {
        const platform::Window *window = self ? self->GetWindow() : nullptr;
        if (self && !(self->windowClosing && !(window && window->isVisible()))) {
            return false;
        }
        if (found && Found(*found)) {
            bool isNumber = false;
            const int id = found->Text(0, RecordIdColumn).toInt(&isNumber);
            if (isNumber) {
                ReleaseReservation(id, userCode);
            }
        }
        return true;
    };
    std::optional<brenlow::ResultTable> found =
        co_await widgets::ExecuteOrAlert(this, search(key), failed);
    if (abandoned(found) || !found) {
        co_return false;
    }
    // The two order forms also know their keys with the prefix before them.
    if (!Found(*found) && (FormCode == FormCodeA1 || FormCode == FormCodeA3)) {
        found = co_await widgets::ExecuteOrAlert(this, search(KeyPrefix + key), failed);
        if (abandoned(found) || !found) {
            co_return false;
        }
    }
    if (!Found(*found)) {
        co_return false;
    }
    co_await LoadRecord(*found);
    co_return bool(self) && RecordId >= 0;
}

// --- Load -----------------------------------------------------------------------------------

void RecordFormPage::LoadRecordAsync(const brenlow::ResultTable &record)
{
    // The lambda holds a copy of the row and LoadRecord takes its own, so the caller's table may
    // go away while the load is waiting.
    platform::Fire(this, [this, record]() -> QCoro::Task<> { co_await LoadRecord(record); });
}

namespace {

// How the load selects a picker's item for a column: the item's key property as text.
using ItemKey = std::function<QString(const QVariant &)>;

// An item's property by its member, read from the QVariant the picker keeps it in. The classes
// declare their properties in the order the load counts them: the form types' code comes
// first, so their second property is the name; the other classes start with the text.
template<class Item> ItemKey PropertyOf(QString Item::*property)
{
    // A QVariant that holds another class gives a default-built Item, so a foreign entry in the
    // picker is compared by that item's property instead of failing.
    return [property](const QVariant &item) {
        return item.value<Item>().*property;
    };
}

// The picker columns of the load and the property of their items that the cell names.
ItemKey PickerKeyFor(const QString &column)
{
    // What the cell holds differs by column: the form type, the year, Sec10, Sec15 and Sec16 are
    // matched by text, the choice, Sec9 and Sec13 by code. The wrong property would leave the
    // picker without a match.
    if (column == FormTypeLoadColumn) {
        return PropertyOf(&FormCatalogItemA::Text);
    }
    if (column == ChoiceLoadColumn) {
        return PropertyOf(&ChoiceItem::Code);
    }
    if (column == Sec9LoadColumn) {
        return PropertyOf(&FormCatalogItemC::Code);
    }
    if (column == YearColumn) {
        return PropertyOf(&FormCatalogValueB::Text);
    }
    if (column == Sec10LoadColumn) {
        return PropertyOf(&FormCatalogItemD::Text);
    }
    if (column == Sec15LoadColumn || column == Sec16LoadColumn) {
        return PropertyOf(&FormCatalogItemF::Text);
    }
    if (column == Sec13LoadColumn) {
        return PropertyOf(&FormCatalogItemE::Code);
    }
    // An empty function tells LoadRecord that the column has no rule here, and the picker is then
    // left alone.
    return {};
}

// The text of the first item whose code is `code`, or nothing.
template<class Item>
std::optional<QString> TextOfCode(const std::optional<QList<Item>> &items, const QString &code)
{
    // A list that was never filled gives nothing, just as an unknown code does. The first match
    // wins, as in the lookups the save makes in the other direction.
    if (!items) {
        return std::nullopt;
    }
    for (const Item &item : *items) {
        if (item.Code == code) {
            return item.Text;
        }
    }
    return std::nullopt;
}

// One text and colour pair for the header. It holds pointers and owns nothing, so what they point
// to has to outlive it; ApplyStatusBanners uses static strings and literals.
struct HeaderBanner
{
    const QString *text;
    const char *background;
    const char *color;
};

} // namespace

QCoro::Task<> RecordFormPage::LoadRecord(brenlow::ResultTable record)
{
    QPointer self(this);
    if (!Found(record)) {
        co_return;
    }
    // A record number that is not a number cannot be loaded: say so before the form is reset,
    // so that nothing on it is lost.
    bool isNumber = false;
    const int recordId = record.Text(0, RecordIdColumn).toInt(&isNumber);
    if (!isNumber) {
        co_await DisplayAlert(UnreadableRecordTitle,
                              UnreadableIdMessage.arg(record.Text(0, RecordIdColumn)),
                              SessionTexts::AlertOkText);
        co_return;
    }
    const auto cell = [&record](const QString &column) {
        return record.HasColumn(column) ? record.Text(0, column) : QString();
    };

    // The reset for a new record, without its question; it puts the key back. The record the
    // search has just reserved stays reserved: the reset gives back only another one.
    TypedKey = SearchEntry->text();
    ShowSaveAlerts = false;
    reservedForLoad = recordId;
    co_await NewRecordAsync();
    if (!self) {
        co_return;
    }
    reservedForLoad = -1;
    ShowSaveAlerts = true;
    TypedKey.clear();
    RecordId = recordId;
    currentRow = record;
    loadIncomplete = false;
    // Who holds the record is decided first, from the search's own answer: whatever fails
    // below, a record someone else holds stays read-only.
    heldByOther =
        cell(LockedFlagColumn) == SessionTexts::FlagYes && cell(LockHolderColumn) != UserCode();
    if (heldByOther) {
        SaveButton->setText(LockedCaption);
        ApplyInputStateForLoadedRecord();
    }

    QStringList unreadable;
    QStringList unknownCodes;
    std::exception_ptr failure;
    try {
        LoadRecordFields(record, unreadable, unknownCodes);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) {
        co_return;
    }

    // The lists that the load's writes opened close before anything waits, and long texts show
    // from their start, as a person reads them.
    HideAllPanels();
    for (platform::Entry *entry : findChildren<platform::Entry *>()) {
        if (!entry->hasFocus()) {
            entry->setCursorPosition(0);
        }
    }
    // The form shows what the back office holds: nothing of it is the user's yet.
    edits->MarkClean();

    if (failure) {
        // What loaded is not the whole record: nothing of it may be saved over the back office's.
        loadIncomplete = true;
        ApplyInputStateForLoadedRecord();
        QString why;
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception &error) {
            why = QString::fromUtf8(error.what());
        } catch (...) {
        }
        co_await DisplayAlert(UnreadableRecordTitle, LoadIncompleteText.arg(why),
                              SessionTexts::AlertOkText);
        co_return;
    }

    if (heldByOther) {
        brenlow::BackOfficeRequest holder;
        holder.OperationName = LockHolderOperation;
        holder.Parameters.Add(HolderRecordParam, qint32(RecordId));
        const std::optional<brenlow::ResultTable> found =
            co_await widgets::ExecuteOrAlert(this, holder);
        if (!self) {
            co_return;
        }
        QString name = cell(LockHolderColumn);
        if (found && !found->IsEmpty() && found->HasColumn(FullNameColumn)) {
            name = found->Text(0, FullNameColumn);
        }
        co_await DisplayAlert(ConfirmTitle, HeldByText + name, SessionTexts::AlertCloseText);
        if (!self) {
            co_return;
        }
    }
    if (SaveButton->text() == LockedCaption) {
        ApplyInputStateForLoadedRecord();
        SaveButton->setEnabled(true);
    }
    HideAllPanels();
    if (!ExtraTextA.isEmpty() && !ExtraTextB.isEmpty()) {
        // The record is loaded whatever becomes of the texts; a refusal is told.
        platform::RunReported(this, [this] { LoadRecordExtras(); });
    }

    if (!unreadable.isEmpty() || !unknownCodes.isEmpty()) {
        QStringList messages;
        if (!unreadable.isEmpty()) {
            messages.append(UnreadableFieldsMessage.arg(unreadable.join(u", ")));
        }
        if (!unknownCodes.isEmpty()) {
            messages.append(UnknownCodesMessage.arg(unknownCodes.join(u", ")));
        }
        co_await DisplayAlert(UnreadableRecordTitle, messages.join(u"\n\n"),
                              SessionTexts::AlertOkText);
        if (!self) {
            co_return;
        }
    }
    // The balances as the back office has them for the loaded amount, once.
    co_await RefreshBalancesAsync();
}

void RecordFormPage::LoadRecordFields(const brenlow::ResultTable &record, QStringList &unreadable,
                                      QStringList &unknownCodes)
{
    const auto cell = [&record](const QString &column) {
        return record.HasColumn(column) ? record.Text(0, column) : QString();
    };
    if (SearchEntry->text() != cell(RecordKeyColumn)) {
        SearchEntry->setText(cell(RecordKeyColumn));
    }
    QueryPopupButton->setVisible(RecordId > 0);
    Sec5Label1->setText(cell(LoadCaptionColumn));

    {
        // The record's writes show what it holds: the switches' handlers change nothing else,
        // and the entries the balances read start no refresh.
        const DepthScope loading(loadDepth);
        LoadColumns(record, unreadable, unknownCodes);

        // The site rows and their units, then the lists that follow the item.
        Dropdown6Entry->setText(cell(Dropdown6Column));
        Dropdown8Entry->setText(cell(Dropdown8Column));
        LoadSubListA();
        LoadSubListB();
        LookupEnteredCode();
        Dropdown7Entry->setText(cell(Dropdown7Column));
        Dropdown9Entry->setText(cell(Dropdown9Column));
        // The item's default variant must not replace the record's own.
        if (const QString variant = cell(Dropdown5Column); variant != ZeroText) {
            const std::optional<QString> text = TextOfCode(L_Dd5Items, variant);
            Dropdown5Entry->setText(text ? *text : QString());
        }
        if (!Sec5Entry->text().isEmpty() && Sec5Entry->text() != ZeroText) {
            Sec5Switch->setToggled(true);
        }
    }
    for (QListView *list : { Dropdown2List, Dropdown5List, Dropdown3List, Dropdown6List,
                             Dropdown8List, Dropdown7List, Dropdown9List }) {
        list->hide();
    }
    if (Dropdown4Entry->text() == ZeroText) {
        Dropdown4Entry->clear();
        Dropdown5Entry->clear();
    }

    // The header's banner and the lock. The form is locked by the first five banners'
    // conditions, whichever banner shows last, and by another user's hold.
    SaveButton->setText(LoadedCaption);
    ApplyStatusBanners();
    if (heldByOther) {
        SaveButton->setText(LockedCaption);
    }
    SearchEntry->setReadOnly(true);
    LoadHistoryGridA();
    LoadHistoryGridB();
}

void RecordFormPage::LoadColumns(const brenlow::ResultTable &record, QStringList &unreadable,
                                 QStringList &unknownCodes)
{
    // Every column into the control that carries its name; what cannot be read is named to
    // the user afterwards, and the rest still loads.
    const struct
    {
        const QString &column;
        platform::Switch *onSwitch;
        QTimeEdit *time;
        platform::Entry *entry;
    } stamps[] = {
        { Stamp1Column, nullptr, Stamp1TimePicker, Stamp1TimeEntry },
        { Stamp2Column, Stamp2Switch, Stamp2TimePicker, Stamp2TimeEntry },
        { Stamp3Column, Stamp3Switch, Stamp3TimePicker, Stamp3TimeEntry },
        { Stamp4Column, Stamp4Switch, Stamp4TimePicker, Stamp4TimeEntry },
        { Stamp5Column, Stamp5Switch, Stamp5TimePicker, Stamp5TimeEntry },
    };
    for (int column = 0; column < record.ColumnCount(); ++column) {
        const QString name = record.ColumnNames().at(column);
        QWidget *control = widgets::FindByLoadName(this, name);
        if (!control) {
            continue;
        }
        QString value = record.Text(0, column);
        switch (widgets::KindOf(control)) {
        case widgets::BoundKind::Entry:
            if (name == Dropdown4Column || name == Dropdown5Column) {
                const std::optional<QString> text = name == Dropdown4Column
                    ? TextOfCode(L_Dd4Items, value)
                    : TextOfCode(L_Dd5Items, value);
                if (!value.isEmpty() && value != ZeroText && !text) {
                    unknownCodes.append(value);
                }
                widgets::WriteText(control, value != ZeroText && text ? *text : QString());
            } else if (name == AuxDateColumn) {
                const std::optional<QDateTime> date = widgets::ParseIsoDateTime(value);
                if (date) {
                    Dropdown4AuxEntry->setText(date->toString(StampFormat));
                } else {
                    unreadable.append(name);
                }
            } else {
                widgets::WriteText(control, value);
            }
            break;
        case widgets::BoundKind::Editor:
            widgets::WriteText(control, value);
            break;
        case widgets::BoundKind::DatePicker: {
            if (value.isEmpty()) {
                value = widgets::EmptyDateText;
            }
            const std::optional<QDateTime> date = widgets::ParseIsoDateTime(value);
            if (!date) {
                unreadable.append(name);
                break;
            }
            // A stamp's switch first: switching it on stamps the current time, which the
            // record's own date and time then replace.
            for (const auto &stamp : stamps) {
                if (stamp.column == name && stamp.onSwitch && date->date().year() > 1900) {
                    stamp.onSwitch->setToggled(true);
                }
            }
            widgets::WriteDateTime(control, *date);
            if (name == Sec4DateColumn) {
                Sec4Entry->setText(date->toString(ShortTimeFormat));
            }
            for (const auto &stamp : stamps) {
                if (stamp.column == name) {
                    widgets::WriteDateTime(stamp.time, *date);
                    stamp.entry->setText(date->toString(ShortTimeFormat));
                }
            }
            break;
        }
        case widgets::BoundKind::Switch:
            // On and off as the record holds it: the reset leaves some switches on (automatic
            // recalculation) and others as the last record had them.
            widgets::SetOn(control, value == SessionTexts::FlagYes || value.toLower() == TrueText);
            break;
        case widgets::BoundKind::Picker:
            if (const ItemKey key = PickerKeyFor(name)) {
                widgets::SelectLastWhere(control,
                                         [&](const QVariant &item) { return key(item) == value; });
            }
            break;
        default:
            break;
        }
    }
}

// The tests run in order and a later one replaces the banner of an earlier one, while locked, once
// set, stays set. With Stamp5Switch and Stamp4Switch both on, the header shows bannerF and the
// form is still locked. Stamp3Switch and Stamp4Switch change the banner without locking.
void RecordFormPage::ApplyStatusBanners()
{
    using namespace RecordFormCaptions;
    const HeaderBanner *shown = nullptr;
    bool locked = false;
    static const QString bannerA = QStringLiteral("Under dispute");
    static const QString bannerC = QStringLiteral("Finished at the desk");
    static const QString bannerD = QStringLiteral("Finished, recalculated");
    static const QString bannerE = QStringLiteral("On the way");
    static const QString bannerF = QStringLiteral("Arrived on site");
    // The array holds the addresses of the strings above, so the strings are static as well and
    // must be declared before it.
    static const HeaderBanner banners[] = {
        { &bannerA, "orange", "red" },  { &BannerB, "red", "wheat" },
        { &bannerC, "green", "white" }, { &bannerD, "lightgreen", "blue" },
        { &bannerE, "blue", "yellow" }, { &bannerF, "yellow", "blue" },
    };
    if (Sec14Switch2->isToggled()) {
        shown = &banners[0];
        locked = true;
    }
    if (Sec14Switch1->isToggled()) {
        shown = &banners[1];
        locked = true;
    }
    // Locks the form even when neither Sec6 switch is on; an earlier banner then stays. With both
    // on, bannerD replaces bannerC.
    if (Stamp5Switch->isToggled()) {
        locked = true;
        if (Sec6Switch2->isToggled()) {
            shown = &banners[2];
        }
        if (Sec6Switch1->isToggled()) {
            shown = &banners[3];
        }
    }
    if (Stamp3Switch->isToggled()) {
        shown = &banners[4];
    }
    if (Stamp4Switch->isToggled()) {
        shown = &banners[5];
    }
    // With no condition met the header keeps the text and colours it already had.
    if (shown) {
        HeaderLabel->setText(*shown->text);
        HeaderLabel->setStyleSheet(
            QStringLiteral("QLabel { background-color: %1; color: %2; }")
                .arg(QLatin1String(shown->background), QLatin1String(shown->color)));
    }
    if (locked) {
        SaveButton->setText(LockedCaption);
    }
}

// --- Extras ---------------------------------------------------------------------------------

void RecordFormPage::LoadRecordExtras()
{
    if (ExtraTextA.isEmpty() || ExtraTextB.isEmpty()) {
        return;
    }
    QString textA = ExtraTextA;
    textA.remove(JoinText);
    QString textB = ExtraTextB;
    textB.remove(ExtrasStripA);
    textB.remove(ListMarkText);
    textB.remove(JoinText);
    const QString setting = SettingsRow.HasColumn(SettingsExtrasColumn) && !SettingsRow.IsEmpty()
        ? SettingsRow.Text(0, SettingsExtrasColumn)
        : QString();
    brenlow::BackOfficeRequest request;
    request.OperationName = ExtrasOperation;
    request.Parameters.Add(ExtrasFormParam, FormCode)
        .Add(SearchKeyParam, SearchEntry->text())
        .Add(ExtrasEmptyParam, QString())
        .Add(ExtrasSettingParam, setting)
        .Add(ExtrasCaptionParam, Sec5Label1->text())
        .Add(ExtrasTextAParam, textA)
        .Add(ExtrasTextBParam, textB)
        .Add(ExtrasUserParam, UserCode())
        .Add(ExtrasKindParam, ExtrasKindTextValue)
        .Add(ReleaseRecordParam, qint32(RecordId))
        .Add(QueryRecordParam, NoCodeText);
    widgets::AddNow(request.Parameters);
    request.Execute();
    ExtraTextA.clear();
    ExtraTextB.clear();
}
