#include "app/back_office_setup.h"
#include "brenlow/back_office_connections.h"
#include "brenlow/back_office_error.h"
#include "brenlow/back_office_installer.h"
#include "brenlow/back_office_request.h"
#include "brenlow/back_office_url.h"
#include "peers/postgres_password_peer.h"
#include "platform/clock.h"
#include "support/backoffice_fixture.h"

#include <QBuffer>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

using testing_peers::PostgresPasswordPeer;

// Holds characters that mean something in an address and in a password file.
const QString Password = u"p@ss:w/rd"_s;

// Sets the environment variable `name` (unsets it when `value` is null) until the guard goes.
auto SetEnvironment(const char *name, const QString &value)
{
    const bool had = qEnvironmentVariableIsSet(name);
    const QByteArray old = qgetenv(name);
    if (value.isNull()) {
        qunsetenv(name);
    } else {
        qputenv(name, value.toUtf8());
    }
    return qScopeGuard([name, had, old] {
        if (had) {
            qputenv(name, old);
        } else {
            qunsetenv(name);
        }
    });
}

// Where `--install-backoffice` finds the password.
enum class Source { Address, Environment, PasswordFile, StandardInput, Nowhere };

struct PasswordCase
{
    const char *name;
    Source source;
};

class InstallPasswordTest : public ::testing::TestWithParam<PasswordCase>
{
protected:
    void TearDown() override { brenlow::BackOfficeConnections::Reset(); }

    QTemporaryDir folder;
};

// The password reaches the server from each place it may be kept, and a message about the
// failed install never holds it; only the one in the address, which the process list shows, is
// warned about.
TEST_P(InstallPasswordTest, ReachesTheServer)
{
    const Source source = GetParam().source;
    PostgresPasswordPeer server;
    const QString address = u"postgresql://clerk@127.0.0.1:%1/office"_s.arg(server.Port());
    QString url = address;
    if (source == Source::Address) {
        url = u"postgresql://clerk:%1@127.0.0.1:%2/office"_s.arg(
            QString::fromUtf8(QUrl::toPercentEncoding(Password)), QString::number(server.Port()));
    }
    // libpq reads a password file only when nobody else may read it; ':' is escaped there.
    const QString passwordFile = folder.filePath(u"pgpass"_s);
    if (source == Source::PasswordFile) {
        QFile file(passwordFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(u"127.0.0.1:%1:office:clerk:p@ss\\:w/rd\n"_s.arg(server.Port()).toUtf8());
        file.close();
        ASSERT_TRUE(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
    }
    const auto environmentPassword =
        SetEnvironment("PGPASSWORD", source == Source::Environment ? Password : QString());
    const auto passwordFileVariable = SetEnvironment("PGPASSFILE", passwordFile);
    QBuffer input;
    input.setData(Password.toUtf8() + "\nsecond line\n");
    input.open(QIODevice::ReadOnly);

    QStringList warnings;
    const brenlow::BackOfficeUrl target = BackOfficeSetup::InstallAddress(
        url, source == Source::StandardInput ? &input : nullptr, warnings);
    try {
        brenlow::BackOfficeInstaller().Install(target, false, platform::Clock::Today());
        FAIL() << "the peer let the install in";
    } catch (const brenlow::BackOfficeError &error) {
        const std::string text = error.what();
        EXPECT_NE(text.find("cannot connect"), std::string::npos) << text;
        EXPECT_EQ(text.find("p@ss"), std::string::npos) << text;
        EXPECT_EQ(text.find("w/rd"), std::string::npos) << text;
    }
    EXPECT_EQ(server.Passwords(),
              source == Source::Nowhere ? QStringList() : QStringList { Password });
    EXPECT_EQ(warnings.size(), source == Source::Address ? 1 : 0)
        << warnings.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Sources, InstallPasswordTest,
                         ::testing::Values(PasswordCase { "address", Source::Address },
                                           PasswordCase { "environment", Source::Environment },
                                           PasswordCase { "password_file", Source::PasswordFile },
                                           PasswordCase { "standard_input", Source::StandardInput },
                                           PasswordCase { "nowhere", Source::Nowhere }),
                         [](const ::testing::TestParamInfo<PasswordCase> &info) {
                             return std::string(info.param.name);
                         });

TEST(InstallAddressTest, RefusesPasswordsItCannotUse)
{
    QStringList warnings;
    const auto refused = [&warnings](const QString &url, const QByteArray &input) {
        QBuffer buffer;
        buffer.setData(input);
        buffer.open(QIODevice::ReadOnly);
        try {
            BackOfficeSetup::InstallAddress(url, &buffer, warnings);
        } catch (const brenlow::BackOfficeError &error) {
            return error.Message();
        }
        return u"(accepted)"_s;
    };
    EXPECT_TRUE(refused(u"postgresql://clerk:secret@db.example/office"_s, "secret\n")
                    .contains(u"both in the address and on standard input"));
    for (const QByteArray &empty : { QByteArray("\n"), QByteArray() }) {
        EXPECT_TRUE(
            refused(u"postgresql://clerk@db.example/office"_s, empty).contains(u"none was there"));
    }
    EXPECT_TRUE(refused(u"sqlite:///tmp/bo.sqlite"_s, "secret\n").contains(u"takes no password"));
    EXPECT_TRUE(warnings.isEmpty());
}

// Against the test server: what the install reads the password from, the back office lands
// there. The server trusts its clients, so the peer above is what shows the password is sent.
class InstallIntoServerTest : public ::testing::TestWithParam<PasswordCase>
{
protected:
    void TearDown() override { brenlow::BackOfficeConnections::Reset(); }

    QTemporaryDir folder;
};

TEST_P(InstallIntoServerTest, InstallsTheBackOffice)
{
    using testing_support::TestBackOffice;
    QString reason;
    if (!TestBackOffice::IsAvailable(TestBackOffice::Engine::PostgreSql, &reason)) {
        GTEST_SKIP() << reason.toStdString();
    }
    const TestBackOffice database(TestBackOffice::Engine::PostgreSql, folder.path(), false);
    const bool fromInput = GetParam().source == Source::StandardInput;
    const auto environmentPassword = SetEnvironment("PGPASSWORD", fromInput ? QString() : Password);
    QBuffer input;
    input.setData(Password.toUtf8() + '\n');
    input.open(QIODevice::ReadOnly);
    QStringList warnings;
    brenlow::BackOfficeInstaller().Install(
        BackOfficeSetup::InstallAddress(database.Url(), fromInput ? &input : nullptr, warnings),
        true, platform::Clock::Today());
    EXPECT_TRUE(warnings.isEmpty());

    brenlow::BackOfficeConnections::Configure(database.Url());
    brenlow::BackOfficeRequest request;
    request.OperationName = u"organisation_get"_s;
    EXPECT_EQ(request.Execute().RowCount(), 1);
    // Closed before the database is dropped.
    brenlow::BackOfficeConnections::Reset();
}

INSTANTIATE_TEST_SUITE_P(Sources, InstallIntoServerTest,
                         ::testing::Values(PasswordCase { "environment", Source::Environment },
                                           PasswordCase { "standard_input",
                                                          Source::StandardInput }),
                         [](const ::testing::TestParamInfo<PasswordCase> &info) {
                             return std::string(info.param.name);
                         });

// The client's own command line: `--password-stdin` reads the password from standard input, and
// a password in the address is warned about on standard error.
TEST(InstallCommandTest, TakesThePasswordFromStandardInput)
{
    for (const bool inAddress : { false, true }) {
        PostgresPasswordPeer server;
        QStringList arguments { u"--install-backoffice"_s };
        if (inAddress) {
            arguments << u"postgresql://clerk:%1@127.0.0.1:%2/office"_s.arg(
                QString::fromUtf8(QUrl::toPercentEncoding(Password)),
                QString::number(server.Port()));
        } else {
            arguments << u"postgresql://clerk@127.0.0.1:%1/office"_s.arg(server.Port())
                      << u"--password-stdin"_s;
        }
        QProcess client;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(u"PGPASSWORD"_s);
        environment.insert(u"PGPASSFILE"_s, u"/nonexistent/pgpass"_s);
        client.setProcessEnvironment(environment);
        client.start(QStringLiteral(BACKDESK_EXECUTABLE), arguments);
        ASSERT_TRUE(client.waitForStarted(10000));
        if (!inAddress) {
            client.write(Password.toUtf8() + '\n');
        }
        client.closeWriteChannel();
        const bool stopped = client.waitForFinished(60000);
        if (!stopped) {
            client.kill();
            client.waitForFinished(5000);
        }
        ASSERT_TRUE(stopped) << "the client kept running";
        EXPECT_EQ(client.exitCode(), 1);
        const QString output = QString::fromLocal8Bit(client.readAllStandardError());
        EXPECT_EQ(server.Passwords(), QStringList { Password }) << output.toStdString();
        EXPECT_FALSE(output.contains(u"p@ss"_s)) << output.toStdString();
        EXPECT_EQ(output.contains(u"warning"_s) && output.contains(u"list of processes"_s),
                  inAddress)
            << output.toStdString();
    }
}

} // namespace
