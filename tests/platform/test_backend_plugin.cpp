// The module that the backend plugin loader's tests load.
#include "test_backend.h"

#include <QObject>

namespace {

class TestBackendPlugin : public QObject, public TestBackend
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID BACKDESK_TEST_BACKEND_IID)
    Q_INTERFACES(TestBackend)

public:
    QString Name() const override { return QStringLiteral("test backend"); }
};

} // namespace

#include "test_backend_plugin.moc"
