// The record form's smaller flows around load and save: the balances, the service area check,
// the location preview and the map link, the editor's height, the stamps' typed times, and the
// switches and time pickers that mirror one another.

#include "record_form_amounts.h"
#include "record_form_captions.h"
#include "record_form_page.h"
#include "record_form_rules.h"
#include "record_form_scopes.h"
#include "record_form_settings.h"
#include "record_form_texts.h"

#include "brenlow/back_office_call.h"
#include "brenlow/back_office_error.h"
#include "home/live_data_link.h"
#include "home/screen_names.h"
#include "platform/application.h"
#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/delay.h"
#include "platform/editor.h"
#include "platform/entry.h"
#include "platform/handler.h"
#include "platform/launcher.h"
#include "platform/picker.h"
#include "platform/switch.h"
#include "platform/web_view.h"
#include "platform/window.h"
#include "session/session_texts.h"

#include <QLocale>
#include <QPointer>
#include <QScopeGuard>
#include <QStyle>
#include <QTime>
#include <QTimeEdit>
#include <QTimer>

#include <algorithm>
#include <array>
#include <exception>

using namespace RecordFormTexts;

namespace {

// The entry's look while it blinks: red lit, the form's white otherwise.
void PaintBlink(platform::Entry *entry, bool lit)
{
    entry->setProperty("blinkLit", lit);
    entry->style()->unpolish(entry);
    entry->style()->polish(entry);
    entry->update();
}

// A text of the back office without the marks it may carry.
QString Stripped(QString text, bool listMark)
{
    text.remove(ExtrasStripA);
    if (listMark) {
        text.remove(ListMarkText);
    }
    return text;
}

} // namespace

// --- Balances
// -------------------------------------------------------------------------------------

void RecordFormPage::OnSec3EntryUnfocused()
{
    platform::Fire(this, [this]() -> QCoro::Task<> {
        QPointer self(this);
        // Once the focus has settled: going to an alert or another program leaves nothing.
        co_await platform::Delay(0);
        if (!self || !LeftForAnotherField(Sec3Entry)) {
            co_return;
        }
        const QString typed = Sec3Entry->text();
        if (!typed.trimmed().isEmpty() && !RecordFormAmounts::Read(typed)) {
            // Sent as zero, the back office's answer would replace what was typed.
            co_await DisplayAlert(NoticeAlertTitle, AmountNotANumberText.arg(typed),
                                  SessionTexts::AlertOkText);
            co_return;
        }
        co_await RefreshBalancesAsync();
    });
}

void RecordFormPage::OnLookupEntryTextChanged(const QString &)
{
    // Only what a person changes refreshes: the reset, the load, the lookup pages' amounts and
    // the refresh itself write these entries quietly.
    if (balanceQuiet > 0 || resetDepth > 0 || loadDepth > 0 || FirstLoad) {
        return;
    }
    RefreshBalances();
}

void RecordFormPage::RefreshBalances()
{
    platform::Fire(this, &RecordFormPage::RefreshBalancesAsync);
}

QCoro::Task<> RecordFormPage::RefreshBalancesAsync()
{
    QPointer self(this);
    if (balanceRunning) {
        balanceAgain = true;
        co_return;
    }
    balanceRunning = true;
    const auto ended = qScopeGuard([self] {
        if (self) {
            self->balanceRunning = false;
        }
    });
    do {
        balanceAgain = false;
        const bool zeroForm =
            FormCode == FormCodeD1 || FormCode == FormCodeC1 || FormCode == FormCodeD2;
        const QString typed = Sec3Entry->text();
        std::optional<brenlow::Decimal> amount = RecordFormAmounts::Read(AmountFormat);
        if (const auto read = RecordFormAmounts::Read(typed); read && !zeroForm) {
            amount = read;
        } else if (!zeroForm && !typed.trimmed().isEmpty()) {
            // A typed amount that is no number is not replaced by the zero amount's balances.
            co_return;
        }
        brenlow::BackOfficeRequest request;
        request.OperationName = BalanceOperation;
        request.Parameters.Add(ReleaseRecordParam, qint32(RecordId))
            .Add(BalanceAmountParam, *amount)
            .Add(SearchFormParam, FormCode);
        brenlow::ResultTable row;
        try {
            row = co_await brenlow::ExecuteAsync(request);
        } catch (const brenlow::BackOfficeError &) {
            // Told in words once for this refresh; what the entries hold stays.
            if (self) {
                platform::ReportFailure(self, std::current_exception());
            }
            co_return;
        }
        if (!self) {
            co_return;
        }
        // Whatever the answer lacks ends the steps silently, keeping what they wrote.
        const DepthScope quiet(balanceQuiet);
        const auto cell = [&row](const QString &column, bool listMark) -> std::optional<QString> {
            if (row.IsEmpty() || !row.HasColumn(column)) {
                return std::nullopt;
            }
            return Stripped(row.Text(0, column), listMark);
        };
        const auto write = [](platform::Entry *entry, const QString &text) {
            if (entry->text() != text) {
                entry->setText(text);
            }
        };
        if (zeroForm) {
            write(Sec3Entry, ZeroText);
            write(LookupDEntry, ZeroText);
        } else {
            const auto total = cell(BalanceColumnA, false);
            const auto owed = cell(BalanceColumnB, true);
            if (!total || !owed) {
                continue;
            }
            write(Sec3Entry, *total);
            write(LookupDEntry, *owed);
        }
        const std::pair<platform::Entry *, const QString *> rest[] {
            { LookupCEntry, &BalanceColumnC },
            { LookupBEntry, &BalanceColumnD },
            { Sec8Entry1, &BalanceColumnE },
            { Sec8Entry2, &BalanceColumnF },
        };
        bool complete = true;
        for (const auto &[entry, column] : rest) {
            const auto text = cell(*column, true);
            if (!text) {
                complete = false;
                break;
            }
            write(entry, *text);
        }
        if (!complete) {
            continue;
        }
        const auto deposit = RecordFormAmounts::Read(Sec8Entry1->text());
        const auto paid = RecordFormAmounts::Read(Sec8Entry2->text());
        if (deposit && paid) {
            try {
                const brenlow::Decimal sum =
                    RecordFormAmounts::Rounded(RecordFormAmounts::Sum(*deposit, *paid),
                                               RecordFormAmounts::PlacesOf(AmountFormat));
                write(Sec8Entry3, sum.Text());
            } catch (const std::exception &) {
                // Amounts of too many digits are no sum the form can show.
            }
        }
    } while (self && balanceAgain);
}

// --- Service area
// ---------------------------------------------------------------------------------

void RecordFormPage::RunOnMainThreadB()
{
    // Queued, not run: the handlers that ask for it are still writing the entries it reads.
    QTimer::singleShot(0, this, &RecordFormPage::CheckServiceArea);
}

void RecordFormPage::CheckServiceArea()
{
    const RecordFormSettings settings = RecordFormSettings::Current();
    if (!settings.Area) {
        return;
    }
    const bool on = RecordFormRules::ServiceAreaSwitch(
        Sec13Switch4->isToggled(), Sec15Entry2->text(), Sec16Entry2->text(), *settings.Area);
    Sec13Switch4->setToggled(on);
}

// --- Location preview and map link
// ----------------------------------------------------------------

namespace {

QString PlaceOf(const platform::Picker *regions)
{
    const std::optional<FormCatalogItemC> region = regions->SelectedAs<FormCatalogItemC>();
    return regions->SelectedIndex() > 0 && region ? region->Text : QString();
}

} // namespace

void RecordFormPage::RunOnMainThreadA()
{
    QTimer::singleShot(0, this, &RecordFormPage::ShowLocationPreview);
}

void RecordFormPage::ShowLocationPreview()
{
    const RecordFormSettings settings = RecordFormSettings::Current();
    if (settings.PreviewPrefix.isEmpty()) {
        return;
    }
    // The view stays hidden: the form reads the distance the page gives.
    FormWebView->SetSource(
        RecordFormRules::LocationAddress(settings.PreviewPrefix, PlaceOf(Sec9Picker),
                                         Dropdown3Entry->text(), settings.PreviewSuffix));
}

void RecordFormPage::OpenMapLink()
{
    platform::Fire(this, &RecordFormPage::OpenMapLinkAsync);
}

QCoro::Task<> RecordFormPage::OpenMapLinkAsync()
{
    if (Sec9Picker->SelectedIndex() <= 0 && Dropdown3Entry->text().isEmpty()) {
        co_return;
    }
    const RecordFormSettings settings = RecordFormSettings::Current();
    if (settings.MapLinkPrefix.isEmpty()) {
        co_return;
    }
    co_await platform::Launcher::OpenAsync(
        RecordFormRules::LocationAddress(settings.MapLinkPrefix, PlaceOf(Sec9Picker),
                                         Dropdown3Entry->text(), settings.MapLinkSuffix));
}

// --- Editor height
// --------------------------------------------------------------------------------

void RecordFormPage::EditorLabelTapped()
{
    platform::Fire(this, &RecordFormPage::OnEditorCaptionTappedAsync);
}

QCoro::Task<> RecordFormPage::OnEditorCaptionTappedAsync()
{
    QPointer self(this);
    if (EditorTapCount == 1) {
        EditorTapCount = -1;
        ++editorTapGeneration;
        const std::optional<QString> answer = co_await DisplayPromptAsync(
            ConfirmTitle, EditorHeightPromptMessage, SessionTexts::AlertOkText,
            FontSizePromptCancel, EditorHeightPlaceholder, -1,
            QString::number(FormEditor->height()));
        if (!self) {
            co_return;
        }
        // Another answer, or none, changes nothing.
        if (const auto height = RecordFormRules::ReadHeight(answer.value_or(QString()),
                                                            EditorHeightMin, EditorHeightMax)) {
            chosenEditorHeight = *height;
            FormEditor->SetHeightRequest(*height);
        }
    }
    ++EditorTapCount;
    const int generation = ++editorTapGeneration;
    co_await platform::Delay(EditorTapWindowMs);
    if (self && generation == editorTapGeneration) {
        EditorTapCount = 0;
    }
}

// --- Stamps
// ---------------------------------------------------------------------------------------

bool RecordFormPage::LeftForAnotherField(const platform::Entry *entry) const
{
    // Focus that went to another window (an alert, another program) comes back to the entry:
    // the entry is still its window's focus, and nothing was left.
    return entry->window() && entry->window()->focusWidget() != entry;
}

QCoro::Task<> RecordFormPage::StartBlink(platform::Entry *entry)
{
    QPointer self(this);
    QPointer<platform::Entry> guarded(entry);
    // Once the focus has settled: it may be on its way to another window.
    co_await platform::Delay(0);
    if (!self || !guarded || !LeftForAnotherField(entry)) {
        co_return;
    }
    const std::array<platform::Entry *, 5> entries { Stamp1TimeEntry, Stamp2TimeEntry,
                                                     Stamp3TimeEntry, Stamp4TimeEntry,
                                                     Stamp5TimeEntry };
    const std::array<QTimeEdit *, 5> pickers { Stamp1TimePicker, Stamp2TimePicker, Stamp3TimePicker,
                                               Stamp4TimePicker, Stamp5TimePicker };
    const auto at = std::find(entries.begin(), entries.end(), entry);
    if (at == entries.end()) {
        co_return;
    }
    QPointer<QTimeEdit> picker(pickers[std::size_t(at - entries.begin())]);

    QTime time = platform::Clock::TimeOfDay();
    if (const QTime typed = RecordFormRules::ReadTypedTime(entry->text()); typed.isValid()) {
        time = typed;
    } else {
        // A text that is no time blinks, then becomes the current time.
        bool lit = false;
        for (int toggle = 0; toggle < BlinkToggles; ++toggle) {
            lit = !lit;
            PaintBlink(guarded, lit);
            co_await platform::Delay(BlinkIntervalMs);
            if (!self || !guarded) {
                co_return;
            }
        }
        time = platform::Clock::TimeOfDay();
    }
    const QTime minutes(time.hour(), time.minute());
    if (picker) {
        picker->setTime(minutes);
    }
    guarded->setText(minutes.toString(ShortTimeFormat));
    guarded->setProperty("invalidTime", false);
    guarded->setToolTip(QString());
    PaintBlink(guarded, false);
}

void RecordFormPage::OnStampPickerLeft(int stamp)
{
    // The mirrors are numbered the other way round for stamps 4 and 5.
    switch (stamp) {
    case 1:
        Stamp1TimeEntry->setVisible(true);
        SyncTimeEntry1();
        break;
    case 2:
        Stamp2TimeEntry->setVisible(true);
        SyncTimeEntry2();
        break;
    case 3:
        Stamp3TimeEntry->setVisible(true);
        SyncTimeEntry3();
        break;
    case 4:
        Stamp4TimeEntry->setVisible(true);
        SyncTimeEntry5();
        break;
    default:
        Stamp5TimeEntry->setVisible(true);
        SyncTimeEntry4();
        break;
    }
}

void RecordFormPage::OnStamp1TimePickerUnfocused()
{
    OnStampPickerLeft(1);
}

void RecordFormPage::OnStamp2TimePickerUnfocused()
{
    OnStampPickerLeft(2);
}

void RecordFormPage::OnStamp3TimePickerUnfocused()
{
    OnStampPickerLeft(3);
}

void RecordFormPage::OnStamp4PickerFocusChanged()
{
    OnStampPickerLeft(4);
}

void RecordFormPage::OnStamp5PickerFocusChanged()
{
    OnStampPickerLeft(5);
}

// --- Switches
// -------------------------------------------------------------------------------------

void RecordFormPage::OnSec6Switch2Toggled(bool on)
{
    Sec7Row->setVisible(on);
    // The load shows what the record holds: its contact and its other switch stay as loaded.
    if (loadDepth > 0) {
        return;
    }
    if (on) {
        Sec7Entry2->setText(QString());
    }
    Sec6Switch1->setToggled(!on);
    Dropdown2Entry->setText(on ? RecordFormCaptions::Sec6Switch2Text : QString());
    if (on) {
        platform::Fire(this, &RecordFormPage::RecalculateAsync);
    }
}

void RecordFormPage::OnSec18Switch2Toggled(bool on)
{
    Sec18Switch1->setToggled(!on);
}

// --- Location windows (they come with the live data page)
// -----------------------------------------

void RecordFormPage::OpenSec15LiveData()
{
    platform::RunReported(this, [this] {
        OpenLocationWindow(Sec15Picker, Dropdown6Entry, Dropdown7Entry, Sec15Entry2, Sec15Entry3);
    });
}

void RecordFormPage::OpenSec16LiveData()
{
    platform::RunReported(this, [this] {
        OpenLocationWindow(Sec16Picker, Dropdown8Entry, Dropdown9Entry, Sec16Entry2, Sec16Entry3);
    });
}

namespace {

// What a location window keeps for its row: the place its page gave last.
struct LocationState
{
    QString kept;
};

// The place in the location script's answer: what follows its first mark, or all of it.
QString PlaceOf(const QString &answer)
{
    const qsizetype mark = answer.indexOf(LocationMarkText);
    return mark < 0 ? answer : answer.mid(mark + LocationMarkText.size());
}

// Reads the place the window's page shows after `delayMs`; nothing once the view is gone.
QCoro::Task<> ReadPlace(QPointer<platform::WebView> view, QString script,
                        std::shared_ptr<LocationState> state, int delayMs)
{
    co_await platform::Delay(delayMs);
    if (!view || script.isEmpty()) {
        co_return;
    }
    const QString answer = co_await view->EvaluateJavaScriptAsync(script);
    if (view && !answer.isNull()) {
        state->kept = PlaceOf(answer);
        // Shown on the window too, for whoever wants to know what it will bring back.
        view->window()->setProperty(KeptLocationProperty, state->kept);
    }
}

bool IsWebAddress(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == u"http" || scheme == u"https");
}

} // namespace

void RecordFormPage::OpenLocationWindow(platform::Picker *picker, platform::Entry *siteEntry,
                                        platform::Entry *unitEntry, platform::Entry *placeEntry,
                                        platform::Entry *linkEntry)
{
    const RecordFormSettings settings = RecordFormSettings::Current();
    if (picker->SelectedIndex() < 0 && picker->count() > 0) {
        picker->SetSelectedIndex(0);
    }
    // The first rule that applies: the row's map link, its place, its site kind, site and unit,
    // or the page without a place. Typed texts go into the address percent-encoded, and only a
    // web address opens.
    const auto search = [&settings](const QString &text) {
        return QUrl(settings.LocationSearchPrefix
                    + QString::fromLatin1(QUrl::toPercentEncoding(text)));
    };
    QUrl address;
    if (!linkEntry->text().isEmpty()) {
        address = QUrl(linkEntry->text().trimmed());
    } else if (!placeEntry->text().isEmpty()) {
        address = search(placeEntry->text());
    } else if (picker->SelectedIndex() > 0 || !siteEntry->text().isEmpty()
               || !unitEntry->text().isEmpty()) {
        const std::optional<FormCatalogItemF> kind = picker->SelectedAs<FormCatalogItemF>();
        address = search((kind ? kind->Text : QString()) + LocationPartSeparator + siteEntry->text()
                         + LocationPartSeparator + unitEntry->text());
    }
    if (!IsWebAddress(address)) {
        address = settings.LocationDefaultAddress;
    }
    platform::Page *page =
        CreateRegisteredPage(ScreenNames::LiveData, { { ScreenNames::AddressArgument, address } });
    platform::Application *application = platform::Application::Current();
    if (!page || !application) {
        delete page;
        return;
    }
    QPointer<platform::WebView> view =
        page->findChild<platform::WebView *>(QStringLiteral("LiveDataWebView"));
    platform::Window *window = application->OpenWindow(page);
    auto state = std::make_shared<LocationState>();
    const QString script = settings.LocationScript;
    if (view) {
        // After every navigation of the window's page, and once a while after it opened.
        connect(view, &platform::WebView::Navigated, view, [view, script, state] {
            platform::Fire(view, [view, script, state] {
                return ReadPlace(view, script, state, LocationReadDelayMs);
            });
        });
        platform::Fire(view, [view, script, state] {
            return ReadPlace(view, script, state, LocationReadDelayMs);
        });
    }
    // When the window goes (also while the client stops), the row takes what it brought back;
    // nothing happens once the form has gone.
    QPointer<platform::Entry> place = placeEntry;
    QPointer<platform::Entry> link = linkEntry;
    connect(window, &platform::Window::Destroying, this, [this, state, place, link] {
        platform::Fire(this, [place, link, state]() -> QCoro::Task<> {
            const QString clipboard = co_await platform::Clipboard::GetTextAsync();
            if (link && clipboard.contains(MapLinkMarker)) {
                link->setText(clipboard);
            }
            const QStringList pieces = state->kept.split(u',');
            if (place && pieces.size() >= 2) {
                place->setText(pieces.at(0) + ListMarkText + pieces.at(1));
            }
        });
    });
}

QCoro::Task<> RecordFormPage::OpenLiveDataPage()
{
    QPointer self(this);
    // A record number in the form: its page refreshes that record now.
    if (!SearchEntry->text().isEmpty()) {
        if (auto *link = dynamic_cast<home::LiveDataLink *>(LivePage.data())) {
            link->StartRefresh();
        }
        co_return;
    }
    // One page drives a form at a time: while it is open, Live data shows it.
    if (LivePage) {
        if (QWidget *window = LivePage->window()) {
            window->showNormal();
            window->raise();
            window->activateWindow();
        }
        co_return;
    }
    const QUrl address = RecordFormSettings::Current().LiveDataAddress(FormCode, OpenedFromBoard);
    if (address.isEmpty()) {
        co_await DisplayAlert(NoticeAlertTitle, LiveDataMissingMessage, SessionTexts::AlertOkText);
        co_return;
    }
    const QString settingText = SettingsRow.RowCount() > 0 && SettingsRow.ColumnNames().size() > 1
        ? SettingsRow.Text(0, 1)
        : QString();
    platform::Page *page =
        CreateRegisteredPage(ScreenNames::LiveData,
                             { { ScreenNames::AddressArgument, address },
                               { ScreenNames::SettingTextArgument, settingText },
                               { ScreenNames::FormArgument, QVariant::fromValue<QObject *>(this) },
                               { ScreenNames::FormCodeArgument, FormCode } });
    if (!page) {
        co_return;
    }
    LivePage = page;
    if (platform::Application *application = platform::Application::Current()) {
        application->OpenWindow(page);
    } else {
        delete page;
    }
}
