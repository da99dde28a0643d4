#pragma once

#include "platform/application.h"
#include "support/platform_dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>

#include <gtest/gtest.h>
#include <memory>

// A fresh Application per test; teardown closes what the test left open, so that no window or
// dialog of one test is found by the next.
class UiTest : public ::testing::Test
{
protected:
    void SetUp() override { application = std::make_unique<platform::Application>(); }

    void TearDown() override
    {
        application.reset();
        testing_support::CloseStrayDialogs();
    }

    std::unique_ptr<platform::Application> application;
};
