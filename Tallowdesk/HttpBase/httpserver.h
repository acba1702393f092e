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
// own bytes (sendPrintInfo); its answer comes back by that id
// (sendRespById) and goes out as an HTML page with status 200. A request for
// another host (a page reaching us through a rebound name), from another
// site's page, or asking for an upgrade (a WebSocket) is refused 403, and
// one of another method 405, before anything is announced.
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
    int connectionCount() const { return m_connections; }

    void sendRespById(const QUuid& id, const QByteArray& data);
    void sendResp(HttpResponse* response, QByteArray data);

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
    };

    // The Host header names this service: 127.0.0.1 or localhost with our
    // port (the port may be left out only where it is 80), and only once.
    bool hostAllowed(const HttpRequest* request) const;
    // No "Origin" or "Referer" names a host other than the configured web
    // service's, and a page's request ("Sec-Fetch-Site") names its page.
    bool fromOurWebPage(const HttpRequest* request) const;
    void dropConnection(QObject* connection);

    QList<PendingResponse> m_pending;
    QTcpServer* m_listener = nullptr;
    QString m_lastRemoteAddress;
    HttpLimits m_limits;
    int m_connections = 0;
};

} // namespace Server
} // namespace ZORVA

#endif
