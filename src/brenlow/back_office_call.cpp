#include "back_office_call.h"

#include "brenlow/back_office_connections.h"

#include <QCoreApplication>
#include <QCoroFuture>
#include <QPointer>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>
#include <functional>
#include <utility>
#include <variant>

namespace brenlow {

namespace {

// The workers that awaited requests run on. Their threads stay, and with them their connections
// and prepared statements, so a second search costs no new connection. The pool goes with the
// application, which waits for requests still running.
QThreadPool *Workers()
{
    static QPointer<QThreadPool> pool;
    if (!pool) {
        pool = new QThreadPool(QCoreApplication::instance());
        pool->setMaxThreadCount(4);
        pool->setExpiryTimeout(-1);
    }
    return pool;
}

// What a worker hands back: the table, or the failure to rethrow on the awaiting thread
// (QFuture would turn any exception but a QException into one it cannot name).
using Outcome = std::variant<ResultTable, std::exception_ptr>;

} // namespace

ResultTable Run(const QString &operationName, BackOfficeParameters parameters)
{
    BackOfficeRequest request;
    request.OperationName = operationName;
    request.Parameters = std::move(parameters);
    return request.Execute();
}

namespace {

// Runs `request` on a worker on the connection of `role`, and `then` on its answer there, and
// hands the outcome back to the awaiting coroutine's thread.
QCoro::Task<ResultTable> ExecuteOnWorker(BackOfficeRequest request,
                                         BackOfficeConnections::Role role,
                                         std::function<ResultTable(ResultTable)> then = {})
{
    QFuture<Outcome> future =
        QtConcurrent::run(Workers(), [request = std::move(request), role, then = std::move(then)] {
            try {
                ResultTable answer = role == BackOfficeConnections::Role::Secondary
                    ? request.ExecuteSecondary()
                    : request.Execute();
                return Outcome(then ? then(std::move(answer)) : std::move(answer));
            } catch (...) {
                return Outcome(std::current_exception());
            }
        });
    Outcome outcome = co_await future;
    if (auto *failure = std::get_if<std::exception_ptr>(&outcome)) {
        std::rethrow_exception(*failure);
    }
    co_return std::get<ResultTable>(std::move(outcome));
}

} // namespace

QCoro::Task<ResultTable> ExecuteAsync(BackOfficeRequest request)
{
    co_return co_await ExecuteOnWorker(std::move(request), BackOfficeConnections::Role::Primary);
}

QCoro::Task<ResultTable> ExecuteSecondaryAsync(BackOfficeRequest request,
                                               std::function<ResultTable(ResultTable)> then)
{
    co_return co_await ExecuteOnWorker(std::move(request), BackOfficeConnections::Role::Secondary,
                                       std::move(then));
}

QCoro::Task<ResultTable> RunAsync(QString operationName, BackOfficeParameters parameters)
{
    BackOfficeRequest request;
    request.OperationName = std::move(operationName);
    request.Parameters = std::move(parameters);
    co_return co_await ExecuteAsync(std::move(request));
}

} // namespace brenlow
