#pragma once

#include "document_rows.h"
#include "document_xml.h"

#include "platform/error.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Issuing electronic documents and requesting their files: the two sending chains (sign in,
// have the document processed, send it), the issue of one or many documents with the back
// office's reservation and outcome, the two files of each, and the file request. Everything
// a run needs is captured before its first wait, so a run ends the same whether or not its view
// is still open.
namespace DocumentIssue {

/// A step of an issue or of a file request that failed; its text names the step and carries the
/// service's or the system's words.
class IssueStepError : public platform::Error
{
public:
    using Error::Error;
};

/// What the document service answered: its reply as an XML document and a file in Base64.
struct DocumentReply
{
    QString ReplyXml;
    QString Content;
};

/// Signs in to the session service of endpoint set `set` (1 or 2), has its processing service
/// process `document` with the token, and sends the processed text with the same token and
/// true to its document service. IssueStepError names the step that failed.
QCoro::Task<DocumentReply> SendThroughEndpointSet(int set, QString document);

enum class Variant { A, B };

/// One run of a builder, as captured from the view.
struct IssueJob
{
    Variant DocumentVariant = Variant::B;
    bool SingleForm = true;
    /// The endpoint set every document of the run goes through.
    int EndpointSet = 1;
    DocumentXml::DocumentValues Values;
    QString RecordKey;
    QString Note;
    QString UserCode;
    QByteArray PickedFileContent;
    /// The imported lists, header row at position 0.
    QList<ImportedDocumentRow> ImportedDocuments;
    QList<ImportRow> ImportRows;
    /// Where the files go; made when missing.
    QString Folder;
};

/// What a run did.
struct IssueOutcome
{
    /// The numbers of the documents issued and recorded, in order.
    QStringList IssuedNumbers;
    /// The files written, two a document.
    QStringList Files;
    /// Why the run stopped, in words (which document, which step, what was said); none when
    /// every document was issued.
    std::optional<QString> Failure;
};

/// The documents of `job` (one in the single form, one per row after the header in the list
/// form): each is checked first, then gets a number, is built, sent, recorded with its rows in
/// the back office and written as two files. Every document is checked before the first number
/// is reserved. Never throws: a failure ends the run and is told in IssueOutcome::Failure.
QCoro::Task<IssueOutcome> Issue(IssueJob job);

/// The folder of the issued files and of requested files: "Documents" in the user's home.
QString DocumentsFolder();

/// `text` as a part of a file name: without path separators, `..`, control characters and the
/// characters that no file system takes, and never a reserved device name.
QString SafeFileNamePart(const QString &text);

/// A free path for `name` + `extension` in `folder`: the name itself or, when a file is there,
/// the name with " (2)", " (3)" ... added. IssueStepError when the path would leave `folder`.
QString FreePath(const QString &folder, const QString &name, const QString &extension);

/// Writes `bytes` to `path` through a temporary file renamed into place, so that a failure
/// leaves no empty or half file; IssueStepError naming the path and the reason.
void WriteWholeFile(const QString &path, const QByteArray &bytes);

/// One file request, as captured from the view.
struct FileRequestJob
{
    QString Party;
    QString Detail;
    QString Option;
    QString RecordLabel;
    QList<ImportedDocumentRow> ImportedDocuments;
    QString Folder;
};

/// Signs in to set 1, asks the file request service for the file of the imported documents,
/// writes the answer as UTF-8 beside the issued files and notes each document's request in the
/// back office. Returns the path written; IssueStepError names the step that failed.
QCoro::Task<QString> RequestFile(FileRequestJob job);

} // namespace DocumentIssue
