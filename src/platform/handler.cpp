#include "handler.h"

#include "application.h"
#include "dialogs.h"
#include "page.h"
#include "window.h"

#include <QApplication>

#include <new>

namespace platform {

FailureReporter::FailureReporter(QObject *parent)
    : QObject(parent)
{
}

FailureReporter *FailureReporter::Instance()
{
    static auto *instance = new FailureReporter(QCoreApplication::instance());
    return instance;
}

QString FailureText(std::exception_ptr error)
{
    const QString fallback = QStringLiteral("An unexpected error occurred.");
    try {
        std::rethrow_exception(error);
    } catch (const std::bad_alloc &) {
        // Its own text ("std::bad_alloc") tells a person nothing.
        return QStringLiteral("The client ran out of memory for this work; it was not finished.");
    } catch (const std::exception &exception) {
        const QString text = QString::fromUtf8(exception.what()).trimmed();
        return text.isEmpty() ? fallback : text;
    } catch (...) {
        return fallback;
    }
}

namespace {

Page *PageOf(QObject *context)
{
    for (QObject *object = context; object; object = object->parent()) {
        if (auto *page = qobject_cast<Page *>(object)) {
            return page;
        }
    }
    return nullptr;
}

// The page the alert belongs on: the handler's own page, else the page the user is looking at
// in the active window, else the main page. A page that is no longer shown (popped, replaced as
// the main page) is about to be deleted and would take the alert with it.
QWidget *AlertOwner(QObject *context)
{
    if (Page *page = PageOf(context); page && page->isVisible()) {
        return page;
    }
    if (auto *active = qobject_cast<Window *>(QApplication::activeWindow())) {
        if (Page *top = active->TopPage()) {
            return top;
        }
    }
    if (Application *application = Application::Current()) {
        if (Window *main = application->MainWindow(); main && main->TopPage()) {
            return main->TopPage();
        }
    }
    return nullptr;
}

} // namespace

void ReportFailure(QObject *context, std::exception_ptr error)
{
    const QString message = FailureText(error);
    Q_EMIT FailureReporter::Instance()->Reported(message);
    // The alert's own task frees itself when it is answered.
    dialogs::Alert(AlertOwner(context), kFailureTitle, message, kFailureDismiss);
}

} // namespace platform
