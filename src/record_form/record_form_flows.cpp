#include "record_form_page.h"

// Handlers of the record search, the save, the new-record states, the popups and the side
// flows. Each is wired by the layout already and does nothing yet.

void RecordFormPage::ShowSettingsPopup() { }

void RecordFormPage::OnKeyUnfocused() { }

void RecordFormPage::OnKeyTextChanged(const QString &text)
{
    Q_UNUSED(text)
}

QCoro::Task<> RecordFormPage::RunKeyCheckAsync()
{
    co_return;
}

void RecordFormPage::OpenEntryForm() { }

void RecordFormPage::OnSec3EntryUnfocused() { }

void RecordFormPage::OnLookupEntryTextChanged(const QString &text)
{
    Q_UNUSED(text)
}

void RecordFormPage::OpenLookupListB() { }

void RecordFormPage::OpenLookupListC() { }

void RecordFormPage::OpenLookupListD() { }

void RecordFormPage::OnStamp1TimePickerUnfocused() { }

void RecordFormPage::OnStamp2TimePickerUnfocused() { }

void RecordFormPage::OnStamp3TimePickerUnfocused() { }

void RecordFormPage::OnStamp4PickerFocusChanged() { }

void RecordFormPage::OnStamp5PickerFocusChanged() { }

QCoro::Task<> RecordFormPage::StartBlink()
{
    co_return;
}

void RecordFormPage::OnStamp1TimeCompleted() { }

void RecordFormPage::OnStamp2TimeCompleted() { }

void RecordFormPage::OnStamp3TimeCompleted() { }

void RecordFormPage::OnStamp4TimeCompleted() { }

void RecordFormPage::OnStamp5TimeCompleted() { }

void RecordFormPage::OnSec5SwitchToggled(bool on)
{
    Q_UNUSED(on)
}

void RecordFormPage::OnSec5EntryUnfocused() { }

void RecordFormPage::TriggerRecalculate(bool on)
{
    Q_UNUSED(on)
}

QCoro::Task<> RecordFormPage::RecalculateAsync()
{
    co_return;
}

void RecordFormPage::OnSec6Switch2Toggled(bool on)
{
    Q_UNUSED(on)
}

void RecordFormPage::OnSec7Entry2Unfocused() { }

void RecordFormPage::OnSec9EntryUnfocused() { }

void RecordFormPage::OnSec10EntryUnfocused() { }

void RecordFormPage::OnSec11Entry1Unfocused() { }

void RecordFormPage::OnSec11Entry2Unfocused() { }

void RecordFormPage::OnSec13Switch1Toggled(bool on)
{
    Q_UNUSED(on)
}

void RecordFormPage::OnSec13Switch2Toggled(bool on)
{
    Q_UNUSED(on)
}

QCoro::Task<> RecordFormPage::ShowExternalItemsPopup()
{
    co_return;
}

void RecordFormPage::OnSec13PickerChanged(int index)
{
    Q_UNUSED(index)
}

void RecordFormPage::OnSec13Switch4Toggled(bool on)
{
    Q_UNUSED(on)
}

void RecordFormPage::OnSec13Label2Tapped() { }

void RecordFormPage::OnStamp2Toggled(bool on)
{
    Q_UNUSED(on)
}

void RecordFormPage::OnStamp3Toggled(bool on)
{
    Q_UNUSED(on)
}

void RecordFormPage::OnStamp4Toggled(bool on)
{
    Q_UNUSED(on)
}

void RecordFormPage::OnStamp5Toggled(bool on)
{
    Q_UNUSED(on)
}

void RecordFormPage::OnSec15Entry1Unfocused() { }

void RecordFormPage::OnSec15Entry2Unfocused() { }

void RecordFormPage::OnSec15Entry3Unfocused() { }

void RecordFormPage::OnSec16Entry1Unfocused() { }

void RecordFormPage::OnSec16Entry2Unfocused() { }

void RecordFormPage::OnSec16Entry3Unfocused() { }

void RecordFormPage::OnRowEntry2TextChanged(const QString &text)
{
    Q_UNUSED(text)
}

void RecordFormPage::OpenSec15LiveData() { }

void RecordFormPage::OpenSec16LiveData() { }

QCoro::Task<> RecordFormPage::ShowQueryPopup()
{
    co_return;
}

QCoro::Task<> RecordFormPage::RunSaveFlowAsync()
{
    co_return;
}

void RecordFormPage::OnSec18Button1Clicked() { }

QCoro::Task<> RecordFormPage::OpenLiveDataPage()
{
    co_return;
}

void RecordFormPage::OpenMapLink() { }

void RecordFormPage::OnSec18Switch2Toggled(bool on)
{
    Q_UNUSED(on)
}

void RecordFormPage::OnWebViewNavigated() { }

void RecordFormPage::EditorLabelTapped() { }

QCoro::Task<> RecordFormPage::ShowQuickEntryPopup()
{
    co_return;
}

void RecordFormPage::RunOnMainThreadA() { }

void RecordFormPage::RunOnMainThreadB() { }

// Operations that other screens call.

void RecordFormPage::SearchRecord() { }

void RecordFormPage::LoadRecordAsync(const brenlow::ResultTable &record)
{
    Q_UNUSED(record)
}

QCoro::Task<> RecordFormPage::NewRecordAsync()
{
    co_return;
}

void RecordFormPage::SaveRecord() { }

void RecordFormPage::RequestSave()
{
    SaveRecord();
}

void RecordFormPage::ApplyAmountA(const QString &amount)
{
    Q_UNUSED(amount)
}

void RecordFormPage::ApplyAmountB(const QString &amount)
{
    Q_UNUSED(amount)
}

void RecordFormPage::FillDropdownField(const QString &key, const QString &value)
{
    Q_UNUSED(key)
    Q_UNUSED(value)
}

void RecordFormPage::FillPickerField(const QString &key, const QString &value)
{
    Q_UNUSED(key)
    Q_UNUSED(value)
}
