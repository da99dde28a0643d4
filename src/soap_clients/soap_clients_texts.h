#pragma once

#include <QByteArray>
#include <QString>

// Names that the SOAP service clients share with the services' descriptions (wsdl/), with the
// deployment file and with the people who read their failures.
namespace SoapClientsTexts {

// --- Deployment settings ([SoapServices]) ----------------------------------------------------
inline const QString Section = QStringLiteral("SoapServices");
// The nine addresses: the document service (A) and the session service (B) of each endpoint
// set, the file request service (C), and the document processing service of each set over plain
// HTTP (D1, D2) and over HTTPS (D1s, D2s).
inline const char *const AddressKeys[] = { "A1", "A2", "B1", "B2", "C", "D1", "D1s", "D2", "D2s" };
// The session service's sign-in of each endpoint set: a user name and a password, or a file
// that holds the password on its first line and that only its owner may read.
inline const QString UserKey = QStringLiteral("Set%1User");
inline const QString PasswordKey = QStringLiteral("Set%1Password");
inline const QString PasswordFileKey = QStringLiteral("Set%1PasswordFile");
// How long one call may take, in milliseconds.
inline const QString TimeoutKey = QStringLiteral("TimeoutMs");
inline constexpr int DefaultTimeoutMs = 30000;
inline constexpr int MaxTimeoutMs = 600000;
// Certificate authorities (PEM) that the services' certificates may be signed by, besides the
// system's.
inline const QString CaFileKey = QStringLiteral("CaFile");
// Lets the plain-HTTP addresses D1 and D2 name a host other than this computer, so that the
// session token crosses the network in clear.
inline const QString AllowPlainHttpKey = QStringLiteral("AllowPlainHttp");
// The largest password file read, in bytes.
inline constexpr qint64 MaxPasswordFileBytes = 4096;

// --- The contracts ---------------------------------------------------------------------------
inline constexpr const char *DocumentServiceNamespace = "urn:backdesk:soap:document-service";
inline constexpr const char *SessionServiceNamespace = "urn:backdesk:soap:session-service";
inline constexpr const char *FileRequestServiceNamespace = "urn:backdesk:soap:file-request-service";
inline constexpr const char *DocumentProcessingServiceNamespace =
    "urn:backdesk:soap:document-processing-service";

// Media types of the two versions; SOAP 1.2 carries the action in its media type, SOAP 1.1 in
// the SOAPAction header.
inline const QByteArray Soap11MediaType = QByteArrayLiteral("text/xml; charset=utf-8");
inline const QByteArray Soap12MediaType = QByteArrayLiteral("application/soap+xml; charset=utf-8");
inline const QByteArray SoapActionHeader = QByteArrayLiteral("SOAPAction");

// The names of the endpoint configurations, which name the endpoints made with them.
inline const QString Soap11Name = QStringLiteral("Soap11");
inline const QString Soap12Name = QStringLiteral("Soap12");
inline const QString HttpName = QStringLiteral("Http");
inline const QString HttpsName = QStringLiteral("Https");
inline const QString BasicHttpBindingName = QStringLiteral("BasicHttpBinding");
inline const QString CustomBindingName = QStringLiteral("CustomBinding");

// --- Failures --------------------------------------------------------------------------------
// %1: the configuration's value (its number when it has no name).
inline const QString InvalidConfigurationText =
    QStringLiteral("The endpoint configuration %1 is not one that this client knows.");

// The service in the texts below: its name, its endpoint set, and the setting of its address
// when it came from the deployment file.
// %1: the service's name; %2: the set's number.
inline const QString ServiceOfSetText = QStringLiteral("%1 of endpoint set %2");
// %1: the service; %2: the setting of its address.
inline const QString ServiceAtKeyText = QStringLiteral("%1 (%2)");

// %1: the service; %2: the setting.
inline const QString AddressNotSetText =
    QStringLiteral("The address of %1 (%2) is not set in the deployment settings.");
// %1: the service; %2: the scheme the binding needs; %3: the one the address has.
inline const QString WrongSchemeText = QStringLiteral(
    "The address of %1 must be an %2:// address for its endpoint configuration, not %3://.");
// %1: the service.
inline const QString PlainHttpRefusedText = QStringLiteral(
    "The address of %1 is plain http:// to another computer: the session token would cross the "
    "network in clear. Use its https:// address, or allow it with SoapServices/AllowPlainHttp.");
inline const QString BadAddressText = QStringLiteral(
    "The address given to the client is not an absolute http:// or https:// address.");
// %1: the service; %2: the waited milliseconds.
inline const QString TimeoutText = QStringLiteral("%1 did not answer within %L2 ms.");
// %1: the service; %2: the network failure's name.
inline const QString UnreachableText = QStringLiteral("%1 could not be reached (%2).");
// %1: the service; %2: the largest reply taken, in bytes.
inline const QString TooLargeText =
    QStringLiteral("The reply of %1 is larger than the client takes (%L2 bytes, "
                   "Soap/MaxReplyBytes); it was refused.");
// %1: the service; %2: the HTTP status and its reason phrase.
inline const QString StatusText = QStringLiteral("%1 answered with status %2.");
// %1: the service; %2: the status; %3: what is wrong with the body.
inline const QString StatusUnreadableText =
    QStringLiteral("%1 answered with status %2, and its reply cannot be read: %3.");
// %1: the service; %2: the fault's code; %3: its text.
inline const QString FaultReportedText = QStringLiteral("%1 reported a fault (%2): %3");
// %1: the service; %2: what is wrong with the reply.
inline const QString ReplyUnreadableText = QStringLiteral("The reply of %1 cannot be read: %2.");
// %1: the service; %2: what is wrong with the value.
inline const QString RequestUnwritableText = QStringLiteral("Nothing was sent to %1: %2.");
// %1: the service.
inline const QString NoTokenText = QStringLiteral(
    "%1 signed in without giving a session token; nothing can be sent with an empty one.");
// %1: the setting; %2: why the certificate authorities cannot be used.
inline const QString CaFileUnusableText =
    QStringLiteral("The certificate authorities of %1 cannot be used: %2.");
inline const QString CaFileMissingText = QStringLiteral("the file does not exist");
inline const QString CaFileEmptyText = QStringLiteral("the file holds no PEM certificate");
inline const QString NotConnectedText =
    QStringLiteral("This description of %1 belongs to no client and sends nothing.");

// What is wrong with a message, said after "cannot be read: ".
inline const QString NotXmlText = QStringLiteral("it is not XML (%1 at byte %2)");
inline const QString DoctypeText =
    QStringLiteral("it declares a document type, which no SOAP message carries");
inline const QString TooDeepText = QStringLiteral("its elements are nested deeper than %1 levels");
// %1: the version expected; %2: the root's name; %3: its namespace.
inline const QString NotAnEnvelopeText =
    QStringLiteral("it is not a %1 envelope: its root is %2 of the namespace \"%3\"");
// %1: the other version.
inline const QString OtherVersionText = QStringLiteral(" (a %1 envelope)");
// %1: the version.
inline const QString NoBodyText = QStringLiteral("its %1 envelope has no Body");
inline const QString EmptyBodyText = QStringLiteral("its Body is empty");
// %1: the element expected; %2: its namespace; %3: the element found; %4: its namespace.
inline const QString WrongAnswerText =
    QStringLiteral("its Body holds %3 of the namespace \"%4\", not %1 of \"%2\"");
// %1: the path of the missing element.
inline const QString MissingMemberText = QStringLiteral("it has no %1");
// %1: the path of the element.
inline const QString ElementsInTextText = QStringLiteral("%1 holds elements where a text belongs");
// %1: the path; %2: the text; %3: what it must be.
inline const QString BadValueText = QStringLiteral("%1 (\"%2\") is not %3");
inline const QString Int64Expectation = QStringLiteral("a whole number of 64 bits");
inline const QString Int32Expectation = QStringLiteral("a whole number of 32 bits");
inline const QString BooleanExpectation = QStringLiteral("true or false");
inline const QString DecimalExpectation = QStringLiteral("a decimal number");
// %1: the enumeration's name.
inline const QString EnumExpectation = QStringLiteral("a value of %1");
// %1: the element; %2: the character's code (hexadecimal).
inline const QString UnwritableCharacterText =
    QStringLiteral("the text of %1 holds a character that XML cannot carry (U+%2)");
// %1: the element; %2: the enumeration; %3: the value.
inline const QString UnwritableEnumText = QStringLiteral("%1 holds %3, which is no value of %2");
// The longest fault text shown, in characters.
inline constexpr int MaxFaultCharacters = 2000;
inline const QString NoFaultTextText = QStringLiteral("(no fault text)");
inline const QString NoFaultCodeText = QStringLiteral("no code");

// The deployment's own checks, said after "The deployment setting '<key>' in <file> ".
inline const QString NotSetExpectation = QStringLiteral(
    "be set: the SOAP services need all nine addresses and both sign-ins once one is set");
// %1: the scheme.
inline const QString SchemeExpectation = QStringLiteral("be an absolute %1:// address");
inline const QString NoAccountExpectation =
    QStringLiteral("be an address without a user name or password in it");
inline const QString PlainHttpExpectation = QStringLiteral(
    "name this computer (127.0.0.1, ::1 or localhost), as a plain http:// address sends the "
    "session token in clear; use the https:// address or set AllowPlainHttp = true");
inline const QString BothPasswordsExpectation =
    QStringLiteral("not be set together with the password file of the same set");
inline const QString PasswordFileMissingExpectation = QStringLiteral("name a readable file");
inline const QString PasswordFileOpenExpectation =
    QStringLiteral("name a file that only its owner, you, may read or write (chmod 600)");
// %1: the largest file read.
inline const QString PasswordFileSizeExpectation =
    QStringLiteral("name a file of at most %1 bytes whose first line is the password");
inline const QString CaFileExpectation =
    QStringLiteral("name a PEM file that holds at least one certificate");
// %1: the setting.
inline const QString PlainHttpWarningText = QStringLiteral(
    "%1 is a plain http:// address of another computer: the session token crosses the network "
    "in clear (SoapServices/AllowPlainHttp = true).");

} // namespace SoapClientsTexts
