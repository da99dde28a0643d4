#include "login_page.h"

#include "app_texts.h"

LoginPage::LoginPage(QWidget *parent)
    : platform::Page(parent)
{
    setObjectName(QStringLiteral("LoginPage"));
    SetTitle(AppTexts::SignInItemTitle);
}
