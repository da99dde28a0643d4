#pragma once

#include "document_rows.h"

#include "platform/error.h"

#include <QList>
#include <QString>

#include <optional>

// The electronic document's XML, built from plain values: what the document issue view's
// controls and the home table hold, captured before a document is issued, and the rows of the
// document. Pure functions, so that they are tested without a screen.
namespace DocumentXml {

/// A value that the document cannot be built without is missing or does not parse. Its text
/// says which, in words for the person who issues.
class DocumentBuildError : public platform::Error
{
public:
    using Error::Error;
};

/// The values of the view that a document reads: entry texts as typed, and the Code of each
/// catalogue picker's selected item (none when nothing is selected).
struct DocumentValues
{
    QString IssueDate;
    QString DueDate;
    QString IssuerName;
    QString IssuerTaxId;
    QString IssuerPlace;
    std::optional<QString> IssuerRegime;
    QString CustomerName;
    QString CustomerTaxId;
    QString CustomerAddress;
    QString CustomerMail;
    std::optional<QString> CustomerRegime;
    std::optional<QString> Choice01;
    std::optional<QString> Choice02;
    std::optional<QString> Choice04;
    std::optional<QString> Choice05;
    std::optional<QString> Choice06;
    std::optional<QString> Choice07;
    std::optional<QString> Choice08;
    std::optional<QString> Choice10;
    QString Detail;
    /// The home table's two rates as stored (fractions); none when the table has no such value.
    std::optional<QString> AddedRate;
    std::optional<QString> DeductedRate;
};

/// A built document: its text and what the issue reads back from it.
struct BuiltDocument
{
    QString Text;
    /// The amounts total, in the amount format.
    QString AmountsTotal;
    /// The second party's name and the root's date, as written.
    QString CustomerName;
    QString IssueDate;
};

/// The variant A document of `number` over the rows of `documents` at `positions` (in that
/// order; position 0, the header row, is never among them), its text patched.
/// DocumentBuildError names what is missing or does not parse.
BuiltDocument BuildDocumentA(const DocumentValues &values, const QString &number,
                             const QList<ImportedDocumentRow> &documents,
                             const QList<int> &positions);

/// The variant B document of `number` over the rows of `rows` at `positions`.
BuiltDocument BuildDocumentB(const DocumentValues &values, const QString &number,
                             const QList<ImportRow> &rows, const QList<int> &positions);

/// `text` (a decimal with `.` as the mark) in the amount format, or the rate format.
QString FormatAmount(const QString &text);
QString FormatRate(const QString &text);

} // namespace DocumentXml
