/*
 * Tests checking out records by a typed key, and the home page's information line that opens an
 * external address. The checkout tests share a fixture that opens an entry form page with a
 * checkout form attached, chooses a form, starts a checkout and reads the lock table to see who
 * holds a record. Some tests follow one sequence of steps, while a table of cases runs one key
 * each and compares the alert, the reserved record and the text left in the entry. The external
 * target tests replace the home folder, the https handler and the folder browser before they tap
 * the line, then follow the notice and the program start in order. The form list has to be loaded
 * before a form can be chosen.
 */
#include "brenlow/back_office_request.h"
#include "home/home_page.h"
#include "home/home_texts.h"
#include "home/screen_names.h"
#include "home/screen_registry.h"
#include "lookups/checkout_form_page.h"
#include "lookups/entry_form_page.h"
#include "lookups/lookups_screens.h"
#include "lookups/lookups_texts.h"
#include "platform/application.h"
#include "platform/entry.h"
#include "platform/picker.h"
#include "platform/window.h"
#include "record_form/catalog_items.h"
#include "record_form/record_form_texts.h"
#include "session/session_texts.h"
#include "session/user_context.h"
#include "support/files.h"
#include "support/platform_dialogs.h"
#include "support/platform_tasks.h"
#include "support/session_fixture.h"
#include "support/wait.h"
#include "widgets/shared_formats.h"

#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

namespace L = LookupsTexts;
namespace R = RecordFormTexts;
namespace S = SessionTexts;
using namespace testing_support;

// A template because the two suites take different parameters: an engine name alone, or an engine
// name together with a case. The base depends on Param, so its members are reached through
// `this->` or the class name; a bare name would not be looked up there.
template<typename Param> class CheckoutFixture : public SessionTest<Param>
{
protected:
    void SetUp() override
    {
        SessionTest<Param>::SetUp();
        if (this->IsSkipped()) {
            return;
        }
        SignIn(QStringLiteral("demo"), QStringLiteral("Demo.2026"));
        page = new EntryFormPage;
        form = CheckoutForm::Attach(page);
        window = this->application->OpenWindow(page);
        window->Resize(1000, 400);
        // The pickers are filled after the page opens. Without this wait ChooseForm could search a
        // list that doesn't hold the forms yet.
        ASSERT_TRUE(WaitUntil([&] { return !page->IsLoadingFormList(); }));
    }

    void TearDown() override
    {
        // A test that stops at a failed ASSERT can leave its alert open, so dialogs are closed
        // before the session underneath is taken down.
        CloseStrayDialogs();
        SessionTest<Param>::TearDown();
    }

    // Chooses the form of `code` in the first picker.
    void ChooseForm(const QString &code)
    {
        // The placeholder is part of the list, at index 0, so a position found here can go to the
        // picker unchanged: form A at items[1] is selected with index 1.
        const QList<OptionItem> items = form->EntryFormPicker->ItemsAs<OptionItem>();
        for (int index = 0; index < items.size(); ++index) {
            if (items[index].Code == code) {
                form->EntryFormPicker->SetSelectedIndex(index);
                return;
            }
        }
        // Marks the test as failed but doesn't end it; the caller goes on with the selection it
        // had.
        ADD_FAILURE() << "no form " << code.toStdString();
    }

    // Types `key` and runs what leaving the key entry runs; answers no alert.
    Started<void> Checkout(const QString &key)
    {
        // Setting the text moves no focus, so the checkout is started by hand. The caller gets the
        // running task back and, where an alert is expected, answers it before waiting for the
        // task to be done.
        form->EntryFormKeyEntry->setText(key);
        return Start(form->CheckoutRecordAsync());
    }

    // For checkouts that must succeed without a word: false when the run doesn't end in time, and
    // also when it ends with a dialog showing.
    bool CheckoutQuietly(const QString &key)
    {
        auto run = Checkout(key);
        return WaitUntil([&] { return run.Done(); }) && VisibleDialogs().isEmpty();
    }

    // Runs `sql` as a back office operation and returns its rows. Every call registers its text
    // under the same name and the latest text is the one that runs, so LockHolder(601) followed by
    // LockHolder(1) reads two different records.
    brenlow::ResultTable Query(const QString &sql)
    {
        this->BackOffice().AddOperation(QStringLiteral("test_inspect"), sql);
        brenlow::BackOfficeRequest request;
        request.OperationName = QStringLiteral("test_inspect");
        return request.Execute();
    }

    QString LockHolder(int recordId)
    {
        const brenlow::ResultTable lock =
            Query(QStringLiteral("SELECT user_code FROM bo_record_lock WHERE record_id = %1")
                      .arg(recordId));
        // No row means nobody holds the record, and that comes back as an empty text.
        return lock.IsEmpty() ? QString() : lock.Text(0, 0);
    }

    // The window shows the page, and the form is attached to it; the fixture deletes neither. The
    // window is held by a guarded pointer, which turns null once the window is destroyed.
    EntryFormPage *page = nullptr;
    CheckoutForm *form = nullptr;
    QPointer<platform::Window> window;
};

class CheckoutFormTest : public CheckoutFixture<std::string>
{
};

TEST_P(CheckoutFormTest, KeyEntryIsEnabledOnlyAboveThePlaceholder_BothPickersHoldTheForms)
{
    const QList<OptionItem> first = form->EntryFormPicker->ItemsAs<OptionItem>();
    const QList<OptionItem> second = form->EntryFormSecondPicker->ItemsAs<OptionItem>();
    // Stops here if the list is too short, because the next lines read the items at 0 and 1.
    ASSERT_GE(first.size(), 2);
    EXPECT_EQ(first[0].Text, QStringLiteral("Choose a form"));
    EXPECT_EQ(first[1].Code, QStringLiteral("A"));
    EXPECT_EQ(second.size(), first.size());
    EXPECT_FALSE(form->EntryFormKeyEntry->isEnabled());

    // The page says what goes where: the placeholder item shows, the key row is named.
    EXPECT_EQ(form->EntryFormPicker->currentText(), QStringLiteral("Choose a form"));
    auto *hint = page->findChild<QLabel *>(L::CheckoutHintName);
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->text(), L::CheckoutHint);
    EXPECT_EQ(form->EntryFormKeyEntry->placeholderText(), L::CheckoutKeyPlaceholder);

    // Choosing the placeholder that is already shown must not enable the entry, and going back to
    // it from a form must disable the entry again.
    form->EntryFormPicker->SetSelectedIndex(0);
    EXPECT_FALSE(form->EntryFormKeyEntry->isEnabled());
    ChooseForm(QStringLiteral("A"));
    EXPECT_TRUE(form->EntryFormKeyEntry->isEnabled());
    form->EntryFormPicker->SetSelectedIndex(0);
    EXPECT_FALSE(form->EntryFormKeyEntry->isEnabled());
}

TEST_P(CheckoutFormTest, LeavingTheKeyEntry_ReservesTheRecord)
{
    ChooseForm(QStringLiteral("A"));
    form->EntryFormKeyEntry->setFocus();
    // Focus arrives through the event loop. Typing and leaving mean something only once the entry
    // really has it.
    ASSERT_TRUE(WaitUntil([&] { return form->EntryFormKeyEntry->hasFocus(); }));
    QTest::keyClicks(form->EntryFormKeyEntry, QStringLiteral("400101"));
    // Moving on to another entry is what starts the checkout here; this test never calls it
    // directly.
    form->EntryFormEntryD->setFocus();
    // Key and record number differ: the typed 400101 finds record 601, and the form keeps both,
    // the key in TypedKey and the record in ReservedRecord.
    ASSERT_TRUE(WaitUntil([&] { return form->ReservedRecord == QStringLiteral("601"); }));
    EXPECT_EQ(form->TypedKey, QStringLiteral("400101"));
    EXPECT_EQ(LockHolder(601), QStringLiteral("U0001"));
}

TEST_P(CheckoutFormTest, EmptyKey_ReleasesTheReservation_AndEmptiesTheEntries)
{
    ChooseForm(QStringLiteral("A"));
    ASSERT_TRUE(CheckoutQuietly(QStringLiteral("400101")));
    ASSERT_EQ(form->ReservedRecord, QStringLiteral("601"));
    form->EntryFormEntryB->setText(QStringLiteral("b"));
    form->EntryFormEntryC->setText(QStringLiteral("c"));
    form->EntryFormEntryD->setText(QStringLiteral("d"));

    // An empty key takes the same path as any other key, but gives the reserved record back, so
    // its row leaves the lock table.
    ASSERT_TRUE(CheckoutQuietly(QString()));
    EXPECT_EQ(LockHolder(601), QString());
    EXPECT_TRUE(form->ReservedRecord.isEmpty());
    EXPECT_TRUE(form->TypedKey.isEmpty());
    EXPECT_TRUE(form->EntryFormEntryB->text().isEmpty());
    EXPECT_TRUE(form->EntryFormEntryC->text().isEmpty());
    EXPECT_TRUE(form->EntryFormEntryD->text().isEmpty());
    // Another user's lock is never given back by this user's empty key.
    EXPECT_EQ(LockHolder(602), QStringLiteral("U0002"));
}

TEST_P(CheckoutFormTest, ASecondKey_ReplacesTheReservedRecord_WithoutReleasingTheFirst)
{
    ChooseForm(QStringLiteral("A"));
    ASSERT_TRUE(CheckoutQuietly(QStringLiteral("400101")));
    ASSERT_TRUE(CheckoutQuietly(QStringLiteral("100101")));
    // The form remembers one record at a time. After the second key it holds record 1, while the
    // lock table still has rows of this user for both 601 and 1.
    EXPECT_EQ(form->ReservedRecord, QStringLiteral("1"));
    EXPECT_EQ(LockHolder(601), QStringLiteral("U0001"));
    EXPECT_EQ(LockHolder(1), QStringLiteral("U0001"));
}

TEST_P(CheckoutFormTest, ClearButton_EmptiesTheFormWithoutARelease_AndFocusRestsOnTheLastEntry)
{
    ChooseForm(QStringLiteral("A"));
    ASSERT_TRUE(CheckoutQuietly(QStringLiteral("400101")));
    form->EntryFormEntryB->setText(QStringLiteral("b"));
    form->EntryFormEntryD->setText(QStringLiteral("d"));
    // The button's own submit runs first (and refuses these inputs); the clear follows it.
    form->EntryFormClearButton->setEnabled(true);
    QTest::mouseClick(form->EntryFormClearButton, Qt::LeftButton);
    // The alert is waited for but not demanded; if none shows, the test goes on to the clear
    // itself.
    if (QDialog *refusal = WaitForAlert(2000)) {
        ClickDialogButton(refusal, DialogButtons(refusal).value(0));
    }
    ASSERT_TRUE(WaitUntil([&] { return form->EntryFormKeyEntry->text().isEmpty(); }));
    // The offscreen platform gives the window no activation back after an alert.
    window->activateWindow();
    // A widget reports focus only while its window is active, so the focus check at the end
    // depends on this.
    ASSERT_TRUE(WaitUntil([&] { return window->isActiveWindow(); }));
    // Called once more now that the window is active, so that the focus it sets can be observed.
    form->ClearForm();
    EXPECT_TRUE(form->ReservedRecord.isEmpty());
    EXPECT_TRUE(form->TypedKey.isEmpty());
    EXPECT_TRUE(form->EntryFormEntryB->text().isEmpty());
    EXPECT_TRUE(form->EntryFormEntryD->text().isEmpty());
    EXPECT_TRUE(WaitUntil([&] { return form->EntryFormEntryD->hasFocus(); }));
    // Clearing makes the form forget the record but leaves the lock in the table, unlike an empty
    // key, which removes it.
    EXPECT_EQ(LockHolder(601), QStringLiteral("U0001"));
}

TEST_P(CheckoutFormTest, FailingSearch_IsToldAndKeepsTheState)
{
    ChooseForm(QStringLiteral("A"));
    ASSERT_TRUE(CheckoutQuietly(QStringLiteral("400101")));
    // Replaces the search by one on a table that doesn't exist. This comes after the first
    // checkout, which needs the working search to reserve 601.
    BackOffice().AddOperation(R::RecordSearchOperation, QStringLiteral("SELECT * FROM nowhere"));
    auto run = Checkout(QStringLiteral("400102"));
    QDialog *alert = WaitForAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(DialogTitle(alert), L::CheckoutFailedTitle);
    ASSERT_TRUE(ClickDialogButton(alert, S::AlertCloseText));
    ASSERT_TRUE(WaitUntil([&] { return run.Done(); }));
    // The failed search for 400102 leaves the earlier reservation in place.
    EXPECT_EQ(form->ReservedRecord, QStringLiteral("601"));
}

TEST_P(CheckoutFormTest, TheScreenRegistryOpensTheCheckoutFormOnAnEntryForm)
{
    // The screens have to be registered before the registry can find one.
    RegisterLookupsScreens();
    const home::Screen *screen = home::ScreenRegistry::Instance().Find(ScreenNames::CheckoutForm);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->placement, home::ScreenPlacement::Pushed);
    // The factory's widget is given no parent here, so the test owns it and deletes it together
    // with the form found below it.
    std::unique_ptr<QWidget> widget(screen->factory({}));
    ASSERT_NE(qobject_cast<EntryFormPage *>(widget.get()), nullptr);
    EXPECT_NE(widget->findChild<CheckoutForm *>(), nullptr);
}

BACKOFFICE_ENGINE_TEST_SUITE(CheckoutFormTest);

// What typing a key and leaving the entry ends in.
struct CheckoutCase
{
    // Becomes part of the test's name, so it may hold only letters, digits and underscores.
    std::string Name;
    QString Key;
    // Run before the key is sent, when not empty.
    QString Setup;
    // The alert's title and a text its message holds; no alert when the title is empty.
    QString AlertTitle;
    // Looked for within the message, not compared with the whole of it: the unknown key case gives
    // just the key 999999.
    QString AlertText;
    // Empty when the checkout was refused or found nothing.
    QString ReservedAfter;
    // What the entry shows at the end. A record held by someone else empties it, while an unknown
    // key stays, so that it can be corrected.
    QString KeyAfter;
};

class CheckoutCaseTest : public CheckoutFixture<std::tuple<std::string, CheckoutCase>>
{
};

TEST_P(CheckoutCaseTest, KeyEndsAsTheCaseSays)
{
    const CheckoutCase &c = std::get<1>(GetParam());
    if (!c.Setup.isEmpty()) {
        // An INSERT yields no rows, so a SELECT is added to let the operation end in a result.
        Query(c.Setup + QStringLiteral("; SELECT 1"));
    }
    ChooseForm(QStringLiteral("A"));
    auto run = Checkout(c.Key);
    if (!c.AlertTitle.isEmpty()) {
        QDialog *alert = WaitForAlert();
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(DialogTitle(alert), c.AlertTitle);
        EXPECT_TRUE(DialogMessage(alert).contains(c.AlertText))
            << DialogMessage(alert).toStdString();
        ASSERT_TRUE(ClickDialogButton(alert, S::AlertCloseText));
    }
    // Comes after the alert is answered, since the checkout may still be waiting on it.
    ASSERT_TRUE(WaitUntil([&] { return run.Done(); }));
    // Catches a second alert after the expected one, or any alert in a case that names none.
    EXPECT_TRUE(VisibleDialogs().isEmpty());
    EXPECT_EQ(form->ReservedRecord, c.ReservedAfter);
    EXPECT_EQ(form->EntryFormKeyEntry->text(), c.KeyAfter);
}

// The "own" case puts a lock of U0001, the signed-in user, in the table beforehand and still
// expects 601 to be reserved: a user's own earlier lock doesn't stop them. The other cases prepare
// nothing and rely on the locks in the demo data.
INSTANTIATE_TEST_SUITE_P(
    Cases, CheckoutCaseTest,
    ::testing::Combine(
        ::testing::Values(std::string("sqlite"), std::string("postgresql")),
        ::testing::Values(CheckoutCase { "free",
                                         QStringLiteral("400101"),
                                         {},
                                         {},
                                         {},
                                         QStringLiteral("601"),
                                         QStringLiteral("400101") },
                          CheckoutCase {
                              "own",
                              QStringLiteral("400101"),
                              QStringLiteral("INSERT INTO bo_record_lock (record_id, user_code, "
                                             "device_address, locked_at) VALUES (601, 'U0001', "
                                             "'10.9.9.9', CURRENT_TIMESTAMP)"),
                              {},
                              {},
                              QStringLiteral("601"),
                              QStringLiteral("400101") },
                          CheckoutCase { "held_by_a_colleague",
                                         QStringLiteral("400102"),
                                         {},
                                         R::ConfirmTitle,
                                         R::HeldByText + QStringLiteral("Chris Clerk"),
                                         {},
                                         {} },
                          CheckoutCase { "held_by_a_code_without_user",
                                         QStringLiteral("400103"),
                                         {},
                                         R::ConfirmTitle,
                                         L::RecordInUseMessage,
                                         {},
                                         {} },
                          CheckoutCase { "unknown_key",
                                         QStringLiteral("999999"),
                                         {},
                                         L::KeyNotFoundTitle,
                                         QStringLiteral("999999"),
                                         {},
                                         QStringLiteral("999999") })),
    [](const ::testing::TestParamInfo<std::tuple<std::string, CheckoutCase>> &info) {
        // Two engines times five cases make ten tests, named for example sqlite_free or
        // postgresql_unknown_key.
        return std::get<0>(info.param) + "_" + std::get<1>(info.param).Name;
    });

// Stands in for the browser: keeps the addresses it is asked to open.
class UrlReceiver : public QObject
{
    Q_OBJECT

public:
    // In the order of the requests, repeats included, so the size tells how often an address was
    // opened.
    QList<QUrl> Opened;

public Q_SLOTS:
    // Qt calls this by its name, "Open", through the meta-object. It has to remain a slot taking
    // one QUrl, and a rename must be carried over to the setUrlHandler call.
    void Open(const QUrl &url) { Opened.append(url); }
};

// The home page's information line, with a recorded browser and folder browser.
class ExternalTargetTest : public SessionTest<>
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        formerHome = qgetenv("HOME");
        // A folder inside the test's own one, so that what the home page creates under HOME stays
        // out of the real home folder.
        home = Folder().filePath(QStringLiteral("home"));
        QDir().mkpath(home);
        qputenv("HOME", home.toUtf8());
        // Applies to the whole process: until it is unset, https addresses opened through
        // QDesktopServices go to the receiver and no browser starts.
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &receiver, "Open");
        SignIn(QStringLiteral("demo"), QStringLiteral("Demo.2026"));
    }

    void TearDown() override
    {
        // The handler refers to the receiver, a member of this fixture, and so has to be removed
        // before the fixture is destroyed.
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        qputenv("HOME", formerHome);
        CloseStrayDialogs();
        SessionTest::TearDown();
    }

    // Writes the address into a deployment and puts it to use. An empty `address` leaves the
    // setting present but without a value. Both tests do this before they build the home page.
    void UseTarget(const QString &address)
    {
        UseDeployment(
            Folder().path(),
            QStringLiteral("[Desktop]\nExternalTargetAddress = %1\n").arg(address).toUtf8());
    }

    // A folder browser that writes its arguments, one a line, to `record`.
    void UseRecordingBrowser()
    {
        const QString script = Folder().filePath(QStringLiteral("browse.sh"));
        // The arguments go to a temporary file first, which is then renamed to `record`. The
        // record therefore appears complete, and a test may read it as soon as it exists.
        WriteFile(script,
                  "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.tmp\" && mv "
                  "\"$0.tmp\" '"
                      + record.toUtf8() + "'\n");
        // The script is started as a program, which needs the execute permission.
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        UseConfig([&](SessionConfig &c) { c.FolderBrowserProgram = script; });
    }

    HomePage *ShowHome()
    {
        auto *page = new HomePage;
        application->SetMainPage(page);
        application->MainWindow()->resize(1280, 800);
        return page;
    }

    // A missing file and an empty one both give an empty text, so the test waits for the file to
    // exist before it reads.
    QString Recorded() const
    {
        QFile file(record);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    UrlReceiver receiver;
    QByteArray formerHome;
    QString home;
    // Set while the fixture is being constructed, before SetUp runs. Folder() can be used here
    // because the base class is constructed before the members.
    QString record = Folder().filePath(QStringLiteral("arguments.txt"));
};

TEST_P(ExternalTargetTest, Tap_OpensTheAddress_SaysSo_ThenBrowsesTheMadeFolderAsOneArgument)
{
    const QString address =
        QStringLiteral("https://www.example.org/backdesk/organisation/notices/current.html");
    UseTarget(address);
    UseRecordingBrowser();
    HomePage *page = ShowHome();
    QTest::mouseClick(page->InfoLabel, Qt::LeftButton);

    QDialog *alert = WaitForAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(DialogTitle(alert), S::NoticeAlertTitle);
    EXPECT_EQ(DialogMessage(alert), HomeTexts::ExternalTargetMessage);
    // Has to stop the test on failure, because the next line reads the first entry.
    ASSERT_EQ(receiver.Opened.size(), 1);
    EXPECT_EQ(receiver.Opened[0], QUrl(address));
    // The address is opened before the notice is answered, but the folder browser must wait until
    // the notice is closed.
    EXPECT_FALSE(QFile::exists(record)) << "the program started before the notice was read";
    ASSERT_TRUE(ClickDialogButton(alert, S::AlertCloseText));

    ASSERT_TRUE(WaitUntil([&] { return QFile::exists(record); }, 10000));
    // The folder that the dynamic list saves files into, not one of its own.
    const QString folder = QDir(home).filePath(SharedFormats::LocalFolderName);
    // One line stands for one argument, so this also fails if the path is split or anything else
    // is passed along.
    EXPECT_EQ(Recorded(), folder + u'\n');
    // The home folder was created empty for this test, so the tap itself must have made the
    // folder.
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

TEST_P(ExternalTargetTest, NoAddressAndAFailingProgram_AreBothTold)
{
    UseTarget(QString());
    // No program exists at this path, so starting it fails, and the path is later looked for in
    // the alert.
    UseConfig(
        [](SessionConfig &c) { c.FolderBrowserProgram = QStringLiteral("/nonexistent/browse"); });
    HomePage *page = ShowHome();
    QTest::mouseClick(page->InfoLabel, Qt::LeftButton);

    QDialog *notice = WaitForAlert();
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(DialogMessage(notice).contains(HomeTexts::NoExternalTargetMessage));
    // Without an address nothing may reach the browser, not even an empty one.
    EXPECT_TRUE(receiver.Opened.isEmpty());
    ASSERT_TRUE(ClickDialogButton(notice, S::AlertCloseText));

    // The first notice may still be visible right after its button is clicked. Polling for an
    // alert that names the program, rather than taking whichever is showing, makes sure that the
    // second one is meant. It also shows that a missing address doesn't keep the folder browser
    // from being tried.
    ASSERT_TRUE(WaitUntil([&] {
        QDialog *failure = VisibleAlert();
        return failure && DialogMessage(failure).contains(QStringLiteral("/nonexistent/browse"));
    }));
}

BACKOFFICE_ENGINE_TEST_SUITE(ExternalTargetTest);

} // namespace

#include "checkout_form_test.moc"
