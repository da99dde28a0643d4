#pragma once

#include "brenlow/result_table.h"
#include "home/live_data_link.h"
#include "platform/page.h"

#include <QCoro/QCoroTask>
#include <QLoggingCategory>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

Q_DECLARE_LOGGING_CATEGORY(lcLiveData)

class RealtimeClient;
class RecordFormPage;

namespace platform {
class WebView;
} // namespace platform

/// Where the live data page's scripts run: the page's web view, or a stand-in that tests give.
class LiveDataScriptHost
{
public:
    virtual ~LiveDataScriptHost() = default;
    /// Runs `script` in the site and gives its result as text (null when the site gave none).
    virtual QCoro::Task<QString> Evaluate(QString script) = 0;
};

/// One external site in a window of its own. Opened from the home page it only shows the site.
/// Opened by a record form (OwnerForm set) it also drives the site by scripts: a loop runs
/// every LoopIntervalMs and starts, at most one at a time, a loader that imports the site's new
/// items as records of the form or refreshes the record the form shows; a site that leaves its
/// ready state is reported once as a status message on the chat channel.
///
/// Names: the page uses the record form's own names for what it reads of the form: FormCode
/// for the form's mode (which site and which loaders), SettingText for the title (cell 1 of the
/// form's settings row), SearchEntry for the record-number entry and ShowSaveAlerts for the
/// silent-save flag (false means silent).
///
/// The loop belongs to the page: it stops when the page's window closes or the page goes, and
/// it never drives the site and the form with two loaders at once. A loader ends quietly at any
/// failure (a script, a request, a control not found) and when the form goes; the loop goes on.
class LiveDataPage : public platform::Page, public home::LiveDataLink
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LiveDataPage)

public:
    explicit LiveDataPage(QWidget *parent = nullptr);
    ~LiveDataPage() override;

    /// How long the loop waits between two choices.
    static constexpr int LoopIntervalMs = 12000;

    // --- Set by the opener before the window opens -------------------------------------------
    /// The record form the page drives; null for a page that only shows its site.
    QPointer<RecordFormPage> OwnerForm;
    /// The owner form's FormCode when it opened the page: it chooses the site's loaders.
    QString FormCode;
    /// The title of the page's window.
    QString SettingText;

    // --- State -------------------------------------------------------------------------------
    /// False while site A's refresh runs.
    bool DetailRefreshIdle = true;
    /// False while an import or site B's refresh runs; the page scripts wait for it.
    bool AutomationIdle = true;
    /// The first finished navigation starts the loop once.
    bool LoopNotStarted = true;
    /// Arms the one status message (the site was seen ready since the last one).
    bool StatusPending = true;
    /// When the page scripts last ran to their end, in ticks of 100 ns of the client's clock.
    qint64 LastScriptRunTicks = 0;

    /// The web view that shows the site.
    platform::WebView *LiveDataWebView = nullptr;

    /// Runs one more choice of the loop at once (see LiveDataLink); the loop's own chain goes on.
    void StartRefresh() override;

    /// Whether the loop runs (started by the first navigation, stopped with the window).
    bool IsLoopRunning() const { return loopRunning; }
    /// How many choices the loop (and StartRefresh) made.
    int LoopRuns() const { return loopRuns; }
    /// Whether a loader or the page scripts work on the site now.
    bool IsBusy() const { return !AutomationIdle || !DetailRefreshIdle || pageScriptsRunning; }

    /// Runs the scripts in `host` instead of the web view (tests).
    void SetScriptHost(std::unique_ptr<LiveDataScriptHost> host);
    /// Sends the status message through `client` instead of the process's chat client (tests).
    void SetRealtimeClient(RealtimeClient *client);

    // --- The loop and what the loaders share --------------------------------------------------
    /// One choice of the loop: by the form's key and switches, the loader that is due, started
    /// and not awaited; nothing when a loader runs or the form's controls are not there.
    void ChooseLoader();
    /// The page scripts (deployment settings), unless a loader runs.
    QCoro::Task<> RunPageScripts();
    /// The script refresh check that ends every import: the page scripts run again when the
    /// seconds component (0-59) of the time since their last run is 27 or more.
    void RunScriptRefreshCheck();
    /// Whether the script refresh check starts the page scripts `elapsedTicks` after their last
    /// run.
    static bool PageScriptsDue(qint64 elapsedTicks);
    /// Handles a state script's answer: ready arms the status message, anything else sends it.
    void CheckSiteState(const QString &state);
    /// Sends the status message when `code` is the trigger code and one is pending. It stays
    /// pending while the chat is offline. Throws when the form has no settings text or no user is
    /// signed in (the calling loader ends).
    void SendStatusMessage(const QString &code);
    /// Waits until the owner form shows a loaded record, 16 × 500 ms at most; true in any case.
    QCoro::Task<bool> WaitForLoadedRecordAsync();
    /// The item-state request for `item`.
    static brenlow::ResultTable QueryItemState(const QString &item);
    /// The look-up of `item`; an empty table when its first cell is empty.
    static brenlow::ResultTable QueryOrEmpty(const QString &item);
    /// Whether `table` (of QueryItemState) says the item is not recorded yet; throws when its
    /// state is not a whole number.
    static bool IsNewItem(const brenlow::ResultTable &table);
    /// The four filters of damaged words (a text that holds U+FFFD): two for the imports' lists,
    /// two for the refreshes'.
    static bool IsDamagedImportWordA(const QString &text);
    static bool IsDamagedImportWordB(const QString &text);
    static bool IsDamagedRefreshWordA(const QString &text);
    static bool IsDamagedRefreshWordB(const QString &text);

    /// A site's list answer as item numbers: without the list filler, parsed as a JSON array
    /// (numbers and texts as text), at most MaxListItems. Throws when it is no JSON array.
    static QStringList ParseItemList(const QString &answer);
    /// Site B's number search: the part of `source` that starts at the last word of `words`
    /// whose number (without the joining character) lies between 15 and 35; empty with none.
    /// Throws RunEnded when `source` does not hold that word.
    static QString NumberSearch(const QString &words, const QString &source);
    /// `text` as a JavaScript string literal (JSON-encoded), the only way outside text enters a
    /// script.
    static QString ScriptLiteral(const QString &text);

    // --- The loaders --------------------------------------------------------------------------
    QCoro::Task<> ImportSiteAAsync();
    QCoro::Task<> ImportSiteA2Async();
    QCoro::Task<> RefreshSiteAAsync();
    QCoro::Task<> ImportSiteBAsync();
    QCoro::Task<> RefreshSiteBAsync();
    QCoro::Task<> ImportSiteCAsync();
    QCoro::Task<> RefreshSiteCAsync();
    QCoro::Task<> ImportSiteDAsync();
    QCoro::Task<> RefreshSiteDAsync();
    QCoro::Task<> ImportSiteEAsync();
    QCoro::Task<> RefreshSiteEAsync();
    /// What site C's comma rules take from an address (value 6 or 8): the bay's text, what
    /// stands before it and the house number.
    struct SiteCAddress
    {
        QString Marked;
        QString Remainder;
        QString Number;
    };
    /// An address of site C without the comma parts its rules read.
    struct SiteCValueError
    {
    };
    /// Site C's comma rules for `value`; the number is the ready code when the address has none
    /// and `defaultNumber` is set, else empty. Throws SiteCValueError.
    static SiteCAddress SiteCCommaParts(const QString &value, bool defaultNumber);
    /// `value` with each word that `damaged` picks replaced by the web API's repair of it (asked
    /// without the site's query fillers); a word the API cannot repair stays as it was.
    static QCoro::Task<QString> RepairDamagedWords(QString value, bool (*damaged)(const QString &));
    /// An element of site D's or E's list as an item number: without the record form's key
    /// prefix when it starts with it.
    static QString SiteDEItemNumber(const QString &element);

    /// A loader of a site whose loaders another part of the client adds (sites C, D and E);
    /// empty until it does.
    using Loader = std::function<QCoro::Task<>(LiveDataPage *page)>;
    /// The import and refresh loaders of the form codes the page knows no site of its own for.
    static void SetSiteLoaders(const QString &formCode, Loader import, Loader refresh);

    /// Ends the run of a loader: the page, the form or a control is gone or not what it should
    /// be. Loaders catch it (and every other failure) quietly.
    struct RunEnded
    {
    };

    // What the loaders use; public for the loaders of other sites.
    /// The owner form, or RunEnded when it is gone.
    RecordFormPage &Form() const;
    /// Runs `script` in the site; RunEnded when the page is gone afterwards.
    static QCoro::Task<QString> Evaluate(QPointer<LiveDataPage> page, QString script);
    /// Waits `ms` (platform::Delay); RunEnded when the page or its form is gone afterwards.
    static QCoro::Task<> Wait(QPointer<LiveDataPage> page, int ms);
    /// Gives the focus to the form's control `name` so that the form's own enter and leave
    /// handlers run, also while the form's window is not the active one.
    void MoveFocus(const QString &name);
    /// Writes `value` into the form's entry `name` as it came, cut (and logged) where it is
    /// longer than the field takes.
    void WriteEntry(const QString &name, const QString &value);
    /// Starts a new record on the form without its question, so that no answer is left pending
    /// behind the loader.
    QCoro::Task<> StartNewRecord(QPointer<LiveDataPage> page);
    /// Saves the form silently unless `save` is false (the silent flag is then set back), waits
    /// `ms` and then for the save's end, within a bound, so that no new record starts under it.
    static QCoro::Task<> SaveAndWait(QPointer<LiveDataPage> page, bool save, int ms);

Q_SIGNALS:
    /// A loader started (its name, e.g. "ImportSiteAAsync").
    void LoaderStarted(const QString &name);
    /// A loader ended, however it ended.
    void LoaderEnded(const QString &name);

private:
    void InitializeComponent();
    QCoro::Task<> OnLoaded();
    void OnWebViewNavigated();
    void OnOwnerWindowClosing();
    // The loop's chain: a choice, a wait, until the page's window goes.
    QCoro::Task<> RefreshLoopAsync();
    void StopLoop();
    void StartLoader(const QString &name, QCoro::Task<> (LiveDataPage::*loader)());
    void StartLoader(const QString &name, const Loader &loader);

    // Site A and site B (live_data_site_a.cpp, live_data_site_b.cpp).
    enum class SiteAImport { ModeFour, ModeThree };
    QCoro::Task<> ImportSiteA(QPointer<LiveDataPage> self, SiteAImport kind);
    QCoro::Task<> ReadSiteAValues(QPointer<LiveDataPage> self, const QString &item,
                                  QStringList &values);
    void WriteSiteAValues(const QStringList &values);
    QCoro::Task<> ImportSiteB(QPointer<LiveDataPage> self);
    void TreatSiteBValues(const QStringList &values);

    // Site C (live_data_site_c.cpp). WriteSiteCValues gives value 1 as the form took it.
    QCoro::Task<> ReadSiteCValues(QPointer<LiveDataPage> self, const QString &item, bool import,
                                  QStringList &values);
    QString WriteSiteCValues(const QStringList &values, const SiteCAddress &first,
                             const SiteCAddress &second);
    // The site C items already reported as not importable, each said once.
    QSet<QString> siteCReported;

    // Sites D and E (live_data_site_de.cpp): one routine, two sets of scripts and fields.
    enum class SiteDE { D, E };
    QCoro::Task<> ImportSiteDE(QPointer<LiveDataPage> self, SiteDE site);
    QCoro::Task<> RefreshSiteDE(QPointer<LiveDataPage> self, SiteDE site);
    QCoro::Task<> ReadSiteDEValues(QPointer<LiveDataPage> self, SiteDE site, const QString &item,
                                   QStringList &values);
    void WriteSiteDEValues(SiteDE site, const QStringList &values);

    QCoro::Task<> ReadSiteBValues(QPointer<LiveDataPage> self, const QString &item, int waitMs,
                                  QStringList &values);

    std::unique_ptr<LiveDataScriptHost> scriptHost;
    QPointer<RealtimeClient> realtime;
    bool loopRunning = false;
    bool loopStopped = false;
    bool pageScriptsRunning = false;
    bool loadedOnce = false;
    int loopRuns = 0;
};
