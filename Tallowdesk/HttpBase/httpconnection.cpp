#include "httpconnection.h"

#include "httpresponse.h"

#include <QDebug>
#include <QHostAddress>
#include <QTcpSocket>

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
    : RequestConnection(socket, limits, parent)
{
    // The parameters are taken as form text (parameters()), not as fields.
    parser().setDecodeFields(false);
    qDebug() << "新连接：" << socket->peerAddress().toString() << socket->peerPort();
}

HttpConnection::~HttpConnection() = default;

void HttpConnection::received(const QByteArray& bytes)
{
    qDebug() << "recevice the data:" << bytes.size() << "bytes";
    emit SendReceviedInfo(bytes);
}

void HttpConnection::serve(const ParsedRequest& parsed)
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
    request->m_remoteAddress = socket()->peerAddress().toString();
    request->m_remotePort = socket()->peerPort();
    request->m_raw = parsed.raw;
    request->m_parameters = parsed.formText();

    auto* response = new HttpResponse(this);
    // HTTP/1.0 ends its connection after the answer, and so does a client
    // that says "Connection: close"; an upgrade's bytes after its head are
    // not HTTP.
    if (parsed.version.startsWith("0.") || parsed.version.endsWith(".0") || !parser().keepAlive()
        || parser().upgrade())
        response->setKeepAlive(false);
    connect(response, &HttpResponse::done, this, &HttpConnection::responseDone);
    m_answering = response;

    // A handler may run an event loop in which the client goes: the
    // connection stays until the handler has returned.
    emit newRequest(request, response);
    if (!parsed.body.isEmpty())
        emit request->data(parsed.body);
    emit request->end();
    request->deleteLater();
}

void HttpConnection::responseDone()
{
    auto* response = qobject_cast<HttpResponse*>(sender());
    if (!response || response != m_answering)
        return;
    m_answering = nullptr;
    answered(response->isLast());
}

void HttpConnection::refuse(int status)
{
    qDebug() << "HttpConnection: request refused," << status;
    auto* response = new HttpResponse(this);
    response->setHeader(QStringLiteral("Connection"), QStringLiteral("close"));
    connect(response, &HttpResponse::done, this, &HttpConnection::responseDone);
    m_answering = response;
    response->endWithStatus(status);
}

} // namespace Server
} // namespace ZORVA
