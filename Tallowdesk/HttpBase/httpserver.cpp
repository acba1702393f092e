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

int HttpServer::connectionCount() const
{
    int live = 0;
    for (const HttpConnection* connection : findChildren<HttpConnection*>(QString(), Qt::FindDirectChildrenOnly))
        if (!connection->isGone())
            ++live;
    return live;
}

void HttpServer::newConnection()
{
    while (QTcpSocket* socket = m_listener->nextPendingConnection()) {
        if (connectionCount() >= m_limits.maxConnections) {
            // Every place taken: the client heard from longest ago that has
            // no request waiting for its answer gives way, so silent or
            // trickling clients never shut the others out.
            HttpConnection* stalest = nullptr;
            for (HttpConnection* connection : findChildren<HttpConnection*>(QString(), Qt::FindDirectChildrenOnly)) {
                if (connection->isGone() || connection->serving())
                    continue;
                if (!stalest || connection->lastHeard() < stalest->lastHeard())
                    stalest = connection;
            }
            if (!stalest) {
                qDebug() << "HttpServer: every connection is being served, a new one closed";
                socket->abort();
                socket->deleteLater();
                continue;
            }
            qDebug() << "HttpServer: every connection taken, the stalest gives way";
            stalest->drop();
        }
        auto* connection = new HttpConnection(socket, this, m_limits);
        connect(connection, &HttpConnection::newRequest, this, &HttpServer::onRequest);
        connect(connection, &HttpConnection::SendReceviedInfo, this, &HttpServer::onReceviedInfo);
        connect(connection, &QObject::destroyed, this, [this](QObject* gone) { dropConnection(gone); });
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

namespace {
// Scheme, host and port of a web address; not valid for anything else
// (an Origin of "null", a file, a text that is no address).
struct Origin
{
    QString scheme;
    QString host;
    int port = -1;

    bool valid() const { return !host.isEmpty() && port > 0; }
    bool operator==(const Origin& other) const
    {
        return scheme == other.scheme && host == other.host && port == other.port;
    }
};

Origin originOf(const QString& address)
{
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return Origin();
    return Origin{scheme, url.host().toLower(), url.port(scheme == QLatin1String("https") ? 443 : 80)};
}

QByteArray headerOf(const HttpRequest* request, const char* name)
{
    return headerValue(request->headerLines(), name).trimmed();
}
} // namespace

bool HttpServer::fromOurWebPage(const HttpRequest* request) const
{
    // The configured web service's origin, read as every other use reads it.
    const Origin ours = originOf(config::PathSettings().value(QStringLiteral("url")));
    // This service's own pages are never the web service's: a page it
    // answered (or a browser's request for that page's icon) names it.
    const auto own = [this](const Origin& page) {
        return page.scheme == QLatin1String("http") && page.port == serverPort()
               && (page.host == QLatin1String("127.0.0.1") || page.host == QLatin1String("localhost"));
    };
    bool named = false;
    for (const auto& line : request->headerLines()) {
        const QByteArray name = line.first.toLower();
        if (name != "origin" && name != "referer")
            continue;
        const Origin page = originOf(QString::fromLatin1(line.second.trimmed()));
        if (!ours.valid() || !page.valid() || !(page == ours) || own(page))
            return false;
        named = true;
    }
    if (named)
        return true;
    // A page that names no page (its referrer withheld) is not taken on
    // trust; a request that says nothing of a page is a local tool.
    const QByteArray site = headerOf(request, "sec-fetch-site").toLower();
    return site.isEmpty() || site == "none";
}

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
    m_lastRemoteAddress = request->remoteAddress();
    qDebug() << "remote address:" << m_lastRemoteAddress;
    if (!hostAllowed(request)) {
        qDebug() << "HttpServer: not our host, refused";
        response->setHeader(QStringLiteral("Connection"), QStringLiteral("close"));
        response->endWithStatus(403);
        return;
    }
    // A page of another origin, or a socket of another protocol, asks for
    // nothing here.
    if (!fromOurWebPage(request) || request->headers().contains(QStringLiteral("upgrade"))) {
        qDebug() << "HttpServer: not the web service's page, refused";
        response->setHeader(QStringLiteral("Connection"), QStringLiteral("close"));
        response->endWithStatus(403);
        return;
    }
    // Let through, an Origin is the web service's: named back as it came.
    const QString origin = QString::fromLatin1(headerOf(request, "origin"));
    if (request->method() == QLatin1String("OPTIONS") && !origin.isEmpty()
        && !headerOf(request, "access-control-request-method").isEmpty()) {
        answerPreflight(request, response, origin);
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
    m_pending.append({id, response, request->connection(), origin});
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
