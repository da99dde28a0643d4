// Issuing electronic documents: the sending chains of the two endpoint sets, the run of one or
// many documents (check, reserve, build, send, read the reply, record, write the files) and the
// file request.

#include "document_issue.h"

#include "documents_texts.h"

#include "brenlow/back_office_call.h"
#include "platform/clock.h"
#include "platform/deployment.h"
#include "platform/small_file.h"
#include "soap_clients/endpoint_sets.h"
#include "soap_clients/soap_services_settings.h"
#include "widgets/back_office_clock.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <pugixml.hpp>

namespace DocumentIssue {

namespace {

namespace F = DocumentFormat;
namespace T = DocumentsTexts;

// Turns a captured job into issued documents or a requested file. Issue splits the rows into
// documents, builds each once as a trial, then takes them one after another through Reserve,
// Build, SendThroughEndpointSet, Read, Record and WriteFiles, each stage feeding the next.
// RequestFile signs in, asks for one file, writes it and then notes the request for each document.
// Failures travel as IssueStepError, raised by Fail or Step with the step's name: Issue turns them
// into a Failure text, while RequestFile lets them reach its caller. Jobs are taken by value, so
// they outlast the waits.
[[noreturn]] void Fail(const QString &step, const QString &why)
{
    throw IssueStepError(T::StepFailedText.arg(step, why));
}

QString Why(const std::exception &error)
{
    return QString::fromUtf8(error.what());
}

// Runs `call` and names `step` when it fails.
template<class Call> auto Step(const QString &step, Call &&call)
{
    try {
        // Only what is thrown while the call runs gets the step's name. A lambda with a co_await
        // in it would return a task and fail later, outside this try, so the awaited calls below
        // have try blocks of their own.
        return call();
    } catch (const IssueStepError &) {
        // It already names its step. Without this handler a Fail inside the call, as in Reserve,
        // could get a second step name wrapped around its text.
        throw;
    } catch (const std::exception &error) {
        Fail(step, Why(error));
    }
}

// Runs the chain for the endpoint set given as a type: Set supplies the client and response types
// and the number shown in the step names. The document comes in by value because the coroutine's
// frame has to keep it until ProcessDocumentAsync, after the first wait.
template<class Set> QCoro::Task<DocumentReply> SendThrough(QString document)
{
    const int set = Set::Number;
    const QString signInStep = T::SignInStep.arg(set);
    using Session = typename Set::SessionServiceClient;
    using Processing = typename Set::DocumentProcessingServiceClient;
    using Documents = typename Set::DocumentServiceClient;
    // Every client with its configuration 0, made for this one chain.
    std::optional<Session> session;
    std::optional<QCoro::Task<typename Set::SignInResponse>> signIn;
    Step(signInStep, [&] {
        const soap_clients::SignInAccount account =
            soap_clients::SoapServicesSettings::Account(platform::Deployment::Instance(), set);
        session.emplace(typename Session::EndpointConfiguration(0));
        // The task is kept here and awaited only once the other two clients exist, so a client
        // that cannot be constructed ends the chain before the sign-in's answer is waited for.
        signIn.emplace((*session).SignInAsync(account.UserName, account.Password));
        return 0;
    });
    std::optional<Processing> processing;
    std::optional<Documents> documents;
    Step(T::ProcessingStep.arg(set), [&] {
        processing.emplace(typename Processing::EndpointConfiguration(0));
        return 0;
    });
    Step(T::SendingStep.arg(set), [&] {
        documents.emplace(typename Documents::EndpointConfiguration(0));
        return 0;
    });

    typename Set::SignInResponse signedIn;
    try {
        // A failure held in the task comes out at this co_await and not where the task was made,
        // so both places use the same step name.
        signedIn = co_await std::move(*signIn);
    } catch (const std::exception &error) {
        Fail(signInStep, Why(error));
    }
    QString processed;
    try {
        processed = co_await processing->ProcessDocumentAsync(document, signedIn.Body.Token);
    } catch (const std::exception &error) {
        Fail(T::ProcessingStep.arg(set), Why(error));
    }
    typename Set::DocumentRecord04 reply;
    try {
        // The token of the same sign-in, read again.
        reply =
            co_await documents->SendProcessedDocumentAsync(processed, signedIn.Body.Token, true);
    } catch (const std::exception &error) {
        Fail(T::SendingStep.arg(set), Why(error));
    }
    co_return DocumentReply { reply.ReplyXml, reply.Content };
}

// What the document service's reply gives the issue.
struct ReadReply
{
    // Kept as the reply gives it, with any blanks around it; Read trims only a copy, to refuse an
    // id that is blank.
    QString DocumentId;
    QByteArray Content;
};

// Takes the id from an attribute on the first child of a holder element and decodes the file that
// came beside the XML. The holder is found by its position, not its name, so an element added to
// or moved in the reply changes what is read here.
ReadReply Read(const DocumentReply &reply, Variant variant)
{
    pugi::xml_document document;
    const QByteArray xml = reply.ReplyXml.toUtf8();
    const pugi::xml_parse_result parsed = document.load_buffer(
        xml.constData(), std::size_t(xml.size()), pugi::parse_default & ~pugi::parse_doctype);
    if (!parsed) {
        Fail(T::ReplyStep, T::NotXmlText.arg(QString::fromUtf8(parsed.description())));
    }
    // The root is the document's last child.
    const pugi::xml_node root = document.last_child();
    // Starts as a null node. If variant A's root has fewer than five children it stays null, and
    // pugixml then hands back an empty attribute, which ends in the missing id failure below.
    pugi::xml_node holder;
    if (variant == Variant::A) {
        int index = 0;
        for (const pugi::xml_node &child : root.children()) {
            // The count starts at 0, so the match on 4 picks the fifth child.
            if (index++ == 4) {
                holder = child;
                break;
            }
        }
    } else {
        holder = root.last_child();
    }
    const pugi::xml_attribute id =
        holder.first_child().attribute(F::DocumentIdName.toStdString().c_str());
    if (id.empty() || QString::fromUtf8(id.value()).trimmed().isEmpty()) {
        Fail(T::ReplyStep, T::NoDocumentIdText);
    }
    QByteArray base64 = reply.Content.toLatin1();
    // The Base64 may be broken into lines. simplified turns each run of white space into one blank
    // and replace removes those: QUJD and REVG on two lines become "QUJD REVG", then "QUJDREVG",
    // which decodes to ABCDEF.
    base64 = base64.simplified().replace(' ', QByteArray());
    const auto decoded =
        QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
    // Decoding fails on a character outside the Base64 alphabet. The second test refuses any text
    // that is not plain ASCII, because only ASCII gives the same bytes in Latin-1 and UTF-8.
    if (!decoded || reply.Content.toLatin1() != reply.Content.toUtf8()) {
        Fail(T::ReplyStep, T::BadContentText);
    }
    return { QString::fromUtf8(id.value()), *decoded };
}

// An existing folder passes, since mkpath succeeds for it. A plain file in its place, or a path
// that cannot be made, fails under the caller's step.
void MakeFolder(const QString &folder, const QString &step)
{
    const QFileInfo info(folder);
    if ((info.exists() && !info.isDir()) || !QDir().mkpath(folder)) {
        Fail(step, T::FolderText.arg(QDir::toNativeSeparators(folder)));
    }
}

// The documents of the run: the positions of the rows each holds.
QList<QList<int>> Documents(const IssueJob &job)
{
    // Position 0 is the header, so rows run from 1 to count - 1. With a header and three rows the
    // single form gives {{1, 2, 3}} and the list form {{1}, {2}, {3}}. With a header alone the
    // single form still gives one document, without rows, and the list form gives none.
    const qsizetype count =
        job.DocumentVariant == Variant::A ? job.ImportedDocuments.size() : job.ImportRows.size();
    QList<int> rows;
    for (int position = 1; position < count; ++position) {
        rows.append(position);
    }
    if (job.SingleForm) {
        return { rows };
    }
    QList<QList<int>> documents;
    for (const int position : rows) {
        documents.append(QList<int> { position });
    }
    return documents;
}

// The positions index the list that Documents counted, so both functions must choose the same list
// for a variant. Issue calls this twice for a document: first with F::K1 as its number, then with
// the reserved one.
DocumentXml::BuiltDocument Build(const IssueJob &job, const QString &number,
                                 const QList<int> &positions)
{
    return job.DocumentVariant == Variant::A
        ? DocumentXml::BuildDocumentA(job.Values, number, job.ImportedDocuments, positions)
        : DocumentXml::BuildDocumentB(job.Values, number, job.ImportRows, positions);
}

// The reservation and the outcome share the operation and its eleven parameters.
brenlow::BackOfficeParameters IssueParameters(const IssueJob &job, const QString &number,
                                              const QString &series, const QString &documentId,
                                              const QByteArray &reply, const QByteArray &file,
                                              const QByteArray &attached, const QString &amount,
                                              const QString &kind)
{
    // Reserve passes fixed texts and empty arrays for what is not known yet; Record passes the
    // values of the document that was sent.
    brenlow::BackOfficeParameters parameters;
    parameters.Add(T::IssueNumberParam, number)
        .Add(T::IssueRecordParam, job.RecordKey)
        .Add(T::IssueSeriesParam, series)
        .Add(T::IssueDocumentIdParam, documentId)
        .Add(T::IssueReplyParam, reply)
        .Add(T::IssueReplyFileParam, file)
        .Add(T::IssueAttachedFileParam, attached)
        .Add(T::IssueAmountParam, amount)
        .Add(T::IssueNoteParam, job.Note)
        .Add(T::IssueKindParam, kind)
        .Add(T::IssueUserParam, job.UserCode);
    return widgets::AddNow(parameters);
}

// Runs the issue operation with F::K1 as the number and takes the new number from the first row of
// the result. No row, an empty number or F::K1 coming back all count as a failed reservation, so
// nothing is sent under a number that was not reserved.
QString Reserve(const IssueJob &job)
{
    return Step(T::ReservationStep, [&] {
        const QString kind = job.DocumentVariant == Variant::A ? F::TaxKindMark : F::K2;
        const brenlow::ResultTable reserved =
            brenlow::Run(T::IssueOperation,
                         IssueParameters(job, F::K1, F::ReservedText, F::ReservedText, QByteArray(),
                                         QByteArray(), QByteArray(), F::AmountFormat, kind));
        const QString number =
            reserved.RowCount() > 0 ? reserved.Text(0, T::IssueNumberColumn) : QString();
        if (number.isEmpty() || number == F::K1) {
            Fail(T::ReservationStep, T::NoNumberText);
        }
        return number;
    });
}

// Sends the outcome under the reserved number first, then makes one call for each row of the
// document: the referred number in variant A, the item code and unit price in variant B. All of it
// runs in one Step, so whichever call fails, the recording step is named.
void Record(const IssueJob &job, const QString &number, const QList<int> &positions,
            const DocumentXml::BuiltDocument &built, const DocumentReply &reply,
            const ReadReply &read)
{
    Step(T::RecordingStep, [&] {
        const bool a = job.DocumentVariant == Variant::A;
        const QString kind = a && job.SingleForm ? F::TaxKindMark : F::K2;
        brenlow::Run(T::IssueOperation,
                     IssueParameters(job, number, F::Series + number, read.DocumentId,
                                     reply.ReplyXml.toUtf8(), read.Content,
                                     a ? job.PickedFileContent : QByteArray(), built.AmountsTotal,
                                     kind));
        for (const int position : positions) {
            if (a) {
                // A row without a number is still recorded, with F::K1 in its place; the item rows
                // below do the same for an empty code.
                const QString referred = job.ImportedDocuments.at(position).Number;
                brenlow::Run(
                    T::ReferenceRowOperation,
                    brenlow::BackOfficeParameters()
                        .Add(T::IssueNumberParam, number)
                        .Add(T::ReferenceNumberParam, referred.isEmpty() ? F::K1 : referred));
            } else {
                const ImportRow &row = job.ImportRows.at(position);
                brenlow::Run(
                    T::ItemRowOperation,
                    brenlow::BackOfficeParameters()
                        .Add(T::IssueNumberParam, number)
                        .Add(T::ItemCodeParam, row.MatchedCode.isEmpty() ? F::K1 : row.MatchedCode)
                        .Add(T::IssueAmountParam, row.UnitPrice)
                        .Add(T::IssueUserParam, job.UserCode));
            }
        }
        return 0;
    });
}

QStringList WriteFiles(const IssueJob &job, const DocumentXml::BuiltDocument &built,
                       const DocumentReply &reply, const ReadReply &read)
{
    MakeFolder(job.Folder, T::FilesStep);
    QString customer = built.CustomerName;
    customer.replace(u' ', T::NameSeparator);
    QString date = built.IssueDate;
    for (const QChar mark : { u'-', u'T', u':' }) {
        // Must come before SafeFileNamePart, which drops colons and would run the digits together:
        // 10:20 would become 1020.
        date.replace(mark, T::NameSeparator);
    }
    const QString name = SafeFileNamePart(read.DocumentId) + T::NameSeparator
        + SafeFileNamePart(customer) + T::NameSeparator + SafeFileNamePart(date);
    const QString replyPath = FreePath(job.Folder, name, T::ReplyExtension);
    WriteWholeFile(replyPath, reply.ReplyXml.toUtf8());
    // Looked for only after the first file is written, so the two paths would differ even if the
    // extensions were equal.
    const QString contentPath = FreePath(job.Folder, name, T::ContentExtension);
    WriteWholeFile(contentPath, read.Content);
    return { replyPath, contentPath };
}

// The row numbers of `positions`, as the rows table shows them.
QString RowOf(const QList<int> &positions)
{
    // The first position is enough: Issue calls this only in the list form, where each document
    // holds exactly one row.
    return positions.isEmpty() ? QString() : QString::number(positions.first());
}

} // namespace

QCoro::Task<DocumentReply> SendThroughEndpointSet(int set, QString document)
{
    // Any number other than 2 goes to set 1. Both branches move the document into the coroutine's
    // own parameter, so nothing refers back to this function after it returns.
    if (set == 2) {
        return SendThrough<EndpointSet2>(std::move(document));
    }
    return SendThrough<EndpointSet1>(std::move(document));
}

QString DocumentsFolder()
{
    return QDir(QDir::homePath()).filePath(T::DocumentsFolderName);
}

// The order of the passes matters. Characters are dropped first, because that can bring dots
// together; then dots are collapsed, the ends trimmed, the length cut and device names looked for.
// For example, a/b:c..d becomes abc..d and then abc.d. When nothing is left, the fallback name is
// returned.
QString SafeFileNamePart(const QString &text)
{
    QString safe;
    safe.reserve(text.size());
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format
            || QStringLiteral("/\\\\:*?\"<>|").contains(c)) {
            continue;
        }
        safe.append(c);
    }
    // Repeated because one pass can leave a pair behind: four dots become two, then one.
    while (safe.contains(QStringLiteral(".."))) {
        safe.replace(QStringLiteral(".."), QStringLiteral("."));
    }
    // Leading dots hide a file; trailing dots and blanks some systems drop.
    while (!safe.isEmpty() && (safe.front() == u'.' || safe.front().isSpace())) {
        safe.remove(0, 1);
    }
    while (!safe.isEmpty() && (safe.back() == u'.' || safe.back().isSpace())) {
        safe.chop(1);
    }
    // Limits one part, not the whole name: WriteFiles joins three parts, so its names can be
    // longer.
    safe.truncate(80);
    static const QStringList reserved = {
        QStringLiteral("CON"),  QStringLiteral("PRN"),  QStringLiteral("AUX"),
        QStringLiteral("NUL"),  QStringLiteral("COM1"), QStringLiteral("COM2"),
        QStringLiteral("COM3"), QStringLiteral("COM4"), QStringLiteral("COM5"),
        QStringLiteral("COM6"), QStringLiteral("COM7"), QStringLiteral("COM8"),
        QStringLiteral("COM9"), QStringLiteral("LPT1"), QStringLiteral("LPT2"),
        QStringLiteral("LPT3"), QStringLiteral("LPT4"), QStringLiteral("LPT5"),
        QStringLiteral("LPT6"), QStringLiteral("LPT7"), QStringLiteral("LPT8"),
        QStringLiteral("LPT9")
    };
    // Only the text before the first dot is compared, in any letter case: con.txt becomes
    // _con.txt, while CONTRACT stays as it is.
    if (reserved.contains(safe.section(u'.', 0, 0), Qt::CaseInsensitive)) {
        safe.prepend(u'_');
    }
    return safe.isEmpty() ? T::FallbackFileName : safe;
}

// Tries the plain name, then numbered ones until nothing exists at the path: with a.xml and a
// (2).xml present it returns a (3).xml. It only looks and creates nothing, so a second call before
// the file is written returns the same path.
QString FreePath(const QString &folder, const QString &name, const QString &extension)
{
    const QString root = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    for (int attempt = 1;; ++attempt) {
        const QString candidate = attempt == 1
            ? name + extension
            : QStringLiteral("%1 (%2)%3").arg(name).arg(attempt).arg(extension);
        const QString path = QDir::cleanPath(root + T::PathSeparator + candidate);
        // cleanPath has resolved any ".." by now. The first test refuses a path outside the
        // folder, the second a path in a subfolder, so the file always lies directly in root.
        if (!path.startsWith(root + T::PathSeparator) || QFileInfo(path).path() != root) {
            Fail(T::FilesStep, T::OutsideFolderText.arg(candidate, root));
        }
        if (!QFileInfo::exists(path)) {
            return path;
        }
    }
}

void WriteWholeFile(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    // The tests run in this order and stop at the first failure. A short write counts as one, and
    // nothing appears under the path before commit succeeds.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        // Read before cancelWriting, so that the text is that of the call that failed.
        const QString reason = file.errorString();
        file.cancelWriting();
        Fail(T::FilesStep, T::FileWriteText.arg(QDir::toNativeSeparators(path), reason));
    }
}

// Runs the documents strictly one after another and stops at the first failure; those finished
// before it stay issued and listed. A list form without rows ends at once, with no numbers and no
// Failure.
QCoro::Task<IssueOutcome> Issue(IssueJob job)
{
    IssueOutcome outcome;
    const QList<QList<int>> documents = Documents(job);
    // Every document is built once before a number is reserved, so that a value that does
    // not parse wastes no number and stops the run before its first document.
    for (const QList<int> &positions : documents) {
        try {
            // The result is dropped; only an exception matters here.
            Build(job, F::K1, positions);
        } catch (const std::exception &error) {
            const QString said = T::StepFailedText.arg(T::BuildStep, Why(error));
            outcome.Failure = job.SingleForm
                ? T::SingleFailedMessage.arg(said)
                : T::ListFailedMessage.arg(RowOf(positions), said, T::NoneIssuedText);
            co_return outcome;
        }
    }

    for (const QList<int> &positions : documents) {
        QString number;
        // Tells the catch block on which side of Record a failure fell. From then on the document
        // counts as issued, even if writing its files fails.
        bool recorded = false;
        try {
            number = Reserve(job);
            const DocumentXml::BuiltDocument built =
                Step(T::BuildStep, [&] { return Build(job, number, positions); });
            const DocumentReply reply =
                co_await SendThroughEndpointSet(job.EndpointSet, built.Text);
            const ReadReply read = Read(reply, job.DocumentVariant);
            // Recorded before the files: what the service issued is never lost to a full disk.
            Record(job, number, positions, built, reply, read);
            recorded = true;
            outcome.Files += WriteFiles(job, built, reply, read);
            // The number is listed here on success and in the catch block when only the files
            // failed, so it is listed once either way.
            outcome.IssuedNumbers.append(number);
        } catch (const std::exception &error) {
            if (recorded) {
                outcome.IssuedNumbers.append(number);
            }
            const QString said = Why(error);
            if (job.SingleForm) {
                outcome.Failure = recorded ? T::SingleRecordedMessage.arg(number, said)
                                           : T::SingleFailedMessage.arg(said);
            } else {
                // The failing document's own number is taken out of this copy, to tell it apart
                // from the earlier ones. With 7 and 8 done, and 9 recorded before its files
                // failed, the detail names 9 by itself and then "7, 8", while IssuedNumbers holds
                // all three.
                QStringList before = outcome.IssuedNumbers;
                QString detail;
                if (recorded) {
                    before.removeLast();
                    detail = T::ThatOneRecordedText.arg(number) + u' ';
                }
                detail += before.isEmpty()
                    ? T::NoneIssuedText
                    : T::IssuedBeforeText.arg(before.join(QStringLiteral(", ")));
                outcome.Failure = T::ListFailedMessage.arg(RowOf(positions), said, detail);
            }
            co_return outcome;
        }
    }
    co_return outcome;
}

// Local faults come first: both request texts are read before a client is made or the sign-in
// started, so a missing setting or file stops the request before any service is called.
QCoro::Task<QString> RequestFile(FileRequestJob job)
{
    const platform::Deployment &deployment = platform::Deployment::Instance();
    const auto requestText = [&](const QString &key) {
        const QString path = deployment.Path(key);
        if (path.isEmpty()) {
            Fail(T::FileRequestStep, T::RequestTextMissingText.arg(key));
        }
        return Step(T::FileRequestStep, [&] {
            return QString::fromUtf8(
                platform::ReadSmallFile(path, platform::Deployment::MaxFileBytes));
        });
    };
    const QString first = requestText(T::FirstRequestTextSetting);
    const QString second = requestText(T::SecondRequestTextSetting);

    std::optional<EndpointSet1::SessionServiceClient> session;
    std::optional<QCoro::Task<EndpointSet1::SignInResponse>> signIn;
    std::optional<FileRequestServiceClient> files;
    Step(T::SignInStep.arg(1), [&] {
        const soap_clients::SignInAccount account =
            soap_clients::SoapServicesSettings::Account(deployment, 1);
        session.emplace(EndpointSet1::SessionServiceClient::EndpointConfiguration(0));
        signIn.emplace(session->SignInAsync(account.UserName, account.Password));
        return 0;
    });
    Step(T::FileRequestStep, [&] {
        files.emplace(FileRequestServiceClient::EndpointConfiguration(0));
        return 0;
    });
    QList<QString> ids;
    // Starts past the header at position 0, so an empty list and a header alone both give no ids.
    for (qsizetype position = 1; position < job.ImportedDocuments.size(); ++position) {
        ids.append(job.ImportedDocuments.at(position).DocumentId);
    }
    EndpointSet1::SignInResponse signedIn;
    try {
        signedIn = co_await std::move(*signIn);
    } catch (const std::exception &error) {
        Fail(T::SignInStep.arg(1), Why(error));
    }
    QString text;
    try {
        text = co_await files->RequestFileAsync(first, second, T::RequestKind, job.Party, ids,
                                                job.Detail, job.Option, signedIn.Body.Token);
    } catch (const std::exception &error) {
        Fail(T::FileRequestStep, Why(error));
    }

    // Written only once the answer is there, whole, so a failed request leaves no file.
    MakeFolder(job.Folder, T::FilesStep);
    QString label = job.RecordLabel;
    // SafeFileNamePart keeps blanks inside a text, so those of the label are replaced here.
    label.replace(u' ', T::NameSeparator);
    const QString name =
        SafeFileNamePart(T::RequestedFilePrefix + T::NameSeparator + label + T::NameSeparator
                         + platform::Clock::Now().toString(T::RequestedFileStampFormat));
    const QString path = FreePath(job.Folder, name, T::ReplyExtension);
    WriteWholeFile(path, text.toUtf8());

    Step(T::RecordingStep, [&] {
        // One call for each document, made after the file is written. If one fails, the file and
        // the calls before it stand, and the caller gets the recording step's error instead of the
        // path.
        for (qsizetype position = 1; position < job.ImportedDocuments.size(); ++position) {
            brenlow::BackOfficeParameters parameters;
            parameters.Add(T::FileRequestNumberParam, job.ImportedDocuments.at(position).Number);
            brenlow::Run(T::FileRequestOperation, widgets::AddNow(parameters));
        }
        return 0;
    });
    co_return path;
}

} // namespace DocumentIssue
