#pragma once

#include "home/home_page.h"
#include "support/platform_dialogs.h"
#include "support/session_fixture.h"

#include <memory>

namespace testing_support {

/// A session signed in as the demo user, with a home page that hosts the views a test shows and
/// is itself never shown. The dialogs left open, the application and the host go before the
/// session does.
template<typename Param = std::string> class HostedViewTest : public SessionTest<Param>
{
protected:
    void SetUp() override
    {
        SessionTest<Param>::SetUp();
        if (::testing::Test::IsSkipped()) {
            return;
        }
        SignIn(QStringLiteral("demo"), QStringLiteral("Demo.2026"));
        host = std::make_unique<HomePage>();
    }

    void TearDown() override
    {
        CloseStrayDialogs();
        this->application.reset();
        host.reset();
        SessionTest<Param>::TearDown();
    }

    std::unique_ptr<HomePage> host;
};

} // namespace testing_support
