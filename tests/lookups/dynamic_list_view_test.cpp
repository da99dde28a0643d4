// The dynamic list on the demo back office: the first Loaded only, the list request, the flags
// joined by identifier (quotes in identifiers included) and the colours they give, a failed
// load, every second tap acting on the tapped record (its files saved, or its address opened),
// and file names that cannot leave the folder.
#include "brenlow/back_office_connections.h"
#include "brenlow/back_office_request.h"
#include "brenlow/result_table.h"
#include "lookups/dynamic_list_view.h"
#include "lookups/lookups_texts.h"
#include "platform/activity_indicator.h"
#include "platform/delay.h"
#include "platform/entry.h"
#include "platform/hosted_view.h"
#include "platform/page.h"
#include "platform/window.h"
#include "support/files.h"
#include "support/platform_dialogs.h"
#include "support/scoped_globals.h"
#include "support/session_fixture.h"
#include "support/wait.h"
#include "widgets/result_table_model.h"
#include "widgets/shared_formats.h"

#include <QDateEdit>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QUrl>
#include <QVBoxLayout>

#include <gtest/gtest.h>
#include <optional>
#include <tuple>
#include <variant>

namespace {

using namespace testing_support;
using namespace Qt::StringLiterals;
namespace T = LookupsTexts;
using Model = widgets::ResultTableModel;

// Row colours are compared with this for equality, so a shade close to it does not pass.
const QColor LightGreen(144, 238, 144);

// A host that keeps the tabs the view asks for.
class RecordingHost : public QObject, public platform::ViewHost
{
public:
    // Each call adds one entry, so the length of `tabs` tells how often the view asked for a tab
    // and not just whether it did.
    void AddNavigationBar(QWidget *, const QString &title) override { tabs.append(title); }
    void ShowHostedView(QWidget *) override { }
    bool ModeSwitchOn() const override { return false; }
    int HostedViewHeight() const override { return 600; }
    void OpenScreen(const QString &, const QVariantMap &) override { }
    QObject *HostObject() override { return this; }

    QStringList tabs;
};

// The URL handler is called by slot name through Qt's meta-object system, so the class needs
// Q_OBJECT and the .moc include that ends the file.
class UrlReceiver : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> Opened;

public Q_SLOTS:
    // The name must stay equal to the "Open" string passed to setUrlHandler in SetUp. The compiler
    // does not check that string, so a renamed slot would only show up as URLs that never arrive.
    void Open(const QUrl &url) { Opened.append(url); }
};

QString Today(const QString &time)
{
    return QDate::currentDate().toString(u"yyyy-MM-dd"_s) + u' ' + time;
}

// Makes an SQL text literal by doubling the single quotes: O'Brien becomes 'O''Brien'. A null or
// empty string becomes '', not NULL. The parameter is a copy because replace() changes the string
// in place.
QString Quoted(QString text)
{
    return u'\'' + text.replace(u'\'', u"''"_s) + u'\'';
}

// The view in a page of its own, in a window, with a temporary home folder and the browser
// replaced by a receiver.
template<typename Param> class DynamicListFixture : public SessionTest<Param>
{
protected:
    void SetUp() override
    {
        SessionTest<Param>::SetUp();
        // The test framework calls TearDown even after a skip. Returning here leaves `formerHome`
        // null, which tells TearDown that HOME was never changed. The `this->` is needed because
        // the base class depends on the template parameter.
        if (this->IsSkipped()) {
            return;
        }
        formerHome = qgetenv("HOME");
        home = this->Folder().filePath(u"home"_s);
        QDir().mkpath(home);
        // Must happen before a view saves anything, since the tests look for the saved files under
        // this home folder.
        qputenv("HOME", home.toUtf8());
        // Takes over https addresses only. Qt keeps a pointer to `browser`, which is a member of
        // the fixture, so TearDown has to unregister it before the fixture is destroyed.
        QDesktopServices::setUrlHandler(u"https"_s, &browser, "Open");
    }

    void TearDown() override
    {
        QDesktopServices::unsetUrlHandler(u"https"_s);
        if (!formerHome.isNull()) {
            qputenv("HOME", formerHome);
        }
        // A test that stops at a failed ASSERT can leave its alert open, so this runs before the
        // base fixture is torn down.
        CloseStrayDialogs();
        SessionTest<Param>::TearDown();
    }

    // Shows a new view and waits until its first load has ended.
    DynamicListView *Show()
    {
        auto *page = new platform::Page;
        view = new DynamicListView(page);
        (new QVBoxLayout(page))->addWidget(view);
        // The host is set before the window opens, so it is in place when the view is first shown
        // and asks for its tab.
        view->SetHost(&host);
        this->application->OpenWindow(page)->resize(1200, 700);
        // IsLoaded() alone is not enough, because it turns true while the inputs are still off and
        // the first rows are still to come. The enabled button and the stopped indicator mark the
        // real end. EXPECT is used because ASSERT cannot return from a function that has a result.
        EXPECT_TRUE(WaitUntil([this] {
            return view->IsLoaded() && !host.tabs.isEmpty() && view->LoadButton->isEnabled()
                && IsIdle();
        }));
        return view;
    }

    bool IsIdle() const { return !view->BusyIndicator->IsRunning(); }

    // Sets the filter, presses the button and waits for the indicator to stop. The indicator has
    // to be running by the time the click returns, or the wait would end at once and the caller
    // would read the old rows.
    void Load(const QString &text = {})
    {
        view->FilterText->setText(text);
        QTest::mouseClick(view->LoadButton, Qt::LeftButton);
        EXPECT_TRUE(WaitUntil([this] { return IsIdle(); }));
    }

    // Adds a record created today, with its flags in order.
    void AddItem(const QString &id, const QString &subject, const QString &closed,
                 const QStringList &flags = {}, const QString &reference = u"REF-T"_s,
                 const QString &address = {})
    {
        // The six texts go into one arg() call, which fills all the markers in a single pass, so a
        // percent sign inside a value is not taken for a marker.
        this->BackOffice().RunSql(
            u"INSERT INTO bo_dynamic_item (item_id, subject, reference, amount, created_at, "
            "closed_at, target_address) VALUES (%1, %2, %3, 1, %4, %5, %6)"_s.arg(
                Quoted(id), Quoted(subject), Quoted(reference), Quoted(Today(u"09:00:00"_s)),
                Quoted(closed), Quoted(address)));
        // Positions count from 1 in the order given. The order matters, because the first flag of
        // a record is the one the list shows.
        for (int i = 0; i < flags.size(); ++i) {
            // Here the arg() calls are chained, so each one also scans the text already filled in.
            // An identifier must not hold a percent sign followed by a digit; "50%_off" is fine.
            this->BackOffice().RunSql(
                u"INSERT INTO bo_dynamic_flag (item_id, position, flag_text) VALUES (%1, %2, %3)"_s
                    .arg(Quoted(id))
                    .arg(i + 1)
                    .arg(Quoted(flags.at(i))));
        }
    }

    // The list's row of the record `id`, or -1.
    int RowOf(const QString &id) const
    {
        // Searches column 0, which holds the identifier. The result counts records only, so the
        // matching row in the list's model is one higher.
        const brenlow::ResultTable &rows = view->Rows();
        for (int row = 0; row < rows.RowCount(); ++row) {
            if (rows.Text(row, 0) == id) {
                return row;
            }
        }
        return -1;
    }

    // `row` counts records, and the 1 added skips the header row. Passing -1 therefore gives the
    // header's own background.
    QVariant Background(int row, int column) const
    {
        QAbstractItemModel *model = view->ResultList->model();
        return model->data(model->index(row + 1, column), Qt::BackgroundRole);
    }

    // The box sits in the last column, the one with the flag. A cell without a check state counts
    // as not ticked.
    bool IsTicked(int row) const
    {
        QAbstractItemModel *model = view->ResultList->model();
        return model->data(model->index(row + 1, view->Rows().ColumnCount() - 1),
                           Qt::CheckStateRole)
            == Qt::Checked;
    }

    // Taps the cell of the list's model row `modelRow` (0 is the header row).
    void Tap(int modelRow, int column = 1)
    {
        // visualRect() gives viewport coordinates, so the cell must be scrolled into view first,
        // or the click could land outside the visible area. The rectangle is read after the scroll
        // for the same reason.
        view->ResultList->scrollTo(view->ResultList->model()->index(modelRow, column));
        const QRect cell =
            view->ResultList->visualRect(view->ResultList->model()->index(modelRow, column));
        // Item views receive their mouse events on the viewport, not on the view widget itself.
        QTest::mouseClick(view->ResultList->viewport(), Qt::LeftButton, {}, cell.center());
    }

    QString Downloads() const { return QDir(home).filePath(SharedFormats::LocalFolderName); }

    RecordingHost host;
    UrlReceiver browser;
    // The page is the view's parent and deletes it. The QPointer turns null when that happens
    // instead of dangling.
    QPointer<DynamicListView> view;
    QByteArray formerHome;
    QString home;
};

class DynamicListViewTest : public DynamicListFixture<std::string>
{
};

TEST_P(DynamicListViewTest, FirstLoaded_WaitsWithInputsOff_LoadsOnce_AndAddsOneTab)
{
    std::optional<TimeScaleGuard> slowPause(0.2);
    auto *page = new platform::Page;
    view = new DynamicListView(page);
    (new QVBoxLayout(page))->addWidget(view);
    view->SetHost(&host);
    application->OpenWindow(page)->resize(1200, 700);
    ASSERT_TRUE(WaitUntil([this] { return view->IsLoaded(); }));
    EXPECT_FALSE(view->LoadButton->isEnabled());
    EXPECT_FALSE(view->FilterText->isEnabled());
    EXPECT_TRUE(view->BusyIndicator->IsRunning());
    EXPECT_EQ(view->Rows().RowCount(), 0);
    ASSERT_TRUE(WaitUntil([this] { return view->LoadButton->isEnabled() && IsIdle(); }));
    slowPause.reset();
    EXPECT_EQ(host.tabs, QStringList { T::DynamicListTitle });
    EXPECT_TRUE(view->FilterText->hasFocus());
    // The demo's six records, newest first, under the column names.
    ASSERT_EQ(view->Rows().RowCount(), 6);
    EXPECT_EQ(view->Rows().Text(0, 0), u"D-1006"_s);
    EXPECT_EQ(view->Rows().Text(5, 0), u"D-1001"_s);
    EXPECT_EQ(view->Rows().ColumnNames().last(), T::DynamicListFlagColumn);
    EXPECT_EQ(view->ResultList->model()->index(0, 1).data().toString(),
              T::DynamicListSubjectColumn);

    // Shown again: no second tab and no second load.
    const auto countLoads = BackOffice().CountCalls(T::DynamicListOperation);
    view->setParent(nullptr);
    view->setParent(page);
    page->layout()->addWidget(view);
    // A load that comes again returns at once, so once the view has raised Loaded again that
    // load is over.
    QSignalSpy loaded(view.data(), &platform::ContentView::Loaded);
    view->show();
    ASSERT_TRUE(WaitUntil([&] { return loaded.count() > 0; }));
    EXPECT_EQ(host.tabs.size(), 1);
    EXPECT_EQ(countLoads(), 0);
}

TEST_P(DynamicListViewTest, ListRequest_NamesItsParametersAfterTheControls)
{
    Show();
    view->FromDatePicker->setDate(QDate(2026, 3, 1));
    view->ToDatePicker->setDate(QDate(2026, 3, 31));
    const brenlow::BackOfficeRequest request = view->ListRequest();
    EXPECT_EQ(request.OperationName, T::DynamicListOperation);
    ASSERT_EQ(request.Parameters.Size(), 3);
    // A missing parameter reads as "(none)", so it cannot be mistaken for the filter, which is
    // present but empty.
    const auto text = [&](const QString &name) {
        const brenlow::BackOfficeValue *value = request.Parameters.Find(name);
        return value ? std::get<QString>(*value) : u"(none)"_s;
    };
    EXPECT_EQ(text(u"FilterText"_s), QString());
    EXPECT_EQ(text(u"FromDatePicker"_s), u"2026-03-01 00:00:00"_s);
    // The end date covers its whole day: 31 March becomes 23:59:59 of that day, so records made
    // during it are still in range.
    EXPECT_EQ(text(u"ToDatePicker"_s), u"2026-03-31 23:59:59"_s);
    EXPECT_EQ(view->FilterText->objectName(), u"FilterText"_s);
}

TEST_P(DynamicListViewTest, NoRecords_SendsAnEmptyIdList_AndShowsTheHeaderRowOnly)
{
    Show();
    Load(u"matches no record"_s);
    EXPECT_EQ(view->Rows().RowCount(), 0);
    EXPECT_EQ(view->ResultList->model()->rowCount(), 1);
    EXPECT_EQ(DynamicListView::IdListText(view->Rows()), u"[]"_s);
    EXPECT_EQ(Background(-1, 0).value<QColor>(), QColor(70, 70, 70));
}

TEST_P(DynamicListViewTest, IdsHoldingQuotes_AreMatchedAsValues)
{
    const QStringList ids {
        u"O'Brien"_s, u"say \"hi\""_s, u"back\\slash"_s,
        u"50%_off"_s, u"a,b"_s,        u"x'); DELETE FROM bo_dynamic_flag; --"_s
    };
    // Look-alikes without a flag: a wildcard or a quote that matched too widely would tick them.
    for (const QString &id : { u"50x_off"_s, u"500%_off"_s, u"a"_s, u"b"_s }) {
        AddItem(id, u"QUOTES"_s, Today(u"12:00:00"_s), {});
    }
    for (const QString &id : ids) {
        AddItem(id, u"QUOTES"_s, Today(u"12:00:00"_s), { T::DynamicListConfirmedFlag });
    }
    Show();
    Load(u"QUOTES"_s);
    ASSERT_EQ(view->Rows().RowCount(), ids.size() + 4);
    for (const QString &id : { u"50x_off"_s, u"500%_off"_s, u"a"_s, u"b"_s }) {
        EXPECT_FALSE(IsTicked(RowOf(id))) << id.toStdString();
    }
    for (const QString &id : ids) {
        const int row = RowOf(id);
        ASSERT_GE(row, 0) << id.toStdString();
        EXPECT_EQ(view->Rows().Text(row, T::DynamicListFlagColumn), T::DynamicListConfirmedFlag)
            << id.toStdString();
        EXPECT_TRUE(IsTicked(row)) << id.toStdString();
    }
    // The identifier that reads as SQL changed nothing: the flags are all still there.
    Load(u"QUOTES"_s);
    EXPECT_EQ(view->Rows().Text(RowOf(ids.first()), T::DynamicListFlagColumn),
              T::DynamicListConfirmedFlag);
}

TEST_P(DynamicListViewTest, Flags_ComeFromTheSecondaryConnection)
{
    // A second back office as the secondary one, whose flags differ from the primary's.
    ASSERT_TRUE(QDir().mkpath(Folder().filePath(u"secondary"_s)));
    // Uses the same engine as the primary, in a folder of its own. The two statements that follow
    // make its flags differ, so the rows show which connection was read.
    TestBackOffice secondary(EngineOf(GetParam()), Folder().filePath(u"secondary"_s));
    secondary.RunSql(u"UPDATE bo_dynamic_flag SET flag_text = 'N' WHERE item_id = 'D-1001'"_s);
    secondary.RunSql(u"INSERT INTO bo_dynamic_flag (item_id, position, flag_text) "
                     "VALUES ('D-1002', 1, 'Y')"_s);
    // Has to come before Show(), because the first load already reads the flags.
    brenlow::BackOfficeConnections::Configure(BackOffice().Url(), secondary.Url());
    Show();
    EXPECT_EQ(view->Rows().Text(RowOf(u"D-1001"_s), T::DynamicListFlagColumn), u"N"_s);
    EXPECT_TRUE(IsTicked(RowOf(u"D-1002"_s)));
    // Goes back to the primary alone while `secondary` still exists, so no configured address
    // outlives its back office.
    brenlow::BackOfficeConnections::Configure(BackOffice().Url());
}

TEST_P(DynamicListViewTest, FailedLoad_Alerts_StopsTheIndicator_AndKeepsTheRows)
{
    Show();
    ASSERT_EQ(view->Rows().RowCount(), 6);
    // The list's run answers and the flags' run fails.
    BackOffice().AddOperation(T::DynamicListOperation,
                              u"SELECT 'D-1' AS id WHERE :?FilterText IS NOT NULL; "
                              "SELECT * FROM no_such_table WHERE :?id_list IS NOT NULL"_s);
    // The button is clicked directly instead of through Load(), because the thing to wait for is
    // the alert.
    QTest::mouseClick(view->LoadButton, Qt::LeftButton);
    QDialog *alert = WaitForAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_TRUE(DialogMessage(alert).contains(T::DynamicListOperation));
    // Checked while the alert is still open: the indicator has to stop before the alert is
    // dismissed, not after.
    EXPECT_FALSE(view->BusyIndicator->IsRunning());
    EXPECT_FALSE(view->BusyIndicator->isVisible());
    ASSERT_TRUE(ClickDialogButton(alert, T::AlertDismiss));
    // The first statement did answer with a record, D-1. Six rows here, and seven in the model
    // with the header, show that a half-finished load replaces nothing.
    EXPECT_EQ(view->Rows().RowCount(), 6);
    EXPECT_EQ(view->ResultList->model()->rowCount(), 7);
}

TEST_P(DynamicListViewTest, SecondTap_OverAnyCells_OpensTheTappedRowsEncodedAddress)
{
    AddItem(u"T-1"_s, u"TAPS"_s, Today(u"12:00:00"_s), {}, u"R"_s, u"@evil.example/x?y=1#z"_s);
    AddItem(u"T-2"_s, u"TAPS"_s, Today(u"12:00:00"_s), {}, u"R"_s, u"WO 2026/207 & parts"_s);
    Show();
    Load(u"TAPS"_s);
    ASSERT_EQ(view->Rows().RowCount(), 2);

    // A tap on the header counts for nothing; one tap on a record only arms.
    Tap(0);
    Tap(0);
    Tap(1 + RowOf(u"T-1"_s), 0);
    // An action starts within the tap that asks for it.
    EXPECT_FALSE(view->IsActing());
    EXPECT_TRUE(browser.Opened.isEmpty());
    // The second tap, on another record, acts on that one.
    Tap(1 + RowOf(u"T-2"_s), 3);
    ASSERT_TRUE(WaitUntil([this] { return !browser.Opened.isEmpty(); }));
    EXPECT_EQ(browser.Opened.first().host(), u"www.example.org"_s);
    EXPECT_EQ(browser.Opened.first().toString(QUrl::FullyEncoded),
              T::DynamicListAddressPrefix + u"WO%202026%2F207%20%26%20parts"_s);

    // The counter starts again: the next two taps open the other address, on the same host.
    ASSERT_TRUE(WaitUntil([this] { return !view->IsActing(); }));
    Tap(1 + RowOf(u"T-1"_s));
    Tap(1 + RowOf(u"T-1"_s));
    ASSERT_TRUE(WaitUntil([this] { return browser.Opened.size() == 2; }));
    const QUrl evil = browser.Opened.at(1);
    EXPECT_EQ(evil.host(), u"www.example.org"_s);
    EXPECT_EQ(evil.path(), QUrl(T::DynamicListAddressPrefix).path());
    EXPECT_EQ(evil.fragment(), QString());
    EXPECT_EQ(evil.query(QUrl::FullyDecoded), u"ref=@evil.example/x?y=1#z"_s);
}

// A double click as a person makes it (the first click, then the double-click event) is the
// second tap, and acts once.
TEST_P(DynamicListViewTest, DoubleClickOnARecord_ActsOnIt)
{
    AddItem(u"W-1"_s, u"TWICE"_s, Today(u"12:00:00"_s), {}, u"R"_s, u"twice"_s);
    Show();
    Load(u"TWICE"_s);
    ASSERT_EQ(view->Rows().RowCount(), 1);
    const QModelIndex index = view->ResultList->model()->index(1, 1);
    const QRect cell = view->ResultList->visualRect(index);
    QTest::mouseClick(view->ResultList->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(view->ResultList->viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_TRUE(WaitUntil([this] { return browser.Opened.size() == 1; }));
    ASSERT_TRUE(WaitUntil([this] { return !view->IsActing(); }));
    EXPECT_EQ(browser.Opened.size(), 1);
}

TEST_P(DynamicListViewTest, ReturnOnARecord_ActsOnIt_ReturnInTheEntryLoads)
{
    AddItem(u"K-1"_s, u"KEYS"_s, Today(u"12:00:00"_s), {}, u"R"_s, u"key"_s);
    Show();
    view->FilterText->setFocus();
    QTest::keyClicks(view->FilterText, u"KEYS"_s);
    QTest::keyClick(view->FilterText, Qt::Key_Return);
    ASSERT_TRUE(WaitUntil([this] { return view->Rows().RowCount() == 1 && IsIdle(); }));

    // On the header row Return does nothing; on the record it opens the record's address.
    view->ResultList->setFocus();
    view->ResultList->setCurrentIndex(view->ResultList->model()->index(0, 0));
    QTest::keyClick(view->ResultList, Qt::Key_Return);
    // An action starts within the key press that asks for it.
    EXPECT_FALSE(view->IsActing());
    EXPECT_TRUE(browser.Opened.isEmpty());
    view->ResultList->setCurrentIndex(view->ResultList->model()->index(1, 0));
    QTest::keyClick(view->ResultList, Qt::Key_Return);
    ASSERT_TRUE(WaitUntil([this] { return browser.Opened.size() == 1; }));
    EXPECT_EQ(browser.Opened.first().toString(), T::DynamicListAddressPrefix + u"key"_s);
}

TEST_P(DynamicListViewTest, FileBranch_WritesEachFileIntoTheLocalFolder_ThenAlertsOnce)
{
    Show();
    const int row = RowOf(u"D-1005"_s); // flag "file"
    ASSERT_GE(row, 0);
    BackOffice().RunSql(u"INSERT INTO bo_dynamic_file (item_id, position, file_contents) "
                        "VALUES ('D-1005', 2, 'second file')"_s);
    Tap(1 + row);
    Tap(1 + row);
    QDialog *alert = WaitForAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(DialogTitle(alert), T::DynamicListSavedTitle);

    // Taps while the action waits on its alert are ignored.
    EXPECT_TRUE(view->IsActing());
    Tap(1 + row);
    Tap(1 + row);
    // A second action would show a second alert once its request is answered. Load can only
    // delay that past this check, never make the check fail.
    EXPECT_TRUE(StaysFalse([] { return VisibleDialogs().size() > 1; }, 50));
    ASSERT_TRUE(ClickDialogButton(alert, T::AlertDismiss));
    ASSERT_TRUE(WaitUntil([this] { return !view->IsActing(); }));

    QFile first(QDir(Downloads()).filePath(u"Delivery note_DN2026733.txt"_s));
    ASSERT_TRUE(first.open(QIODevice::ReadOnly)) << first.fileName().toStdString();
    EXPECT_TRUE(first.readAll().startsWith("Delivery note DN/2026/733"));
    QFile second(QDir(Downloads()).filePath(u"Delivery note_DN2026733 (2).txt"_s));
    ASSERT_TRUE(second.open(QIODevice::ReadOnly));
    EXPECT_EQ(second.readAll(), "second file");
    EXPECT_TRUE(browser.Opened.isEmpty());
}

TEST_P(DynamicListViewTest, FileThatCannotBeWritten_IsNamed_AndNothingIsHalfWritten)
{
    Show();
    // This flag is in capitals and the one of D-1005 is in small letters, yet both lead to saving
    // files: the comparison ignores case.
    const int row = RowOf(u"D-1004"_s); // flag "FILE"
    ASSERT_GE(row, 0);
    // A folder where the file would go.
    const QString target = QDir(Downloads()).filePath(u"Customs papers_CU2026019.txt"_s);
    // A folder cannot be opened for writing as a file, so the save has to fail. The call also
    // creates the local folder around it.
    ASSERT_TRUE(QDir().mkpath(target));
    Tap(1 + row);
    Tap(1 + row);
    QDialog *alert = WaitForAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(DialogTitle(alert), T::DynamicListNotSavedTitle);
    EXPECT_TRUE(DialogMessage(alert).contains(target)) << DialogMessage(alert).toStdString();
    ASSERT_TRUE(ClickDialogButton(alert, T::AlertDismiss));
    // Hidden files are listed too, so a leftover temporary file would be noticed. The blocking
    // folder is not counted, because only files are asked for.
    EXPECT_EQ(QDir(Downloads()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

TEST_P(DynamicListViewTest, FilesGoToTheFolderTheDeploymentNames)
{
    UseDeployment(Folder().path(), "[Desktop]\nLocalFolder = ~/Saved files\n");
    Show();
    const int row = RowOf(u"D-1004"_s); // flag "FILE"
    ASSERT_GE(row, 0);
    Tap(1 + row);
    Tap(1 + row);
    QDialog *alert = WaitForAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(DialogTitle(alert), T::DynamicListSavedTitle) << DialogMessage(alert).toStdString();
    ASSERT_TRUE(ClickDialogButton(alert, T::AlertDismiss));
    ASSERT_TRUE(WaitUntil([this] { return !view->IsActing(); }));
    EXPECT_FALSE(QDir(QDir(home).filePath(u"Saved files"_s)).isEmpty());
    EXPECT_FALSE(QDir(Downloads()).exists());
}

BACKOFFICE_ENGINE_TEST_SUITE(DynamicListViewTest);

// The flag joined by identifier, and the colour and box it gives a record.
struct FlagCase
{
    // Becomes part of the test's name, where only letters, digits and underscores are allowed.
    const char *name;
    QStringList flags; // the record's flags, first first
    QString closed; // its date before the flag column
    QColor colour;
    bool ticked;
    QString shownFlag;
};

// The cases fix an order of rules. A first flag of Y gives green and a tick whatever the date.
// Otherwise a date in 1900, or text that is not a date, gives white, and a real closing date gives
// red. Flags N then Y with a date of today therefore give red, because only the first flag counts.
std::vector<FlagCase> FlagCases()
{
    const QString closed = Today(u"15:00:00"_s);
    const QString open = u"1900-01-01 00:00:00"_s;
    return {
        { "match", { u"Y"_s, u"N"_s }, closed, LightGreen, true, u"Y"_s },
        { "first_match_wins", { u"N"_s, u"Y"_s }, closed, Qt::red, false, u"N"_s },
        { "none", {}, closed, Qt::red, false, QString() },
        { "open_1900", {}, open, Qt::white, false, QString() },
        { "confirmed_and_open", { u"Y"_s }, open, LightGreen, true, u"Y"_s },
        { "file_flag", { u"File"_s }, closed, Qt::red, false, u"File"_s },
        { "no_date", {}, u"not a date"_s, Qt::white, false, QString() },
    };
}

class DynamicListFlagTest : public DynamicListFixture<std::tuple<std::string, FlagCase>>
{
};

TEST_P(DynamicListFlagTest, FlagJoinedByIdentifier_GivesColourAndBox)
{
    const FlagCase &flagCase = std::get<1>(GetParam());
    AddItem(u"F-1"_s, u"FLAGS"_s, flagCase.closed, flagCase.flags);
    // Has the same subject, so it is loaded together with F-1. A flag joined to the wrong record
    // would tick its box.
    AddItem(u"F-2"_s, u"FLAGS"_s, Today(u"15:00:00"_s)); // a neighbour without flags
    Show();
    Load(u"FLAGS"_s);
    const int row = RowOf(u"F-1"_s);
    ASSERT_GE(row, 0);
    EXPECT_EQ(view->Rows().Text(row, T::DynamicListFlagColumn), flagCase.shownFlag);
    EXPECT_EQ(IsTicked(row), flagCase.ticked);
    for (int column = 0; column < view->Rows().ColumnCount(); ++column) {
        EXPECT_EQ(Background(row, column).value<QColor>(), flagCase.colour) << column;
    }
    EXPECT_FALSE(IsTicked(RowOf(u"F-2"_s)));
    // A ticked box cannot be unticked by a tap.
    if (flagCase.ticked) {
        // The click goes 8 pixels in from the cell's corner, where the box is drawn, because a
        // click at the centre could miss it. A single tap only arms the list, so no action starts.
        const QModelIndex box =
            view->ResultList->model()->index(row + 1, view->Rows().ColumnCount() - 1);
        QTest::mouseClick(view->ResultList->viewport(), Qt::LeftButton, {},
                          view->ResultList->visualRect(box).topLeft() + QPoint(8, 8));
        EXPECT_TRUE(IsTicked(row));
    }
}

// Every case runs on both engines: two engines times seven cases make 14 tests, with names such as
// sqlite_match.
INSTANTIATE_TEST_SUITE_P(
    Cases, DynamicListFlagTest,
    ::testing::Combine(::testing::Values(std::string("sqlite"), std::string("postgresql")),
                       ::testing::ValuesIn(FlagCases())),
    [](const ::testing::TestParamInfo<std::tuple<std::string, FlagCase>> &info) {
        return std::get<0>(info.param) + "_" + std::get<1>(info.param).name;
    });

// The join and the sort on plain tables: newest first, then by identifier, rows alike in the
// order they came; each record's first flag; identifiers and dates that are no texts.
struct JoinCase
{
    const char *name;
    QList<QVariant> records; // identifier, subject, created: three cells a row
    QList<QVariant> flags; // identifier, flag: two cells a row
    QStringList shown; // "identifier subject flag" a row, in the order shown
};

std::vector<JoinCase> JoinCases()
{
    return {
        { "newest_first_then_by_identifier",
          { u"B"_s, u"1"_s, u"2026-03-02 10:00:00"_s, u"C"_s, u"2"_s, u"2026-03-09 08:00:00"_s,
            u"A"_s, u"3"_s, u"2026-03-02 10:00:00"_s, u"a"_s, u"4"_s, u"2026-03-02 10:00:00"_s },
          {},
          { u"C 2 "_s, u"A 3 "_s, u"B 1 "_s, u"a 4 "_s } },
        { "same_record_twice_keeps_its_order",
          { u"D"_s, u"second"_s, u"2026-03-02 10:00:00"_s, u"D"_s, u"first"_s,
            u"2026-03-02 10:00:00"_s, u"D"_s, u"third"_s, u"2026-03-02 10:00:00"_s },
          { u"D"_s, u"Y"_s },
          { u"D second Y"_s, u"D first Y"_s, u"D third Y"_s } },
        { "first_flag_wins_and_strays_are_left",
          { u"E"_s, u"1"_s, u"2026-03-02 10:00:00"_s, u"F"_s, u"2"_s, u"2026-03-02 11:00:00"_s },
          { u"E"_s, u"N"_s, u"E"_s, u"Y"_s, u"Z"_s, u"Y"_s, u"F"_s, 7 },
          { u"F 2 7"_s, u"E 1 N"_s } },
        { "dates_in_another_format_as_texts",
          { u"G"_s, u"1"_s, u"2026-3-9"_s, u"H"_s, u"2"_s, u"2026-03-10 00:00:00"_s, u"I"_s, u"3"_s,
            u"2026-3-9"_s },
          {},
          { u"G 1 "_s, u"I 3 "_s, u"H 2 "_s } },
        { "numbers_as_identifiers",
          { 12, u"1"_s, u"2026-03-02 10:00:00"_s, 3, u"2"_s, u"2026-03-02 10:00:00"_s },
          { u"3"_s, u"Y"_s, 12, u"N"_s },
          { u"12 1 N"_s, u"3 2 Y"_s } },
    };
}

class DynamicListJoinTest : public ::testing::TestWithParam<JoinCase>
{
};

TEST_P(DynamicListJoinTest, SortsNewestFirst_AndJoinsTheFirstFlag)
{
    const JoinCase &join = GetParam();
    const auto records = brenlow::ResultTable::FromCells(
        { T::DynamicListIdColumn, T::DynamicListSubjectColumn, T::DynamicListCreatedColumn },
        join.records);
    const auto flags = brenlow::ResultTable::FromCells(
        { T::DynamicListFlagIdColumn, T::DynamicListFlagValueColumn }, join.flags);
    const brenlow::ResultTable shown = DynamicListView::JoinAndSort(records, flags);
    ASSERT_EQ(shown.ColumnNames().last(), T::DynamicListFlagColumn);
    QStringList rows;
    for (int row = 0; row < shown.RowCount(); ++row) {
        rows.append(shown.Text(row, 0) + u' ' + shown.Text(row, 1) + u' ' + shown.Text(row, 3));
    }
    EXPECT_EQ(rows, join.shown);
}

INSTANTIATE_TEST_SUITE_P(Cases, DynamicListJoinTest, ::testing::ValuesIn(JoinCases()),
                         [](const ::testing::TestParamInfo<JoinCase> &info) {
                             return std::string(info.param.name);
                         });

// The identifiers go to the back office as a JSON array that a reader not ours gives back as
// they were: quotes, backslashes, control characters and text beyond ASCII included.
TEST(DynamicListIdListTest, ReadsBackAsTheIdentifiers)
{
    const QStringList ids { u"plain"_s,          u"say \"hi\""_s,   u"back\\slash\\"_s,
                            u"tab\tnew\nline"_s, QString(QChar(1)), u"é€😀\u2028"_s,
                            QString(),           u"]\","_s };
    QList<QVariant> cells;
    for (const QString &id : ids) {
        cells << id << u"subject"_s;
    }
    cells << 42 << u"a number"_s;
    const auto records = brenlow::ResultTable::FromCells(
        { T::DynamicListIdColumn, T::DynamicListSubjectColumn }, std::move(cells));
    QJsonParseError error;
    const QJsonDocument read =
        QJsonDocument::fromJson(DynamicListView::IdListText(records).toUtf8(), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    QStringList back;
    for (const QJsonValue &value : read.array()) {
        ASSERT_TRUE(value.isString());
        back.append(value.toString());
    }
    EXPECT_EQ(back, ids + QStringList { u"42"_s });

    // A lone half of a surrogate pair cannot travel as it is; it goes as the conversion to
    // UTF-8 carries it, and the text stays valid JSON.
    const QString lone = u"a"_s + QChar(0xD800) + u"b"_s;
    const auto broken = brenlow::ResultTable::FromText({ T::DynamicListIdColumn }, { { lone } });
    const QJsonDocument readBroken =
        QJsonDocument::fromJson(DynamicListView::IdListText(broken).toUtf8(), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError);
    EXPECT_EQ(readBroken.array().at(0).toString(), QString::fromUtf8(lone.toUtf8()));
}

// File names made from back-office values stay inside the folder.
struct NameCase
{
    const char *name;
    QString subject;
    QString reference;
    QString expected; // the file name; empty when none can be made
};

class SavedFileNameTest : public ::testing::TestWithParam<NameCase>
{
};

TEST_P(SavedFileNameTest, StaysInsideTheFolder)
{
    const NameCase &nameCase = GetParam();
    DynamicListView view;
    // The columns stand in the order the list uses, identifier first and flag last. The values are
    // handed over directly, so no back office is needed.
    const brenlow::ResultTable rows = brenlow::ResultTable::FromText(
        { T::DynamicListIdColumn, T::DynamicListSubjectColumn, T::DynamicListReferenceColumn,
          u"Closed"_s, T::DynamicListFlagColumn },
        { { u"1"_s, nameCase.subject, nameCase.reference, u"1900-01-01 00:00:00"_s, u"file"_s } });
    view.ShowRows(rows);
    QTemporaryDir folder;
    // Only works out the path and writes nothing. The temporary folder just gives it a real parent
    // to be compared against.
    const QString path = view.SavedFilePath(0, folder.path());
    if (nameCase.expected.isEmpty()) {
        EXPECT_EQ(path, QString());
    } else {
        EXPECT_EQ(path, QDir(folder.path()).filePath(nameCase.expected));
    }
}

// Slashes, backslashes, colons and dots are dropped from both parts before they are joined and
// ".txt" is added. "../../etc" with "passwd" becomes "etc_passwd.txt", and "a..b" with "c."
// becomes "ab_c.txt". With "...." and "/." nothing remains of either part, so the path is empty
// rather than "_.txt".
INSTANTIATE_TEST_SUITE_P(
    Cases, SavedFileNameTest,
    ::testing::Values(NameCase { "plain", u"Delivery note"_s, u"DN/2026:7\\33"_s,
                                 u"Delivery note_DN2026733.txt"_s },
                      NameCase { "parent_steps", u"../../etc"_s, u"passwd"_s, u"etc_passwd.txt"_s },
                      NameCase { "separators_in_subject", u"/tmp/x\\y"_s, u"r"_s,
                                 u"tmpxy_r.txt"_s },
                      NameCase { "dots", u"a..b"_s, u"c."_s, u"ab_c.txt"_s },
                      NameCase { "nothing_left", u"...."_s, u"/."_s, QString() }),
    [](const ::testing::TestParamInfo<NameCase> &info) { return std::string(info.param.name); });

} // namespace

#include "dynamic_list_view_test.moc"
