#pragma once

#include "brenlow/result_table.h"
#include "platform/hosted_view.h"

#include <QCoro/QCoroTask>
#include <QMap>
#include <QString>
#include <QUrl>

#include <optional>

class QAction;

namespace platform {
class WebView;
}

namespace widgets {
class PeriodicWork;
}

/// One of the user's records as the record list gives it.
struct RecordListRow
{
    QString RecordNumber;
    QString RecordId;
    QString RecordKind;
    QString Status;
};

/// A web page that lists the signed-in user's records, with four actions on the record selected
/// there in the view's context menu: its catalogue values (the selection form), its text copied
/// to the clipboard, its long text (the lookup table page), and the record form in a new window.
///
/// Each action asks the page for the selected record's number, finds the record among the
/// user's records and acts on it. From the first Loaded on, a script runs in the page every
/// PageScriptIntervalMs; the loop starts once, however often Loaded comes, and ends with the
/// view.
class RecordActionsView : public platform::HostedView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RecordActionsView)

public:
    explicit RecordActionsView(QWidget *parent = nullptr);
    ~RecordActionsView() override;

    static constexpr int StartDelayMs = 100;
    static constexpr int PageScriptIntervalMs = 800;
    static constexpr int RecordFormDisabledMs = 5000;

    /// The page the view shows: the deployment setting, or the page shipped with the client
    /// when the setting is empty.
    static QUrl PageAddress();

    /// The last key the selection script gave; absent again once the record was looked up.
    std::optional<QString> SelectedKey;
    /// The form of the selected record, where the page tells it.
    QString SelectedForm;

    /// The selected record, looked up among the user's records: one entry under the record key,
    /// or none when the key is not among them.
    QCoro::Task<QMap<QString, RecordListRow>> LoadRecordAsync();

    QCoro::Task<> OpenSelectionForm();
    QCoro::Task<> CopyRecordValue();
    QCoro::Task<> OpenLookupTable();
    QCoro::Task<> OpenRecordForm();

    /// The periodic script's loop; null until the first Loaded.
    widgets::PeriodicWork *PageScriptLoop() const { return pageScriptLoop; }

    // Named controls (their objectNames are the same).
    platform::WebView *Viewer = nullptr;
    QAction *OpenSelectionFormAction = nullptr;
    QAction *CopyRecordValueAction = nullptr;
    QAction *OpenLookupTableAction = nullptr;
    QAction *OpenRecordFormAction = nullptr;

private:
    void InitializeComponent();
    QCoro::Task<> OnLoaded();
    QCoro::Task<> RunPageScript();
    // The common start of the actions: the selected record, or none (after the no-selection
    // alert, or when the key is not among the user's records).
    QCoro::Task<std::optional<RecordListRow>> SelectedRecordAsync();
    void AttachMenuToEngine();

    bool firstLoad = true;
    widgets::PeriodicWork *pageScriptLoop = nullptr;
};
