#include "brenlow/back_office_error.h"
#include "brenlow/back_office_url.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

using brenlow::BackOfficeError;
using brenlow::BackOfficeUrl;

TEST(BackOfficeUrlTest, Sqlite_UrlAndPlainPath)
{
    const BackOfficeUrl url = BackOfficeUrl::Parse(u"sqlite:///var/data/My%20Office/bo.sqlite"_s);
    EXPECT_TRUE(url.IsSqlite());
    EXPECT_EQ(url.FilePath, u"/var/data/My Office/bo.sqlite");
    EXPECT_EQ(url.Location(), u"SQLite /var/data/My Office/bo.sqlite");
    EXPECT_EQ(BackOfficeUrl::Parse(u"sqlite:///tmp/a b.sqlite"_s).FilePath, u"/tmp/a b.sqlite");
    EXPECT_EQ(BackOfficeUrl::Parse(u"  /tmp/x/../bo.sqlite "_s).FilePath, u"/tmp/bo.sqlite");
    EXPECT_EQ(BackOfficeUrl::Parse(u"/tmp/odd:name.sqlite"_s).FilePath, u"/tmp/odd:name.sqlite");
}

TEST(BackOfficeUrlTest, PostgreSql_AllParts)
{
    const BackOfficeUrl url = BackOfficeUrl::Parse(
        u"postgresql://clerk:s%40cret@db.example.org:6543/office?connect_timeout=3&sslmode=require"_s);
    EXPECT_EQ(url.EngineKind, BackOfficeUrl::Engine::PostgreSql);
    EXPECT_EQ(url.Host, u"db.example.org");
    EXPECT_EQ(url.Port, 6543);
    EXPECT_EQ(url.User, u"clerk");
    EXPECT_EQ(url.Password, u"s@cret");
    EXPECT_EQ(url.Database, u"office");
    EXPECT_EQ(url.ConnectTimeoutSeconds, 3);
    EXPECT_EQ(url.Options, QStringList { u"sslmode=require"_s });
    EXPECT_EQ(url.Location(), u"PostgreSQL clerk@db.example.org:6543/office");
    EXPECT_EQ(url.DriverName(), u"QPSQL");
}

TEST(BackOfficeUrlTest, PostgreSql_Defaults)
{
    const BackOfficeUrl url = BackOfficeUrl::Parse(u"postgres://clerk@localhost"_s);
    EXPECT_EQ(url.Port, 5432);
    EXPECT_EQ(url.Database, u"clerk"); // as libpq defaults it
    EXPECT_EQ(url.ConnectTimeoutSeconds, 5);
    EXPECT_TRUE(url.Options.isEmpty());
}

// How long a connection may wait for its server: as the address says, but never above the bound.
struct TimeoutCase
{
    const char *Name;
    const char *Value;
    int Seconds;
};

class BackOfficeUrlTimeoutTest : public ::testing::TestWithParam<TimeoutCase>
{
};

TEST_P(BackOfficeUrlTimeoutTest, KeptUpToTheBound_CappedAboveIt)
{
    const BackOfficeUrl url = BackOfficeUrl::Parse(
        u"postgresql://clerk@db.example.org/office?connect_timeout="_s + GetParam().Value);
    EXPECT_EQ(url.ConnectTimeoutSeconds, GetParam().Seconds);
    EXPECT_TRUE(url.Options.isEmpty()) << "the timeout is not passed on a second time";
}

INSTANTIATE_TEST_SUITE_P(Cases, BackOfficeUrlTimeoutTest,
                         ::testing::Values(TimeoutCase { "one", "1", 1 },
                                           TimeoutCase { "at_the_bound", "30", 30 },
                                           TimeoutCase { "just_above", "31", 30 },
                                           TimeoutCase { "ten_minutes", "600", 30 },
                                           TimeoutCase { "a_day", "86400", 30 }),
                         [](const ::testing::TestParamInfo<TimeoutCase> &info) {
                             return info.param.Name;
                         });

class BackOfficeUrlRejectTest : public ::testing::TestWithParam<const char *>
{
};

// A bad address fails with a message that never repeats the password "hunter2".
TEST_P(BackOfficeUrlRejectTest, Rejects_WithoutShowingPassword)
{
    try {
        BackOfficeUrl::Parse(QString::fromUtf8(GetParam()));
        FAIL() << "accepted";
    } catch (const BackOfficeError &error) {
        EXPECT_EQ(std::string(error.what()).find("hunter2"), std::string::npos) << error.what();
        EXPECT_FALSE(error.Message().isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, BackOfficeUrlRejectTest,
                         ::testing::Values("", "   ", "mysql://u:hunter2@host/db",
                                           "postgresql://u:hunter2@/db",
                                           "postgresql://u:hunter2@host/db?connect_timeout=0",
                                           "postgresql://u:hunter2@host/db?connect_timeout=x",
                                           "postgresql://u:hunter2@host/db?connect_timeout=-5",
                                           "postgresql://u:hunter2@host/db?sslmode=a%20b",
                                           "postgresql://u:hunter2@host/db/extra", "sqlite://"));

} // namespace
