/*
 * Tests the reading of a deployment file, from its raw bytes to typed values, and the wording of
 * its refusals. A fixture owns a temporary folder and the path of a file in it; the tests write
 * content there, load it and read keys spelt as "Section/Key". Errors are checked at three stages:
 * loading the file, refusing keys outside a known list, and converting one value to a type.
 * Parameterised tables supply the inputs, and a second fixture puts other things than plain files
 * at the path, such as links, pipes and devices. The bounded file reader is tested through that
 * same fixture, and the last test replaces the shared instance and puts it back.
 */
#include "platform/deployment.h"
#include "platform/small_file.h"
#include "support/files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>

namespace {

using platform::Deployment;
using platform::DeploymentError;

// The scheme lists are what makes an address acceptable to a given key: the same http address
// passes with this list and is refused with the socket list.
const QStringList kWeb { QStringLiteral("http"), QStringLiteral("https") };
const QStringList kSocket { QStringLiteral("ws"), QStringLiteral("wss") };

class DeploymentTest : public ::testing::Test
{
protected:
    // Nothing exists at the path until this is called, which the test of the missing file relies
    // on.
    QString Write(const QByteArray &content)
    {
        testing_support::WriteFile(path, content);
        return path;
    }

    // Must stay declared before the path, whose initialiser asks the folder for a file name;
    // members are initialised in order of declaration.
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
    // The fallback is plain bytes, not Base64 text: "iv" comes back as it is and is not decoded.
    EXPECT_EQ(deployment.Base64(QStringLiteral("Cipher/Iv"), "iv"), QByteArray("iv"));
    EXPECT_EQ(deployment.Path(QStringLiteral("Files/Out"), QStringLiteral("/out")),
              QStringLiteral("/out"));
}

TEST_F(DeploymentTest, WellFormedFile_GivesTypedValuesAsWritten)
{
    // The text opens with a UTF-8 byte order mark, mixes CRLF and LF line ends, and has one key
    // before the first section, so each of these must be accepted. The semicolon right after \xBF
    // also ends that escape, because a hex escape takes in each hex digit that follows it.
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
    // Only the first equals sign separates key from value, so the "=" and the comma in "?a=1,b=2"
    // stay part of the address.
    EXPECT_EQ(deployment.Url(QStringLiteral("Api/Address"), {}, kWeb),
              QUrl(QStringLiteral("https://api.example.test:8443/v1/?a=1,b=2")));
    EXPECT_EQ(deployment.Integer(QStringLiteral("Api/Retries"), 0, 0, 10), 3);
    EXPECT_EQ(deployment.Url(QStringLiteral("Chat/Host"), {}, kSocket).host(),
              QStringLiteral("chat.example.test"));
    EXPECT_TRUE(deployment.Boolean(QStringLiteral("Chat/Secure"), false));
    // Quotes keep the blanks at both ends, which an unquoted value such as "Test Org" loses after
    // its equals sign; inside them \" gives a quote and \n a line break.
    EXPECT_EQ(deployment.Text(QStringLiteral("Chat/Greeting")),
              QStringLiteral("  two spaces, a \"quote\"\nand a new line "));
    // The value stays plain text. The INI format of QSettings would take a leading "@Variant(" as
    // a serialised value.
    EXPECT_EQ(deployment.Text(QStringLiteral("Chat/Script")),
              QStringLiteral("@Variant(document.title)"));
    // A key with nothing after its equals sign is present. Text therefore gives the empty string
    // and not the fallback "d", whereas Integer has no number to give and returns its fallback 7.
    EXPECT_TRUE(deployment.Contains(QStringLiteral("Chat/Empty")));
    EXPECT_EQ(deployment.Text(QStringLiteral("Chat/Empty"), QStringLiteral("d")), QString());
    EXPECT_EQ(deployment.Integer(QStringLiteral("Chat/Empty"), 7), 7) << "empty means unset";
    // "c2VjcmV0" is the Base64 form of "secret"; the caller gets the decoded bytes.
    EXPECT_EQ(deployment.Base64(QStringLiteral("Cipher/PassPhrase")), QByteArray("secret"));
    EXPECT_EQ(deployment.Path(QStringLiteral("Files/Out")), folder.filePath("output/docs"))
        << "relative to the deployment file";
    // A leading "~" stands for the home folder, so this path is not taken relative to the
    // deployment file.
    EXPECT_EQ(deployment.Path(QStringLiteral("Files/Home")), QDir::homePath() + "/archive");
}

// One value that is well formed as a line but cannot be converted, together with the typed read
// that must reject it.
struct MalformedCase
{
    const char *name;
    const char *line;
    std::function<void(const Deployment &)> read;
};

// The fixture already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class MalformedValueTest : public DeploymentTest,
                           public ::testing::WithParamInterface<MalformedCase>
{
};

TEST_P(MalformedValueTest, ThrowsNamingTheKeyAndTheFile_NotTheValue)
{
    Write(QByteArray("[Section]\nKey = ") + GetParam().line + "\n");
    // Loading stays outside the try block because it must succeed: a bad value is found only when
    // it is read as a type. For "twelve" the line parses, and Integer then throws.
    const Deployment deployment = Deployment::Load(path);

    try {
        GetParam().read(deployment);
        // Reached only if the read gave back a value; without it, a silently accepted value would
        // let the test pass.
        FAIL() << "no error";
    } catch (const DeploymentError &error) {
        const QString message = error.Message();
        EXPECT_TRUE(message.contains(QStringLiteral("Section/Key"))) << error.what();
        EXPECT_TRUE(message.contains(QDir::toNativeSeparators(deployment.FilePath())))
            << error.what();
        // The message names the key and the file but must leave out the text that was found, here
        // for example "70000" or "maybe".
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
                                          // A fraction is refused and not cut down to 12.
                                          d.Integer("Section/Key", 0);
                                      } },
                      MalformedCase { "integer_out_of_range", "70000",
                                      [](const Deployment &d) {
                                          // 70000 is a valid number, but it lies outside the range
                                          // 1 to 65535 given by the caller. It is refused, not
                                          // clamped and not replaced by the fallback 0.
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
                                          // A complete address with a host; it fails only because
                                          // ftp is not in the list passed in.
                                          d.Url("Section/Key", {}, kWeb);
                                      } },
                      MalformedCase { "url_without_host", "https:///v1",
                                      [](const Deployment &d) {
                                          // Three slashes leave the host empty: the scheme is
                                          // allowed and "/v1" is just the path.
                                          d.Url("Section/Key", {}, kWeb);
                                      } },
                      MalformedCase { "url_websocket_given_http", "http://chat.example.test/",
                                      [](const Deployment &d) {
                                          d.Url("Section/Key", {}, kSocket);
                                      } },
                      MalformedCase { "base64_broken", "c2Vj*mV0",
                                      [](const Deployment &d) {
                                          // "*" is not in the Base64 alphabet. QByteArray's
                                          // default decoding skips such characters, so the refusal
                                          // needs a strict decoding.
                                          d.Base64("Section/Key");
                                      } }),
    [](const auto &info) { return std::string(info.param.name); });

// Content that fails as a file, so no key of it can be read.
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
        // Here the load itself must throw, unlike with a malformed value, and the message has to
        // name only the file.
        Deployment::Load(path);
        FAIL() << "no error";
    } catch (const DeploymentError &error) {
        EXPECT_TRUE(error.Message().contains(QDir::toNativeSeparators(path))) << error.what();
    }
}

// In "duplicate_key" the section is opened twice, so both lines mean Api/A; reopening a section
// does not permit repeating a key in it. In "not_utf8" the byte 0xFF can occur nowhere in UTF-8.
// "unknown_escape" reaches the parser as a\qb, since the C++ literal uses up one of the two
// backslashes.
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
    // A folder is created under the file's own name, so the path exists but has no text to read.
    // It must not pass for a missing file, which would give the defaults.
    ASSERT_TRUE(QDir().mkpath(path));
    EXPECT_THROW(Deployment::Load(path), DeploymentError);
}

TEST_F(DeploymentTest, DefaultPath_IsTheOrganisationsFolderOfTheConfigFolder)
{
    // Not AppConfigLocation, which adds the application's name as one more folder.
    EXPECT_EQ(Deployment::DefaultPath(),
              QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u'/'
                  + QCoreApplication::organizationName() + QStringLiteral("/deployment.ini"));
}

// What is at the path that a case reads.
enum class Kind { Text, Missing, Fifo, DevZero, LinkToText, Folder, ProcFile };

// Stands as the value in most of the refused rows, so that one check in the test body can show
// that a refusal does not repeat values from the file.
const QByteArray kSentinel = "SENTINEL-VALUE-42";
// Uses each entry of the known keys below, including two members of the numbered DesktopProgramArg
// family, and must therefore be accepted whole.
const QByteArray kGoodFile = "; a deployment as the client's documentation writes it\n"
                             "[BackOffice]\n"
                             "Url = sqlite:///srv/office.sqlite\n"
                             "SecondaryUrl =\n"
                             "[Notice]\n"
                             "Address = https://notice.example.test/\n"
                             "[Desktop]\n"
                             "DesktopProgram = xdg-open\n"
                             "DesktopProgramArg1 = -a\n"
                             "DesktopProgramArg2 = \"two words\"\n"
                             "[Realtime]\n"
                             "FirstHost = ws://chat.example.test/\n";
// One comment line that fills the limit exactly and has no line end. A single byte more, as in the
// row that appends a line break, must be refused.
const QByteArray kLimitFile = QByteArray(Deployment::MaxFileBytes, ';');

// A part of the client's keys, spelt as it reads them.
const QList<platform::DeploymentKey> kKnown {
    { QStringLiteral("BackOffice/Url") },
    { QStringLiteral("BackOffice/SecondaryUrl") },
    { QStringLiteral("Notice/Address") },
    { QStringLiteral("Desktop/DesktopProgram") },
    { QStringLiteral("Desktop/DesktopProgramArg"), true },
    { QStringLiteral("Realtime/FirstHost") },
};

// Sets up what a path leads to, for the tests of the deployment loader and of the small file
// reader alike.
class PreparedPathTest : public DeploymentTest
{
protected:
    // Callers must read the returned path and not the fixture's own, since the device and the proc
    // file lie outside the folder. The content is used only by the two kinds that write text.
    QString Prepare(Kind kind, const QByteArray &content)
    {
        switch (kind) {
        case Kind::Text:
            return Write(content);
        case Kind::Missing:
            return path;
        case Kind::Fifo:
            // Nothing ever writes to this pipe, so an ordinary blocking open for reading would
            // hang the test. The reader has to refuse it without waiting for a writer.
            EXPECT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
            return path;
        case Kind::DevZero:
            // This device never reaches an end, so a reader that went on to the end of the data
            // would not return.
            return QStringLiteral("/dev/zero");
        // The braces give the locals a scope of their own; without them, the later case labels
        // would jump past their initialisation, which C++ does not allow.
        case Kind::LinkToText: {
            const QString target = folder.filePath(QStringLiteral("target.ini"));
            QFile file(target);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(content);
            // Closing flushes the buffered text, so the target is complete before anything reads
            // it through the link.
            file.close();
            EXPECT_TRUE(QFile::link(target, path));
            return path;
        }
        case Kind::Folder:
            EXPECT_TRUE(QDir().mkpath(path));
            return path;
        case Kind::ProcFile:
            // The system reports a size of 0 for this file although it has text, so its size alone
            // cannot tell how much to read.
            return QStringLiteral("/proc/self/status");
        }
        // Not reached for the listed kinds, each of which returns above; it gives the function a
        // result after the switch.
        return path;
    }
};

struct FileCase
{
    const char *name;
    Kind kind;
    QByteArray content;
    // The default suits most rows: a missing file then counts as an empty deployment. Rows that
    // name a path which must exist ask for the refusal instead.
    Deployment::MissingFile missing = Deployment::MissingFile::GivesDefaults;
    /// Texts that the refusal names besides the file; none: the file is accepted.
    QStringList mentions = {};
};

class DeploymentFileTest : public PreparedPathTest, public ::testing::WithParamInterface<FileCase>
{
};

TEST_P(DeploymentFileTest, IsAcceptedOrRefusedNamingTheFileAndWhy)
{
    const FileCase &c = GetParam();
    const QString read = Prepare(c.kind, c.content);
    try {
        const Deployment deployment = Deployment::Load(read, c.missing);
        // Kept in the same try block as the load, because both report through DeploymentError: a
        // pipe or an oversized file is refused by the load, a misspelt key by this call.
        deployment.RefuseUnknownKeys(kKnown);
        // Reaching this line means that the file was accepted, which is right only for rows that
        // list no mentions.
        EXPECT_TRUE(c.mentions.isEmpty()) << "accepted";
        // Chosen by content and not by row name, so the check also runs for the good file read
        // through a link.
        if (c.content == kGoodFile) {
            EXPECT_EQ(deployment.Text(QStringLiteral("Desktop/DesktopProgramArg2")),
                      QStringLiteral("two words"));
        }
    } catch (const DeploymentError &error) {
        const QString message = error.Message();
        // The counterpart of the check after acceptance: a row without mentions must not end up
        // here.
        EXPECT_FALSE(c.mentions.isEmpty()) << "refused: " << error.what();
        EXPECT_TRUE(message.contains(QDir::toNativeSeparators(QFileInfo(read).absoluteFilePath())))
            << error.what();
        for (const QString &mention : c.mentions) {
            EXPECT_TRUE(message.contains(mention))
                << "no '" << mention.toStdString() << "' in: " << error.what();
        }
        EXPECT_FALSE(message.contains(QString::fromLatin1(kSentinel))) << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, DeploymentFileTest,
    ::testing::Values(
        FileCase { "good_file", Kind::Text, kGoodFile },
        FileCase { "good_file_through_a_link", Kind::LinkToText, kGoodFile },
        FileCase { "missing_default_path", Kind::Missing, {} },
        FileCase { "missing_given_path",
                   Kind::Missing,
                   {},
                   Deployment::MissingFile::IsRefused,
                   { QStringLiteral("does not exist") } },
        FileCase { "typo_section",
                   Kind::Text,
                   "[Backoffice]\nUrl = " + kSentinel + "\n",
                   Deployment::MissingFile::GivesDefaults,
                   { QStringLiteral("section [Backoffice] on line 1"),
                     QStringLiteral("spells [BackOffice]") } },
        FileCase { "unknown_section",
                   Kind::Text,
                   "[BackOffice]\nUrl =\n[Chat]\nHost = " + kSentinel + "\n",
                   Deployment::MissingFile::GivesDefaults,
                   { QStringLiteral("section [Chat] on line 3"), QStringLiteral("[Realtime]") } },
        FileCase { "typo_key",
                   Kind::Text,
                   "[Notice]\n\nAdress = " + kSentinel + "\n",
                   Deployment::MissingFile::GivesDefaults,
                   { QStringLiteral("'Notice/Adress' on line 3"),
                     QStringLiteral("[Notice] holds Address") } },
        FileCase { "wrong_case_key",
                   Kind::Text,
                   "[BackOffice]\nURL = " + kSentinel + "\n",
                   Deployment::MissingFile::GivesDefaults,
                   { QStringLiteral("'BackOffice/URL' on line 2"),
                     QStringLiteral("spells 'BackOffice/Url'") } },
        FileCase { "wrong_case_section",
                   Kind::Text,
                   "[realtime]\nFirstHost = " + kSentinel,
                   Deployment::MissingFile::GivesDefaults,
                   { QStringLiteral("section [realtime]"), QStringLiteral("spells [Realtime]") } },
        FileCase { "key_outside_every_section",
                   Kind::Text,
                   "Url = " + kSentinel + "\n[BackOffice]\n",
                   Deployment::MissingFile::GivesDefaults,
                   { QStringLiteral("'Url' on line 1, outside every [section]") } },
        FileCase { "numbered_key_after_a_gap",
                   Kind::Text,
                   "[Desktop]\nDesktopProgramArg1 = a\nDesktopProgramArg3 = " + kSentinel + "\n",
                   Deployment::MissingFile::GivesDefaults,
                   { QStringLiteral("'Desktop/DesktopProgramArg3' on line 3"),
                     QStringLiteral("never reads") } },
        FileCase { "numbered_key_with_leading_zero",
                   Kind::Text,
                   "[Desktop]\nDesktopProgramArg01 = " + kSentinel + "\n",
                   Deployment::MissingFile::GivesDefaults,
                   { QStringLiteral("'Desktop/DesktopProgramArg01'") } },
        FileCase { "numbered_key_in_wrong_case",
                   Kind::Text,
                   "[Desktop]\ndesktopprogramarg1 = " + kSentinel + "\n",
                   Deployment::MissingFile::GivesDefaults,
                   { QStringLiteral("spells 'Desktop/DesktopProgramArg1'") } },
        // A NUL would end the text on the terminal and in the box: it is shown escaped.
        FileCase { "nul_byte_in_a_key",
                   Kind::Text,
                   "[BackOffice]\nU" + QByteArray(1, '\0') + "rl = " + kSentinel + "\n",
                   Deployment::MissingFile::GivesDefaults,
                   { QStringLiteral("'BackOffice/U\\0rl' on line 2"),
                     QStringLiteral("Sections and keys are case-sensitive.") } },
        FileCase { "every_unknown_is_named",
                   Kind::Text,
                   "[BackOffice]\nURL = x\n[Chat]\nA = b\n",
                   Deployment::MissingFile::GivesDefaults,
                   { QStringLiteral("'BackOffice/URL' on line 2"),
                     QStringLiteral("section [Chat] on line 3") } },
        FileCase { "fifo",
                   Kind::Fifo,
                   {},
                   Deployment::MissingFile::IsRefused,
                   { QStringLiteral("not a regular file") } },
        FileCase { "dev_zero",
                   Kind::DevZero,
                   {},
                   Deployment::MissingFile::IsRefused,
                   { QStringLiteral("not a regular file") } },
        FileCase { "at_the_size_limit", Kind::Text, kLimitFile },
        FileCase { "over_the_size_limit",
                   Kind::Text,
                   kLimitFile + "\n",
                   Deployment::MissingFile::GivesDefaults,
                   { QStringLiteral("larger than 1048576 bytes") } }),
    [](const auto &info) { return std::string(info.param.name); });

struct SmallFileCase
{
    const char *name;
    Kind kind;
    QByteArray content;
    // An inclusive limit: with 3, "abc" is read and "abcd" is refused as too large. With 0, an
    // empty file can still be read.
    qint64 maxBytes;
    /// Why the read is refused; none: it gives the file's bytes.
    std::optional<platform::FileReadError::Reason> refusal;
};

class SmallFileTest : public PreparedPathTest, public ::testing::WithParamInterface<SmallFileCase>
{
};

TEST_P(SmallFileTest, GivesTheBytesOrSaysWhyNot)
{
    using platform::FileReadError;
    const SmallFileCase &c = GetParam();
    const QString read = Prepare(c.kind, c.content);
    try {
        const QByteArray bytes = platform::ReadSmallFile(read, c.maxBytes);
        EXPECT_FALSE(c.refusal) << "read";
        // The text of the proc file depends on the running process, so only its fixed beginning is
        // compared.
        if (c.kind == Kind::ProcFile) {
            EXPECT_TRUE(bytes.startsWith("Name:")) << "a file whose size says 0 is read to its end";
        } else {
            // Compares the whole length, so a NUL byte inside the content must come through and
            // must not end it.
            EXPECT_EQ(bytes, c.content);
        }
    } catch (const FileReadError &error) {
        // Has to stop the test when no refusal was expected, because the next line dereferences
        // the optional.
        ASSERT_TRUE(c.refusal) << error.what();
        EXPECT_EQ(error.Why(), *c.refusal) << error.what();
        // The error keeps the path as the caller gave it.
        EXPECT_EQ(error.Path(), read);
        EXPECT_TRUE(error.Message().contains(QDir::toNativeSeparators(read))) << error.what();
    }
}

using Reason = platform::FileReadError::Reason;
// The first row passes the length 3 explicitly, since QByteArray would otherwise stop at the NUL
// and hold only "a". The proc file gets a limit of 1 << 20, or 1048576 bytes, so that its size is
// no reason to refuse it. The folder, the pipe and the device share one reason, which is distinct
// from a missing file.
INSTANTIATE_TEST_SUITE_P(
    Paths, SmallFileTest,
    ::testing::Values(
        SmallFileCase { "regular_file", Kind::Text, QByteArray("a\0b", 3), 3, std::nullopt },
        SmallFileCase { "empty_file", Kind::Text, "", 0, std::nullopt },
        SmallFileCase { "link_to_a_file", Kind::LinkToText, "abc", 3, std::nullopt },
        SmallFileCase { "file_whose_size_says_zero", Kind::ProcFile, {}, 1 << 20, std::nullopt },
        SmallFileCase { "one_byte_too_large", Kind::Text, "abcd", 3, Reason::TooLarge },
        SmallFileCase { "missing", Kind::Missing, {}, 3, Reason::NotFound },
        SmallFileCase { "folder", Kind::Folder, {}, 3, Reason::NotRegularFile },
        SmallFileCase { "fifo", Kind::Fifo, {}, 3, Reason::NotRegularFile },
        SmallFileCase { "device", Kind::DevZero, {}, 3, Reason::NotRegularFile }),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(DeploymentTest, Instance_IsTheOneTheApplicationSet)
{
    Write("[Api]\nAddress = https://api.example.test/\n");
    // Keeps a copy of its own, because the instance is shared by the whole process and is replaced
    // on the next step.
    const Deployment previous = Deployment::Instance();

    Deployment::SetInstance(Deployment::Load(path));

    EXPECT_EQ(Deployment::Instance().Url("Api/Address", {}, kWeb).host(),
              QStringLiteral("api.example.test"));
    // Puts the former instance back for the tests that run later. The check above is an EXPECT and
    // not an ASSERT, so a mismatch there does not skip this line.
    Deployment::SetInstance(previous);
}

} // namespace
