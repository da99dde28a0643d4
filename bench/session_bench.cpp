// From the sign-in click to the home page painted with its side menu and its summary tiles, on
// the embedded back office with a side menu of 2,000 entries. Each iteration is a fresh process
// state: a new application, a new shell and sign-in page, the same back office.
#include "app/app.h"
#include "app/app_builder.h"
#include "brenlow/back_office_connections.h"
#include "brenlow/back_office_installer.h"
#include "brenlow/back_office_request.h"
#include "brenlow/back_office_settings.h"
#include "home/home_page.h"
#include "platform/application.h"
#include "platform/clock.h"
#include "platform/delay.h"
#include "platform/preferences.h"
#include "session/cipher_helper.h"
#include "session/session_config.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <benchmark/benchmark.h>

namespace {

// 2,000 entries: 40 folders under the root, 49 entries in each.
void AddLargeMenu(const QString &file)
{
    {
        // A connection name of its own keeps this setup apart from the default connection.
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("menu"));
        db.setDatabaseName(file);
        db.open();
        QSqlQuery query(db);
        // Existing entries are cleared first, so the ids counted from 1 below meet no earlier rows
        // and the menu holds just the 2,000 new ones.
        query.exec(QStringLiteral("DELETE FROM bo_menu_entry"));
        // One transaction around all inserts: without it SQLite would commit each row separately,
        // which is far slower.
        db.transaction();
        // min_level is a literal 0 and takes no placeholder, so the six bound positions, 0 to 5,
        // skip it and position 5 is sort_order.
        query.prepare(QStringLiteral("INSERT INTO bo_menu_entry (entry_id, menu_key, parent_key, "
                                     "caption, target, min_level, "
                                     "sort_order) VALUES (?, ?, ?, ?, ?, 0, ?)"));
        const auto insert = [&query](int id, const QString &key, const QString &parent,
                                     const QString &caption, const QString &target) {
            query.bindValue(0, id);
            query.bindValue(1, key);
            query.bindValue(2, parent);
            query.bindValue(3, caption);
            query.bindValue(4, target);
            // The id serves as the sort order too, so sorting by it gives the order of insertion.
            query.bindValue(5, id);
            if (!query.exec()) {
                // Ends the process, so that no timing is ever taken on a partly filled menu.
                qFatal("cannot add a menu entry: %s", qPrintable(query.lastError().text()));
            }
        };
        // One counter runs through folders and entries alike. The first folder gets 1 and its
        // entries 2 to 50, the second folder 51, and the last folder 1951 with entries up to 2000.
        int id = 1;
        for (int folder = 0; folder < 40; ++folder) {
            const QString key = QStringLiteral("F%1").arg(folder);
            insert(id, key, QStringLiteral("0"), QStringLiteral("Folder %1").arg(folder),
                   QStringLiteral(""));
            ++id;
            // The id advances together with the entry count, so after the loop it already is the
            // next folder's id.
            for (int entry = 0; entry < 49; ++entry, ++id) {
                // The key is built from the running id and not from the position in the folder,
                // which keeps it unique across folders. The folder's own key is the parent.
                insert(id, QStringLiteral("E%1").arg(id), key, QStringLiteral("Entry %1").arg(id),
                       QStringLiteral("ShowScheduleGridView"));
            }
        }
        db.commit();
    }
    // Must come after the inner block: by then the query and the database handle are gone, and Qt
    // warns about a connection removed while still in use.
    QSqlDatabase::removeDatabase(QStringLiteral("menu"));
}

// The files and the configuration are prepared once. Each round then builds the application and
// fills in the sign-in page with the clock stopped, and times only the stretch from the click to
// the painted home page.
void SignInToHomePage(benchmark::State &state)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("backoffice.sqlite"));
    brenlow::EnsureEmbeddedBackOffice(file, platform::Clock::Now());
    // Runs after the installer, because it rewrites a table that must already exist, and before
    // the connections are pointed at the file.
    AddLargeMenu(file);
    brenlow::BackOfficeConnections::Configure(file);
    brenlow::BackOfficeSettings::SetFilePath(folder.filePath(QStringLiteral("settings.ini")));
    platform::Preferences::SetFilePath(folder.filePath(QStringLiteral("preferences.ini")));
    CipherHelper::SetInitializationVector("BackdeskDemoIV16");
    SessionConfig config;
    config.CipherPassPhrase = QStringLiteral("Backdesk-Demo-2026!");
    config.NoticeFile = folder.filePath(QStringLiteral("none.xml"));
    SessionConfig::SetCurrent(config);

    for (auto _ : state) {
        state.PauseTiming();
        auto application = std::make_unique<platform::Application>();
        auto app = AppBuilder::CreateApp();
        QLineEdit *user = nullptr;
        // The field is looked up again at each poll, and the last result stays in user for use
        // after the wait. Without a given limit, qWaitFor gives up after five seconds.
        const bool signInShown = QTest::qWaitFor([&] {
            user = application->MainPage()->findChild<QLineEdit *>(QStringLiteral("UserEntry"));
            return user && user->isVisible();
        });
        if (!signInShown) {
            state.SkipWithError("the sign-in page did not show");
            break;
        }
        // The other controls are looked up once, on the assumption that they exist as soon as the
        // user field is visible.
        auto *password =
            application->MainPage()->findChild<QLineEdit *>(QStringLiteral("PasswordEntry"));
        auto *scope = application->MainPage()->findChild<QLineEdit *>(QStringLiteral("ScopeEntry"));
        auto *button =
            application->MainPage()->findChild<QPushButton *>(QStringLiteral("SignInButton"));
        user->setText(QStringLiteral("demo"));
        password->setText(QStringLiteral("Demo.2026"));
        scope->setText(QStringLiteral("HQ"));
        state.ResumeTiming();

        // The click is delivered directly to the button, so whatever its handler does at once is
        // already on the clock.
        QTest::mouseClick(button, Qt::LeftButton);
        const bool shown = QTest::qWaitFor(
            [&] {
                // The cast gives null for as long as another page, such as the sign-in page, is
                // the main page, so the wait also covers the change of page.
                auto *home = qobject_cast<HomePage *>(application->MainPage());
                if (!home || !home->isVisible() || home->FirstLoadPending) {
                    return false;
                }
                auto *menu = home->findChild<QTreeView *>();
                // rowCount without a parent counts top-level rows only, so the folders are enough
                // to satisfy this, whether or not their entries are expanded.
                return menu && menu->model() && menu->model()->rowCount() > 0;
            },
            10000);
        if (!shown) {
            state.SkipWithError("the home page did not show its menu");
            break;
        }
        // Paint it once, as the screen would.
        application->MainPage()->grab();

        state.PauseTiming();
        // Torn down in the reverse order of creation, the shell before the application. Deferred
        // deletions are then carried out, so the next round does not start with widgets of this
        // one.
        app.reset();
        application.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Restarts the clock only for the loop to stop it again at the top of the next round,
        // which keeps pauses and resumes paired.
        state.ResumeTiming();
    }
}
BENCHMARK(SignInToHomePage)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
