#pragma once

// The steps of the benchmarks that start from the client as a user meets it: the sign-in page
// shown on a deployment file, then signed in as the demo user with the home page loaded.
#include "home/home_page.h"
#include "platform/application.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QThread>

#include <functional>

namespace bench {

/// Runs the event loop until `done` holds; false after 30 seconds.
inline bool WaitFor(const std::function<bool()> &done)
{
    const QDeadlineTimer deadline(30000);
    while (!done()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::usleep(200);
    }
    return true;
}

/// The control named `name` on the main window's page, or null.
template<typename T> T *FindOnMainPage(const QString &name)
{
    QWidget *page = platform::Application::Current()->MainPage();
    return page ? page->findChild<T *>(name) : nullptr;
}

/// Whether the sign-in page shows, waiting for it.
inline bool WaitForSignInPage()
{
    return WaitFor([] {
        const auto *user = FindOnMainPage<QLineEdit>(QStringLiteral("UserEntry"));
        return user && user->isVisible();
    });
}

/// Signs in as the demo user on the shown sign-in page; the home page once it has loaded, or
/// null when it did not.
inline HomePage *SignInAsDemo()
{
    FindOnMainPage<QLineEdit>(QStringLiteral("UserEntry"))->setText(QStringLiteral("demo"));
    FindOnMainPage<QLineEdit>(QStringLiteral("PasswordEntry"))
        ->setText(QStringLiteral("Demo.2026"));
    FindOnMainPage<QLineEdit>(QStringLiteral("ScopeEntry"))->setText(QStringLiteral("HQ"));
    FindOnMainPage<QPushButton>(QStringLiteral("SignInButton"))->click();
    HomePage *home = nullptr;
    const bool loaded = WaitFor([&home] {
        home = qobject_cast<HomePage *>(platform::Application::Current()->MainPage());
        return home && home->isVisible() && !home->FirstLoadPending;
    });
    return loaded ? home : nullptr;
}

} // namespace bench
