#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QUrl>

#include <memory>
#include <vector>

class QHttpServer;
class QHttpServerRequest;
class QHttpServerResponder;

namespace testing_peers {

/// A local SOAP-over-HTTP service for tests, over QHttpServer on 127.0.0.1: it answers each POST
/// by its SOAPAction header (quotes around the action are optional) with the reply configured
/// for that action, and records every envelope it receives. An action without a reply gets a
/// SOAP Fault with status 500. Served by the event loop of the thread that made it.
class SoapPeer : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SoapPeer)

public:
    /// One call as it arrived.
    struct Call
    {
        QByteArray Action;
        QByteArray ContentType;
        QByteArray Envelope;
    };

    /// Starts listening on `port` of 127.0.0.1 (0: a free one); throws std::runtime_error when
    /// that port cannot be had.
    explicit SoapPeer(QObject *parent = nullptr, quint16 port = 0);
    ~SoapPeer() override;

    quint16 Port() const { return port; }
    /// `http://127.0.0.1:<port>/service`, where the peer takes calls (any path does).
    QUrl Url() const;

    /// Answers calls of `action` with `body` and `status`.
    void Answer(const QByteArray &action, const QByteArray &body, int status = 200);
    /// Takes calls of `action` and never answers them, as a hung service does.
    void NeverAnswer(const QByteArray &action);

    /// Every call received so far, oldest first.
    const QList<Call> &Calls() const { return calls; }
    /// How many calls of `action` were received.
    int CallCount(const QByteArray &action) const;

    /// A SOAP 1.1 Fault envelope with `faultString`.
    static QByteArray FaultEnvelope(const QByteArray &faultString);

private:
    struct Route
    {
        QByteArray Body;
        int Status = 200;
        bool Answers = true;
    };

    void Handle(const QHttpServerRequest &request, QHttpServerResponder &&responder);

    std::unique_ptr<QHttpServer> server;
    quint16 port = 0;
    QHash<QByteArray, Route> routes;
    QList<Call> calls;
    // Responders of calls that are never answered; they go with the peer.
    std::vector<std::unique_ptr<QHttpServerResponder>> held;
};

} // namespace testing_peers
