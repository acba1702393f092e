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

HttpConnection::HttpConnection(QTcpSocket* socket, QObject* parent, const HttpLimits& limits, Judge judge)
    : RequestConnection(socket, limits, parent)
    , m_judge(std::move(judge))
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

int HttpConnection::judgeHead(const ParsedRequest& head)
{
    m_verdict = RequestPolicy::Verdict();
    m_verdict.action = RequestPolicy::Act;
    if (m_judge)
        m_verdict = m_judge(head);
    if (m_verdict.action != RequestPolicy::Refuse)
        return 0;
    qDebug().noquote() << "HttpServer: refused," << m_verdict.why << m_verdict.status << head.path.left(100);
    return m_verdict.status;
}

void HttpConnection::serve(const ParsedRequest& parsed)
{
    qDebug() << "HttpConnection::MessageComplete:";
    auto* request = new HttpRequest(this, this);
    request->m_method = QString::fromLatin1(parsed.method);
    request->m_version = QString::fromLatin1(parsed.version);
    request->m_headerLines = parsed.headers;
    request->m_url.setPath(parsed.path, QUrl::DecodedMode);
    const QByteArray host = headerValue(parsed.headers, "host").trimmed();
    if (!host.isEmpty())
        request->m_url.setAuthority(QString::fromLatin1(host), QUrl::TolerantMode);
    request->m_verdict = m_verdict;
    request->m_parameters = parsed.formText();

    auto* response = new HttpResponse(this);
    response->setKeepAlive(RequestPolicy::keepsConnection(m_verdict, parser().keepAlive()));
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
    if (status == 405)
        response->setHeader(QStringLiteral("Allow"), QString::fromLatin1(RequestPolicy::allowedMethods()));
    connect(response, &HttpResponse::done, this, &HttpConnection::responseDone);
    m_answering = response;
    response->endWithStatus(status);
}

} // namespace Server
} // namespace ZORVA
