#include "httpserver.h"

#include "httpresponse.h"
#include "public/config/pathsettings.h"

#include <QDebug>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

namespace ZORVA {
namespace Server {

HttpServer::HttpServer(QObject* parent)
    : QObject(parent)
{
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
    // A listener that works is kept until another one does.
    auto* listener = new QTcpServer(this);
    if (!listener->listen(address, port)) {
        delete listener;
        return false;
    }
    delete m_listener;
    m_listener = listener;
    connect(m_listener, &QTcpServer::newConnection, this, &HttpServer::newConnection);
    return true;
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

bool HttpServer::fromOurWebPage(const HttpRequest* request) const
{
    // The configured web service's host, read as every other use reads it.
    const QString ours = QUrl(config::PathSettings().value(QStringLiteral("url"))).host().toLower();
    bool named = false;
    for (const auto& line : request->headerLines()) {
        const QByteArray name = line.first.toLower();
        if (name != "origin" && name != "referer")
            continue;
        const QString host = QUrl(QString::fromLatin1(line.second.trimmed())).host().toLower();
        if (ours.isEmpty() || host != ours)
            return false;
        named = true;
    }
    if (named)
        return true;
    // A page that names no page (its referrer withheld) is not taken on
    // trust; a request that says nothing of a page is a local tool.
    for (const auto& line : request->headerLines())
        if (line.first.compare("sec-fetch-site", Qt::CaseInsensitive) == 0
            && line.second.trimmed().toLower() != "none")
            return false;
    return true;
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
    // Another site's page, or a socket of another protocol, asks for nothing
    // here.
    if (!fromOurWebPage(request) || request->headers().contains(QStringLiteral("upgrade"))) {
        qDebug() << "HttpServer: not the web service's page, refused";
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
