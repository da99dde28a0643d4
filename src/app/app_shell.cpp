#include "app_shell.h"

#include "app_texts.h"
#include "back_office_setup.h"
#include "login_page.h"

#include <QCoreApplication>
#include <QVBoxLayout>

AppShell::AppShell(QWidget *parent)
    : platform::Page(parent)
    // Made inside the shell: a page built on its own and then moved into the shown window
    // would have every control's style and font worked out a second time.
    , contentTemplate([this] { return new LoginPage(this); })
{
    setObjectName(AppTexts::SignInRoute);
    SetTitle(AppTexts::ShellTitle);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The item is created when it is first shown, as a shell's content template would.
    connect(this, &platform::Page::Loaded, this, &AppShell::ShowContentItem);
}

void AppShell::ShowContentItem()
{
    // Nothing of the sign-in page runs before the back office is ready; when it cannot be,
    // the start stops (main) and the page is not made.
    if (content || !BackOfficeSetup::WaitUntilReady()) {
        return;
    }
    content = contentTemplate();
    layout()->addWidget(content);
    content->show();
    // The layouts of the new page settle now, before the window paints for the first time:
    // otherwise its first frame is drawn on the sizes of before they settle, the sign-in card's
    // view with a scroll bar that the next frame takes away (and whose drawing starts Qt's
    // painting threads, at every start).
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}
