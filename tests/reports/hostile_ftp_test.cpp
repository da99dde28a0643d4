// The remote files calendar against hostile FTP folders (links that lead back up the tree, names
// that would re-address a request, trees larger than the search's bounds), and against the
// servers the feature promises: an account with a password, active mode only, FTP over TLS.
// Each hostile case runs through the view, as a person would search, and checks that the client
// keeps its window answering within its memory, says what it did, and writes only its downloads.

#include "peers/ftp_peer.h"
#include "platform/deployment.h"
#include "platform/entry.h"
#include "platform/page.h"
#include "reports/remote_files_calendar_view.h"
#include "reports/remote_folder.h"
#include "reports/reports_texts.h"
#include "support/files.h"
#include "support/hostile.h"
#include "support/platform_dialogs.h"
#include "support/wait.h"

#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace testing_support;

namespace {

using testing_peers::FtpAccountPeer;
using testing_peers::FtpPeer;
namespace R = ReportsTexts;

struct FtpCase
{
    const char *Name;
    std::function<void(FtpPeer &)> Prepare;
    // Extra [RemoteFiles] settings.
    QString Settings;
    QString SearchText;
    int Rows;
    // What the status must say besides the count.
    QString Said;
};

class HostileFtpTest : public ::testing::TestWithParam<FtpCase>
{
protected:
    void TearDown() override
    {
        for (QDialog *dialog : VisibleDialogs()) {
            dialog->reject();
        }
        platform::Deployment::SetInstance(platform::Deployment());
    }
};

TEST_P(HostileFtpTest, SearchEndsInWords_WithinMemory_WithoutStall)
{
    const FtpCase &c = GetParam();
    FtpPeer peer;
    peer.AddFile(u"X-C12-20261226.pdf"_s, "the file");
    c.Prepare(peer);
    if (!peer.Start()) {
        GTEST_SKIP() << "no FTP server here: " << peer.Problem().toStdString();
    }
    QTemporaryDir settings;
    UseDeployment(
        settings.path(),
        (u"[RemoteFiles]\nAddress = "_s + peer.Address().toString() + u'\n' + c.Settings).toUtf8());
    QTemporaryDir local;
    platform::Page page;
    auto *view = new RemoteFilesCalendarView(&page);
    view->LocalFolder = local.filePath(u"Downloads"_s);
    page.resize(1100, 700);
    page.show();
    ASSERT_TRUE(WaitUntil([&] { return view->Calendar != nullptr; }));

    const ResidentPeak memory;
    const StallWatchdog watchdog;
    view->SearchEntry->setText(c.SearchText);
    QTest::mouseClick(view->SearchButton, Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return !view->IsBusy(); }, 60000));
    const QString status = view->StatusLabel->text();
    EXPECT_EQ(view->ListingTable.RowCount(), c.Rows) << status.toStdString();
    EXPECT_TRUE(status.contains(R::FoundStatus.arg(c.Rows))) << status.toStdString();
    EXPECT_TRUE(status.contains(c.Said)) << status.toStdString();
    EXPECT_LT(memory.Growth(), 64 * 1024 * 1024);
    EXPECT_LT(watchdog.Report(), StallWatchdog::BoundMs);
    EXPECT_TRUE(FilesBelow(local.path()).isEmpty());
}

void Loops(FtpPeer &peer)
{
    // Three links back up the tree: without a record of the folders already listed, the walk
    // would list the tree hundreds of thousands of times.
    peer.AddLink(u"here"_s, u"."_s);
    peer.AddLink(u"again"_s, u"."_s);
    peer.AddLink(u"a/up"_s, u".."_s);
}

void ManyFolders(FtpPeer &peer)
{
    for (int index = 0; index < 30; ++index) {
        peer.AddFolder(u"f%1"_s.arg(index));
    }
}

void ManyFiles(FtpPeer &peer)
{
    for (int index = 0; index < 40; ++index) {
        peer.AddFile(u"many/Y-C12-20261226-%1.pdf"_s.arg(index), {});
    }
}

INSTANTIATE_TEST_SUITE_P(
    Folders, HostileFtpTest,
    ::testing::Values(
        FtpCase { "links_to_itself",
                  Loops,
                  {},
                  u"C12-20261226"_s,
                  1,
                  u"3 folder(s) reached again through a link were not searched again."_s },
        // A file whose name holds ";type=d" is tried as a folder like any other name; libcurl
        // must not take the text for a transfer mode and list the root again in its place.
        FtpCase { "type_in_a_name",
                  [](FtpPeer &peer) { peer.AddFile(u"note;type=d"_s, "a file"); },
                  {},
                  u"C12-20261226"_s,
                  1,
                  QString() },
        FtpCase { "more_folders_than_the_bound", ManyFolders, u"MaxListings = 10\n"_s,
                  u"C12-20261226"_s, 1,
                  u"The search stopped after listing 10 folders (RemoteFiles/MaxListings)"_s },
        FtpCase { "more_rows_than_the_bound", ManyFiles, u"MaxRows = 25\n"_s, u"C12-20261226"_s, 25,
                  u"The search stopped at 25 files (RemoteFiles/MaxRows)"_s }),
    [](const auto &info) { return std::string(info.param.Name); });

// A search that walks a large tree stops at Cancel, says so, and shows no alert.
TEST(HostileFtpCancel, CancelStopsTheWalk)
{
    FtpPeer peer;
    for (int index = 0; index < 400; ++index) {
        peer.AddFolder(u"f%1/g"_s.arg(index));
    }
    // Slow enough that the walk is still running when Cancel is pressed.
    peer.SetMaxRate(2000);
    if (!peer.Start()) {
        GTEST_SKIP() << "no FTP server here: " << peer.Problem().toStdString();
    }
    QTemporaryDir settings;
    UseDeployment(settings.path(),
                  (u"[RemoteFiles]\nAddress = "_s + peer.Address().toString() + u'\n').toUtf8());
    platform::Page page;
    auto *view = new RemoteFilesCalendarView(&page);
    page.show();
    ASSERT_TRUE(WaitUntil([&] { return view->Calendar != nullptr; }));
    view->SearchEntry->setText(u"C12-20261226"_s);
    QTest::mouseClick(view->SearchButton, Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return view->CancelSearchButton->isVisible(); }));
    QTest::mouseClick(view->CancelSearchButton, Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return !view->IsBusy(); }, 30000));
    EXPECT_EQ(view->StatusLabel->text(), R::SearchCancelledStatus);
    EXPECT_FALSE(view->CancelSearchButton->isVisible());
    EXPECT_TRUE(VisibleDialogs().isEmpty());
    platform::Deployment::SetInstance(platform::Deployment());
}

// A file named like a transfer mode downloads as the file, not as its folder's listing.
TEST(HostileFtpDownload, NameWithATypeSuffix_DownloadsTheFile)
{
    FtpPeer peer;
    peer.AddFile(u"X-C12-20261226;type=d.pdf"_s, "the real content");
    peer.AddFile(u"other.pdf"_s, "another file of the folder");
    if (!peer.Start()) {
        GTEST_SKIP() << "no FTP server here: " << peer.Problem().toStdString();
    }
    RemoteFolder::Account account;
    account.Root = peer.Address();
    const auto listing =
        RemoteFilesCalendarView::ListRemoteTree(account, { u"20261226"_s, u"C12"_s });
    ASSERT_EQ(listing.Addresses.size(), 1);
    QTemporaryDir local;
    const QString path = local.filePath(u"X-C12-20261226;type=d.pdf"_s);
    RemoteFolder::Download(listing.Addresses[0], account, path);
    EXPECT_EQ(FileBytes(path), "the real content");
}

// The servers the feature is for.

TEST(FtpServers, AccountWithAPassword_ListsAndDownloads_AWrongPasswordIsRefused)
{
    FtpAccountPeer peer(u"clerk"_s, u"Pass;word@1"_s);
    peer.AddFile(u"in/X-C12-20261226.pdf"_s, "for the clerk");
    if (!peer.Start()) {
        GTEST_SKIP() << "no FTP server with accounts here: " << peer.Problem().toStdString();
    }
    RemoteFolder::Account account;
    account.Root = peer.Address();
    account.User = u"clerk"_s;
    account.Password = u"Pass;word@1"_s;
    const auto listing =
        RemoteFilesCalendarView::ListRemoteTree(account, { u"20261226"_s, u"C12"_s });
    ASSERT_EQ(listing.Addresses.size(), 1);
    QTemporaryDir local;
    RemoteFolder::Download(listing.Addresses[0], account, local.filePath(u"x.pdf"_s));
    EXPECT_EQ(FileBytes(local.filePath(u"x.pdf"_s)), "for the clerk");

    account.Password = u"wrong"_s;
    try {
        RemoteFilesCalendarView::ListRemoteTree(account, { u"20261226"_s, u"C12"_s });
        ADD_FAILURE() << "a wrong password was taken";
    } catch (const RemoteFolder::Failure &failure) {
        EXPECT_TRUE(failure.Message().contains(u"refused the login of user clerk"_s))
            << failure.Message().toStdString();
        EXPECT_FALSE(failure.Message().contains(u"wrong"_s));
    }
    account.User.clear();
    account.Password.clear();
    EXPECT_THROW(RemoteFilesCalendarView::ListRemoteTree(account, { u"20261226"_s, u"C12"_s }),
                 RemoteFolder::Failure);
}

TEST(FtpServers, PassiveModeRefused_ActiveModeLists)
{
    FtpPeer peer;
    peer.AddFile(u"X-C12-20261226.pdf"_s, "active");
    peer.RefusePassiveMode();
    if (!peer.Start()) {
        GTEST_SKIP() << "no FTP server here: " << peer.Problem().toStdString();
    }
    RemoteFolder::Account account;
    account.Root = peer.Address();
    const auto listing =
        RemoteFilesCalendarView::ListRemoteTree(account, { u"20261226"_s, u"C12"_s });
    ASSERT_EQ(listing.Addresses.size(), 1);
    QTemporaryDir local;
    RemoteFolder::Download(listing.Addresses[0], account, local.filePath(u"x.pdf"_s));
    EXPECT_EQ(FileBytes(local.filePath(u"x.pdf"_s)), "active");
}

TEST(FtpServers, FtpOverTls_TrustsTheGivenAuthorityOnly)
{
    FtpPeer peer;
    peer.AddFile(u"X-C12-20261226.pdf"_s, "over TLS");
    peer.UseTls();
    if (!peer.Start()) {
        GTEST_SKIP() << "no FTP server here: " << peer.Problem().toStdString();
    }
    RemoteFolder::Account account;
    account.Root = peer.Address();
    ASSERT_EQ(account.Root.scheme(), u"ftps"_s);
    // A certificate that no authority the system knows has signed: refused.
    EXPECT_THROW(RemoteFilesCalendarView::ListRemoteTree(account, { u"20261226"_s, u"C12"_s }),
                 RemoteFolder::Failure);
    account.CaFile = peer.CertificateFile();
    const auto listing =
        RemoteFilesCalendarView::ListRemoteTree(account, { u"20261226"_s, u"C12"_s });
    ASSERT_EQ(listing.Addresses.size(), 1);
    QTemporaryDir local;
    RemoteFolder::Download(listing.Addresses[0], account, local.filePath(u"x.pdf"_s));
    EXPECT_EQ(FileBytes(local.filePath(u"x.pdf"_s)), "over TLS");
}

} // namespace
