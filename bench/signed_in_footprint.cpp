// Resident memory of the client as a user meets it: started on a deployment file, the sign-in
// page shown, signed in as the demo user (the home page loaded) and the record form opened and
// loaded. It links what the client links and starts the same way, and prints the resident
// memory (VmRSS) at each of the three steps as `rss-kb-<step>=`. bench/startup.sh runs it.
// Usage: signed_in_footprint DEPLOYMENT_FILE
#include "signed_in_client.h"

#include "app/app.h"
#include "app/app_builder.h"
#include "app/deployment_setup.h"
#include "home/home_page.h"
#include "platform/application.h"
#include "platform/first_paint_probe.h"
#include "record_form/record_form_page.h"
#include "record_form/record_form_texts.h"

#include <QApplication>

#include <cstdio>
#include <exception>

namespace {

void Report(const char *step)
{
    // Settled first: what the step posted has run.
    for (int pass = 0; pass < 10; ++pass) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    std::printf("rss-kb-%s=%lld\n", step, platform::FirstPaintProbe::ResidentKiB());
    std::fflush(stdout);
}

int Fail(const char *what)
{
    std::fprintf(stderr, "signed_in_footprint: %s\n", what);
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication qtApplication(argc, argv);
    if (argc != 2) {
        return Fail("usage: signed_in_footprint DEPLOYMENT_FILE");
    }
    QCoreApplication::setOrganizationName(QStringLiteral("Backdesk"));
    QCoreApplication::setApplicationName(QStringLiteral("Backdesk"));
    try {
        DeploymentSetup::Apply(QString::fromLocal8Bit(argv[1]), true);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "signed_in_footprint: %s\n", error.what());
        return 1;
    }
    platform::Application application;
    const auto app = AppBuilder::CreateApp();

    if (!bench::WaitForSignInPage()) {
        return Fail("the sign-in page did not show");
    }
    Report("sign-in");

    HomePage *home = bench::SignInAsDemo();
    if (!home) {
        return Fail("the home page did not load");
    }
    Report("home");

    home->OpenRecordForm(RecordFormTexts::FormCodeA1);
    if (!bench::WaitFor([] {
            for (QWidget *window : QApplication::topLevelWidgets()) {
                if (const auto *form = window->findChild<RecordFormPage *>()) {
                    return form->isVisible() && !form->FirstLoad;
                }
            }
            return false;
        })) {
        return Fail("the record form did not load");
    }
    Report("record-form");
    return 0;
}
