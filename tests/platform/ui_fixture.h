#pragma once

#include "platform/application.h"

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
        QList<QPointer<QWidget>> strays;
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<QDialog *>(widget)) {
                strays.append(widget);
            }
        }
        for (const QPointer<QWidget> &stray : strays) {
            delete stray.data();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    std::unique_ptr<platform::Application> application;
};
