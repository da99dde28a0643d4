/*
 * Drives the archive store's form inside a whole home page the way a person does, by tapping the
 * side menu, typing and pressing buttons. SetUp points the deployment at an archive in the test's
 * folder, signs in and waits for the page, and OpenFromSideMenu then brings up the view. A press
 * starts work that ends later, so each one is followed by Settle before the status, the editors or
 * the file are read. The file is read through Python, apart from the store that wrote it.
 */
#include "archive_reading.h"

#include "home/home_page.h"
#include "home/home_screens.h"
#include "home/menu_node.h"
#include "home/menu_tree_view.h"
#include "home/screen_names.h"
#include "home/screen_registry.h"
#include "platform/editor.h"
#include "platform/hosted_view.h"
#include "services/archive_store.h"
#include "services/archive_store_view.h"
#include "services/realtime_client.h"
#include "services/services_texts.h"
#include "support/files.h"
#include "support/home_controls.h"
#include "support/session_fixture.h"
#include "support/wait.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

namespace T = ServicesTexts;
using namespace testing_support;

// The home view, as a plain hosted view: these tests need only its tab.
class HomeProbe : public platform::HostedView
{
public:
    HomeProbe()
    {
        setProperty(platform::BindingContextProperty, platform::HomeViewMarker);
        connect(this, &platform::ContentView::Loaded, this, [this] {
            // Loaded can arrive again when the view is shown again, and a second tab must not be
            // added then. The flag is cleared only once there is a host, so a Loaded without one
            // does not use up the single chance.
            if (Host() && firstLoad) {
                firstLoad = false;
                Host()->AddNavigationBar(this, QStringLiteral("Home"));
            }
        });
    }
    bool firstLoad = true;
};

// A signed-in demo user on the home page, with the archive in the test's folder.
class ArchiveStoreViewTest : public SessionTest<>
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        // A skip in the base's SetUp ends that function alone, so without this check the rest
        // would run with no session.
        if (IsSkipped()) {
            return;
        }
        // Comes before the sign-in and the page, so that nothing in this test runs with another
        // archive setting.
        UseArchive(QStringLiteral("archive/records.zip"));
        SignIn(QStringLiteral("demo"), QStringLiteral("Demo.2026"));
        // Registered before the page is created, so the page finds the probe when it looks for
        // this screen.
        home::ScreenRegistry::Instance().Register(
            ScreenNames::DateRangeSummary, home::ScreenPlacement::Hosted,
            [](const home::ScreenArguments &) { return new HomeProbe; });
        RegisterHomeScreens();
        home = new HomePage;
        application->SetMainPage(home);
        application->MainWindow()->resize(1280, 800);
        // The first load goes on in the event loop after the page is set. A fatal failure here
        // also keeps the test body from running on a page that is not ready.
        ASSERT_TRUE(WaitUntil([this] { return !home->FirstLoadPending; }, 15000));
    }

    void TearDown() override
    {
        // The client is reached through a shared instance and so outlives the test; its connection
        // is closed before the base takes the session down.
        RealtimeClient::Instance()->Disconnect();
        SessionTest::TearDown();
    }

    // `file` is relative to the test's folder. It may be called again while a view is open, and
    // the next press then works on the new file.
    void UseArchive(const QString &file)
    {
        UseDeployment(Folder().path(), "[Archive]\nFile = " + file.toUtf8() + "\n");
    }

    QString ArchivePath() const { return Folder().filePath(QStringLiteral("archive/records.zip")); }

    // Opens Documents, Archive and Archive store in the side menu, as a person taps them, and
    // returns the view that the home page then shows.
    ArchiveStoreView *OpenFromSideMenu()
    {
        if (!home->SideMenu->isVisible()) {
            QTest::mouseClick(home->MenuButton, Qt::LeftButton);
        }
        auto *menu = home->findChild<MenuTreeView *>();
        EXPECT_NE(menu, nullptr);
        for (const QString &caption : { QStringLiteral("Documents"), QStringLiteral("Archive"),
                                        QStringLiteral("Archive store") }) {
            MenuNode *node = FindMenuNode(menu->ItemsSource(), caption);
            // A function that returns a value cannot use ASSERT, so a missing caption is recorded
            // here and nullptr returned. Callers must check the result before they use it.
            EXPECT_NE(node, nullptr) << caption.toStdString();
            if (!node) {
                return nullptr;
            }
            // A group that is already open is left alone, while an entry without children is
            // always tapped, since that tap opens its screen.
            if (node->Children.isEmpty() || !node->IsExpanded()) {
                // The tap is tried again until it succeeds, because the rows of a group that has
                // just opened may not be in place yet.
                EXPECT_TRUE(WaitUntil([&] { return TapMenuCaption(menu, node); }));
            }
        }
        EXPECT_TRUE(WaitUntil(
            [this] { return qobject_cast<ArchiveStoreView *>(home->CurrentView()) != nullptr; }));
        auto *view = qobject_cast<ArchiveStoreView *>(home->CurrentView());
        // Being the current view is not enough: the view must also have loaded before a test types
        // into it.
        EXPECT_TRUE(view && WaitUntil([view] { return view->IsLoaded(); }));
        return view;
    }

    // Waits until the press's work on the archive has ended.
    static void Settle(ArchiveStoreView *view)
    {
        EXPECT_TRUE(WaitUntil([view] { return !view->IsBusy(); }, 15000));
    }

    // Sends real key presses, so the editor's own key handling takes part. The text is added to
    // what the editor already holds; a test that wants a new text there clears it first.
    static void Type(platform::Editor *editor, const QString &text)
    {
        editor->setFocus();
        QTest::keyClicks(editor, text);
    }

    // The keys and values of the records in the archive, as Python's zipfile reads them.
    QList<QPair<QString, QString>> Records() const
    {
        QList<QPair<QString, QString>> records;
        for (const ZipEntry &entry : ReadWithPython(ArchivePath())) {
            // The index entry is a list of notes, not a key and a value, so reading it by position
            // would give a false record.
            if (entry.name != T::IndexEntryName) {
                const QJsonArray content = QJsonDocument::fromJson(entry.text.toUtf8()).array();
                records.append({ content[0].toString(), content[1].toString() });
            }
        }
        return records;
    }

    // Returns the entry's raw JSON, so a comparison also covers its exact form, such as ["first
    // note"]. With no index entry the result is empty.
    QString Index() const
    {
        for (const ZipEntry &entry : ReadWithPython(ArchivePath())) {
            if (entry.name == T::IndexEntryName) {
                return entry.text;
            }
        }
        return {};
    }

    static bool ShowsRed(const QLabel *label)
    {
        return label->styleSheet().contains(QStringLiteral("red"));
    }

    HomePage *home = nullptr;
};

INSTANTIATE_TEST_SUITE_P(Sqlite, ArchiveStoreViewTest, ::testing::Values(std::string("sqlite")),
                         EngineCaseName);

TEST_P(ArchiveStoreViewTest, FromTheSideMenu_ShowsTheFormWithOneTab)
{
    // Taken before the view opens, this count is also the position of the new tab: with one tab
    // before, the new one is at 1 and the count becomes 2.
    const int tabsBefore = TabCount(home);
    ArchiveStoreView *view = OpenFromSideMenu();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(TabCount(home), tabsBefore + 1);
    EXPECT_EQ(TabTitle(home, tabsBefore)->text(), T::ArchiveViewTitle);
    EXPECT_FALSE(home->SideMenu->isVisible());
    EXPECT_TRUE(WaitUntil([view] { return view->KeyEditor->hasFocus(); }));
    EXPECT_TRUE(view->FormStack->styleSheet().contains(QStringLiteral("rgba(255, 255, 255, 0.5)")));
    EXPECT_TRUE(view->StatusLabel->text().isEmpty());

    // Tab follows the layout.
    const QList<QWidget *> order { view->ValueEditor, view->SaveButton, view->DeleteButton,
                                   view->IndexEditor };
    // Starts from the key editor, whose focus was awaited above. Each Tab goes to the widget that
    // has the focus at that point, so one wrong stop makes the later ones fail too.
    for (QWidget *next : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next) << next->objectName().toStdString();
    }

    // Home and back through the tabs: the same view, still one tab.
    TabTitle(home, 0)->click();
    ASSERT_TRUE(WaitUntil([&] { return home->CurrentView() != view; }));
    TabTitle(home, tabsBefore)->click();
    ASSERT_TRUE(WaitUntil([&] { return home->CurrentView() == view && view->IsLoaded(); }));
    // Lets events still waiting after the return run, so that a tab added late would be counted.
    QCoreApplication::processEvents();
    EXPECT_EQ(TabCount(home), tabsBefore + 1);
}

TEST_P(ArchiveStoreViewTest, SaveAndDelete_FollowWhatTheEditorsHold)
{
    ArchiveStoreView *view = OpenFromSideMenu();
    ASSERT_NE(view, nullptr);

    // Nothing typed but the index: the message says both are missing, the index text goes in.
    Type(view->IndexEditor, QStringLiteral("first note"));
    view->SaveButton->click();
    Settle(view);
    EXPECT_EQ(view->StatusLabel->text(), T::BothMissingMessage);
    EXPECT_TRUE(ShowsRed(view->StatusLabel));
    EXPECT_TRUE(view->IndexEditor->Text().isEmpty());
    // The index text is saved although the record was refused: the two parts of the form are
    // handled independently.
    EXPECT_EQ(Index(), QStringLiteral("[\"first note\"]"));

    Type(view->ValueEditor, QStringLiteral("v"));
    view->SaveButton->click();
    Settle(view);
    EXPECT_EQ(view->StatusLabel->text(), T::KeyMissingMessage);
    // Removes the "v" typed before, so that now the value is missing and not the key.
    view->ValueEditor->clear();
    Type(view->KeyEditor, QStringLiteral("k"));
    view->SaveButton->click();
    Settle(view);
    EXPECT_EQ(view->StatusLabel->text(), T::ValueMissingMessage);
    EXPECT_EQ(view->KeyEditor->Text(), QStringLiteral("k"));

    // Both filled, Return in the value: written, both editors emptied, the index text kept and
    // the old message replaced by what was archived.
    Type(view->IndexEditor, QStringLiteral("kept"));
    Type(view->ValueEditor, QStringLiteral("the value"));
    QTest::keyClick(view->ValueEditor, Qt::Key_Return);
    Settle(view);
    EXPECT_TRUE(view->KeyEditor->Text().isEmpty());
    EXPECT_TRUE(view->ValueEditor->Text().isEmpty());
    // Return in the value editor writes the record and leaves the index editor alone, where a
    // press on Save would also send its text.
    EXPECT_EQ(view->IndexEditor->Text(), QStringLiteral("kept"));
    EXPECT_EQ(view->StatusLabel->text(), T::ArchivedMessage.arg(u"k"));
    EXPECT_FALSE(ShowsRed(view->StatusLabel));
    // The exact list shows that the refused presses before left no half record behind.
    EXPECT_EQ(Records(), (QList<QPair<QString, QString>> { { "k", "the value" } }));

    // Delete with no key does nothing; with the key it deletes and empties the key editor.
    view->DeleteButton->click();
    Settle(view);
    EXPECT_EQ(Records().size(), 1);
    Type(view->KeyEditor, QStringLiteral("k"));
    view->DeleteButton->click();
    Settle(view);
    EXPECT_TRUE(view->KeyEditor->Text().isEmpty());
    EXPECT_TRUE(Records().isEmpty());
    EXPECT_EQ(view->StatusLabel->text(), T::DeletedMessage.arg(u"k"));
    // "kept" did not reach the archive: neither Return in the value editor nor Delete sends the
    // index text. Deleting the record also left the index as it was.
    EXPECT_EQ(Index(), QStringLiteral("[\"first note\"]"));
}

TEST_P(ArchiveStoreViewTest, RefusedWrite_KeepsTheEditorsAndSaysSo)
{
    ArchiveStoreView *view = OpenFromSideMenu();
    ASSERT_NE(view, nullptr);
    // Written past the view, straight through the store, so the clash of keys comes to light only
    // when the view tries to save.
    ASSERT_TRUE(ArchiveStore::Instance().WriteRecord(QStringLiteral("k"), QStringLiteral("old"),
                                                     ArchiveStore::RecordKind::Kind1));
    Type(view->KeyEditor, QStringLiteral("k"));
    Type(view->ValueEditor, QStringLiteral("new"));
    view->SaveButton->click();
    Settle(view);
    EXPECT_EQ(view->StatusLabel->text(), T::RecordExistsMessage);
    EXPECT_TRUE(ShowsRed(view->StatusLabel));
    EXPECT_EQ(view->KeyEditor->Text(), QStringLiteral("k"));
    EXPECT_EQ(view->ValueEditor->Text(), QStringLiteral("new"));
    // The first value stays; a second write to the same key does not replace it.
    EXPECT_EQ(Records(), (QList<QPair<QString, QString>> { { "k", "old" } }));
}

TEST_P(ArchiveStoreViewTest, FolderThatCannotBeMade_KeepsTheEditorsAndSaysWhy)
{
    ASSERT_TRUE(WriteFile(Folder().filePath(QStringLiteral("blocker")), "x"));
    // Asks for a folder where the file "blocker" already is, so making the folder fails for every
    // user.
    UseArchive(QStringLiteral("blocker/records.zip"));
    ArchiveStoreView *view = OpenFromSideMenu();
    ASSERT_NE(view, nullptr);
    Type(view->KeyEditor, QStringLiteral("k"));
    Type(view->ValueEditor, QStringLiteral("v"));
    view->SaveButton->click();
    Settle(view);
    EXPECT_TRUE(ShowsRed(view->StatusLabel));
    EXPECT_TRUE(view->StatusLabel->text().contains(
        QDir::toNativeSeparators(Folder().filePath(QStringLiteral("blocker")))));
    EXPECT_EQ(view->KeyEditor->Text(), QStringLiteral("k"));
    EXPECT_EQ(view->ValueEditor->Text(), QStringLiteral("v"));

    view->DeleteButton->click();

    Settle(view);
    // The key editor is emptied after a delete that worked; after a failed one the key stays for
    // another try.
    EXPECT_EQ(view->KeyEditor->Text(), QStringLiteral("k"));

    // A file that is no archive: the same, and the file stays as it was.
    const QString notes = Folder().filePath(QStringLiteral("notes.zip"));
    ASSERT_TRUE(WriteFile(notes, "notes"));
    // Changes the setting under the open view. The message below must name the new path, so the
    // store has to be looked up at each press and not kept from the time the view opened.
    UseArchive(QStringLiteral("notes.zip"));
    view->SaveButton->click();
    Settle(view);
    EXPECT_TRUE(view->StatusLabel->text().contains(QDir::toNativeSeparators(notes)));
    EXPECT_EQ(Bytes(notes), "notes");
    EXPECT_EQ(view->ValueEditor->Text(), QStringLiteral("v"));
}

TEST_P(ArchiveStoreViewTest, DamagedIndex_KeepsTheIndexTextAndSaysWhy)
{
    ArchiveStoreView *view = OpenFromSideMenu();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(ArchivePath()).absolutePath()));
    // The view has not touched the archive yet, so the damaged file is there before the first
    // press.
    MakeWithPython(ArchivePath(), { { T::IndexEntryName, QStringLiteral("not a list") } });
    const QByteArray before = Bytes(ArchivePath());
    Type(view->IndexEditor, QStringLiteral("a note"));
    // Ctrl+Return saves from the index, whose Return starts a new line.
    QTest::keyClick(view->IndexEditor, Qt::Key_Return, Qt::ControlModifier);
    Settle(view);
    EXPECT_TRUE(ShowsRed(view->StatusLabel));
    EXPECT_TRUE(view->StatusLabel->text().contains(QDir::toNativeSeparators(ArchivePath())));
    // The index editor is emptied only after a successful append; otherwise the note would be lost
    // with the error.
    EXPECT_EQ(view->IndexEditor->Text(), QStringLiteral("a note"));
    EXPECT_EQ(Bytes(ArchivePath()), before);
}

} // namespace
