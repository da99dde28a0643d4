#include "soap_services_peer.h"

#include "http_headers.h"
#include "soap_contract_tables.h"

#include "documents/document_rows.h"
#include "soap_clients/soap_client.h"

#include <QHostAddress>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QRandomGenerator>

#include <stdexcept>

namespace testing_peers {

using soap_clients::SoapVersion;

// The order in which DeploymentLines writes the addresses. Each label has to match one in the
// constructor's plans, as Url returns an empty URL for a label it does not find.
const QStringList SoapServicesPeer::Labels { QStringLiteral("A1"),  QStringLiteral("A2"),
                                             QStringLiteral("B1"),  QStringLiteral("B2"),
                                             QStringLiteral("C"),   QStringLiteral("D1"),
                                             QStringLiteral("D1s"), QStringLiteral("D2"),
                                             QStringLiteral("D2s") };

// One served address. The server's handler keeps a plain pointer to it, so it lives on the heap
// and stays put while the list of addresses grows.
struct SoapServicesPeer::Address
{
    QString Label;
    // 'A' document, 'B' session, 'C' file request, 'D' document processing.
    char Contract = 'A';
    // Picks the account that SignIn checks and the tokens that count as known. Contract C has a
    // single address, under set 1, so it takes tokens of set 1 only.
    int Set = 1;
    bool Tls = true;
    QString Path;
    std::unique_ptr<QHttpServer> Server;
    quint16 Port = 0;
};

// What Handle writes out once a call is decided; Serve, a set answer or a fault fills it. Headers
// holds something only for a set answer.
struct SoapServicesPeer::Reply
{
    int Status = 200;
    QByteArray Body;
    QByteArray ContentType;
    QList<QPair<QByteArray, QByteArray>> Headers;
};

namespace {

constexpr QByteArrayView CookieName = "BackdeskPeer";

// The value of parameter `name` of a media type ("application/soap+xml; action=\"...\"").
QByteArray MediaTypeParameter(const QByteArray &mediaType, const QByteArray &name)
{
    // Part 0 is the media type itself, so the search starts at 1. Only the header's side is
    // lowered before the comparison, so `name` must be given in lower case. From
    // "application/soap+xml; Action=\"N/SignIn\"" the name "action" gives N/SignIn.
    const QList<QByteArray> parts = mediaType.split(';');
    for (qsizetype index = 1; index < parts.size(); ++index) {
        const QByteArray part = parts[index].trimmed();
        const qsizetype equals = part.indexOf('=');
        if (equals > 0 && part.left(equals).trimmed().toLower() == name) {
            return WithoutQuotes(part.mid(equals + 1));
        }
    }
    return {};
}

QByteArray MediaTypeOf(SoapVersion version)
{
    return version == SoapVersion::Soap11
        ? QByteArrayLiteral("text/xml; charset=utf-8")
        : QByteArrayLiteral("application/soap+xml; charset=utf-8");
}

// Returned without a closing slash: Handle adds one to form the prefix of an action, and compares
// the body's element with the bare namespace. The default stands for contract D.
const char *NamespaceOf(char contract)
{
    switch (contract) {
    case 'A':
        return SoapClientsTexts::DocumentServiceNamespace;
    case 'B':
        return SoapClientsTexts::SessionServiceNamespace;
    case 'C':
        return SoapClientsTexts::FileRequestServiceNamespace;
    default:
        return SoapClientsTexts::DocumentProcessingServiceNamespace;
    }
}

// The file that SendProcessedDocument's reply carries: a line naming the document, repeated to
// `bytes`.
QByteArray ContentFile(const QString &documentId, qint64 bytes)
{
    // For DOC-1-000001 the line is 46 bytes long. With `bytes` at 100, two whole lines make 92, a
    // third would pass the limit, and the first 8 bytes of the line fill the rest, so the size is
    // exact.
    const QByteArray line = "Backdesk local document service: " + documentId.toUtf8() + '\n';
    QByteArray content;
    content.reserve(qsizetype(bytes));
    while (content.size() + line.size() <= bytes) {
        content += line;
    }
    content += line.left(qsizetype(bytes) - content.size());
    return content;
}

} // namespace

SoapServicesPeer::SoapServicesPeer(Options options, QObject *parent)
    : QObject(parent)
    , options(std::move(options))
{
    struct Plan
    {
        const char *Label;
        char Contract;
        int Set;
        bool Tls;
        const char *Path;
    };
    static const Plan plans[] = {
        { "A1", 'A', 1, true, "/document-service" },
        { "A2", 'A', 2, true, "/document-service" },
        { "B1", 'B', 1, true, "/session-service" },
        { "B2", 'B', 2, true, "/session-service" },
        { "C", 'C', 1, true, "/file-request-service" },
        { "D1", 'D', 1, false, "/document-processing-service" },
        { "D1s", 'D', 1, true, "/document-processing-service" },
        { "D2", 'D', 2, false, "/document-processing-service" },
        { "D2s", 'D', 2, true, "/document-processing-service" },
    };
    for (const Plan &plan : plans) {
        auto address = std::make_unique<Address>();
        address->Label = QString::fromLatin1(plan.Label);
        address->Contract = plan.Contract;
        address->Set = plan.Set;
        address->Tls = plan.Tls;
        address->Path = QString::fromLatin1(plan.Path);
        address->Server = std::make_unique<QHttpServer>();
        const Address *at = address.get();
        address->Server->setMissingHandler(
            [this, at](const QHttpServerRequest &request, QHttpServerResponder &&responder) {
                Handle(*at, request, std::move(responder));
            });
        if (plan.Tls) {
            // `this->options` is the member; the parameter of the same name has been moved from.
            // TLS is set up before listen, so that the port speaks it from the first connection.
            address->Server->sslSetup(this->options.Tls);
        }
        // A label without an entry in Ports gets a free port. When one address cannot listen, the
        // throw below destroys those made so far, which closes their ports.
        address->Port = address->Server->listen(QHostAddress::LocalHost,
                                                this->options.Ports.value(address->Label, 0));
        if (address->Port == 0) {
            throw std::runtime_error("the SOAP services peer could not listen for "
                                     + address->Label.toStdString());
        }
        addresses.push_back(std::move(address));
    }
}

// Defaulted here because destroying the addresses needs the full definition of Address, which only
// this source file has.
SoapServicesPeer::~SoapServicesPeer() = default;

QUrl SoapServicesPeer::Url(const QString &label) const
{
    for (const auto &address : addresses) {
        if (address->Label == label) {
            QUrl url;
            url.setScheme(address->Tls ? QStringLiteral("https") : QStringLiteral("http"));
            url.setHost(QStringLiteral("127.0.0.1"));
            url.setPort(address->Port);
            url.setPath(address->Path);
            return url;
        }
    }
    return {};
}

quint16 SoapServicesPeer::Port(const QString &label) const
{
    return quint16(Url(label).port());
}

QByteArray SoapServicesPeer::DeploymentLines(const QHash<QString, QUrl> &elsewhere) const
{
    QByteArray lines = "[SoapServices]\n";
    for (const QString &label : Labels) {
        // An entry in `elsewhere` wins over the peer's own URL, so one contract can be pointed at
        // another service while the others stay here.
        lines += label.toUtf8() + " = " + elsewhere.value(label, Url(label)).toEncoded() + '\n';
    }
    // An empty user name in the options means that SignIn takes any account, so "anyone" is
    // written in its place.
    const auto account = [&](int set, const soap_clients::SignInAccount &signIn) {
        lines += "Set" + QByteArray::number(set) + "User = \""
            + (signIn.UserName.isEmpty() ? QStringLiteral("anyone") : signIn.UserName).toUtf8()
            + "\"\nSet" + QByteArray::number(set) + "Password = \"" + signIn.Password.toUtf8()
            + "\"\n";
    };
    account(1, options.Set1);
    account(2, options.Set2);
    return lines;
}

QList<SoapServicesPeer::Call> SoapServicesPeer::CallsOf(const QByteArray &name) const
{
    QList<Call> found;
    for (const Call &call : calls) {
        // The slash makes the whole last part of the action count: "SignIn" finds N/SignIn, but
        // "In" does not.
        if (call.Action.endsWith(QByteArray('/' + name))) {
            found.append(call);
        }
    }
    return found;
}

// Replaces an earlier answer or fault for `name`. The key is the operation alone, so the answer
// holds at both endpoint sets.
void SoapServicesPeer::SetAnswer(const QByteArray &name, Answer answer)
{
    answers[name] = std::move(answer);
}

// `status` matters for SOAP 1.2 calls only: Handle sends a SOAP 1.1 fault with 500 whatever is
// given here.
void SoapServicesPeer::SetFault(const QByteArray &name, const QString &text, bool senderFault,
                                int status)
{
    Answer answer;
    answer.Status = status;
    // Written when the call's version is known: a body of nothing but the text.
    answer.Body = (senderFault ? QByteArray("sender:") : QByteArray("receiver:")) + text.toUtf8();
    // A marker, not a media type: Handle recognises it and writes the fault envelope in the
    // version of the call.
    answer.ContentType = "fault";
    answers[name] = std::move(answer);
}

void SoapServicesPeer::ClearAnswers()
{
    answers.clear();
}

QString SoapServicesPeer::TokenPrefix(int set)
{
    return QStringLiteral("set%1-").arg(set);
}

QString SoapServicesPeer::Issue(int set)
{
    const quint64 random = QRandomGenerator::global()->generate64();
    // Hexadecimal, padded to 16 digits so that tokens of a set have one length: 255 in set 1 gives
    // set1-00000000000000ff.
    const QString token = TokenPrefix(set) + QString::number(random, 16).rightJustified(16, u'0');
    tokens[set].insert(token);
    return token;
}

void SoapServicesPeer::Handle(const Address &address, const QHttpServerRequest &request,
                              QHttpServerResponder &&responder)
{
    Call call;
    call.Address = address.Label;
    call.ContentType = HeaderValue(request, "Content-Type");
    call.Cookie = HeaderValue(request, "Cookie");
    call.Envelope = request.body();
    bool hasAction = false;
    const QByteArray actionHeader = HeaderValue(request, "SOAPAction", &hasAction);
    // Set only when the header is there, so that a missing header can be told from an empty one.
    if (hasAction) {
        call.SoapActionHeader = actionHeader;
    }
    // Parameters and letter case are dropped, so "Text/XML; charset=utf-8" compares as text/xml.
    const QByteArray mediaType = call.ContentType.split(';').value(0).trimmed().toLower();
    if (mediaType == "text/xml") {
        // SOAP 1.1 names the action in the SOAPAction header, SOAP 1.2 in a parameter of the media
        // type, so the version decides where to look.
        call.Version = SoapVersion::Soap11;
        call.Action = WithoutQuotes(actionHeader);
    } else if (mediaType == "application/soap+xml") {
        call.Version = SoapVersion::Soap12;
        call.Action = MediaTypeParameter(call.ContentType, "action");
    }
    // Recorded before any check, so refused calls show up as well, and Serve can count the current
    // call when it numbers documents.
    calls.append(call);

    Reply reply;
    const QByteArray prefix = QByteArray(NamespaceOf(address.Contract)) + '/';
    // With the contract's namespace N, the action N/SignIn gives SignIn. An action of another
    // contract gives an empty name, which is refused below.
    const QByteArray operation =
        call.Action.startsWith(prefix) ? call.Action.mid(prefix.size()) : QByteArray();
    // From "x=1; BackdeskPeer=A1-7" this takes A1-7; when the name comes twice, the last one
    // counts. It stays empty when the client brings no such cookie, and the call is then let
    // through, as a first call has none to bring.
    QByteArray cookie;
    for (const QByteArray &pair : call.Cookie.split(';')) {
        const QByteArray trimmed = pair.trimmed();
        if (trimmed.startsWith(QByteArray(CookieName.toByteArray() + '='))) {
            cookie = trimmed.mid(CookieName.size() + 1);
        }
    }
    // SOAP 1.1 answers every fault with 500, SOAP 1.2 a sender's with 400.
    const auto fault = [&](bool sender, const QString &text, int status) {
        reply.Status = *call.Version == SoapVersion::Soap11 ? 500 : status;
        reply.Body = soap_clients::WriteFault(*call.Version, sender, text);
        reply.ContentType = MediaTypeOf(*call.Version);
    };

    // Looked up here but used only after the checks of version, cookie and operation, so their
    // refusals win over a set answer.
    const auto found = answers.find(operation);
    // This test has to come first: `fault` and the branches below dereference call.Version, which
    // is unset for other media types.
    if (!call.Version) {
        reply.Status = 415;
        reply.Body = "A SOAP call is text/xml (SOAP 1.1) or application/soap+xml (SOAP 1.2).";
        reply.ContentType = "text/plain; charset=utf-8";
    } else if (!cookie.isEmpty() && !cookies.contains(cookie)) {
        // The known cookies are shared by the addresses, so one set by B1 passes at A1. The
        // refusal itself still sets a fresh cookie at the end.
        fault(true,
              QStringLiteral("The cookie %1 is not one that this service set.")
                  .arg(QString::fromUtf8(cookie)),
              400);
    } else if (operation.isEmpty()) {
        fault(true,
              QStringLiteral("There is no operation %1 at %2.")
                  .arg(QString::fromUtf8(call.Action), address.Label),
              400);
    } else if (found != answers.end() && found->second.Never) {
        // Holding the responder leaves the call open without a reply. No cookie is issued, but the
        // signal still tells that the call arrived.
        held.push_back(std::make_unique<QHttpServerResponder>(std::move(responder)));
        Q_EMIT CallReceived();
        return;
    } else if (found != answers.end() && found->second.ContentType == "fault") {
        // Undoes the packing of SetFault. The cut is at the first colon, so "sender:No: closed"
        // gives the text "No: closed".
        const QByteArray &body = found->second.Body;
        const bool sender = body.startsWith("sender:");
        fault(sender, QString::fromUtf8(body.mid(body.indexOf(':') + 1)), found->second.Status);
    } else if (found != answers.end()) {
        reply.Status = found->second.Status;
        reply.Body = found->second.Body;
        reply.ContentType = found->second.ContentType.isEmpty() ? MediaTypeOf(*call.Version)
                                                                : found->second.ContentType;
        reply.Headers = found->second.Headers;
    } else {
        try {
            const soap_clients::XmlDocument document(call.Envelope);
            const soap_clients::XmlElement element = document.BodyContent(*call.Version);
            // The body has to agree with the action in both name and namespace, so that Serve does
            // not read one operation's element as another's.
            if (!element.Is(operation, NamespaceOf(address.Contract))) {
                fault(
                    true,
                    QStringLiteral("The body holds %1, not the element of %2.")
                        .arg(QString::fromUtf8(element.LocalName()), QString::fromUtf8(operation)),
                    400);
            } else {
                // The reply is replaced only when Serve returns. If it throws, the handler below
                // writes a sender fault instead of a half-made answer.
                reply = Serve(address, *call.Version, operation, element);
            }
        } catch (const std::exception &error) {
            fault(true,
                  QStringLiteral("The request cannot be read: %1")
                      .arg(QString::fromUtf8(error.what())),
                  400);
        }
    }

    // Every answer sets a cookie of its own, which the client's next call must bring back.
    const QByteArray issuedCookie = address.Label.toUtf8() + '-' + QByteArray::number(++issued);
    // The counter runs over all addresses, so values do not repeat: A1-1 may be followed by B1-2.
    // Earlier values stay in the set, so calls that overlap can still bring an older one.
    cookies.insert(issuedCookie);
    // The responder writes straight to the connection, so the order is fixed: status line,
    // headers, then the body. Content-Length tells the client where the body ends.
    responder.writeStatusLine(static_cast<QHttpServerResponder::StatusCode>(reply.Status));
    responder.writeHeader("Content-Type", reply.ContentType);
    responder.writeHeader("Set-Cookie",
                          CookieName.toByteArray() + '=' + issuedCookie + "; Path=/; HttpOnly");
    for (const auto &[name, value] : reply.Headers) {
        responder.writeHeader(name, value);
    }
    responder.writeHeader("Content-Length", QByteArray::number(reply.Body.size()));
    responder.writeBody(reply.Body);
    // Comes after the reply is written and the call is in the list, so a listener can look at the
    // call at once.
    Q_EMIT CallReceived();
}

// Expects an element that Handle has matched to `operation`. Refusals are returned as replies too,
// while exceptions are left to Handle.
SoapServicesPeer::Reply SoapServicesPeer::Serve(const Address &address, SoapVersion version,
                                                const QByteArray &operation,
                                                const soap_clients::XmlElement &element)
{
    // The set 1 descriptions read and write for both sets: the two are the same on the wire.
    static const EndpointSet1::ISessionService session;
    static const EndpointSet1::IDocumentService documents;
    static const EndpointSet1::IDocumentProcessingService processing;
    static const IFileRequestService files;

    Reply reply;
    reply.ContentType = MediaTypeOf(version);
    // Only a sender's fault in SOAP 1.2 gets 400; a receiver's fault, or any fault in SOAP 1.1,
    // gets 500.
    const auto fault = [&](bool sender, const QString &text) {
        reply.Status = version == SoapVersion::Soap12 && sender ? 400 : 500;
        reply.Body = soap_clients::WriteFault(version, sender, text);
    };
    // On an unknown token this has already put the fault into `reply`, so the caller just returns
    // it. A token from B2 is unknown at D1, as each set has its own tokens.
    const auto tokenKnown = [&](const QString &token) {
        if (tokens.value(address.Set).contains(token)) {
            return true;
        }
        fault(true,
              QStringLiteral("The session token is not one that the session service of "
                             "endpoint set %1 gave.")
                  .arg(address.Set));
        return false;
    };

    if (address.Contract == 'B' && operation == "SignIn") {
        const auto [request] = soap_clients::ReadRequest(session.SignInAsync, element);
        const soap_clients::SignInAccount &account = address.Set == 1 ? options.Set1 : options.Set2;
        // Without a configured user name the check is skipped and any name and password sign in.
        if (!account.UserName.isEmpty()
            && (request.Body.UserName != account.UserName
                || request.Body.Password != account.Password)) {
            fault(true, QStringLiteral("The user name or the password is not right."));
            return reply;
        }
        EndpointSet1::SignInResponse response;
        // Issue also stores the token under this set, which is what makes tokenKnown accept it in
        // later calls.
        response.Body.Token = Issue(address.Set);
        reply.Body = soap_clients::WriteAnswer(session.SignInAsync, version, response);
        return reply;
    }
    if (address.Contract == 'D' && operation == "ProcessDocument") {
        const auto [document, token] =
            soap_clients::ReadRequest(processing.ProcessDocumentAsync, element);
        if (tokenKnown(token)) {
            // Escaping turns the document into plain text of the new root element, whatever markup
            // it holds. It is appended after arg has run, so a %1 inside it stays as it is.
            // SendProcessedDocument recognises the result by its opening tag and reports
            // "processed" instead of "raw".
            const QString processed =
                QStringLiteral("<ProcessedDocument endpointSet=\"%1\">").arg(address.Set)
                + document.toHtmlEscaped() + QStringLiteral("</ProcessedDocument>");
            reply.Body =
                soap_clients::WriteAnswer(processing.ProcessDocumentAsync, version, processed);
        }
        return reply;
    }
    if (address.Contract == 'A' && operation == "SendProcessedDocument") {
        const auto [document, token, flag] =
            soap_clients::ReadRequest(documents.SendProcessedDocumentAsync, element);
        if (tokenKnown(token)) {
            // Handle has recorded this call already, so the first one counts as 1 and gets
            // DOC-1-000001 in set 1. The count covers both sets and refused calls: a call at A2
            // right after that one gets DOC-2-000002.
            const QString id =
                QStringLiteral("DOC-%1-%2")
                    .arg(address.Set)
                    .arg(qsizetype(CallsOf("SendProcessedDocument").size()), 6, 10, QChar(u'0'));
            // The root holds exactly five elements, the fifth's first child the document id: a
            // reader of the fifth child and a reader of the last one both find it.
            EndpointSet1::DocumentRecord04 record;
            // Each arg fills the lowest place still open, so the calls must keep the order of %1
            // to %4; the last one fills %5 and %6 together.
            record.ReplyXml =
                QStringLiteral(
                    "<?xml version=\"1.0\" encoding=\"utf-8\"?><DocumentReply "
                    "endpointSet=\"%1\"><Status>Accepted</Status><Received>%2</Received>"
                    "<Flag>%3</Flag><Checked>%4</Checked><Documents><Document %5=\"%6\"/>"
                    "</Documents></DocumentReply>")
                    .arg(address.Set)
                    .arg(document.size())
                    .arg(flag ? QStringLiteral("true") : QStringLiteral("false"))
                    .arg(document.startsWith(u"<ProcessedDocument") ? QStringLiteral("processed")
                                                                    : QStringLiteral("raw"))
                    .arg(DocumentFormat::DocumentIdName, id);
            // contentBytes is the size before base64: 100 bytes become 136 characters here.
            record.Content = QString::fromLatin1(ContentFile(id, contentBytes).toBase64());
            reply.Body =
                soap_clients::WriteAnswer(documents.SendProcessedDocumentAsync, version, record);
        }
        return reply;
    }
    if (address.Contract == 'C' && operation == "RequestFile") {
        const auto [first, second, kind, party, ids, detail, option, token] =
            soap_clients::ReadRequest(files.RequestFileAsync, element);
        if (tokenKnown(token)) {
            // For kind K, party P, ids 7 and 8, no detail, option O and texts of 10 and 20
            // characters this reads "File K of P for 7, 8; option O; request texts of 10 and 20
            // characters." The two texts show up by their length alone.
            const QString text =
                QStringLiteral("File %1 of %2 for %3%4; option %5; request texts of %6 and %7 "
                               "characters.\n")
                    .arg(kind, party, ids.join(QStringLiteral(", ")),
                         detail.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(detail), option)
                    .arg(first.size())
                    .arg(second.size());
            reply.Body = soap_clients::WriteAnswer(files.RequestFileAsync, version, text);
        }
        return reply;
    }

    // Every other operation: its request read as its description says, its answer empty.
    const auto answerEmpty = [&](const auto &described) {
        using Op = std::remove_cvref_t<decltype(described)>;
        // The values read are dropped, but the reading still checks the request: an exception from
        // it reaches Handle, which answers with a fault and not with an empty result.
        soap_clients::ReadRequest(described, element);
        reply.Body = soap_clients::WriteAnswer(described, version, typename Op::Result {});
    };
    bool known = false;
    // The contract picks the table. VisitOperation runs answerEmpty for the entry whose name
    // matches; the lambda is generic because each entry has a type of its own.
    switch (address.Contract) {
    case 'A':
        known = VisitOperation(DocumentServiceOperations<EndpointSet1>(), operation, answerEmpty);
        break;
    case 'B':
        known = VisitOperation(SessionServiceOperations<EndpointSet1>(), operation, answerEmpty);
        break;
    case 'C':
        known = VisitOperation(FileRequestServiceOperations(), operation, answerEmpty);
        break;
    default:
        known = VisitOperation(DocumentProcessingServiceOperations<EndpointSet1>(), operation,
                               answerEmpty);
    }
    // Reached when the action has the contract's namespace and the body agrees with it, but the
    // contract's table has no operation of that name.
    if (!known) {
        fault(true,
              QStringLiteral("There is no operation %1 at %2.")
                  .arg(QString::fromUtf8(operation), address.Label));
    }
    return reply;
}

} // namespace testing_peers
