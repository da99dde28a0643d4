#include "brenlow/back_office_connections.h"
#include "brenlow/back_office_error.h"
#include "brenlow/back_office_request.h"
#include "peers/silent_peer.h"
#include "support/files.h"
#include "support/ports.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>
#include <tuple>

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

// A server that takes the connection and never answers holds the request only as long as the
// address's connect_timeout, not for as long as the network would wait.
TEST_F(BackOfficeReachTest, SilentServer_FailsAfterTheConnectTimeout)
{
    const testing_peers::SilentPeer server;
    BackOfficeConnections::Configure(
        u"postgresql://clerk:hunter2@127.0.0.1:%1/office?connect_timeout=2"_s.arg(server.Port()));
    QElapsedTimer timer;
    timer.start();
    const BackOfficeError error = PingFails();
    // libpq counts whole seconds, so its 2 s can end a little after 1 s.
    EXPECT_GE(timer.elapsed(), 900);
    EXPECT_LT(timer.elapsed(), 4000);
    EXPECT_EQ(server.ConnectionCount(), 1);
    EXPECT_TRUE(error.Message().startsWith(u"cannot connect")) << error.what();
    EXPECT_EQ(std::string(error.what()).find("hunter2"), std::string::npos) << error.what();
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

// An address that fails, to be parsed or to be reached: its password goes in at {pw}
// (percent-encoded where the address is well formed, as it is written there), a port where
// nothing listens at {port} and a folder at {dir}.
struct FailingAddress
{
    const char *name;
    const char *text;
    bool encodePassword;
};

const FailingAddress FailingAddresses[] = {
    { "sqlite_missing_file", "sqlite://clerk:{pw}@localhost{dir}/missing.sqlite", true },
    { "sqlite_with_host", "sqlite://clerk:{pw}@files.example{dir}/bo.sqlite", true },
    { "sqlite_without_file", "sqlite://clerk:{pw}@", true },
    { "sqlite_raw_password", "sqlite://clerk:{pw}@localhost{dir}/bo.sqlite", false },
    { "postgresql_unreachable", "postgresql://clerk:{pw}@127.0.0.1:{port}/office", true },
    { "postgresql_password_item", "postgresql://clerk@127.0.0.1:{port}/office?password={pw}",
      true },
    { "postgresql_raw_password", "postgresql://clerk:{pw}@127.0.0.1:{port}/office", false },
    { "postgresql_without_host", "postgresql://clerk:{pw}@/office", true },
    { "postgresql_bad_port", "postgresql://clerk:{pw}@db.example:port/office", true },
    { "postgresql_bad_timeout", "postgresql://clerk:{pw}@db.example/office?connect_timeout=0",
      true },
    { "postgresql_bad_option", "postgresql://clerk:{pw}@db.example/office?sslmode=a%20b", true },
    { "postgresql_two_databases", "postgresql://clerk:{pw}@db.example/office/extra", true },
    { "unsupported_scheme", "mysql://clerk:{pw}@db.example/office", false },
    { "one_slash", "postgresql:/clerk:{pw}@db.example/office", false },
    { "no_slashes", "postgres:clerk:{pw}@db.example/office", false },
    { "no_scheme", "//clerk:{pw}@db.example/office", false },
    { "user_as_scheme", "clerk:{pw}@db.example/office", false },
};

// The letters of `text` shifted by 13: a password of the same shape, so that an address parses
// alike with either.
QString OtherLetters(const QString &text)
{
    QString other = text;
    for (QChar &c : other) {
        if (c.isLower()) {
            c = QChar(u'a' + (c.unicode() - u'a' + 13) % 26);
        } else if (c.isUpper()) {
            c = QChar(u'A' + (c.unicode() - u'A' + 13) % 26);
        }
    }
    return other;
}

class ErrorTextSecretTest
    : public BackOfficeReachTest,
      public ::testing::WithParamInterface<std::tuple<FailingAddress, const char *>>
{
protected:
    // The error text of configuring `address` and running an operation there.
    std::string FailureText(const QString &password, int closedPort)
    {
        const FailingAddress &address = std::get<0>(GetParam());
        const QString written = address.encodePassword
            ? QString::fromUtf8(QUrl::toPercentEncoding(password))
            : password;
        const QString text = QString::fromUtf8(address.text)
                                 .replace(u"{pw}"_s, written)
                                 .replace(u"{port}"_s, QString::number(closedPort))
                                 .replace(u"{dir}"_s, folder.path());
        try {
            BackOfficeConnections::Configure(text);
            const std::string what = PingFails().what();
            BackOfficeConnections::Reset();
            return what;
        } catch (const BackOfficeError &error) {
            return error.what();
        }
    }
};

// The text says what failed in words that do not depend on the password: the same text comes
// with another password of the same shape, so no part of it is repeated, masked or not (a
// password "e" must not turn "connect" into "conn****ct").
TEST_P(ErrorTextSecretTest, NeverHoldsThePassword)
{
    const int closedPort = testing_support::ClosedPort();
    const QString password = QString::fromUtf8(std::get<1>(GetParam()));
    const std::string text = FailureText(password, closedPort);
    EXPECT_EQ(text, FailureText(OtherLetters(password), closedPort));
    EXPECT_EQ(text.find("****"), std::string::npos) << text;
    EXPECT_EQ(text.find("clerk:" + password.toStdString()), std::string::npos) << text;
    if (password.size() > 1) {
        EXPECT_EQ(text.find(password.toStdString()), std::string::npos) << text;
        EXPECT_EQ(text.find(QUrl::toPercentEncoding(password).toStdString()), std::string::npos)
            << text;
    }
}

INSTANTIATE_TEST_SUITE_P(Addresses, ErrorTextSecretTest,
                         ::testing::Combine(::testing::ValuesIn(FailingAddresses),
                                            ::testing::Values("e", "secret", "p@ss:w/rd")),
                         [](const ::testing::TestParamInfo<ErrorTextSecretTest::ParamType> &info) {
                             const std::string password = std::get<1>(info.param);
                             return std::string(std::get<0>(info.param).name) + '_'
                                 + (password == "p@ss:w/rd" ? std::string("special") : password);
                         });

} // namespace
