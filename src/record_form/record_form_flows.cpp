/*
 * The void bodies return at once and change no state, and the coroutine bodies reach co_return
 * without suspending, so a caller that awaits one goes straight on.
 */
#include "record_form_page.h"

// Handlers of the popups and the side flows. Each is wired by the layout already and does
// nothing yet.

void RecordFormPage::ShowSettingsPopup() { }

void RecordFormPage::OnSec3EntryUnfocused() { }

void RecordFormPage::OnLookupEntryTextChanged(const QString &text)
{
    Q_UNUSED(text)
}

void RecordFormPage::OnStamp1TimePickerUnfocused() { }

void RecordFormPage::OnStamp2TimePickerUnfocused() { }

void RecordFormPage::OnStamp3TimePickerUnfocused() { }

void RecordFormPage::OnStamp4PickerFocusChanged() { }

void RecordFormPage::OnStamp5PickerFocusChanged() { }

// The co_return makes this body a coroutine; without it the function would have to return a task
// object itself.
QCoro::Task<> RecordFormPage::StartBlink(platform::Entry *entry)
{
    Q_UNUSED(entry)
    co_return;
}

void RecordFormPage::OnSec6Switch2Toggled(bool on)
{
    Q_UNUSED(on)
}

QCoro::Task<> RecordFormPage::ShowExternalItemsPopup()
{
    co_return;
}

void RecordFormPage::OpenSec15LiveData() { }

void RecordFormPage::OpenSec16LiveData() { }

QCoro::Task<> RecordFormPage::ShowQueryPopup()
{
    co_return;
}

QCoro::Task<> RecordFormPage::OpenLiveDataPage()
{
    co_return;
}

void RecordFormPage::OpenMapLink() { }

void RecordFormPage::OnSec18Switch2Toggled(bool on)
{
    Q_UNUSED(on)
}

void RecordFormPage::EditorLabelTapped() { }

QCoro::Task<> RecordFormPage::ShowQuickEntryPopup()
{
    co_return;
}

// StartLocationPreviewIfDue queues this with a zero timer, so it runs from the event loop.
void RecordFormPage::RunOnMainThreadA() { }

// Queued in the same way by LoadSitesOfKind, before that method requests its sites.
void RecordFormPage::RunOnMainThreadB() { }
