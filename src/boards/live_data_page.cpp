#include "live_data_page.h"

#include "boards_texts.h"
#include "live_data_settings.h"

#include "brenlow/back_office_call.h"
#include "platform/clock.h"
#include "platform/delay.h"
#include "platform/deployment.h"
#include "platform/entry.h"
#include "platform/handler.h"
#include "platform/switch.h"
#include "platform/web_view.h"
#include "platform/window.h"
#include "record_form/record_form_page.h"
#include "record_form/record_form_texts.h"
#include "services/realtime_client.h"
#include "services/realtime_messages.h"
#include "session/session_texts.h"
#include "session/user_context.h"

#include <QApplication>
#include <QCoro/QCoroSignal>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QLoggingCategory>
#include <QPushButton>

#include <chrono>
#include <utility>

Q_LOGGING_CATEGORY(lcLiveData, "backdesk.livedata")

using namespace BoardsTexts;

namespace {

// The record form's controls the loop reads on every run, by the names the form gives them.
const QString KeyEntryName = QStringLiteral("SearchEntry");
const QString RefreshSwitchName = QStringLiteral("Sec6Switch1");
const QString ImportSwitchName = QStringLiteral("Sec18Switch2");
const QString NewRecordButtonName = QStringLiteral("NewRecordButton");

// The five dropdown entries: the back office keeps at most this much of their texts.
const QStringList DropdownEntries { QStringLiteral("Dropdown3Entry"),
                                    QStringLiteral("Dropdown6Entry"),
                                    QStringLiteral("Dropdown7Entry"),
                                    QStringLiteral("Dropdown8Entry"),
                                    QStringLiteral("Dropdown9Entry") };

qint64 NowTicks()
{
    return platform::Clock::NowUtc().toMSecsSinceEpoch() * 10000;
}

// Runs scripts in the page's web view. The view is held weakly: a view that goes while a script
// runs answers with null text (WebView's rule), and nothing here is touched afterwards.
class WebViewScriptHost : public LiveDataScriptHost
{
public:
    explicit WebViewScriptHost(platform::WebView *view)
        : view(view)
    {
    }

    QCoro::Task<QString> Evaluate(QString script) override { return Run(view, std::move(script)); }

private:
    static QCoro::Task<QString> Run(QPointer<platform::WebView> view, QString script)
    {
        // Without the web engine (its plugin missing, the view says so) nothing runs: a null
        // answer would read as a site that is not ready.
        if (!view || !view->HasEngine()) {
            throw LiveDataPage::RunEnded {};
        }
        QString result = co_await view->EvaluateJavaScriptAsync(std::move(script));
        co_return result;
    }

    QPointer<platform::WebView> view;
};

struct SiteLoaders
{
    LiveDataPage::Loader import;
    LiveDataPage::Loader refresh;
};

QHash<QString, SiteLoaders> &OtherSites()
{
    static QHash<QString, SiteLoaders> sites;
    return sites;
}

bool IsModeCode(const QString &code)
{
    using namespace RecordFormTexts;
    return code == FormCodeA1 || code == FormCodeA3 || code == FormCodeC1 || code == FormCodeC2
        || code == FormCodeA2 || code == FormCodeA4;
}

bool HasLostCharacter(const QString &text)
{
    return text.contains(QChar(0xFFFD));
}

} // namespace

LiveDataPage::LiveDataPage(QWidget *parent)
    : platform::Page(parent)
{
    LastScriptRunTicks = NowTicks();
    InitializeComponent();
    scriptHost = std::make_unique<WebViewScriptHost>(LiveDataWebView);
}

LiveDataPage::~LiveDataPage() = default;

void LiveDataPage::InitializeComponent()
{
    setObjectName(LiveDataPageName);
    SetTitle(LiveDataPageTitle);
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    LiveDataWebView = new platform::WebView(this);
    LiveDataWebView->setObjectName(LiveDataWebViewName);
    LiveDataWebView->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    grid->addWidget(LiveDataWebView, 0, 0);
    grid->setRowStretch(0, 1);
    connect(LiveDataWebView, &platform::WebView::Navigated, this,
            &LiveDataPage::OnWebViewNavigated);
    platform::Connect(this, &platform::Page::Loaded, this, &LiveDataPage::OnLoaded);
}

void LiveDataPage::SetScriptHost(std::unique_ptr<LiveDataScriptHost> host)
{
    scriptHost = std::move(host);
}

void LiveDataPage::SetRealtimeClient(RealtimeClient *client)
{
    realtime = client;
}

// --- Start and end -----------------------------------------------------------------------------

QCoro::Task<> LiveDataPage::OnLoaded()
{
    // Loaded comes each time the page is shown anew; what it attaches, it attaches once.
    if (loadedOnce) {
        co_return;
    }
    loadedOnce = true;
    QPointer self(this);
    platform::Window *window = GetWindow();
    if (window) {
        window->SetTitle(SettingText.isEmpty() ? LiveDataPageTitle : SettingText);
        // The loop is the page's: it ends with the page's window.
        connect(window, &platform::Window::Destroying, this, &LiveDataPage::StopLoop);
    }
    if (OwnerForm) {
        if (platform::Window *ownerWindow = OwnerForm->GetWindow()) {
            connect(ownerWindow, &platform::Window::Closing, this,
                    &LiveDataPage::OnOwnerWindowClosing);
            connect(ownerWindow, &platform::Window::Destroying, this,
                    &LiveDataPage::OnOwnerWindowClosing);
        }
    }
    if (!OwnerForm || !IsModeCode(FormCode)) {
        co_return;
    }
    co_await platform::Delay(1500);
    if (!self) {
        co_return;
    }
    platform::Fire(this, &LiveDataPage::RunPageScripts);
}

void LiveDataPage::OnWebViewNavigated()
{
    if (!OwnerForm || !LoopNotStarted) {
        return;
    }
    LoopNotStarted = false;
    platform::Fire(this, &LiveDataPage::RefreshLoopAsync);
}

void LiveDataPage::OnOwnerWindowClosing()
{
    StopLoop();
    platform::Window *window = GetWindow();
    if (window && !window->IsClosing()) {
        // The page has nothing to ask: its window closes at once.
        window->close();
    }
}

void LiveDataPage::StopLoop()
{
    loopStopped = true;
}

QCoro::Task<> LiveDataPage::RefreshLoopAsync()
{
    QPointer self(this);
    loopRunning = true;
    while (self && !self->loopStopped) {
        self->ChooseLoader();
        co_await platform::Delay(LoopIntervalMs);
    }
    if (self) {
        loopRunning = false;
    }
}

void LiveDataPage::StartRefresh()
{
    // One more choice, not one more chain: a second chain would drive the form twice as often,
    // for as long as the process runs.
    if (loopStopped || !OwnerForm) {
        return;
    }
    ChooseLoader();
}

// --- The loop's choice -------------------------------------------------------------------------

void LiveDataPage::ChooseLoader()
{
    ++loopRuns;
    // One automation at a time: an import and a refresh never drive the site and the form
    // together, and no loader overlaps itself.
    if (!OwnerForm || IsBusy()) {
        return;
    }
    const RecordFormPage *form = OwnerForm.data();
    const auto *key = form->findChild<QLineEdit *>(KeyEntryName);
    const auto *refresh = form->findChild<platform::Switch *>(RefreshSwitchName);
    const auto *import = form->findChild<platform::Switch *>(ImportSwitchName);
    if (!key || !refresh || !import) {
        // A form whose controls are not there: no loader this time, the loop goes on.
        return;
    }
    using namespace RecordFormTexts;
    const bool refreshing = !key->text().isEmpty() && refresh->isToggled();
    if (refreshing) {
        if (FormCode == FormCodeC1 || FormCode == FormCodeC2) {
            StartLoader(QStringLiteral("RefreshSiteAAsync"), &LiveDataPage::RefreshSiteAAsync);
        } else if (FormCode == FormCodeA4) {
            StartLoader(QStringLiteral("RefreshSiteBAsync"), &LiveDataPage::RefreshSiteBAsync);
        } else if (FormCode == FormCodeA2) {
            StartLoader(QStringLiteral("RefreshSiteCAsync"), &LiveDataPage::RefreshSiteCAsync);
        } else if (FormCode == FormCodeA1) {
            StartLoader(QStringLiteral("RefreshSiteEAsync"), &LiveDataPage::RefreshSiteEAsync);
        } else if (FormCode == FormCodeA3) {
            StartLoader(QStringLiteral("RefreshSiteDAsync"), &LiveDataPage::RefreshSiteDAsync);
        } else if (OtherSites().contains(FormCode)) {
            StartLoader(QStringLiteral("Refresh") + FormCode, OtherSites().value(FormCode).refresh);
        }
        return;
    }
    if (!import->isToggled()) {
        return;
    }
    if (FormCode == FormCodeC1) {
        StartLoader(QStringLiteral("ImportSiteA2Async"), &LiveDataPage::ImportSiteA2Async);
    } else if (FormCode == FormCodeC2) {
        StartLoader(QStringLiteral("ImportSiteAAsync"), &LiveDataPage::ImportSiteAAsync);
    } else if (FormCode == FormCodeA4) {
        StartLoader(QStringLiteral("ImportSiteBAsync"), &LiveDataPage::ImportSiteBAsync);
    } else if (FormCode == FormCodeA2) {
        StartLoader(QStringLiteral("ImportSiteCAsync"), &LiveDataPage::ImportSiteCAsync);
    } else if (FormCode == FormCodeA1) {
        StartLoader(QStringLiteral("ImportSiteEAsync"), &LiveDataPage::ImportSiteEAsync);
    } else if (FormCode == FormCodeA3) {
        StartLoader(QStringLiteral("ImportSiteDAsync"), &LiveDataPage::ImportSiteDAsync);
    } else if (OtherSites().contains(FormCode)) {
        StartLoader(QStringLiteral("Import") + FormCode, OtherSites().value(FormCode).import);
    }
}

void LiveDataPage::StartLoader(const QString &name, QCoro::Task<> (LiveDataPage::*loader)())
{
    StartLoader(name, [loader](LiveDataPage *page) { return (page->*loader)(); });
}

void LiveDataPage::StartLoader(const QString &name, const Loader &loader)
{
    if (!loader) {
        return;
    }
    Q_EMIT LoaderStarted(name);
    QPointer self(this);
    platform::Fire(this, [self, name, loader]() -> QCoro::Task<> {
        // A loader ends every failure quietly itself; this only tells that it ended.
        try {
            co_await loader(self.data());
        } catch (...) {
        }
        if (self) {
            Q_EMIT self->LoaderEnded(name);
        }
    });
}

void LiveDataPage::SetSiteLoaders(const QString &formCode, Loader import, Loader refresh)
{
    OtherSites().insert(formCode, { std::move(import), std::move(refresh) });
}

// --- Page scripts ------------------------------------------------------------------------------

QCoro::Task<> LiveDataPage::RunPageScripts()
{
    if (IsBusy()) {
        co_return;
    }
    QPointer self(this);
    pageScriptsRunning = true;
    const LiveDataSettings settings = LiveDataSettings::Current();
    try {
        for (int index = 0; index < 3; ++index) {
            if (!settings.PageScripts.at(index).isEmpty()) {
                co_await Evaluate(self, settings.PageScripts.at(index));
            }
        }
        if (FormCode == RecordFormTexts::FormCodeA4) {
            co_await platform::Delay(1500);
            if (!self) {
                co_return;
            }
            if (!settings.PageScripts.at(3).isEmpty()) {
                co_await Evaluate(self, settings.PageScripts.at(3));
            }
        }
        LastScriptRunTicks = NowTicks();
    } catch (...) {
        // The page scripts' failures change nothing: they run again at a later check.
    }
    if (self) {
        pageScriptsRunning = false;
    }
}

bool LiveDataPage::PageScriptsDue(qint64 elapsedTicks)
{
    // The seconds component of the elapsed time, not the whole seconds: a run 2 min 30 s ago is
    // due, one 5 min 10 s ago is not.
    const qint64 seconds = elapsedTicks / 10000000;
    return seconds % 60 >= 27;
}

void LiveDataPage::RunScriptRefreshCheck()
{
    if (PageScriptsDue(NowTicks() - LastScriptRunTicks)) {
        platform::Fire(this, &LiveDataPage::RunPageScripts);
    }
}

// --- Status message ----------------------------------------------------------------------------

void LiveDataPage::CheckSiteState(const QString &state)
{
    if (state == ReadyCode) {
        StatusPending = true;
    } else {
        SendStatusMessage(TriggerCode);
    }
}

void LiveDataPage::SendStatusMessage(const QString &code)
{
    if (code != TriggerCode || !StatusPending) {
        return;
    }
    // The text names the form by its settings text, the cell the window's title shows (the
    // form's settings row exists from its load on, a loaded record's row does not).
    const RecordFormPage &form = Form();
    const brenlow::ResultTable &settings = form.SettingsRow;
    const brenlow::ResultTable &user = UserContext::Instance().UserTable;
    if (settings.IsEmpty() || settings.ColumnNames().size() < 2 || user.IsEmpty()
        || !user.HasColumn(SessionTexts::UserNameColumn)) {
        throw RunEnded {};
    }
    RealtimeClient *client = realtime ? realtime.data() : RealtimeClient::Instance();
    // While the chat is offline the message stays pending: it goes out at a later state check.
    if (!client->IsOpen()) {
        qCInfo(lcLiveData) << "The chat is offline; the status message waits.";
        return;
    }
    client->Send(realtime::StateReportMessage(StatusPrefix + settings.Text(0, 1) + StatusSuffix,
                                              user.Text(0, SessionTexts::UserNameColumn)));
    StatusPending = false;
}

// --- Shared routines ---------------------------------------------------------------------------

QCoro::Task<bool> LiveDataPage::WaitForLoadedRecordAsync()
{
    QPointer self(this);
    int count = 0;
    while (self && self->OwnerForm && self->OwnerForm->LoadedRecordNumber() < 1) {
        ++count;
        co_await platform::Delay(500);
        if (count >= 16) {
            break;
        }
    }
    co_return true;
}

brenlow::ResultTable LiveDataPage::QueryItemState(const QString &item)
{
    const brenlow::ResultTable &user = UserContext::Instance().UserTable;
    const QString userCode = user.HasColumn(SessionTexts::UserCodeColumn) && !user.IsEmpty()
        ? user.Text(0, SessionTexts::UserCodeColumn)
        : QString();
    brenlow::BackOfficeParameters parameters;
    parameters.Add(ItemKeyParam, item)
        .Add(ItemTextParam, item)
        .Add(ItemUserParam, userCode)
        .Add(ItemFilterParamA, 0)
        .Add(ItemFilterParamB, 0)
        .Add(ItemFilterParamC, 0)
        .Add(ItemFilterParamD, 0)
        .Add(ItemFilterParamE, 0);
    return brenlow::Run(ItemStateOperation, std::move(parameters));
}

brenlow::ResultTable LiveDataPage::QueryOrEmpty(const QString &item)
{
    brenlow::ResultTable table =
        brenlow::Run(ItemLookupOperation,
                     brenlow::BackOfficeParameters().Add(RecordFormTexts::SearchKeyParam, item));
    if (!table.IsEmpty() && table.Text(0, 0).isEmpty()) {
        return brenlow::ResultTable(table.ColumnNames());
    }
    return table;
}

bool LiveDataPage::IsNewItem(const brenlow::ResultTable &table)
{
    if (table.IsEmpty()) {
        return false;
    }
    bool number = false;
    const int state = table.Text(0, ItemStateColumn).trimmed().toInt(&number);
    if (!number) {
        throw RunEnded {};
    }
    return state == 0;
}

bool LiveDataPage::IsDamagedImportWordA(const QString &text)
{
    return HasLostCharacter(text);
}

bool LiveDataPage::IsDamagedImportWordB(const QString &text)
{
    return HasLostCharacter(text);
}

bool LiveDataPage::IsDamagedRefreshWordA(const QString &text)
{
    return HasLostCharacter(text);
}

bool LiveDataPage::IsDamagedRefreshWordB(const QString &text)
{
    return HasLostCharacter(text);
}

QStringList LiveDataPage::ParseItemList(const QString &answer)
{
    QString text = answer;
    text.remove(ListFiller);
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isArray()) {
        throw RunEnded {};
    }
    const QJsonArray array = document.array();
    if (array.size() > MaxListItems) {
        qCWarning(lcLiveData) << "A site listed" << array.size() << "items; the first"
                              << MaxListItems << "are taken, the rest wait for a later run.";
    }
    QStringList items;
    for (qsizetype index = 0; index < array.size() && index < MaxListItems; ++index) {
        const QJsonValue value = array.at(index);
        switch (value.type()) {
        case QJsonValue::String:
            items.append(value.toString());
            break;
        case QJsonValue::Double: {
            const double number = value.toDouble();
            items.append(number == qint64(number) ? QString::number(qint64(number))
                                                  : QString::number(number, 'g', 17));
            break;
        }
        case QJsonValue::Bool:
            items.append(value.toBool() ? QStringLiteral("true") : QStringLiteral("false"));
            break;
        case QJsonValue::Array:
            items.append(
                QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact)));
            break;
        case QJsonValue::Object:
            items.append(
                QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact)));
            break;
        default:
            items.append(QString());
            break;
        }
    }
    return items;
}

QString LiveDataPage::ScriptLiteral(const QString &text)
{
    const QByteArray json = QJsonDocument(QJsonArray { text }).toJson(QJsonDocument::Compact);
    QString literal = QString::fromUtf8(json.mid(1, json.size() - 2));
    // Two line breaks that JSON allows inside a string and older scripts do not.
    literal.replace(QChar(0x2028), QStringLiteral("\\u2028"));
    literal.replace(QChar(0x2029), QStringLiteral("\\u2029"));
    return literal;
}

RecordFormPage &LiveDataPage::Form() const
{
    if (!OwnerForm) {
        throw RunEnded {};
    }
    return *OwnerForm;
}

QCoro::Task<QString> LiveDataPage::Evaluate(QPointer<LiveDataPage> page, QString script)
{
    if (!page || !page->scriptHost || page->loopStopped) {
        throw RunEnded {};
    }
    LiveDataScriptHost *host = page->scriptHost.get();
    QString result = co_await host->Evaluate(std::move(script));
    if (!page || page->loopStopped) {
        throw RunEnded {};
    }
    co_return result;
}

QCoro::Task<> LiveDataPage::Wait(QPointer<LiveDataPage> page, int ms)
{
    co_await platform::Delay(ms);
    if (!page || !page->OwnerForm || page->loopStopped) {
        throw RunEnded {};
    }
}

void LiveDataPage::MoveFocus(const QString &name)
{
    auto *field = Form().findChild<QWidget *>(name);
    if (!field) {
        throw RunEnded {};
    }
    QWidget *window = field->window();
    QWidget *previous = window->focusWidget();
    field->setFocus(Qt::OtherFocusReason);
    // Qt sends no focus events to a window that is not the active one, and this page's window
    // usually is: the form's leave and enter handlers are given the events it would have had.
    if (!window->isActiveWindow()) {
        if (previous && previous != field) {
            QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
            QCoreApplication::sendEvent(previous, &out);
        }
        QFocusEvent in(QEvent::FocusIn, Qt::OtherFocusReason);
        QCoreApplication::sendEvent(field, &in);
    }
}

void LiveDataPage::WriteEntry(const QString &name, const QString &value)
{
    auto *entry = Form().findChild<QLineEdit *>(name);
    if (!entry) {
        throw RunEnded {};
    }
    const int limit = DropdownEntries.contains(name) ? RecordFormTexts::DropdownTextMaxLength
                                                     : entry->maxLength();
    if (value.size() > limit) {
        qCWarning(lcLiveData) << "A site's value for" << name << "has" << value.size()
                              << "characters; the first" << limit << "are kept.";
        entry->setText(value.left(limit));
        return;
    }
    entry->setText(value);
}

QCoro::Task<> LiveDataPage::StartNewRecord(QPointer<LiveDataPage> page)
{
    RecordFormPage &form = page->Form();
    if (!form.findChild<QPushButton *>(NewRecordButtonName)) {
        throw RunEnded {};
    }
    // The form asks before it clears a loaded record unless its alerts are off; a question
    // nobody answers would stay open behind the loader, so the loader clears without it.
    QPointer<RecordFormPage> owner(&form);
    const bool alerts = form.ShowSaveAlerts;
    // The form refuses a record without a subject and no site value goes there: the subject the
    // user chose for the imports stays across the reset.
    const QString subject = form.Dropdown1Entry->text();
    form.ShowSaveAlerts = false;
    co_await form.NewRecordAsync();
    if (owner) {
        owner->ShowSaveAlerts = alerts;
        if (owner->Dropdown1Entry->text().isEmpty()) {
            owner->Dropdown1Entry->setText(subject);
        }
    }
    if (!page || !page->OwnerForm) {
        throw RunEnded {};
    }
}

QCoro::Task<> LiveDataPage::SaveAndWait(QPointer<LiveDataPage> page, bool save, int ms)
{
    RecordFormPage &form = page->Form();
    form.ShowSaveAlerts = false;
    if (save) {
        form.SaveRecord();
    } else {
        // No save takes the flag back: the user's next save shows its outcome as usual.
        form.ShowSaveAlerts = true;
    }
    co_await Wait(page, ms);
    if (page->Form().IsSaving()) {
        QPointer<RecordFormPage> owner = page->OwnerForm;
        co_await qCoro(owner.data(), &RecordFormPage::SaveFinished,
                       std::chrono::milliseconds(SaveWaitMs));
        if (!page || !page->OwnerForm) {
            throw RunEnded {};
        }
    }
}
