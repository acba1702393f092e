#include "securepost.h"

#include "formbody.h"

#include <QDebug>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslConfiguration>

#include <atomic>

namespace ZORVA {
namespace Client {

namespace {
std::atomic<int> g_transferTimeout{30000};
}

int transferTimeout()
{
    return g_transferTimeout.load();
}

void setTransferTimeout(int msecs)
{
    g_transferTimeout.store(msecs);
}

QString transferFailureText(const QNetworkReply* reply)
{
    // The time-out ends the transfer with an abort; only a request that
    // carries one can have timed out.
    if (reply->error() == QNetworkReply::OperationCanceledError && reply->request().transferTimeout() > 0)
        return QStringLiteral("服务器响应超时，请稍后重试！");
    return reply->errorString();
}

QNetworkRequest secureRequest(const QUrl& url)
{
    QNetworkRequest request(url);
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setProtocol(QSsl::SecureProtocols);
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    request.setSslConfiguration(tls);
    request.setTransferTimeout(transferTimeout());
    return request;
}

QNetworkReply* postForm(QNetworkAccessManager* manager, const QUrl& url, const QString& content, const QString& mark,
                        BodyLog bodyLog)
{
    qDebug() << "startRequest:" << maskSecretText(url.toString());
    QNetworkRequest request = secureRequest(url);
    if (!mark.isNull())
        request.setAttribute(QNetworkRequest::CustomVerbAttribute, mark);
    const QByteArray body = content.toUtf8();
    if (bodyLog == BodyLog::Masked)
        qDebug() << "content:" << maskSecrets(content);
    else
        qDebug() << "content:" << body.size() << "bytes";
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    request.setHeader(QNetworkRequest::ContentLengthHeader, body.size());
    return manager->post(request, body);
}

} // namespace Client
} // namespace ZORVA
