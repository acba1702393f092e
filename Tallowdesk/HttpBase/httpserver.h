#ifndef ZORVA_SERVER_HTTPSERVER_H
#define ZORVA_SERVER_HTTPSERVER_H

#include "httpconnection.h"

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUuid>

class QTcpServer;

namespace ZORVA {
namespace Server {

class HttpResponse;

// The local print service's listening end, on 127.0.0.1 only. Who may ask
// is RequestPolicy's, judged at each head: only the web service's page acts.
// Each request let in gets a fresh id and is announced with its own
// parameters (sendPrintInfo: the query of its target and its form body,
// never a header); its answer comes back by that id (sendRespById) and goes
// out with status 200, typed for what it holds and never to be sniffed as a
// page, naming the page's origin in Access-Control-Allow-Origin; the page's
// preflights are answered here. Connections are held to a bound: when every
// place is taken a client at rest (nothing asked, nothing to answer, nothing
// unread) is closed to make room, and with none at rest newcomers wait until
// a place is free, so no request that reached the intake loses its answer.
class HttpServer : public QObject
{
    Q_OBJECT
public:
    explicit HttpServer(QObject* parent = nullptr);
    ~HttpServer() override;

    // Only 127.0.0.1 is taken; any other address is refused (false).
    bool listen(const QHostAddress& address, quint16 port);
    bool listen(quint16 port);
    quint16 serverPort() const;

    void setLimits(const HttpLimits& limits) { m_limits = limits; }  // for connections accepted later
    const HttpLimits& limits() const { return m_limits; }
    // Connections that hold a place: not closing.
    int connectionCount() const;

    // An answer's type: JSON, or JSON wrapped in a call of the page's script.
    enum AnswerType { Json, Script };
    void sendRespById(const QUuid& id, const QByteArray& data, AnswerType type = Json);
    void sendResp(HttpResponse* response, QByteArray data, AnswerType type = Json);

signals:
    void sendPrintInfo(QUuid& id, QByteArray str);

private slots:
    void newConnection();
    void onReceviedInfo(QByteArray str);
    void onRequest(HttpRequest* request, HttpResponse* response);

private:
    struct PendingResponse
    {
        QUuid id;
        QPointer<HttpResponse> response;
        QObject* connection;  // compared only: it may be gone
        QString allowOrigin;  // the web service's page asked: named in the answer
    };

    // A place for a newcomer: false when every place is held by a client
    // that is not at rest.
    bool makeRoom();
    QList<HttpConnection*> connections() const;
    // A CORS preflight of the web service's page.
    void answerPreflight(const HttpRequest* request, HttpResponse* response, const QString& origin);
    void dropConnection(QObject* connection);

    QList<PendingResponse> m_pending;
    QTcpServer* m_listener = nullptr;
    HttpLimits m_limits;
};

} // namespace Server
} // namespace ZORVA

#endif
