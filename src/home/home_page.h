#pragma once

#include "platform/page.h"

/// The signed-in user's home page.
class HomePage : public platform::Page
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HomePage)

public:
    explicit HomePage(QWidget *parent = nullptr);

    /// Whether the first load opens the start screens by itself (set by the sign-in page).
    bool AutoOpenScreens = false;
};
