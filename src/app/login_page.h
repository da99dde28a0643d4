#pragma once

#include "platform/page.h"

/// The sign-in page, the shell's only content.
class LoginPage : public platform::Page
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LoginPage)

public:
    explicit LoginPage(QWidget *parent = nullptr);
};
