#pragma once

#include "platform/page.h"

#include <functional>

class LoginPage;

/// The first main page: no side drawer and one content item, whose template creates the sign-in
/// page when the item is first shown.
class AppShell : public platform::Page
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AppShell)

public:
    explicit AppShell(QWidget *parent = nullptr);

    /// The page that the content item shows, once it has been created.
    platform::Page *CurrentContent() const { return content; }

private:
    void ShowContentItem();

    std::function<platform::Page *()> contentTemplate;
    platform::Page *content = nullptr;
};
