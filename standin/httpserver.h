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

// HTTP/1.1 server on one address; requests are read by the shared HttpRequestParser.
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
    qint64 maxBodySize() const { return m_maxBody; }

    const Handler& handler() const { return m_handler; }

    static QByteArray statusText(int status);

private:
    void onNewConnection();

    QTcpServer* m_server;
    Handler m_handler;
    qint64 m_maxBody = 4 * 1024 * 1024;
};

} // namespace Standin

#endif
