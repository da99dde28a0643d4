#include "app/app.h"
#include "app/app_builder.h"
#include "app/app_texts.h"
#include "app/back_office_setup.h"
#include "app/deployment_setup.h"
#include "brenlow/back_office_error.h"
#include "brenlow/back_office_installer.h"
#include "brenlow/back_office_url.h"
#include "platform/application.h"
#include "platform/clock.h"
#include "platform/deployment.h"
#include "platform/first_paint_probe.h"
#include "platform/window.h"
#include "session/session_config.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <new>

namespace {

// Start-up failures are told on the terminal and, when there is a screen, in a message box.
int Fail(const QString &what, const QString &detail, bool showBox)
{
    // The terminal comes first because the message box blocks until it is dismissed.
    std::fprintf(stderr, "backdesk: %s\n%s\n", qPrintable(what), qPrintable(detail));
    if (showBox) {
        QMessageBox::critical(nullptr, AppTexts::ProductName, what + u"\n\n" + detail);
    }
    return 1;
}

int InstallBackOffice(const QString &url, bool withDemo, bool passwordFromStdin)
{
    try {
        QFile input;
        if (passwordFromStdin) {
            input.open(stdin, QIODevice::ReadOnly);
        }
        QStringList warnings;
        const brenlow::BackOfficeUrl address =
            BackOfficeSetup::InstallAddress(url, passwordFromStdin ? &input : nullptr, warnings);
        for (const QString &warning : warnings) {
            std::fprintf(stderr, "backdesk: warning: %s\n", qPrintable(warning));
        }
        brenlow::BackOfficeInstaller().Install(address, withDemo, platform::Clock::Today());
        std::printf("backdesk: back office installed%s\n",
                    withDemo ? " with the demo organisation" : "");
        return 0;
    } catch (const std::exception &error) {
        return Fail(QStringLiteral("The back office could not be installed."),
                    QString::fromUtf8(error.what()), false);
    }
}

// The last guard: a failure that escaped every handler is told on the terminal, in words and
// with its own text, before the process ends, instead of a bare abort.
[[noreturn]] void OnTerminate()
{
    QString what = QStringLiteral("an unknown failure");
    if (const std::exception_ptr failure = std::current_exception()) {
        try {
            std::rethrow_exception(failure);
        } catch (const std::bad_alloc &) {
            what = QStringLiteral("it ran out of memory");
        } catch (const std::exception &error) {
            what = QString::fromUtf8(error.what());
        } catch (...) {
        }
    }
    std::fprintf(stderr, "backdesk: the client stopped after a failure that nothing handled: %s\n",
                 qPrintable(what));
    std::fflush(stderr);
    std::abort();
}

} // namespace

// The installer runs without a screen, so it must not need a display to start.
bool WantsCommandLineOnly(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        // Both spellings of the install option count, with the url as the next argument or after
        // an equals sign; an argument that merely shares the beginning, such as
        // --install-backoffice2, does not.
        const QByteArray argument(argv[i]);
        if (argument == "--install-backoffice" || argument.startsWith("--install-backoffice=")
            || argument == "--help" || argument == "-h" || argument == "--version"
            || argument == "-v") {
            return true;
        }
    }
    return false;
}

int main(int argc, char **argv)
{
    std::set_terminate(&OnTerminate);
    const bool commandLineOnly = WantsCommandLineOnly(argc, argv);
    std::unique_ptr<QCoreApplication> qtApplication;
    if (commandLineOnly) {
        qtApplication = std::make_unique<QCoreApplication>(argc, argv);
    } else {
        qtApplication = std::make_unique<QApplication>(argc, argv);
    }
    QCoreApplication::setOrganizationName(AppTexts::ProductName);
    QCoreApplication::setApplicationName(AppTexts::ProductName);
    QCoreApplication::setApplicationVersion(QStringLiteral(BACKDESK_VERSION));
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Backdesk, the organisation's desktop client."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption deploymentOption(
        QStringLiteral("deployment"),
        QStringLiteral("Read the deployment settings from <file> instead of %1.")
            .arg(platform::Deployment::DefaultPath()),
        QStringLiteral("file"));
    const QCommandLineOption installOption(
        QStringLiteral("install-backoffice"),
        QStringLiteral("Install the back office (schema and operations) into <url> "
                       "(postgresql://user@host:port/db or sqlite:///path) and exit. The "
                       "PostgreSQL password comes from --password-stdin, PGPASSWORD, PGPASSFILE "
                       "or ~/.pgpass."),
        QStringLiteral("url"));
    const QCommandLineOption passwordStdinOption(
        QStringLiteral("password-stdin"),
        QStringLiteral("With --install-backoffice: read the PostgreSQL password from the first "
                       "line of standard input."));
    const QCommandLineOption demoOption(
        QStringLiteral("demo"),
        QStringLiteral("With --install-backoffice: add the demo organisation."));
    parser.addOptions({ deploymentOption, installOption, demoOption });
    parser.addOption(passwordStdinOption);
    parser.process(*qtApplication);

    if (parser.isSet(installOption)) {
        return InstallBackOffice(parser.value(installOption), parser.isSet(demoOption),
                                 parser.isSet(passwordStdinOption));
    }
    if (commandLineOnly) {
        return 0;
    }

    const bool deploymentGiven = parser.isSet(deploymentOption);
    const QString deploymentPath =
        deploymentGiven ? parser.value(deploymentOption) : platform::Deployment::DefaultPath();
    // A path on the command line that names nothing is a mistake in the command: told on the
    // terminal, as the parser tells an unknown option, and no window opens.
    if (deploymentGiven && !QFileInfo::exists(deploymentPath)) {
        return Fail(
            QStringLiteral("The deployment settings cannot be used."),
            QStringLiteral("The deployment file %1 given with --deployment does not exist.")
                .arg(QDir::toNativeSeparators(QFileInfo(deploymentPath).absoluteFilePath())),
            false);
    }
    try {
        DeploymentSetup::ApplyForStart(deploymentPath, deploymentGiven);
    } catch (const platform::DeploymentError &error) {
        return Fail(QStringLiteral("The deployment settings cannot be used."),
                    QString::fromUtf8(error.what()), true);
    } catch (const brenlow::BackOfficeError &error) {
        return Fail(QStringLiteral("The back office cannot be opened."),
                    QString::fromUtf8(error.what()), true);
    }

    platform::Application application;
    const auto app = AppBuilder::CreateApp();
    try {
        BackOfficeSetup::Finish();
    } catch (const brenlow::BackOfficeError &error) {
        if (application.MainWindow()) {
            application.MainWindow()->hide();
        }
        return Fail(QStringLiteral("The back office cannot be opened."),
                    QString::fromUtf8(error.what()), true);
    }
    if (qEnvironmentVariableIsSet("BACKDESK_BENCH_FIRST_PAINT") && application.MainWindow()) {
        application.MainWindow()->installEventFilter(new platform::FirstPaintProbe(&application));
    }
    try {
        return QApplication::exec();
    } catch (const std::exception &error) {
        // Qt lets an exception from an event handler through its loop; it ends here, said.
        return Fail(QStringLiteral("The client stopped after a failure that nothing handled."),
                    QString::fromUtf8(error.what()), false);
    }
}
