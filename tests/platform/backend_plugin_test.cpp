/*
 * Checks how a backend module is located, loaded and refused through an environment variable that
 * holds its path, with a default file name for when the variable is unset. A guard sets the
 * variable for the length of one test, a plugin is built on the same variable, and the outcome is
 * read from the returned pointer and the failure text. Success is tested across two threads, while
 * the failures are rows of a table that one parameterised body runs.
 */
#include "test_backend.h"

#include "platform/backend_plugin.h"
#include "support/scoped_globals.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>
#include <thread>

using namespace Qt::StringLiterals;
using testing_support::EnvironmentGuard;

namespace {

// The guards and the plugin must share this name, or a path set by a test would not reach the
// plugin.
const char *const PathVariable = "BACKDESK_TEST_BACKEND_PLUGIN";

platform::BackendPlugin TestPlugin(const QString &fileName = u"test_backend_plugin.so"_s)
{
    return platform::BackendPlugin(fileName, QString::fromLatin1(PathVariable), u"test backend"_s);
}

// A module first needed on a worker thread is loaded there once, and its instance then serves
// every thread from the main one.
TEST(BackendPluginTest, LoadedOnceFromAWorker_ServesEveryThreadFromTheMainOne)
{
    const EnvironmentGuard path(PathVariable, QStringLiteral(BACKDESK_TEST_BACKEND_FILE));
    const platform::BackendPlugin plugin = TestPlugin();
    EXPECT_EQ(plugin.Path(), QStringLiteral(BACKDESK_TEST_BACKEND_FILE));

    TestBackend *fromWorker = nullptr;
    std::thread worker([&] { fromWorker = plugin.Load<TestBackend>(); });
    // The join comes before the pointer is read, so the worker's write to it is finished and
    // visible here.
    worker.join();
    ASSERT_NE(fromWorker, nullptr);
    EXPECT_EQ(fromWorker->Name(), u"test backend"_s);
    // The instance must belong to the main thread although the worker asked for it first.
    EXPECT_EQ(dynamic_cast<QObject *>(fromWorker)->thread(),
              QCoreApplication::instance()->thread());

    // Starts non-empty, so the check below shows that a successful load clears the text.
    QString failure = u"not yet"_s;
    EXPECT_EQ(plugin.Load<TestBackend>(&failure), fromWorker);
    EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
}

struct FailureCase
{
    const char *name;
    // The file the variable names, in the test's folder; null leaves the variable unset.
    const char *file;
    QByteArray content;
    bool asksAnotherInterface;
    // What the failure says, with %1 for the path of the file.
    QString says;
};

class BackendPluginFailureTest : public ::testing::TestWithParam<FailureCase>
{
};

TEST_P(BackendPluginFailureTest, SaysInWordsWhyAndNamesTheFile)
{
    const FailureCase &c = GetParam();
    QTemporaryDir folder;
    QString path;
    // "module" is a marker for the built test module, not a file name in the folder.
    if (c.file && QByteArray(c.file) == "module") {
        path = QStringLiteral(BACKDESK_TEST_BACKEND_FILE);
    } else if (c.file) {
        path = folder.filePath(QString::fromLatin1(c.file));
        // Null content means that no file is written: "gone.so" gets a path in the folder but
        // nothing is there.
        if (!c.content.isNull()) {
            QFile written(path);
            ASSERT_TRUE(written.open(QIODevice::WriteOnly));
            written.write(c.content);
        }
    }
    const EnvironmentGuard variable(PathVariable, c.file ? path : QString());
    // The default name matches no module, so the row with the variable unset cannot load the real
    // one by accident.
    const platform::BackendPlugin plugin = TestPlugin(u"no_such_backend.so"_s);

    QString failure;
    const bool loaded = c.asksAnotherInterface
        ? plugin.Load<UnimplementedBackend>(&failure) != nullptr
        : plugin.Load<TestBackend>(&failure) != nullptr;
    EXPECT_FALSE(loaded);
    const QString shown = QDir::toNativeSeparators(path.isEmpty() ? u"no_such_backend.so"_s : path);
    EXPECT_TRUE(failure.contains(c.says.arg(shown))) << failure.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Failures, BackendPluginFailureTest,
    ::testing::Values(
        FailureCase { "nowhere", nullptr, {}, false, u"the file %1 is missing"_s },
        FailureCase { "missing", "gone.so", {}, false, u"the file %1 is missing"_s },
        FailureCase { "notamodule", "notes.so", "a text, not a module", false, u"%1"_s },
        FailureCase {
            "anotherinterface", "module", {}, true, u"%1 is not the client's test backend"_s }),
    [](const ::testing::TestParamInfo<FailureCase> &info) { return std::string(info.param.name); });

} // namespace
