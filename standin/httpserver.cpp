#include "httpserver.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace Standin {

using ZORVA::Server::HttpRequestParser;
using ZORVA::Server::ParsedRequest;

// One client connection: takes requests out of the parser one after the
// other and hands each to the handler; the next one is taken only once the
// last was answered.
class Connection : public QObject
{
public:
    Connection(QTcpSocket* socket, HttpServer* server);

    void respond(const HttpResponse& response);
    void drop();

private:
    void process();
    void fail(int status);

    QTcpSocket* m_socket;
    HttpServer* m_server;
    HttpRequestParser m_parser;
    bool m_busy = false;
    bool m_keepAlive = true;
    bool m_closing = false;
};

Connection::Connection(QTcpSocket* socket, HttpServer* server)
    : QObject(server)
    , m_socket(socket)
    , m_server(server)
    , m_parser(server->maxBodySize())
{
    socket->setParent(this);
    connect(socket, &QTcpSocket::readyRead, this, [this] {
        if (m_closing) {
            m_socket->readAll();  // answered for the last time: nothing more is read
            return;
        }
        m_parser.append(m_socket->readAll());
        // While a request is being answered nothing is parsed; what waits is
        // held to the largest request the server takes, or the client goes.
        if (m_busy && m_parser.buffered() > m_parser.maxHeadSize() + m_parser.maxBodySize()) {
            drop();
            return;
        }
        process();
    });
    // A client that drops mid-request just goes away; its request is forgotten.
    connect(socket, &QTcpSocket::disconnected, this, &QObject::deleteLater);
}

void Connection::process()
{
    while (!m_busy && !m_closing) {
        ParsedRequest request;
        switch (m_parser.next(request)) {
        case HttpRequestParser::NeedMore:
            return;
        case HttpRequestParser::Error:
            fail(m_parser.errorStatus());
            return;
        case HttpRequestParser::Request:
            break;
        }
        m_keepAlive = m_parser.keepAlive();
        m_busy = true;
        const Handler& handler = m_server->handler();
        if (handler) {
            handler(request, Responder(this));
        } else {
            HttpResponse notFound;
            notFound.status = 404;
            respond(notFound);
        }
    }
}

void Connection::respond(const HttpResponse& response)
{
    if (!m_busy || m_closing)
        return;
    QByteArray out = "HTTP/1.1 " + QByteArray::number(response.status) + ' '
                     + HttpServer::statusText(response.status) + "\r\n";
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
    m_socket->write(out);
    m_busy = false;
    if (!m_keepAlive) {
        m_closing = true;
        m_socket->disconnectFromHost();
        return;
    }
    QTimer::singleShot(0, this, [this] { process(); });
}

void Connection::drop()
{
    m_closing = true;
    m_socket->abort();
    deleteLater();
}

void Connection::fail(int status)
{
    m_busy = true;
    m_keepAlive = false;
    HttpResponse response;
    response.status = status;
    response.headers.append(ZORVA::Server::HeaderList::value_type{"Content-Type", "text/plain; charset=utf-8"});
    response.body = HttpServer::statusText(status) + '\n';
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
        m_connection->drop();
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
    m_maxBody = bytes;
}

QByteArray HttpServer::statusText(int status)
{
    switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 413: return "Payload Too Large";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

void HttpServer::onNewConnection()
{
    while (QTcpSocket* socket = m_server->nextPendingConnection())
        new Connection(socket, this);
}

} // namespace Standin
