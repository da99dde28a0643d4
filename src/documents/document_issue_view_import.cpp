// The import of the document issue view: the files the user picks become the rows of the rows
// table. Which files are read follows the document's variant, so the table always shows what
// the issue buttons will issue: variant A issues the imported documents, variant B the rows.

#include "document_import.h"
#include "document_issue_view.h"
#include "documents_texts.h"
#include "one_file_import.h"

#include "brenlow/back_office_call.h"
#include "brenlow/back_office_error.h"
#include "platform/activity_indicator.h"
#include "platform/file_picker.h"
#include "platform/page.h"
#include "platform/picker.h"
#include "session/user_context.h"

#include <QDir>

#include <memory>

using namespace DocumentsTexts;

namespace {

std::optional<QString> HomeRate(const QString &column)
{
    const brenlow::ResultTable &home = UserContext::Instance().HomeTable;
    if (home.RowCount() == 0 || home.ColumnIndex(column) < 0) {
        return std::nullopt;
    }
    return home.Text(0, column);
}

} // namespace

QCoro::Task<> DocumentIssueView::ImportRowsAsync()
{
    QPointer self(this);
    const Variant variant = DocumentVariant();
    if (variant == Variant::Undecided) {
        co_await Tell(ImportFailedTitle, ImportNoTypeMessage);
        co_return;
    }
    if (variant == Variant::A) {
        const QStringList paths =
            co_await platform::FilePicker::PickMultipleAsync(ImportDocumentsTitle, {}, this);
        if (!self || paths.isEmpty()) {
            co_return;
        }
        co_await ImportXmlDocuments(paths);
        co_return;
    }
    const std::optional<QString> path =
        co_await platform::FilePicker::PickAsync(ImportFileTitle, {}, this);
    if (!self || !path) {
        co_return;
    }
    co_await ImportOneFile(*path);
}

QCoro::Task<> DocumentIssueView::ImportXmlDocuments(QStringList paths)
{
    // Every document takes the unit's code as it is now; without one nothing can be imported.
    const auto unit = choice04Picker->SelectedAs<CatalogOptionItem>();
    if (!unit) {
        co_await Tell(ImportFailedTitle, ImportNoUnitMessage);
        co_return;
    }
    DocumentImport::DocumentContext context;
    context.Choice04Code = unit->Code;
    context.AddedRate = HomeRate(AddedRateColumn);
    context.DeductedRate = HomeRate(DeductedRateColumn);

    QString failure;
    {
        const platform::ActivityIndicator::Busy running(importIndicator);
        try {
            ShowImportedDocuments(DocumentImport::ReadStampedDocuments(paths, context));
        } catch (const DocumentImport::ImportError &error) {
            failure = error.Message();
        }
    }
    if (!failure.isEmpty()) {
        co_await Tell(ImportFailedTitle, ImportFailedMessage.arg(failure));
    }
}

QCoro::Task<> DocumentIssueView::ImportOneFile(QString path)
{
    // A newer import started while this one waits wins: this one then changes nothing.
    const int generation = ++importGeneration;
    QList<ImportRow> rows;
    QString failure;
    {
        const platform::ActivityIndicator::Busy running(importIndicator);
        try {
            rows = DocumentImport::ReadOneFileRows(path);
        } catch (const DocumentImport::ImportError &error) {
            failure = error.Message();
        }
    }
    if (!failure.isEmpty()) {
        co_await Tell(ImportFailedTitle, ImportFailedMessage.arg(failure));
        co_return;
    }
    co_await FinishImportRows(std::move(rows), QDir::toNativeSeparators(path), generation);
}

QCoro::Task<> DocumentIssueView::FinishImportRows(QList<ImportRow> rows, QString file)
{
    co_await FinishImportRows(std::move(rows), std::move(file), ++importGeneration);
}

QCoro::Task<> DocumentIssueView::FinishImportRows(QList<ImportRow> rows, QString file,
                                                  int generation)
{
    QPointer self(this);
    auto running = std::make_unique<platform::ActivityIndicator::Busy>(importIndicator);
    if (rows.isEmpty()) {
        running.reset();
        co_await Tell(ImportFailedTitle, ImportFailedMessage.arg(ImportNoRowsMessage.arg(file)));
        co_return;
    }
    rows.prepend(DocumentRows::ImportRowHeader());
    // The texts go as the JSON array they are, bound as one value: the back office splits it
    // with its JSON functions, so no text can change the statement.
    brenlow::BackOfficeRequest request;
    request.OperationName = MatchOperation;
    request.Parameters.Add(MatchListParam, DocumentImport::LookupList(rows));
    brenlow::ResultTable matches;
    QString failure;
    try {
        matches = co_await brenlow::ExecuteAsync(std::move(request));
    } catch (const brenlow::BackOfficeError &error) {
        failure = ImportMatchFailedMessage.arg(file, error.Message());
    }
    if (!self || generation != importGeneration) {
        co_return;
    }
    running.reset();
    if (!failure.isEmpty()) {
        co_await Tell(ImportFailedTitle, ImportFailedMessage.arg(failure));
        co_return;
    }
    DocumentImport::MatchRows(rows, matches);
    ShowImportRows(std::move(rows));
}
