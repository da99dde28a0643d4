#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>

#include <concepts>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

/// Fire-and-forget event handlers.
///
/// A screen writes each handler that waits as a `QCoro::Task<>` member and starts it through
/// this helper, in one of three forms:
///
///     platform::Connect(SignInButton, &QPushButton::clicked, this, &LoginPage::OnSignInClicked);
///     connect(SignInButton, &QPushButton::clicked, this,
///             platform::Handler(this, &LoginPage::OnSignInClicked));
///     connect(SignInButton, &QPushButton::clicked, this,
///             [this] { platform::Fire(this, &LoginPage::OnSignInClicked); });
///
/// Handler arguments are taken from the signal (`&LoginPage::OnRememberToggled` may take the
/// switch's `bool`); a lambda coroutine may also be fired and is kept alive until it ends.
///
/// Why: QCoro starts a task at once and, when nobody awaits it, frees its frame when it ends,
/// so dropping the task is fine; but an exception escaping such a task would be lost without a
/// trace. Here every escaping exception ends in one standard alert (kFailureTitle, the
/// exception's text, one kFailureDismiss button) on the handler's page, else on the active
/// window's page, else on the main page; the application keeps running.
///
/// The guard rule: the page may be closed while a handler waits. Keep a `QPointer` to the page
/// and, after each `co_await`, stop when it is null before touching members:
///
///     QCoro::Task<> LoginPage::OnSignInClicked()
///     {
///         QPointer self(this);
///         const bool confirmed = co_await DisplayAlert(...);
///         if (!self) {
///             co_return;
///         }
///         ...
///     }
namespace platform {

/// Title and button of the standard failure alert.
inline const QString kFailureTitle = QStringLiteral("Something went wrong");
inline const QString kFailureDismiss = QStringLiteral("OK");

/// Process-wide notice of every failure that escaped a handler, for tests and diagnostics.
/// It does not replace the alert.
/// The text of a failure as the standard alert words it: the exception's own text, or words
/// for a person where it has none worth showing.
QString FailureText(std::exception_ptr error);

class FailureReporter : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FailureReporter)

public:
    static FailureReporter *Instance();

Q_SIGNALS:
    /// A failure escaped a handler; `message` is the text the alert shows.
    void Reported(const QString &message);

private:
    explicit FailureReporter(QObject *parent = nullptr);
};

/// Shows the standard failure alert for `error` near `context` (a page, a widget inside one,
/// or null) and emits FailureReporter::Reported.
void ReportFailure(QObject *context, std::exception_ptr error);

/// Runs `body` (a synchronous handler body, e.g. one that asks the back office from a Qt signal)
/// and reports a failure that escapes it with the standard alert near `context`, instead of
/// letting it escape into Qt's event loop. Returns whether `body` ended normally.
///
///     platform::RunReported(this, [this] { LoadPlaces(); });
template<typename Body>
requires std::is_invocable_v<Body>
bool RunReported(QObject *context, Body &&body)
{
    try {
        std::invoke(std::forward<Body>(body));
        return true;
    } catch (...) {
        ReportFailure(context, std::current_exception());
        return false;
    }
}

namespace detail {

template<typename Callable> QCoro::Task<> RunReported(QPointer<QObject> context, Callable callable)
{
    // `callable` lives in this frame until the handler ends, so a lambda coroutine's captures
    // stay valid across its suspensions.
    try {
        co_await std::invoke(callable);
    } catch (...) {
        ReportFailure(context.data(), std::current_exception());
    }
}

} // namespace detail

/// Starts `callable` (returning `QCoro::Task<>`) and reports a failure that escapes it.
template<typename Callable>
requires std::is_invocable_r_v<QCoro::Task<>, Callable>
void Fire(QObject *context, Callable callable)
{
    detail::RunReported(QPointer<QObject>(context), std::move(callable));
}

/// Starts the handler `method` of `object` with `args` and reports a failure that escapes it.
template<typename Object, typename Class, typename... Params, typename... Args>
requires std::derived_from<Object, Class>
void Fire(Object *object, QCoro::Task<> (Class::*method)(Params...), Args &&...args)
{
    Fire(object, [object, method, ... args = std::decay_t<Args>(std::forward<Args>(args))] {
        return (object->*method)(args...);
    });
}

/// A slot for `connect` that fires the handler `method` of `object` with the signal's
/// arguments (as many as the handler takes).
template<typename Object, typename Class, typename... Params>
requires std::derived_from<Object, Class>
auto Handler(Object *object, QCoro::Task<> (Class::*method)(Params...))
{
    return [object, method](std::decay_t<Params>... args) {
        Fire(object, method, std::move(args)...);
    };
}

/// Connects `signal` of `sender` to the handler `method` of `receiver`; the connection ends
/// with the receiver.
template<typename Sender, typename Signal, typename Receiver, typename Class, typename... Params>
requires std::derived_from<Receiver, Class> QMetaObject::Connection
Connect(Sender *sender, Signal signal, Receiver *receiver,
        QCoro::Task<> (Class::*method)(Params...))
{
    return QObject::connect(sender, signal, receiver, Handler(receiver, method));
}

} // namespace platform
