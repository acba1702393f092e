#include "httpserver.h"

#include <QTcpServer>
#include <QTcpSocket>

namespace Standin {

using ZORVA::Server::HttpRequestParser;
using ZORVA::Server::ParsedRequest;

// One client connection: each request goes to the handler, whose answer
// is written as it is given.
class Connection : public ZORVA::Server::RequestConnection
{
public:
    Connection(QTcpSocket* socket, HttpServer* server);

    void respond(const HttpResponse& response);
    void cut() { drop(); }

private:
    void serve(const ParsedRequest& request) override;
    void refuse(int status) override;

    HttpServer* m_server;
    bool m_keepAlive = true;
};

Connection::Connection(QTcpSocket* socket, HttpServer* server)
    : RequestConnection(socket, server->limits(), server)
    , m_server(server)
{
}

void Connection::serve(const ParsedRequest& request)
{
    m_keepAlive = parser().keepAlive();
    const Handler& handler = m_server->handler();
    if (handler) {
        handler(request, Responder(this));
    } else {
        HttpResponse notFound;
        notFound.status = 404;
        respond(notFound);
    }
}

void Connection::respond(const HttpResponse& response)
{
    if (!waiting() || closing())
        return;
    QByteArray out = "HTTP/1.1 " + QByteArray::number(response.status) + ' '
                     + ZORVA::Server::statusText(response.status) + "\r\n";
    bool hasLength = false;
    for (const auto& h : response.headers) {
        if (h.first.compare("Content-Length", Qt::CaseInsensitive) == 0)
            hasLength = true;
        out += h.first + ": " + h.second + "\r\n";
    }
    if (!hasLength)
        out += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    out += m_keepAlive ? "Connection: keep-alive\r\n" : "Connection: close\r\n";
    out += "\r\n";
    out += response.body;
    write(out);
    answered(!m_keepAlive);
}

void Connection::refuse(int status)
{
    m_keepAlive = false;
    HttpResponse response;
    response.status = status;
    response.headers.append(ZORVA::Server::HeaderList::value_type{"Content-Type", "text/plain; charset=utf-8"});
    response.body = ZORVA::Server::statusText(status) + '\n';
    respond(response);
}

Responder::Responder(Connection* connection)
    : m_connection(connection)
{
}

void Responder::send(const HttpResponse& response) const
{
    if (m_connection)
        m_connection->respond(response);
}

void Responder::drop() const
{
    if (m_connection)
        m_connection->cut();
}

bool Responder::isAlive() const
{
    return !m_connection.isNull();
}

HttpServer::HttpServer(QObject* parent)
    : QObject(parent)
    , m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, &HttpServer::onNewConnection);
}

HttpServer::~HttpServer() = default;

bool HttpServer::listen(const QHostAddress& address, quint16 port)
{
    return m_server->listen(address, port);
}

quint16 HttpServer::port() const
{
    return m_server->serverPort();
}

void HttpServer::close()
{
    m_server->close();
}

void HttpServer::setHandler(Handler handler)
{
    m_handler = std::move(handler);
}

void HttpServer::setMaxBodySize(qint64 bytes)
{
    m_limits.maxBody = bytes;
}

void HttpServer::onNewConnection()
{
    while (QTcpSocket* socket = m_server->nextPendingConnection())
        new Connection(socket, this);
}

} // namespace Standin
