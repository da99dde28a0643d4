#include "brenlow/back_office_connections.h"
#include "brenlow/back_office_error.h"
#include "brenlow/back_office_request.h"
#include "support/files.h"
#include "support/ports.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

using brenlow::BackOfficeConnections;
using brenlow::BackOfficeError;
using brenlow::BackOfficeRequest;

// Failures of reaching a back office at all; none of them needs a running server.
class BackOfficeReachTest : public ::testing::Test
{
protected:
    void TearDown() override { BackOfficeConnections::Reset(); }

    static BackOfficeError PingFails()
    {
        BackOfficeRequest request;
        request.OperationName = u"ping"_s;
        try {
            request.Execute();
        } catch (const BackOfficeError &error) {
            return error;
        }
        throw std::logic_error("ping did not fail");
    }

    QTemporaryDir folder;
};

TEST_F(BackOfficeReachTest, UnreachableServer_FailsFastWithoutPassword)
{
    const quint16 port = testing_support::ClosedPort();
    BackOfficeConnections::Configure(
        u"postgresql://clerk:hunter2@127.0.0.1:%1/office?connect_timeout=2"_s.arg(port));
    QElapsedTimer timer;
    timer.start();
    const BackOfficeError error = PingFails();
    EXPECT_LT(timer.elapsed(), 3000);
    EXPECT_EQ(error.OperationName(), u"ping");
    EXPECT_TRUE(error.Message().startsWith(u"cannot connect")) << error.what();
    EXPECT_EQ(error.Location(), u"PostgreSQL clerk@127.0.0.1:%1/office"_s.arg(port));
    EXPECT_EQ(std::string(error.what()).find("hunter2"), std::string::npos) << error.what();
    // It stays a failure, and a quick one, on the next try.
    EXPECT_TRUE(PingFails().Message().startsWith(u"cannot connect"));
}

TEST_F(BackOfficeReachTest, FileThatIsNotADatabase_FailsAndStaysUntouched)
{
    const QString path = folder.filePath(u"notes.sqlite"_s);
    const QByteArray content = QByteArray("These are my notes, not a database.\n").repeated(200);
    ASSERT_TRUE(testing_support::WriteFile(path, content));
    BackOfficeConnections::Configure(path);
    const BackOfficeError error = PingFails();
    EXPECT_TRUE(error.Message().contains(u"not an SQLite database")) << error.what();
    EXPECT_NE(std::string(error.what()).find(path.toStdString()), std::string::npos)
        << error.what();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), content);
}

TEST_F(BackOfficeReachTest, MissingFile_FailsWithoutCreatingIt)
{
    const QString path = folder.filePath(u"absent.sqlite"_s);
    BackOfficeConnections::Configure(u"sqlite://"_s + path);
    EXPECT_TRUE(PingFails().Message().contains(u"does not exist"));
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(BackOfficeReachTest, MalformedAddress_KeepsThePreviousConfiguration)
{
    BackOfficeConnections::Configure(folder.filePath(u"a.sqlite"_s));
    EXPECT_THROW(BackOfficeConnections::Configure(u"mysql://host/db"_s), BackOfficeError);
    EXPECT_EQ(BackOfficeConnections::Location(BackOfficeConnections::Role::Primary),
              u"SQLite "_s + folder.filePath(u"a.sqlite"_s));
}

} // namespace
