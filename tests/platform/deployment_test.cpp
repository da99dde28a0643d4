#include "platform/deployment.h"
#include "support/files.h"

#include <QDir>
#include <QTemporaryDir>

#include <functional>
#include <gtest/gtest.h>

namespace {

using platform::Deployment;
using platform::DeploymentError;

const QStringList kWeb { QStringLiteral("http"), QStringLiteral("https") };
const QStringList kSocket { QStringLiteral("ws"), QStringLiteral("wss") };

class DeploymentTest : public ::testing::Test
{
protected:
    QString Write(const QByteArray &content)
    {
        testing_support::WriteFile(path, content);
        return path;
    }

    QTemporaryDir folder;
    QString path = folder.filePath(QStringLiteral("deployment.ini"));
};

TEST_F(DeploymentTest, MissingFile_GivesEveryDefault)
{
    const Deployment deployment = Deployment::Load(path);

    EXPECT_TRUE(deployment.Keys().isEmpty());
    EXPECT_EQ(deployment.Text(QStringLiteral("Notice/Key"), QStringLiteral("d")),
              QStringLiteral("d"));
    EXPECT_EQ(deployment.Integer(QStringLiteral("Chat/Port"), 8080, 1, 65535), 8080);
    EXPECT_TRUE(deployment.Boolean(QStringLiteral("Chat/Secure"), true));
    EXPECT_EQ(
        deployment.Url(QStringLiteral("Api/Address"), QUrl(QStringLiteral("https://d")), kWeb),
        QUrl(QStringLiteral("https://d")));
    EXPECT_EQ(deployment.Base64(QStringLiteral("Cipher/Iv"), "iv"), QByteArray("iv"));
    EXPECT_EQ(deployment.Path(QStringLiteral("Files/Out"), QStringLiteral("/out")),
              QStringLiteral("/out"));
}

TEST_F(DeploymentTest, WellFormedFile_GivesTypedValuesAsWritten)
{
    Write("\xEF\xBB\xBF; deployment of the test organisation\r\n"
          "Organisation = Test Org\r\n"
          "[Api]\r\n"
          "Address = https://api.example.test:8443/v1/?a=1,b=2\r\n"
          "Retries=3\r\n"
          "# comments and blank lines are skipped\r\n"
          "\r\n"
          "[Chat]\n"
          "Host = wss://chat.example.test/socket\n"
          "Secure = Yes\n"
          "Greeting = \"  two spaces, a \\\"quote\\\"\\nand a new line \"\n"
          "Script = @Variant(document.title)\n"
          "Empty =\n"
          "[Cipher]\n"
          "PassPhrase = c2VjcmV0\n"
          "[Files]\n"
          "Out = output/docs\n"
          "Home = ~/archive\n");

    const Deployment deployment = Deployment::Load(path);

    EXPECT_EQ(deployment.FilePath(), QFileInfo(path).absoluteFilePath());
    EXPECT_EQ(deployment.Text(QStringLiteral("Organisation")), QStringLiteral("Test Org"));
    EXPECT_EQ(deployment.Url(QStringLiteral("Api/Address"), {}, kWeb),
              QUrl(QStringLiteral("https://api.example.test:8443/v1/?a=1,b=2")));
    EXPECT_EQ(deployment.Integer(QStringLiteral("Api/Retries"), 0, 0, 10), 3);
    EXPECT_EQ(deployment.Url(QStringLiteral("Chat/Host"), {}, kSocket).host(),
              QStringLiteral("chat.example.test"));
    EXPECT_TRUE(deployment.Boolean(QStringLiteral("Chat/Secure"), false));
    EXPECT_EQ(deployment.Text(QStringLiteral("Chat/Greeting")),
              QStringLiteral("  two spaces, a \"quote\"\nand a new line "));
    EXPECT_EQ(deployment.Text(QStringLiteral("Chat/Script")),
              QStringLiteral("@Variant(document.title)"));
    EXPECT_TRUE(deployment.Contains(QStringLiteral("Chat/Empty")));
    EXPECT_EQ(deployment.Text(QStringLiteral("Chat/Empty"), QStringLiteral("d")), QString());
    EXPECT_EQ(deployment.Integer(QStringLiteral("Chat/Empty"), 7), 7) << "empty means unset";
    EXPECT_EQ(deployment.Base64(QStringLiteral("Cipher/PassPhrase")), QByteArray("secret"));
    EXPECT_EQ(deployment.Path(QStringLiteral("Files/Out")), folder.filePath("output/docs"))
        << "relative to the deployment file";
    EXPECT_EQ(deployment.Path(QStringLiteral("Files/Home")), QDir::homePath() + "/archive");
}

struct MalformedCase
{
    const char *name;
    const char *line;
    std::function<void(const Deployment &)> read;
};

class MalformedValueTest : public DeploymentTest,
                           public ::testing::WithParamInterface<MalformedCase>
{
};

TEST_P(MalformedValueTest, ThrowsNamingTheKeyAndTheFile_NotTheValue)
{
    Write(QByteArray("[Section]\nKey = ") + GetParam().line + "\n");
    const Deployment deployment = Deployment::Load(path);

    try {
        GetParam().read(deployment);
        FAIL() << "no error";
    } catch (const DeploymentError &error) {
        const QString message = error.Message();
        EXPECT_TRUE(message.contains(QStringLiteral("Section/Key"))) << error.what();
        EXPECT_TRUE(message.contains(QDir::toNativeSeparators(deployment.FilePath())))
            << error.what();
        EXPECT_FALSE(message.contains(QString::fromUtf8(GetParam().line))) << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Values, MalformedValueTest,
    ::testing::Values(MalformedCase { "integer_not_a_number", "twelve",
                                      [](const Deployment &d) {
                                          d.Integer("Section/Key", 0);
                                      } },
                      MalformedCase { "integer_with_fraction", "12.5",
                                      [](const Deployment &d) {
                                          d.Integer("Section/Key", 0);
                                      } },
                      MalformedCase { "integer_out_of_range", "70000",
                                      [](const Deployment &d) {
                                          d.Integer("Section/Key", 0, 1, 65535);
                                      } },
                      MalformedCase { "boolean_unknown_word", "maybe",
                                      [](const Deployment &d) {
                                          d.Boolean("Section/Key", false);
                                      } },
                      MalformedCase { "url_relative", "/api/v1",
                                      [](const Deployment &d) {
                                          d.Url("Section/Key", {}, kWeb);
                                      } },
                      MalformedCase { "url_schemeless", "api.example.test/v1",
                                      [](const Deployment &d) {
                                          d.Url("Section/Key", {}, kWeb);
                                      } },
                      MalformedCase { "url_scheme_not_allowed", "ftp://files.example.test/",
                                      [](const Deployment &d) {
                                          d.Url("Section/Key", {}, kWeb);
                                      } },
                      MalformedCase { "url_without_host", "https:///v1",
                                      [](const Deployment &d) {
                                          d.Url("Section/Key", {}, kWeb);
                                      } },
                      MalformedCase { "url_websocket_given_http", "http://chat.example.test/",
                                      [](const Deployment &d) {
                                          d.Url("Section/Key", {}, kSocket);
                                      } },
                      MalformedCase { "base64_broken", "c2Vj*mV0",
                                      [](const Deployment &d) {
                                          d.Base64("Section/Key");
                                      } }),
    [](const auto &info) { return std::string(info.param.name); });

struct UnreadableCase
{
    const char *name;
    QByteArray content;
};

class UnreadableFileTest : public DeploymentTest,
                           public ::testing::WithParamInterface<UnreadableCase>
{
};

TEST_P(UnreadableFileTest, ThrowsNamingTheFile)
{
    Write(GetParam().content);
    try {
        Deployment::Load(path);
        FAIL() << "no error";
    } catch (const DeploymentError &error) {
        EXPECT_TRUE(error.Message().contains(QDir::toNativeSeparators(path))) << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, UnreadableFileTest,
    ::testing::Values(UnreadableCase { "line_without_equals", "[Api]\nAddress https://x\n" },
                      UnreadableCase { "unclosed_section", "[Api\nAddress = https://x\n" },
                      UnreadableCase { "empty_section", "[ ]\n" },
                      UnreadableCase { "empty_key", "[Api]\n = value\n" },
                      UnreadableCase { "unclosed_quote", "[Api]\nScript = \"abc\n" },
                      UnreadableCase { "unknown_escape", "[Api]\nScript = \"a\\qb\"\n" },
                      UnreadableCase { "duplicate_key", "[Api]\nA = 1\n[Api]\nA = 2\n" },
                      UnreadableCase { "not_utf8", "[Api]\nA = \xff\xfe\n" }),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(DeploymentTest, PathThatIsAFolder_ThrowsNamingIt)
{
    ASSERT_TRUE(QDir().mkpath(path));
    EXPECT_THROW(Deployment::Load(path), DeploymentError);
}

TEST_F(DeploymentTest, Instance_IsTheOneTheApplicationSet)
{
    Write("[Api]\nAddress = https://api.example.test/\n");
    const Deployment previous = Deployment::Instance();

    Deployment::SetInstance(Deployment::Load(path));

    EXPECT_EQ(Deployment::Instance().Url("Api/Address", {}, kWeb).host(),
              QStringLiteral("api.example.test"));
    Deployment::SetInstance(previous);
}

} // namespace
