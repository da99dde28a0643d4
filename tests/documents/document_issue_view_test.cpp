// The document issue view on the demo back office: its first load, the record load with its
// parties, pickers and defaults, the linked document type, the steps and their gate, the two
// dates, the attached file, and the rows table with its cell actions.
#include "brenlow/back_office_call.h"
#include "documents/document_dates.h"
#include "documents/document_issue_view.h"
#include "documents/documents_screens.h"
#include "documents/documents_texts.h"
#include "home/home_page.h"
#include "home/home_screens.h"
#include "home/home_texts.h"
#include "home/screen_names.h"
#include "home/screen_registry.h"
#include "platform/activity_indicator.h"
#include "platform/clock.h"
#include "platform/editor.h"
#include "platform/entry.h"
#include "platform/page.h"
#include "platform/picker.h"
#include "platform/popup_host_page.h"
#include "platform/switch.h"
#include "session/document_choice_lists.h"
#include "session/user_context.h"
#include "support/files.h"
#include "support/home_controls.h"
#include "support/hosted_view_fixture.h"
#include "support/hostile.h"
#include "support/platform_dialogs.h"
#include "support/screenshot.h"
#include "support/session_fixture.h"
#include "support/tab_order.h"
#include "support/wait.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QGraphicsEffect>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

namespace T = DocumentsTexts;
using namespace testing_support;
using namespace Qt::StringLiterals;

// The home view, as a plain hosted view: the menu test needs only its tab.
class HomeProbe : public platform::HostedView
{
public:
    HomeProbe()
    {
        setProperty(platform::BindingContextProperty, platform::HomeViewMarker);
        connect(this, &platform::ContentView::Loaded, this, [this] {
            if (Host() && firstLoad) {
                firstLoad = false;
                Host()->AddNavigationBar(this, u"Home"_s);
            }
        });
    }
    bool firstLoad = true;
};

// The view in a page of its own, hosted by a home page that is never shown, for the signed-in
// demo user.
class DocumentIssueViewTest : public HostedViewTest<>
{
protected:
    // Shows a new view and waits until the record list is there.
    DocumentIssueView *Show()
    {
        auto *page = new platform::Page;
        auto *view = new DocumentIssueView(page);
        auto *layout = new QVBoxLayout(page);
        layout->addWidget(view);
        view->SetHost(host.get());
        application->OpenWindow(page)->resize(1280, 860);
        EXPECT_TRUE(WaitUntil([&] { return view->recordPicker->count() > 1; }));
        return view;
    }

    // Chooses the record of `formCode` and presses the load button; waits until the load has
    // set the dates.
    static void Load(DocumentIssueView *view, const QString &formCode)
    {
        const QList<CatalogPickerItem> items = view->recordPicker->ItemsAs<CatalogPickerItem>();
        const auto found = std::find_if(items.begin(), items.end(),
                                        [&](const auto &item) { return item.Key == formCode; });
        ASSERT_NE(found, items.end()) << formCode.toStdString();
        view->recordPicker->SetSelectedIndex(int(found - items.begin()));
        view->date1Entry->clear();
        QTest::mouseClick(view->loadRecordButton, Qt::LeftButton);
        ASSERT_TRUE(WaitUntil([&] { return !view->date1Entry->text().isEmpty(); }));
    }

    static QString Selected(const platform::Picker *picker)
    {
        const auto item = picker->SelectedAs<CatalogOptionItem>();
        return item ? item->Line : u"(none)"_s;
    }

    static void SelectLine(platform::Picker *picker, const QString &line)
    {
        const QList<CatalogOptionItem> items = picker->ItemsAs<CatalogOptionItem>();
        for (int index = 0; index < items.size(); ++index) {
            if (items.at(index).Line == line) {
                picker->SetSelectedIndex(index);
                return;
            }
        }
        ADD_FAILURE() << "no line " << line.toStdString();
    }

    // Whether `text` is the record format of a time within a minute of the clock's now.
    static bool IsNow(const QString &text)
    {
        const auto parsed = DocumentDates::Parse(text);
        return parsed && std::abs(parsed->secsTo(platform::Clock::Now())) < 60;
    }

    // Answers the alert that shows with `button`; returns its message.
    static QString AnswerAlert(const QString &button = T::AlertDismiss)
    {
        QDialog *alert = WaitForAlert();
        EXPECT_NE(alert, nullptr);
        if (!alert) {
            return {};
        }
        const QString message = DialogMessage(alert);
        EXPECT_TRUE(ClickDialogButton(alert, button))
            << DialogButtons(alert).join(u'|').toStdString();
        EXPECT_TRUE(WaitUntil([] { return !VisibleAlert(); }));
        return message;
    }
};

TEST_P(DocumentIssueViewTest, Opening_ShowsTheRecordBarOnlyWithThePlaceholderAndTheFocusInIt)
{
    DocumentIssueView *view = Show();
    const auto items = view->recordPicker->ItemsAs<CatalogPickerItem>();
    EXPECT_EQ(items.first().Key, T::PlaceholderKey);
    EXPECT_EQ(items.first().Label, T::PlaceholderLabel);
    EXPECT_EQ(items.at(1).Key, u"A"_s);
    EXPECT_EQ(items.at(1).Label, u"Order"_s);
    EXPECT_EQ(view->recordPicker->SelectedIndex(), 0);
    EXPECT_TRUE(WaitUntil([&] { return QApplication::focusWidget() == view->recordPicker; }));
    EXPECT_TRUE(view->headerGrid->isVisible());
    for (QWidget *hidden :
         { view->partyAPanel, view->partyBPanel, static_cast<QWidget *>(view->detailStepButton),
           view->detailGrid, view->rowsGrid, view->actionsGrid }) {
        EXPECT_FALSE(hidden->isVisible()) << hidden->objectName().toStdString();
    }
    EXPECT_EQ(TabCount(host.get()), 1);

    // The placeholder loads nothing.
    QTest::mouseClick(view->loadRecordButton, Qt::LeftButton);
    QTest::keyClick(view->loadRecordButton, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(view->date1Entry->text().isEmpty());
    EXPECT_FALSE(view->partyAPanel->isVisible());

    // Shown again: no second tab and no second list.
    QWidget *page = view->parentWidget();
    view->setParent(nullptr);
    view->setParent(page);
    page->layout()->addWidget(view);
    view->show();
    QApplication::processEvents();
    EXPECT_EQ(TabCount(host.get()), 1);
    EXPECT_EQ(view->recordPicker->count(), items.size());
}

TEST_P(DocumentIssueViewTest, LoadingARecord_SplitsItsPartiesAndSelectsTheDefaults)
{
    DocumentIssueView *view = Show();
    Load(view, u"A"_s);
    EXPECT_TRUE(view->partyAPanel->isVisible() && view->partyBPanel->isVisible());
    EXPECT_TRUE(view->detailStepButton->isVisible());
    EXPECT_EQ(view->partyAEntry1->text(), u"Northwind Trading Ltd"_s);
    EXPECT_EQ(view->partyAEntry2->text(), u"GB-284 5519 03"_s);
    EXPECT_EQ(view->partyAEntry4->text(), u"12 Quay Street, Bristol BS1 4DJ"_s);
    EXPECT_EQ(view->partyBEntry1->text(), u"AUSTIN MOTORS LIMITED"_s);
    EXPECT_EQ(view->partyBEntry2->text(), u"GB-771 2093 48"_s);
    EXPECT_EQ(view->partyBEntry4->text(), u"Unit 4, Dock Road, Liverpool L20 8EF"_s);
    EXPECT_EQ(view->partyBEntry5->text(), u"accounts@austin-motors.example"_s);
    EXPECT_TRUE(IsNow(view->date1Entry->text())) << view->date1Entry->text().toStdString();
    EXPECT_TRUE(IsNow(view->date2Entry->text()));

    // Every picker has its whole catalogue.
    EXPECT_EQ(view->partyACatalogPicker->count(), DocumentChoiceList09::Lines().size());
    EXPECT_EQ(view->choice07Picker->count(), DocumentChoiceList07::Lines().size());
    EXPECT_EQ(view->choice10Picker->count(), DocumentChoiceList10::Lines().size());
    const QList<std::pair<platform::Picker *, QString>> defaults {
        { view->choice06Picker, u"01 - Sales invoice"_s },
        { view->choice05Picker, u"S - Standard rate"_s },
        { view->choice02Picker, u"1 - Normal issue"_s },
        { view->choice04Picker, u"H87 - Piece"_s },
        { view->choice07Picker, u"30 - Credit transfer"_s },
        { view->choice08Picker, u"001 - Goods sold"_s },
        { view->choice10Picker, u"GBP - Pound Sterling"_s },
        { view->partyACatalogPicker, u"R01 - General regime"_s },
        { view->partyBCatalogPicker, u"R02 - Simplified regime"_s },
        { view->choice01Picker, u"(none)"_s },
        { view->choice03Picker, u"(none)"_s },
    };
    for (const auto &[picker, line] : defaults) {
        EXPECT_EQ(Selected(picker), line) << picker->objectName().toStdString();
    }
    EXPECT_EQ(view->DocumentVariant(), DocumentIssueView::Variant::B);
    // The code set picker shows the rebuilt line and keeps the whole code.
    EXPECT_EQ(view->choice08Picker->currentText(), u"001 - Goods sold"_s);
    EXPECT_EQ(view->choice08Picker->SelectedAs<CatalogOptionItem>()->Code, u"G,SALE,001"_s);

    // A record whose defaults match no line selects none of them; the fixed ones stay.
    Load(view, u"C"_s);
    EXPECT_EQ(view->partyBEntry1->text(), u"Harbour Freight BV"_s);
    for (platform::Picker *picker :
         { view->choice02Picker, view->choice10Picker, view->partyBCatalogPicker }) {
        EXPECT_EQ(Selected(picker), u"(none)"_s) << picker->objectName().toStdString();
    }
    EXPECT_EQ(Selected(view->choice05Picker), u"S - Standard rate"_s);
    EXPECT_EQ(Selected(view->partyACatalogPicker), u"R01 - General regime"_s);

    // Loading again makes no further calendars.
    EXPECT_EQ(view->findChildren<QCalendarWidget *>().size(), 2);
}

TEST_P(DocumentIssueViewTest, EachLoad_StartsFromEmptyParties)
{
    DocumentIssueView *view = Show();
    Load(view, u"A"_s);
    // The payment lacks the issuer's tax id and the customer's marked address: the order's stay
    // nowhere.
    Load(view, u"B"_s);
    EXPECT_EQ(view->partyAEntry1->text(), u"Northwind Trading Ltd"_s);
    EXPECT_EQ(view->partyAEntry2->text(), QString());
    EXPECT_EQ(view->partyBEntry1->text(), u"Café Lumière SARL"_s);
    EXPECT_EQ(view->partyBEntry4->text(), QString());
    EXPECT_EQ(Selected(view->choice02Picker), u"2 - Issue without connection"_s);
    EXPECT_EQ(Selected(view->choice10Picker), u"EUR - Euro"_s);
}

TEST_P(DocumentIssueViewTest, ARecordNotFound_ClearsThePartiesHidesThePanelsAndSaysSo)
{
    DocumentIssueView *view = Show();
    Load(view, u"A"_s);
    const QList<CatalogPickerItem> items = view->recordPicker->ItemsAs<CatalogPickerItem>();
    const int returns = int(std::find_if(items.begin(), items.end(),
                                         [](const auto &item) { return item.Key == u"D"_s; })
                            - items.begin());
    view->recordPicker->SetSelectedIndex(returns);
    QTest::mouseClick(view->loadRecordButton, Qt::LeftButton);
    const QString message = AnswerAlert();
    EXPECT_TRUE(message.contains(u"Return"_s) && message.contains(u"(code D)"_s))
        << message.toStdString();
    EXPECT_TRUE(WaitUntil([] { return VisibleDialogs().isEmpty(); }));
    for (platform::Entry *entry :
         { view->partyAEntry1, view->partyAEntry2, view->partyAEntry4, view->partyBEntry1,
           view->partyBEntry2, view->partyBEntry4, view->partyBEntry5 }) {
        EXPECT_EQ(entry->text(), QString()) << entry->objectName().toStdString();
    }
    EXPECT_FALSE(view->partyAPanel->isVisible() || view->partyBPanel->isVisible());
    EXPECT_FALSE(view->detailStepButton->isVisible());
    // The catalogues and their fixed defaults are there; the record's are not.
    EXPECT_EQ(Selected(view->choice05Picker), u"S - Standard rate"_s);
    EXPECT_EQ(Selected(view->choice02Picker), u"(none)"_s);
    EXPECT_EQ(view->RecordTable().RowCount(), 0);
}

TEST_P(DocumentIssueViewTest, TheTaxDocumentType_ForcesFivePickersAndTheOthersPutTheUsersBack)
{
    DocumentIssueView *view = Show();
    Load(view, u"A"_s);
    // The user's own choices before the tax document type.
    SelectLine(view->choice04Picker, u"LTR - Litre"_s);
    SelectLine(view->choice01Picker, u"03 - Contract"_s);
    const QList<platform::Picker *> linked { view->choice04Picker, view->choice07Picker,
                                             view->choice08Picker, view->choice10Picker,
                                             view->choice01Picker };
    const QStringList own { u"LTR - Litre"_s, u"30 - Credit transfer"_s, u"001 - Goods sold"_s,
                            u"GBP - Pound Sterling"_s, u"03 - Contract"_s };
    const QStringList forced { u"HUR - Hour"_s, u"97 - Clearing between partners"_s,
                               u"009 - Professional fees"_s, DocumentChoiceLists::FilterLine,
                               u"04 - Earlier invoice"_s };
    const auto selections = [&] {
        QStringList lines;
        for (const platform::Picker *picker : linked) {
            lines.append(Selected(picker));
        }
        return lines;
    };

    for (const QString &line : DocumentChoiceList06::Lines()) {
        SCOPED_TRACE(line.toStdString());
        const bool tax = line == DocumentChoiceLists::VariantALine;
        SelectLine(view->choice06Picker, line);
        EXPECT_EQ(selections(), tax ? forced : own);
        EXPECT_EQ(view->DocumentVariant(),
                  tax ? DocumentIssueView::Variant::A : DocumentIssueView::Variant::B);
        // Back to a plain type: the user's choices come back by their lines.
        SelectLine(view->choice06Picker, u"04 - Credit note"_s);
        EXPECT_EQ(selections(), own);
    }

    // A choice changed while the tax type holds is put aside at the next tax type, not lost.
    SelectLine(view->choice06Picker, DocumentChoiceLists::VariantALine);
    SelectLine(view->choice04Picker, u"KGM - Kilogram"_s);
    SelectLine(view->choice06Picker, u"05 - Debit note"_s);
    EXPECT_EQ(Selected(view->choice04Picker), u"LTR - Litre"_s);
}

TEST_P(DocumentIssueViewTest, Steps_GoForwardAndTheGateAsksForTheFileOfATaxDocument)
{
    DocumentIssueView *view = Show();
    Load(view, u"A"_s);
    QTest::keyClick(view->detailStepButton, Qt::Key_Return);
    EXPECT_FALSE(view->headerGrid->isVisible());
    EXPECT_TRUE(view->detailGrid->isVisible());
    EXPECT_TRUE(WaitUntil([&] { return view->date1Entry->hasFocus(); }));

    // The tax type with the switch on: the label says so as soon as the rows step opens.
    SelectLine(view->choice06Picker, DocumentChoiceLists::VariantALine);
    QTest::keyClick(view->rowsStepButton, Qt::Key_Return);
    EXPECT_FALSE(view->detailGrid->isVisible());
    EXPECT_TRUE(view->rowsGrid->isVisible());
    EXPECT_EQ(view->formModeLabel->text(), T::SingleFormTextA);
    view->singleFormSwitch->click();
    EXPECT_EQ(view->formModeLabel->text(), T::ListFormTextA);
    EXPECT_FALSE(view->IsSingleForm());
    view->singleFormSwitch->click();

    // No file yet: the gate says why and blinks the button that attaches one.
    QTest::keyClick(view->actionsStepButton, Qt::Key_Return);
    EXPECT_EQ(AnswerAlert(), T::MissingFileMessage);
    EXPECT_TRUE(WaitUntil([&] { return view->pickFileButton->graphicsEffect() != nullptr; }));
    EXPECT_TRUE(WaitUntil([&] { return view->pickFileButton->graphicsEffect() == nullptr; }));
    EXPECT_TRUE(view->rowsGrid->isVisible());
    EXPECT_FALSE(view->actionsGrid->isVisible());

    const QString file = Folder().filePath(u"signed.pdf"_s);
    ASSERT_TRUE(WriteFile(file, "%PDF-1.4 signed"));
    const auto attach = view->AttachFile(file);
    EXPECT_EQ(view->PickedFileContent, QByteArray("%PDF-1.4 signed"));
    QTest::mouseClick(view->actionsStepButton, Qt::LeftButton);
    EXPECT_TRUE(WaitUntil([&] { return view->actionsGrid->isVisible(); }));
    EXPECT_FALSE(view->rowsGrid->isVisible());
    // The import and the actions are there to use.
    EXPECT_TRUE(view->importButton->isEnabled());
    for (QPushButton *action :
         { view->issueButton, view->issueAgainButton, view->requestFileButton }) {
        EXPECT_TRUE(action->isEnabled()) << action->objectName().toStdString();
    }
}

TEST_P(DocumentIssueViewTest, Import_ReadsStampedDocumentsForTheTaxType_AndAFailureChangesNothing)
{
    UserContext::Instance().HomeTable = brenlow::Run(HomeTexts::HomeTableOperation);
    DocumentIssueView *view = Show();
    Load(view, u"A"_s);
    view->detailStepButton->click();
    SelectLine(view->choice06Picker, DocumentChoiceLists::VariantALine);
    view->rowsStepButton->click();
    const QDir samples(QStringLiteral(BACKDESK_SOURCE_DIR "/deploy/samples"));
    const QStringList stamped { samples.filePath(u"stamped-1001.xml"_s),
                                samples.filePath(u"stamped-1002.xml"_s),
                                samples.filePath(u"stamped-1003.xml"_s) };

    // The sample documents, picked together, give one row each behind the header.
    ASSERT_TRUE(view->importButton->isEnabled());
    QTest::mouseClick(view->importButton, Qt::LeftButton);
    QFileDialog *picker = WaitForFilePicker();
    ASSERT_NE(picker, nullptr);
    AcceptFilePicker(picker, stamped);
    ASSERT_TRUE(WaitUntil([&] { return view->ImportedDocuments.size() == 4; }));
    EXPECT_EQ(view->RowsModel()->Shown(), ImportRowsModel::Kind::ImportedDocuments);
    EXPECT_EQ(view->ImportedDocuments.at(0), DocumentRows::ImportedDocumentHeader());
    const ImportedDocumentRow &second = view->ImportedDocuments.at(2);
    EXPECT_EQ(second.DocumentId, u"DOC-1-000002"_s);
    EXPECT_EQ(second.Number, u"1002"_s);
    EXPECT_EQ(second.AppliedAmount, u"400.00"_s);
    // The unit chosen now, and the home table's rates in the rate format.
    EXPECT_EQ(second.Choice04Code, u"HUR"_s);
    EXPECT_EQ(second.AddedRate, u"0.180000"_s);
    EXPECT_EQ(second.DeductedRate, u"0.025000"_s);
    EXPECT_EQ(second.DeductedTotal, u"10.00"_s);
    EXPECT_EQ(view->rowsView->model()->index(3, 0).data().toString(), u"DOC-2-000003"_s);
    EXPECT_FALSE(view->importIndicator->isVisible());
    TakeScreenshot(view->window(), u"document_import_xml_"_s + QString::fromStdString(GetParam()));

    // A broken file among good ones: the alert names it, the shown documents stay.
    const QList<ImportedDocumentRow> before = view->ImportedDocuments;
    const QString broken = Folder().filePath(u"broken.xml"_s);
    ASSERT_TRUE(WriteFile(broken, "<bd:Document xmlns:bd=\"urn:backdesk:document:4\">"));
    const auto failed = view->ImportXmlDocuments({ stamped.at(0), broken });
    const QString message = AnswerAlert();
    EXPECT_TRUE(message.contains(QDir::toNativeSeparators(broken))) << message.toStdString();
    EXPECT_EQ(view->ImportedDocuments, before);
    EXPECT_FALSE(view->importIndicator->isVisible());

    // Without a unit nothing is read.
    view->choice04Picker->SetSelectedIndex(-1);
    const auto noUnit = view->ImportXmlDocuments(stamped);
    EXPECT_EQ(AnswerAlert(), T::ImportNoUnitMessage);
    EXPECT_EQ(view->ImportedDocuments, before);

    // Another type imports one spreadsheet or HTML file, which an XML document is not: it is
    // refused with a message and nothing changes.
    SelectLine(view->choice06Picker, u"04 - Credit note"_s);
    QTest::mouseClick(view->importButton, Qt::LeftButton);
    picker = WaitForFilePicker();
    ASSERT_NE(picker, nullptr);
    AcceptFilePicker(picker, { stamped.at(0) });
    EXPECT_TRUE(AnswerAlert().contains(u"neither an .xlsx workbook nor an HTML table"_s));
    EXPECT_EQ(view->ImportedDocuments, before);
    EXPECT_EQ(view->RowsModel()->Shown(), ImportRowsModel::Kind::ImportedDocuments);
}

// The view on the rows step of a plain document (variant B), which imports one file.
class DocumentOneFileImportTest : public DocumentIssueViewTest
{
protected:
    DocumentIssueView *ShowForOneFile()
    {
        DocumentIssueView *view = Show();
        Load(view, u"A"_s);
        view->detailStepButton->click();
        SelectLine(view->choice06Picker, u"04 - Credit note"_s);
        view->rowsStepButton->click();
        return view;
    }

    // Imports `path` through the button and the picker, as a person would.
    static void ImportThroughThePicker(DocumentIssueView *view, const QString &path)
    {
        QTest::mouseClick(view->importButton, Qt::LeftButton);
        QFileDialog *picker = WaitForFilePicker();
        ASSERT_NE(picker, nullptr);
        AcceptFilePicker(picker, { path });
    }

    // The matched code of each imported row, or "red" for a row the catalogue does not hold.
    static QStringList Matches(const DocumentIssueView *view)
    {
        QStringList matches;
        for (qsizetype row = 1; row < view->ImportRows.size(); ++row) {
            const ImportRow &imported = view->ImportRows.at(row);
            matches.append(imported.BackgroundColor == DocumentRows::UnmatchedBackground
                               ? u"red"_s
                               : imported.MatchedCode);
        }
        return matches;
    }

    static QString Sample(const QString &name)
    {
        return QDir(QStringLiteral(BACKDESK_SOURCE_DIR "/deploy/samples")).filePath(name);
    }
};

TEST_P(DocumentOneFileImportTest, AnHtmlTable_IsMatchedAndShown_AndAFileItCannotReadChangesNothing)
{
    DocumentIssueView *view = ShowForOneFile();
    ImportThroughThePicker(view, Sample(u"delivery-lines.html"_s));
    ASSERT_TRUE(WaitUntil([&] { return view->ImportRows.size() == 5; }));
    EXPECT_EQ(view->RowsModel()->Shown(), ImportRowsModel::Kind::ImportRows);
    EXPECT_FALSE(view->importIndicator->isVisible());
    EXPECT_EQ(Matches(view),
              (QStringList { u"PAL-1208"_s, u"FLM-0500"_s, u"CRN-0050"_s, u"red"_s }));
    const ImportRow &pallet = view->ImportRows.at(1);
    EXPECT_EQ(pallet.LookupText, u"Oak pallet 1200/800"_s);
    EXPECT_EQ(pallet.UnitPrice, u"1250.00"_s);
    EXPECT_EQ(pallet.Amount, u"1250.00"_s);
    EXPECT_EQ(pallet.MatchedValue, u"1250.00"_s);
    // The header row in front, dark grey with white text, as the table shows it.
    EXPECT_EQ(view->ImportRows.at(0).LookupText, DocumentRows::ImportRowTitles().at(5));
    const QModelIndex header = view->rowsView->model()->index(0, 5);
    EXPECT_EQ(header.data(Qt::BackgroundRole).value<QColor>(), QColor(70, 70, 70));
    EXPECT_EQ(header.data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::white));
    EXPECT_EQ(view->rowsView->model()->index(4, 5).data(Qt::BackgroundRole).value<QColor>(),
              DocumentRows::UnmatchedBackground);
    TakeScreenshot(view->window(), u"document_import_html_"_s + QString::fromStdString(GetParam()));

    // Files it cannot read, each said in an alert that names the file; the rows shown stay,
    // header first.
    const QList<ImportRow> before = view->ImportRows;
    const QString noTable = Folder().filePath(u"no-table.htm"_s);
    ASSERT_TRUE(WriteFile(noTable, "<html><body><p>No lines this week.</p></body></html>"));
    const QString workbook97 = Folder().filePath(u"lines.XLS"_s);
    ASSERT_TRUE(WriteFile(workbook97, "\xD0\xCF\x11\xE0"));
    const QString text = Folder().filePath(u"lines.txt"_s);
    ASSERT_TRUE(WriteFile(text, "Oak pallet 1200/800\t1250.00\n"));
    for (const auto &[path, words] :
         { std::pair { noTable, u"holds no rows"_s }, std::pair { workbook97, u".xlsx"_s },
           std::pair { text, u"neither"_s },
           std::pair { Folder().filePath(u"gone.html"_s), u"could not be read"_s } }) {
        const auto import = view->ImportOneFile(path);
        const QString message = AnswerAlert();
        EXPECT_TRUE(message.contains(QDir::toNativeSeparators(path))) << message.toStdString();
        EXPECT_TRUE(message.contains(words)) << message.toStdString();
        EXPECT_EQ(view->ImportRows, before);
        EXPECT_EQ(view->RowsModel()->Shown(), ImportRowsModel::Kind::ImportRows);
        EXPECT_FALSE(view->importIndicator->isVisible());
    }

    // A match that the back office cannot run changes nothing either.
    BackOffice().AddOperation(T::MatchOperation, u"SELECT * FROM bo_no_such_table"_s);
    ImportThroughThePicker(view, Sample(u"delivery-lines.html"_s));
    EXPECT_TRUE(AnswerAlert().contains(u"could not be matched"_s));
    EXPECT_EQ(view->ImportRows, before);
    EXPECT_FALSE(view->importIndicator->isVisible());
}

// On a back office that answers after 2 s the match runs on a worker: the indicator runs and the
// window answers meanwhile.
TEST_P(DocumentOneFileImportTest, TheMatch_RunsUnderTheIndicatorWhileTheWindowAnswers)
{
    DocumentIssueView *view = ShowForOneFile();
    BackOffice().SlowDown(T::MatchOperation, 2);
    const StallWatchdog watchdog;
    QElapsedTimer clock;
    clock.start();
    const auto import = view->ImportOneFile(Sample(u"delivery-lines.html"_s));
    EXPECT_TRUE(view->importIndicator->isVisible());
    EXPECT_TRUE(view->importIndicator->IsRunning());
    EXPECT_LT(clock.elapsed(), 1000) << "the match did not wait on a worker";
    ASSERT_TRUE(WaitUntil([&] { return view->ImportRows.size() == 5; }, 60000));
    EXPECT_GE(clock.elapsed(), 1000) << "the back office was not slowed";
    EXPECT_LT(watchdog.LongestMs(), StallWatchdog::BoundMs);
    EXPECT_FALSE(view->importIndicator->isVisible());
    EXPECT_FALSE(view->importIndicator->IsRunning());
}

TEST_P(DocumentOneFileImportTest, TheTable_FollowsTheKindOfTheLastImport)
{
    UserContext::Instance().HomeTable = brenlow::Run(HomeTexts::HomeTableOperation);
    DocumentIssueView *view = ShowForOneFile();
    const auto importXml = [&] {
        SelectLine(view->choice06Picker, DocumentChoiceLists::VariantALine);
        const auto task = view->ImportXmlDocuments({ Sample(u"stamped-1001.xml"_s) });
        ASSERT_TRUE(WaitUntil([&] {
            return view->RowsModel()->Shown() == ImportRowsModel::Kind::ImportedDocuments;
        }));
        EXPECT_EQ(view->rowsView->model()->rowCount(), 2);
        EXPECT_EQ(view->rowsView->model()->index(0, 0).data().toString(),
                  DocumentFormat::DocumentIdName);
    };
    importXml();

    // An HTML table: the rows' table; then XML documents again: theirs.
    SelectLine(view->choice06Picker, u"04 - Credit note"_s);
    const auto html = view->ImportOneFile(Sample(u"delivery-lines.html"_s));
    ASSERT_TRUE(WaitUntil([&] { return view->ImportRows.size() == 5; }));
    EXPECT_EQ(view->RowsModel()->Shown(), ImportRowsModel::Kind::ImportRows);
    EXPECT_EQ(view->rowsView->model()->rowCount(), 5);
    importXml();

    // The sample workbook, read from the file itself: one row per line, the price from column B
    // or else C, matched as any one-file import.
    SelectLine(view->choice06Picker, u"04 - Credit note"_s);
    ImportThroughThePicker(view, Sample(u"order-lines.xlsx"_s));
    // The HTML table's rows were five as well: wait for the workbook's second line.
    ASSERT_TRUE(WaitUntil([&] {
        return view->ImportRows.size() == 5
            && view->ImportRows.at(2).LookupText == u"Strapping coil 12 mm"_s;
    }));
    EXPECT_EQ(view->RowsModel()->Shown(), ImportRowsModel::Kind::ImportRows);
    EXPECT_FALSE(view->importIndicator->isVisible());
    EXPECT_EQ(Matches(view),
              (QStringList { u"PAL-1208"_s, u"STR-1200"_s, u"LBL-0100"_s, u"red"_s }));
    const ImportRow &label = view->ImportRows.at(3);
    EXPECT_EQ(label.UnitPrice, u"3.2"_s);
    EXPECT_EQ(label.Amount, u"3.20"_s);
    EXPECT_EQ(label.ItemText, u"Labels, priced from column C"_s);
    EXPECT_EQ(view->rowsView->model()->rowCount(), 5);
    TakeScreenshot(view->window(), u"document_import_xlsx_"_s + QString::fromStdString(GetParam()));
    EXPECT_EQ(view->rowsView->model()->index(2, 5).data().toString(), u"Strapping coil 12 mm"_s);
    EXPECT_EQ(view->rowsView->model()->index(0, 5).data().toString(),
              DocumentRows::ImportRowTitles().at(5));

    // Back to XML documents: their table again, and the rows stay for a later variant B issue.
    const QList<ImportRow> rows = view->ImportRows;
    importXml();
    EXPECT_EQ(view->ImportRows, rows);

    // Rows that are none are said, and the documents stay shown.
    const auto empty = view->FinishImportRows({}, u"empty.xlsx"_s);
    EXPECT_TRUE(AnswerAlert().contains(u"holds no rows"_s));
    EXPECT_EQ(view->RowsModel()->Shown(), ImportRowsModel::Kind::ImportedDocuments);
    EXPECT_EQ(view->ImportRows, rows);
}

TEST_P(DocumentIssueViewTest, TheGateOfAPlainDocument_OpensWithoutAFile)
{
    DocumentIssueView *view = Show();
    Load(view, u"A"_s);
    view->detailStepButton->click();
    view->rowsStepButton->click();
    EXPECT_EQ(view->formModeLabel->text(), T::SingleFormTextB);
    view->singleFormSwitch->click();
    EXPECT_EQ(view->formModeLabel->text(), T::ListFormTextB);
    view->actionsStepButton->click();
    EXPECT_TRUE(WaitUntil([&] { return view->actionsGrid->isVisible(); }));
    EXPECT_TRUE(VisibleDialogs().isEmpty());
}

TEST_P(DocumentIssueViewTest, ADateThatIsNone_IsResetToNowAfterARedFlash)
{
    DocumentIssueView *view = Show();
    Load(view, u"A"_s);
    view->detailStepButton->click();
    for (const QString &typed : { u"31.02.2027"_s, u"2027-13-01 10:00:00"_s, u"tomorrow"_s }) {
        SCOPED_TRACE(typed.toStdString());
        view->date2Entry->selectAll();
        QTest::keyClicks(view->date2Entry, typed);
        ASSERT_EQ(view->date2Entry->text(), typed);
        EXPECT_TRUE(WaitUntil([&] { return view->date2Entry->text() != typed; }));
        EXPECT_TRUE(IsNow(view->date2Entry->text())) << view->date2Entry->text().toStdString();
        EXPECT_EQ(view->date2Entry->styleSheet(), QString()) << "the flash ends";
        EXPECT_EQ(view->date2Calendar->selectedDate(), platform::Clock::Today());
    }
    // Emptied: reset too.
    view->date1Entry->clear();
    EXPECT_TRUE(WaitUntil([&] { return IsNow(view->date1Entry->text()); }));
}

TEST_P(DocumentIssueViewTest, OnlyTheLatestChangeOfADate_IsChecked)
{
    DocumentIssueView *view = Show();
    Load(view, u"A"_s);
    view->detailStepButton->click();
    // A wrong text corrected at once: the check of the wrong one finds the right one and keeps it.
    const QString right = u"2026-12-24 18:00:00"_s;
    view->date1Entry->setText(u"2026-12-2"_s);
    view->date1Entry->setText(right);
    // The second date's check starts later and resets: by then the first date's has run.
    view->date2Entry->setText(u"x"_s);
    EXPECT_TRUE(WaitUntil([&] { return view->date2Entry->text() != u"x"_s; }));
    EXPECT_EQ(view->date1Entry->text(), right);
    EXPECT_EQ(view->date1Entry->styleSheet(), QString());
}

TEST_P(DocumentIssueViewTest, TheCalendar_DropsDownOverTheRowsAndWritesTheDayWithTheTimeNow)
{
    DocumentIssueView *view = Show();
    Load(view, u"A"_s);
    view->detailStepButton->click();
    QCalendarWidget *calendar = view->date1Calendar;
    ASSERT_NE(calendar, nullptr);
    EXPECT_FALSE(calendar->isVisible());
    const QPoint date2Row = view->date2Entry->mapTo(view, QPoint(0, 0));
    QTest::mouseClick(view->date1CalendarTap, Qt::LeftButton);
    ASSERT_TRUE(calendar->isVisible());
    // Over the rows below its date, not pushing them down.
    EXPECT_GT(calendar->mapTo(view, calendar->rect().bottomLeft()).y(),
              view->choice06Picker->mapTo(view, QPoint(0, 0)).y());
    EXPECT_EQ(view->date2Entry->mapTo(view, QPoint(0, 0)), date2Row);
    QTest::mouseClick(view->date1CalendarTap, Qt::LeftButton);
    EXPECT_FALSE(calendar->isVisible());

    // From the keyboard: the calendar takes the focus, Return chooses, Escape folds it away.
    view->date1CalendarTap->setFocus();
    QTest::keyClick(view->date1CalendarTap, Qt::Key_Space);
    ASSERT_TRUE(calendar->isVisible());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(calendar->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), view->date1CalendarTap);

    QTest::mouseClick(view->date1CalendarTap, Qt::LeftButton);
    const QDate day = platform::Clock::Today().addDays(3);
    calendar->setSelectedDate(day);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_FALSE(calendar->isVisible());
    const QString text = view->date1Entry->text();
    EXPECT_TRUE(text.startsWith(day.toString(u"yyyy-MM-dd "_s))) << text.toStdString();
    const auto written = DocumentDates::Parse(text);
    ASSERT_TRUE(written.has_value());
    EXPECT_LT(std::abs(written->time().secsTo(platform::Clock::TimeOfDay())), 60);
    // The check accepts what the calendar wrote: it stays through a later check's run.
    view->date2Entry->setText(u"x"_s);
    EXPECT_TRUE(WaitUntil([&] { return view->date2Entry->text() != u"x"_s; }));
    EXPECT_EQ(view->date1Entry->text(), text);
}

TEST_P(DocumentIssueViewTest, AnAttachedFile_IsReadWholeWithinItsBoundOrRefusedWithItsReason)
{
    UseDeployment(Folder().path(), "[Documents]\nMaxAttachmentBytes = 10\n");
    DocumentIssueView *view = Show();
    Load(view, u"A"_s);
    view->detailStepButton->click();
    view->rowsStepButton->click();
    ASSERT_EQ(DocumentIssueView::MaxAttachmentBytes(), 10);

    // Through the file picker, as the user attaches one; its name shows as it is written.
    const QString fitting = Folder().filePath(u"<b>ten<i>.bin"_s);
    ASSERT_TRUE(WriteFile(fitting, "0123456789"));
    QTest::mouseClick(view->pickFileButton, Qt::LeftButton);
    QFileDialog *picker = WaitForFilePicker();
    ASSERT_NE(picker, nullptr);
    AcceptFilePicker(picker, { fitting });
    EXPECT_TRUE(WaitUntil([&] { return view->PickedFileContent == "0123456789"; }));
    EXPECT_EQ(view->pickedFileLabel->textFormat(), Qt::PlainText);
    EXPECT_TRUE(view->pickedFileLabel->text().contains(u"<b>ten<i>.bin"_s));

    struct Refused
    {
        QString path;
        QString says;
    };
    const QString larger = Folder().filePath(u"eleven.bin"_s);
    ASSERT_TRUE(WriteFile(larger, "01234567890"));
    const QString empty = Folder().filePath(u"empty.bin"_s);
    ASSERT_TRUE(WriteFile(empty, ""));
    const QString folder = Folder().filePath(u"a folder"_s);
    ASSERT_TRUE(QDir().mkpath(folder));
    QList<Refused> refusals { { larger, u"holds 11 bytes"_s },
                              { empty, u"is empty"_s },
                              { folder, u"folder"_s },
                              { Folder().filePath(u"gone.bin"_s), u"gone.bin"_s } };
    // A file the user may not read (not a case where the tests run with every right).
    const QString locked = Folder().filePath(u"locked.bin"_s);
    ASSERT_TRUE(WriteFile(locked, "0123"));
    QFile::setPermissions(locked, QFileDevice::WriteOwner);
    if (!QFileInfo(locked).isReadable()) {
        refusals.append({ locked, u"locked.bin"_s });
    }
    for (const Refused &refused : refusals) {
        SCOPED_TRACE(refused.path.toStdString());
        const auto attach = view->AttachFile(refused.path);
        const QString message = AnswerAlert();
        EXPECT_TRUE(message.contains(refused.says)) << message.toStdString();
        EXPECT_TRUE(message.contains(u"not attached"_s));
        EXPECT_EQ(view->PickedFileContent, QByteArray("0123456789")) << "the attached file stays";
    }
}

// The rows table, from a fixture of imported rows.
class DocumentRowsTest : public DocumentIssueViewTest
{
protected:
    DocumentIssueView *ShowRows()
    {
        DocumentIssueView *view = Show();
        Load(view, u"A"_s);
        view->detailStepButton->click();
        view->rowsStepButton->click();
        QList<ImportRow> rows { DocumentRows::ImportRowHeader() };
        ImportRow unmatched;
        unmatched.Quantity = u"0"_s;
        unmatched.LookupText = u"Widget A"_s;
        unmatched.UnitPrice = u"2.50"_s;
        unmatched.MatchedCode = u"M-1"_s;
        unmatched.BackgroundColor = DocumentRows::UnmatchedBackground;
        rows.append(unmatched);
        ImportRow matched;
        matched.LookupText = u"A looked-up text that is longer than any other cell of its table"_s;
        matched.UnitPrice = u"10"_s;
        matched.Amount = u"10.00"_s;
        matched.MatchedCode = u"M-2"_s;
        rows.append(matched);
        ImportRow unpriced;
        unpriced.Quantity = QString();
        unpriced.UnitPrice = u"n/a"_s;
        rows.append(unpriced);
        view->ShowImportRows(rows);
        return view;
    }

    static QRect Cell(DocumentIssueView *view, int row, int column)
    {
        return view->rowsView->visualRect(view->rowsView->model()->index(row, column));
    }

    static void Tap(DocumentIssueView *view, int row, int column)
    {
        view->rowsView->scrollTo(view->rowsView->model()->index(row, column));
        QTest::mouseClick(view->rowsView->viewport(), Qt::LeftButton, {},
                          Cell(view, row, column).center());
    }

    static QString Shown(DocumentIssueView *view, int row, int column)
    {
        return view->rowsView->model()->index(row, column).data().toString();
    }

    // Answers the prompt that shows with `answer`, or cancels it when there is none.
    static void AnswerPrompt(const std::optional<QString> &answer)
    {
        QDialog *prompt = WaitForPrompt();
        ASSERT_NE(prompt, nullptr);
        if (answer) {
            ASSERT_TRUE(TypeIntoPrompt(prompt, *answer));
            ASSERT_TRUE(ClickDialogButton(prompt, T::PromptAccept));
        } else {
            ASSERT_TRUE(ClickDialogButton(prompt, T::PromptCancel));
        }
        ASSERT_TRUE(WaitUntil([] { return !VisiblePrompt(); }));
    }

    platform::PopupHostPage *WaitForPopup(DocumentIssueView *view)
    {
        platform::PopupHostPage *popup = nullptr;
        EXPECT_TRUE(WaitUntil([&] {
            popup = view->window()->findChild<platform::PopupHostPage *>(u"rowCataloguePopup"_s);
            return popup && popup->isVisible();
        }));
        return popup;
    }

    static bool PopupGone(DocumentIssueView *view)
    {
        auto *popup = view->window()->findChild<platform::PopupHostPage *>(u"rowCataloguePopup"_s);
        return !popup || !popup->isVisible();
    }
};

TEST_P(DocumentRowsTest, TheTable_ShowsTheHeaderDarkTheUnmatchedRedAndItsColumnsFitted)
{
    DocumentIssueView *view = ShowRows();
    QAbstractItemModel *model = view->rowsView->model();
    ASSERT_EQ(model->rowCount(), 4);
    ASSERT_EQ(model->columnCount(), 10);
    EXPECT_EQ(Shown(view, 0, 0), u"Quantity"_s);
    EXPECT_EQ(model->index(0, 5).data(Qt::BackgroundRole).value<QColor>(), QColor(70, 70, 70));
    EXPECT_EQ(model->index(0, 5).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::white));
    EXPECT_EQ(model->index(1, 5).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::red));
    EXPECT_EQ(model->index(2, 5).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::white));
    EXPECT_EQ(model->index(2, 5).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));
    EXPECT_EQ(Shown(view, 2, 5), view->ImportRows.at(2).LookupText);
    EXPECT_EQ(Shown(view, 1, 1), DocumentChoiceLists::DefaultRowLine);

    // Each column as wide as its widest cell, the code sets at their fixed width.
    QHeaderView *columns = view->rowsView->horizontalHeader();
    EXPECT_EQ(columns->sectionSize(3), 130);
    const int widest = view->rowsView->fontMetrics().horizontalAdvance(Shown(view, 2, 5));
    EXPECT_GE(columns->sectionSize(5), widest);
    EXPECT_LT(columns->sectionSize(0), columns->sectionSize(5));

    // Each import replaces the rows: the table does not grow.
    view->ShowImportRows({ DocumentRows::ImportRowHeader(), ImportRow() });
    EXPECT_EQ(model->rowCount(), 2);
}

TEST_P(DocumentRowsTest, AQuantity_IsAskedOnceAndWrittenIntoItsRowWithTheAmount)
{
    DocumentIssueView *view = ShowRows();
    // A row whose quantity is set says so and changes nothing.
    Tap(view, 2, 0);
    EXPECT_EQ(AnswerAlert(T::PromptAccept), T::QuantitySetMessage);
    EXPECT_EQ(view->ImportRows.at(2).Quantity, u"1"_s);

    // Cancelled, or answered with nothing: nothing changes, nothing is said.
    Tap(view, 1, 0);
    AnswerPrompt(std::nullopt);
    Tap(view, 1, 0);
    AnswerPrompt(u"  "_s);
    EXPECT_TRUE(VisibleDialogs().isEmpty());
    EXPECT_EQ(view->ImportRows.at(1).Quantity, u"0"_s);

    // A positive whole number goes into the row, which turns white, with its amount.
    Tap(view, 1, 0);
    AnswerPrompt(u"5"_s);
    EXPECT_TRUE(WaitUntil([&] { return view->ImportRows.at(1).Quantity == u"5"_s; }));
    EXPECT_EQ(view->ImportRows.at(1).Amount, u"12.50"_s);
    EXPECT_EQ(view->ImportRows.at(1).BackgroundColor, QColor(Qt::white));
    EXPECT_EQ(Shown(view, 1, 0), u"5"_s);
    EXPECT_EQ(Shown(view, 1, 9), u"12.50"_s);
    EXPECT_EQ(view->rowsView->model()->index(1, 7).data(Qt::BackgroundRole).value<QColor>(),
              QColor(Qt::white));
    // Now it is set.
    Tap(view, 1, 0);
    EXPECT_EQ(AnswerAlert(T::PromptAccept), T::QuantitySetMessage);

    // An empty quantity counts as none: the prompt comes, and a price that is no number keeps
    // the amount as it was.
    Tap(view, 3, 0);
    AnswerPrompt(u"2"_s);
    EXPECT_TRUE(WaitUntil([&] { return view->ImportRows.at(3).Quantity == u"2"_s; }));
    EXPECT_TRUE(view->ImportRows.at(3).Amount.isNull());
}

TEST_P(DocumentRowsTest, AnAnswerThatIsNoPositiveWholeNumber_IsRefusedWithAMessage)
{
    DocumentIssueView *view = ShowRows();
    for (const QString &answer :
         { u"abc"_s, u"-3"_s, u"0"_s, u"1e308"_s, u"2.5"_s, u"99999999999"_s }) {
        SCOPED_TRACE(answer.toStdString());
        Tap(view, 1, 0);
        AnswerPrompt(answer);
        const QString message = AnswerAlert();
        EXPECT_TRUE(message.contains(answer)) << message.toStdString();
        EXPECT_EQ(view->ImportRows.at(1).Quantity, u"0"_s);
        EXPECT_EQ(view->ImportRows.at(1).BackgroundColor, QColor(Qt::red));
    }
    // The number column takes the same answers, without asking whether one is set.
    Tap(view, 2, 2);
    AnswerPrompt(u"7"_s);
    EXPECT_TRUE(WaitUntil([&] { return view->ImportRows.at(2).ItemFlag == u"7"_s; }));
    Tap(view, 2, 2);
    AnswerPrompt(u"seven"_s);
    AnswerAlert();
    EXPECT_EQ(view->ImportRows.at(2).ItemFlag, u"7"_s);
}

TEST_P(DocumentRowsTest, ACodeSet_IsChosenInAPopupAndAppliedByItsCloseLabelOnly)
{
    DocumentIssueView *view = ShowRows();
    Tap(view, 1, 3);
    platform::PopupHostPage *popup = WaitForPopup(view);
    ASSERT_NE(popup, nullptr);
    auto *picker = popup->findChild<platform::Picker *>(u"rowCataloguePicker"_s);
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->count(), DocumentChoiceList08::Lines().size());
    EXPECT_EQ(picker->itemText(0), u"001 - Goods sold"_s);
    EXPECT_TRUE(WaitUntil([&] { return picker->hasFocus(); }));
    picker->SetSelectedIndex(2);
    EXPECT_EQ(popup->findChild<QLabel *>(u"rowCatalogueGroup"_s)->text(), u"Group: EXPO"_s);
    EXPECT_EQ(popup->findChild<QLabel *>(u"rowCatalogueNumber"_s)->text(), u"Line number: 3"_s);

    // Escape closes the popup without the choice.
    QTest::keyClick(picker, Qt::Key_Escape);
    EXPECT_TRUE(WaitUntil([&] { return PopupGone(view); }));
    EXPECT_EQ(view->ImportRows.at(1).ItemText, DocumentFormat::DefaultItemText);

    // The close label applies it: the whole line into the row, the number shown in column 4,
    // and the matched code the back office gave kept for the row request.
    Tap(view, 1, 3);
    popup = WaitForPopup(view);
    ASSERT_NE(popup, nullptr);
    popup->findChild<platform::Picker *>(u"rowCataloguePicker"_s)->SetSelectedIndex(2);
    QTest::mouseClick(popup->findChild<QToolButton *>(u"rowCatalogueClose"_s), Qt::LeftButton);
    EXPECT_TRUE(WaitUntil([&] { return PopupGone(view); }));
    EXPECT_EQ(view->ImportRows.at(1).ItemText, u"G,EXPO,003 - Goods exported"_s);
    EXPECT_EQ(Shown(view, 1, 3), u"G,EXPO,003 - Goods exported"_s);
    EXPECT_EQ(Shown(view, 1, 4), u"3"_s);
    EXPECT_EQ(view->ImportRows.at(1).MatchedCode, u"M-1"_s);

    // Closed without a choice: nothing changes.
    Tap(view, 2, 3);
    popup = WaitForPopup(view);
    ASSERT_NE(popup, nullptr);
    QTest::mouseClick(popup->findChild<QToolButton *>(u"rowCatalogueClose"_s), Qt::LeftButton);
    EXPECT_TRUE(WaitUntil([&] { return PopupGone(view); }));
    EXPECT_EQ(view->ImportRows.at(2).ItemText, DocumentFormat::DefaultItemText);
}

TEST_P(DocumentRowsTest, AUnit_IsChosenFromTheKeyboardAndOtherCellsDoNothing)
{
    DocumentIssueView *view = ShowRows();
    // Return on a cell acts as a tap; Return in the popup's picker applies the choice.
    view->rowsView->setFocus();
    view->rowsView->setCurrentIndex(view->rowsView->model()->index(2, 8));
    QTest::keyClick(view->rowsView, Qt::Key_Return);
    platform::PopupHostPage *popup = WaitForPopup(view);
    ASSERT_NE(popup, nullptr);
    auto *picker = popup->findChild<platform::Picker *>(u"rowCataloguePicker"_s);
    EXPECT_EQ(picker->count(), DocumentChoiceList04::Lines().size());
    EXPECT_EQ(popup->findChild<QLabel *>(u"rowCatalogueGroup"_s), nullptr);
    EXPECT_TRUE(WaitUntil([&] { return picker->hasFocus(); }));
    picker->SetSelectedIndex(1);
    QTest::keyClick(picker, Qt::Key_Return);
    EXPECT_TRUE(WaitUntil([&] { return PopupGone(view); }));
    EXPECT_EQ(view->ImportRows.at(2).UnitKey, u"KGM - Kilogram"_s);
    EXPECT_EQ(Shown(view, 2, 8), u"KGM - Kilogram"_s);

    // Columns without an action, and the header row, open nothing.
    const QList<ImportRow> before = view->ImportRows;
    for (int column : { 1, 4, 5, 6, 7, 9 }) {
        Tap(view, 2, column);
    }
    for (int column : { 0, 2, 3, 8 }) {
        Tap(view, 0, column);
    }
    QApplication::processEvents();
    EXPECT_TRUE(VisibleDialogs().isEmpty());
    EXPECT_TRUE(PopupGone(view));
    EXPECT_EQ(view->ImportRows, before);
}

TEST_P(DocumentRowsTest, ImportedDocuments_AreShownReadOnly)
{
    DocumentIssueView *view = ShowRows();
    ImportedDocumentRow document;
    document.DocumentId = u"DOC-1"_s;
    document.Series = u"F001"_s;
    document.Number = u"17"_s;
    view->ShowImportedDocuments({ DocumentRows::ImportedDocumentHeader(), document });
    EXPECT_EQ(view->rowsView->model()->rowCount(), 2);
    EXPECT_EQ(Shown(view, 0, 0), DocumentFormat::DocumentIdName);
    EXPECT_EQ(Shown(view, 1, 0), u"DOC-1"_s);
    // The header row is dark although the XML import gives it no colours.
    EXPECT_EQ(view->rowsView->model()->index(0, 0).data(Qt::BackgroundRole).value<QColor>(),
              QColor(70, 70, 70));
    for (int column : { 0, 2, 3, 8 }) {
        Tap(view, 1, column);
    }
    QApplication::processEvents();
    EXPECT_TRUE(VisibleDialogs().isEmpty());
    EXPECT_TRUE(PopupGone(view));
    EXPECT_EQ(view->ImportedDocuments.at(1), document);
}

TEST_P(DocumentIssueViewTest, Tab_WalksEachStepInVisualOrder)
{
    DocumentIssueView *view = Show();
    Load(view, u"A"_s);
    // The header: the record bar, then the issuer's column, then the customer's.
    const QStringList header {
        u"recordPicker"_s,        u"loadRecordButton"_s, u"partyAEntry1"_s, u"partyAEntry2"_s,
        u"partyACatalogPicker"_s, u"partyAEntry4"_s,     u"partyBEntry1"_s, u"partyBEntry2"_s,
        u"partyBCatalogPicker"_s, u"partyBEntry4"_s,     u"partyBEntry5"_s, u"detailStepButton"_s
    };
    EXPECT_EQ(WidgetNames(TabStopsInFocusChain(view)), header);

    view->detailStepButton->click();
    view->detailScroll->widget()->resize(view->detailScroll->widget()->sizeHint());
    const TabOrder detail = TabOrderOf(view);
    EXPECT_EQ(WidgetNames(detail.chain), WidgetNames(detail.visual));
    EXPECT_EQ(WidgetNames(detail.chain).first(), u"rowsStepButton"_s);
    EXPECT_EQ(WidgetNames(detail.chain).at(1), u"date1Entry"_s);
    EXPECT_EQ(WidgetNames(detail.chain).last(), u"choice03Picker"_s);

    view->rowsStepButton->click();
    const TabOrder rows = TabOrderOf(view);
    EXPECT_EQ(WidgetNames(rows.chain), WidgetNames(rows.visual));
    EXPECT_EQ(WidgetNames(rows.chain),
              (QStringList { u"importButton"_s, u"pickFileButton"_s, u"singleFormSwitch"_s,
                             u"actionsStepButton"_s, u"rowsView"_s }));
}

TEST_P(DocumentIssueViewTest, TheDemoUsersMenu_OpensTheViewWithTheFocusInTheRecordPicker)
{
    home::ScreenRegistry::Instance().Register(
        ScreenNames::DateRangeSummary, home::ScreenPlacement::Hosted,
        [](const home::ScreenArguments &) { return new HomeProbe; });
    RegisterHomeScreens();
    RegisterDocumentsScreens();
    auto *home = new HomePage;
    application->SetMainPage(home);
    application->MainWindow()->resize(1280, 860);
    ASSERT_TRUE(WaitUntil([home] { return !home->FirstLoadPending; }, 15000));

    QTest::mouseClick(home->MenuButton, Qt::LeftButton);
    auto *menu = home->findChild<MenuTreeView *>();
    ASSERT_NE(menu, nullptr);
    for (const QString &caption : { u"Documents"_s, u"Document issue"_s }) {
        MenuNode *node = FindMenuNode(menu->ItemsSource(), caption);
        ASSERT_NE(node, nullptr) << caption.toStdString();
        EXPECT_TRUE(WaitUntil([&] { return TapMenuCaption(menu, node); }));
    }
    DocumentIssueView *view = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        return (view = qobject_cast<DocumentIssueView *>(home->CurrentView())) != nullptr;
    }));
    EXPECT_TRUE(WaitUntil([&] { return view->recordPicker->count() > 1; }));
    EXPECT_TRUE(WaitUntil([&] { return QApplication::focusWidget() == view->recordPicker; }));
    EXPECT_EQ(TabTitle(home, TabCount(home) - 1)->text(), T::TabTitle);
    home::ScreenRegistry::Instance().Unregister(ScreenNames::DocumentIssue);
}

BACKOFFICE_ENGINE_TEST_SUITE(DocumentIssueViewTest);
BACKOFFICE_ENGINE_TEST_SUITE(DocumentRowsTest);
BACKOFFICE_ENGINE_TEST_SUITE(DocumentOneFileImportTest);

} // namespace
