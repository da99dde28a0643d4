// Building and issuing electronic documents. Goals:
// - building a variant B document of 500 rows (its text, totals and levies): under 20 ms;
// - reading 100 stamped documents of five rows each into imported documents: under 100 ms;
// - issuing it end to end on loopback: the reservation, the build, the three SOAP calls (the
//   tests' SOAP services peer on a thread of its own, over HTTPS with a certificate made for the
//   run), the outcome and 500 row requests on the embedded back office, and the two files: under
//   500 ms.

#include "brenlow/back_office_call.h"
#include "brenlow/back_office_connections.h"
#include "brenlow/back_office_installer.h"
#include "brenlow/back_office_settings.h"
#include "documents/document_import.h"
#include "documents/document_issue.h"
#include "documents/document_xml.h"
#include "documents/documents_texts.h"
#include "peers/local_certificate.h"
#include "peers/soap_services_peer.h"
#include "platform/clock.h"
#include "platform/deployment.h"
#include "platform/preferences.h"
#include "session/user_context.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

namespace {

// The header values shared by the three benchmarks here, so that building, reading back and
// issuing work on the same kind of document.
DocumentXml::DocumentValues Values()
{
    DocumentXml::DocumentValues values;
    values.IssueDate = QStringLiteral("2026-03-09 14:30:05");
    values.DueDate = QStringLiteral("2026-03-31 00:00:00");
    values.IssuerName = QStringLiteral("Northwind Trading Ltd");
    values.IssuerRegime = QStringLiteral("R01");
    values.CustomerName = QStringLiteral("AUSTIN MOTORS LIMITED");
    values.CustomerRegime = QStringLiteral("R02");
    values.Choice01 = QStringLiteral("04");
    values.Choice02 = QStringLiteral("N");
    values.Choice04 = QStringLiteral("H87");
    values.Choice05 = QStringLiteral("S");
    values.Choice06 = QStringLiteral("01");
    values.Choice07 = QStringLiteral("03");
    values.Choice08 = QStringLiteral("G,SALE,001");
    values.Choice10 = QStringLiteral("GBP");
    values.AddedRate = QStringLiteral("0.18");
    values.DeductedRate = QStringLiteral("0.025");
    return values;
}

// Returns 501 entries: the header row at index 0, then 500 rows whose index equals their number.
QList<ImportRow> Rows()
{
    QList<ImportRow> rows { DocumentRows::ImportRowHeader() };
    for (int number = 1; number <= 500; ++number) {
        ImportRow row;
        // Two decimals at all times: row 1 costs 1.25, row 3 costs 3.75 and row 500 costs 625.00.
        row.UnitPrice = QString::number(number * 1.25, 'f', 2);
        row.Amount = row.UnitPrice;
        row.MatchedCode = QStringLiteral("M-%1").arg(number);
        // Every third row, 166 in all, names its unit; the others leave the field at its default,
        // so both cases are built.
        if (number % 3 == 0) {
            row.UnitKey = QStringLiteral("E48 - Service unit");
        }
        rows.append(row);
    }
    return rows;
}

// The indexes of the rows to put in the document, skipping the header at 0: a count of 501 gives 1
// to 500, and a count of 0 or 1 gives an empty list.
QList<int> Positions(qsizetype count)
{
    QList<int> positions;
    for (int position = 1; position < count; ++position) {
        positions.append(position);
    }
    return positions;
}

void BM_BuildFiveHundredRowsB(benchmark::State &state)
{
    // The inputs are made once, before the loop, so only the build itself is timed.
    const DocumentXml::DocumentValues values = Values();
    const QList<ImportRow> rows = Rows();
    const QList<int> positions = Positions(rows.size());
    for (auto _ : state) {
        const auto built =
            DocumentXml::BuildDocumentB(values, QStringLiteral("1001"), rows, positions);
        benchmark::DoNotOptimize(built.Text);
    }
}
BENCHMARK(BM_BuildFiveHundredRowsB)->Unit(benchmark::kMillisecond);

void BM_ReadHundredStampedDocuments(benchmark::State &state)
{
    QTemporaryDir folder;
    const DocumentXml::DocumentValues values = Values();
    // Six entries are the header and five rows, and Positions then yields 1 to 5.
    const QList<ImportRow> rows = Rows().mid(0, 6);
    QStringList paths;
    for (int number = 1; number <= 100; ++number) {
        QString text = DocumentXml::BuildDocumentB(values, QString::number(number), rows,
                                                   Positions(rows.size()))
                           .Text;
        // The stamp goes in just before the last closing root tag, which makes it the final child
        // of the document. The number gives each document an identifier of its own, DOC-1 to
        // DOC-100.
        text.insert(
            text.lastIndexOf(QStringLiteral("</bd:Document>")),
            QStringLiteral("<bd:Stamp><bd:Stamped documentId=\"DOC-%1\"/></bd:Stamp>").arg(number));
        paths.append(folder.filePath(QStringLiteral("stamped-%1.xml").arg(number)));
        QFile file(paths.last());
        // The file object ends with each pass of the loop, which flushes and closes the file
        // before the timed part reads it.
        file.open(QIODevice::WriteOnly);
        file.write(text.toUtf8());
    }
    // The same choice and rates as in Values(), from which the documents were built; a change
    // there to Choice04 must be repeated here.
    const DocumentImport::DocumentContext context { QStringLiteral("H87"), values.AddedRate,
                                                    values.DeductedRate };
    for (auto _ : state) {
        const auto documents = DocumentImport::ReadStampedDocuments(paths, context);
        benchmark::DoNotOptimize(documents.size());
    }
}
BENCHMARK(BM_ReadHundredStampedDocuments)->Unit(benchmark::kMillisecond);

constexpr const char *User = "bench";
constexpr const char *Password = "bench password";

// The peer on a thread of its own, the demo back office and deployment settings that name the
// peer and trust its certificate.
class Loopback
{
public:
    Loopback()
    {
        const QString file = folder.filePath(QStringLiteral("backoffice.sqlite"));
        brenlow::EnsureEmbeddedBackOffice(file, platform::Clock::Now());
        brenlow::BackOfficeConnections::Configure(file);
        brenlow::BackOfficeSettings::SetFilePath(folder.filePath(QStringLiteral("settings.ini")));
        platform::Preferences::SetFilePath(folder.filePath(QStringLiteral("preferences.ini")));
        // Runs a stored operation, so it has to follow the call that configures the connection.
        UserContext::Instance().HomeTable = brenlow::Run(QStringLiteral("home_values"));

        // Made before the peer, whose TLS options are taken from it on the other thread.
        certificate = testing_peers::MakeLocalCertificateIn(folder.path());
        thread.start();
        QObject context;
        // An object belonging to the new thread makes the call below run there, so the peer is
        // created on the thread that will serve it. The blocking call returns only when `peer` is
        // set, and the lines after it may use the pointer.
        context.moveToThread(&thread);
        QMetaObject::invokeMethod(
            &context,
            [this] {
                testing_peers::SoapServicesPeer::Options options;
                options.Tls = certificate.ServerConfiguration();
                options.Set1 = { QString::fromUtf8(User), QString::fromUtf8(Password) };
                options.Set2 = options.Set1;
                peer = new testing_peers::SoapServicesPeer(std::move(options));
            },
            Qt::BlockingQueuedConnection);
        const QString path = folder.filePath(QStringLiteral("deployment.ini"));
        QFile deployment(path);
        deployment.open(QIODevice::WriteOnly);
        // The peer supplies the lines that describe itself, so it must exist by now. The CaFile
        // line adds the run's own certificate for the HTTPS calls to trust.
        deployment.write(peer->DeploymentLines()
                         + "CaFile = " + certificate.CertificatePath.toUtf8() + '\n');
        // Closed explicitly, because Load opens the same file next and buffered lines would
        // otherwise not be there yet.
        deployment.close();
        platform::Deployment::SetInstance(platform::Deployment::Load(path));
    }
    ~Loopback()
    {
        // The peer is deleted on the thread it lives on, and before quit(): once that thread's
        // event loop has ended, a blocking call to it would never return.
        QMetaObject::invokeMethod(
            peer, [this] { delete peer; }, Qt::BlockingQueuedConnection);
        thread.quit();
        // A QThread must have finished before its object is destroyed, so the destructor waits for
        // it here.
        thread.wait();
    }

    // A path inside the temporary folder, so the issued files disappear with this object.
    QString Folder() const { return folder.filePath(QStringLiteral("Documents")); }

private:
    // Declared first and so destroyed last, after the other members.
    QTemporaryDir folder;
    testing_peers::LocalCertificate certificate;
    QThread thread;
    testing_peers::SoapServicesPeer *peer = nullptr;
};

void BM_IssueFiveHundredRowsOnLoopback(benchmark::State &state)
{
    // Built before the loop, so the certificate, the back office and the peer's start are not
    // timed.
    Loopback loopback;
    DocumentIssue::IssueJob job;
    job.DocumentVariant = DocumentIssue::Variant::B;
    job.SingleForm = true;
    // The peer is given the same user and password for both of its sets.
    job.EndpointSet = 2;
    job.Values = Values();
    job.RecordKey = QStringLiteral("A");
    job.UserCode = QStringLiteral("U0001");
    job.ImportRows = Rows();
    job.Folder = loopback.Folder();
    for (auto _ : state) {
        // Runs an event loop on this thread until the coroutine has finished, while the peer
        // answers from its own thread. The same job is issued in each iteration.
        const DocumentIssue::IssueOutcome outcome = QCoro::waitFor(DocumentIssue::Issue(job));
        // Failure is empty after a success and otherwise holds the text to report; the first one
        // ends the run.
        if (outcome.Failure) {
            state.SkipWithError(outcome.Failure->toStdString().c_str());
            break;
        }
    }
}
// The count is fixed because each iteration adds to the same back office and folder; the library
// would otherwise choose its own number.
BENCHMARK(BM_IssueFiveHundredRowsOnLoopback)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
