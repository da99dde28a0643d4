#include "peers/ftp_peer.h"
#include "platform/delay.h"
#include "platform/deployment.h"
#include "platform/entry.h"
#include "platform/page.h"
#include "reports/remote_files_calendar_view.h"
#include "reports/remote_folder.h"
#include "reports/reports_texts.h"
#include "support/files.h"
#include "support/platform_dialogs.h"
#include "support/ports.h"
#include "support/scoped_globals.h"
#include "support/wait.h"
#include "widgets/blink.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace {

namespace R = ReportsTexts;
using Filters = RemoteFilesCalendarView::Filters;
using testing_peers::FtpPeer;
using namespace testing_support;
using namespace Qt::StringLiterals;

// Splitting of the search text.
struct SplitCase
{
    const char *name;
    QString text;
    bool splits;
    QString nameFilter;
    QString codeFilter;
};

class SearchTextSplit : public testing::TestWithParam<SplitCase>
{
};

TEST_P(SearchTextSplit, GivesTheFilters)
{
    const SplitCase &c = GetParam();
    const std::optional<Filters> filters = RemoteFilesCalendarView::SplitSearchText(c.text);
    ASSERT_EQ(filters.has_value(), c.splits);
    if (filters) {
        EXPECT_EQ(filters->NameFilter, c.nameFilter);
        EXPECT_EQ(filters->CodeFilter, c.codeFilter);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, SearchTextSplit,
    testing::Values(SplitCase { "code_and_date", u"C12-20261226"_s, true, u"20261226"_s, u"C12"_s },
                    SplitCase { "code_date_time", u"C12-20261226-1430"_s, true, u"20261226-1430"_s,
                                u"C12"_s },
                    SplitCase { "code_only_with_separator", u"C12-"_s, true, QString(), u"C12"_s },
                    SplitCase { "no_separator", u"C12"_s, false, {}, {} },
                    SplitCase { "three_separators", u"C12-2026-12-26"_s, false, {}, {} },
                    SplitCase { "long_text", QString(10000, u'x'), false, {}, {} }),
    [](const testing::TestParamInfo<SplitCase> &info) { return std::string(info.param.name); });

// Which names a search lists, and with which code.
struct MatchCase
{
    const char *name;
    QString entry;
    Filters filters;
    std::optional<QString> code;
};

class NameMatch : public testing::TestWithParam<MatchCase>
{
};

TEST_P(NameMatch, ListsTheNamesThatPass)
{
    const MatchCase &c = GetParam();
    EXPECT_EQ(RemoteFilesCalendarView::Match(c.entry, c.filters), c.code);
}

INSTANTIATE_TEST_SUITE_P(
    Names, NameMatch,
    testing::Values(
        MatchCase {
            "code_and_date", u"INV-C12-20261226.pdf"_s, { u"20261226"_s, u"C12"_s }, u"C12"_s },
        MatchCase { "other_code", u"INV-C13-20261226.pdf"_s, { u"20261226"_s, u"C12"_s }, {} },
        MatchCase { "other_date", u"INV-C12-20261227.pdf"_s, { u"20261226"_s, u"C12"_s }, {} },
        MatchCase {
            "date_any_case", u"inv-C12-20261226T.pdf"_s, { u"20261226t"_s, u"C12"_s }, u"C12"_s },
        MatchCase { "match_all_code",
                    u"INV-C13-20261226.pdf"_s,
                    { u"20261226"_s, R::FixedItemCode },
                    u"C13"_s },
        MatchCase {
            "no_code_part", u"scan20261226.pdf"_s, { u"20261226"_s, u"C12"_s }, R::NoCodeText },
        MatchCase {
            "many_hyphens", u"A-C12-x-y-20261226.pdf"_s, { u"20261226"_s, u"C12"_s }, u"C12"_s },
        MatchCase { "date_and_time",
                    u"INV-C12-20261226-1430.pdf"_s,
                    { u"20261226-1430"_s, u"C12"_s },
                    u"C12"_s }),
    [](const testing::TestParamInfo<MatchCase> &info) { return std::string(info.param.name); });

TEST(RemoteFilesSearchText, CodeAndDateEntry_ComposeTwoSeparators)
{
    EXPECT_EQ(RemoteFilesCalendarView::ComposeSearchText(u"C12"_s, u"2026-12-26 14:30"_s),
              u"C12-20261226-1430"_s);
    EXPECT_EQ(RemoteFilesCalendarView::ComposeSearchText(u"C12"_s, u"soon"_s), QString());
}

TEST(RemoteFilesNames, UnusableNames_AreRefused)
{
    for (const QString &name :
         { QString(), u"."_s, u".."_s, u"a/b"_s, u"a\\b"_s, u"a\u0001b"_s, u"line\nbreak"_s }) {
        EXPECT_FALSE(RemoteFolder::IsUsableName(name)) << name.toStdString();
    }
    EXPECT_TRUE(RemoteFolder::IsUsableName(u"INV-C12-20261226.pdf"_s));
    EXPECT_TRUE(RemoteFolder::IsUsableName(u"..hidden"_s));
}

TEST(RemoteFilesNames, LocalName_IsTheRemoteNamesLastPart)
{
    RemoteFilesCalendarView view;
    view.LocalFolder = u"/tmp/local"_s;
    const QUrl folder(u"ftp://127.0.0.1:2121/a/"_s);
    EXPECT_EQ(view.LocalPathFor(RemoteFolder::Child(folder, u"X-C1-2026.pdf"_s, false)),
              u"/tmp/local/X-C1-2026.pdf"_s);
    EXPECT_EQ(view.LocalPathFor(RemoteFolder::Child(folder, u"100% #1?.pdf"_s, false)),
              u"/tmp/local/100% #1?.pdf"_s);
    EXPECT_EQ(view.LocalPathFor(QUrl(u"ftp://127.0.0.1:2121/a/"_s)), std::nullopt);
    EXPECT_EQ(view.LocalPathFor(RemoteFolder::Child(folder, u".."_s, false)), std::nullopt);
    EXPECT_EQ(view.LocalPathFor(RemoteFolder::Child(folder, u"."_s, false)), std::nullopt);
}

TEST(RemoteFilesAccount, AddressWithAnAccount_IsRefused)
{
    QTemporaryDir folder;
    const platform::Deployment deployment =
        WriteDeployment(folder.path(), "[RemoteFiles]\nAddress = ftp://bob:secret@127.0.0.1/\n");
    try {
        RemoteFolder::Account::FromDeployment(deployment);
        FAIL() << "an address with an account was taken";
    } catch (const platform::DeploymentError &error) {
        EXPECT_FALSE(error.Message().contains(u"secret"_s));
    }
    const platform::Deployment http =
        WriteDeployment(folder.path(), "[RemoteFiles]\nAddress = http://127.0.0.1/\n");
    EXPECT_THROW(RemoteFolder::Account::FromDeployment(http), platform::DeploymentError);
}

// A real FTP server holding a small tree.
class RemoteFilesFtpTest : public testing::Test
{
protected:
    void SetUp() override
    {
        peer.AddFile(u"INV-C12-20261226-1430.pdf"_s, "first");
        peer.AddFile(u"INV-C13-20261226-0900.pdf"_s, "other code");
        peer.AddFile(u"scan20261226.pdf"_s, "no code part");
        peer.AddFile(u"notes-C12-20261226.txt"_s, "a file tried as a folder");
        peer.AddFile(u"archive/ORD-C12-20261226-1000.xml"_s, "in a folder");
        peer.AddFile(u"archive/old/ORD-C12-20251201.pdf"_s, "other date");
        peer.AddFile(u"archive/old/A-C12-b-c-20261226.pdf"_s, "many hyphens");
        peer.AddFolder(u"empty"_s);
        if (!peer.Start()) {
            GTEST_SKIP() << "no FTP server here: " << peer.Problem().toStdString();
        }
        account.Root = peer.Address();
    }

    void TearDown() override { platform::Deployment::SetInstance(platform::Deployment()); }

    QStringList Paths(const RemoteFilesCalendarView::Listing &listing) const
    {
        QStringList paths;
        for (int row = 0; row < listing.Table.RowCount(); ++row) {
            paths.append(listing.Table.Text(row, R::RemotePathColumn)
                             .mid(peer.Address().toString().size() - 1)
                         + u' ' + listing.Table.Text(row, R::RemoteCodeColumn));
        }
        paths.sort();
        return paths;
    }

    void UseAccountDeployment(const QString &extra = {})
    {
        UseDeployment(
            settings.path(),
            (u"[RemoteFiles]\nAddress = "_s + peer.Address().toString() + u'\n' + extra).toUtf8());
    }

    FtpPeer peer;
    RemoteFolder::Account account;
    QTemporaryDir settings;
};

TEST_F(RemoteFilesFtpTest, CodeAndDate_ListMatchingFilesOfTheWholeTree)
{
    const auto listing =
        RemoteFilesCalendarView::ListRemoteTree(account, { u"20261226"_s, u"C12"_s });
    EXPECT_EQ(Paths(listing),
              QStringList({ u"/INV-C12-20261226-1430.pdf C12"_s,
                            u"/archive/ORD-C12-20261226-1000.xml C12"_s,
                            u"/archive/old/A-C12-b-c-20261226.pdf C12"_s,
                            u"/notes-C12-20261226.txt C12"_s, u"/scan20261226.pdf n/a"_s }));
    ASSERT_EQ(listing.Addresses.size(), listing.Table.RowCount());
    EXPECT_FALSE(listing.DepthReached);
    EXPECT_EQ(listing.SkippedNames, 0);
}

TEST_F(RemoteFilesFtpTest, NameWithAControlCharacter_IsLeftOutAndCounted)
{
    peer.AddFile(QStringLiteral("bad\u0001-C12-20261226.pdf"), "odd name");
    const auto listing =
        RemoteFilesCalendarView::ListRemoteTree(account, { u"20261226"_s, u"C12"_s });
    EXPECT_EQ(listing.SkippedNames, 1);
    EXPECT_EQ(listing.Table.RowCount(), 5);
}

TEST_F(RemoteFilesFtpTest, MatchAllCodeAndTime_ListEveryCodeOfThatMinute)
{
    const auto all =
        RemoteFilesCalendarView::ListRemoteTree(account, { u"20261226-0900"_s, R::FixedItemCode });
    EXPECT_EQ(Paths(all), QStringList({ u"/INV-C13-20261226-0900.pdf C13"_s }));
}

TEST_F(RemoteFilesFtpTest, DeepTree_StopsAtTheDepthBound)
{
    QString deep;
    for (int level = 0; level <= RemoteFilesCalendarView::MaxDepth + 2; ++level) {
        deep += u"d%1/"_s.arg(level);
    }
    peer.AddFile(deep + u"X-C12-20261226.pdf"_s, "too deep");
    const auto listing =
        RemoteFilesCalendarView::ListRemoteTree(account, { u"20261226"_s, u"C12"_s });
    EXPECT_TRUE(listing.DepthReached);
    EXPECT_FALSE(Paths(listing).join(u'|').contains(u"too deep"_s));
    EXPECT_EQ(listing.Table.RowCount(), 5);
}

TEST_F(RemoteFilesFtpTest, TenThousandNames_AreAllListed)
{
    for (int index = 0; index < 10000; ++index) {
        peer.AddFile(u"bulk/F-K%1-20261226.pdf"_s.arg(index), {});
    }
    account.Root = RemoteFolder::Child(peer.Address(), u"bulk"_s, true);
    // More than the default bound on rows, which stops there and says so.
    const auto cut =
        RemoteFilesCalendarView::ListRemoteTree(account, { QString(), R::FixedItemCode });
    EXPECT_EQ(cut.Table.RowCount(), RemoteFolder::Account::DefaultMaxRows);
    EXPECT_EQ(cut.Cut, RemoteFilesCalendarView::CutReason::Rows);
    account.MaxRows = 10000;
    const auto listing =
        RemoteFilesCalendarView::ListRemoteTree(account, { QString(), R::FixedItemCode });
    EXPECT_EQ(listing.Table.RowCount(), 10000);
    EXPECT_EQ(listing.Cut, RemoteFilesCalendarView::CutReason::None);
}

TEST_F(RemoteFilesFtpTest, RefusedLogin_SaysSoWithoutThePassword)
{
    account.User = u"bob"_s;
    account.Password = u"Secret.123"_s;
    try {
        RemoteFilesCalendarView::ListRemoteTree(account, { u"2026"_s, u"0"_s });
        FAIL() << "the login was taken";
    } catch (const RemoteFolder::Failure &failure) {
        EXPECT_TRUE(failure.Message().contains(u"refused the login of user bob"_s))
            << failure.Message().toStdString();
        EXPECT_FALSE(failure.Message().contains(u"Secret"_s));
    }
}

TEST_F(RemoteFilesFtpTest, ServerDown_SaysItCannotBeReached)
{
    account.Root = QUrl(u"ftp://127.0.0.1:%1/"_s.arg(ClosedPort()));
    try {
        RemoteFilesCalendarView::ListRemoteTree(account, { u"2026"_s, u"0"_s });
        FAIL() << "a closed port listed";
    } catch (const RemoteFolder::Failure &failure) {
        EXPECT_TRUE(failure.Message().contains(u"cannot be reached"_s));
    }
}

// Without the client's FTP support (its module is missing) a search and a download say so,
// naming the module's file, and the local file stays as it was.
TEST_F(RemoteFilesFtpTest, FtpSupportMissing_SearchAndDownloadSaySo)
{
    QTemporaryDir local;
    const QString missing = local.filePath(u"no_ftp.so"_s);
    const QString path = local.filePath(u"kept.pdf"_s);
    ASSERT_TRUE(WriteFile(path, "kept"));
    const EnvironmentGuard module("BACKDESK_FTP_PLUGIN", missing);
    const auto says = [&missing](const RemoteFolder::Failure &failure) {
        EXPECT_TRUE(failure.Message().contains(u"FTP support could not be loaded"_s))
            << failure.what();
        EXPECT_TRUE(failure.Message().contains(QDir::toNativeSeparators(missing)))
            << failure.what();
    };
    try {
        RemoteFilesCalendarView::ListRemoteTree(account, { u"20261226"_s, u"C12"_s });
        ADD_FAILURE() << "a search without the FTP support listed";
    } catch (const RemoteFolder::Failure &failure) {
        says(failure);
    }
    try {
        RemoteFolder::Download(RemoteFolder::Child(peer.Address(), u"scan20261226.pdf"_s, false),
                               account, path);
        ADD_FAILURE() << "a download without the FTP support succeeded";
    } catch (const RemoteFolder::Failure &failure) {
        says(failure);
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "kept");
}

TEST_F(RemoteFilesFtpTest, RootThatIsAFile_SaysItCannotBeListed)
{
    account.Root = RemoteFolder::Child(peer.Address(), u"scan20261226.pdf"_s, true);
    EXPECT_THROW(RemoteFilesCalendarView::ListRemoteTree(account, { u"2026"_s, u"0"_s }),
                 RemoteFolder::Failure);
}

TEST_F(RemoteFilesFtpTest, Download_MakesTheFolderAndReplacesTheFile)
{
    QTemporaryDir local;
    const QString path = local.filePath(u"missing/INV-C12-20261226-1430.pdf"_s);
    RemoteFolder::Download(
        RemoteFolder::Child(peer.Address(), u"INV-C12-20261226-1430.pdf"_s, false), account, path);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "first");
    file.close();

    RemoteFolder::Download(RemoteFolder::Child(peer.Address(), u"scan20261226.pdf"_s, false),
                           account, path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "no code part");
    EXPECT_EQ(QDir(local.filePath(u"missing"_s)).entryList(QDir::Files).size(), 1);
}

TEST_F(RemoteFilesFtpTest, MissingRemoteFile_LeavesTheLocalFileAsItWas)
{
    QTemporaryDir local;
    const QString path = local.filePath(u"kept.pdf"_s);
    ASSERT_TRUE(WriteFile(path, "kept"));
    EXPECT_THROW(RemoteFolder::Download(RemoteFolder::Child(peer.Address(), u"gone.pdf"_s, false),
                                        account, path),
                 RemoteFolder::Failure);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "kept");
    EXPECT_EQ(QDir(local.path()).entryList(QDir::Files), QStringList({ u"kept.pdf"_s }));
}

// A download that the server breaks off halfway leaves no partial file, and an older copy stays.
TEST(RemoteFilesBrokenDownload, ServerGoneHalfway_LeavesNoPartialFile)
{
    FtpPeer peer;
    peer.AddFile(u"BIG-C1-20261226.pdf"_s, QByteArray(4 * 1024 * 1024, 'x'));
    peer.SetMaxRate(256 * 1024);
    if (!peer.Start()) {
        GTEST_SKIP() << "no FTP server here: " << peer.Problem().toStdString();
    }
    RemoteFolder::Account account;
    account.Root = peer.Address();
    QTemporaryDir local;
    const QString path = local.filePath(u"BIG-C1-20261226.pdf"_s);
    ASSERT_TRUE(WriteFile(path, "older copy"));

    std::optional<QString> failure;
    std::atomic<qint64> received = 0;
    std::thread download([&] {
        try {
            RemoteFolder::Download(
                RemoteFolder::Child(peer.Address(), u"BIG-C1-20261226.pdf"_s, false), account, path,
                {}, [&](qint64 bytes) { received = bytes; });
        } catch (const RemoteFolder::Failure &error) {
            failure = error.Message();
        }
    });
    // Some bytes have arrived when the server goes.
    const bool started = WaitUntil([&] { return received > 0; }, 10000);
    peer.Stop();
    download.join();
    ASSERT_TRUE(started);
    ASSERT_TRUE(failure.has_value());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "older copy");
    EXPECT_EQ(QDir(local.path()).entryList(QDir::Files), QStringList({ u"BIG-C1-20261226.pdf"_s }));
}

// The view, driven as a person would.
class RemoteFilesViewTest : public RemoteFilesFtpTest
{
protected:
    void SetUp() override
    {
        RemoteFilesFtpTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        UseAccountDeployment();
        page = std::make_unique<platform::Page>();
        view = new RemoteFilesCalendarView(page.get());
        view->LocalFolder = local.filePath(u"Downloads"_s);
        page->resize(1100, 700);
        page->show();
        ASSERT_TRUE(WaitUntil([&] { return view->Calendar != nullptr; }));
    }

    void TearDown() override
    {
        for (QDialog *dialog : VisibleDialogs()) {
            dialog->reject();
        }
        page.reset();
        RemoteFilesFtpTest::TearDown();
    }

    void Search(const QString &text)
    {
        view->SearchEntry->setText(text);
        QTest::mouseClick(view->SearchButton, Qt::LeftButton);
    }

    void TapRow(int row)
    {
        const QRect rect = view->ResultList->visualRect(view->ResultList->model()->index(row, 0));
        QTest::mouseClick(view->ResultList->viewport(), Qt::LeftButton, {}, rect.center());
    }

    QTemporaryDir local;
    std::unique_ptr<platform::Page> page;
    RemoteFilesCalendarView *view = nullptr;
};

TEST_F(RemoteFilesViewTest, SearchAndSecondTap_DownloadTheTappedFile)
{
    EXPECT_EQ(QApplication::focusWidget(), view->CodeEntry);
    Search(u"C13-20261226"_s);
    // The file of that code, and the name without a code part.
    ASSERT_TRUE(WaitUntil([&] { return view->ListingTable.RowCount() == 2 && !view->IsBusy(); }))
        << view->StatusLabel->text().toStdString();
    const int row = view->ListingTable.Text(0, R::RemoteCodeColumn) == u"C13"_s ? 0 : 1;
    EXPECT_EQ(view->ResultList->model()->data(view->ResultList->model()->index(row, 1)), u"C13"_s);
    EXPECT_EQ(view->ResultList->model()->data(view->ResultList->model()->index(1 - row, 1)),
              R::NoCodeText);

    const QString path = view->LocalFolder + u"/INV-C13-20261226-0900.pdf"_s;
    // A download starts within the tap that asks for it, so right after a tap that only arms its
    // row nothing is under way.
    TapRow(row);
    EXPECT_FALSE(view->IsBusy() || QFile::exists(path));
    // A tap on another row arms that row; only a second tap on the same row downloads.
    TapRow(1 - row);
    TapRow(row);
    EXPECT_FALSE(view->IsBusy() || QFile::exists(path));
    TapRow(row);
    QDialog *alert = WaitForAlert(10000);
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(DialogTitle(alert), R::DownloadedTitle);
    alert->reject();
    ASSERT_TRUE(WaitUntil([&] { return VisibleDialogs().isEmpty(); }));

    // A person's quick second press comes as a double click.
    QFile::remove(path);
    const QRect rect = view->ResultList->visualRect(view->ResultList->model()->index(row, 0));
    QTest::mouseClick(view->ResultList->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(view->ResultList->viewport(), Qt::LeftButton, {}, rect.center());
    alert = WaitForAlert(10000);
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(DialogTitle(alert), R::DownloadedTitle);
    EXPECT_TRUE(DialogMessage(alert).contains(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "other code");
}

TEST_F(RemoteFilesViewTest, CodeWithoutSearchText_ComposesItFromTheDate)
{
    view->DateEntry->setText(u"2026-12-26 09:00"_s);
    view->CodeEntry->setText(u"C13"_s);
    QTest::mouseClick(view->SearchButton, Qt::LeftButton);
    EXPECT_EQ(view->SearchEntry->text(), u"C13-20261226-0900"_s);
    ASSERT_TRUE(WaitUntil([&] { return view->ListingTable.RowCount() == 1 && !view->IsBusy(); }));
}

TEST_F(RemoteFilesViewTest, WrongSeparatorCount_AsksForAnotherSearchText)
{
    Search(u"C12"_s);
    QDialog *sheet = WaitForActionSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(DialogTitle(sheet), R::SeparatorsTitle);
    EXPECT_FALSE(view->IsBusy());
}

TEST_F(RemoteFilesViewTest, NothingToSearch_SaysWhatToType)
{
    view->SearchEntry->clear();
    view->CodeEntry->clear();
    QTest::mouseClick(view->SearchButton, Qt::LeftButton);
    QDialog *alert = WaitForAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(DialogMessage(alert), R::NoSearchTextMessage);
}

TEST_F(RemoteFilesViewTest, ServerGone_EndsTheSearchInAnAlert)
{
    peer.Stop();
    Search(u"C12-20261226"_s);
    QDialog *alert = WaitForAlert(10000);
    ASSERT_NE(alert, nullptr);
    EXPECT_TRUE(DialogMessage(alert).contains(u"cannot be reached"_s));
    EXPECT_FALSE(view->IsBusy());
}

TEST_F(RemoteFilesViewTest, UnparsableDate_IsRestoredAndBlinks)
{
    view->DateEntry->setFocus();
    view->DateEntry->clear();
    QTest::keyClicks(view->DateEntry, u"26.13.2026"_s);
    ASSERT_TRUE(WaitUntil([&] { return widgets::IsBlinking(view->DateEntry); }));
    EXPECT_TRUE(RemoteFilesCalendarView::ParseDateText(view->DateEntry->text()).isValid())
        << view->DateEntry->text().toStdString();
    EXPECT_TRUE(WaitUntil([&] { return !widgets::IsBlinking(view->DateEntry); }));
}

TEST_F(RemoteFilesViewTest, PickedCalendarDate_GivesADateTheCheckAccepts)
{
    QTest::mouseClick(view->CalendarToggle, Qt::LeftButton);
    EXPECT_TRUE(view->Calendar->isVisible());
    view->Calendar->setSelectedDate(QDate(2026, 12, 24));
    Q_EMIT view->Calendar->clicked(QDate(2026, 12, 24));
    EXPECT_FALSE(view->Calendar->isVisible());
    EXPECT_EQ(RemoteFilesCalendarView::ParseDateText(view->DateEntry->text()).date(),
              QDate(2026, 12, 24));
    // The check after the pause leaves the picked text as it is. It selects the date it reads
    // in the calendar, so once another selection is back to the picked date it has run.
    const QString picked = view->DateEntry->text();
    view->Calendar->setSelectedDate(QDate(2026, 12, 1));
    ASSERT_TRUE(WaitUntil([&] { return view->Calendar->selectedDate() == QDate(2026, 12, 24); }));
    EXPECT_EQ(view->DateEntry->text(), picked);
    EXPECT_FALSE(widgets::IsBlinking(view->DateEntry));
}

TEST(RemoteFilesNotConfigured, Search_SaysTheFolderIsNotConfigured)
{
    platform::Deployment::SetInstance(platform::Deployment());
    platform::Page page;
    auto *view = new RemoteFilesCalendarView(&page);
    page.show();
    ASSERT_TRUE(WaitUntil([&] { return view->Calendar != nullptr; }));
    EXPECT_EQ(view->StatusLabel->text(), R::NotConfiguredMessage);
    view->SearchEntry->setText(u"C12-20261226"_s);
    QTest::mouseClick(view->SearchButton, Qt::LeftButton);
    QDialog *alert = WaitForAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(DialogMessage(alert), R::NotConfiguredMessage);
    alert->reject();
}

} // namespace
