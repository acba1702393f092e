#include "httpconnection.h"

#include "httpresponse.h"

#include <QDebug>
#include <QHostAddress>
#include <QTcpSocket>
#include <QTimer>

namespace ZORVA {
namespace Server {

HttpRequest::HttpRequest(HttpConnection* connection, QObject* parent)
    : QObject(parent)
    , m_connection(connection)
    , m_url(QStringLiteral("http://localhost/"))
{
}

HttpRequest::~HttpRequest() = default;

HttpConnection::HttpConnection(QTcpSocket* socket, QObject* parent, const HttpLimits& limits)
    : QObject(parent)
    , m_socket(socket)
    , m_parser(limits.maxBody, limits.maxHead)
    , m_idle(new QTimer(this))
{
    m_socket->setParent(this);
    // The print requests are searched in their own bytes, never by field.
    m_parser.setDecodeFields(false);
    qDebug() << "新连接：" << m_socket->peerAddress().toString() << m_socket->peerPort();
    // A client is read a piece at a time; what it sends faster waits in the
    // system's buffers, not in ours.
    m_socket->setReadBufferSize(64 * 1024);
    m_idle->setSingleShot(true);
    m_idle->setInterval(limits.idleMs);
    connect(m_idle, &QTimer::timeout, this, [this] {
        qDebug() << "HttpConnection: idle, closed";
        close();
    });
    connect(m_socket, &QTcpSocket::readyRead, this, &HttpConnection::parseRequest);
    connect(m_socket, &QTcpSocket::disconnected, this, &HttpConnection::clientGone);
    m_idle->start();
    if (m_socket->bytesAvailable() > 0)
        QTimer::singleShot(0, this, &HttpConnection::parseRequest);
}

HttpConnection::~HttpConnection() = default;

void HttpConnection::write(const QByteArray& data)
{
    if (!m_gone && m_socket->state() == QAbstractSocket::ConnectedState)
        m_socket->write(data);
}

void HttpConnection::flush()
{
    if (!m_gone && m_socket->state() == QAbstractSocket::ConnectedState)
        m_socket->flush();
}

void HttpConnection::parseRequest()
{
    qDebug() << "HttpConnection::parseRequest";
    while (m_socket->bytesAvailable() > 0) {
        const QByteArray chunk = m_socket->readAll();
        if (m_closing || m_gone)
            continue;  // answered for the last time: the rest is not read
        qDebug() << "recevice the data:" << chunk.size() << "bytes";
        emit SendReceviedInfo(chunk);
        m_parser.append(chunk);
        if (m_waiting) {
            // While a request waits for its answer nothing is parsed; what
            // piles up behind it is held to one more request at most.
            if (m_parser.buffered() > m_parser.maxHeadSize() + m_parser.maxBodySize()) {
                m_closing = true;
                m_socket->abort();
                clientGone();
                return;
            }
            continue;
        }
        m_idle->start();
        takeRequests();
    }
}

void HttpConnection::takeRequests()
{
    while (!m_waiting && !m_closing && !m_gone) {
        ParsedRequest parsed;
        switch (m_parser.next(parsed)) {
        case HttpRequestParser::NeedMore:
            return;
        case HttpRequestParser::Error:
            refuse(m_parser.errorStatus());
            return;
        case HttpRequestParser::Request:
            announce(parsed);
            break;
        }
    }
}

void HttpConnection::announce(const ParsedRequest& parsed)
{
    qDebug() << "HttpConnection::MessageComplete:";
    auto* request = new HttpRequest(this, this);
    request->m_method = QString::fromLatin1(parsed.method);
    request->m_version = QString::fromLatin1(parsed.version);
    request->m_headerLines = parsed.headers;
    for (const auto& line : parsed.headers)
        request->m_headers.insert(QString::fromLocal8Bit(line.first).toLower(), QString::fromLocal8Bit(line.second));
    request->m_url.setPath(parsed.path, QUrl::DecodedMode);
    const QString host = request->m_headers.value(QStringLiteral("host"));
    if (!host.isEmpty())
        request->m_url.setAuthority(host, QUrl::TolerantMode);
    request->m_remoteAddress = m_socket->peerAddress().toString();
    request->m_remotePort = m_socket->peerPort();
    request->m_raw = parsed.raw;

    auto* response = new HttpResponse(this);
    // HTTP/1.0 ends its connection after the answer; an upgrade's bytes after
    // its head are not HTTP.
    if (parsed.version.startsWith("0.") || parsed.version.endsWith(".0") || m_parser.upgrade())
        response->setKeepAlive(false);
    connect(response, &HttpResponse::done, this, &HttpConnection::responseDone);
    m_waiting = response;
    m_idle->stop();

    // A handler may run an event loop in which the client goes: the
    // connection stays until the handler has returned.
    ++m_depth;
    emit newRequest(request, response);
    if (!parsed.body.isEmpty())
        emit request->data(parsed.body);
    emit request->end();
    --m_depth;
    request->deleteLater();
    if (m_gone && m_depth == 0)
        deleteLater();
}

void HttpConnection::responseDone()
{
    auto* response = qobject_cast<HttpResponse*>(sender());
    if (!response)
        return;
    if (response == m_waiting)
        m_waiting = nullptr;
    if (response->isLast()) {
        close();
        return;
    }
    if (m_closing || m_gone)
        return;
    m_idle->start();
    // An answer given later than its announcement lets the next request in.
    if (m_depth == 0)
        QTimer::singleShot(0, this, [this] { takeRequests(); });
}

void HttpConnection::refuse(int status)
{
    qDebug() << "HttpConnection: request refused," << status;
    auto* response = new HttpResponse(this);
    response->setHeader(QStringLiteral("Connection"), QStringLiteral("close"));
    connect(response, &HttpResponse::done, this, &HttpConnection::responseDone);
    m_waiting = response;
    response->endWithStatus(status);
}

void HttpConnection::close()
{
    m_closing = true;
    m_idle->stop();
    if (m_socket->state() == QAbstractSocket::UnconnectedState)
        clientGone();
    else
        m_socket->disconnectFromHost();
}

void HttpConnection::clientGone()
{
    if (m_gone)
        return;
    m_gone = true;
    m_idle->stop();
    if (m_depth == 0)
        deleteLater();
}

} // namespace Server
} // namespace ZORVA
