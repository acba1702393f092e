#ifndef STANDIN_HTTPSERVER_H
#define STANDIN_HTTPSERVER_H

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>

#include "HttpBase/httprequestparser.h"
#include "HttpBase/requestconnection.h"

#include <functional>
#include <memory>

class QTcpServer;
class QTcpSocket;

namespace Standin {

struct HttpResponse
{
    int status = 200;
    ZORVA::Server::HeaderList headers;
    QByteArray body;
};

class Connection;

// One answer to one request. The handler may answer at once or later; the
// connection goes on with its next request only after the answer.
class Responder
{
public:
    explicit Responder(Connection* connection = nullptr);
    void send(const HttpResponse& response) const;
    void drop() const;  // closes the connection without an answer
    bool isAlive() const;

private:
    QPointer<Connection> m_connection;
};

using Handler = std::function<void(const ZORVA::Server::ParsedRequest&, const Responder&)>;

// HTTP/1.1 server on one address; each client is served under the rules of
// the shared RequestConnection.
class HttpServer : public QObject
{
    Q_OBJECT
public:
    explicit HttpServer(QObject* parent = nullptr);
    ~HttpServer() override;

    bool listen(const QHostAddress& address = QHostAddress::LocalHost, quint16 port = 0);
    quint16 port() const;
    void close();

    void setHandler(Handler handler);
    void setMaxBodySize(qint64 bytes);
    qint64 maxBodySize() const { return m_limits.maxBody; }
    // For connections accepted later.
    void setLimits(const ZORVA::Server::ConnectionLimits& limits) { m_limits = limits; }
    const ZORVA::Server::ConnectionLimits& limits() const { return m_limits; }

    const Handler& handler() const { return m_handler; }

private:
    void onNewConnection();

    QTcpServer* m_server;
    Handler m_handler;
    ZORVA::Server::ConnectionLimits m_limits;
};

} // namespace Standin

#endif
