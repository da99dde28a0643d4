/*
 * Writes small notice files and checks that the reader returns the version attribute of the root's
 * second child node, and an empty optional for anything else, including paths that are not regular
 * files.
 */
#include "session/notice_file.h"
#include "support/files.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;

namespace {

struct NoticeCase
{
    const char *name;
    // The file's text; nullptr for the special files below.
    const char *content;
    std::optional<QString> version;
};

class NoticeFileTest : public ::testing::TestWithParam<NoticeCase>
{
};

TEST_P(NoticeFileTest, ReadsTheSecondNodesVersionOrNothing)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("notice.xml"));
    // An ASSERT, because a file that was never written would also read as nothing and let the
    // nullopt cases pass.
    ASSERT_TRUE(testing_support::WriteFile(path, QByteArray(GetParam().content)));
    EXPECT_EQ(ReadNoticeVersion(path), GetParam().version);
}

// Nodes are counted, not elements: in comment_counts the comment is the first node, which makes b
// the second. In one_child the only version sits on the first node and is not used. Broken or
// empty XML gives nullopt like a missing attribute, not an exception.
INSTANTIATE_TEST_SUITE_P(
    Files, NoticeFileTest,
    ::testing::Values(NoticeCase { "second_element", "<n><a version='1'/><b version='7.3.1'/></n>",
                                   u"7.3.1"_s },
                      NoticeCase { "comment_counts", "<n><!-- c --><b version='2'/></n>", u"2"_s },
                      NoticeCase { "no_attribute", "<n><a/><b/></n>", std::nullopt },
                      NoticeCase { "one_child", "<n><a version='1'/></n>", std::nullopt },
                      NoticeCase { "not_xml", "version 7", std::nullopt },
                      NoticeCase { "empty", "", std::nullopt }),
    [](const auto &info) { return std::string(info.param.name); });

// Files that would never end or would block are no notice, and reading them returns at once.
TEST(NoticeFileSpecialTest, MissingFolderPipeAndDeviceGiveNothing)
{
    QTemporaryDir folder;
    EXPECT_EQ(ReadNoticeVersion(QString()), std::nullopt);
    EXPECT_EQ(ReadNoticeVersion(folder.filePath(QStringLiteral("missing.xml"))), std::nullopt);
    EXPECT_EQ(ReadNoticeVersion(folder.path()), std::nullopt);
    EXPECT_EQ(ReadNoticeVersion(QStringLiteral("/dev/zero")), std::nullopt);
    const QString fifo = folder.filePath(QStringLiteral("notice.fifo"));
    // Opening a pipe for reading normally waits for a writer, and there is none here. If mkfifo
    // failed, the next check would only repeat the missing file.
    ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    EXPECT_EQ(ReadNoticeVersion(fifo), std::nullopt);
}

} // namespace
