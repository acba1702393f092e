#include "httpserver.h"

#include "httpresponse.h"

#include <QDebug>
#include <QTcpServer>
#include <QTcpSocket>

namespace ZORVA {
namespace Server {

namespace {
void fillStatusTexts()
{
    static const struct
    {
        int code;
        const char* text;
    } entries[] = {
        {100, "Continue"},
        {101, "Switching Protocols"},
        {102, "Processing"},
        {200, "OK"},
        {201, "Created"},
        {202, "Accepted"},
        {203, "Non-Authoritative Information"},
        {204, "No Content"},
        {205, "Reset Content"},
        {206, "Partial Content"},
        {207, "Multi-Status"},
        {300, "Multiple Choices"},
        {301, "Moved Permanently"},
        {302, "Moved Temporarily"},
        {303, "See Other"},
        {304, "Not Modified"},
        {305, "Use Proxy"},
        {307, "Temporary Redirect"},
        {400, "Bad Request"},
        {401, "Unauthorized"},
        {402, "Payment Required"},
        {403, "Forbidden"},
        {404, "Not Found"},
        {405, "Method Not Allowed"},
        {406, "Not Acceptable"},
        {407, "Proxy Authentication Required"},
        {408, "Request Time-out"},
        {409, "Conflict"},
        {410, "Gone"},
        {411, "Length Required"},
        {412, "Precondition Failed"},
        {413, "Request Entity Too Large"},
        {414, "Request-URI Too Large"},
        {415, "Unsupported Media Type"},
        {416, "Requested Range Not Satisfiable"},
        {417, "Expectation Failed"},
        {418, "I\"m a teapot"},
        {422, "Unprocessable Entity"},
        {423, "Locked"},
        {424, "Failed Dependency"},
        {425, "Unordered Collection"},
        {426, "Upgrade Required"},
        {500, "Internal Server Error"},
        {501, "Not Implemented"},
        {502, "Bad Gateway"},
        {503, "Service Unavailable"},
        {504, "Gateway Time-out"},
        {505, "HTTP Version not supported"},
        {506, "Variant Also Negotiates"},
        {507, "Insufficient Storage"},
        {509, "Bandwidth Limit Exceeded"},
        {510, "Not Extended"},
    };
    QHash<int, QString>& texts = statusTexts();
    for (const auto& entry : entries)
        texts.insert(entry.code, QString::fromLatin1(entry.text));
}
} // namespace

HttpServer::HttpServer(QObject* parent)
    : QObject(parent)
{
    fillStatusTexts();
}

HttpServer::~HttpServer()
{
    qDebug() << "HttpServer::~HttpServer";
    // Unanswered responses are freed unwritten; the connections go with
    // the server as its children, each with its own socket.
    for (const PendingResponse& pending : qAsConst(m_pending))
        delete pending.response;
    m_pending.clear();
}

bool HttpServer::listen(const QHostAddress& address, quint16 port)
{
    if (address != QHostAddress(QHostAddress::LocalHost)) {
        qDebug() << "HttpServer::listen: only 127.0.0.1 is served";
        return false;
    }
    delete m_listener;
    m_listener = new QTcpServer(this);
    connect(m_listener, &QTcpServer::newConnection, this, &HttpServer::newConnection);
    return m_listener->listen(address, port);
}

bool HttpServer::listen(quint16 port)
{
    return listen(QHostAddress(QHostAddress::LocalHost), port);
}

quint16 HttpServer::serverPort() const
{
    return m_listener ? m_listener->serverPort() : 0;
}

void HttpServer::newConnection()
{
    while (QTcpSocket* socket = m_listener->nextPendingConnection()) {
        if (m_connections >= m_limits.maxConnections) {
            qDebug() << "HttpServer: too many connections, one closed";
            socket->abort();
            socket->deleteLater();
            continue;
        }
        auto* connection = new HttpConnection(socket, this, m_limits);
        ++m_connections;
        connect(connection, &HttpConnection::newRequest, this, &HttpServer::onRequest);
        connect(connection, &HttpConnection::SendReceviedInfo, this, &HttpServer::onReceviedInfo);
        connect(connection, &QObject::destroyed, this, [this](QObject* gone) {
            --m_connections;
            dropConnection(gone);
        });
    }
}

void HttpServer::dropConnection(QObject* connection)
{
    // A client that went before its answer: the answer is never written.
    for (int i = m_pending.size() - 1; i >= 0; --i) {
        if (m_pending.at(i).connection == connection) {
            delete m_pending.at(i).response;
            m_pending.removeAt(i);
        }
    }
}

void HttpServer::onReceviedInfo(QByteArray str)
{
    qDebug() << "HttpServer::onReceviedInfo:" << str.size() << "bytes";
}

bool HttpServer::hostAllowed(const HttpRequest* request) const
{
    QStringList hosts;
    for (const auto& line : request->headerLines())
        if (line.first.compare("host", Qt::CaseInsensitive) == 0)
            hosts << QString::fromLatin1(line.second).trimmed().toLower();
    if (hosts.size() != 1)
        return false;
    const QString port = QString::number(serverPort());
    for (const char* name : {"127.0.0.1", "localhost"}) {
        const QString host = QString::fromLatin1(name);
        if (hosts.first() == host + QLatin1Char(':') + port || (serverPort() == 80 && hosts.first() == host))
            return true;
    }
    return false;
}

void HttpServer::onRequest(HttpRequest* request, HttpResponse* response)
{
    qDebug() << "HttpServer::onRequest:";
    m_lastRemoteAddress = request->remoteAddress();
    qDebug() << "remote address:" << m_lastRemoteAddress;
    if (!hostAllowed(request)) {
        qDebug() << "HttpServer: not our host, refused";
        response->setHeader(QStringLiteral("Connection"), QStringLiteral("close"));
        response->endWithStatus(403);
        return;
    }
    if (request->method() != QLatin1String("GET") && request->method() != QLatin1String("POST")) {
        // Closed after: a HEAD must not read a body, a CONNECT's bytes after
        // its head are not HTTP.
        response->setHeader(QStringLiteral("Allow"), QStringLiteral("GET, POST"));
        response->setHeader(QStringLiteral("Connection"), QStringLiteral("close"));
        response->endWithStatus(405);
        return;
    }
    QUuid id = QUuid::createUuid();
    // Listed before the announcement, so an answer given while it is being
    // delivered finds its record.
    m_pending.append({id, response, request->connection()});
    emit sendPrintInfo(id, request->rawBytes());
}

void HttpServer::sendRespById(const QUuid& id, const QByteArray& data)
{
    for (int i = 0; i < m_pending.size(); ++i) {
        if (m_pending.at(i).id != id)
            continue;
        const QPointer<HttpResponse> response = m_pending.takeAt(i).response;
        if (response)
            sendResp(response, data);
        return;
    }
}

void HttpServer::sendResp(HttpResponse* response, QByteArray data)
{
    qDebug() << "HttpServer::sendResp=" << data.size() << "bytes";
    const QPointer<HttpConnection> connection = response->connection();
    response->setHeader(QStringLiteral("Content-Type"), QStringLiteral("text/html"));
    response->setHeader(QStringLiteral("Content-Length"), QString::number(data.size()));
    response->setStatus(200);
    response->end(data);
    // On its way at once, not at the next turn of the event loop (which
    // may not come when the answer ends the program).
    if (connection)
        connection->flush();
}

} // namespace Server
} // namespace ZORVA
