#pragma once

#include "brenlow/back_office_request.h"
#include "brenlow/result_table.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>

namespace brenlow {

/// Runs `operationName` with `parameters` on the primary connection and returns its table: the
/// short form of building a BackOfficeRequest and calling Execute(). Throws BackOfficeError.
///
/// \code
/// const ResultTable places = brenlow::Run(u"region_places"_s,
///                                         BackOfficeParameters().Add(u"region"_s, code));
/// \endcode
ResultTable Run(const QString &operationName, BackOfficeParameters parameters = {});

/// Runs `request` on one of the back office's worker threads (each with its own connection) and
/// resumes the awaiting coroutine on its own thread with the table, so that a slow search on a
/// remote server does not stop the window. A failure is rethrown to the awaiting coroutine as
/// the BackOfficeError it was. At most a few requests run at once; more wait their turn.
QCoro::Task<ResultTable> ExecuteAsync(BackOfficeRequest request);

/// ExecuteAsync() on the secondary connection: BackOfficeRequest::ExecuteSecondary() on a worker.
/// A `then` given works on the answer on that worker too (pure work on plain data, no widgets),
/// and its result is handed back in place of the answer.
QCoro::Task<ResultTable> ExecuteSecondaryAsync(BackOfficeRequest request,
                                               std::function<ResultTable(ResultTable)> then = {});

/// The awaitable short form: ExecuteAsync() of `operationName` with `parameters`.
QCoro::Task<ResultTable> RunAsync(QString operationName, BackOfficeParameters parameters = {});

} // namespace brenlow
