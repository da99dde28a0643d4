#pragma once

#include "document_rows.h"

#include "platform/error.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The readers of the document import: each turns a file into the rows of the document issue
// view, without a screen, so that each is tested as a function from a file to rows.
namespace DocumentImport {

/// A file the import could not read. The text names the file and says what was wrong, in words
/// for the person who imports.
class ImportError : public platform::Error
{
public:
    using Error::Error;
};

/// The largest XML document the import reads; a larger one is refused before it is read.
inline constexpr qint64 MaxXmlBytes = 20 * 1024 * 1024;

/// The bytes of the file at `path` when it holds at most `bound` bytes. ImportError otherwise:
/// `tooLarge` (with the file, its size and the bound) for a larger file, the reading failure's own
/// words for one that cannot be read.
QByteArray ReadImportFile(const QString &path, qint64 bound, const QString &tooLarge);

/// What every imported document takes from the view and the home table at import time.
struct DocumentContext
{
    /// The code of the unit chosen in the view.
    QString Choice04Code;
    /// The home table's two rates as stored (fractions); none when the table has no such value.
    std::optional<QString> AddedRate;
    std::optional<QString> DeductedRate;
};

/// One stamped document read from its XML text: the ids from its stamp, the series, number,
/// kind and amounts total from its root, the levies from its levy summary. `file` names the
/// document in the error's text. ImportError when the text is not such a document.
ImportedDocumentRow ReadStampedDocument(const QByteArray &xml, const QString &file,
                                        const DocumentContext &context);

/// The documents of `paths`, in that order, behind the header row. ImportError at the first
/// file that cannot be read: a list is given only when every file was read.
QList<ImportedDocumentRow> ReadStampedDocuments(const QStringList &paths,
                                                const DocumentContext &context);

} // namespace DocumentImport
