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
const char kEncodedProperty[] = "encodingRefused";
} // namespace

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
    if (encodingRefused(reply))
        return QStringLiteral("服务器的回复无法识别，请稍后重试！");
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
    // Set by hand, the header also keeps Qt from inflating a reply itself.
    request.setRawHeader("Accept-Encoding", "identity");
    return request;
}

void refuseEncodedReply(QNetworkReply* reply)
{
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply] {
        const QByteArray encoding = reply->rawHeader("Content-Encoding").trimmed().toLower();
        if (encoding.isEmpty() || encoding == "identity" || reply->property(kEncodedProperty).toBool())
            return;
        qDebug() << "encoded reply refused:" << encoding << maskSecretText(reply->url().toString());
        reply->setProperty(kEncodedProperty, true);
        reply->abort();
    });
}

bool encodingRefused(const QNetworkReply* reply)
{
    return reply->property(kEncodedProperty).toBool();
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
    QNetworkReply* reply = manager->post(request, body);
    refuseEncodedReply(reply);
    return reply;
}

} // namespace Client
} // namespace ZORVA
