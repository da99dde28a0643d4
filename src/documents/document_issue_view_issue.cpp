// The document issue view's actions: the two issue buttons with the four builders, the sending
// chains they use and the file request.

#include "document_issue_view.h"
#include "documents_texts.h"

#include "brenlow/back_office_settings.h"
#include "platform/activity_indicator.h"
#include "platform/editor.h"
#include "platform/entry.h"
#include "platform/handler.h"
#include "platform/page.h"
#include "platform/picker.h"
#include "platform/switch.h"
#include "session/user_context.h"

#include <QPushButton>

using namespace DocumentsTexts;

namespace {

// An empty result means that the picker gave no catalogue item. It stays distinct from a selected
// item whose code is an empty text, so callers can tell a choice not made from a blank code.
std::optional<QString> CodeOf(const platform::Picker *picker)
{
    const auto item = picker->SelectedAs<CatalogOptionItem>();
    if (!item) {
        return std::nullopt;
    }
    return item->Code;
}

// Reads the first row of the signed-in user's home table. The row count and the column are checked
// before the read, so a table that is empty or lacks the column gives no value rather than a blank
// text.
std::optional<QString> HomeValue(const QString &column)
{
    const brenlow::ResultTable &home = UserContext::Instance().HomeTable;
    if (home.RowCount() == 0 || home.ColumnIndex(column) < 0) {
        return std::nullopt;
    }
    return home.Text(0, column);
}

} // namespace

QCoro::Task<DocumentIssue::DocumentReply>
DocumentIssueView::SendThroughEndpointSet1(QString document)
{
    return DocumentIssue::SendThroughEndpointSet(1, std::move(document));
}

QCoro::Task<DocumentIssue::DocumentReply>
DocumentIssueView::SendThroughEndpointSet2(QString document)
{
    return DocumentIssue::SendThroughEndpointSet(2, std::move(document));
}

QCoro::Task<> DocumentIssueView::IssueSelected()
{
    // The set is handed to the run, not switched on for everyone while it waits.
    return DispatchIssue(2);
}

QCoro::Task<> DocumentIssueView::IssueSelectedAgain()
{
    // The shared setting is read once, at the click, and travels on as a plain number, so
    // switching it later does not redirect a run already under way.
    return DispatchIssue(brenlow::BackOfficeConfig::Shared().UseSecondEndpointSet ? 2 : 1);
}

// Not a coroutine itself: the form and the variant are read during the call, and the chosen
// builder's task is handed back to be awaited. With variant B, the switch off and set 2, it goes
// through IssueDocumentB2Async to RunIssue(B, false, 2).
QCoro::Task<> DocumentIssueView::DispatchIssue(int endpointSet)
{
    const bool single = IsSingleForm();
    switch (DocumentVariant()) {
    case Variant::A:
        return single ? IssueDocumentA1Async(endpointSet) : IssueDocumentA2Async(endpointSet);
    case Variant::B:
        return single ? IssueDocumentB1Async(endpointSet) : IssueDocumentB2Async(endpointSet);
    case Variant::Undecided:
        break;
    }
    return Tell(AlertTitle, NoTypeMessage);
}

QCoro::Task<> DocumentIssueView::IssueDocumentA1Async(int endpointSet)
{
    return RunIssue(DocumentIssue::Variant::A, true, endpointSet);
}

QCoro::Task<> DocumentIssueView::IssueDocumentA2Async(int endpointSet)
{
    return RunIssue(DocumentIssue::Variant::A, false, endpointSet);
}

QCoro::Task<> DocumentIssueView::IssueDocumentB1Async(int endpointSet)
{
    return RunIssue(DocumentIssue::Variant::B, true, endpointSet);
}

QCoro::Task<> DocumentIssueView::IssueDocumentB2Async(int endpointSet)
{
    return RunIssue(DocumentIssue::Variant::B, false, endpointSet);
}

// Copies the inputs as they stand, with no checks: dates stay the typed text, and a choice not
// made stays an empty optional. The choice03 picker is left out because only the file request uses
// it.
DocumentXml::DocumentValues DocumentIssueView::CaptureValues() const
{
    DocumentXml::DocumentValues values;
    values.IssueDate = date1Entry->text();
    values.DueDate = date2Entry->text();
    values.IssuerName = partyAEntry1->text();
    values.IssuerTaxId = partyAEntry2->text();
    values.IssuerPlace = partyAEntry4->text();
    values.IssuerRegime = CodeOf(partyACatalogPicker);
    values.CustomerName = partyBEntry1->text();
    values.CustomerTaxId = partyBEntry2->text();
    values.CustomerAddress = partyBEntry4->text();
    values.CustomerMail = partyBEntry5->text();
    values.CustomerRegime = CodeOf(partyBCatalogPicker);
    values.Choice01 = CodeOf(choice01Picker);
    values.Choice02 = CodeOf(choice02Picker);
    values.Choice04 = CodeOf(choice04Picker);
    values.Choice05 = CodeOf(choice05Picker);
    values.Choice06 = CodeOf(choice06Picker);
    values.Choice07 = CodeOf(choice07Picker);
    values.Choice08 = CodeOf(choice08Picker);
    values.Choice10 = CodeOf(choice10Picker);
    values.Detail = detailEntry->text();
    values.AddedRate = HomeValue(AddedRateColumn);
    values.DeductedRate = HomeValue(DeductedRateColumn);
    return values;
}

std::optional<DocumentIssue::IssueJob>
DocumentIssueView::CaptureIssue(DocumentIssue::Variant variant, bool singleForm, int endpointSet,
                                QString &refusal) const
{
    const auto record = recordPicker->SelectedAs<CatalogPickerItem>();
    // Position 0 is the placeholder in front of the records, so an index of 0 is refused just like
    // no selection; the first real record is at 1.
    if (recordPicker->SelectedIndex() <= 0 || !record) {
        refusal = NoRecordMessage;
        return std::nullopt;
    }
    // Only the list that this variant issues counts: rows imported for B do not let a run of A
    // start.
    const bool empty =
        variant == DocumentIssue::Variant::A ? ImportedDocuments.isEmpty() : ImportRows.isEmpty();
    if (empty) {
        refusal = NoRowsMessage;
        return std::nullopt;
    }
    DocumentIssue::IssueJob job;
    job.DocumentVariant = variant;
    job.SingleForm = singleForm;
    job.EndpointSet = endpointSet;
    job.Values = CaptureValues();
    job.RecordKey = record->Key;
    job.Note = noteEditor->toPlainText();
    const brenlow::ResultTable &user = UserContext::Instance().UserTable;
    // A missing user row or column does not stop the run; the job then carries an empty user code.
    job.UserCode = user.RowCount() > 0 && user.ColumnIndex(UserCodeColumn) >= 0
        ? user.Text(0, UserCodeColumn)
        : QString();
    // Qt containers copy on write, so edits made in the rows table during the run change the
    // view's lists and not the job's.
    job.PickedFileContent = PickedFileContent;
    job.ImportedDocuments = ImportedDocuments;
    job.ImportRows = ImportRows;
    job.Folder = DocumentIssue::DocumentsFolder();
    return job;
}

// The flag is what turns a second run away; the disabled buttons and the indicator only show it.
// Issuing and the file request share it, so neither can start while the other runs.
void DocumentIssueView::SetBusy(bool on)
{
    busy = on;
    for (QPushButton *button : { issueButton, issueAgainButton, requestFileButton }) {
        button->setEnabled(!on);
    }
    issueIndicator->setVisible(on);
    issueIndicator->SetRunning(on);
}

QCoro::Task<> DocumentIssueView::Tell(QString title, QString message)
{
    // Without a page to show it on, the message is dropped and the caller carries on as if it had
    // been dismissed.
    if (platform::Page *page = AlertPage()) {
        co_await page->DisplayAlert(title, message, AlertDismiss);
    }
}

QCoro::Task<> DocumentIssueView::RunIssue(DocumentIssue::Variant variant, bool singleForm,
                                          int endpointSet)
{
    if (busy) {
        co_return;
    }
    QString refusal;
    // Captured before the view turns busy, so a refusal has no state to undo. Nothing is awaited
    // between the busy check and SetBusy(true) on the accepted path, so a second click cannot slip
    // in between.
    std::optional<DocumentIssue::IssueJob> job =
        CaptureIssue(variant, singleForm, endpointSet, refusal);
    if (!job) {
        co_await Tell(IssueFailedTitle, refusal);
        co_return;
    }
    SetBusy(true);
    QPointer self(this);
    // The run holds its own copy of everything: it ends, recorded, even when the view closes.
    DocumentIssue::IssueOutcome outcome = co_await DocumentIssue::Issue(std::move(*job));
    // The view may have been destroyed during the wait; from here on its members may be touched
    // only if it still exists.
    if (!self) {
        co_return;
    }
    // Released before the alert, so the buttons do not stay disabled until the user dismisses a
    // failure message.
    SetBusy(false);
    lastOutcome = outcome;
    if (outcome.Failure) {
        co_await Tell(IssueFailedTitle, *outcome.Failure);
    }
}

QCoro::Task<> DocumentIssueView::OnRequestFileClicked()
{
    if (busy) {
        co_return;
    }
    // Asked in the view's own window, which the question then holds.
    platform::Page *page = AlertPage();
    if (!page) {
        co_return;
    }
    QPointer self(this);
    const bool accepted =
        co_await page->DisplayAlert(RequestFileTitle, RequestFileQuestion, Yes, No);
    // The view can close while the question is open, and closing or declining both end here
    // without a request.
    if (!self || !accepted) {
        co_return;
    }
    co_await RequestDocumentFile();
}

QCoro::Task<> DocumentIssueView::RequestDocumentFile()
{
    // Checked again because an issue run may have started while the question was waiting for its
    // answer.
    if (busy) {
        co_return;
    }
    const std::optional<QString> option = CodeOf(choice03Picker);
    if (!option) {
        co_await Tell(RequestFailedTitle, NoFileKindMessage);
        co_return;
    }
    // Position 0 is the header row, so a list of 1 holds no document and is refused, while a list
    // of 2 holds one.
    if (ImportedDocuments.size() < 2) {
        co_await Tell(RequestFailedTitle, NoDocumentsMessage);
        co_return;
    }
    DocumentIssue::FileRequestJob job;
    job.Party = partyAEntry2->text();
    job.Detail = detailEntry->text();
    job.Option = *option;
    const auto record = recordPicker->SelectedAs<CatalogPickerItem>();
    // A record is optional here, unlike for issuing: without one the label is simply empty.
    job.RecordLabel = record ? record->Label : QString();
    job.ImportedDocuments = ImportedDocuments;
    job.Folder = DocumentIssue::DocumentsFolder();

    SetBusy(true);
    QPointer self(this);
    // Kept outside the try block because C++ does not allow co_await inside a catch handler; the
    // alert has to wait until the handler has ended.
    std::optional<QString> failure;
    try {
        co_await DocumentIssue::RequestFile(std::move(job));
    } catch (const std::exception &error) {
        failure = QString::fromUtf8(error.what());
    }
    if (!self) {
        co_return;
    }
    SetBusy(false);
    if (failure) {
        co_await Tell(RequestFailedTitle, *failure);
    }
}
