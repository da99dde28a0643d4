#pragma once

#include "brenlow/back_office_request.h"
#include "brenlow/result_table.h"
#include "platform/handler.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

namespace platform {
class Page;
}

namespace widgets {

/// The alert that reports a failed back-office call: the standard failure alert unless a screen
/// words its own. `message` holds `%1`, which becomes the failure's text (operation and the
/// database's message).
struct FailureAlert
{
    QString title = platform::kFailureTitle;
    QString message = QStringLiteral("%1");
    QString button = platform::kFailureDismiss;
};

/// Where ExecuteOrAlert runs the request.
enum class RunOn {
    /// On the calling thread, as Execute() does: the window waits until it ends, as long as the
    /// connection timeout when the server does not answer.
    CallingThread,
    /// On a back-office worker thread (brenlow::ExecuteAsync), while the window goes on: the
    /// default, since any request may wait on the network.
    WorkerThread,
};

/// Runs `request` (on a worker thread unless `where` says otherwise) and returns its table,
/// resuming on the caller's thread. When the back office fails, shows `alert` on `page`
/// (after the failure is caught, and waits until it is dismissed) and returns nothing; when
/// `page` is gone by then, returns nothing without an alert. Other failures are not caught: the
/// handler helper reports them.
///
/// \code
/// const auto found = co_await widgets::ExecuteOrAlert(this, request);
/// if (!self || !found) {
///     co_return;
/// }
/// \endcode
QCoro::Task<std::optional<brenlow::ResultTable>> ExecuteOrAlert(platform::Page *page,
                                                                brenlow::BackOfficeRequest request,
                                                                FailureAlert alert = {},
                                                                RunOn where = RunOn::WorkerThread);

} // namespace widgets
