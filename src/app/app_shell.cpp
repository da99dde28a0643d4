#include "app_shell.h"

#include "app_texts.h"
#include "login_page.h"

#include <QVBoxLayout>

AppShell::AppShell(QWidget *parent)
    : platform::Page(parent)
    , contentTemplate([] { return new LoginPage; })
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
    if (content) {
        return;
    }
    content = contentTemplate();
    content->setParent(this);
    layout()->addWidget(content);
    content->show();
}
