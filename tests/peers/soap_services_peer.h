#pragma once

#include "soap_clients/soap_services_settings.h"
#include "soap_clients/soap_xml.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QSet>
#include <QSslConfiguration>
#include <QString>
#include <QUrl>

#include <map>
#include <memory>
#include <optional>
#include <vector>

class QHttpServer;
class QHttpServerRequest;
class QHttpServerResponder;

namespace testing_peers {

/// The SOAP services of both endpoint sets on 127.0.0.1, each at an address of its own (A1, A2,
/// B1, B2 and C over HTTPS, D1 and D2 over plain HTTP, D1s and D2s over HTTPS), over QHttpServer,
/// as their descriptions (src/soap_clients/wsdl/) say:
///
/// - a call is SOAP 1.1 (text/xml, routed by its SOAPAction header) or SOAP 1.2
///   (application/soap+xml, routed by the action of its media type), and answered in its version;
/// - SignIn answers with a token that names its set, after checking the set's sign-in when one
///   is given; ProcessDocument, SendProcessedDocument and RequestFile check that the token is one
///   that the session service of their set gave;
/// - ProcessDocument answers with the document wrapped in a ProcessedDocument element;
///   SendProcessedDocument with a reply record whose reply XML has a root of exactly five element
///   children, the fifth's first child carrying the document id in the document format's
///   document-id attribute, and a Base64 text; RequestFile with a text that names what was asked;
///   every other operation with its answer of empty values;
/// - every answer sets a cookie; a call that carries a cookie it did not set is refused;
/// - what a test asks for instead: faults, a given answer, no answer, a large Base64 text.
///
/// Every call is logged (Calls()). Served by the event loop of the thread that made it.
class SoapServicesPeer : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SoapServicesPeer)

public:
    /// The nine addresses, in the order of the deployment's keys.
    static const QStringList Labels;

    struct Options
    {
        /// The certificate and key of the HTTPS addresses.
        QSslConfiguration Tls;
        /// The port of each address (by label); a missing one or 0 takes a free port.
        QHash<QString, quint16> Ports;
        /// The sign-in that the session service of each set takes; an empty user name takes any.
        soap_clients::SignInAccount Set1;
        soap_clients::SignInAccount Set2;
    };

    /// One call as it arrived.
    struct Call
    {
        QString Address;
        std::optional<soap_clients::SoapVersion> Version;
        /// The action it was routed by, without quotes.
        QByteArray Action;
        QByteArray ContentType;
        /// The SOAPAction header as sent (none for SOAP 1.2).
        std::optional<QByteArray> SoapActionHeader;
        QByteArray Cookie;
        QByteArray Envelope;
    };

    /// An answer that a test sets for an operation in place of the peer's own.
    struct Answer
    {
        int Status = 200;
        QByteArray Body;
        QByteArray ContentType;
        QList<QPair<QByteArray, QByteArray>> Headers;
        /// Never sent: the call waits until the client gives up.
        bool Never = false;
    };

    /// Starts listening on every address; throws std::runtime_error naming one that cannot.
    explicit SoapServicesPeer(Options options, QObject *parent = nullptr);
    ~SoapServicesPeer() override;

    /// The address of `label`, with the path of its service.
    QUrl Url(const QString &label) const;
    quint16 Port(const QString &label) const;
    /// The [SoapServices] lines of a deployment file that name these addresses (or those of
    /// `elsewhere`, by label) and the sign-ins of the options, without CaFile.
    QByteArray DeploymentLines(const QHash<QString, QUrl> &elsewhere = {}) const;

    /// Every call so far, oldest first.
    const QList<Call> &Calls() const { return calls; }
    /// The calls of operation `name` (as its description names it).
    QList<Call> CallsOf(const QByteArray &name) const;

    /// Answers operation `name` with `answer` from now on (whichever address it comes to).
    void SetAnswer(const QByteArray &name, Answer answer);
    /// Answers operation `name` with a fault of the call's version from now on.
    void SetFault(const QByteArray &name, const QString &text, bool senderFault = false,
                  int status = 500);
    /// Back to the peer's own answers.
    void ClearAnswers();
    /// The size of the file that SendProcessedDocument's reply carries in Base64, in bytes.
    void SetContentBytes(qint64 bytes) { contentBytes = bytes; }

    /// The prefix of the tokens of set `set`.
    static QString TokenPrefix(int set);

Q_SIGNALS:
    void CallReceived();

private:
    struct Address;
    struct Reply;

    void Handle(const Address &address, const QHttpServerRequest &request,
                QHttpServerResponder &&responder);
    Reply Serve(const Address &address, soap_clients::SoapVersion version,
                const QByteArray &operation, const soap_clients::XmlElement &element);
    QString Issue(int set);

    Options options;
    std::vector<std::unique_ptr<Address>> addresses;
    QList<Call> calls;
    std::map<QByteArray, Answer> answers;
    QHash<int, QSet<QString>> tokens;
    QSet<QByteArray> cookies;
    qint64 contentBytes = 48;
    int issued = 0;
    std::vector<std::unique_ptr<QHttpServerResponder>> held;
};

} // namespace testing_peers
