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

// The local print service's listening end, on 127.0.0.1 only. Each complete
// request that names this machine gets a fresh id and is announced with its
// own parameters (sendPrintInfo: the query of its target and its form body,
// never a header); its answer comes back by that id (sendRespById) and goes
// out with status 200, typed for what it holds and never to be sniffed as a
// page. Who may ask is judged by origin (scheme, host and port): a request
// for another host (a page reaching us through a rebound name), from a page
// of any origin but the configured web service's (this service's own pages
// included), or asking for an upgrade (a WebSocket) is refused 403, one of
// another method 405, before anything is announced. The web service's page
// is served as browsers speak today: its preflights are answered, and its
// answers name it in Access-Control-Allow-Origin.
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

    // The Host header names this service: 127.0.0.1 or localhost with our
    // port (the port may be left out only where it is 80), and only once.
    bool hostAllowed(const HttpRequest* request) const;
    // Every "Origin" and "Referer" names the configured web service's origin
    // (never this service's own), and a page's request ("Sec-Fetch-Site")
    // names its page; a request that names no page is a local tool.
    bool fromOurWebPage(const HttpRequest* request) const;
    // A CORS preflight of the web service's page.
    void answerPreflight(const HttpRequest* request, HttpResponse* response, const QString& origin);
    void dropConnection(QObject* connection);

    QList<PendingResponse> m_pending;
    QTcpServer* m_listener = nullptr;
    QString m_lastRemoteAddress;
    HttpLimits m_limits;
};

} // namespace Server
} // namespace ZORVA

#endif
