#include "httpserver.h"

#include "httpresponse.h"
#include "public/config/pathsettings.h"

#include <QDebug>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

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

QList<HttpConnection*> HttpServer::connections() const
{
    QList<HttpConnection*> live;
    for (HttpConnection* connection : findChildren<HttpConnection*>(QString(), Qt::FindDirectChildrenOnly))
        if (!connection->isGone())
            live << connection;
    return live;
}

int HttpServer::connectionCount() const
{
    int holding = 0;
    for (const HttpConnection* connection : connections())
        if (!connection->isClosing())
            ++holding;
    return holding;
}

bool HttpServer::makeRoom()
{
    const QList<HttpConnection*> live = connections();
    // Closing clients hold no place, but sockets all the same: past twice the
    // bound the one closing longest whose answers are all sent is cut off.
    if (live.size() >= 2 * m_limits.maxConnections) {
        for (HttpConnection* connection : live) {
            if (connection->answersSent()) {
                connection->drop();
                break;
            }
        }
    }
    if (connectionCount() < m_limits.maxConnections)
        return true;
    // Every place taken: the client at rest heard from longest ago gives way,
    // so silent or trickling clients never shut the others out. A client with
    // a request in the intake, an answer not yet sent or bytes not yet read
    // keeps its place.
    HttpConnection* stalest = nullptr;
    for (HttpConnection* connection : live) {
        if (!connection->atRest())
            continue;
        if (!stalest || connection->lastHeard() < stalest->lastHeard())
            stalest = connection;
    }
    if (!stalest)
        return false;
    qDebug() << "HttpServer: every connection taken, the stalest at rest gives way";
    stalest->close();
    return true;
}

void HttpServer::newConnection()
{
    while (m_listener && m_listener->hasPendingConnections()) {
        // Newcomers wait in the listener's queue until a place is free.
        if (!makeRoom())
            return;
        QTcpSocket* socket = m_listener->nextPendingConnection();
        auto* connection = new HttpConnection(socket, this, m_limits, [this](const ParsedRequest& head) {
            return RequestPolicy::judge(head, serverPort(), config::PathSettings().value(QStringLiteral("url")));
        });
        connect(connection, &HttpConnection::newRequest, this, &HttpServer::onRequest);
        connect(connection, &HttpConnection::SendReceviedInfo, this, &HttpServer::onReceviedInfo);
        connect(connection, &HttpConnection::settledDown, this, &HttpServer::newConnection, Qt::QueuedConnection);
        connect(connection, &QObject::destroyed, this, [this](QObject* gone) {
            dropConnection(gone);
            QTimer::singleShot(0, this, &HttpServer::newConnection);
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

namespace {
QByteArray headerOf(const HttpRequest* request, const char* name)
{
    return headerValue(request->headerLines(), name).trimmed();
}
} // namespace

void HttpServer::answerPreflight(const HttpRequest* request, HttpResponse* response, const QString& origin)
{
    response->setStatus(204);
    response->setHeader(QStringLiteral("Access-Control-Allow-Origin"), origin);
    response->setHeader(QStringLiteral("Access-Control-Allow-Methods"), QStringLiteral("GET, POST"));
    // The headers it asks to send are named back when they are names; the
    // service reads none of them.
    const QByteArray asked = headerOf(request, "access-control-request-headers");
    bool names = !asked.isEmpty();
    for (const char c : asked)
        names = names && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_'
                          || c == ',' || c == ' ');
    if (names)
        response->setHeader(QStringLiteral("Access-Control-Allow-Headers"), QString::fromLatin1(asked));
    if (headerOf(request, "access-control-request-private-network").toLower() == "true")
        response->setHeader(QStringLiteral("Access-Control-Allow-Private-Network"), QStringLiteral("true"));
    response->setHeader(QStringLiteral("Access-Control-Max-Age"), QStringLiteral("600"));
    response->setHeader(QStringLiteral("Vary"), QStringLiteral("Origin"));
    response->setHeader(QStringLiteral("X-Content-Type-Options"), QStringLiteral("nosniff"));
    response->setHeader(QStringLiteral("Content-Length"), QStringLiteral("0"));
    response->end(QByteArray());
}

void HttpServer::onRequest(HttpRequest* request, HttpResponse* response)
{
    qDebug() << "HttpServer::onRequest:";
    // Only heads the policy let in come here.
    const RequestPolicy::Verdict& verdict = request->verdict();
    if (verdict.action == RequestPolicy::Preflight) {
        answerPreflight(request, response, verdict.origin);
        return;
    }
    if (verdict.action != RequestPolicy::Act) {
        response->setHeader(QStringLiteral("Connection"), QStringLiteral("close"));
        response->endWithStatus(verdict.status);
        return;
    }
    QUuid id = QUuid::createUuid();
    // Listed before the announcement, so an answer given while it is being
    // delivered finds its record.
    m_pending.append({id, response, request->connection(), verdict.origin});
    emit sendPrintInfo(id, request->parameters());
}

void HttpServer::sendRespById(const QUuid& id, const QByteArray& data, AnswerType type)
{
    for (int i = 0; i < m_pending.size(); ++i) {
        if (m_pending.at(i).id != id)
            continue;
        const PendingResponse pending = m_pending.takeAt(i);
        if (!pending.response)
            return;
        // The web service's page reads its answer (a fetch of its script).
        if (!pending.allowOrigin.isEmpty())
            pending.response->setHeader(QStringLiteral("Access-Control-Allow-Origin"), pending.allowOrigin);
        sendResp(pending.response, data, type);
        return;
    }
}

void HttpServer::sendResp(HttpResponse* response, QByteArray data, AnswerType type)
{
    qDebug() << "HttpServer::sendResp=" << data.size() << "bytes";
    const QPointer<HttpConnection> connection = response->connection();
    // Typed for what it holds, never to be read as a page: a reply's text
    // inside it cannot run on this service's origin.
    response->setHeader(QStringLiteral("Content-Type"), type == Script
                                                            ? QStringLiteral("application/javascript; charset=utf-8")
                                                            : QStringLiteral("application/json; charset=utf-8"));
    response->setHeader(QStringLiteral("X-Content-Type-Options"), QStringLiteral("nosniff"));
    response->setHeader(QStringLiteral("Vary"), QStringLiteral("Origin"));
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
