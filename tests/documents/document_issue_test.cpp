// Issuing documents from the document issue view against the local SOAP services and the demo
// back office, on both engines: both variants and forms, the endpoint set of each button (the
// services' log), the files written, the back office's rows after success and after a failure
// at each step, and the file request.
#include "brenlow/back_office_call.h"
#include "brenlow/back_office_settings.h"
#include "documents/document_issue.h"
#include "documents/document_issue_view.h"
#include "documents/documents_texts.h"
#include "home/home_page.h"
#include "home/home_texts.h"
#include "peers/soap_services_peer.h"
#include "platform/activity_indicator.h"
#include "platform/editor.h"
#include "platform/entry.h"
#include "platform/page.h"
#include "platform/picker.h"
#include "platform/switch.h"
#include "session/document_choice_lists.h"
#include "session/user_context.h"
#include "soap_clients/endpoint_sets.h"
#include "soap_clients/soap_fixture.h"
#include "support/files.h"
#include "support/platform_dialogs.h"
#include "support/screenshot.h"
#include "support/session_fixture.h"
#include "support/wait.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QPushButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

namespace T = DocumentsTexts;
namespace F = DocumentFormat;
using namespace testing_support;
using namespace Qt::StringLiterals;

// $HOME (the user-profile folder the files go to) while it lives; the previous one after.
class HomeGuard
{
public:
    // `previous` has an initializer of its own, which runs before this body, so it holds the old
    // folder by the time HOME is overwritten.
    explicit HomeGuard(const QString &path) { qputenv("HOME", path.toLocal8Bit()); }
    ~HomeGuard() { qputenv("HOME", previous); }
    // A copy would put the old folder back while the first guard is still meant to hold, so
    // copying is ruled out.
    HomeGuard(const HomeGuard &) = delete;
    HomeGuard &operator=(const HomeGuard &) = delete;

private:
    QByteArray previous = qgetenv("HOME");
};

// The shared endpoint-set switch as the test found it, put back after.
class EndpointSetGuard
{
public:
    EndpointSetGuard() = default;
    // The settings object is shared by the whole process; without this a test that flips the
    // switch would change which services the next one calls.
    ~EndpointSetGuard() { brenlow::BackOfficeConfig::Shared().UseSecondEndpointSet = previous; }
    EndpointSetGuard(const EndpointSetGuard &) = delete;
    EndpointSetGuard &operator=(const EndpointSetGuard &) = delete;

private:
    // Read when the guard is made, before the test body can change the switch.
    bool previous = brenlow::BackOfficeConfig::Shared().UseSecondEndpointSet;
};

// Returns an empty array when the file cannot be opened, after noting the failure with its path,
// so the caller's comparison still runs.
QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

// The quantity is 2 but the amount equals the unit price, so the totals expected below are sums of
// amounts and not of price times quantity: 10.00 and 5.50 make 15.50, not 31.00.
ImportRow Item(const QString &amount, const QString &code = u"C-1"_s)
{
    ImportRow row;
    row.Quantity = u"2"_s;
    row.UnitPrice = amount;
    row.Amount = amount;
    row.MatchedCode = code;
    return row;
}

// The number appears twice, as itself and behind "REF-" in the document id, which lets the tests
// find the row again in the back office and in the text sent. An empty number leaves the id as a
// bare "REF-".
ImportedDocumentRow Referred(const QString &number)
{
    ImportedDocumentRow row;
    row.DocumentId = u"REF-"_s + number;
    row.Series = u"S"_s;
    row.Number = number;
    row.DocumentCode = u"01"_s;
    row.SourceTotal = u"100.00"_s;
    row.AppliedAmount = u"100.00"_s;
    row.ZeroAmount = u"0.00"_s;
    row.AddedKind = u"002"_s;
    row.AddedRate = u"0.160000"_s;
    row.AddedTotal = u"16.00"_s;
    return row;
}

// Joins a signed-in session, the local SOAP services and a home folder of its own. Tests call Show
// for a view that is ready to issue, press a button through Press, and then look at three places:
// the alert, the back office's tables and the folder on disk.
class DocumentIssueTest : public SessionTest<>
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        // A skip inside the base SetUp ends just that function, not this one, so it has to be
        // asked for before anything is set up on a session that may not be there.
        if (IsSkipped()) {
            return;
        }
        SignIn(u"demo"_s, u"Demo.2026"_s);
        // What the home page loads at its first show, and the builders read the rates of.
        UserContext::Instance().HomeTable = brenlow::Run(HomeTexts::HomeTableOperation);
        const QString first = Folder().filePath(u"request1.txt"_s);
        const QString second = Folder().filePath(u"request2.txt"_s);
        // The two lengths come back in the file request's test, which looks for 2128 and 1732 in
        // the answer.
        ASSERT_TRUE(WriteFile(first, QByteArray(2128, 'a')));
        ASSERT_TRUE(WriteFile(second, QByteArray(1732, 'b')));
        documentsLines = "[Documents]\nFileRequestText1File = " + first.toUtf8()
            + "\nFileRequestText2File = " + second.toUtf8() + '\n';
        // The lines stay in a member because one test deploys the services again and has to pass
        // them along once more.
        peers = std::make_unique<soap_testing::PeerFixture>(documentsLines);
        // These operations let the tests read the back office's tables through brenlow::Run, like
        // any other call. Each sorts its rows, since the checks go by row index. An empty
        // issued_at marks a number that was reserved but never followed by a recorded document.
        BackOffice().AddOperation(u"test_issued"_s,
                                  u"SELECT number, record_key, series, document_id, reply_xml, "
                                  "reply_file, attached_file, amount, note, form_kind, user_code, "
                                  "CAST(issued_at AS TEXT) AS issued_at FROM bo_issued_document "
                                  "ORDER BY number"_s);
        BackOffice().AddOperation(u"test_issued_rows"_s,
                                  u"SELECT number, ref_number, row_code, unit_price, user_code "
                                  "FROM bo_issued_document_row ORDER BY entry_id"_s);
        BackOffice().AddOperation(u"test_file_requests"_s,
                                  u"SELECT ref_number FROM bo_document_file_request "
                                  "ORDER BY entry_id"_s);
    }

    // The order matters: the application opened the windows that show the views, and each view was
    // given a bare pointer to a page in `hosts`, so the hosts go after the application. The
    // services stop after both, and the base class cleans up last. It also runs after a skipped
    // SetUp, when `peers` is still null, and resetting a null pointer does nothing.
    void TearDown() override
    {
        CloseStrayDialogs();
        application.reset();
        hosts.clear();
        peers.reset();
        SessionTest::TearDown();
    }

    // A view with the record of form A loaded, showing the actions step, the rows of `variant`.
    DocumentIssueView *Show(char variant, bool single = true)
    {
        auto *page = new platform::Page;
        // The page is the view's parent, so Qt deletes the view together with the page. A test
        // must not use the pointer once that has happened.
        auto *view = new DocumentIssueView(page);
        auto *layout = new QVBoxLayout(page);
        layout->addWidget(view);
        // A host of its own: a view closed by a case leaves no tab behind in the next one's.
        hosts.push_back(std::make_unique<HomePage>());
        view->SetHost(hosts.back().get());
        application->OpenWindow(page)->resize(1280, 860);
        // The records arrive after the window has opened. Entry 0 stands for no record, so a count
        // above 1 means that there is a real one to choose at index 1.
        EXPECT_TRUE(WaitUntil([&] { return view->recordPicker->count() > 1; }));
        view->recordPicker->SetSelectedIndex(1);
        // Emptied first, so that a date in the entry after the click can only come from the record
        // just loaded.
        view->date1Entry->clear();
        view->loadRecordButton->click();
        EXPECT_TRUE(WaitUntil([&] { return !view->date1Entry->text().isEmpty(); }));
        if (variant == 'A') {
            // The type is looked up by its line instead of by a fixed index, so the order of the
            // list does not matter. For variant B the type stays as the loaded record left it.
            const QList<CatalogOptionItem> types =
                view->choice06Picker->ItemsAs<CatalogOptionItem>();
            for (int index = 0; index < types.size(); ++index) {
                if (types.at(index).Line == DocumentChoiceLists::VariantALine) {
                    view->choice06Picker->SetSelectedIndex(index);
                }
            }
            view->ShowImportedDocuments(
                { DocumentRows::ImportedDocumentHeader(), Referred(u"41"_s), Referred(u"42"_s) });
            // These bytes must turn up again as attached_file in the back office. Variant B gets
            // none, and its test expects that column to be empty.
            view->PickedFileContent = "%PDF signed";
        } else {
            // The second item has no matched code, to reach the code that is sent in its place.
            view->ShowImportRows(
                { DocumentRows::ImportRowHeader(), Item(u"10.00"_s), Item(u"5.50"_s, {}) });
        }
        // Clicks just when the switch stands the other way, since a click turns it over whatever
        // its state.
        if (view->singleFormSwitch->isToggled() != single) {
            view->singleFormSwitch->click();
        }
        // Goes through the steps one after the other as a user would; the grid with the buttons
        // shows only in the last one.
        view->detailStepButton->click();
        view->rowsStepButton->click();
        view->actionsStepButton->click();
        EXPECT_TRUE(WaitUntil([&] { return view->actionsGrid->isVisible(); }));
        return view;
    }

    // Presses `button` and waits until the run has ended; the alert's message when one showed.
    static QString Press(DocumentIssueView *view, QPushButton *button)
    {
        button->click();
        // The click returns while the calls to the services are still under way, so nothing may be
        // checked before the view stops being busy.
        EXPECT_TRUE(WaitUntil([&] { return !view->IsBusy(); }));
        // A run that failed, or a press refused before any run, says why.
        const bool says = !view->LastOutcome() || view->LastOutcome()->Failure;
        // With a message due, this waits, because the alert may open a little after the run ends.
        // After a success it only takes a look, so a passing run loses no time waiting for an
        // alert that never comes.
        QDialog *alert = says ? WaitForAlert() : VisibleAlert();
        // An empty result therefore means that no alert was shown, which the tests compare with an
        // empty string.
        if (!alert) {
            return {};
        }
        const QString message = DialogMessage(alert);
        ClickDialogButton(alert, T::AlertDismiss);
        // An alert still closing could be taken for the answer to the next press.
        EXPECT_TRUE(WaitUntil([] { return !VisibleAlert(); }));
        return message;
    }

    // Sorted by name, so first() gives the same file on each run. A folder that was never made
    // gives an empty list, not an error.
    QStringList DocumentFiles() const
    {
        return QDir(home.filePath(T::DocumentsFolderName)).entryList(QDir::Files, QDir::Name);
    }

    // One address for each document sent, in order of sending, which shows the endpoint set that
    // each of them went through.
    QStringList SentThrough() const
    {
        QStringList addresses;
        for (const auto &call : peers->Peer().CallsOf("SendProcessedDocument")) {
            addresses.append(call.Address);
        }
        return addresses;
    }

    QByteArray documentsLines;
    QTemporaryDir home;
    // Needs `home` to exist already, so it must be declared after it. Members are destroyed in
    // reverse order, so HOME points back to the old folder before the temporary one is deleted.
    HomeGuard homeGuard { home.path() };
    EndpointSetGuard endpointSetGuard;
    std::vector<std::unique_ptr<HomePage>> hosts;
    // Made in SetUp instead of here, because it needs the paths of the two text files.
    std::unique_ptr<soap_testing::PeerFixture> peers;
};

TEST_P(DocumentIssueTest, VariantBSingle_IssuesRecordsAndWritesBothFiles)
{
    // With the switch off, reaching A2 shows that the first button picks its set by itself.
    brenlow::BackOfficeConfig::Shared().UseSecondEndpointSet = false;
    DocumentIssueView *view = Show('B');
    EXPECT_TRUE(view->issueButton->isEnabled());
    // Compared as std::string so that a failure prints the alert's text in readable form.
    EXPECT_EQ(Press(view, view->issueButton).toStdString(), std::string());
    ASSERT_TRUE(view->LastOutcome());
    EXPECT_FALSE(view->LastOutcome()->Failure);
    EXPECT_FALSE(view->issueIndicator->isVisible());
    EXPECT_FALSE(brenlow::BackOfficeConfig::Shared().UseSecondEndpointSet);
    // The first button goes through set 2, the switch untouched.
    EXPECT_EQ(SentThrough(), QStringList({ u"A2"_s }));

    const brenlow::ResultTable issued = brenlow::Run(u"test_issued"_s);
    // Ends the test when the row is missing, since the lines below all read row 0.
    ASSERT_EQ(issued.RowCount(), 1);
    const QString number = issued.Text(0, u"number"_s);
    EXPECT_EQ(issued.Text(0, u"series"_s), F::Series + number);
    EXPECT_TRUE(issued.Text(0, u"document_id"_s).startsWith(u"DOC-2-"_s));
    EXPECT_EQ(issued.Text(0, u"form_kind"_s), F::K2);
    EXPECT_EQ(issued.Text(0, u"user_code"_s), u"U0001"_s);
    // 10.00 + 5.50 of amounts.
    EXPECT_EQ(issued.Text(0, u"amount"_s), u"15.50"_s);
    EXPECT_FALSE(issued.Text(0, u"issued_at"_s).isEmpty());
    EXPECT_TRUE(issued.Bytes(0, u"attached_file"_s).isEmpty());

    const brenlow::ResultTable rows = brenlow::Run(u"test_issued_rows"_s);
    ASSERT_EQ(rows.RowCount(), 2);
    EXPECT_EQ(rows.Text(0, u"row_code"_s), u"C-1"_s);
    EXPECT_EQ(rows.Text(0, u"unit_price"_s), u"10.00"_s);
    // No matched code is sent as K1.
    EXPECT_EQ(rows.Text(1, u"row_code"_s), F::K1);

    // The reply as it came and the decoded file, under the document id and the customer.
    const QStringList files = DocumentFiles();
    ASSERT_EQ(files.size(), 2) << files.join(u", "_s).toStdString();
    // Removes just the last extension, so the stem is what the two files have in common even if it
    // has dots in it.
    const QString stem = QFileInfo(files.first()).completeBaseName();
    EXPECT_TRUE(stem.startsWith(issued.Text(0, u"document_id"_s) + u"_AUSTIN_MOTORS_LIMITED_"_s))
        << stem.toStdString();
    const QDir folder(home.filePath(T::DocumentsFolderName));
    // Byte for byte the same in the file and in the back office, so neither is a rewritten form of
    // the reply.
    EXPECT_EQ(ReadFile(folder.filePath(stem + T::ReplyExtension)), issued.Bytes(0, u"reply_xml"_s));
    EXPECT_EQ(ReadFile(folder.filePath(stem + T::ContentExtension)),
              issued.Bytes(0, u"reply_file"_s));
    EXPECT_TRUE(ReadFile(folder.filePath(stem + T::ContentExtension))
                    .startsWith("Backdesk local document service"));
}

TEST_P(DocumentIssueTest, IssueAgain_UsesTheChosenSet_AndTheSameNamesGetASuffix)
{
    // The second button follows the switch, off giving A1 and on giving A2. The last press is the
    // first button's, which goes to A2 on its own account.
    DocumentIssueView *view = Show('B');
    brenlow::BackOfficeConfig::Shared().UseSecondEndpointSet = false;
    EXPECT_EQ(Press(view, view->issueAgainButton).toStdString(), std::string());
    brenlow::BackOfficeConfig::Shared().UseSecondEndpointSet = true;
    EXPECT_EQ(Press(view, view->issueAgainButton).toStdString(), std::string());
    EXPECT_EQ(Press(view, view->issueButton).toStdString(), std::string());
    EXPECT_EQ(SentThrough(), QStringList({ u"A1"_s, u"A2"_s, u"A2"_s }));
    EXPECT_EQ(brenlow::Run(u"test_issued"_s).RowCount(), 3);
    // Three documents, six files: none overwrote another.
    EXPECT_EQ(DocumentFiles().size(), 6);
}

TEST_P(DocumentIssueTest, ListForms_IssueOneDocumentPerRowThroughSetTwo)
{
    brenlow::BackOfficeConfig::Shared().UseSecondEndpointSet = false;
    // In the list form each row becomes a document with a number of its own, so three rows make
    // three calls, three records and six files.
    DocumentIssueView *view = Show('A', false);
    // Two identical rows are two documents of their own.
    view->ShowImportedDocuments({ DocumentRows::ImportedDocumentHeader(), Referred(u"41"_s),
                                  Referred(u"41"_s), Referred(u""_s) });
    EXPECT_EQ(Press(view, view->issueButton).toStdString(), std::string());
    EXPECT_EQ(SentThrough(), QStringList({ u"A2"_s, u"A2"_s, u"A2"_s }));
    const brenlow::ResultTable issued = brenlow::Run(u"test_issued"_s);
    ASSERT_EQ(issued.RowCount(), 3);
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(issued.Text(row, u"form_kind"_s), F::K2) << "the list form's outcome";
        EXPECT_EQ(issued.Bytes(row, u"attached_file"_s), QByteArray("%PDF signed"));
    }
    const brenlow::ResultTable rows = brenlow::Run(u"test_issued_rows"_s);
    ASSERT_EQ(rows.RowCount(), 3);
    // Rows 0 and 1 refer to the same document 41, so only their own numbers show that each was
    // stored under the document it was sent in.
    EXPECT_EQ(rows.Text(0, u"number"_s), issued.Text(0, u"number"_s));
    EXPECT_EQ(rows.Text(1, u"number"_s), issued.Text(1, u"number"_s));
    EXPECT_EQ(rows.Text(1, u"ref_number"_s), u"41"_s);
    EXPECT_EQ(rows.Text(2, u"ref_number"_s), F::K1);
    EXPECT_EQ(DocumentFiles().size(), 6);

    // Each sent document held its one row.
    for (const auto &call : peers->Peer().CallsOf("SendProcessedDocument")) {
        // A document that held all three rows would have the text six times.
        EXPECT_EQ(QString::fromUtf8(call.Envelope).count(u"REF-"_s), 2)
            << "a reference and an entry";
    }
}

TEST_P(DocumentIssueTest, VariantASingle_RecordsTheAttachedFileAndKindF)
{
    DocumentIssueView *view = Show('A');
    EXPECT_EQ(Press(view, view->issueButton).toStdString(), std::string());
    const brenlow::ResultTable issued = brenlow::Run(u"test_issued"_s);
    ASSERT_EQ(issued.RowCount(), 1);
    EXPECT_EQ(issued.Text(0, u"form_kind"_s), F::TaxKindMark);
    EXPECT_EQ(issued.Bytes(0, u"attached_file"_s), QByteArray("%PDF signed"));
    // Two referred documents of 100.00 each, in one document. That is also why there are two rows
    // but only one pair of files.
    EXPECT_EQ(issued.Text(0, u"amount"_s), u"200.00"_s);
    EXPECT_EQ(brenlow::Run(u"test_issued_rows"_s).RowCount(), 2);
    EXPECT_EQ(DocumentFiles().size(), 2);
}

// One way for a run to fail: the service operation that answers with a fault, and the words by
// which the alert must name that step.
struct StepCase
{
    const char *name;
    const char *operation;
    const char *said;
    // Whether a number was reserved for the document, and whether it was recorded.
    bool reserved;
};

TEST_P(DocumentIssueTest, AFailingServiceAtEachStep_IsSaidAndLeavesTheNumberUnrecorded)
{
    // The three runs share one database, so the counts after the loop are for all of them
    // together.
    for (const StepCase &step :
         { StepCase { "sign-in", "SignIn", "Signing in to the session service of endpoint set 2",
                      true },
           StepCase { "processing", "ProcessDocument", "Having the document processed", true },
           StepCase { "sending", "SendProcessedDocument", "Sending the document", true } }) {
        SCOPED_TRACE(step.name);
        DocumentIssueView *view = Show('B');
        // Set after Show, so that nothing the view loads while it opens can run into the fault.
        peers->Peer().SetFault(step.operation, u"The service is down for maintenance."_s);
        const QString message = Press(view, view->issueButton);
        EXPECT_TRUE(message.contains(QString::fromUtf8(step.said))) << message.toStdString();
        EXPECT_TRUE(message.contains(u"The service is down for maintenance."_s))
            << message.toStdString();
        EXPECT_FALSE(view->issueIndicator->isVisible());
        EXPECT_TRUE(view->issueButton->isEnabled());
        // Without this the fault would still be there in the next round, and the wrong step could
        // be the one that fails.
        peers->Peer().ClearAnswers();
        view->window()->close();
    }
    // Each reserved a number that no outcome followed; no file, no row.
    const brenlow::ResultTable issued = brenlow::Run(u"test_issued"_s);
    // The number is reserved before the session service is called, so even the failed sign-in
    // leaves a row behind, with its issued_at empty.
    EXPECT_EQ(issued.RowCount(), 3);
    for (int row = 0; row < issued.RowCount(); ++row) {
        EXPECT_TRUE(issued.Text(row, u"issued_at"_s).isEmpty());
    }
    EXPECT_EQ(brenlow::Run(u"test_issued_rows"_s).RowCount(), 0);
    EXPECT_TRUE(DocumentFiles().isEmpty());
}

TEST_P(DocumentIssueTest, BadInput_StopsBeforeANumberIsReserved)
{
    DocumentIssueView *view = Show('B', false);
    // Still a finite double, whose limit is about 1.8e308, so merely reading the text as a double
    // would let it through.
    ImportRow broken = Item(u"1e308"_s);
    view->ShowImportRows({ DocumentRows::ImportRowHeader(), Item(u"1.00"_s), broken });
    const QString message = Press(view, view->issueButton);
    // Rows are counted from 1 with the header left out, so the second item is row 2.
    EXPECT_TRUE(message.contains(u"row 2"_s)) << message.toStdString();
    EXPECT_TRUE(message.contains(u"not a number"_s)) << message.toStdString();
    EXPECT_TRUE(message.contains(T::NoneIssuedText)) << message.toStdString();
    // Row 1 is good and would have been a document of its own in the list form. No record of it
    // means that all rows are checked before the first is issued.
    EXPECT_EQ(brenlow::Run(u"test_issued"_s).RowCount(), 0);
    // Not even a sign-in has gone out.
    EXPECT_TRUE(peers->Peer().Calls().isEmpty());

    // No rows at all, and no record: said, nothing sent.
    view->ShowImportRows({});
    EXPECT_EQ(Press(view, view->issueButton), T::NoRowsMessage);
    view->ShowImportRows({ DocumentRows::ImportRowHeader(), Item(u"1.00"_s) });
    // Index 0 is the entry that stands for no record.
    view->recordPicker->SetSelectedIndex(0);
    EXPECT_EQ(Press(view, view->issueButton), T::NoRecordMessage);
    EXPECT_TRUE(peers->Peer().Calls().isEmpty());
}

TEST_P(DocumentIssueTest, ListFormStoppingHalfWay_SaysWhatWasIssued)
{
    DocumentIssueView *view = Show('B', false);
    view->ShowImportRows(
        { DocumentRows::ImportRowHeader(), Item(u"1.00"_s), Item(u"2.00"_s), Item(u"3.00"_s) });
    // The second document's reply carries no document id.
    int sent = 0;
    // Puts the bad answer in place once the first document has been sent, so that it meets the
    // second. Other calls, such as the processing of the second document, also arrive while the
    // count of sent documents is 1, and `sent` keeps the answer from being set again for each of
    // them.
    QObject::connect(&peers->Peer(), &testing_peers::SoapServicesPeer::CallReceived, view, [&] {
        if (peers->Peer().CallsOf("SendProcessedDocument").size() == 1 && sent++ == 0) {
            testing_peers::SoapServicesPeer::Answer answer;
            answer.ContentType = "text/xml; charset=utf-8";
            // The envelope is well formed and "AAAA" is valid Base64, so the missing id is the one
            // thing wrong and the failure must be put down to the reply.
            answer.Body = soap_clients::WriteAnswer(
                EndpointSet1::IDocumentService().SendProcessedDocumentAsync,
                soap_clients::SoapVersion::Soap11,
                EndpointSet1::DocumentRecord04 { u"<Reply><A/><B/></Reply>"_s, u"AAAA"_s });
            peers->Peer().SetAnswer("SendProcessedDocument", answer);
        }
    });
    const QString message = Press(view, view->issueButton);
    EXPECT_TRUE(message.contains(u"row 2"_s)) << message.toStdString();
    EXPECT_TRUE(message.contains(T::ReplyStep)) << message.toStdString();
    const brenlow::ResultTable issued = brenlow::Run(u"test_issued"_s);
    // Two rows and not three: the run stops at the first failure, before a number is reserved for
    // the third item.
    ASSERT_EQ(issued.RowCount(), 2);
    // The user must learn which number did go through, so that it is not issued a second time.
    EXPECT_TRUE(message.contains(T::IssuedBeforeText.arg(issued.Text(0, u"number"_s))))
        << message.toStdString();
    EXPECT_FALSE(issued.Text(0, u"issued_at"_s).isEmpty());
    EXPECT_TRUE(issued.Text(1, u"issued_at"_s).isEmpty());
    // Both belong to the first document.
    EXPECT_EQ(DocumentFiles().size(), 2);
}

TEST_P(DocumentIssueTest, AFolderThatCannotBeWritten_IsSaidWhileTheDocumentStaysRecorded)
{
    // The documents folder is a file.
    ASSERT_TRUE(WriteFile(home.filePath(T::DocumentsFolderName), "not a folder"));
    DocumentIssueView *view = Show('B');
    // The services answer as usual here, so the writing of the files is the only step that can
    // fail.
    const QString message = Press(view, view->issueButton);
    EXPECT_TRUE(message.contains(T::FilesStep)) << message.toStdString();
    EXPECT_TRUE(message.contains(QDir::toNativeSeparators(home.filePath(T::DocumentsFolderName))))
        << message.toStdString();
    const brenlow::ResultTable issued = brenlow::Run(u"test_issued"_s);
    ASSERT_EQ(issued.RowCount(), 1);
    // The back office is told before the files are written, so a full or blocked disk cannot lose
    // the record of a document that was really sent.
    EXPECT_FALSE(issued.Text(0, u"issued_at"_s).isEmpty());
    EXPECT_TRUE(message.contains(issued.Text(0, u"number"_s))) << message.toStdString();
}

TEST_P(DocumentIssueTest, AReplyNamingAPath_WritesInsideTheFolderOnly)
{
    DocumentIssueView *view = Show('B');
    testing_peers::SoapServicesPeer::Answer answer;
    answer.ContentType = "text/xml; charset=utf-8";
    // The id climbs two levels. Of such a path just the last part, "x", may end up in a file's
    // name.
    answer.Body = soap_clients::WriteAnswer(
        EndpointSet1::IDocumentService().SendProcessedDocumentAsync,
        soap_clients::SoapVersion::Soap11,
        EndpointSet1::DocumentRecord04 {
            u"<Reply><A/><B/><C/><D/><E><Document documentId=\"../../x\"/></E></Reply>"_s,
            QString::fromLatin1(QByteArray("file").toBase64()) });
    peers->Peer().SetAnswer("SendProcessedDocument", answer);
    EXPECT_EQ(Press(view, view->issueButton).toStdString(), std::string());
    const QStringList files = DocumentFiles();
    ASSERT_EQ(files.size(), 2);
    EXPECT_TRUE(files.first().startsWith(u"x_AUSTIN_MOTORS_LIMITED_"_s))
        << files.first().toStdString();
    // Seen from the documents folder, "../../x" leads to the folder that holds the temporary home,
    // so that one is searched too, and then the home itself.
    QDir above(home.path());
    above.cdUp();
    EXPECT_TRUE(above.entryList({ u"x_AUSTIN*"_s }).isEmpty());
    EXPECT_TRUE(QDir(home.path()).entryList({ u"x_AUSTIN*"_s }).isEmpty());
}

TEST_P(DocumentIssueTest, ASlowServiceOrAHugeReply_IsSaidAndTheButtonsComeBack)
{
    // The SOAP services' bound on a call, small, and a processing service that never answers.
    peers->Deploy("TimeoutMs = 400\n" + documentsLines);
    DocumentIssueView *view = Show('B');
    testing_peers::SoapServicesPeer::Answer never;
    // The services accept the call and leave it open, so just the limit of 400 ms set above can
    // end the run.
    never.Never = true;
    peers->Peer().SetAnswer("ProcessDocument", never);
    QString message = Press(view, view->issueButton);
    EXPECT_TRUE(message.contains(u"Having the document processed"_s)) << message.toStdString();
    // A run that ends by its time limit must free the buttons like any other, or the view could
    // not be used again.
    EXPECT_TRUE(view->issueButton->isEnabled());

    // A file of 50 MB is more Base64 than a reply may hold.
    peers->Deploy(documentsLines);
    // The answer that never comes has to go first, or the run would stop at the processing step
    // and never reach the large reply.
    peers->Peer().ClearAnswers();
    // 52,428,800 bytes, which take about 69.9 million characters in Base64, as every three bytes
    // become four characters.
    peers->Peer().SetContentBytes(50 * 1024 * 1024);
    message = Press(view, view->issueButton);
    EXPECT_TRUE(message.contains(u"Sending the document"_s)) << message.toStdString();
    EXPECT_TRUE(DocumentFiles().isEmpty());
}

TEST_P(DocumentIssueTest, InvalidBase64_IsSaidAndNotRecorded)
{
    DocumentIssueView *view = Show('B');
    testing_peers::SoapServicesPeer::Answer answer;
    answer.ContentType = "text/xml; charset=utf-8";
    // The id is good, so the content alone is at fault. Qt's fromBase64 skips characters that are
    // not Base64 unless told to stop at errors, so a plain call would quietly give a damaged file.
    answer.Body = soap_clients::WriteAnswer(
        EndpointSet1::IDocumentService().SendProcessedDocumentAsync,
        soap_clients::SoapVersion::Soap11,
        EndpointSet1::DocumentRecord04 {
            u"<Reply><A/><B/><C/><D/><E><Document documentId=\"D-1\"/></E></Reply>"_s,
            u"not*base64!"_s });
    peers->Peer().SetAnswer("SendProcessedDocument", answer);
    const QString message = Press(view, view->issueButton);
    EXPECT_TRUE(message.contains(T::BadContentText)) << message.toStdString();
    EXPECT_TRUE(DocumentFiles().isEmpty());
}

TEST_P(DocumentIssueTest, FileRequest_AsksSendsTheIdsAndWritesTheAnswer)
{
    DocumentIssueView *view = Show('A');
    view->ShowImportedDocuments(
        { DocumentRows::ImportedDocumentHeader(), Referred(u"41"_s), Referred(u"42"_s) });
    // No file kind chosen: said, nothing sent.
    view->choice03Picker->SetSelectedIndex(-1);
    // The question comes first on each press, and the file kind is looked at only after a Yes,
    // which is why two dialogs follow each other here.
    view->requestFileButton->click();
    QDialog *question = WaitForAlert();
    ASSERT_NE(question, nullptr);
    ClickDialogButton(question, T::Yes);
    QDialog *refusal = WaitForAlert();
    ASSERT_NE(refusal, nullptr);
    EXPECT_EQ(DialogMessage(refusal), T::NoFileKindMessage);
    ClickDialogButton(refusal, T::AlertDismiss);
    // Neither the question nor the refusal may have reached a service, not even to sign in.
    EXPECT_TRUE(peers->Peer().Calls().isEmpty());

    // Declined: nothing sent.
    view->choice03Picker->SetSelectedIndex(0);
    view->requestFileButton->click();
    question = WaitForAlert();
    ASSERT_NE(question, nullptr);
    ClickDialogButton(question, T::No);
    EXPECT_TRUE(WaitUntil([] { return !VisibleAlert(); }));
    EXPECT_TRUE(peers->Peer().Calls().isEmpty());

    // A failing request leaves no file.
    peers->Peer().SetFault("RequestFile", u"No such file."_s);
    view->requestFileButton->click();
    ClickDialogButton(WaitForAlert(), T::Yes);
    ASSERT_TRUE(WaitUntil([] { return VisibleAlert() != nullptr; }));
    QDialog *failed = VisibleAlert();
    EXPECT_TRUE(DialogMessage(failed).contains(u"No such file."_s));
    ClickDialogButton(failed, T::AlertDismiss);
    EXPECT_TRUE(WaitUntil([] { return !VisibleAlert(); }));
    EXPECT_TRUE(DocumentFiles().isEmpty());
    // A request is recorded after it has succeeded, so the failed one leaves no row.
    EXPECT_EQ(brenlow::Run(u"test_file_requests"_s).RowCount(), 0);

    // Takes the fault away, so that the same press now goes through.
    peers->Peer().ClearAnswers();
    view->requestFileButton->click();
    ClickDialogButton(WaitForAlert(), T::Yes);
    // Asks for both: the view may not be busy yet right after the Yes, and the file may be there
    // while the run is still finishing.
    ASSERT_TRUE(WaitUntil([&] { return !view->IsBusy() && DocumentFiles().size() == 1; }));
    const QString written =
        QDir(home.filePath(T::DocumentsFolderName)).filePath(DocumentFiles().first());
    const QString text = QString::fromUtf8(ReadFile(written));
    // Both ids travel in one request, joined by a comma.
    EXPECT_TRUE(text.contains(u"REF-41, REF-42"_s)) << text.toStdString();
    // The lengths are those of the files written in SetUp, so the texts were read from the
    // configured paths and sent whole.
    EXPECT_TRUE(text.contains(u"request texts of 2128 and 1732 characters"_s))
        << text.toStdString();
    EXPECT_TRUE(DocumentFiles().first().startsWith(T::RequestedFilePrefix + T::NameSeparator));
    // One request per document, by its number; set 1's session service signed in.
    const brenlow::ResultTable requests = brenlow::Run(u"test_file_requests"_s);
    ASSERT_EQ(requests.RowCount(), 2);
    EXPECT_EQ(requests.Text(0, u"ref_number"_s), u"41"_s);
    EXPECT_EQ(requests.Text(1, u"ref_number"_s), u"42"_s);
    EXPECT_EQ(peers->Peer().CallsOf("SignIn").last().Address, u"B1"_s);
}

TEST_P(DocumentIssueTest, ADoublePress_IssuesOnce)
{
    DocumentIssueView *view = Show('B');
    // The three clicks follow each other with no wait between them, so the first run cannot have
    // ended. The later two must be ignored and not kept for afterwards.
    view->issueButton->click();
    view->issueButton->click();
    view->issueAgainButton->click();
    EXPECT_TRUE(WaitUntil([&] { return view->LastOutcome().has_value(); }));
    EXPECT_EQ(peers->Peer().CallsOf("SendProcessedDocument").size(), 1);
    EXPECT_EQ(brenlow::Run(u"test_issued"_s).RowCount(), 1);
}

TEST_P(DocumentIssueTest, ClosingTheViewDuringTheWait_StillRecordsAndWrites)
{
    DocumentIssueView *view = Show('B');
    view->issueButton->click();
    // Makes sure that the window closes in the middle of a run; otherwise the test would prove
    // nothing.
    ASSERT_TRUE(view->IsBusy());
    view->window()->close();
    // Watches the folder and not the view, which may be gone with its window. The files are the
    // last step, so once both are there the record must be complete too.
    EXPECT_TRUE(WaitUntil([&] { return DocumentFiles().size() == 2; }));
    const brenlow::ResultTable issued = brenlow::Run(u"test_issued"_s);
    ASSERT_EQ(issued.RowCount(), 1);
    EXPECT_FALSE(issued.Text(0, u"issued_at"_s).isEmpty());
}

TEST_P(DocumentIssueTest, FiveHundredRows_AreIssuedInOneDocumentWithARequestEach)
{
    DocumentIssueView *view = Show('B');
    QList<ImportRow> rows { DocumentRows::ImportRowHeader() };
    // 500 items of 1.25 make the 625.00 checked below, so a row lost or sent twice would show in
    // the total as well as in the count.
    for (int row = 0; row < 500; ++row) {
        rows.append(Item(u"1.25"_s));
    }
    view->ShowImportRows(rows);
    EXPECT_EQ(Press(view, view->issueButton).toStdString(), std::string());
    EXPECT_EQ(brenlow::Run(u"test_issued_rows"_s).RowCount(), 500);
    EXPECT_EQ(brenlow::Run(u"test_issued"_s).Text(0, u"amount"_s), u"625.00"_s);
}

TEST_P(DocumentIssueTest, Screenshots_TheActionsStepAfterAnIssueAndAfterAFailure)
{
    // Runs only when a folder for the pictures is named; elsewhere the test counts as skipped, not
    // as passed.
    if (qEnvironmentVariableIsEmpty("BACKDESK_SCREENSHOT_DIR")) {
        GTEST_SKIP() << "BACKDESK_SCREENSHOT_DIR is not set";
    }
    DocumentIssueView *view = Show('B');
    view->noteEditor->setPlainText(u"March delivery"_s);
    EXPECT_EQ(Press(view, view->issueButton).toStdString(), std::string());
    // The parameter is the engine's name, which keeps the second engine's picture from replacing
    // the first's.
    TakeScreenshot(view->window(), u"document_issue_done_"_s + QString::fromStdString(GetParam()));

    peers->Peer().SetFault("SendProcessedDocument", u"The document service is closed today."_s);
    // Clicks directly instead of through Press, which would dismiss the alert before the picture
    // could be taken.
    view->issueButton->click();
    ASSERT_TRUE(WaitUntil([] { return VisibleAlert() != nullptr; }));
    TakeScreenshot(view->window(),
                   u"document_issue_failed_"_s + QString::fromStdString(GetParam()));
    ClickDialogButton(VisibleAlert(), T::AlertDismiss);
}

// Runs each TEST_P above once per engine, with the engine's name as the parameter. Without an
// instantiation none of them would run.
BACKOFFICE_ENGINE_TEST_SUITE(DocumentIssueTest);

} // namespace
