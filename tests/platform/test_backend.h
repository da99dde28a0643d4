#pragma once

#include <QString>
#include <QtPlugin>

// The interface of the small module that the backend plugin loader's tests load, and one that
// no module implements.
class TestBackend
{
public:
    virtual ~TestBackend() = default;
    virtual QString Name() const = 0;
};

class UnimplementedBackend
{
public:
    virtual ~UnimplementedBackend() = default;
};

#define BACKDESK_TEST_BACKEND_IID "backdesk.tests.TestBackend/1"
Q_DECLARE_INTERFACE(TestBackend, BACKDESK_TEST_BACKEND_IID)
Q_DECLARE_INTERFACE(UnimplementedBackend, "backdesk.tests.UnimplementedBackend/1")
